// tolvo_decode_bench FOLDER [workers...]: the thumbnail speed of the decoding
// workers on every JPEG of FOLDER, as Tolvo makes them (smooth, reduced
// decode), with each worker count given (default: 1 and one per processor).
// Prints thumbnails per second. Not a test.

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tolvo/decode_pool.h"
#include "tolvo/tolvo_protocol.h"

namespace {

// Totals shared by the workers, which call Take, and Measure, which sleeps on done until replies
// reaches the number of pictures. The lock guards both numbers.
struct Counter {
    std::mutex lock;
    std::condition_variable done;
    size_t replies = 0;
    size_t thumbnails = 0;

    static void Take(void* context, const unsigned char*, size_t length) {
        Counter* self = static_cast<Counter*>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        ++self->replies;
        // A reply no longer than the path field carries no thumbnail. It still counts as a reply,
        // because Measure waits for one per picture.
        self->thumbnails += length > size_t(kTolvoReplyPathSize);
        self->done.notify_all();
    }
};

// One record per path: four flag bytes, lowest first, then the path and a closing zero byte. A
// path of 10 characters takes 4 + 10 + 1 = 15 bytes.
std::string RequestBlock(const std::vector<std::string>& paths) {
    std::string block;
    for (const std::string& path : paths) {
        for (int byte = 0; byte < 4; ++byte)
            block += static_cast<char>(kTolvoRequestSmooth >> (8 * byte));
        block += path;
        block += '\0';
    }
    return block;
}

void Measure(const std::vector<std::string>& paths, int workers) {
    Counter counter;
    DecodePoolSettings settings = {workers, kTolvoThumbnailSize, Counter::Take, &counter, nullptr, nullptr};
    DecodePool* pool = StartDecodePool(settings);
    if (!pool) {
        fprintf(stderr, "no workers\n");
        return;
    }
    std::string block = RequestBlock(paths);
    // The threads already exist when the clock starts, but the time includes the first picture,
    // which each new pool decodes alone before the other workers join in.
    auto start = std::chrono::steady_clock::now();
    AddPoolRequests(pool, block.data(), block.size());
    {
        std::unique_lock<std::mutex> guard(counter.lock);
        counter.done.wait(guard, [&] { return counter.replies == paths.size(); });
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Stopping joins the workers, so none can still be inside Take when counter goes out of scope,
    // and thumbnails can be read below without the lock.
    StopDecodePool(pool);
    printf("%2d worker%s: %zu thumbnails of %zu pictures in %.2f s, %.1f thumbnails per second\n", workers,
           workers == 1 ? " " : "s", counter.thumbnails, paths.size(), seconds, paths.size() / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "tolvo_decode_bench FOLDER [workers...]\n");
        return 2;
    }
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error))
        if (entry.path().extension() == ".jpg")
            paths.push_back(entry.path().string());
    // A directory listing has no fixed order; sorting lets repeated runs queue the pictures alike.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        fprintf(stderr, "no JPEG in %s\n", argv[1]);
        return 1;
    }
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(atoi(argv[i]));
    if (counts.empty())
        counts = {1, int(std::thread::hardware_concurrency())};
    // Text that is no number gives 0 from atoi, and hardware_concurrency may give 0 too; both run
    // as one worker.
    for (int workers : counts)
        Measure(paths, workers < 1 ? 1 : workers);
    return 0;
}
