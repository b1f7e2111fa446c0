/*
 * Checks the blocks BuildDropFileBlock makes, narrow and wide, by reading their bytes back. The
 * two converters stand in for the system's text conversion and share its protocol: a null target
 * asks for the number of units, a second call fills the buffer, and 0 means failure. WideNames
 * then takes a wide block apart so that the tests can compare whole names. Blocks come from the
 * raster heap, so each test frees its own with RasFree.
 */
#include "quenby/lists/drop_file_block.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"

namespace {

uint32_t ReadUint32(const unsigned char* p) {
    // Putting the bytes together by hand reads the value lowest byte first on any host and needs
    // no alignment.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// ASCII widened unit by unit; a name holding '?' cannot be converted.
int WidenAscii(const char* name, uint16_t* target, int capacity) {
    if (strchr(name, '?'))
        return 0;
    // The count includes the closing zero, so "C:\a.jpg" needs 9 units.
    int needed = static_cast<int>(strlen(name)) + 1;
    if (!target)
        return needed;
    if (capacity < needed)
        return 0;
    for (int i = 0; i < needed; ++i)
        target[i] = static_cast<unsigned char>(name[i]);
    return needed;
}

// Every byte becomes two units, as a name of characters outside the basic
// plane would.
int DoubleUnits(const char* name, uint16_t* target, int capacity) {
    int length = static_cast<int>(strlen(name));
    int needed = 2 * length + 1;
    if (!target)
        return needed;
    if (capacity < needed)
        return 0;
    for (int i = 0; i < length; ++i) {
        // A high surrogate and a low one from 0xDE00 to 0xDE3F make a valid pair: 'n' is 110, 110
        // % 64 is 46, so the second unit is 0xDE2E.
        target[2 * i] = 0xD83D;
        target[2 * i + 1] = static_cast<uint16_t>(0xDE00 + static_cast<unsigned char>(name[i]) % 64);
    }
    target[needed - 1] = 0;
    return needed;
}

// The UTF-16 names of a wide block, in order.
std::vector<std::u16string> WideNames(const unsigned char* block) {
    std::vector<std::u16string> names;
    const unsigned char* p = block + kDropFilesHeaderSize;
    for (;;) {
        std::u16string name;
        for (; p[0] || p[1]; p += 2)
            name += static_cast<char16_t>(p[0] | (p[1] << 8));
        p += 2;
        // An empty name is the second zero unit in a row, which ends the list.
        if (name.empty())
            return names;
        names.push_back(name);
    }
}

TEST(DropFileBlock, TwoShortNamesFillFortyBytesOfSixty) {
    const char* names[] = {"C:\\a.jpg", "C:\\b.jpg"};
    // The offsets below rest on this length: names of 8 bytes and a zero start at 20 and 29, and
    // the second ends before 38.
    ASSERT_EQ(8u, strlen(names[0]));
    unsigned char* block = static_cast<unsigned char*>(BuildDropFileBlock(names, 2, 0, WidenAscii));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(60u, RasMsize(block));
    // The first field is the offset of the names, right behind the 20-byte header; the one at 16
    // tells wide names from narrow.
    EXPECT_EQ(20u, ReadUint32(block));
    EXPECT_EQ(0u, ReadUint32(block + 4));
    EXPECT_EQ(0u, ReadUint32(block + 8));
    EXPECT_EQ(0u, ReadUint32(block + 12));
    EXPECT_EQ(0u, ReadUint32(block + 16));
    EXPECT_STREQ("C:\\a.jpg", reinterpret_cast<char*>(block + 20));
    EXPECT_STREQ("C:\\b.jpg", reinterpret_cast<char*>(block + 29));
    // Two closing zero bytes end the content at 40; the rest stays zero.
    for (int i = 38; i < 60; ++i)
        EXPECT_EQ(0, block[i]) << i;
    RasFree(block);
}

TEST(DropFileBlock, WideNamesAreUtf16InOrder) {
    const char* names[] = {"C:\\pics\\one.png", "D:\\two.bmp", "E:\\x.gif"};
    unsigned char* block = static_cast<unsigned char*>(BuildDropFileBlock(names, 3, 1, WidenAscii));
    ASSERT_NE(nullptr, block);
    // The flag is 1 here, which tells the receiver to read UTF-16.
    EXPECT_EQ(1u, ReadUint32(block + 16));
    std::vector<std::u16string> read = WideNames(block);
    ASSERT_EQ(3u, read.size());
    EXPECT_EQ(u"C:\\pics\\one.png", read[0]);
    EXPECT_EQ(u"D:\\two.bmp", read[1]);
    EXPECT_EQ(u"E:\\x.gif", read[2]);
    RasFree(block);
}

TEST(DropFileBlock, WideNamesLongerThanTheirBytesAreNeverCut) {
    // 700 bytes become 1401 units: more than 512, and more than the room
    // that the byte count alone would give.
    std::string longName = "C:\\" + std::string(697, 'n');
    const char* names[] = {longName.c_str(), "C:\\s"};
    unsigned char* block = static_cast<unsigned char*>(BuildDropFileBlock(names, 2, 1, DoubleUnits));
    ASSERT_NE(nullptr, block);
    // The 20 header bytes, 1401 and 9 units of two bytes each with their zeros, and one closing
    // zero unit make 2842. The block may be larger, so only the lower bound is checked.
    size_t needed = 20 + 2 * (1401 + 9) + 2;
    EXPECT_GE(RasMsize(block), needed);
    std::vector<std::u16string> read = WideNames(block);
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(1400u, read[0].size());
    EXPECT_EQ(8u, read[1].size());
    RasFree(block);
}

TEST(DropFileBlock, ANameThatCannotBeConvertedLeavesNoBlock) {
    // The bad name comes second, so the failure arises after a name that converts.
    const char* names[] = {"C:\\good.jpg", "C:\\bad?.jpg"};
    EXPECT_EQ(nullptr, BuildDropFileBlock(names, 2, 1, WidenAscii));
    // Narrow names need no conversion.
    void* narrow = BuildDropFileBlock(names, 2, 0, WidenAscii);
    EXPECT_NE(nullptr, narrow);
    RasFree(narrow);
}

TEST(DropFileBlock, NoNamesNoBlock) {
    const char* names[] = {"C:\\a.jpg"};
    EXPECT_EQ(nullptr, BuildDropFileBlock(names, 0, 0, WidenAscii));
    EXPECT_EQ(nullptr, BuildDropFileBlock(nullptr, 1, 0, WidenAscii));
    // Wide names cannot be made without a converter, though the list itself is valid.
    EXPECT_EQ(nullptr, BuildDropFileBlock(names, 1, 1, nullptr));
}

}  // namespace
