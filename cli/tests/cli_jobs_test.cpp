#include "cli/cli_jobs.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <utime.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "likeness/cache_file.h"
#include "likeness/signature_compute.h"
#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

// A picture of its own for every number: stripes of n-dependent colours.
std::string NumberedBmp(int n, int width, int height) {
    return BmpBytes(width, height, [n](int x, int y) {
        int band = (x / 6 + y / 5 + n) % 5;
        return Rgb{static_cast<uint8_t>(40 * band + n % 7 * 9), static_cast<uint8_t>(200 - 35 * band),
                   static_cast<uint8_t>((n * 37) % 256)};
    });
}

void WriteWithTime(const std::string& path, const std::string& bytes, long time) {
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
    struct utimbuf times = {static_cast<time_t>(time), static_cast<time_t>(time)};
    ASSERT_EQ(0, utime(path.c_str(), &times)) << path;
}

// The same tree of folders and pictures under root, each file with the same
// write time whatever the root: a folder large enough to be shared among
// workers, a file that is no picture, near copies that group, and
// sub-folders two deep with one empty.
struct Tree {
    std::string root, sub, deeper, empty;
    explicit Tree(const TempDir& at)
        : root(at.path()),
          sub(at.MakeDir("sub")),
          deeper(at.MakeDir(JoinPath("sub", "deeper"))),
          empty(at.MakeDir("empty")) {
        for (int n = 0; n < 40; ++n) {
            WriteWithTime(JoinPath(root, "p" + std::to_string(n) + ".bmp"), NumberedBmp(n, 48, 36), 1700000000 + n);
        }
        WriteWithTime(JoinPath(root, "notes.txt"), "no picture", 1700000100);
        for (int n = 0; n < 6; ++n) {
            WriteWithTime(JoinPath(sub, "copy" + std::to_string(n) + ".bmp"), NumberedBmp(n % 3, 48 + n % 2, 36),
                          1700000200 + n);
        }
        WriteWithTime(JoinPath(deeper, "q.bmp"), QuartersBmp(40, 40), 1700000300);
#ifndef _WIN32
        // Never to be opened: reading it would wait for a writer for ever.
        mkfifo(JoinPath(sub, "pipe.bmp").c_str(), 0600);
#endif
        WriteWithTime(JoinPath(deeper, "r.bmp"), QuartersBmp(80, 80), 1700000301);
    }
    std::vector<std::string> Folders() const {
        return {root, sub, deeper, empty};
    }
};

std::string CacheOf(const std::string& folder) {
    char path[1024];
    LocateCacheFile(folder.c_str(), path);
    return FileExists(path) ? ReadFileBytes(path) : "(none)";
}

std::string RunTool(std::vector<std::string> args) {
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    // Files of a folder of the test's own: the runtime's tmpfile() picks
    // names that test programs running at the same time can share.
    TempDir streams;
    FILE* out = fopen(streams.Child("out").c_str(), "w+b");
    FILE* err = fopen(streams.Child("err").c_str(), "w+b");
    if (!out || !err) {
        ADD_FAILURE() << "no files for the output";
        if (out) {
            fclose(out);
        }
        if (err) {
            fclose(err);
        }
        return "";
    }
    int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    std::string text = "status " + std::to_string(status) + "\n";
    rewind(out);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, out)) > 0) {
        text.append(buffer, got);
    }
    fclose(out);
    fclose(err);
    return text;
}

// The output with the tree's root written as ROOT, so that two trees compare.
std::string Relative(std::string text, const std::string& root) {
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at)) {
        text.replace(at, root.size(), "ROOT");
    }
    return text;
}

bool NeverStop() {
    return false;
}

}  // namespace

// Runs with 8 workers leave the same cache files and print the same as runs
// that compute every signature on the calling thread, cold and after
// pictures changed, were deleted or needed the grey signature too.
TEST(CliJobs, CachesAndOutputEqualThoseOfOneWorker) {
    TempDir one, eight;
    Tree a(one), b(eight);
    // The arguments, then the source (a name in the root) when given, then
    // the root.
    auto compare = [&](const std::vector<std::string>& args, const std::string& what, const char* source = nullptr) {
        std::vector<std::string> withOne = args, withEight = args;
        withOne.insert(withOne.begin() + 1, {"--jobs", "1"});
        withEight.insert(withEight.begin() + 1, {"--jobs", "8"});
        if (source) {
            withOne.push_back(JoinPath(a.root, source));
            withEight.push_back(JoinPath(b.root, source));
        }
        withOne.push_back(a.root);
        withEight.push_back(b.root);
        int before = SignatureComputations();
        std::string outOne = Relative(RunTool(withOne), a.root);
        int computedByOne = SignatureComputations() - before;
        before = SignatureComputations();
        std::string outEight = Relative(RunTool(withEight), b.root);
        // Every picture is computed once; the file that is no picture gets
        // no entry, so the run offers it to the decoder again.
        EXPECT_EQ(computedByOne + 1, SignatureComputations() - before) << what;
        EXPECT_EQ(outOne, outEight) << what;
        EXPECT_NE(std::string::npos, outOne.find("status 0")) << what << ": " << outOne;
        std::vector<std::string> foldersA = a.Folders(), foldersB = b.Folders();
        for (size_t f = 0; f < foldersA.size(); ++f) {
            EXPECT_EQ(CacheOf(foldersA[f]), CacheOf(foldersB[f])) << what << ", folder " << foldersA[f];
        }
    };
    compare({"groups", "--subfolders", "--mode", "normal"}, "cold, normal mode");
    EXPECT_NE("(none)", CacheOf(a.root));
    compare({"groups", "--subfolders"}, "grey signatures added");

    for (const Tree* tree : {&a, &b}) {
        WriteWithTime(JoinPath(tree->root, "p3.bmp"), NumberedBmp(33, 48, 36), 1700000500);
        remove(JoinPath(tree->sub, "copy1.bmp").c_str());
        WriteWithTime(JoinPath(tree->deeper, "new.bmp"), NumberedBmp(7, 30, 30), 1700000600);
    }
    compare({"groups", "--subfolders", "--thorough", "--rotations"}, "changed, deleted and new pictures");
    compare({"search", "--subfolders", "--rate", "50"}, "search, all cached", "p5.bmp");
}

TEST(CliJobs, SearchPreparesTheTreeOfItsSource) {
    TempDir one, eight;
    Tree a(one), b(eight);
    std::string withOne = RunTool({"search", "--jobs", "1", "--subfolders", JoinPath(a.root, "p5.bmp"), a.root});
    std::string withEight = RunTool({"search", "--jobs", "8", "--subfolders", JoinPath(b.root, "p5.bmp"), b.root});
    EXPECT_EQ(Relative(withOne, a.root), Relative(withEight, b.root));
    for (size_t f = 0; f < a.Folders().size(); ++f) {
        EXPECT_EQ(CacheOf(a.Folders()[f]), CacheOf(b.Folders()[f]));
    }
}

TEST(CliJobs, StopEndsThePreparationBeforeTheRun) {
    TempDir dir;
    Tree tree(dir);
    auto always = []() { return true; };
    EXPECT_EQ(0, PrepareSignatures(tree.root.c_str(), 1, 4, 4, nullptr, always));
    EXPECT_EQ(1, PrepareSignatures(tree.root.c_str(), 1, 4, 1, nullptr, always)) << "one worker prepares nothing";
    EXPECT_EQ(1, PrepareSignatures(tree.root.c_str(), 1, 4, 4, nullptr, NeverStop));
    EXPECT_NE("(none)", CacheOf(tree.deeper));
}
