#pragma once

// The seven toolbar commands: their names, bitmap resources, labels, rules
// and the button records and layout that the toolbar, the command menu and
// the double click on a result share. Positions are indices into every
// table here, in toolbar order.

constexpr int kToolCount = 7;
constexpr int kToolButtonSize = 24;

enum ToolPosition {
    kToolSelectAll = 0,
    kToolReverseSelection = 1,
    kToolClearSelection = 2,
    kToolRedraw = 3,
    kToolDelete = 4,
    kToolView = 5,
    kToolChangeSource = 6,
};

// The looks of a button, as its state field records them.
enum ToolLook {
    kToolLookDisabled = 0,
    kToolLookNormal = 1,
    kToolLookHot = 2,
    kToolLookPressed = 3,
};

// What never changes about a position.
struct ToolDescription {
    const char* name;  // the bitmap resource is "%sUpBmp" of it
    int gapBefore;
    int needsSelection;
    int actsOnFiles;  // opens, deletes or takes over files: one such command at a time
    const char* englishLabel;
    const char* japaneseLabel;
};

const ToolDescription& DescribeTool(int position);

typedef int (*ToolHandler)();

constexpr int kToolLabelSize = 64;

struct ToolButton {
    // Image ids in the toolbar's pool, one per look (0: none).
    int pressedImageId;
    int hotImageId;
    int normalImageId;
    int disabledImageId;
    int width, height;
    int layoutIndex;
    ToolHandler handler;
    char label[kToolLabelSize];  // UTF-8
    unsigned state : 2;          // the look last drawn
    unsigned previousState : 2;  // the look drawn before that
};

// The seven records, in position order.
ToolButton* GetToolButton(int position);

// Stores the seven labels of the language (japanese nonzero) in the records.
void StoreToolLabels(int japanese);

struct ToolLayoutItem {
    int position;
    int x, y;  // top-left corner in the toolbar's client area
    int gap;
    int separator;  // set with the gap: a bar is drawn before the button
};

struct ToolLayout {
    ToolLayoutItem items[kToolCount];
    int count;
    int nextX;
    int rowY;
    int right, bottom;  // the largest edges reached
};

const ToolLayout& GetToolLayout();

// Places the buttons in one row at y = 3 from x = 3, 6 pixels more before
// each button with a gap, and records each entry's index in its button.
void LayoutToolButtons();

// The position of the first layout entry whose square (edges included)
// holds the point, or -1.
int HitTestToolLayout(int x, int y);

// A command is available unless it needs a selection (its description's
// rule) and none exists.
bool IsToolAvailable(int position, int selectedCount);

// Records a newly drawn look: the state becomes the previous state.
void RecordToolLook(int position, int look);
