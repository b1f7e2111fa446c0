/*
 * Takes listings from open to close on real folders, and tests the accessors and the time
 * conversion on single records. ListNames and ListAttributes run the full cycle: use the entry
 * filled by the open, read on until nothing more comes, then close. They collect into a set and a
 * map, so the tests do not depend on the order in which the system returns names. The tests of
 * special files and very long paths are built for POSIX only.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "folderkit/folderkit.h"
#include "testsupport/test_support.h"

namespace {

// Returns the names of one complete listing, or an empty set when the open failed.
std::set<std::string> ListNames(const std::string& pattern) {
    std::set<std::string> names;
    VexFindHandle handle = nullptr;
    VexFindData entry;
    if (!VexFindFirstFile(&handle, pattern.c_str(), &entry)) {
        // A failed open must leave the handle null, as there is nothing to close.
        EXPECT_EQ(nullptr, handle);
        return names;
    }
    // The open has already filled the first entry, so it is used before VexFindNextFile is called;
    // reading on first would lose it.
    do {
        names.insert(VexFindGetFname(&entry));
    } while (VexFindNextFile(handle, &entry));
    EXPECT_NE(0, VexFindClose(handle));
    return names;
}

// Gives each test its own folder with four files and a subfolder. The names mix upper and lower
// case, one has no dot, and the file sizes 4, 2, 1 and 0 all differ.
class ListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(dir.Child("a.jpg"), "aaaa"));
        ASSERT_TRUE(WriteFileBytes(dir.Child("B.JPG"), "bb"));
        ASSERT_TRUE(WriteFileBytes(dir.Child("c.png"), "c"));
        ASSERT_TRUE(WriteFileBytes(dir.Child("noext"), ""));
        dir.MakeDir("sub");
    }
    TempDir dir;
};

TEST_F(ListingTest, MatchesWindowsWildcards) {
    using Names = std::set<std::string>;
    // "*.*" must also list names without a dot, such as "noext" and "sub", and a full listing
    // includes "." and "..". The "*.jpg" rows expect "B.JPG" as well, since patterns ignore case.
    // "c.png" has no wildcard and, on POSIX, is looked up without reading the folder.
    const struct {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"*.jpg", Names{"a.jpg", "B.JPG"}},
        {"*.JPG", Names{"a.jpg", "B.JPG"}},
        {"?.png", Names{"c.png"}},
        {"*.*", Names{".", "..", "a.jpg", "B.JPG", "c.png", "noext", "sub"}},
        {"*", Names{".", "..", "a.jpg", "B.JPG", "c.png", "noext", "sub"}},
        {"*.gif", Names{}},
        {"c.png", Names{"c.png"}},
    };
    for (const auto& c : cases) {
        // Comparing whole sets catches an extra name as well as a missing one; the pattern is
        // printed to tell which row failed.
        EXPECT_EQ(c.expected, ListNames(dir.Child(c.pattern))) << c.pattern;
    }
}

TEST_F(ListingTest, AccessorsDescribeTheEntry) {
    VexFindHandle handle = nullptr;
    VexFindData entry;
    ASSERT_EQ(1, VexFindFirstFileEx(&handle, dir.Child("a.jpg").c_str(), &entry));
    // The record is the caller's own memory, so it can still be read after the listing is closed.
    VexFindClose(handle);
    EXPECT_EQ(1, VexFindGetMode(&entry));
    // a.jpg was written with 4 bytes, which fit in the low half and leave the high half 0.
    EXPECT_EQ(4u, VexFindGetFileSizeLow(&entry));
    EXPECT_EQ(0u, VexFindGetFileSizeHigh(&entry));
    EXPECT_EQ(1, VexFindChkAttribute(&entry, 0));
    EXPECT_EQ(0, VexFindChkAttribute(&entry, VEX_CHECK_FOLDERS));
    // The accessors must point into this very record, not to a copy.
    EXPECT_EQ(&entry.ftLastWriteTime, VexFindGetLastWriteTimePtr(&entry));
    EXPECT_EQ(&entry.ftCreationTime, VexFindGetCreateTimePtr(&entry));
    EXPECT_GT(VexFindGetTimeWrite(&entry), 0);

    // Without a wildcard the folder itself is the entry; its contents are not listed.
    ASSERT_EQ(1, VexFindFirstFile(&handle, dir.Child("sub").c_str(), &entry));
    VexFindClose(handle);
    EXPECT_EQ(2, VexFindGetMode(&entry));
    EXPECT_EQ(1, VexFindChkAttribute(&entry, VEX_CHECK_FOLDERS));
}

#ifndef _WIN32
// Attributes of every entry of a folder listing, by name.
std::map<std::string, uint32_t> ListAttributes(const std::string& folder) {
    std::map<std::string, uint32_t> attributes;
    VexFindHandle handle = nullptr;
    VexFindData entry;
    // A failed open leaves the map empty, and there is then no handle to close.
    if (VexFindFirstFile(&handle, (folder + "/*").c_str(), &entry)) {
        do {
            attributes[VexFindGetFname(&entry)] = entry.dwFileAttributes;
        } while (VexFindNextFile(handle, &entry));
        VexFindClose(handle);
    }
    return attributes;
}

TEST(ListingKinds, FifosSocketsAndDevicesAreMarkedAsSuch) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("plain.png"), "x"));
    // The listing only asks for the status of the FIFO and never opens it, so the test does not
    // block waiting for a writer.
    ASSERT_EQ(0, mkfifo(dir.Child("fifo.png").c_str(), 0600));
    // Links are followed: this one counts as a device like its target, and to-plain.png counts as
    // a file.
    std::filesystem::create_symlink(dir.Child("fifo.png"), dir.Child("to-fifo.png"));
    std::filesystem::create_symlink(dir.Child("plain.png"), dir.Child("to-plain.png"));
    // gone.png is never created, so this entry is described from the link itself and counts as a
    // file.
    std::filesystem::create_symlink(dir.Child("gone.png"), dir.Child("dangling.png"));
    // A link to an existing device, because creating a device node usually needs special rights.
    std::filesystem::create_symlink("/dev/null", dir.Child("device.png"));
    int unixSocket = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(unixSocket, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::string socketPath = dir.Child("socket.png");
    // sun_path is a short fixed array. The strict comparison leaves room for the terminator, which
    // the copy below includes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // bind creates the socket's name in the folder, and the name stays after the close, so the
    // listing still finds it.
    ASSERT_EQ(0, bind(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(unixSocket);

    std::map<std::string, uint32_t> attributes = ListAttributes(dir.path());
    for (const char* special : {"fifo.png", "to-fifo.png", "device.png", "socket.png"}) {
        // The mask drops the read-only and plain file bits; what remains must be the device bit
        // alone. A name that was not listed reads as 0 and fails.
        EXPECT_EQ(VEX_ATTRIBUTE_DEVICE, attributes[special] & (VEX_ATTRIBUTE_DEVICE | VEX_ATTRIBUTE_FOLDER)) << special;
    }
    for (const char* file : {"plain.png", "to-plain.png", "dangling.png"}) {
        EXPECT_EQ(0u, attributes[file] & (VEX_ATTRIBUTE_DEVICE | VEX_ATTRIBUTE_FOLDER)) << file;
    }
    VexFileStatus status;
    ASSERT_EQ(1, VexGetFileStatus(dir.Child("fifo.png").c_str(), &status));
    EXPECT_EQ(1, status.mode);
}

TEST(ListingLimits, EntriesBeyondAPathBufferAreStillListed) {
    TempDir dir;
    std::string parent = dir.path();
    while (parent.size() < 800) {
        parent += "/" + std::string(200, 'd');
    }
    std::string deep = parent + "/" + std::string(250, 'e');
    std::filesystem::create_directories(deep);
    ASSERT_LT(parent.size() + 2, 1024u);
    ASSERT_GE(deep.size(), 1024u);
    std::map<std::string, uint32_t> attributes = ListAttributes(parent);
    // The long child is found because its status is taken by name within the open folder, without
    // building the whole path.
    EXPECT_EQ(VEX_ATTRIBUTE_FOLDER, attributes[std::string(250, 'e')]);
}
#endif

TEST(ListingAccessors, AcceptNull) {
    EXPECT_EQ(nullptr, VexFindGetFname(nullptr));
    EXPECT_EQ(0, VexFindGetMode(nullptr));
    EXPECT_EQ(0, VexFindChkAttribute(nullptr, 0));
    EXPECT_EQ(0u, VexFindGetFileSizeLow(nullptr));
    EXPECT_EQ(0u, VexFindGetFileSizeHigh(nullptr));
    EXPECT_EQ(nullptr, VexFindGetCreateTimePtr(nullptr));
    EXPECT_EQ(nullptr, VexFindGetLastWriteTimePtr(nullptr));
    EXPECT_EQ(0, VexFindGetTimeWrite(nullptr));
    EXPECT_EQ(0, VexFindNextFile(nullptr, nullptr));
    EXPECT_EQ(0, VexFindClose(nullptr));
    VexFindData entry;
    // Pattern and record are valid here, so the missing handle alone must cause the refusal.
    EXPECT_EQ(0, VexFindFirstFile(nullptr, "*", &entry));
}

TEST(ListingLimits, RefusesMissingFoldersAndOverlongPatterns) {
    TempDir dir;
    // ListNames also checks that the handle stayed null, so both refusals are tested for that too.
    EXPECT_TRUE(ListNames(dir.Child("missing") + "/*").empty());
    std::string tooLong = dir.Child(std::string(1100, 'x'));
    EXPECT_TRUE(ListNames(tooLong).empty());
}

// Write time stamps of records with chosen file times: 100-ns ticks since 1601.
TEST(WriteTimeStamp, ConvertsOnlyYears1970To2038) {
    // 11644473600 seconds from 1601 to 1970, times 10000000 ticks.
    const long long kTicksAt1970 = 116444736000000000LL;
    const long long kTicksPerSecond = 10000000LL;
    // The earliest accepted row is a full day into 1970: at second 0, zones west of Greenwich are
    // still in 1969 by local time, and the local year is checked. The last row is 10 seconds past
    // the largest signed 32-bit value but still in 2038, so a check of the year alone would let it
    // through.
    const struct {
        long long ticks;
        int expected;
    } cases[] = {
        {0, -1},
        {kTicksAt1970 + 86400 * kTicksPerSecond, 86400},
        {kTicksAt1970 + 1700000000LL * kTicksPerSecond, 1700000000},
        {kTicksAt1970 - 86400LL * 365 * kTicksPerSecond, -1},        // 1969
        {kTicksAt1970 + 2208988800LL * kTicksPerSecond, -1},         // 2040
        {kTicksAt1970 + (0x7fffffffLL + 10) * kTicksPerSecond, -1},  // past 2038-01-19
    };
    for (const auto& c : cases) {
        VexFindData entry = {};
        // The tick count is stored as its low 32 bits and the bits above them, the layout
        // VexFindGetTimeWrite reads.
        entry.ftLastWriteTime.dwLowDateTime = static_cast<uint32_t>(c.ticks & 0xffffffff);
        entry.ftLastWriteTime.dwHighDateTime = static_cast<uint32_t>(c.ticks >> 32);
        EXPECT_EQ(c.expected, VexFindGetTimeWrite(&entry)) << c.ticks;
    }
}

}  // namespace
