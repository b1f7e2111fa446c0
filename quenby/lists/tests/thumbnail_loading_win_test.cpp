// Thumbnail loading of a result list view under Wine, against a stand-in
// Tolvo window of the test: what the list asks for (requests, cancels), what
// it takes from the folder caches, and what it does with replies.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "quenby/commands/image_store.h"
#include "quenby/lists/list_display.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/lists/same_file.h"
#include "quenby/lists/thumbnail_loading.h"
#include "quenby/lists/thumbnail_requests.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"
#include "tolvo/tolvo_protocol.h"

namespace {

const int kCacheKind = BITMILL_TYPE_THUMBNAIL_CACHE;

std::string Picture(int width, int height, int seed) {
    // The seed changes the colours, so files of different seeds differ in content; values above
    // 255 wrap in the byte casts.
    return BmpBytes(width, height, [seed](int x, int y) {
        return Rgb{static_cast<uint8_t>(x * 3 + seed), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(seed * 40)};
    });
}

// What the stand-in Tolvo window was sent.
struct Posted {
    UINT message;
    std::vector<std::string> paths;  // the records of a request
    std::vector<unsigned> flags;
    // Bytes of the whole request; stays 0 for the messages kept by number only.
    DWORD length = 0;
};

class ThumbnailLoadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        InitImageStore(GetModuleHandleA(nullptr));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ResultListWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kResultListClassName;
        RegisterClassA(&wc);
        WNDCLASSA plain = {};
        plain.lpfnWndProc = DefWindowProcA;
        plain.hInstance = GetModuleHandleA(nullptr);
        plain.lpszClassName = "ThumbnailLoadingTestWindow";
        RegisterClassA(&plain);
    }

    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, which is why it checks
        // its windows for null.
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        host_ = CreateWindowA("ThumbnailLoadingTestWindow", "host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 500, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        // 5 columns and 3 whole rows.
        view_ = CreateWindowA(kResultListClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 0, 602, 400,
                              host_, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(view_, nullptr);
        // A message-only window is never shown, yet it can be posted to and can act as the sender
        // of replies.
        tolvo_ = CreateWindowA("ThumbnailLoadingTestWindow", "Tolvo stand-in", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // Paired with VexVMEpilogue in TearDown, which must come before the window is destroyed.
        VexVMPrologue(tolvo_);
        list_ = GetResultList();
        list_->tolvoWindow = tolvo_;
        list_->sortType = 0;  // by name, so indices follow the file names
        list_->sortUp = 1;
        // Handles what creating the windows left in the queue, so a test starts with an empty one.
        PumpMessages();
    }

    void TearDown() override {
        // Both hooks are global and would carry over into the next test if a failed ASSERT left
        // the body early.
        SetDriveTypeProc(nullptr);
        SetCachedThumbnailProc(nullptr);
        if (host_)
            DestroyWindow(host_);
        PumpMessages();
        if (tolvo_) {
            VexVMEpilogue(tolvo_);
            DestroyWindow(tolvo_);
        }
    }

    std::string MakeFile(const std::string& name, int seed = 1) {
        std::string path = dir_.Child(name);
        // The width depends on the seed as well: seed 3 gives 43 pixels, seed 7 gives 40 again.
        EXPECT_TRUE(WriteFileBytes(path, Picture(40 + seed % 7, 30, seed)));
        return path;
    }

    // Passing the view makes the list load or request the item at once; tests that want a silent
    // add pass null instead.
    void Add(const std::string& path) { ASSERT_EQ(AddListItem(list_, view_, path.c_str(), 50.0), 1) << path; }

    // Handles the thread's messages; those for the stand-in Tolvo are kept.
    void PumpMessages() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Dispatching these would hand them to the default window procedure and lose them, so
            // they are queued for TakePosted to decode.
            if (tolvo_ && msg.hwnd == tolvo_) {
                toTolvo_.push_back(msg);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Everything the stand-in Tolvo was sent since the last call.
    std::vector<Posted> TakePosted() {
        PumpMessages();
        std::vector<Posted> posted;
        std::vector<MSG> messages;
        // Swapping empties the queue first, so each message is reported by one call only.
        messages.swap(toTolvo_);
        for (const MSG& msg : messages) {
            if (msg.message == kTolvoRequest) {
                VexVMRecord* record = nullptr;
                if (!VexVMTranslateMessage(tolvo_, kTolvoRequest, msg.wParam, msg.lParam, &record))
                    continue;
                Posted p{msg.message, {}, {}, record->length};
                const unsigned char* at = static_cast<const unsigned char*>(record->data);
                const unsigned char* end = at + record->length;
                // One record is four flag bytes, low byte first, then the path and its closing
                // zero, so fewer than 5 bytes left cannot be a record.
                while (at + 5 <= end) {
                    p.flags.push_back(at[0] | at[1] << 8 | at[2] << 16 | static_cast<unsigned>(at[3]) << 24);
                    p.paths.emplace_back(reinterpret_cast<const char*>(at + 4));
                    // Steps over the flags, the path and the zero: a 12-character path takes 17
                    // bytes.
                    at += 5 + p.paths.back().size();
                }
                // The translated record is the receiver's to free, and the paths have been copied
                // out by now.
                RasFree(record);
                posted.push_back(p);
            } else if (msg.message >= 1536 && msg.message <= 1543) {
                // The other messages in this range, the cancel among them, are kept without
                // contents; messages outside it are dropped.
                posted.push_back(Posted{msg.message, {}, {}, 0});
            }
        }
        return posted;
    }

    int CountRequests(const std::vector<Posted>& posted) {
        int n = 0;
        for (const Posted& p : posted)
            n += p.message == kTolvoRequest;
        return n;
    }

    // Tolvo's reply for path: the path alone, or with a bitmap.
    void Reply(const std::string& path, bool withThumbnail, HWND from = nullptr, size_t cut = 0) {
        // The path sits in a fixed field filled up with zeros, so it must be shorter than
        // kTolvoReplyPathSize.
        std::string reply(kTolvoReplyPathSize, '\0');
        memcpy(&reply[0], path.data(), path.size());
        if (withThumbnail) {
            void* bitmap = RasCreateSameParamBMIF(nullptr, 0, 64, 48, 24);
            std::string tail(kTolvoReplyBitmapOffset - kTolvoReplyPathSize, '\0');
            // Claims a 640 x 480 JPEG although the files are small BMPs, so a test can tell values
            // taken from the reply from values read from the file.
            int32_t fields[3] = {640, 480, BITMILL_TYPE_JPEG};
            memcpy(&tail[0], fields, sizeof fields);
            uint32_t flags = kTolvoReplySmoothed | kTolvoReplyLzwKnown;
            // The flag offset counts from the start of the reply, while tail begins behind the
            // path field, hence the subtraction.
            memcpy(&tail[kTolvoReplyFlagsOffset - kTolvoReplyPathSize], &flags, 4);
            reply += tail;
            reply.append(static_cast<const char*>(bitmap), RasGetBMIFSize(bitmap));
            RasFree(bitmap);
        }
        // Cutting bytes off the end makes a reply of the wrong length.
        reply.resize(reply.size() - cut);
        // The sender is part of the message, so naming another window imitates a reply from a
        // stranger.
        VexVMPostMessage(from ? from : tolvo_, view_, kTolvoReply, 0, 0, reply.data(),
                         static_cast<DWORD>(reply.size()));
        PumpMessages();
    }

    // Puts a thumbnail of each file, as it is on disk now, into its cache.
    void FillCache(const std::vector<std::string>& names,
                   int fileType = BITMILL_TYPE_BMP,
                   int lzwKnown = 1,
                   int timeShift = 0) {
        void* cache = RasSamnairOpen(dir_.path().c_str(), 1);
        ASSERT_NE(cache, nullptr);
        for (const std::string& name : names) {
            VexFileStatus status;
            // The record takes write time and size from the disk, so it matches the file unless
            // timeShift moves the time.
            ASSERT_TRUE(VexGetFileStatus(dir_.Child(name).c_str(), &status));
            void* thumbnail = RasCreateSameParamBMIF(nullptr, 0, 40, 30, 24);
            ASSERT_EQ(RasSamnairPut2(0, cache, name.c_str(), status.writeTime + timeShift, uint32_t(status.size), 40,
                                     30, fileType, 0, 0, lzwKnown, 0, 1, thumbnail),
                      1);
        }
        // The cache is closed before a test adds files, so the list finds the finished records
        // when it opens the folder's cache.
        ASSERT_EQ(RasSamnairClose(cache, dir_.path().c_str(), kCacheKind, 1), 1);
    }

    // The record is reached through the open cache, so tests read it before closing that cache.
    const RasSamnairRecord* RecordOf(void* cache, const std::string& name) {
        return RasSamnairGet(cache, name.c_str());
    }

    TempDir dir_;
    std::vector<MSG> toTolvo_;
    HWND host_ = nullptr;
    HWND view_ = nullptr;
    HWND tolvo_ = nullptr;
    ResultList* list_ = nullptr;
};

std::string NameOf(int i) {
    char name[32];
    // The zeros in front make name order equal number order, p0002 before p0010, so item i is file
    // i.
    snprintf(name, sizeof name, "p%04d.bmp", i);
    return name;
}

TEST_F(ThumbnailLoadingTest, AFolderWhoseCacheHoldsEveryThumbnailSendsNoRequest) {
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) {
        names.push_back(NameOf(i));
        MakeFile(names.back(), i);
    }
    // Has to follow the writing of the files, whose status goes into the records.
    FillCache(names);
    for (const std::string& name : names)
        Add(dir_.Child(name));
    // A matching record gives the item its thumbnail while it is being added, which leaves nothing
    // to ask Tolvo for.
    EXPECT_EQ(CountRequests(TakePosted()), 0);
    for (int i = 0; i < list_->count; ++i)
        ASSERT_TRUE(list_->items[i].flags & kItemHasThumbnail) << i;
    // Scrolling finds nothing missing: still nothing is asked.
    SendMessageA(view_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(ThumbnailLoadingTest, EachNewItemIsRequestedAndABatchCarriesEveryItemNotYetRequested) {
    // Names of different lengths, so that the length check below would notice a missing or doubled
    // record.
    std::vector<std::string> paths = {MakeFile("a.bmp"), MakeFile("bb.bmp"), MakeFile("ccc.bmp")};
    Add(paths[0]);
    std::vector<Posted> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].paths, std::vector<std::string>{paths[0]});
    EXPECT_EQ(posted[0].flags, std::vector<unsigned>{kTolvoRequestSmooth});

    // Two items listed without a view, then one batch for both and the new one.
    ASSERT_EQ(AddListItem(list_, nullptr, paths[1].c_str(), 1.0), 1);
    ASSERT_EQ(AddListItem(list_, nullptr, paths[2].c_str(), 1.0), 1);
    // The first item was already requested, and a batch leaves such items out; clearing the mark
    // puts it back in.
    list_->items[0].flags &= ~kItemRequested;
    SendThumbnailBatch(list_, view_);
    posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].paths, paths);
    // The 15 is three records of 5 extra bytes each: four for the flags and one for the closing
    // zero.
    EXPECT_EQ(posted[0].length, 15 + paths[0].size() + paths[1].size() + paths[2].size());
}

