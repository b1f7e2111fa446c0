#pragma once

#include <string>

#include "common/path_separator.h"

// Test paths are written with '/' and turned into the platform's form.
inline std::string NativePath(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = kPathSeparator;
        }
    }
    return path;
}
