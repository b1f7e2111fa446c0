/*
 * Gives tests paths in the source tree, whole-file reads and writes, and scratch folders. Paths
 * are plain strings put together by JoinPath, which TempDir also uses for names inside its folder.
 * The file system calls take an error code, so they report a failure there instead of throwing it
 * into a test.
 */
#include "testsupport/test_support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/path_separator.h"
#include "quenby_test_config.h"

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder adds no separator, so the name stays relative instead of becoming a path
    // from the root.
    if (folder.empty() || folder.back() == kPathSeparator) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

std::string SourcePath(const std::string& relative) {
    std::string native = relative;
    for (char& c : native) {
        if (c == '/') {
            c = kPathSeparator;
        }
    }
    return JoinPath(QUENBY_SOURCE_DIR, native);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    // create_directory answers false for a name already taken, so the next counter value is tried.
    // After 100 failures path_ stays empty and the destructor removes nothing.
    for (int attempt = 0; attempt < 100; attempt++) {
        std::ostringstream name;
        name << "quenby-test-" << now << "-" << counter++;
        fs::path candidate = base / name.str();
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::error_code error;
        // Removing entries needs write access to the folder, which a test may have taken away.
        fs::permissions(fs::path(path_), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(fs::path(path_), error);
    }
}

std::string TempDir::MakeDir(const std::string& name) const {
    std::string dir = Child(name);
    std::error_code error;
    fs::create_directories(fs::path(dir), error);
    return dir;
}
