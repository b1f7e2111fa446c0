/*
 * Finds groups of similar pictures in two passes over one shared collection. CollectPictures runs
 * a search with a plain white picture as its source, and CollectImage stores each hit with its
 * signatures in gCollection, sorted by white score. RunGroupingPass then takes the pictures in
 * that order as references, and GroupAround compares each with the later ones whose white score is
 * close enough. A picture that joins a group loses its path, which keeps it out of the comparisons
 * that follow. Collecting must come before grouping, and both use process-wide state.
 */
#include "likeness/search_all.h"

#include <string.h>

#include "common/path_separator.h"

#include "common/bmif_header.h"
#include "common/file_replace.h"
#include "likeness/candidate.h"
#include "likeness/extra_results.h"
#include "likeness/pair_screen.h"
#include "likeness/path_join.h"
#include "likeness/run_frame.h"
#include "likeness/search.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "likeness/temp_file.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

constexpr int kWhiteSide = 32;
// The greatest distance in white score at which two pictures are still compared; it also caps
// recordFrom when no crops are tried.
constexpr double kScoreWindow = 1.0;
constexpr unsigned kFirstCollectionCapacity = 8;
constexpr int kFirstGroupCapacity = 8;

// Sorted by white-reference score, highest first. One run at a time.
struct Collection {
    CollectedImage* images;
    unsigned count;
    unsigned capacity;
};

Collection gCollection;

// Nulling the pointers lets a record be released twice: the grouping pass releases pictures as it
// finishes with them, and EmptyCollection goes over all the records again.
void ReleaseImage(CollectedImage* image) {
    RasFree(image->path);
    RasFree(image->colour);
    RasFree(image->grey);
    RasFree(image->cells);
    image->path = nullptr;
    image->colour = nullptr;
    image->grey = nullptr;
    image->cells = nullptr;
}

}  // namespace

void EmptyCollection() {
    for (unsigned i = 0; i < gCollection.count; ++i) {
        ReleaseImage(&gCollection.images[i]);
    }
    RasFree(gCollection.images);
    gCollection = Collection{nullptr, 0, 0};
}

namespace {

StoredSignature* CopySignature(const uint8_t* palette, const uint8_t* map) {
    StoredSignature* copy = static_cast<StoredSignature*>(RasMalloc(sizeof(StoredSignature)));
    if (copy) {
        memcpy(copy->palette, palette, kStoredPaletteBytes);
        memcpy(copy->map, map, kStoredMapBytes);
    }
    return copy;
}

}  // namespace

int QUENBY_CALL CollectImage(const char* path,
                             double score,
                             int writeTime,
                             int width,
                             int height,
                             int flags,
                             const uint8_t* colourPalette,
                             const uint8_t* colourMap,
                             const uint8_t* greyPalette,
                             const uint8_t* greyMap) {
    // The room must be there before the records are shifted, and the table's address is read only
    // afterwards, since growing may move it.
    if (!GrowRasterTable(&gCollection.images, gCollection.count, &gCollection.capacity, kFirstCollectionCapacity)) {
        return 0;
    }
    CollectedImage* images = gCollection.images;
    // Keeps the order highest first, on which the early end of GroupAround's loop rests. With
    // scores 90, 80 and 70, a new 85 gets pos 1 and the last two records move up by one.
    unsigned pos = BisectDescending(gCollection.count, score, [images](unsigned i) { return images[i].score; });
    memmove(images + pos + 1, images + pos, sizeof(CollectedImage) * (gCollection.count - pos));
    CollectedImage& image = images[pos];
    // After the shift this slot still holds the pointers of the record now at pos + 1. Unless they
    // are cleared, a release on failure would free that neighbour's blocks.
    memset(&image, 0, sizeof image);
    image.path = CopyTextToRasterHeap(path);
    image.score = score;
    image.writeTime = writeTime;
    image.width = width;
    image.height = height;
    image.flags = static_cast<uint32_t>(flags);
    if (colourPalette && colourMap) {
        image.colour = CopySignature(colourPalette, colourMap);
    }
    if (greyPalette && greyMap) {
        image.grey = CopySignature(greyPalette, greyMap);
    }
    // A record without a path is of no use, since a null path marks a picture as taken. The count
    // has not been raised yet, so count - pos is again the number of shifted records, and moving
    // them back restores the table. The 0 stops the run through HitGate.
    if (!image.path) {
        ReleaseImage(&image);
        memmove(images + pos, images + pos + 1, sizeof(CollectedImage) * (gCollection.count - pos));
        return 0;
    }
    ++gCollection.count;
    return 1;
}

unsigned CollectedCount() {
    return gCollection.count;
}

// The pointer holds only until the next CollectImage or EmptyCollection, which may move or free
// the table.
CollectedImage* CollectedImages() {
    return gCollection.images;
}

