/*
 * Looks up a special folder's path as wide text and converts it to the code page, emptying the
 * buffer first so that failures leave no text.
 */
#include <shlobj.h>

#include "common/wide_text.h"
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
    if (!WideToCodePageText(path, buffer, DRAGKIT_SHELL_NAME_SIZE)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}