TEST_F(ThumbnailLoadingTest, ScrollingToTheEndRequestsTheRowsInViewFirst) {
    for (int i = 0; i < 60; ++i)
        Add(MakeFile(NameOf(i), i));
    // Throws away the requests made while adding. None was answered, so all 60 items still lack a
    // thumbnail when the view scrolls.
    TakePosted();
    SendMessageA(view_, WM_VSCROLL, SB_BOTTOM, 0);
    std::vector<Posted> posted = TakePosted();
    // The scroll first cancels what is outstanding, then asks in two batches, so the rows in view
    // are served before the rest.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].message, kTolvoCancel);
    // 60 items in 12 rows of 5; the last 3 whole rows and the part row below
    // them are in view.
    int firstVisible = list_->geometry.scrollY / list_->geometry.rowHeight * 5;
    // At 0 every item would be in view and the second batch would have nothing to prove.
    ASSERT_GT(firstVisible, 0);
    std::vector<std::string> visible, others;
    for (int i = 0; i < 60; ++i)
        (i >= firstVisible ? visible : others).push_back(list_->items[i].path);
    EXPECT_EQ(posted[1].paths, visible);
    EXPECT_EQ(posted[2].paths, others);
}

TEST_F(ThumbnailLoadingTest, ARepliedThumbnailIsStoredAndWrittenToTheCache) {
    std::string path = MakeFile("a.bmp");
    Add(path);
    TakePosted();
    Reply(path, true);
    const ResultItem& item = list_->items[0];
    ASSERT_TRUE(item.flags & kItemHasThumbnail);
    // The file itself is 41 pixels wide, so 640 can only come from the reply.
    EXPECT_EQ(item.imageWidth, 640);
    EXPECT_EQ(item.fileType, BITMILL_TYPE_JPEG);
    EXPECT_EQ(item.thumbWidth, 64);
    int imageId = item.imageId;

    // A second reply for the unchanged file only repaints.
    Reply(path, true);
    // An unchanged id shows that the picture was not stored a second time.
    EXPECT_EQ(list_->items[0].imageId, imageId);
    EXPECT_TRUE(TakePosted().empty());

    ClearList(list_, view_);  // closes and saves the cache
    // Opened afresh from the folder, so the checks see what was saved and not what the list held
    // in memory.
    void* cache = RasSamnairOpen(dir_.path().c_str(), 0);
    const RasSamnairRecord* record = RecordOf(cache, "a.bmp");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->imageWidth, 640);
    EXPECT_EQ(record->thumbWidth, 64);
    EXPECT_EQ(record->fileType, BITMILL_TYPE_JPEG);
    RasSamnairClose(cache, nullptr, kCacheKind, 0);
}

