/*
 * Checks parsing, order and growth of the queue by feeding it hand-built blocks and reading back
 * what it holds. The fixture gives each test a freshly initialised queue and frees its table
 * afterwards.
 */
#include "tolvo/request_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The flags go in lowest byte first, and adding '\0' as a character appends a real zero byte to
// the string.
std::string Record(unsigned flags, const std::string& path) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(flags >> (8 * i));
    return bytes + path + '\0';
}

class RequestQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { InitRequestQueue(&queue_); }
    void TearDown() override { FreeRequestQueue(&queue_); }
    int Queue(const std::string& block) { return QueueRequestBlock(&queue_, block.data(), block.size()); }
    RequestQueue queue_;
};

TEST_F(RequestQueueTest, RecordsComeOutInOrderWithTheirFlags) {
    // The four bytes of 0x01020304 all differ, so a wrong byte order would show in the flags read
    // back.
    EXPECT_EQ(Queue(Record(4, "C:\\a.jpg") + Record(0x01020304, "C:\\b.png")), 2);
    EXPECT_EQ(Queue(Record(4, "C:\\c.gif")), 1);
    QueuedRequest request;
    ASSERT_EQ(TakeRequest(&queue_, &request), 1);
    EXPECT_STREQ(request.path, "C:\\a.jpg");
    EXPECT_EQ(request.flags, 4u);
    ASSERT_EQ(TakeRequest(&queue_, &request), 1);
    EXPECT_STREQ(request.path, "C:\\b.png");
    EXPECT_EQ(request.flags, 0x01020304u);
    ASSERT_EQ(TakeRequest(&queue_, &request), 1);
    EXPECT_STREQ(request.path, "C:\\c.gif");
    EXPECT_EQ(TakeRequest(&queue_, &request), 0);
    EXPECT_TRUE(QueueIsEmpty(queue_));
}

TEST_F(RequestQueueTest, DamagedBlocksQueueOnlyWholeRecords) {
    struct Case {
        const char* name;
        std::string block;
        int queued;
    };
    // One character too many for the path field with its terminator; substr(1) below drops one and
    // gives the longest path that fits.
    std::string tooLong(kQueuedPathSize, 'x');
    // Literals holding zero bytes are given with their length, since a plain conversion would stop
    // at the first zero.
    const Case cases[] = {
        {"empty", std::string(), 0},
        {"flags only", std::string("\4\0\0\0", 4), 0},
        {"path without terminator", Record(4, "C:\\a.jpg") + std::string("\4\0\0\0C:\\b", 8), 1},
        {"empty path skipped", Record(4, "") + Record(4, "C:\\a.jpg"), 1},
        {"path too long for a reply skipped", Record(4, tooLong) + Record(4, "C:\\a.jpg"), 1},
        {"longest path kept", Record(4, tooLong.substr(1)), 1},
        {"trailing bytes ignored", Record(4, "C:\\a.jpg") + "ab", 1},
    };
    for (const Case& c : cases) {
        // Without this, queue_.count would add up over the cases.
        ClearRequestQueue(&queue_);
        EXPECT_EQ(Queue(c.block), c.queued) << c.name;
        EXPECT_EQ(queue_.count, c.queued) << c.name;
    }
    // A null block is refused before the length is looked at.
    EXPECT_EQ(QueueRequestBlock(&queue_, nullptr, 10), 0);
}

TEST_F(RequestQueueTest, ClearForgetsEverythingAndTheQueueGrowsPastItsFirstTable) {
    std::string block;
    // A hundred entries take the table from 16 through 32 and 64 to 128 slots.
    for (int i = 0; i < 100; ++i)
        block += Record(4, "C:\\pictures\\" + std::to_string(i) + ".jpg");
    EXPECT_EQ(Queue(block), 100);
    ClearRequestQueue(&queue_);
    EXPECT_TRUE(QueueIsEmpty(queue_));
    QueuedRequest request;
    EXPECT_EQ(TakeRequest(&queue_, &request), 0);

    // Taking and adding in turns reuses the front of the table.
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(Queue(Record(4, "C:\\" + std::to_string(round))), 1);
        ASSERT_EQ(Queue(Record(4, "C:\\x" + std::to_string(round))), 1);
        ASSERT_EQ(TakeRequest(&queue_, &request), 1);
    }
    EXPECT_EQ(queue_.count, 40);
    // The rounds queue 80 paths as 0, x0, 1, x1 and so on. The 40 taken are both paths of rounds 0
    // to 19, so the next is that of round 20.
    ASSERT_EQ(TakeRequest(&queue_, &request), 1);
    EXPECT_STREQ(request.path, "C:\\20");
}

}  // namespace
