#include <windows.h>

#include "likeness/process_id.h"

unsigned long CurrentProcessNumber() {
    return GetCurrentProcessId();
}

bool ProcessIsRunning(unsigned long number) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(number));
    if (!process) {
        // A process this user may not look at runs all the same.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
