#pragma once

// The items of the three popup menus, worked out apart from the system's
// menus so that their order and texts can be checked anywhere. Texts are
// UTF-8 and belong to the tables (or to the toolbar's button records).

struct MenuItem {
    int id;  // the answer when chosen; 0 is Cancel
    const char* text;
    int separator;  // a separator line; id and text unused
    int grayed;     // shown but not chosen: its command must wait
};

// Enough for the longest menu: seven commands, five separators, Cancel.
constexpr int kMaxMenuItems = 16;

// Item ids of the source menu and the group menu.
constexpr int kSourceMenuDelete = 1;
constexpr int kGroupMenuChangeSource = 1;
constexpr int kGroupMenuDelete = 2;

// The result list's command menu: the toolbar commands in layout order with
// the stored labels (id position + 1), those that need a selection left out
// when nothing is selected, a separator before each command with a gap
// unless it would come first, then a separator and Cancel. Answers the
// number of items.
int CommandMenuItems(int selectedCount, int japanese, MenuItem* items);

// Delete, a separator, Cancel.
int SourceMenuItems(int japanese, MenuItem* items);

// Change Source Image, a separator, Delete, a separator, Cancel.
int GroupMenuItems(int japanese, MenuItem* items);
