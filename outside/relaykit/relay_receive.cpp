/*
 * Judges a mapped block by copying out its header and checking size, magic, then addressee and
 * length, and derives the tag that accompanies a posted handle.
 */
#include "outside/relaykit/relay_receive.h"

#include <string.h>

namespace {

const uintptr_t kHandleTag = 0x5AC3E17Bu;

}  // namespace

intptr_t RelayTagOf(uintptr_t handle) {
    return static_cast<intptr_t>(handle ^ kHandleTag);
}

RelayBlock ReadRelayBlock(const unsigned char* block,
                          size_t blockSize,
                          uintptr_t window,
                          uint32_t message,
                          RelayHeader* header) {
    if (!block || blockSize < sizeof *header) {
        return RelayBlock::kForeign;
    }
    memcpy(header, block, sizeof *header);
    if (header->magic != kRelayMagic) {
        return RelayBlock::kForeign;
    }
    // The size check above keeps this subtraction from wrapping; header size plus length could
    // wrap on 32 bits.
    if (header->message != message || header->to != window || header->length > blockSize - sizeof *header) {
        return RelayBlock::kRefused;
    }
    return RelayBlock::kAccepted;
}
