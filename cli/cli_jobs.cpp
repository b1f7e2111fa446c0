#include "cli/cli_jobs.h"

#include <string.h>

#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/cache_file.h"
#include "likeness/folder_cache.h"
#include "likeness/path_join.h"
#include "likeness/run_frame.h"
#include "likeness/signature_compute.h"
#include "likeness/visited_folders.h"
#include "likeness/walk.h"

namespace {

constexpr int kListingIsFolder = 2;
// The workers are given this many pictures per worker at a time (and a
// batch holds at most kBatchFolders open caches), so that they seldom wait
// for one another and memory stays small.
constexpr size_t kPicturesPerWorker = 64;
constexpr size_t kBatchFolders = 256;
// More workers than this only cost memory: the disk and the cores are
// busy long before.
constexpr unsigned kMostWorkers = 256;

// One picture whose signature a run would compute.
struct Job {
    const char* folder;  // the cache's own copy, kept while the batch lasts
    std::string name;
    int writeTime;
    uint64_t fileSize;
    int computed;  // 1 when the raster layer gave something
    ComputedSignature signature;
};

// One folder of a batch with its open cache; jobs in listing order.
struct PendingFolder {
    std::string path;
    FolderCache* cache;
    size_t firstJob, jobCount;
};

struct Preparation {
    SignatureParams params;
    unsigned workers;
    LikenessProgressProc progress;
    bool (*stop)();
    VisitedFolders* visited;
    std::vector<Job> jobs;
    std::vector<PendingFolder> folders;
    int found = 0, done = 0;
    bool stopped = false;
    bool failed = false;  // a picture could not be computed: the run takes over from it
};

void ComputeJobs(Preparation* preparation) {
    std::atomic<size_t> next{0};
    auto work = [preparation, &next]() {
        for (;;) {
            size_t i = next++;
            if (i >= preparation->jobs.size() || preparation->stop()) {
                return;
            }
            Job& job = preparation->jobs[i];
            job.computed = ComputeSignature(job.folder, job.name.c_str(), preparation->params, &job.signature);
        }
    };
    std::vector<std::thread> threads;
    unsigned count = preparation->workers;
    if (count > preparation->jobs.size()) {
        count = static_cast<unsigned>(preparation->jobs.size());
    }
    for (unsigned t = 0; t < count; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer workers, or the calling thread alone
        }
    }
    if (threads.empty()) {
        work();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// As the run's walk: devices, FIFOs and sockets are never read (opening one
// may block for ever), and a file whose path does not fit is not looked up.
bool IsDevice(const VexFindData& entry) {
    return (entry.dwFileAttributes & VEX_ATTRIBUTE_DEVICE) != 0;
}

bool PathFits(const char* folder, const char* name) {
    char path[kPathBufferSize];
    return JoinFolderAndName(path, sizeof path, folder, name);
}

// Stores the batch's signatures folder by folder in walk order, as the
// run's lookups would, and closes (saves) each cache. After a picture that
// could not be computed nothing more is stored and the later folders are
// left as they were: the run meets that picture itself and decides.
void StoreBatch(Preparation* preparation) {
    bool stopped = preparation->stop();
    for (PendingFolder& folder : preparation->folders) {
        if (preparation->failed) {
            FreeFolderCache(folder.cache);
            continue;
        }
        for (size_t i = folder.firstJob; i < folder.firstJob + folder.jobCount; ++i) {
            const Job& job = preparation->jobs[i];
            if (preparation->failed || stopped) {
                break;
            }
            int position;
            if (!job.computed || !StoreSignature(folder.cache, job.name.c_str(), job.writeTime, job.signature,
                                                 preparation->params, &position, job.fileSize)) {
                preparation->failed = true;
                break;
            }
            ++preparation->done;
        }
        CloseFolderCache(folder.cache, folder.path.c_str());
    }
    preparation->folders.clear();
    preparation->jobs.clear();
    if (stopped || (preparation->progress && !preparation->progress(preparation->found, preparation->done))) {
        preparation->stopped = true;
    }
}

void RunBatch(Preparation* preparation) {
    if (!preparation->folders.empty()) {
        ComputeJobs(preparation);
        StoreBatch(preparation);
    }
}

bool BatchIsFull(const Preparation& preparation) {
    return preparation.jobs.size() >= kPicturesPerWorker * preparation.workers ||
           preparation.folders.size() >= kBatchFolders;
}

// One folder as the run walks it: its files through its cache (the
// pictures not cached yet become jobs), then its sub-folders depth first.
void PrepareFolder(Preparation* preparation, const char* folder, int includeSubfolders) {
    if (preparation->stopped || preparation->failed) {
        return;
    }
    char cachePath[kPathBufferSize];
    LocateCacheFile(folder, cachePath);
    FolderCache* cache = OpenFolderCache(cachePath, folder);
    if (!cache) {
        return;
    }
    PendingFolder pending = {folder, cache, preparation->jobs.size(), 0};
    std::vector<std::string> subfolders;
    char pattern[kPathBufferSize];
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (JoinFolderAndName(pattern, sizeof pattern, folder, "*.*") && VexFindFirstFile(&listing, pattern, &found)) {
        do {
            const char* name = VexFindGetFname(&found);
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
                continue;
            }
            if (VexFindGetMode(&found) == kListingIsFolder) {
                if (includeSubfolders) {
                    subfolders.push_back(name);
                }
            } else if (!IsDevice(found) && !IsExcludedName(name) && PathFits(folder, name)) {
                int writeTime = VexFindGetTimeWrite(&found);
                uint64_t fileSize = ListedFileSize(found);
                if (!SignatureIsCurrent(cache, name, writeTime, preparation->params, fileSize)) {
                    preparation->jobs.push_back(Job{cache->folder, name, writeTime, fileSize, 0, {}});
                    ++pending.jobCount;
                    ++preparation->found;
                }
            }
        } while (VexFindNextFile(listing, &found));
        VexFindClose(listing);
    }
    preparation->folders.push_back(pending);
    if (BatchIsFull(*preparation)) {
        RunBatch(preparation);
    }
    for (const std::string& name : subfolders) {
        char subfolder[kPathBufferSize];
        if (JoinFolderAndName(subfolder, sizeof subfolder, folder, name.c_str()) &&
            EnterFolderOnce(preparation->visited, subfolder)) {
            PrepareFolder(preparation, subfolder, includeSubfolders);
        }
    }
}

}  // namespace

unsigned DefaultWorkerCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores ? cores : 1;
}

int PrepareSignatures(const char* folder,
                      int includeSubfolders,
                      int mode,
                      unsigned workers,
                      LikenessProgressProc progress,
                      bool (*stop)()) {
    if (workers < 2 || !folder) {
        return 1;
    }
    // No run is active: the decoder gate the workers poll only reads the
    // run state, which stays as set here.
    StartRun(nullptr, nullptr, nullptr, mode);
    Preparation preparation;
    preparation.params = RunParams();
    preparation.workers = workers < kMostWorkers ? workers : kMostWorkers;
    preparation.progress = progress;
    preparation.stop = stop;
    preparation.visited = OpenVisitedFolders();
    EnterFolderOnce(preparation.visited, folder);
    PrepareFolder(&preparation, folder, includeSubfolders);
    RunBatch(&preparation);
    FreeVisitedFolders(preparation.visited);
    return !preparation.stopped;
}
