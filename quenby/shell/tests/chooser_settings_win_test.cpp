/*
 * Checks the round trip of the settings shared with the chooser dialog: FillChooserRequest copies
 * them out, the test changes each one as the dialog might, and TakeChooserSettings copies them
 * back. Every field starts with its own number, so two swapped fields fail the comparison.
 */
#include <gtest/gtest.h>

#include "quenby/shell/chooser_settings.h"
#include "quenby/shell/settings.h"

namespace {

// Distinct values, so that a field handed to the wrong place shows.
AppSettings Numbered() {
    AppSettings settings = {};
    // Walks the settings as an array, so it relies on 17 int32_t fields following one another from
    // mainMaximum on; they get 100 to 116. A field added or moved in that run needs the count
    // looked at again.
    int32_t* field = &settings.mainMaximum;
    for (int i = 0; i < 17; i++) {
        field[i] = 100 + i;
    }
    return settings;
}

TEST(ChooserSettings, TheTwelveDialogSettingsGoOutAndComeBack) {
    AppSettings settings = Numbered();
    ChooserRequest request;
    FillChooserRequest(settings, &request);
    EXPECT_EQ(settings.useJapanese, request.useJapanese);
    EXPECT_EQ(settings.beautyZoomOut, request.beautyZoomOut);
    EXPECT_EQ(settings.expandOpenDir, request.expandOpenDir);
    EXPECT_EQ(settings.srcChooserSortOrdUp, request.srcChooserSortOrdUp);
    EXPECT_EQ(settings.srcChooserSortType, request.srcChooserSortType);
    EXPECT_EQ(settings.zrsdSaveDrive, request.zrsdSaveDrive);
    EXPECT_EQ(settings.srcPictViewSize, request.srcPictViewSize);
    EXPECT_EQ(settings.srcMaximum, request.srcMaximum);
    EXPECT_EQ(settings.srcX, request.srcX);
    EXPECT_EQ(settings.srcY, request.srcY);
    EXPECT_EQ(settings.srcW, request.srcW);
    EXPECT_EQ(settings.srcH, request.srcH);
    EXPECT_STREQ("Quenby", request.applicationName);
    EXPECT_STREQ("QUENBYICO", request.iconName);
    ASSERT_NE(nullptr, request.programFolder);
    ASSERT_NE(nullptr, request.launchArgument);

    // The dialog hands every one of them back changed.
    int32_t* sent = &request.useJapanese;
    for (int i = 0; i < 7; i++) {
        // Adding 1000 gives 1100 or more, which no untouched field can hold.
        sent[i] += 1000;
    }
    int32_t* geometry = &request.srcMaximum;
    for (int i = 0; i < 5; i++) {
        geometry[i] += 1000;
    }
    // Starts from the old numbers again, so a changed value can only have come from the request.
    AppSettings back = Numbered();
    TakeChooserSettings(request, &back);
    EXPECT_EQ(settings.useJapanese + 1000, back.useJapanese);
    EXPECT_EQ(settings.beautyZoomOut + 1000, back.beautyZoomOut);
    EXPECT_EQ(settings.expandOpenDir + 1000, back.expandOpenDir);
    EXPECT_EQ(settings.srcChooserSortOrdUp + 1000, back.srcChooserSortOrdUp);
    EXPECT_EQ(settings.srcChooserSortType + 1000, back.srcChooserSortType);
    EXPECT_EQ(settings.zrsdSaveDrive + 1000, back.zrsdSaveDrive);
    EXPECT_EQ(settings.srcPictViewSize + 1000, back.srcPictViewSize);
    EXPECT_EQ(settings.srcMaximum + 1000, back.srcMaximum);
    EXPECT_EQ(settings.srcX + 1000, back.srcX);
    EXPECT_EQ(settings.srcY + 1000, back.srcY);
    EXPECT_EQ(settings.srcW + 1000, back.srcW);
    EXPECT_EQ(settings.srcH + 1000, back.srcH);
    // The main window's values are the program's own.
    EXPECT_EQ(settings.mainMaximum, back.mainMaximum);
    // Still the original numbers: TakeChooserSettings must leave these alone.
    EXPECT_EQ(settings.mainX, back.mainX);
    EXPECT_EQ(settings.mainY, back.mainY);
    EXPECT_EQ(settings.mainW, back.mainW);
    EXPECT_EQ(settings.mainH, back.mainH);
}

}  // namespace
