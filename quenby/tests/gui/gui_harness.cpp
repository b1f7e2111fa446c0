/*
 * Starts quenby.exe, drives it with real pointer and key input, and reads back its windows, pixels
 * and side effects. Program owns the launched process, and the window finders pick out its windows
 * by process id. Input goes through xdotool in a Unix shell, so it needs Wine and an X display,
 * while captures copy the screen itself and therefore raise the window first. TestTrash and
 * OpenLog change the environment, and OpenLog the registry too, so they must exist before
 * Program::Start for the child to inherit the values; their destructors put the old ones back.
 * Waiting is done by polling with a time limit, mostly through WaitUntil.
 */
#include "quenby/tests/gui/gui_harness.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "quenby_test_config.h"

namespace gui {

namespace {

// One argument quoted by the rules the C runtime splits a command line by.
std::wstring QuoteArgument(const std::wstring& argument) {
    // Without blanks or quotes the text passes unchanged: backslashes are special to the C runtime
    // just before a quote, so C:\a\b needs no quoting. An empty argument still needs a pair of
    // quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    int backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            backslashes++;
            continue;
        }
        // A run of backslashes is held back until the character after it is known. Before a quote
        // the run is doubled and one more escapes the quote, so \" becomes \\\"; before another
        // character it is written as it was.
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// Filter and result of one EnumWindows pass. A null className accepts windows of any class, and
// found keeps the order in which the windows were enumerated.
struct WindowSearch {
    DWORD processId;
    const char* className;
    std::vector<HWND> found;
    bool visibleOnly;
};

// Returns TRUE on every path, so the enumeration runs to its end and collects all matches, not
// just the first.
BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM data) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) {
        return TRUE;
    }
    if (search->visibleOnly && !IsWindowVisible(window)) {
        return TRUE;
    }
    if (search->className && ClassOf(window) != search->className) {
        return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

// The Unix path of a Windows path, through Wine's own kernel32 export.
std::string UnixPathOf(const std::wstring& windowsPath) {
    typedef char*(CDECL * UnixNameProc)(LPCWSTR);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    UnixNameProc toUnix =
        reinterpret_cast<UnixNameProc>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    // The export exists in Wine alone, so under Windows itself the result is an empty path, which
    // callers have to treat as failure.
    if (!toUnix) {
        return std::string();
    }
    char* unixPath = toUnix(windowsPath.c_str());
    if (!unixPath) {
        return std::string();
    }
    std::string path = unixPath;
    // Wine allocates the name on the process heap and leaves it to the caller to free, hence the
    // copy and HeapFree rather than free.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return path;
}

// Text for a single-quoted word of the POSIX shell.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the word is closed, an escaped quote
        // added and the word reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

// PNG lengths and checksums, and the checksum that ends a zlib stream, are stored with the highest
// byte first.
void AppendBigEndian(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The CRC-32 that PNG uses, taken over bytes from the offset to the end, so that AppendChunk can
// sum a chunk in place. The table is built on the first call.
unsigned Crc32(const std::string& bytes, size_t from) {
    static unsigned table[256];
    static bool ready = false;
    if (!ready) {
        for (unsigned n = 0; n < 256; n++) {
            unsigned c = n;
            for (int k = 0; k < 8; k++) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        ready = true;
    }
    unsigned crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); i++) {
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. That is why start is taken after the length has been written.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
    AppendBigEndian(png, static_cast<unsigned>(data.size()));
    size_t start = png.size();
    png.append(type, 4);
    png.append(data);
    AppendBigEndian(png, Crc32(png, start));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor is
// needed and every viewer reads it.
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465.
    // The loop tests at its end so that empty input still yields one block marked as last, without
    // which the stream would be invalid.
    do {
        size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + length == raw.size();
        // The block header is the last-block flag and two zero bits for "stored", padded to a
        // whole byte. The length follows with the low byte first, then its complement, which
        // decoders check.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which closes a zlib stream: a sums the bytes from 1, b
    // sums the successive values of a, both modulo 65521.
    unsigned a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(out, (b << 16) | a);
    return out;
}

// Copies a rectangle of the screen, including whatever covers the window there. The image stays
// empty when the rectangle has no area or the bitmap cannot be made.
Image CaptureScreenRect(const RECT& rect) {
    Image image;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return image;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap run from the top row down, so row y in memory is row y of
    // the image.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // GDI may batch drawing calls; the flush makes sure the copy has reached the bits before
        // they are read directly.
        GdiFlush();
        image.width = width;
        image.height = height;
        image.rgb.resize(static_cast<size_t>(width) * height * 3);
        // Bitmap rows are padded to four bytes: 5 pixels take 15 bytes but a stride of 16. The
        // image's own rows have no padding, so whole rows cannot be copied across.
        int stride = ((width * 24 + 31) / 32) * 4;
        const unsigned char* source = static_cast<const unsigned char*>(bits);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const unsigned char* p = source + y * stride + x * 3;
                unsigned char* q = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
                // The bitmap stores blue, green, red; the image keeps red, green, blue.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, old);
    }
    if (bitmap) {
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

}  // namespace

// Converts UTF-8 up to its first null character. With -1 as the input length the count includes
// the terminator, so the string is made one shorter, and a count of 1 means empty text.
std::wstring Widen(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
    }
    return wide;
}

// The reverse of Widen, with the same handling of the terminator in the count.
std::string Narrow(const wchar_t* wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(length > 0 ? length - 1 : 0, '\0');
    if (length > 1) {
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
    }
    return text;
}

TestTrash::TestTrash() {
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"trh", 0, name);
    // GetTempFileNameW creates an empty file to reserve the name. It has to go before a folder of
    // that name can be made.
    DeleteFileW(name);
    root_ = Narrow(name);
    // Parents come before children, since CreateDirectoryW makes one level at a time.
    for (const char* part : {"", "\\Trash", "\\Trash\\files", "\\Trash\\info"}) {
        CreateDirectoryW(Widen(root_ + part).c_str(), nullptr);
    }
    wchar_t old[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", old, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length copied, so old would hold no
    // usable value then.
    hadPrevious_ = length > 0 && length < MAX_PATH;
    if (hadPrevious_) {
        previous_ = old;
    }
    // Wine keeps the recycle bin in the Trash folder below XDG_DATA_HOME, which is a Unix path,
    // hence the conversion. Programs started from here on inherit it.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", Widen(UnixPath(root_)).c_str());
}

TestTrash::~TestTrash() {
    // A null value removes the variable, which differs from leaving it set but empty.
    SetEnvironmentVariableW(L"XDG_DATA_HOME", hadPrevious_ ? previous_.c_str() : nullptr);
    // Removes the data folder with what the test left in it.
    std::wstring from = Widen(root_);
    // The shell reads pFrom as a list ended by an extra null character. One is added here and
    // c_str supplies the other.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW remove = {};
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&remove);
}

// Reads the Path entry of each .trashinfo file and returns the paths by the time the files were
// written, oldest first, so a test can check the order of deletion. Equal times keep the order of
// the folder search.
std::vector<std::string> TestTrash::OriginalPaths() const {
    struct Entry {
        ULONGLONG written;
        std::string path;
    };
    std::vector<Entry> entries;
    std::wstring info = Widen(root_ + "\\Trash\\info\\");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((info + L"*.trashinfo").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    do {
        FILE* file = _wfopen((info + found.cFileName).c_str(), L"rb");
        if (!file) {
            // In a do-while loop continue jumps to the condition, so the search still moves on to
            // the next file.
            continue;
        }
        char line[2048];
        std::string path;
        while (fgets(line, sizeof line, file)) {
            if (strncmp(line, "Path=", 5) == 0) {
                path = line + 5;
                while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
                    path.pop_back();
                }
            }
        }
        fclose(file);
        ULONGLONG written =
            (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        entries.push_back(Entry{written, path});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.written < b.written; });
    std::vector<std::string> paths;
    for (const Entry& entry : entries) {
        paths.push_back(entry.path);
    }
    return paths;
}

namespace {

// The file class the tested extension is pointed at while an OpenLog exists; its open command runs
// the stub program.
constexpr wchar_t kStubClass[] = L"QuenbyTestOpenStub";

std::wstring ClassesKey(const std::wstring& name) {
    return L"Software\\Classes\\" + name;
}

// Writes the unnamed value of a key below HKEY_LOCAL_MACHINE, creating the key if needed. The size
// passed is in bytes and includes the terminator.
bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    LONG result = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

}  // namespace

// Makes the log file, publishes its name in the environment, and redirects the extension to the
// stub. The extension's former class is remembered for the destructor.
OpenLog::OpenLog(const std::string& extension) : extension_(extension) {
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"opn", 0, name);
    log_ = Narrow(name);
    SetEnvironmentVariableW(L"QUENBY_OPEN_LOG", name);
    std::wstring key = ClassesKey(Widen(extension));
    wchar_t previous[256] = {};
    DWORD size = sizeof previous;
    hadClass_ = RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, previous, &size) ==
                ERROR_SUCCESS;
    if (hadClass_) {
        previousClass_ = previous;
    }
    std::wstring stub = Widen(std::string(QUENBY_BINARY_DIR) + "\\bin\\quenby_open_stub.exe");
    // The command is registered before the extension refers to it. Both the program and %1 are
    // quoted so that paths with blanks arrive as one argument.
    SetDefaultValue(ClassesKey(kStubClass) + L"\\shell\\open\\command", L"\"" + stub + L"\" \"%1\"");
    SetDefaultValue(key, kStubClass);
}

