// Stands in for a picture viewer in the GUI tests: appends the path it is
// given (its first argument) as a line to the file that QUENBY_OPEN_LOG
// names, and ends.

#include <windows.h>

#include <stdio.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    wchar_t log[MAX_PATH] = {};
    if (!arguments || count < 2 || !GetEnvironmentVariableW(L"QUENBY_OPEN_LOG", log, MAX_PATH)) {
        return 1;
    }
    char path[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, path, sizeof path, nullptr, nullptr);
    FILE* file = _wfopen(log, L"ab");
    if (!file) {
        return 1;
    }
    fprintf(file, "%s\n", path);
    fclose(file);
    LocalFree(arguments);
    return 0;
}
