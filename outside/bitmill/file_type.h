#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bitmill {

// The type code of a file's content from its first bytes; 0 when unknown.
int TypeFromContent(const uint8_t* bytes, size_t size);

// The type code of a name by its extension ("*.GIF", "a.jpeg"); 0 when unknown.
int TypeFromName(const char* name);

// Enough leading bytes for TypeFromContent.
constexpr size_t kSniffBytes = 32;

}  // namespace bitmill
