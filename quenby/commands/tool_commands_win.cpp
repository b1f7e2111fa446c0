/*
 * Maps each toolbar position to the function that runs its command on the result list or the
 * selected files. Small wrappers fit the calls to one handler signature, and ToolHandlerAt looks
 * them up.
 */
#include "quenby/commands/tool_commands.h"

#include "quenby/commands/file_commands.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

int SelectAll() {
    return ListSelectAll(GetResultList());
}

int ReverseSelection() {
    return ListReverseAll(GetResultList());
}

int ClearSelection() {
    return ListClearAll(GetResultList());
}

int Redraw() {
    RefreshList(GetResultList());
    // The fixed 1 says nothing about the outcome of the refresh.
    return 1;
}

int Delete() {
    DeleteSelectedFiles();
    return 1;
}

int View() {
    ViewSelectedFiles();
    return 1;
}

// The order must match the tool table, since both are indexed by position.
const ToolHandler kHandlers[kToolCount] = {SelectAll, ReverseSelection,      ClearSelection, Redraw, Delete,
                                           View,      ChangeSourceToSelected};

}  // namespace

// Gives null outside the table, so check the result before calling it.
ToolHandler ToolHandlerAt(int position) {
    return position >= 0 && position < kToolCount ? kHandlers[position] : nullptr;
}
