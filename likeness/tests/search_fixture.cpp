/*
 * Gathers what the engine's callbacks report in one record shared by the whole test program, and
 * answers all of them from one call counter. A test resets the record, sets callsBeforeStop if it
 * wants a stop, starts a run and then reads Record(). Each callback stores its event before it
 * asks for the answer, so the call that stops the run is recorded too.
 */
#include "likeness/tests/search_fixture.h"

#include "common/path_separator.h"
#include "likeness/run_frame.h"
#include "likeness/search.h"

namespace {

RunRecord gRecord;

int Answer() {
    // Counts this call before comparing: callsBeforeStop = 3 lets three calls go on and stops at
    // the fourth, 0 stops at the first.
    ++gRecord.calls;
    return gRecord.callsBeforeStop < 0 || gRecord.calls <= gRecord.callsBeforeStop;
}

}  // namespace

RunRecord& Record() {
    return gRecord;
}

void ResetRecord() {
    // Puts callsBeforeStop back to -1 as well, so a stop has to be set after the reset.
    gRecord = RunRecord();
}

int QUENBY_CALL RecordHit(const char* path, double score) {
    gRecord.hits.push_back({path, score});
    return Answer();
}

int QUENBY_CALL RecordProgress(int total, int done) {
    gRecord.progress.push_back({total, done});
    return Answer();
}

int QUENBY_CALL RecordGroup(const char* reference, int count, LikenessMatch* items) {
    RunRecord::Group group;
    group.reference = reference;
    for (int i = 0; i < count; ++i) {
        group.members.push_back({items[i].path, items[i].score});
    }
    gRecord.groups.push_back(group);
    return Answer();
}

int Search(const std::string& source,
           const std::string& folder,
           int subfolders,
           double rate,
           unsigned next,
           int rotations,
           int mode) {
    StartRun(RecordHit, nullptr, RecordProgress, mode);
    return RunSearch(source.c_str(), folder.c_str(), subfolders, rate, next, rotations);
}

std::string NameOf(const std::string& path) {
    size_t at = path.rfind(kPathSeparator);
    return at == std::string::npos ? path : path.substr(at + 1);
}