namespace {

// Writes the plain white reference picture into a new temporary folder of
// its own, so that its signature cache is this run's alone.
int MakeWhiteReference(char* path) {
    void* picture = RasCreateSameParamBMIF(nullptr, 0, kWhiteSide, kWhiteSide, 24);
    if (!picture) {
        return 0;
    }
    uint8_t* pixels = static_cast<uint8_t*>(picture) + BmifPixelOffset(RasGetColorCntFromBMIF(picture));
    // Rows are padded to whole 32-bit words: (24 * 32 + 31) / 32 is 24 words, so 96 bytes a row
    // and 3,072 for the 32 rows. All bytes at 0xFF make every pixel white.
    RasMemset(pixels, 0xFF, static_cast<size_t>((24 * kWhiteSide + 31) / 32 * 4 * kWhiteSide));
    char folder[kPathBufferSize];
    int result = MakeTemporaryFolder("LK", folder) && JoinFolderAndName(path, kPathBufferSize, folder, "white.bmp");
    // The file is deleted before the folder, which has to be empty to be removed.
    if (result && !RasFileSaveBmpData(path, picture)) {
        DeleteFileAt(path);
        RemoveEmptyFolder(folder);
        result = 0;
    }
    RasFree(picture);
    return result;
}

// A pair score given straight to the grouping pass.
int RecordPairScore(void* context, const char*, double score, const SignatureEntry&) {
    *static_cast<double*>(context) = score;
    return 1;
}

struct GroupList {
    LikenessMatch* members;
    int count;
    int capacity;
};

// The group takes over the path itself, not a copy. On failure it stays with the caller.
int AddMember(GroupList* group, char* path, double score) {
    if (!GrowRasterTable(&group->members, group->count, &group->capacity, kFirstGroupCapacity)) {
        return 0;
    }
    group->members[group->count++] = LikenessMatch{path, score};
    return 1;
}

// The signatures are copied by value but the name is only borrowed, so the entry must not be used
// by name after the picture's path is freed. A missing signature is left as zero blocks.
SignatureEntry EntryOf(const CollectedImage& image, char* name) {
    SignatureEntry entry;
    memset(&entry, 0, sizeof entry);
    entry.name = name;
    entry.writeTime = image.writeTime;
    entry.width = image.width;
    entry.height = image.height;
    entry.flags = image.flags;
    if (image.colour) {
        entry.colour = *image.colour;
    }
    if (image.grey) {
        entry.grey = *image.grey;
    }
    return entry;
}

struct GroupingPass {
    int forms;
    double threshold;
    // Without crops this is the lower of threshold and kScoreWindow: a threshold of 90 gives 1.0,
    // one of 0.5 gives 0.5. With crops 90 stays 90.
    double recordFrom;  // the rate at which the evaluation reports a pair score
    LikenessGroupProc group;
    LikenessProgressProc progress;
    // Pictures that have been neither a reference nor a member yet; count - remaining is the
    // progress reported.
    unsigned remaining;
    ReferenceSignature* reference;
    ScreenCells* referenceCells;  // one per form
    // Filled again for each reference, with referenceCells as the room for the cells.
    ScreenTurn turns[kScreenForms];
    int turnCount;
};

// The candidate's cells for the screen, laid out once per picture; null
// when memory runs out (the pair is then scored in full).
const ScreenCells* CandidateCells(CollectedImage* image, bool power) {
    // The caller must have checked that colour is set. The cells stay with the picture for later
    // references, until ReleaseImage frees them; they are laid out for one mode, which is fixed
    // during a pass.
    if (!image->cells) {
        image->cells = static_cast<ScreenCells*>(RasMalloc(sizeof(ScreenCells)));
        if (image->cells) {
            // As the candidate evaluation expands it: zero grey blocks for a
            // picture collected without them.
            static const StoredSignature kNoGrey = {};
            static ComparisonForm form;
            ExpandSignature(*image->colour, power ? (image->grey ? image->grey : &kNoGrey) : nullptr, &form);
            BuildScreenCells(form.colourPalette, form.colourMap, form.greyPalette, form.greyMap, power, image->cells);
        }
    }
    return image->cells;
}

// Groups the pictures after record i that reach the threshold against it.
// Answers 0 when a callback stopped the run.
int GroupAround(GroupingPass* pass, unsigned i) {
    const SignatureParams& params = RunParams();
    CollectedImage* images = gCollection.images;
    unsigned count = gCollection.count;
    int result = 1;
    --pass->remaining;
    GroupList group = {nullptr, 0, 0};

    static SignatureEntry referenceEntry;
    referenceEntry = EntryOf(images[i], images[i].path);
    BuildReference(referenceEntry, params, pass->reference);
    const bool power = params.mode == LikenessModePower;
    pass->turnCount = BuildScreenForms(*pass->reference, images[i].width, images[i].height, pass->forms, power,
                                       pass->referenceCells, pass->turns);

    // The scores fall along the table, so the first picture outside the window ends the search.
    // For a reference at 80, one at 79 is still compared and one at 78.9 ends the loop.
    for (unsigned j = i + 1; j < count && images[j].score >= images[i].score - kScoreWindow; ++j) {
        if (!images[j].path || !images[j].colour) {
            continue;
        }
        // Only pairs that may reach the threshold are scored: the score of
        // the others is never used.
        double pairScore = 0;
        const ScreenCells* cells = CandidateCells(&images[j], power);
        // The screen's turns describe whole pictures only, so with crops asked for it cannot rule
        // a pair out, and the pair goes straight to the evaluation.
        if (!cells || (pass->forms & kCompareCrops) ||
            PairMayReach(pass->turns, pass->turnCount, *cells, images[j].width, images[j].height, pass->threshold,
                         power)) {
            static SignatureEntry candidate;
            candidate = EntryOf(images[j], images[j].path);
            if (!EvaluateCandidate(images[i].path, "", *pass->reference, images[i].width, images[i].height, candidate,
                                   "", pass->forms, pass->recordFrom, CandidateHitSink{RecordPairScore, &pairScore},
                                   params, nullptr)) {
                result = 0;
                break;
            }
        }
        // The evaluation may report scores from recordFrom up, well below the threshold, so the
        // decision is made here.
        if (pairScore >= pass->threshold) {
            if (!AddMember(&group, images[j].path, pairScore)) {
                break;
            }
            // The path now belongs to the group. It must be null before the release, which would
            // otherwise free it, and the null keeps the picture from being compared or taken as a
            // reference again.
            images[j].path = nullptr;
            ReleaseImage(&images[j]);
            --pass->remaining;
        }
        if (!pass->progress(static_cast<int>(count), static_cast<int>(count - pass->remaining))) {
            result = 0;
            break;
        }
    }
    if (group.count > 0 && !pass->group(images[i].path, group.count, group.members)) {
        result = 0;
    }
    // No record owns these paths any more, so they are freed here, after the group callback has
    // returned. What it was handed is valid only during its call.
    for (int m = 0; m < group.count; ++m) {
        RasFree(group.members[m].path);
    }
    RasFree(group.members);
    if (!pass->progress(static_cast<int>(count), static_cast<int>(count - pass->remaining))) {
        result = 0;
    }
    ReleaseImage(&images[i]);
    return result;
}

}  // namespace

