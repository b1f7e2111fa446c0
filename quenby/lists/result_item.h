#pragma once

#include <stdint.h>

// One listed file of a thumbnail list view.
struct ResultItem {
    int32_t imageId;     // image id in the list's pool, 0 = no thumbnail stored
    int32_t thumbWidth;  // size of the stored thumbnail
    int32_t thumbHeight;
    int32_t writeTime;   // as VexGetFileStatus reports it
    uint32_t fileSize;   // low 32 bits
    int32_t fileType;    // raster library's type code, 0 = not examined yet
    char* path;          // owned copy, RasMalloc / RasFree
    uint32_t flags;      // kItem... bits
    int32_t imageWidth;  // kUnexaminedSize until examined
    int32_t imageHeight;
    double score;       // result list only: similarity in per cent
    void* cacheRecord;  // thumbnail-cache record not yet loaded, or null
};

constexpr int32_t kUnexaminedSize = 2147483647;

constexpr uint32_t kItemRetryCountMask = 0xFFu;
constexpr uint32_t kItemSelected = 1u << 8;
constexpr uint32_t kItemBandState = 1u << 9;
constexpr uint32_t kItemInBand = 1u << 10;
constexpr uint32_t kItemFrameShown = 1u << 11;
constexpr uint32_t kItemHasThumbnail = 1u << 13;
constexpr uint32_t kItemRequested = 1u << 14;
constexpr uint32_t kItemLzwKnown = 1u << 17;
constexpr uint32_t kItemUsesLzw = 1u << 18;
constexpr uint32_t kItemLoaderFlagA = 1u << 19;
constexpr uint32_t kItemLoaderFlagB = 1u << 20;

// The selection state the user sees: a pending band overrides the selection.
inline bool IsItemShownSelected(const ResultItem& item) {
    uint32_t bit = (item.flags & kItemInBand) ? kItemBandState : kItemSelected;
    return (item.flags & bit) != 0;
}
