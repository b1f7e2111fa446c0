#pragma once

// Control ids of the search panel and its two pages, as the dialog
// templates give them.
enum PanelControlId {
    kStartStopButton = 1,
    kSeparatorLine = 1000,
    kPixelSizeText = 1003,
    kFileSizeText = 1004,
    kResultGroupBox = 1005,
    kSourceDateText = 1005,  // the same id on the source page
    kPagePlaceholder = 1008,
    kSortOrderBox = 1009,
    kSortDirectionBox = 1010,
    kStatusLine = 1011,
    kToolbarPlaceholder = 1013,
    kFolderChooserButton = 1234,
    kSourceChooserButton = 1235,
    kFolderField = 1237,
    kSubfoldersCheck = 1238,
    kRateField = 1239,
    kRotationCheck = 1240,
    kResultListPlaceholder = 1241,
    kProgressBar = 1242,
    kProgressText = 1243,
    kPowerCheck = 1244,
    kNextCountField = 1245,
    kTabControl = 1246,
    kGroupCountText = 1248,
};
