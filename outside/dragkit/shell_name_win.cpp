#include <shlobj.h>

#include "outside/dragkit/dragkit.h"

int QUENBY_CALL GetSHDisplayName(int folder, char* buffer) {
    if (!buffer) {
        return 0;
    }
    buffer[0] = '\0';
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0]) {
        return 0;
    }
    BOOL usedDefault = FALSE;
    // UTF-8 has no default character and refuses the flag's argument.
    BOOL* usedDefaultArgument = GetACP() == CP_UTF8 ? nullptr : &usedDefault;
    int length = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, usedDefaultArgument);
    if (length <= 0 || length > DRAGKIT_SHELL_NAME_SIZE || usedDefault) {
        return 0;
    }
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, buffer, DRAGKIT_SHELL_NAME_SIZE, nullptr, nullptr) != length) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}