// Gives the extension its former class back, or removes its key when it had none, then drops the
// variable and the log.
OpenLog::~OpenLog() {
    std::wstring key = ClassesKey(Widen(extension_));
    if (hadClass_) {
        SetDefaultValue(key, previousClass_);
    } else {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    }
    SetEnvironmentVariableW(L"QUENBY_OPEN_LOG", nullptr);
    DeleteFileW(Widen(log_).c_str());
}

// Reads the log afresh on each call, so tests can poll it while files are still being opened.
// Paths come in the order of the log's lines, duplicates included; blank lines are skipped, and a
// log that cannot be opened counts as empty.
std::vector<std::string> OpenLog::Paths() const {
    std::vector<std::string> paths;
    FILE* file = _wfopen(Widen(log_).c_str(), L"rb");
    if (!file) {
        return paths;
    }
    char line[2048];
    while (fgets(line, sizeof line, file)) {
        std::string path = line;
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
            path.pop_back();
        }
        if (!path.empty()) {
            paths.push_back(path);
        }
    }
    fclose(file);
    return paths;
}

bool HaveDisplay() {
    const char* display = getenv("DISPLAY");
    return display && display[0];
}

std::string QuenbyExePath() {
    return std::string(QUENBY_BINARY_DIR) + "\\bin\\quenby.exe";
}

