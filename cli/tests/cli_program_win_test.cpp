// likeness-cli.exe itself, started as a user starts it, on a folder whose
// name no 8-bit code page but UTF-8 holds.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

// With -1 as the length the count includes the ending null: "two" gives 4, and the string is made
// 3 long. The second call writes its null onto the string's own terminator. A failed first call
// gives 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], length);
    return wide;
}

// Sized as in Wide. The last two arguments must be null for CP_UTF8, or the call fails.
std::string Utf8(const std::wstring& wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
    return utf8;
}

// The file is opened without sharing, so the handle has to be closed before the program under test
// can read it. A short write counts as failure.
bool WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

struct ProgramResult {
    // Stays 99 when the pipe or the process could not be made, so the checks for 0 fail.
    DWORD status = 99;
    std::string output;  // stdout and stderr together
};

// Runs likeness-cli.exe from the test program's folder with a UTF-16
// command line, as a shell would.
ProgramResult RunProgram(const std::wstring& arguments) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program = self;
    // The + 1 keeps the separator, so the program name can be added directly.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"likeness-cli.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;

    ProgramResult result;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return result;
    }
    // The pipe was made with both ends inheritable; the child is to get the write end alone.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a changeable buffer. TRUE lets
    // the child inherit the write end.
    BOOL started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process);
    // While this process held a write end open, the read loop would never see the end of the
    // output.
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        // Reading comes before waiting: a child that filled the pipe would block, and waiting for
        // it first would hang.
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            result.output.append(buffer, got);
        }
        WaitForSingleObject(process.hProcess, 60000);
        // A child still running after the 60 seconds gives STILL_ACTIVE, 259, not 0.
        GetExitCodeProcess(process.hProcess, &result.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return result;
}

}  // namespace

TEST(LikenessCliProgram, OpensAFolderOfJapaneseNameAndPrintsItInUtf8) {
    TempDir dir;
    const std::string name = "\xE5\x86\x99\xE7\x9C\x9F\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80";
    std::wstring folder = Wide(dir.path()) + L"\\" + Wide(name);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteWide(folder + L"\\" + Wide("\xE4\xB8\x80.bmp"), QuartersBmp(64, 64)));
    ASSERT_TRUE(WriteWide(folder + L"\\two.bmp", QuartersBmp(64, 64)));

    // The two pictures are identical, hence the score of 100.000 expected below.
    ProgramResult r = RunProgram(L"groups \"" + folder + L"\"");
    EXPECT_EQ(0u, r.status) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(Utf8(folder) + "\\\xE4\xB8\x80.bmp")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("\t100.000\t")) << r.output;

    r = RunProgram(L"search --json \"" + folder + L"\\two.bmp\" \"" + folder + L"\"");
    EXPECT_EQ(0u, r.status) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("\"folder\": \"")) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("Hex")) << "the names are UTF-8: " << r.output;
}
