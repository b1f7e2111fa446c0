/*
 * Carries the open-picture dialog's settings from AppSettings into a ChooserRequest and back. The
 * same twelve values go both ways, so a setting added to one function needs its line in the other,
 * or a change made in the dialog is lost.
 */
#include "quenby/shell/chooser_settings.h"

#include "quenby/resources/resource.h"
#include "quenby/shell/startup.h"
#include "quenby/shell/startup_values.h"

void FillChooserRequest(const AppSettings& settings, ChooserRequest* request) {
    *request = ChooserRequest{};
    // The instance, folder, names and launch argument come from the program, not from the
    // settings, and are not taken back.
    request->instance = ProgramInstance();
    request->useJapanese = settings.useJapanese;
    request->beautyZoomOut = settings.beautyZoomOut;
    request->expandOpenDir = settings.expandOpenDir;
    request->srcChooserSortOrdUp = settings.srcChooserSortOrdUp;
    request->srcChooserSortType = settings.srcChooserSortType;
    request->zrsdSaveDrive = settings.zrsdSaveDrive;
    request->srcPictViewSize = settings.srcPictViewSize;
    request->programFolder = ProgramFolder();
    request->applicationName = "Quenby";
    request->iconName = kProgramIconName;
    request->launchArgument = LaunchArgument();
    request->srcMaximum = settings.srcMaximum;
    request->srcX = settings.srcX;
    request->srcY = settings.srcY;
    request->srcW = settings.srcW;
    request->srcH = settings.srcH;
}

// Overwrites all twelve without comparing, so the request must have been filled by
// FillChooserRequest first; a blank one would replace the stored values with its defaults.
void TakeChooserSettings(const ChooserRequest& request, AppSettings* settings) {
    settings->useJapanese = request.useJapanese;
    settings->beautyZoomOut = request.beautyZoomOut;
    settings->expandOpenDir = request.expandOpenDir;
    settings->srcChooserSortOrdUp = request.srcChooserSortOrdUp;
    settings->srcChooserSortType = request.srcChooserSortType;
    settings->zrsdSaveDrive = request.zrsdSaveDrive;
    settings->srcPictViewSize = request.srcPictViewSize;
    settings->srcMaximum = request.srcMaximum;
    settings->srcX = request.srcX;
    settings->srcY = request.srcY;
    settings->srcW = request.srcW;
    settings->srcH = request.srcH;
}
