#pragma once

// Names of the program's resources, shared by the .rc files and the code.

#define QUENBY_ICON_RESOURCE QUENBYICO
#define QUENBY_DRAG_CURSOR_RESOURCE DODRAGCUR
#define QUENBY_OPEN_CURSOR_RESOURCE DOOPENCUR

#ifndef RC_INVOKED
constexpr char kProgramIconName[] = "QUENBYICO";
constexpr char kDragCursorName[] = "DoDragCur";
constexpr char kOpenCursorName[] = "DoOpenCur";
#endif
