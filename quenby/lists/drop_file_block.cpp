/*
 * Builds the drop-file block in two passes over the names: the first checks them and adds up the
 * space, the second writes them one behind another after the header. Nothing is allocated until
 * the first pass has succeeded, and a failure in the second frees the block, so the caller gets
 * either a complete block or null.
 */
#include "quenby/lists/drop_file_block.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"

namespace {

// Lowest byte first, one byte at a time, so the layout depends neither on the machine's byte order
// nor on alignment.
void WriteUint32(unsigned char* target, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        target[i] = static_cast<unsigned char>(value >> (8 * i));
}

void WriteUnit(unsigned char* target, uint16_t unit) {
    target[0] = static_cast<unsigned char>(unit);
    target[1] = static_cast<unsigned char>(unit >> 8);
}

}  // namespace

void* BuildDropFileBlock(const char* const* names, int count, int wide, DropNameConverter convert) {
    if (!names || count <= 0 || (wide && !convert))
        return nullptr;
    size_t bytes = 0;  // sum of the name lengths + 1 per name
    size_t units = 0;  // UTF-16 units of the names, terminators included
    for (int i = 0; i < count; ++i) {
        if (!names[i])
            return nullptr;
        bytes += strlen(names[i]) + 1;
        if (wide) {
            int needed = convert(names[i], nullptr, 0);
            if (needed <= 0)
                return nullptr;
            units += static_cast<size_t>(needed);
        }
    }
    size_t size = 2 * bytes + 24;
    // For "a.c" and "b", bytes is 6 and size 36; 8-bit content takes 28, wide content with 6 units
    // takes 34. Only wide names can exceed size, when units is greater than bytes + 1.
    size_t content = kDropFilesHeaderSize + (wide ? 2 * units + 2 : bytes + 2);
    if (content > size)
        size = content;
    unsigned char* block = static_cast<unsigned char*>(RasGMalloc(size));
    if (!block)
        return nullptr;
    // The zeroes stand for the header fields not written below and for the closing zero after the
    // last name.
    RasMemset(block, 0, size);
    WriteUint32(block, kDropFilesHeaderSize);
    WriteUint32(block + 16, wide ? 1u : 0u);
    unsigned char* next = block + kDropFilesHeaderSize;
    for (int i = 0; i < count; ++i) {
        if (!wide) {
            size_t length = strlen(names[i]) + 1;
            memcpy(next, names[i], length);
            next += length;
            continue;
        }
        int needed = convert(names[i], nullptr, 0);
        uint16_t* converted = needed > 0 ? static_cast<uint16_t*>(RasMalloc(sizeof(uint16_t) * needed)) : nullptr;
        int written = converted ? convert(names[i], converted, needed) : 0;
        // A converter that answers differently the second time must not
        // write past the block, which keeps room for the closing zero.
        bool fits = written > 0 && static_cast<size_t>(next - block) + 2 * static_cast<size_t>(written) + 2 <= size;
        if (written != needed || !fits) {
            RasFree(converted);
            RasFree(block);
            return nullptr;
        }
        for (int u = 0; u < written; ++u, next += 2)
            WriteUnit(next, converted[u]);
        RasFree(converted);
    }
    return block;
}
