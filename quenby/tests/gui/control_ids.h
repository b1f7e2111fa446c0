#pragma once

// Control ids of quenby.exe's search panel, as the tests find its controls
// with GetDlgItem.

namespace gui {

constexpr int kStartStopId = 1;
constexpr int kResultBoxId = 1005;
constexpr int kSortOrderId = 1009;
constexpr int kSortDirectionId = 1010;
constexpr int kStatusLineId = 1011;
constexpr int kFolderFieldId = 1237;
constexpr int kRateFieldId = 1239;
constexpr int kProgressTextId = 1243;
constexpr int kNextCountFieldId = 1245;
constexpr int kTabControlId = 1246;
constexpr int kGroupCountId = 1248;

}  // namespace gui