std::string ScreenshotFolder() {
    std::string folder = std::string(QUENBY_BINARY_DIR) + "\\gui-screens";
    CreateDirectoryW(Widen(folder).c_str(), nullptr);
    return folder;
}

std::string SettingsFilePath() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
        return std::string();
    }
    return Narrow(appData) + "\\Tamberlyworks\\Quenby.ini";
}

void RemoveSettingsFile() {
    DeleteFileW(Widen(SettingsFilePath()).c_str());
}

// Tests the condition before looking at the clock, so it is checked at least once even with a
// timeout of 0, and once more after the last sleep. Time spent inside the condition counts towards
// the limit.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) {
            return true;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) {
            return false;
        }
        Sleep(stepMs);
    }
}

// WM_NULL does nothing, but it is answered when the window's thread next takes messages, so an
// answer shows that the thread is not stuck in longer work. Sent messages overtake posted ones, so
// input still in the queue may not have been handled yet. False when the time runs out.
bool WaitForIdle(HWND window, int timeoutMs) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0;
}

// Kill needs the handle, so it comes before CloseHandle. A program still running when its object
// goes out of scope is ended here.
Program::~Program() {
    Kill();
    if (process_) {
        CloseHandle(process_);
    }
}

// An object launches one program: process_ stays set after that program has exited, and a second
// Start returns false.
bool Program::Start(const std::string& exePath, const LaunchOptions& options) {
    if (process_) {
        return false;
    }
    std::wstring commandLine = QuoteArgument(Widen(exePath));
    for (const std::string& argument : options.arguments) {
        commandLine += L" " + QuoteArgument(Widen(argument));
    }
    std::wstring folder = Widen(options.workingFolder);
    if (folder.empty()) {
        std::wstring exe = Widen(exePath);
        // Without a folder given, the program starts in the one that holds its executable.
        folder = exe.substr(0, exe.find_last_of(L'\\'));
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (options.showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(options.showCommand);
    }
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. The null environment passes on the current one, with the values TestTrash and
    // OpenLog have set.
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    WaitForInputIdle(process_, 10000);
    return true;
}

// Returns the first visible window of the class that EnumWindows reports. The wait also ends when
// the process exits, so a crash at startup fails at once instead of using up the timeout; found is
// then null.
HWND Program::WaitForWindow(const char* className, int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            WindowSearch search = {processId_, className, {}, true};
            EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
            found = search.found.empty() ? nullptr : search.found[0];
            return found != nullptr || !Running();
        },
        timeoutMs);
    return found;
}