// Needs a filled collection. No hit callback is set, because pair scores go through
// RecordPairScore and not through HitGate.
int RunGroupingPass(int forms, LikenessGroupProc group, LikenessProgressProc progress, int mode, double threshold) {
    StartRun(nullptr, nullptr, progress, mode);
    GroupingPass pass = {};
    pass.forms = forms;
    pass.threshold = threshold;
    // Cropped forms count only from the rate the evaluation is given.
    pass.recordFrom = (forms & kCompareCrops) ? threshold : threshold < kScoreWindow ? threshold : kScoreWindow;
    pass.group = group;
    pass.progress = progress;
    pass.remaining = gCollection.count;
    pass.reference = static_cast<ReferenceSignature*>(RasMalloc(sizeof(ReferenceSignature)));
    pass.referenceCells = static_cast<ScreenCells*>(RasMalloc(sizeof(ScreenCells) * kScreenForms));
    if (!pass.reference || !pass.referenceCells) {
        RasFree(pass.reference);
        RasFree(pass.referenceCells);
        return 0;
    }
    int result = 1;
    for (unsigned i = 0; i < gCollection.count; ++i) {
        if (gCollection.images[i].path && !GroupAround(&pass, i)) {
            result = 0;
            break;
        }
    }
    RasFree(pass.reference);
    RasFree(pass.referenceCells);
    return result;
}

int CollectPictures(const char* folder, int includeSubfolders, LikenessProgressProc progress, int mode) {
    EmptyCollection();
    char whitePath[kPathBufferSize];
    if (!MakeWhiteReference(whitePath)) {
        return 0;
    }
    StartRun(nullptr, CollectImage, progress, mode);
    // The rate of 0 and the absence of extra forms make this a plain scoring of the candidates
    // against white, and no extra results are kept. The search removes the white picture and its
    // folder itself.
    return RunSearchOfTemporarySource(whitePath, folder, includeSubfolders, 0.0, 0, 0);
}

int RunSearchAll(const char* folder,
                 int includeSubfolders,
                 int forms,
                 LikenessGroupProc group,
                 LikenessProgressProc progress,
                 int mode,
                 double threshold) {
    return GroupFolderTree(folder, includeSubfolders, progress, mode,
                           [&] { return RunGroupingPass(forms, group, progress, mode, threshold); });
}
