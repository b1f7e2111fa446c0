/*
 * Exercises the growing of tables and the copying of blocks on the raster heap, reading block
 * sizes back with RasMsize. The table tests hold the pointer, the used count and the capacity
 * themselves and pass them to GrowRasterTable, which can change the pointer and the capacity but
 * not the count.
 */
#include "outside/bitmill/raster_heap.h"

#include <gtest/gtest.h>

#include <limits.h>

namespace {

struct Pair {
    int key;
    int value;
};

TEST(RasterHeap, TablesStartAtTheFirstCapacityAndDoubleKeepingTheirEntries) {
    Pair* table = nullptr;
    int count = 0, capacity = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(GrowRasterTable(&table, count, &capacity, 3));
        ASSERT_GT(capacity, count);
        // Entries past the used ones are cleared when the table grows.
        EXPECT_EQ(0, table[count].key);
        table[count++] = Pair{i, 2 * i};
    }
    EXPECT_EQ(48, capacity);  // 3, 6, 12, 24, 48
    EXPECT_EQ(sizeof(Pair) * 48, RasMsize(table));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(i, table[i].key);
        EXPECT_EQ(2 * i, table[i].value);
    }
    Pair* before = table;
    ASSERT_TRUE(GrowRasterTable(&table, count, &capacity, 3));
    EXPECT_EQ(before, table) << "a table with room is left as it is";
    RasFree(table);
}

TEST(RasterHeap, ATableThatCannotDoubleIsLeftAsItWas) {
    Pair* table = nullptr;
    int count = 0, capacity = 0;
    ASSERT_TRUE(GrowRasterTable(&table, count, &capacity, 1));
    Pair* kept = table;
    // Doubling this capacity would give 2147483648, one more than INT_MAX. The count is set equal
    // to it so that the table looks full and growth is really tried, though the block is still the
    // small one made above.
    capacity = INT_MAX / 2 + 1;
    count = capacity;
    EXPECT_FALSE(GrowRasterTable(&table, count, &capacity, 1));
    EXPECT_EQ(kept, table);
    EXPECT_EQ(INT_MAX / 2 + 1, capacity);
    RasFree(table);
}

TEST(RasterHeap, CopiesAreBlocksOfTheirOwn) {
    const char text[] = "C:\\pictures\\photo.jpg";
    char* copy = CopyTextToRasterHeap(text);
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ(text, copy);
    // The 21 characters and the closing zero make 22 bytes.
    EXPECT_EQ(sizeof text, RasMsize(copy));
    void* block = CopyBlockToRasterHeap(text, 4);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, memcmp(block, text, 4));
    EXPECT_EQ(nullptr, CopyBlockToRasterHeap(text, 0));
    RasFree(copy);
    RasFree(block);
}

}  // namespace
