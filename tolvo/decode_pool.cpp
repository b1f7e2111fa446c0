#include "tolvo/decode_pool.h"

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "outside/bitmill/bitmill.h"
#include "tolvo/request_queue.h"
#include "tolvo/thumbnail_reply.h"

namespace {

constexpr int kMostWorkers = 64;
// A 32-bit process holds a few full-size decodes at once at most: a camera
// picture takes about 100 MB while it decodes where the codec cannot scale.
constexpr int kMostDefaultWorkers = sizeof(void*) == 4 ? 4 : kMostWorkers;

}  // namespace

struct DecodePool {
    DecodePoolSettings settings;
    std::mutex lock;
    std::condition_variable wake;
    RequestQueue queue;
    // Counts the cancels: a decode begun before the latest cancel stops and
    // is not answered.
    std::atomic<unsigned> generation{0};
    std::atomic<bool> stopping{false};
    std::atomic<int> thumbnailSize{0};
    // The first picture decodes alone, so that the decoders' lazy set-up
    // happens once, on one thread.
    bool warmed = false;
    int busy = 0;
    std::thread* threads = nullptr;
    int threadCount = 0;
};

namespace {

struct WorkerDecode {
    DecodePool* pool;
    unsigned generation;
};

thread_local WorkerDecode tCurrent = {nullptr, 0};

// The poll of the decoders: no arguments, so it reads the worker's own decode.
int QUENBY_CALL PollDecode(void) {
    DecodePool* pool = tCurrent.pool;
    return pool && !pool->stopping && pool->generation == tCurrent.generation ? 1 : 0;
}

bool Current(DecodePool* pool, unsigned generation) {
    return !pool->stopping && pool->generation == generation;
}

void RunWorker(DecodePool* pool) {
    if (pool->settings.threadStart)
        pool->settings.threadStart();
    for (;;) {
        QueuedRequest request;
        unsigned generation;
        {
            std::unique_lock<std::mutex> guard(pool->lock);
            pool->wake.wait(guard, [pool] {
                return pool->stopping || (!QueueIsEmpty(pool->queue) && (pool->warmed || pool->busy == 0));
            });
            if (pool->stopping)
                break;
            TakeRequest(&pool->queue, &request);
            generation = pool->generation;
            ++pool->busy;
        }
        tCurrent = WorkerDecode{pool, generation};
        size_t length = 0;
        unsigned char* reply = MakeReplyForFile(request.path, request.flags, pool->thumbnailSize, PollDecode, &length);
        // A decode that gave nothing but was not stopped ran out of memory:
        // the path alone lets the view decode the file itself.
        if (!reply && Current(pool, generation))
            reply = MakePathReply(request.path, &length);
        if (reply && Current(pool, generation))
            pool->settings.reply(pool->settings.context, reply, length);
        RasFree(reply);
        {
            std::lock_guard<std::mutex> guard(pool->lock);
            --pool->busy;
            pool->warmed = true;
        }
        pool->wake.notify_all();
    }
    if (pool->settings.threadEnd)
        pool->settings.threadEnd();
}

}  // namespace

DecodePool* StartDecodePool(const DecodePoolSettings& settings) {
    if (!settings.reply)
        return nullptr;
    DecodePool* pool = new (std::nothrow) DecodePool;
    if (!pool)
        return nullptr;
    pool->settings = settings;
    pool->thumbnailSize = settings.thumbnailSize;
    InitRequestQueue(&pool->queue);
    int workers = settings.workers < 1 ? 1 : settings.workers > kMostWorkers ? kMostWorkers : settings.workers;
    pool->threads = static_cast<std::thread*>(calloc(size_t(workers), sizeof(std::thread)));
    if (pool->threads) {
        for (int i = 0; i < workers; ++i) {
            // A thread that cannot start leaves the others to do the work.
            try {
                new (&pool->threads[pool->threadCount]) std::thread(RunWorker, pool);
                ++pool->threadCount;
            } catch (...) {
                break;
            }
        }
    }
    if (pool->threadCount == 0) {
        StopDecodePool(pool);
        return nullptr;
    }
    return pool;
}

int AddPoolRequests(DecodePool* pool, const void* block, size_t length) {
    int queued;
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        queued = QueueRequestBlock(&pool->queue, block, length);
    }
    if (queued)
        pool->wake.notify_all();
    return queued;
}

void CancelPoolRequests(DecodePool* pool) {
    std::lock_guard<std::mutex> guard(pool->lock);
    ClearRequestQueue(&pool->queue);
    ++pool->generation;
}

void SetPoolThumbnailSize(DecodePool* pool, int size) {
    pool->thumbnailSize = size;
}

void StopDecodePool(DecodePool* pool) {
    if (!pool)
        return;
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        pool->stopping = true;
        ClearRequestQueue(&pool->queue);
    }
    pool->wake.notify_all();
    for (int i = 0; i < pool->threadCount; ++i) {
        pool->threads[i].join();
        pool->threads[i].~thread();
    }
    free(pool->threads);
    FreeRequestQueue(&pool->queue);
    delete pool;
}

int DefaultWorkerCount() {
    if (const char* text = getenv("TOLVO_WORKERS")) {
        int count = atoi(text);
        if (count >= 1)
            return count > kMostWorkers ? kMostWorkers : count;
    }
    unsigned processors = std::thread::hardware_concurrency();
    return processors < 1 ? 1 : processors > unsigned(kMostDefaultWorkers) ? kMostDefaultWorkers : int(processors);
}
