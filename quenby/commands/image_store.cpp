/*
 * Keeps named pools of pictures in one process-wide table, where a pool id is a record's index
 * plus one and an image id a slot's index plus one. Files are decoded and passed to the block
 * path, which corrects the pixel shape, reduces to the box and hands the result to
 * StoreImageBlock, the point where a pool takes ownership. Records and slots keep their indices,
 * so ids stay valid while neighbours go, and emptied places are reused. InitImageStore comes
 * first.
 */
#include "quenby/commands/image_store.h"

#include <string.h>

#include "common/ascii_case.h"
#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

struct ImageSlot {
    void* image;  // BMIF block owned by the pool, or null once removed
    void* alpha;  // alpha block owned by the pool, or null
};

// slotCount less freeCount gives the number of images held.
struct ImagePool {
    ImageSlot* slots;
    int slotCount;  // slots handed out so far; removed ones stay counted
    int slotCapacity;
    int boxWidth;
    int boxHeight;
    int* freeSlots;  // stack of removed slot indices, last freed on top
    int freeCount;
    int freeCapacity;
    char* name;  // private copy; a record without a name is empty
};

// A record is in use exactly when its name is non-null; empty ones below count are kept so that
// later ids still hold.
struct ImageStore {
    ImagePool* pools;
    int count;  // index of the last used record plus one
    int capacity;
    void* instance;
};

ImageStore gStore;

constexpr int kFirstPoolCapacity = 8;
constexpr int kFirstSlotCapacity = 8;
constexpr int kFirstFreeCapacity = 16;
// The resolution taken when a file gives none: square pixels.
constexpr double kDefaultResolution = 7200.0;

// The pointer is good only until the next CreateImagePool, since growing the table can move the
// records.
ImagePool* PoolFromId(int poolId) {
    if (poolId < 1 || poolId > gStore.count)
        return nullptr;
    ImagePool* pool = &gStore.pools[poolId - 1];
    return pool->name ? pool : nullptr;
}

void ReleasePool(ImagePool* pool) {
    for (int i = 0; i < pool->slotCount; ++i) {
        RasFree(pool->slots[i].image);
        RasFree(pool->slots[i].alpha);
    }
    RasFree(pool->slots);
    RasFree(pool->freeSlots);
    RasFree(pool->name);
    // A null name marks the record empty, so PoolFromId refuses the id from here on and
    // CreateImagePool can reuse it.
    memset(pool, 0, sizeof(*pool));
}

}  // namespace

void InitImageStore(void* instance) {
    memset(&gStore, 0, sizeof(gStore));
    gStore.instance = instance;
}

void* ImageStoreInstance() {
    return gStore.instance;
}

int CreateImagePool(const char* name, int boxWidth, int boxHeight) {
    if (!name || !*name || boxWidth <= 0 || boxHeight <= 0)
        return 0;
    int lowestEmpty = -1;
    // Walks down through the whole table, so a matching name is found before an empty record is
    // reused, and lowestEmpty ends at the smallest index. With indices 0 and 2 used and 1 empty, a
    // new name gets index 1, id 2.
    for (int i = gStore.count - 1; i >= 0; --i) {
        const char* used = gStore.pools[i].name;
        if (!used)
            lowestEmpty = i;
        else if (EqualsIgnoringAsciiCase(used, name))
            return i + 1;
    }
    int index = lowestEmpty;
    bool appended = false;
    if (index < 0) {
        if (gStore.count >= gStore.capacity &&
            !GrowRasterTable(&gStore.pools, gStore.count, &gStore.capacity, kFirstPoolCapacity))
            return 0;
        index = gStore.count;
        appended = true;
    }
    ImagePool* pool = &gStore.pools[index];
    memset(pool, 0, sizeof(*pool));
    pool->boxWidth = boxWidth;
    pool->boxHeight = boxHeight;
    pool->name = CopyTextToRasterHeap(name);
    if (!pool->name)
        return 0;
    // Counted only once the name is copied, so a failed copy leaves the table as long as it was.
    if (appended)
        ++gStore.count;
    return index + 1;
}

