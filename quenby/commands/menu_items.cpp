/*
 * Fills a caller's array with the entries of three popup menus. Each builder appends through
 * AddItem and AddSeparator, which write at the current count and return the next, and ends with
 * Cancel as id 0. The caller supplies room for the whole menu, for which kMaxMenuItems is enough.
 */
#include "quenby/commands/menu_items.h"

#include "quenby/commands/tool_table.h"

namespace {

const char* CancelText(int japanese) {
    return japanese ? "キャンセル" : "Cancel";
}

int AddItem(MenuItem* items, int count, int id, const char* text) {
    items[count] = MenuItem{id, text, 0, 0};
    return count + 1;
}

int AddSeparator(MenuItem* items, int count) {
    items[count] = MenuItem{0, nullptr, 1, 0};
    return count + 1;
}

const char* FixedLabel(int position, int japanese) {
    const ToolDescription& tool = DescribeTool(position);
    return japanese ? tool.japaneseLabel : tool.englishLabel;
}

// The label stored at start-up; the table's before that.
const char* StoredLabel(int position, int japanese) {
    const char* stored = GetToolButton(position)->label;
    return stored[0] ? stored : FixedLabel(position, japanese);
}

}  // namespace

int CommandMenuItems(int selectedCount, int japanese, MenuItem* items) {
    int count = 0;
    int commands = 0;
    const ToolLayout& layout = GetToolLayout();
    for (int i = 0; i < layout.count; ++i) {
        int position = layout.items[i].position;
        // A command left out takes its gap with it; the next one shown draws a separator only for
        // its own.
        if (!IsToolAvailable(position, selectedCount))
            continue;
        // If the first of three commands is left out and the other two have gaps, the result is
        // command, separator, command.
        if (layout.items[i].gap && commands > 0)
            count = AddSeparator(items, count);
        // The shift by one keeps id 0 for Cancel.
        count = AddItem(items, count, position + 1, StoredLabel(position, japanese));
        ++commands;
    }
    count = AddSeparator(items, count);
    return AddItem(items, count, 0, CancelText(japanese));
}

int SourceMenuItems(int japanese, MenuItem* items) {
    int count = AddItem(items, 0, kSourceMenuDelete, FixedLabel(kToolDelete, japanese));
    count = AddSeparator(items, count);
    return AddItem(items, count, 0, CancelText(japanese));
}

int GroupMenuItems(int japanese, MenuItem* items) {
    int count = AddItem(items, 0, kGroupMenuChangeSource, FixedLabel(kToolChangeSource, japanese));
    count = AddSeparator(items, count);
    count = AddItem(items, count, kGroupMenuDelete, FixedLabel(kToolDelete, japanese));
    count = AddSeparator(items, count);
    return AddItem(items, count, 0, CancelText(japanese));
}
