#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>

#include "outside/bitmill/bitmill.h"

// Texts and growing tables kept on the raster heap (RasMalloc), for the
// modules whose blocks are released with RasFree. Inline and built on the
// layer's exports alone, so each caller carries its copy and the layer's
// interface stays as it is.

// A RasMalloc copy of text, freed with RasFree; null when memory ran out.
inline char* CopyTextToRasterHeap(const char* text) {
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(RasMalloc(size));
    if (copy) {
        memcpy(copy, text, size);
    }
    return copy;
}

// A RasMalloc copy of the first size bytes of block, freed with RasFree;
// null when size is 0 or memory ran out.
inline void* CopyBlockToRasterHeap(const void* block, size_t size) {
    void* copy = size ? RasMalloc(size) : nullptr;
    if (copy) {
        memcpy(copy, block, size);
    }
    return copy;
}

// Makes room for one more entry in a table of which used entries are taken:
// nothing to do while used is below the capacity; else a new cleared block
// of firstCapacity entries (the first time) or twice the capacity, the used
// entries copied over and the old block freed. False, with the table as it
// was, when memory ran out or the capacity would overflow.
template <typename Entry, typename Count>
bool GrowRasterTable(Entry** table, Count used, Count* capacity, Count firstCapacity) {
    if (used < *capacity) {
        return true;
    }
    if (*capacity > std::numeric_limits<Count>::max() / 2) {
        return false;
    }
    Count grownCapacity = *capacity ? *capacity * 2 : firstCapacity;
    if (static_cast<uint64_t>(grownCapacity) > SIZE_MAX / sizeof(Entry)) {
        return false;
    }
    size_t bytes = sizeof(Entry) * static_cast<size_t>(grownCapacity);
    Entry* grown = static_cast<Entry*>(RasMalloc(bytes));
    if (!grown) {
        return false;
    }
    memset(static_cast<void*>(grown), 0, bytes);
    if (used > 0) {
        memcpy(static_cast<void*>(grown), static_cast<const void*>(*table), sizeof(Entry) * static_cast<size_t>(used));
    }
    RasFree(*table);
    *table = grown;
    *capacity = grownCapacity;
    return true;
}
