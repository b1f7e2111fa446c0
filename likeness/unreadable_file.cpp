/*
 * Calls a file unreadable when it cannot be opened, or when either of two type lookups falls
 * between the BMP and ICO constants.
 */
#include "likeness/unreadable_file.h"

#include "outside/bitmill/bitmill.h"

namespace {

bool IsPictureType(int type) {
    return type >= BITMILL_TYPE_BMP && type <= BITMILL_TYPE_ICO;
}

}  // namespace

bool IsUnreadablePicture(const char* path) {
    int file = OpenRasFile(path, 0);
    if (file == -1) {
        return true;
    }
    CloseRasFile(file);
    return IsPictureType(GetRasFileType(path, 0)) || IsPictureType(GetRasFileType(path, 1));
}
