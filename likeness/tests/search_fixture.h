#pragma once

#include <string>
#include <utility>
#include <vector>

#include "likeness/likeness.h"

// Records what a run reports through its callbacks.
struct RunRecord {
    std::vector<std::pair<std::string, double>> hits;
    std::vector<std::pair<int, int>> progress;
    struct Group {
        std::string reference;
        std::vector<std::pair<std::string, double>> members;
    };
    std::vector<Group> groups;
    int callsBeforeStop = -1;  // -1: never stop
    int calls = 0;
};

RunRecord& Record();
void ResetRecord();

int QUENBY_CALL RecordHit(const char* path, double score);
int QUENBY_CALL RecordProgress(int total, int done);
int QUENBY_CALL RecordGroup(const char* reference, int count, LikenessMatch* items);

// A search through the engine's run frame, as LKLikeness runs it.
int Search(const std::string& source,
           const std::string& folder,
           int subfolders,
           double rate,
           unsigned next,
           int rotations,
           int mode);

// The name part of a reported path.
std::string NameOf(const std::string& path);