// Includes hidden windows of every class, so callers test visibility and class themselves.
std::vector<HWND> Program::TopWindows() const {
    WindowSearch search = {processId_, nullptr, {}, false};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Program::CloseWindowAndWait(HWND window, int timeoutMs) {
    // Posted rather than sent, so a question the program shows on closing cannot block this
    // thread.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

bool Program::WaitForExit(int timeoutMs) {
    return process_ && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

bool Program::Running() const {
    // A wait of zero only asks for the state: a timeout means the process has not ended.
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE while the program runs, and also when none was started.
DWORD Program::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_) {
        GetExitCodeProcess(process_, &code);
    }
    return code;
}

void Program::Kill() {
    if (Running()) {
        TerminateProcess(process_, 9);
        // TerminateProcess returns before the process is gone, so this waits up to five seconds
        // for it to end.
        WaitForSingleObject(process_, 5000);
    }
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return Narrow(name);
}

// Asks by message because GetWindowTextW does not read the text of controls in another process.
// Each message has a time limit, so a hung program gives empty text instead of hanging the test.
std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) {
        return std::string();
    }
    // One more than the length for the terminator, and zeroed, so that the text is empty if the
    // second message fails.
    std::vector<wchar_t> text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000,
                        &copied);
    return Narrow(text.data());
}

// True when the message was delivered in time and the window accepted the text.
bool SetText(HWND window, const std::string& text) {
    std::wstring wide = Widen(text);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL, 5000,
                               &answer) &&
           answer;
}

HWND FindChildById(HWND parent, int id) {
    // Looks among the direct children; FindDescendant searches deeper levels.
    return GetDlgItem(parent, id);
}

