#pragma once

// The image store: named pools of pictures already reduced to fit a box,
// addressed by 1-based pool and image ids (0: none or failed). One store per
// process, used on the user-interface thread only.

// Empties the store and remembers the program instance (a module handle).
void InitImageStore(void* instance);
// The instance given to InitImageStore.
void* ImageStoreInstance();

// The id of the pool named name (ASCII case ignored; an existing pool keeps
// its box), or of a new pool with a box of boxWidth x boxHeight; 0 on failure.
int CreateImagePool(const char* name, int boxWidth, int boxHeight);
void DestroyImagePool(int poolId);
// Whether the id names an existing pool.
bool IsImagePool(int poolId);
void DestroyAllImagePools();

// The stored size of a w x h picture in the pool: reduced to fit the box,
// never enlarged, each side at least 1.
void FitToBox(int poolId, int w, int h, int* fw, int* fh);

// Puts a block and an optional alpha block into the pool's next slot (the
// most recently freed one first). On success the pool owns both and the
// answer is the image id with the fitted size; on failure (0) the caller
// still owns them.
int StoreImageBlock(int poolId, void* block, void* alpha, int* width, int* height);

// Adds a copy of the BMIF block reduced to fit the box; the caller keeps
// its block. smooth selects the raster library's smoothing reduction.
int AddImageFromBlock(int poolId, int smooth, const void* block, int* width, int* height);
// As AddImageFromBlock for a block whose pixels are hres x vres (any units;
// only the ratio counts): non-square pixels are stretched square first.
int AddImageFromBlockWithResolution(int poolId,
                                    int smooth,
                                    const void* block,
                                    double hres,
                                    double vres,
                                    int* width,
                                    int* height);
// Decodes the file's first picture and adds it. Also reports the picture's
// full size and the loader's type code, its two flags and its LZW answer.
// Every output is cleared first.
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
                     int* usesLzw);

// The stored block of an image (the pool's; valid until the image is
// removed or the pool destroyed) or null; the pool's box size when the id
// is in range, even for a removed image.
void* GetPoolImage(int poolId, int imageId, int* boxWidth, int* boxHeight);

// Frees the image and keeps its slot for reuse; 1 if removed. An id must not
// be removed twice.
int RemovePoolImage(int poolId, int imageId);
