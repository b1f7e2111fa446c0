#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace gui {

// Delivers files to a window of another process as the shell does when they
// are dropped on it: a drop-file block (wide names) made in that process's
// heap, where DragFinish frees it, and a posted WM_DROPFILES. point is in
// the window's client coordinates. true when the message was posted.
bool PostDroppedFiles(HWND target, const std::vector<std::string>& paths, POINT point);

}  // namespace gui
