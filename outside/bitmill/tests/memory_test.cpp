#include <string.h>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"

namespace {

TEST(Memory, BlocksKnowTheSizeAskedFor) {
    for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(4096), size_t(100000)}) {
        void* block = RasMalloc(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(RasMsize(block), size);
        RasMemset(block, 0xAB, size);
        RasFree(block);
    }
    EXPECT_EQ(RasMsize(nullptr), 0u);
    RasFree(nullptr);
}

TEST(Memory, ImpossibleSizesFail) {
    EXPECT_EQ(RasMalloc(SIZE_MAX), nullptr);
    EXPECT_EQ(RasMalloc(SIZE_MAX - 8), nullptr);
}

TEST(Memory, GlobalBlocksAreClearedAndFreedByRasFree) {
    unsigned char* block = static_cast<unsigned char*>(RasGMalloc(300));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RasMsize(block), 300u);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(block[i], 0);
    RasFree(block);
    // An ordinary block handed out after it is still an ordinary block.
    void* plain = RasMalloc(300);
    EXPECT_EQ(RasMsize(plain), 300u);
    RasFree(plain);
}

TEST(Memory, CopyAndSet) {
    char a[16] = "hello, world";
    char b[16];
    EXPECT_EQ(RasMemcpy(b, a, sizeof(a)), b);
    EXPECT_STREQ(b, "hello, world");
    // Overlapping copies move the bytes as memmove does.
    RasMemcpy(a + 1, a, 5);
    EXPECT_EQ(memcmp(a, "hhello", 6), 0);
    EXPECT_EQ(RasMemset(b, 'x', 3), b);
    EXPECT_EQ(memcmp(b, "xxxlo", 5), 0);
    EXPECT_EQ(RasMemcpy(nullptr, a, 0), nullptr);
}

TEST(Memory, SetFillsExactlyTheBytesAskedAtEveryAlignment) {
    // The Windows build fills memory with a memset of its own.
    unsigned char buffer[1200];
    for (size_t offset = 0; offset < 18; ++offset) {
        for (size_t count : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 777, 1000}) {
            memset(buffer, 0x11, sizeof buffer);
            ASSERT_EQ(RasMemset(buffer + offset, 0x1C3, count), buffer + offset);
            for (size_t i = 0; i < sizeof buffer; ++i) {
                bool inside = i >= offset && i < offset + count;
                ASSERT_EQ(buffer[i], inside ? 0xC3 : 0x11) << "offset " << offset << " count " << count << " at " << i;
            }
        }
    }
}

TEST(Memory, ASecondFreeOfTheSameBlockIsIgnored) {
    void* block = RasMalloc(64);
    ASSERT_NE(block, nullptr);
    RasFree(block);
    // Reading the freed header is what ASan watches for: only run the second
    // free where no sanitizer would report the deliberate read.
#if !defined(__SANITIZE_ADDRESS__)
    RasFree(block);
#endif
}

}  // namespace
