#pragma once

#include "quenby/commands/tool_table.h"

// The handler of each toolbar position: the selection commands and the
// refresh of the result list, and the file commands.
ToolHandler ToolHandlerAt(int position);
