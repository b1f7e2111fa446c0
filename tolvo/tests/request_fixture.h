#pragma once

#include <string>
#include <vector>

#include "tolvo/tolvo_protocol.h"

// A ThumbnailRequest block: the flags (four bytes, lowest first) and a
// zero-terminated path per picture.
inline std::string RequestBlock(const std::vector<std::string>& paths, unsigned flags = kTolvoRequestSmooth) {
    std::string block;
    for (const std::string& path : paths) {
        for (int byte = 0; byte < 4; ++byte)
            block += static_cast<char>(flags >> (8 * byte));
        block += path;
        block += '\0';
    }
    return block;
}
