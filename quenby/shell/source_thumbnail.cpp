/*
 * Gets the source picture's thumbnail, from the thumbnail cache of the picture's folder if
 * possible, else by decoding the file. LoadSourceThumbnail opens the cache and asks for a record
 * that still matches the file's write time. Failing that, it decodes and reduces the picture and
 * offers a copy to the cache, which is closed last. The thumbnail goes to the SourcePicture, whose
 * owner frees it, and the full size and write time are filled in along the way.
 */
#include "quenby/shell/source_thumbnail.h"

#include <string.h>

#include "common/bmif_header.h"
#include "common/char_index.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/lists/same_file.h"

namespace {

// name is valid only as long as the path that was split.
struct FolderAndName {
    char folder[kPathBufferSize];
    const char* name;  // points into the path
};

// The path split at its last separator; a path without one has an empty
// folder and is all name.
void SplitPath(const char* path, FolderAndName* parts) {
    int separator = FindLastSeparator(path);
    parts->folder[0] = '\0';
    parts->name = path;
    // For "C:\\pics\\a.bmp" the separator is at 7: the folder becomes "C:\\pics" and the name
    // starts at 8.
    if (separator >= 0 && separator < kPathBufferSize) {
        memcpy(parts->folder, path, static_cast<size_t>(separator));
        parts->folder[separator] = '\0';
        parts->name = path + separator + 1;
    }
}

// The cached thumbnail of the file as it is now, or null.
void* ThumbnailFromCache(void* cache,
                         const char* path,
                         const char* name,
                         const VexFileStatus& status,
                         SourcePicture* picture) {
    const RasSamnairRecord* record = RasSamnairGet(cache, name);
    // A record without image data, without a thumbnail size or with another write time counts as a
    // miss, so a changed picture is decoded again.
    if (!record || (record->imageBytes == 0 && record->alphaBytes == 0) ||
        (record->thumbWidth == 0 && record->thumbHeight == 0) ||
        !WriteTimesMatch(path, record->writeTime, status.writeTime)) {
        return nullptr;
    }
    void* thumbnail = RasSamnairGetBMIF(0, cache, record);
    // The picture's fields are filled only on success, so a miss leaves nothing of an outdated
    // record behind.
    if (thumbnail) {
        picture->width = record->imageWidth;
        picture->height = record->imageHeight;
        picture->time = record->writeTime;
    }
    return thumbnail;
}

// A GIF always counts as LZW, a TIFF only if the file itself says so, and other types never do.
int UsesLzw(const char* path, int fileType) {
    if (fileType == 0) {
        return 0;
    }
    if (fileType == GetRasFileType("*.GIF", 0)) {
        return 1;
    }
    if (fileType == GetRasFileType("*.TIF", 0)) {
        return GetRasFileUseLZW(path);
    }
    return 0;
}

// The file decoded and reduced to the thumbnail size, or null when it is no
// picture.
void* DecodeThumbnail(const char* path, SourcePicture* picture, int* fileType, int* loaderFlagA, int* loaderFlagB) {
    void* bitmap = RasFileLoadFirstData(path, nullptr, fileType, loaderFlagA, loaderFlagB);
    if (bitmap && *fileType == BITMILL_TYPE_NONE) {
        // The raster layer's stand-in for a file that is no picture.
        RasFree(bitmap);
        bitmap = nullptr;
    }
    if (!bitmap) {
        return nullptr;
    }
    int width = BmifWidth(bitmap), height = BmifHeight(bitmap);
    // Taken before the reduction, because the page shows the full picture's size and not the
    // thumbnail's.
    picture->width = width;
    picture->height = height;
    int fitWidth, fitHeight;
    FitSourceThumbnail(width, height, &fitWidth, &fitHeight);
    if (fitWidth != width || fitHeight != height) {
        void* reduced = RasConvOneDataMagSize(bitmap, fitWidth, fitHeight, 2, 0);
        // The reduction may answer the same block, which must then not be freed. If it answers
        // null, the original is freed and the result is null.
        if (reduced != bitmap) {
            RasFree(bitmap);
        }
        bitmap = reduced;
    }
    return bitmap;
}

// Stores a copy of the thumbnail in the cache; the cache takes the copy over
// when it accepts it.
void WriteBack(void* cache,
               const char* path,
               const char* name,
               void* thumbnail,
               SourcePicture* picture,
               int fileType,
               int loaderFlagA,
               int loaderFlagB) {
    size_t bytes = RasGetBMIFSize(thumbnail);
    // The caller keeps the thumbnail for display, so the cache needs a block of its own.
    void* copy = RasMalloc(bytes);
    if (!copy) {
        return;
    }
    RasMemcpy(copy, thumbnail, bytes);
    VexFileStatus status;
    if (!VexGetFileStatus(path, &status)) {
        RasFree(copy);
        return;
    }
    // Set before the cache is tested, so that the page has a date also when there is no cache.
    picture->time = status.writeTime;
    // Without a cache, or when it refuses the entry, the copy is still owned here and has to be
    // freed.
    if (!cache ||
        !RasSamnairPut2(0, cache, name, status.writeTime, static_cast<uint32_t>(status.size), picture->width,
                        picture->height, fileType, loaderFlagA, loaderFlagB, 1, UsesLzw(path, fileType), 1, copy)) {
        RasFree(copy);
    }
}

}  // namespace