bool IsImagePool(int poolId) {
    return PoolFromId(poolId) != nullptr;
}

void DestroyImagePool(int poolId) {
    ImagePool* pool = PoolFromId(poolId);
    if (!pool)
        return;
    ReleasePool(pool);
    // Only empty records at the end are dropped. Of pools 1, 2 and 3, destroying 2 leaves count at
    // 3; destroying 3 afterwards brings it down to 1.
    while (gStore.count > 0 && !gStore.pools[gStore.count - 1].name)
        --gStore.count;
}

void DestroyAllImagePools() {
    for (int id = gStore.count; id >= 1; --id)
        DestroyImagePool(id);
    RasFree(gStore.pools);
    gStore.pools = nullptr;
    gStore.count = 0;
    gStore.capacity = 0;
}

// Rounds to a double held in memory: on x87 builds intermediate results carry
// extra precision, which would lift w x (box / w) back to the box value.
static double AsStoredDouble(double value) {
    volatile double stored = value;
    return stored;
}

void FitToBox(int poolId, int w, int h, int* fw, int* fh) {
    *fw = *fh = 1;
    const ImagePool* pool = PoolFromId(poolId);
    if (!pool || w <= 0 || h <= 0)
        return;
    double sx = AsStoredDouble(static_cast<double>(pool->boxWidth) / w);
    double sy = AsStoredDouble(static_cast<double>(pool->boxHeight) / h);
    // The smaller scale makes both sides fit. A 400 x 300 picture in a 100 x 100 box has scales
    // 0.25 and 0.333, takes 0.25 and becomes 100 x 75.
    double s = sx < sy ? sx : sy;
    if (s > 1.0)
        s = 1.0;
    // Fractions are cut off, so a 1000 x 2 picture in a 100 x 100 box gets a height of 0.2, cut to
    // 0, which the lines below raise to 1.
    int width = static_cast<int>(AsStoredDouble(w * s));
    int height = static_cast<int>(AsStoredDouble(h * s));
    *fw = width > 0 ? width : 1;
    *fh = height > 0 ? height : 1;
}

int StoreImageBlock(int poolId, void* block, void* alpha, int* width, int* height) {
    *width = *height = 0;
    ImagePool* pool = PoolFromId(poolId);
    if (!block || !pool)
        return 0;
    int w = BmifWidth(block), h = BmifHeight(block);
    // Checked before a free slot is popped, so a refused block loses no slot.
    if (w <= 0 || h <= 0)
        return 0;
    int slot;
    bool fresh = pool->freeCount == 0;
    if (!fresh) {
        slot = pool->freeSlots[pool->freeCount - 1];
    } else {
        if (pool->slotCount >= pool->slotCapacity &&
            !GrowRasterTable(&pool->slots, pool->slotCount, &pool->slotCapacity, kFirstSlotCapacity))
            return 0;
        slot = pool->slotCount;
    }
    // A block already within the box is scaled by 1, so the size reported is its own.
    FitToBox(poolId, w, h, width, height);
    pool->slots[slot].image = block;
    pool->slots[slot].alpha = alpha;
    // The counts move last, so a failed growth above leaves the pool unchanged. After images 3 and
    // 6 are removed in that order, the next two blocks get ids 6 and 3.
    if (fresh)
        ++pool->slotCount;
    else
        --pool->freeCount;
    return slot + 1;
}

