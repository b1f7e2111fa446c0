/*
 * Fills the facts from one stat call; it follows links, so links to one file yield the same device
 * and inode pair, which SameFile compares.
 */
#include "cli/file_facts.h"

#include <sys/stat.h>

bool ReadFileFacts(const std::string& path, FileFacts* facts) {
    *facts = FileFacts();
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    facts->there = true;
    facts->bytes = static_cast<uint64_t>(status.st_size);
    facts->writeTime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    facts->volume = static_cast<uint64_t>(status.st_dev);
    facts->index = static_cast<uint64_t>(status.st_ino);
    return true;
}