void FitSourceThumbnail(int width, int height, int* fitWidth, int* fitHeight) {
    *fitWidth = width;
    *fitHeight = height;
    // A picture that already fits is not enlarged.
    if (width <= kSourceThumbnailSide && height <= kSourceThumbnailSide) {
        return;
    }
    // The smaller of the two scales makes both sides fit. With a side of 104, 300 x 200 takes 104
    // / 300 and becomes 104 x 69.
    double scale = static_cast<double>(kSourceThumbnailSide) / width;
    if (static_cast<double>(kSourceThumbnailSide) / height < scale) {
        scale = static_cast<double>(kSourceThumbnailSide) / height;
    }
    // Rounded to the nearest pixel, then held between 1 and the side: a picture of 2000 x 4 would
    // otherwise get a height of 0.
    int w = static_cast<int>(width * scale + 0.5);
    int h = static_cast<int>(height * scale + 0.5);
    *fitWidth = w < 1 ? 1 : (w > kSourceThumbnailSide ? kSourceThumbnailSide : w);
    *fitHeight = h < 1 ? 1 : (h > kSourceThumbnailSide ? kSourceThumbnailSide : h);
}

void LoadSourceThumbnail(const char* path, SourcePicture* picture) {
    // Drops any earlier pointer without freeing it, so the caller must have called
    // ForgetSourcePicture before.
    picture->thumbnail = nullptr;
    VexFileStatus status;
    if (!path || !VexGetFileStatus(path, &status)) {
        return;
    }
    FolderAndName parts;
    SplitPath(path, &parts);
    // Without its cache the picture is still shown; it is only decoded anew.
    void* cache = RasSamnairOpen(parts.folder, 1);
    void* thumbnail = cache ? ThumbnailFromCache(cache, path, parts.name, status, picture) : nullptr;
    if (!thumbnail) {
        int fileType = 0, loaderFlagA = 0, loaderFlagB = 0;
        thumbnail = DecodeThumbnail(path, picture, &fileType, &loaderFlagA, &loaderFlagB);
        if (thumbnail) {
            WriteBack(cache, path, parts.name, thumbnail, picture, fileType, loaderFlagA, loaderFlagB);
        }
    }
    picture->thumbnail = thumbnail;
    // Closed only now, as both the lookup and the write-back use the open cache.
    if (cache) {
        RasSamnairClose(cache, parts.folder, GetRasFileType("*.ZRSN", 0), 1);
    }
}