int AddImageFromBlockWithResolution(int poolId,
                                    int smooth,
                                    const void* block,
                                    double hres,
                                    double vres,
                                    int* width,
                                    int* height) {
    *width = *height = 0;
    if (!block || !PoolFromId(poolId))
        return 0;
    double cx = 1.0, cy = 1.0;
    // One factor stays 1 and the other is at least 1. With hres 200 and vres 100, cy is 2 and a
    // 300 x 200 block is fitted as 300 x 400.
    if (hres < vres)
        cx = vres / hres;
    else
        cy = hres / vres;
    int tw = 0, th = 0;
    FitToBox(poolId, static_cast<int>(BmifWidth(block) * cx + 0.5), static_cast<int>(BmifHeight(block) * cy + 0.5), &tw,
             &th);
    void* image = nullptr;
    void* alpha = nullptr;
    if (!RasConvOneDataMagSizeWithAlpha(&image, &alpha, block, nullptr, tw, th, smooth ? 2 : 0, 0) || !image)
        return 0;
    // A block the raster library handed back unchanged is copied, so the pool owns its own.
    if (image == block)
        image = CopyBlockToRasterHeap(block, RasMsize(block));
    if (!image) {
        RasFree(alpha);
        return 0;
    }
    int id = StoreImageBlock(poolId, image, alpha, width, height);
    if (!id) {
        RasFree(image);
        RasFree(alpha);
    }
    return id;
}

int AddImageFromBlock(int poolId, int smooth, const void* block, int* width, int* height) {
    return AddImageFromBlockWithResolution(poolId, smooth, block, kDefaultResolution, kDefaultResolution, width,
                                           height);
}

int AddImageFromFile(int poolId,
                     int smooth,
                     const char* path,
                     int* width,
                     int* height,
                     int* fullWidth,
                     int* fullHeight,
                     int* fileType,
                     int* loaderFlagA,
                     int* loaderFlagB,
                     int* usesLzw) {
    *width = *height = *fullWidth = *fullHeight = 0;
    *fileType = *loaderFlagA = *loaderFlagB = *usesLzw = 0;
    if (!PoolFromId(poolId) || !path)
        return 0;
    int hres = 0, vres = 0;
    void* loaded = RasFileLoadFirstData3(path, nullptr, &hres, &vres, fileType, loaderFlagA, loaderFlagB, usesLzw);
    if (!loaded)
        return 0;
    *fullWidth = BmifWidth(loaded);
    *fullHeight = BmifHeight(loaded);
    // When neither resolution is positive, both take the same default and the ratio is 1. The full
    // size set above stays reported even if adding fails.
    int id = AddImageFromBlockWithResolution(poolId, smooth, loaded, hres > 0 ? hres : kDefaultResolution,
                                             vres > 0 ? vres : kDefaultResolution, width, height);
    RasFree(loaded);
    return id;
}

void* GetPoolImage(int poolId, int imageId, int* boxWidth, int* boxHeight) {
    *boxWidth = *boxHeight = 0;
    const ImagePool* pool = PoolFromId(poolId);
    if (!pool || pool->slotCount == 0 || imageId <= 0)
        return nullptr;
    if (imageId - 1 <= pool->slotCount) {
        *boxWidth = pool->boxWidth;
        *boxHeight = pool->boxHeight;
    }
    return imageId <= pool->slotCount ? pool->slots[imageId - 1].image : nullptr;
}

int RemovePoolImage(int poolId, int imageId) {
    ImagePool* pool = PoolFromId(poolId);
    if (!pool || pool->slotCount == 0 || imageId <= 0 || imageId > pool->slotCount)
        return 0;
    // A slot already on the free stack would otherwise be handed out twice.
    if (!pool->slots[imageId - 1].image)
        return 0;
    // Room on the free stack is secured before anything is freed, so a failed growth leaves the
    // image in place.
    if (pool->freeCount >= pool->freeCapacity &&
        !GrowRasterTable(&pool->freeSlots, pool->freeCount, &pool->freeCapacity, kFirstFreeCapacity))
        return 0;
    ImageSlot* slot = &pool->slots[imageId - 1];
    pool->freeSlots[pool->freeCount++] = imageId - 1;
    RasFree(slot->image);
    RasFree(slot->alpha);
    // ReleasePool walks all counted slots, removed ones too, so pointers left here would be freed
    // a second time.
    slot->image = nullptr;
    slot->alpha = nullptr;
    return 1;
}
