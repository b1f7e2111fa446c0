#pragma once

#include <stdint.h>

#include "likeness/likeness.h"
#include "likeness/signature_types.h"

struct ScreenCells;

// The score at which a picture joins a group.
constexpr double kGroupThreshold = 90.0;

// The search-all run behind LKLikenessAll: every picture is scored against
// a plain white reference, then each is compared only with the pictures of
// nearly the same white score; those reaching 90 per cent form its group.
// forms are the kCompare flags of the measure.
int RunSearchAll(const char* folder,
                 int includeSubfolders,
                 int forms,
                 LikenessGroupProc group,
                 LikenessProgressProc progress,
                 int mode,
                 double threshold = kGroupThreshold);

// The parts of the run, reachable by the tests and by other groupings.

// One picture of the first pass with its signatures; all blocks RasMalloc.
struct CollectedImage {
    char* path;  // null once the picture has been used
    double score;
    int32_t writeTime, width, height;
    uint32_t flags;
    StoredSignature* colour;
    StoredSignature* grey;  // power mode only
    ScreenCells* cells;     // laid out when first compared, freed with the copies
};

// The first pass: empties the collection, then scores every picture of the
// folder tree against a plain white picture written into a temporary folder
// of its own (removed as soon as its signature is taken), collecting each
// with its signatures. Answers 1 when the pass went through.
int CollectPictures(const char* folder, int includeSubfolders, LikenessProgressProc progress, int mode);

// The first pass's detailed hit callback: keeps every picture with copies of
// its signatures, sorted by score, highest first (an equal score goes before
// the one the bisection meets). Answers 0 when memory runs out.
int QUENBY_CALL CollectImage(const char* path,
                             double score,
                             int writeTime,
                             int width,
                             int height,
                             int flags,
                             const uint8_t* colourPalette,
                             const uint8_t* colourMap,
                             const uint8_t* greyPalette,
                             const uint8_t* greyMap);
unsigned CollectedCount();
CollectedImage* CollectedImages();

// Groups the collected pictures, reporting each group with members; the
// pictures are used up. Answers 0 when a callback stopped the pass.
int RunGroupingPass(int forms,
                    LikenessGroupProc group,
                    LikenessProgressProc progress,
                    int mode,
                    double threshold = kGroupThreshold);

// Frees what the collection still holds.
void EmptyCollection();

// A grouping run over a folder tree: the first pass, then groupingPass()
// over the collection when the pass went through and found pictures, then
// the collection emptied whatever happened. Answers what groupingPass
// answered, or 0 when it did not run.
template <typename GroupingPass>
int GroupFolderTree(const char* folder,
                    int includeSubfolders,
                    LikenessProgressProc progress,
                    int mode,
                    GroupingPass groupingPass) {
    int result = 0;
    if (CollectPictures(folder, includeSubfolders, progress, mode) && CollectedCount() > 0) {
        result = groupingPass();
    }
    EmptyCollection();
    return result;
}
