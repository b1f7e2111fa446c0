// libFuzzer target for the receive side of the relay: any block, for any
// window and message, is judged without reading outside it, and an accepted
// block's data lies wholly inside it.

#include <stdlib.h>
#include <string.h>

#include "outside/relaykit/relay_receive.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the window and message asked for: half of the
    // time those the block names, so that whole blocks are reached.
    if (size < 1) {
        return 0;
    }
    bool named = data[0] & 1;
    const unsigned char* block = data + 1;
    size_t blockSize = size - 1;
    RelayHeader namedHeader = {};
    if (blockSize >= sizeof namedHeader) {
        memcpy(&namedHeader, block, sizeof namedHeader);
    }
    uintptr_t window = named ? namedHeader.to : data[0];
    uint32_t message = named ? namedHeader.message : data[0] >> 1;

    RelayHeader header;
    RelayBlock judged = ReadRelayBlock(block, blockSize, window, message, &header);
    if (judged == RelayBlock::kForeign) {
        return 0;
    }
    Check(blockSize >= sizeof header && header.magic == kRelayMagic);
    if (judged == RelayBlock::kAccepted) {
        Check(header.to == window && header.message == message);
        Check(header.length <= blockSize - sizeof header);
        // The copy the receiver makes, here into a block of exactly that size.
        unsigned char* copy = static_cast<unsigned char*>(malloc(header.length + 1));
        memcpy(copy, block + sizeof header, header.length);
        free(copy);
    }
    return 0;
}
