/*
 * Keeps the fixed descriptions of the toolbar buttons beside their changing state: labels, looks
 * and places. LayoutToolButtons rebuilds the layout and the index stored in each button, and it
 * has to run before a hit test can find anything, since an empty layout answers -1.
 * StoreToolLabels fills the label buffers separately. The state lives in globals without locking.
 */
#include "quenby/commands/tool_table.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace {

// The order of the rows defines the position numbers that the functions below take.
const ToolDescription kTools[kToolCount] = {
    {"SelAll", 1, 0, 0, "Select All", "すべて選択"},
    {"SelRvs", 0, 0, 0, "Reverse Select", "選択の切り換え"},
    {"SelClear", 0, 1, 0, "Clear Select", "すべての選択解除"},
    {"Redraw", 1, 0, 0, "Redraw Thumbnail", "一覧画像の更新"},
    {"Delete", 1, 1, 1, "Delete", "削除"},
    {"View", 1, 1, 1, "View Image", "表示イメージ"},
    {"SRCCHG", 1, 1, 1, "Change Source Image", "検索元ファイルを変更"},
};

constexpr int kLayoutMargin = 3;
constexpr int kGapWidth = 6;
// The strip never wraps: its width is taken as the largest int.
constexpr int kMaxStripWidth = INT_MAX;

ToolButton gButtons[kToolCount];
ToolLayout gLayout;

bool IsPosition(int position) {
    return position >= 0 && position < kToolCount;
}

}  // namespace

const ToolDescription& DescribeTool(int position) {
    // A reference cannot be null, so a position outside the table falls back to the first tool.
    return kTools[IsPosition(position) ? position : 0];
}

ToolButton* GetToolButton(int position) {
    return IsPosition(position) ? &gButtons[position] : nullptr;
}

void StoreToolLabels(int japanese) {
    for (int i = 0; i < kToolCount; ++i) {
        const char* label = japanese ? kTools[i].japaneseLabel : kTools[i].englishLabel;
        // A label longer than the buffer is cut and still ends in a null character.
        snprintf(gButtons[i].label, sizeof(gButtons[i].label), "%s", label);
    }
}

const ToolLayout& GetToolLayout() {
    return gLayout;
}

void LayoutToolButtons() {
    memset(&gLayout, 0, sizeof(gLayout));
    gLayout.rowY = kLayoutMargin;
    for (int position = 0; position < kToolCount; ++position) {
        int gap = kTools[position].gapBefore;
        if (gap)
            gLayout.nextX += kGapWidth;
        // The first button ignores its gap: nextX is already 6, but x is the margin of 3.
        int x = gLayout.count == 0 ? kLayoutMargin : gLayout.nextX;
        if (x + kToolButtonSize > kMaxStripWidth - kLayoutMargin) {
            gLayout.rowY += kToolButtonSize + kLayoutMargin;
            x = kLayoutMargin;
        }
        ToolLayoutItem& item = gLayout.items[gLayout.count];
        item.position = position;
        item.x = x;
        item.y = gLayout.rowY;
        item.gap = gap;
        item.separator = gap;
        if (x + kToolButtonSize > gLayout.right)
            gLayout.right = x + kToolButtonSize;
        if (item.y + kToolButtonSize > gLayout.bottom)
            gLayout.bottom = item.y + kToolButtonSize;
        gButtons[position].layoutIndex = gLayout.count;
        ++gLayout.count;
        // Continues from x and not from the old nextX, so the margin of the first button carries
        // over: 3 + 24 = 27.
        gLayout.nextX = x + kToolButtonSize;
    }
}

int HitTestToolLayout(int x, int y) {
    for (int i = 0; i < gLayout.count; ++i) {
        const ToolLayoutItem& item = gLayout.items[i];
        // Both edges count as inside, so buttons without a gap share a column, such as x 27. The
        // scan returns the first match, which gives it to the earlier button.
        if (x >= item.x && x <= item.x + kToolButtonSize && y >= item.y && y <= item.y + kToolButtonSize)
            return item.position;
    }
    return -1;
}

bool IsToolAvailable(int position, int selectedCount) {
    if (!IsPosition(position))
        return false;
    // A negative count is treated like an empty selection.
    return !(kTools[position].needsSelection && selectedCount <= 0);
}

void RecordToolLook(int position, int look) {
    if (!IsPosition(position))
        return;
    // The old look has to be saved before the next line replaces it.
    gButtons[position].previousState = gButtons[position].state;
    // Only the low two bits are kept, so a look of 5 would be stored as 1.
    gButtons[position].state = static_cast<unsigned>(look) & 3u;
}