TEST_F(ThumbnailLoadingTest, APathOnlyReplyMakesTheListDecodeTheFileItself) {
    std::string path = MakeFile("a.bmp", 3);
    Add(path);
    TakePosted();
    Reply(path, false);
    const ResultItem& item = list_->items[0];
    ASSERT_TRUE(item.flags & kItemHasThumbnail);
    EXPECT_EQ(item.fileType, BITMILL_TYPE_BMP);
    // Seed 3 made the file 43 pixels wide, so the size was read from the file.
    EXPECT_EQ(item.imageWidth, 43);
    EXPECT_TRUE(item.flags & kItemLzwKnown);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(ThumbnailLoadingTest, RepliesOfOtherWindowsOrOfTheWrongLengthAreIgnored) {
    std::string path = MakeFile("a.bmp");
    Add(path);
    TakePosted();
    HWND stranger = CreateWindowA("ThumbnailLoadingTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // The stranger is prepared like the real window, so its message does arrive and only the
    // sender is wrong.
    VexVMPrologue(stranger);
    Reply(path, true, stranger);
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    Reply(path, true, nullptr, 1);  // one byte short of its bitmap
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    Reply(path, false, nullptr, 1);  // shorter than the path field
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    // A well-formed reply for a path the list does not hold must not land on another item.
    Reply(dir_.Child("not-listed.bmp"), true);
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    EXPECT_TRUE(TakePosted().empty());
    // The same reply, whole and from the right window, is accepted, which shows that each refusal
    // above had its own cause.
    Reply(path, true);
    EXPECT_TRUE(list_->items[0].flags & kItemHasThumbnail);
    VexVMEpilogue(stranger);
    DestroyWindow(stranger);
}

TEST_F(ThumbnailLoadingTest, APictureNoOneCanDecodeIsAskedForSixteenTimesThenNoMore) {
    std::string path = MakeFile("a.bmp");
    Add(path);
    // Nothing can be stored: every load fails.
    DestroyImagePool(list_->poolId);
    int requests = CountRequests(TakePosted());
    // The limit of 40 only keeps the test from running on for ever if the retries did not end.
    for (int round = 0; round < 40; ++round) {
        // Replies with and without a bitmap take turns, so both ways of failing add to the same
        // retry count.
        Reply(path, round % 2 == 0);
        int more = CountRequests(TakePosted());
        if (!more)
            break;
        requests += more;
    }
    // One request from adding the item and one after each of the first 16 failures; the count then
    // stands at 16 and the next failure sends nothing.
    EXPECT_EQ(requests, 1 + 16);
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    EXPECT_EQ(list_->items[0].flags & kItemRetryCountMask, 16u);
    // The pool is already gone; 0 is how a list says it has none, so clearing up will not use the
    // dead id.
    list_->poolId = 0;
}

unsigned AsCdRom(const char*) {
    // Reports a CD-ROM drive whatever the path, in place of the system's answer.
    return kCdRomDriveType;
}

TEST_F(ThumbnailLoadingTest, OnACdRomACachedThumbnailOfAnotherWriteTimeIsStillTaken) {
    std::string path = MakeFile("a.bmp");
    // The record's write time is 3600 below the file's, so it counts as stale on an ordinary
    // drive.
    FillCache({"a.bmp"}, BITMILL_TYPE_BMP, 1, -3600);
    Add(path);
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    // First the ordinary case: the stale record is refused and the file is requested. The same
    // record is then taken once the drive type says CD-ROM.
    EXPECT_EQ(CountRequests(TakePosted()), 1);
    ClearList(list_, view_);

    SetDriveTypeProc(AsCdRom);
    Add(path);
    EXPECT_TRUE(list_->items[0].flags & kItemHasThumbnail);
    EXPECT_EQ(CountRequests(TakePosted()), 0);
}

void* NoCachedThumbnail(void*, const void*) {
    return nullptr;
}

// A record whose thumbnail the cache cannot give (no memory for its copy),
// or a pool that cannot take it: like any failed load, the item goes to
// Tolvo, once, and its reply shows.
TEST_F(ThumbnailLoadingTest, ACachedThumbnailThatCannotBeShownIsAskedOfTolvo) {
    std::string first = MakeFile("a.bmp", 1), second = MakeFile("b.bmp", 2);
    FillCache({"a.bmp", "b.bmp"});
    SetCachedThumbnailProc(NoCachedThumbnail);
    Add(first);
    // Put back at once, so that only the first add meets the failing cache.
    SetCachedThumbnailProc(nullptr);
    std::vector<Posted> posted = TakePosted();
    ASSERT_EQ(CountRequests(posted), 1) << "the thumbnail could not be read";
    EXPECT_EQ(posted[0].paths, std::vector<std::string>{first});
    EXPECT_EQ(posted[0].flags, std::vector<unsigned>{kTolvoRequestSmooth});
    EXPECT_FALSE(list_->items[0].flags & kItemHasThumbnail);
    Reply(first, true);
    // The failed cache read must not block the item: a later reply still fills it.
    EXPECT_TRUE(list_->items[0].flags & kItemHasThumbnail);

    // Without its pool the list stores nothing: the same way to Tolvo.
    DestroyImagePool(list_->poolId);
    Add(second);
    posted = TakePosted();
    ASSERT_EQ(CountRequests(posted), 1) << "the pool took nothing";
    EXPECT_EQ(posted[0].paths, std::vector<std::string>{second});
    EXPECT_FALSE(list_->items[1].flags & kItemHasThumbnail);
    list_->poolId = 0;
}

TEST_F(ThumbnailLoadingTest, AGifRecordWithoutItsLzwStateGetsItWrittenBack) {
    // By its type code, and for a record without a type, by its name.
    std::string gif = MakeFile("coded.gif"), named = MakeFile("NAMED.GIF"), tiff = MakeFile("plain.tif");
    FillCache({"coded.gif"}, GifFileType(), 0);
    FillCache({"NAMED.GIF"}, 0, 0);
    FillCache({"plain.tif"}, TiffFileType(), 0);
    Add(gif);
    Add(named);
    Add(tiff);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list_->items[i].flags & kItemLzwKnown) << list_->items[i].path;
    ClearList(list_, view_);
    void* cache = RasSamnairOpen(dir_.path().c_str(), 0);
    const unsigned known = RAS_SAMNAIR_LZW_KNOWN, uses = RAS_SAMNAIR_USES_LZW;
    // A GIF counts as using LZW by its type code or its name alone; the content, a BMP, is not
    // what decides.
    EXPECT_EQ(RecordOf(cache, "coded.gif")->flags & (known | uses), known | uses);
    EXPECT_EQ(RecordOf(cache, "NAMED.GIF")->flags & (known | uses), known | uses);
    // The file is no TIFF with LZW (it is a BMP by its content).
    EXPECT_EQ(RecordOf(cache, "plain.tif")->flags & (known | uses), known);
    RasSamnairClose(cache, nullptr, kCacheKind, 0);
}

TEST_F(ThumbnailLoadingTest, ARefreshForgetsGoneFilesInTheirOwnFoldersCache) {
    std::string other = dir_.MakeDir("other");
    std::string kept = MakeFile("kept.bmp"), gone = MakeFile("gone.bmp");
    std::string elsewhere = JoinPath(other, "x.bmp");
    ASSERT_TRUE(WriteFileBytes(elsewhere, Picture(20, 20, 2)));
    FillCache({"kept.bmp", "gone.bmp"});
    Add(kept);
    Add(gone);
    Add(elsewhere);  // the open cache is now the other folder's
    // Deleted only after it was listed, so the refresh meets an item whose file has gone.
    DeleteFileA(gone.c_str());
    RefreshList(list_);
    ClearList(list_, view_);
    void* cache = RasSamnairOpen(dir_.path().c_str(), 0);
    EXPECT_NE(RecordOf(cache, "kept.bmp"), nullptr);
    // The record has to leave the cache of the file's own folder, although the other folder's
    // cache was the open one.
    EXPECT_EQ(RecordOf(cache, "gone.bmp"), nullptr);
    RasSamnairClose(cache, nullptr, kCacheKind, 0);
}

// Tolvo names a picture in a 512-byte field: a longer path is never sent to
// it (the list decodes the file itself), not even once more after a failed
// load. The system's file calls here take no such path, so the item is given
// one after it was listed.
TEST_F(ThumbnailLoadingTest, APathTooLongForAReplyIsNeverSentToTolvo) {
    std::string shortPath = MakeFile("short.bmp");
    ASSERT_EQ(AddListItem(list_, nullptr, shortPath.c_str(), 1.0), 1);
    // The same file may be listed twice, so this item can be given another path while the first
    // stays valid.
    ASSERT_EQ(AddListItem(list_, nullptr, shortPath.c_str(), 1.0), 1);
    std::string longPath = dir_.path() + "\\" + std::string(kTolvoReplyPathSize, 'x') + ".bmp";
    ResultItem& item = list_->items[1];
    RasFree(item.path);
    // The list frees item paths itself, so the replacement must come from the matching allocator.
    item.path = static_cast<char*>(RasMalloc(longPath.size() + 1));
    memcpy(item.path, longPath.c_str(), longPath.size() + 1);
    SendThumbnailBatch(list_, view_);
    std::vector<Posted> posted = TakePosted();
    ASSERT_EQ(CountRequests(posted), 1);
    EXPECT_EQ(posted[0].paths, std::vector<std::string>{shortPath});
    // Searched for by path, so the check does not depend on the item still being at index 1.
    int index = FindListItem(list_, longPath.c_str());
    ASSERT_GE(index, 0);
    // Marked as requested although nothing was sent, which keeps later batches from picking it up;
    // the retry count stays 0.
    EXPECT_TRUE(list_->items[index].flags & kItemRequested);
    EXPECT_EQ(list_->items[index].flags & kItemRetryCountMask, 0u);
}

}  // namespace
