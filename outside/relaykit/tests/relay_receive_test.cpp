/*
 * Checks the block judgement and the handle tag without any window or mapping. Blocks are built in
 * memory by Block and Header, and a table pairs each with the window and message asked for and the
 * expected verdict. Every case changes one thing against a whole block, so a wrong verdict points
 * at one check.
 */
#include "outside/relaykit/relay_receive.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace {

constexpr uintptr_t kWindow = 0x1234;
constexpr uint32_t kMessage = 0x8001;

// A block as the sending side lays it out, with room for extra bytes after
// the data (a mapping is rounded up to whole pages).
std::vector<unsigned char> Block(const RelayHeader& header, const char* data, size_t slack = 0) {
    // The data is measured with strlen, so it must hold no zero byte.
    std::vector<unsigned char> block(sizeof header + strlen(data) + slack, 0);
    memcpy(block.data(), &header, sizeof header);
    memcpy(block.data() + sizeof header, data, strlen(data));
    return block;
}

// The sender, wParam and lParam values all differ, so fields swapped in the copy would show up in
// the accepted cases.
RelayHeader Header(uint32_t length) {
    return RelayHeader{kRelayMagic, kMessage, kWindow, 0x99, 7, -8, length};
}

}  // namespace

TEST(ReadRelayBlock, JudgesEveryBlock) {
    struct Case {
        const char* what;
        std::vector<unsigned char> block;
        size_t cut;  // bytes the block is short of what it holds
        uintptr_t window;
        uint32_t message;
        RelayBlock expected;
    };
    RelayHeader foreign = Header(4);
    foreign.magic ^= 1;
    // On a 32-bit build a length of 0xFFFFFFFF plus the 28-byte header would wrap to 27 and seem
    // to fit, which the case near the top of the range guards against.
    const Case cases[] = {
        {"whole", Block(Header(4), "data"), 0, kWindow, kMessage, RelayBlock::kAccepted},
        {"page slack after the data", Block(Header(4), "data", 4000), 0, kWindow, kMessage, RelayBlock::kAccepted},
        {"no data", Block(Header(0), ""), 0, kWindow, kMessage, RelayBlock::kAccepted},
        {"another window", Block(Header(4), "data"), 0, kWindow + 1, kMessage, RelayBlock::kRefused},
        {"another message", Block(Header(4), "data"), 0, kWindow, kMessage + 1, RelayBlock::kRefused},
        {"length beyond the block", Block(Header(5), "data"), 0, kWindow, kMessage, RelayBlock::kRefused},
        {"length near the top of its range", Block(Header(0xFFFFFFFFu), "data"), 0, kWindow, kMessage,
         RelayBlock::kRefused},
        {"no magic", Block(foreign, "data"), 0, kWindow, kMessage, RelayBlock::kForeign},
        {"shorter than a header", Block(Header(0), ""), 1, kWindow, kMessage, RelayBlock::kForeign},
    };
    for (const Case& c : cases) {
        RelayHeader header;
        EXPECT_EQ(c.expected, ReadRelayBlock(c.block.data(), c.block.size() - c.cut, c.window, c.message, &header))
            << c.what;
        if (c.expected == RelayBlock::kAccepted) {
            EXPECT_EQ(0x99u, header.from) << c.what;
            EXPECT_EQ(7u, header.wParam) << c.what;
            EXPECT_EQ(-8, header.lParam) << c.what;
        }
    }
    // The size is large enough here, so only the null check can turn this block away.
    RelayHeader header;
    EXPECT_EQ(RelayBlock::kForeign, ReadRelayBlock(nullptr, 100, kWindow, kMessage, &header));
}

// Neighbouring handles differ by 4 here; the tag must tell them apart, differ from the plain
// handle and be the same on every call.
TEST(RelayTagOf, TellsAHandleFromItsNeighbours) {
    EXPECT_NE(RelayTagOf(0x100), RelayTagOf(0x104));
    EXPECT_NE(static_cast<intptr_t>(0x100), RelayTagOf(0x100));
    EXPECT_EQ(RelayTagOf(0x100), RelayTagOf(0x100));
}