namespace {

// A null className or text matches anything.
struct DescendantSearch {
    const char* className;
    const char* text;
    HWND found;
};

BOOL CALLBACK MatchDescendant(HWND window, LPARAM data) {
    DescendantSearch* search = reinterpret_cast<DescendantSearch*>(data);
    // The class is compared first, so the text, which costs messages to the other process, is
    // fetched just from windows that pass.
    if ((!search->className || ClassOf(window) == search->className) &&
        (!search->text || TextOf(window) == search->text)) {
        search->found = window;
        // FALSE ends the enumeration, leaving the first match in found.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindDescendant(HWND parent, const char* className, const char* text) {
    DescendantSearch search = {className, text, nullptr};
    EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND StartQuenby(Program& program, const std::vector<std::string>& arguments, int timeoutMs) {
    return StartQuenby(program, QuenbyExePath(), arguments, timeoutMs);
}

// Waits for the main window and then for the search panel inside it, each with the full timeoutMs,
// so a failure can take about twice that long. After a null result the program may still be
// running; its Program object ends it.
HWND StartQuenby(Program& program,
                 const std::string& exePath,
                 const std::vector<std::string>& arguments,
                 int timeoutMs) {
    LaunchOptions options;
    options.arguments = arguments;
    if (!program.Start(exePath, options)) {
        return nullptr;
    }
    HWND mainWindow = program.WaitForWindow("QuenbyClass", timeoutMs);
    if (!mainWindow || !WaitUntil([&] { return SearchPanelOf(mainWindow) != nullptr; }, timeoutMs)) {
        return nullptr;
    }
    WaitForIdle(mainWindow);
    return mainWindow;
}

HWND SearchPanelOf(HWND mainWindow) {
    return FindDescendant(mainWindow, "#32770", nullptr);
}

// Program::WaitForWindow for windows of the test process itself, so there is no exit of a program
// to watch for.
HWND WaitForOwnWindow(const char* className, int timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            WindowSearch search = {GetCurrentProcessId(), className, {}, true};
            EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
            found = search.found.empty() ? nullptr : search.found[0];
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

RECT ScreenRectOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

POINT ClientToScreenPoint(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

// Outside the image the result has -1 in each channel, a value no pixel has, so callers need not
// check bounds first.
Rgb Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Rgb{-1, -1, -1};
    }
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

// Brings the window's top-level ancestor to the front without activating it, so the keyboard focus
// stays where the test put it. Then it forces a repaint and waits, so that a capture does not show
// what covered the window before.
void RaiseWindow(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    SetWindowPos(top ? top : window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    WaitForIdle(window);
    RedrawWindow(top ? top : window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    WaitForIdle(window);
}

Image CaptureWindow(HWND window) {
    RaiseWindow(window);
    return CaptureScreenRect(ScreenRectOf(window));
}

Image CaptureClient(HWND window) {
    RaiseWindow(window);
    return CaptureClientAsShown(window);
}

// Captures until two in a row are equal and returns that picture. When the time runs out first,
// the latest one is returned, so the result alone does not tell whether the window came to rest.
Image CaptureWhenSettled(HWND window, int timeoutMs, int stepMs) {
    // One repaint, then the screen as it shows: captures that each forced a
    // repaint could twice meet the window erased and not yet painted, and
    // take that for settled.
    RaiseWindow(window);
    Image last = CaptureClientAsShown(window);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(timeoutMs)) {
        Sleep(stepMs);
        Image now = CaptureClientAsShown(window);
        if (now.rgb == last.rgb) {
            return now;
        }
        last = now;
    }
    return last;
}

// Neither raises nor repaints, so it shows the window as the user sees it, with anything lying
// over it.
Image CaptureClientAsShown(HWND window) {
    WaitForIdle(window);
    RECT client = {};
    GetClientRect(window, &client);
    POINT topLeft = ClientToScreenPoint(window, 0, 0);
    RECT rect = {topLeft.x, topLeft.y, topLeft.x + client.right, topLeft.y + client.bottom};
    return CaptureScreenRect(rect);
}

// Each channel is compared by itself: with a tolerance of 5, (10, 10, 10) and (15, 5, 10) are
// similar, (16, 10, 10) is not. A tolerance of 0 asks for equality.
bool SimilarColour(Rgb a, Rgb b, int tolerance) {
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

int CountPixels(const Image& image, Rgb colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            if (SimilarColour(image.At(x, y), colour, tolerance)) {
                count++;
            }
        }
    }
    return count;
}

Rgb SystemColour(int index) {
    COLORREF colour = GetSysColor(index);
    return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) {
        return false;
    }
    std::string raw;
    raw.reserve(static_cast<size_t>(image.width * 3 + 1) * image.height);
    for (int y = 0; y < image.height; y++) {
        // Each PNG row starts with its filter type, 0 for none, so a row takes width * 3 + 1
        // bytes.
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(&image.rgb[static_cast<size_t>(y) * image.width * 3]),
                   static_cast<size_t>(image.width) * 3);
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    AppendBigEndian(header, static_cast<unsigned>(image.width));
    AppendBigEndian(header, static_cast<unsigned>(image.height));
    // Eight bits per channel, RGB colour, then the standard compression and filter methods and no
    // interlacing. The explicit length is needed because the zeros would end a plain C string.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", StoredZlib(raw));
    AppendChunk(png, "IEND", std::string());
    FILE* file = _wfopen(Widen(path).c_str(), L"wb");
    if (!file) {
        return false;
    }
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // data that failed to reach the disk.
    return fclose(file) == 0 && written;
}

// Names the file after the running test and the state, as in
// GroupListTest.OnlyASelectedPictureHasTheGroupMenu.group-menu.png. A second call with the same
// state overwrites the first. Returns the path, or an empty string when nothing was saved.
std::string SaveScreenshot(HWND window, const std::string& state) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "screen";
    name += "." + state + ".png";
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would be taken for folders.
        if (c == '/' || c == '\\' || c == ':' || c == ' ') {
            c = '_';
        }
    }
    std::string path = ScreenshotFolder() + "\\" + name;
    return SavePng(CaptureWindow(window), path) ? path : std::string();
}

std::string UnixPath(const std::string& windowsPath) {
    return UnixPathOf(Widen(windowsPath));
}

// The arguments reach the shell as they are; text that may hold special characters needs
// ShellQuote first, as in TypeText.
bool Xdotool(const std::string& arguments, int timeoutMs) {
    return RunUnixShell("xdotool " + arguments, timeoutMs);
}

bool RunUnixShell(const std::string& command, int timeoutMs) {
    // Wine starts the Unix program but cannot wait for it: the shell writes
    // the command's exit status to a marker file, which is polled.
    wchar_t folder[MAX_PATH] = {};
    wchar_t marker[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    if (!GetTempFileNameW(folder, L"xdo", 0, marker)) {
        return false;
    }
    // The marker's existence is the signal that the command has ended, so the file that
    // GetTempFileNameW made must go before the shell starts.
    DeleteFileW(marker);
    std::string unixMarker = UnixPathOf(marker);
    if (unixMarker.empty()) {
        return false;
    }
    // The semicolon lets the status be written after a failure too. It goes to a .tmp file that is
    // then renamed, so the marker never appears before its content is complete.
    std::string script = command + "; echo $? > " + ShellQuote(unixMarker + ".tmp") + " && mv " +
                         ShellQuote(unixMarker + ".tmp") + " " + ShellQuote(unixMarker);
    // Two layers of quoting: ShellQuote protects the marker's path from the shell, QuoteArgument
    // keeps the whole script one argument on the command line.
    std::wstring commandLine = L"/bin/sh -c " + QuoteArgument(Widen(script));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    bool done = WaitUntil([&] { return GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES; }, timeoutMs, 10);
    // The command is not stopped at the timeout and may still take effect later.
    if (!done) {
        return false;
    }
    char status[16] = {};
    FILE* file = _wfopen(marker, L"rb");
    if (file) {
        fread(status, 1, sizeof status - 1, file);
        fclose(file);
    }
    DeleteFileW(marker);
    // atoi gives 0 for an empty status as well, so the first character must really be a 0. A
    // status of 127 returns false.
    return atoi(status) == 0 && status[0] == '0';
}

std::string MoveCommand(POINT screenPoint) {
    // --sync waits until the pointer has moved, and so for ever when it is
    // there already. Wine cannot tell whether it is: its idea of the pointer
    // lags behind the X server's while a program is busy. A step to the
    // neighbouring pixel first makes the synchronised move always a move.
    POINT step = {screenPoint.x > 0 ? screenPoint.x - 1 : screenPoint.x + 1, screenPoint.y};
    return "mousemove " + std::to_string(step.x) + " " + std::to_string(step.y) + " mousemove --sync " +
           std::to_string(screenPoint.x) + " " + std::to_string(screenPoint.y);
}

bool MoveMouseTo(POINT screenPoint) {
    return Xdotool(MoveCommand(screenPoint));
}

// Raises the window under the point before the pointer moves, and does not click when the move
// failed, so a click cannot land in the wrong place.
bool ClickAt(POINT screenPoint, int button) {
    HWND target = WindowFromPoint(screenPoint);
    if (target) {
        RaiseWindow(target);
    }
    return MoveMouseTo(screenPoint) && Xdotool("click " + std::to_string(button));
}

// Takes xdotool key names separated by blanks and presses them in turn, as in "Home Down Return".
bool PressKeys(const std::string& keys) {
    return Xdotool("key " + keys);
}

bool TypeText(const std::string& text) {
    return Xdotool("type --delay 20 " + ShellQuote(text));
}

bool ClickTab(HWND tabControl, int tab) {
    RECT rect = ScreenRectOf(tabControl);
    int width = rect.right - rect.left;
    // Made for a control with two tabs: tab 0 is clicked at a fifth of the width, any other at
    // three quarters. At a width of 200 that is 40 and 150 pixels from the left.
    POINT point = {rect.left + (tab == 0 ? width / 5 : width * 3 / 4), rect.top + 10};
    bool clicked = ClickAt(point);
    WaitForIdle(tabControl);
    return clicked;
}

HWND WaitForMenu(const Program& program, int timeoutMs) {
    HWND menu = program.WaitForWindow("#32768", timeoutMs);
    if (!menu) {
        return nullptr;
    }
    // Beside the corner the menu opened at, over the program's own window,
    // which takes the pointer's moves while the menu tracks them.
    RECT rect = ScreenRectOf(menu);
    // A menu at (300, 200) sends the pointer to (292, 192). Within 10 pixels of the screen's left
    // or top edge there is no room, so it goes past the opposite corner.
    POINT away =
        rect.left >= 10 && rect.top >= 10 ? POINT{rect.left - 8, rect.top - 8} : POINT{rect.right + 8, rect.bottom + 8};
    // Null can also mean that the pointer did not move although the menu is open.
    return MoveMouseTo(away) ? menu : nullptr;
}

bool ChooseInMenu(HWND menu, int item, int timeoutMs) {
    // Home highlights the first item wherever the highlight was.
    std::string keys = "Home";
    // item counts from 0 in steps of the Down key: 2 sends "Home Down Down Return" and picks the
    // third entry.
    for (int i = 0; i < item; i++) {
        keys += " Down";
    }
    return PressKeys(keys + " Return") && WaitUntil([menu] { return !IsWindowVisible(menu); }, timeoutMs);
}

// Sends a single Escape and waits for the menu window to disappear; a destroyed window counts as
// not visible.
bool CloseMenu(HWND menu, int timeoutMs) {
    return PressKeys("Escape") && WaitUntil([menu] { return !IsWindowVisible(menu); }, timeoutMs);
}

}  // namespace gui
