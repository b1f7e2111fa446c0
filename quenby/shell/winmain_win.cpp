#include <stdlib.h>
#include <windows.h>

#include "quenby/shell/startup.h"

// The show command is not used: the main window opens maximised or normal
// as it was closed last time.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    return RunQuenby(instance, previous, __argc, __argv);
}
