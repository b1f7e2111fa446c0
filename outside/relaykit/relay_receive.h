#pragma once

// The receive side of a relayed message, apart from the system calls that
// map and release the block: the checks that decide whether a mapped block
// is one of ours and meant for this window, and where its data lies. Plain
// code, so that it is tested and fuzzed on every build.

#include <stddef.h>
#include <stdint.h>

// What the file mapping holds in front of the data. On the 32-bit product
// every field is 4 bytes wide, as the window types it carries.
struct RelayHeader {
    uint32_t magic;
    uint32_t message;
    uintptr_t to;
    uintptr_t from;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t length;
};

constexpr uint32_t kRelayMagic = 0x59454C52;  // "RLEY"

// The lParam posted with a mapping handle: the handle mixed with a tag, so
// that a message with arbitrary parameters is never taken for a relay.
intptr_t RelayTagOf(uintptr_t handle);

enum class RelayBlock {
    kForeign,   // too small for a header or without the magic: not ours, left alone
    kRefused,   // ours, but for another window or message, or its length overruns the block
    kAccepted,  // ours and whole: the data is the header's length bytes after it
};

// Reads the header at the start of a mapped block of blockSize bytes into
// *header and judges the block for window and message.
RelayBlock ReadRelayBlock(const unsigned char* block,
                          size_t blockSize,
                          uintptr_t window,
                          uint32_t message,
                          RelayHeader* header);
