/*
 * Runs a real pool on temporary files and gathers what its workers hand to Replies::Take. Requests
 * go in as packed blocks, the tests wait on paths they expect, and the pool is stopped before the
 * totals are compared. How many pictures get decoded before a cancel or stop depends on timing, so
 * those tests check only an upper bound.
 */
#include "tolvo/decode_pool.h"

#include <gtest/gtest.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "testsupport/test_support.h"
#include "tolvo/tests/bmp_fixture.h"
#include "tolvo/tests/request_fixture.h"
#include "tolvo/tolvo_protocol.h"

namespace {

// Collects the replies the workers hand on, from any thread.
struct Replies {
    // Guards both vectors while workers run. Entry i of paths and entry i of lengths come from the
    // same reply, so they are pushed under one lock.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> paths;
    std::vector<size_t> lengths;

    static void Take(void* context, const unsigned char* reply, size_t length) {
        Replies* self = static_cast<Replies*>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        // A reply starts with its zero-terminated path, so it can be read as a C string.
        self->paths.push_back(reinterpret_cast<const char*>(reply));
        self->lengths.push_back(length);
        self->arrived.notify_all();
    }

    // Waits until a reply for path came; false after 30 seconds.
    bool WaitFor(const std::string& path) {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is tested under the lock before the first sleep too, so a reply that came
        // before the call is not missed.
        return arrived.wait_for(guard, std::chrono::seconds(30), [&] {
            for (const std::string& p : paths)
                if (p == path)
                    return true;
            return false;
        });
    }

    size_t CountOf(const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        size_t n = 0;
        for (const std::string& p : paths)
            n += p == path;
        return n;
    }
};

DecodePool* Start(Replies* replies, int workers) {
    DecodePoolSettings settings = {workers, kTolvoThumbnailSize, Replies::Take, replies, nullptr, nullptr};
    return StartDecodePool(settings);
}

TEST(DecodePool, EveryRequestOfABatchIsAnsweredOnce) {
    TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(dir.Child("p" + std::to_string(i) + ".bmp"));
        ASSERT_TRUE(WriteFileBytes(paths.back(), MakeBmpFile(100 + 10 * i, 80)));
    }
    std::string text = dir.Child("notes.txt");
    ASSERT_TRUE(WriteFileBytes(text, "no picture"));
    paths.push_back(text);
    Replies replies;
    DecodePool* pool = Start(&replies, 3);
    ASSERT_NE(pool, nullptr);
    std::string block = RequestBlock(paths);
    // Six pictures and one text file make seven queued records.
    EXPECT_EQ(AddPoolRequests(pool, block.data(), block.size()), 7);
    for (const std::string& path : paths)
        EXPECT_TRUE(replies.WaitFor(path)) << path;
    // The vectors are read without the lock from here on, which relies on no worker calling Take
    // after the stop.
    StopDecodePool(pool);
    EXPECT_EQ(replies.paths.size(), paths.size());
    for (size_t i = 0; i < replies.paths.size(); ++i) {
        bool isText = replies.paths[i] == text;
        // A file that is no picture is answered with the path field alone, so its length is
        // exactly kTolvoReplyPathSize; a picture's reply has another length.
        EXPECT_EQ(replies.lengths[i] == static_cast<size_t>(kTolvoReplyPathSize), isText) << replies.paths[i];
    }
}

TEST(DecodePool, ACancelDropsTheWaitingRequests) {
    TempDir dir;
    std::string picture = dir.Child("big.bmp"), text = dir.Child("last.txt");
    ASSERT_TRUE(WriteFileBytes(picture, MakeBmpFile(1200, 900)));
    ASSERT_TRUE(WriteFileBytes(text, "x"));
    Replies replies;
    // A single worker leaves most of the 40 requests waiting when the cancel comes.
    DecodePool* pool = Start(&replies, 1);
    std::string many = RequestBlock(std::vector<std::string>(40, picture));
    AddPoolRequests(pool, many.data(), many.size());
    CancelPoolRequests(pool);
    // Queued after the cancel, so its reply also shows that the pool goes on working.
    std::string last = RequestBlock({text});
    AddPoolRequests(pool, last.data(), last.size());
    EXPECT_TRUE(replies.WaitFor(text));
    StopDecodePool(pool);
    // Pictures finished or in work before the cancel may still be answered, so the count need not
    // be zero.
    EXPECT_LT(replies.CountOf(picture), 40u);
}

TEST(DecodePool, StoppingWithWaitingRequestsEndsTheWorkers) {
    TempDir dir;
    std::string picture = dir.Child("big.bmp");
    ASSERT_TRUE(WriteFileBytes(picture, MakeBmpFile(1200, 900)));
    Replies replies;
    DecodePool* pool = Start(&replies, 4);
    std::string many = RequestBlock(std::vector<std::string>(200, picture));
    AddPoolRequests(pool, many.data(), many.size());
    StopDecodePool(pool);
    EXPECT_LT(replies.CountOf(picture), 200u);
}

TEST(DecodePool, PathsTooLongForAReplyAreNotQueued) {
    Replies replies;
    DecodePool* pool = Start(&replies, 1);
    // The shortest path that is refused: its characters fill the field and leave no byte for the
    // terminator.
    std::string path(kTolvoReplyPathSize, 'a');
    std::string block = RequestBlock({path});
    EXPECT_EQ(AddPoolRequests(pool, block.data(), block.size()), 0);
    StopDecodePool(pool);
    EXPECT_TRUE(replies.paths.empty());
}

}  // namespace
