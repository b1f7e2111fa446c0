#include "likeness/thorough_groups.h"

#include <string.h>

#include <algorithm>

#include "likeness/crop_forms.h"
#include "likeness/key_index.h"
#include "likeness/layout_key.h"
#include "likeness/pair_screen.h"
#include "likeness/run_frame.h"
#include "likeness/search_all.h"
#include "likeness/second_look.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "outside/bitmill/bitmill.h"

namespace {

// A picture is compared with at most this many of the later pictures it
// meets (nearest keys first) that are not linked with it yet: a copy's key
// is among the nearest, and a folder of many look-alikes (series of shots of
// one scene) costs no more than this per picture.
constexpr int kMostComparisons = 24;

// A picture met by the key of a part of the reference (a cropped copy).
constexpr uint64_t kMetByPart = uint64_t{1} << 32;

// The cells of this many recently compared pictures are kept: a picture's
// copies, met by many references in a row, are laid out only once.
constexpr uint32_t kKeptCandidates = 2048;

int BitsSet(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

// Pictures linked by a pair so far; the root of a set is its first picture.
uint32_t FindRoot(uint32_t* parent, uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void Link(uint32_t* parent, uint32_t a, uint32_t b) {
    a = FindRoot(parent, a);
    b = FindRoot(parent, b);
    if (a < b) {
        parent[b] = a;
    } else if (b < a) {
        parent[a] = b;
    }
}

// What the pass works with; every block RasMalloc, freed by FreePass.
struct ThoroughPass {
    int forms;
    double threshold;
    bool secondLook;
    bool power;
    SignatureParams params;
    CollectedImage* images;
    uint32_t count;
    uint64_t* keys;
    uint32_t* parent;
    uint32_t* metBy;  // the reference (+ 1) that last met each picture
    uint64_t* met;    // key distance << 40 | kMetByPart | picture, of the pictures one reference met
    KeyIndex index;
    ReferenceSignature* reference;
    ScreenCells* referenceCells;  // kScreenForms
    ComparisonForm* candidate;
    // Candidates' cells by picture modulo the room, keptFor telling whose
    // (picture + 1, 0 for none).
    uint32_t keptRoom;
    ScreenCells* keptCells;
    uint32_t* keptFor;
};

template <typename T>
T* Allocate(size_t count) {
    return static_cast<T*>(RasMalloc(sizeof(T) * (count ? count : 1)));
}

void FreePass(ThoroughPass* pass) {
    RasFree(pass->keys);
    RasFree(pass->parent);
    RasFree(pass->metBy);
    RasFree(pass->met);
    FreeKeyIndex(&pass->index);
    RasFree(pass->reference);
    RasFree(pass->referenceCells);
    RasFree(pass->candidate);
    RasFree(pass->keptCells);
    RasFree(pass->keptFor);
}

int OpenPass(ThoroughPass* pass) {
    uint32_t n = pass->count;
    pass->keys = Allocate<uint64_t>(n);
    pass->parent = Allocate<uint32_t>(n);
    pass->metBy = Allocate<uint32_t>(n);
    pass->met = Allocate<uint64_t>(n);
    pass->reference = Allocate<ReferenceSignature>(1);
    pass->referenceCells = Allocate<ScreenCells>(kScreenForms);
    pass->candidate = Allocate<ComparisonForm>(1);
    pass->keptRoom = n < kKeptCandidates ? (n ? n : 1) : kKeptCandidates;
    pass->keptCells = Allocate<ScreenCells>(pass->keptRoom);
    pass->keptFor = Allocate<uint32_t>(pass->keptRoom);
    if (!pass->keys || !pass->parent || !pass->metBy || !pass->met || !pass->reference || !pass->referenceCells ||
        !pass->candidate || !pass->keptCells || !pass->keptFor) {
        return 0;
    }
    memset(pass->keptFor, 0, sizeof(uint32_t) * pass->keptRoom);
    for (uint32_t i = 0; i < n; ++i) {
        pass->keys[i] = LayoutKey(*pass->images[i].colour);
        pass->parent[i] = i;
        pass->metBy[i] = 0;
    }
    return BuildKeyIndex(pass->keys, static_cast<int>(n), &pass->index);
}

// The stored signatures of a collected picture, as the candidate
// evaluation reads them (zero grey blocks for a picture without them).
SignatureEntry EntryOf(const CollectedImage& image) {
    SignatureEntry entry;
    memset(&entry, 0, sizeof entry);
    entry.name = image.path;
    entry.width = image.width;
    entry.height = image.height;
    entry.flags = image.flags;
    entry.colour = *image.colour;
    if (image.grey) {
        entry.grey = *image.grey;
    }
    return entry;
}

void ExpandCandidate(const ThoroughPass& pass, const CollectedImage& image) {
    static const StoredSignature kNoGrey = {};
    ExpandSignature(*image.colour, pass.power ? (image.grey ? image.grey : &kNoGrey) : nullptr, pass.candidate);
}

// The cells of picture q, laid out when they are not kept already.
const ScreenCells& CandidateCells(ThoroughPass* pass, uint32_t q) {
    uint32_t slot = q % pass->keptRoom;
    ScreenCells* cells = &pass->keptCells[slot];
    if (pass->keptFor[slot] != q + 1) {
        ExpandCandidate(*pass, pass->images[q]);
        const ComparisonForm& c = *pass->candidate;
        BuildScreenCells(c.colourPalette, c.colourMap, c.greyPalette, c.greyMap, pass->power, cells);
        pass->keptFor[slot] = q + 1;
    }
    return *cells;
}

// The layout keys of the parts of a picture that its cropped copies show.
int CropKeys(const CollectedImage& image, uint64_t* keys) {
    CropWindow windows[kMostKeyWindows];
    int count = KeyCropWindows(windows);
    uint8_t levels[kSignatureCells], part[kSignatureCells];
    LayoutLevels(*image.colour, levels);
    for (int w = 0; w < count; ++w) {
        ResampleWindow(levels, windows[w], part);
        keys[w] = LayoutKeyOfLevels(part);
    }
    return count;
}

double ScoreAgainstReference(const ThoroughPass& pass, const CollectedImage& reference, const CollectedImage& image) {
    ExpandCandidate(pass, image);
    return ScoreCandidate(*pass.reference, reference.width, reference.height, *pass.candidate, image.width,
                          image.height, pass.forms, pass.params);
}

// Whether a pair below the threshold is one picture in other tones: its
// score reaches kSecondLookFrom and the brightness order of its cells agrees
// to kSecondLookAgreement.
bool PassesSecondLook(ThoroughPass* pass,
                      const ScreenTurn* turns,
                      int turnCount,
                      const CollectedImage& image,
                      const CollectedImage& other,
                      uint32_t q) {
    if (DecidePair(turns, turnCount, CandidateCells(pass, q), other.width, other.height, kSecondLookFrom,
                   pass->power) == kScreenBelow ||
        ScoreAgainstReference(*pass, image, other) < kSecondLookFrom) {
        return false;
    }
    return GreyLayoutCorrelation(*pass->reference, *pass->candidate, pass->params) >= kSecondLookAgreement;
}

// Links picture p with every later picture whose key comes near one of p's
// forms and whose pair score reaches the threshold.
void LinkAround(ThoroughPass* pass, uint32_t p) {
    const CollectedImage& image = pass->images[p];
    static SignatureEntry entry;
    entry = EntryOf(image);
    BuildReference(entry, pass->params, pass->reference);
    ScreenTurn turns[kScreenForms];
    int turnCount = BuildScreenForms(*pass->reference, image.width, image.height, pass->forms, pass->power,
                                     pass->referenceCells, turns);
    uint64_t formKeys[kScreenForms + kMostKeyWindows];
    int keyCount = FormKeys(pass->keys[p], pass->forms, formKeys);
    // The keys of p's parts find p's cropped copies wherever they are in
    // the collection: the pair is met from the side of the whole picture.
    int cropKeyCount = (pass->forms & kCompareCrops) ? CropKeys(image, formKeys + keyCount) : 0;

    uint32_t metCount = 0;
    auto meet = [&](uint32_t q, bool byPart) {
        if (q == p || (!byPart && q < p) || pass->metBy[q] == p + 1) {
            return;
        }
        pass->metBy[q] = p + 1;
        int distance = 64, partDistance = 64;
        for (int f = 0; f < keyCount; ++f) {
            distance = std::min(distance, BitsSet(formKeys[f] ^ pass->keys[q]));
        }
        for (int f = keyCount; f < keyCount + cropKeyCount; ++f) {
            partDistance = std::min(partDistance, BitsSet(formKeys[f] ^ pass->keys[q]));
        }
        if (!byPart && distance > kThoroughKeyDistance) {
            return;
        }
        // Met by a part: the pair's cropped forms are tried.
        uint64_t part = partDistance <= kThoroughKeyDistance ? kMetByPart : 0;
        pass->met[metCount++] = static_cast<uint64_t>(std::min(distance, partDistance)) << 40 | part | q;
    };
    for (int f = 0; f < keyCount; ++f) {
        ProbeKeyIndex(pass->index, formKeys[f], [&](uint32_t q) { meet(q, false); });
    }
    for (int f = keyCount; f < keyCount + cropKeyCount; ++f) {
        ProbeKeyIndex(pass->index, formKeys[f], [&](uint32_t q) { meet(q, true); });
    }
    std::sort(pass->met, pass->met + metCount);

    int compared = 0;
    for (uint32_t m = 0; m < metCount && compared < kMostComparisons; ++m) {
        uint32_t q = static_cast<uint32_t>(pass->met[m] & 0xFFFFFFFFu);
        if (FindRoot(pass->parent, p) == FindRoot(pass->parent, q)) {
            continue;
        }
        ++compared;
        const CollectedImage& other = pass->images[q];
        ScreenAnswer answer = DecidePair(turns, turnCount, CandidateCells(pass, q), other.width, other.height,
                                         pass->threshold, pass->power);
        bool reaches = answer == kScreenReaches;
        if (answer == kScreenUndecided) {
            reaches = ScoreAgainstReference(*pass, image, other) >= pass->threshold;
        }
        if (!reaches && (pass->met[m] & kMetByPart)) {
            ExpandCandidate(*pass, other);
            reaches = ScoreCroppedForms(*pass->reference, image.width, image.height, *pass->candidate, other.width,
                                        other.height, pass->threshold, pass->params) >= pass->threshold;
        }
        if (!reaches && pass->secondLook) {
            reaches = PassesSecondLook(pass, turns, turnCount, image, other, q);
        }
        if (reaches) {
            Link(pass->parent, p, q);
        }
    }
}

// Reports each set of two or more linked pictures. Answers 0 when the group
// callback stopped the run or memory ran out.
int ReportGroups(ThoroughPass* pass, LikenessGroupProc group) {
    uint32_t n = pass->count;
    // The pictures of each set in collection order, as lists through next.
    uint32_t* next = Allocate<uint32_t>(n);
    uint32_t* last = Allocate<uint32_t>(n);
    uint32_t* size = Allocate<uint32_t>(n);
    LikenessMatch* members = Allocate<LikenessMatch>(n);
    int result = next && last && size && members;
    if (result) {
        for (uint32_t i = 0; i < n; ++i) {
            size[i] = 0;
            next[i] = i;
        }
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t root = FindRoot(pass->parent, i);
            if (root != i) {
                next[last[root]] = i;
            }
            last[root] = i;
            ++size[root];
        }
    }
    for (uint32_t root = 0; result && root < n; ++root) {
        if (pass->parent[root] != root || size[root] < 2) {
            continue;
        }
        const CollectedImage& reference = pass->images[root];
        static SignatureEntry entry;
        entry = EntryOf(reference);
        BuildReference(entry, pass->params, pass->reference);
        int count = 0;
        for (uint32_t i = next[root]; count < static_cast<int>(size[root]) - 1; i = next[i]) {
            members[count++] =
                LikenessMatch{pass->images[i].path, ScoreAgainstReference(*pass, reference, pass->images[i])};
        }
        std::stable_sort(members, members + count,
                         [](const LikenessMatch& a, const LikenessMatch& b) { return a.score > b.score; });
        if (!group(reference.path, count, members)) {
            result = 0;
        }
    }
    RasFree(next);
    RasFree(last);
    RasFree(size);
    RasFree(members);
    return result;
}

}  // namespace

int RunThoroughGroupingPass(int forms,
                            double threshold,
                            LikenessGroupProc group,
                            LikenessProgressProc progress,
                            int mode,
                            bool secondLook) {
    StartRun(nullptr, nullptr, progress, mode);
    ThoroughPass pass;
    memset(&pass, 0, sizeof pass);
    pass.forms = forms;
    pass.threshold = threshold;
    pass.secondLook = secondLook;
    pass.params = RunParams();
    pass.power = pass.params.mode == LikenessModePower;
    pass.images = CollectedImages();
    pass.count = CollectedCount();
    int result = OpenPass(&pass);
    const int total = static_cast<int>(pass.count);
    for (uint32_t p = 0; result && p < pass.count; ++p) {
        LinkAround(&pass, p);
        if (!progress(total, static_cast<int>(p + 1))) {
            result = 0;
        }
    }
    if (result) {
        result = ReportGroups(&pass, group);
    }
    FreePass(&pass);
    return result;
}

int RunThoroughGroups(const char* folder,
                      int includeSubfolders,
                      int forms,
                      double threshold,
                      LikenessGroupProc group,
                      LikenessProgressProc progress,
                      int mode,
                      bool secondLook) {
    return GroupFolderTree(folder, includeSubfolders, progress, mode, [&] {
        return RunThoroughGroupingPass(forms, threshold, group, progress, mode, secondLook);
    });
}
