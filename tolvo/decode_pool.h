#pragma once

#include <stddef.h>

// The workers that answer Tolvo's requests: each takes the oldest waiting
// request, decodes it and hands the reply on, on its own thread. A cancel
// drops the waiting requests and stops the decodes in progress, whose
// pictures are then not answered.

// Told each reply on the worker's thread; the reply is the pool's and is
// freed when the call returns.
typedef void (*PoolReplyProc)(void* context, const unsigned char* reply, size_t length);
// Run at the start and the end of each worker thread (may be null).
typedef void (*PoolThreadProc)(void);

struct DecodePoolSettings {
    int workers;        // 1 or more
    int thumbnailSize;  // the largest side of a thumbnail that is not smooth
    PoolReplyProc reply;
    void* context;
    PoolThreadProc threadStart;
    PoolThreadProc threadEnd;
};

struct DecodePool;

// Starts the workers; null when not even one could start.
DecodePool* StartDecodePool(const DecodePoolSettings& settings);

// Queues the records of a ThumbnailRequest block; answers how many.
int AddPoolRequests(DecodePool* pool, const void* block, size_t length);

// Forgets every request not yet answered.
void CancelPoolRequests(DecodePool* pool);

void SetPoolThumbnailSize(DecodePool* pool, int size);

// Cancels, waits for the workers to end and frees the pool.
void StopDecodePool(DecodePool* pool);

// The number of workers a pool of this machine starts: one per processor (at
// most 4 in a 32-bit process), or the count in the environment variable
// TOLVO_WORKERS when it is set.
int DefaultWorkerCount();
