/*
 * Runs the file commands one at a time and carries source changes through the message loop.
 * Commands that open or delete hold a CommandRun for their whole length, and those on the
 * selection first copy its paths. Helpers without a guard do the work, so one command can open
 * several files. A posted source change waits in gCommands until a message-only window receives
 * it, and if a command is running then, the end of its CommandRun posts it again. The state in
 * gCommands is plain, so the calls belong on the thread that pumps the messages.
 */
#include "quenby/commands/file_commands.h"

#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "common/path_separator.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "outside/toolbelt/toolbelt.h"
#include "quenby/commands/command_texts.h"
#include "quenby/commands/message_pump.h"
#include "quenby/commands/picture_types.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/drop_file_block.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

constexpr unsigned kSettleMs = 2000;
constexpr int kViewQuestionCount = 5;
// The shell reads the name list up to two zero bytes.
constexpr size_t kDeleteBufferSize = 2048;

constexpr char kRelayClassName[] = "QuenbySourceChangeRelay";
constexpr UINT kSourceChangeMessage = WM_APP + 1;

// changePending is 1 from the post until the relay takes the path; it stays 1 while a change is
// deferred, so pendingPath remains in use.
struct FileCommandState {
    int running;
    void (*changeSource)(const char* path);
    HWND relay;
    int changePending;
    int changeDeferred;  // arrived while a command ran; posted again after it
    char pendingPath[kPathBufferSize];
};

FileCommandState gCommands = {};

// Marks a file command as running for its lifetime; a second one in the
// meantime does not start, and the toolbar shows the file commands
// disabled until it is over.
class CommandRun {
  public:
    // started_ is settled before running is set, so a nested guard sees 1 and stays inactive.
    CommandRun() : started_(!gCommands.running) {
        if (started_) {
            // The flag changes before the refresh, so buttons that ask IsFileCommandRunning see
            // the new state.
            gCommands.running = 1;
            RefreshToolButtons();
        }
    }
    ~CommandRun() {
        // A guard that did not start must leave the flag to the command that set it.
        if (!started_)
            return;
        gCommands.running = 0;
        RefreshToolButtons();
        if (gCommands.changeDeferred) {
            gCommands.changeDeferred = 0;
            PostMessageA(gCommands.relay, kSourceChangeMessage, 0, 0);
        }
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;
    bool started() const { return started_; }

  private:
    bool started_;
};

// Copies of the selected paths, taken when a command starts: the list may
// change while the command lets messages through.
class SelectedPaths {
  public:
    // descending: the last selected entry first.
    SelectedPaths(ResultList* list, bool descending) {
        // count sizes the array and also caps the walk below, so a walk that yields more indices
        // cannot write past the end.
        int count = ListSelectedCount(list);
        if (count <= 0)
            return;
        paths_ = static_cast<char**>(RasMalloc(sizeof(char*) * static_cast<size_t>(count)));
        if (!paths_)
            return;
        int index = descending ? ListPreviousSelected(list, -1) : ListNextSelected(list, ListIterationStart());
        while (index >= 0 && count_ < count) {
            char path[kPathBufferSize];
            if (ListPathAt(list, index, path, sizeof(path))) {
                char* copy = CopyTextToRasterHeap(path);
                if (!copy) {
                    // Callers check complete() and stop, rather than deleting or opening only part
                    // of the selection.
                    failed_ = true;
                    return;
                }
                paths_[count_++] = copy;
            }
            index = descending ? ListPreviousSelected(list, index) : ListNextSelected(list, index);
        }
    }
    ~SelectedPaths() {
        for (int i = 0; i < count_; ++i)
            RasFree(paths_[i]);
        RasFree(paths_);
    }
    SelectedPaths(const SelectedPaths&) = delete;
    SelectedPaths& operator=(const SelectedPaths&) = delete;

    // Whether every selected path was copied.
    bool complete() const { return !failed_ && (count_ == 0 || paths_); }
    int count() const { return count_; }
    const char* at(int i) const { return paths_[i]; }

  private:
    char** paths_ = nullptr;
    int count_ = 0;
    bool failed_ = false;
};

bool ShiftHeld() {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Sends a name list (names each with their zero, one more zero at the end)
// to the recycle bin, or deletes it outright while Shift is held; the
// shell asks and shows its progress.
void DeleteNameList(const char* names) {
    SHFILEOPSTRUCTA operation = {};
    operation.hwnd = CommandOwnerWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = names;
    operation.fFlags = ShiftHeld() ? 0 : FOF_ALLOWUNDO;
    SHFileOperationA(&operation);
}

int LaunchWithoutGuard(const char* path) {
    if (!IsListedPictureFile(path, BitMillFileSpecEnd()))
        return 0;
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; smaller ones are error codes.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        return 0;
    // The caller's guard is still held here, so messages handled in these two seconds cannot start
    // a second command.
    PumpMessagesFor(kSettleMs);
    return 1;
}

int OpenWithoutGuard(const char* path) {
    if (path && path[0] && LaunchWithoutGuard(path))
        return 1;
    int japanese = CommandsInJapanese();
    // The 128 extra bytes hold the wording around a path of up to kPathBufferSize;
    // FormatOpenFailureText cuts anything longer.
    char text[kPathBufferSize + 128];
    FormatOpenFailureText(text, sizeof(text), path, japanese);
    MessageBeep(MB_ICONHAND);
    VexMsgBox(CommandOwnerWindow(), text, OpenFailureCaption(japanese), MB_OK, japanese);
    return 0;
}

LRESULT CALLBACK RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kSourceChangeMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    if (!gCommands.changePending)
        return 0;
    if (gCommands.running) {
        // The change may switch tabs, which waits until the command is over.
        gCommands.changeDeferred = 1;
        return 0;
    }
    char path[kPathBufferSize];
    // The path is copied and the flag cleared before the handler runs, so a handler that posts
    // another change queues a new message and does not overwrite the text it was given.
    memcpy(path, gCommands.pendingPath, sizeof(path));
    gCommands.changePending = 0;
    if (gCommands.changeSource)
        gCommands.changeSource(path);
    return 0;
}

HWND RelayWindow() {
    if (gCommands.relay)
        return gCommands.relay;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RelayProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kRelayClassName;
    // The class outlives the window, so after ReleaseFileCommands a second registration fails and
    // the window is made from the existing class.
    RegisterClassA(&windowClass);
    gCommands.relay = CreateWindowExA(0, kRelayClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    return gCommands.relay;
}

}  // namespace

int OpenWithShell(const char* path) {
    CommandRun run;
    return run.started() ? OpenWithoutGuard(path) : 0;
}

int LaunchAndSettle(const char* path) {
    CommandRun run;
    return run.started() ? LaunchWithoutGuard(path) : 0;
}

void DeleteOneFile(const char* path) {
    CommandRun run;
    if (!run.started() || !path || !path[0])
        return;
    size_t length = strlen(path);
    // The list needs two zeros after the path, so 2046 bytes is the longest that fits; the
    // zero-filled buffer supplies both.
    if (length + 2 > kDeleteBufferSize)
        return;
    char names[kDeleteBufferSize] = {};
    memcpy(names, path, length);
    DeleteNameList(names);
}

void DeleteSelectedFiles() {
    CommandRun run;
    if (!run.started())
        return;
    ResultList* list = GetResultList();
    SelectedPaths paths(list, true);
    if (paths.count() == 0 || !paths.complete())
        return;
    // Each name brings its own zero and one more closes the list: two names of 5 bytes need 6 + 6
    // + 1 = 13.
    size_t total = 0;
    for (int i = 0; i < paths.count(); ++i)
        total += strlen(paths.at(i)) + 1;
    char* names = static_cast<char*>(RasMalloc(total + 1));
    if (!names)
        return;
    char* next = names;
    for (int i = 0; i < paths.count(); ++i) {
        size_t size = strlen(paths.at(i)) + 1;
        memcpy(next, paths.at(i), size);
        next += size;
    }
    *next = '\0';
    DeleteNameList(names);
    RasFree(names);
    RefreshList(list);
}

void ViewSelectedFiles() {
    CommandRun run;
    if (!run.started())
        return;
    SelectedPaths paths(GetResultList(), false);
    if (paths.count() == 0 || !paths.complete())
        return;
    if (paths.count() >= kViewQuestionCount) {
        int japanese = CommandsInJapanese();
        char text[256];
        FormatViewQuestion(text, sizeof(text), paths.count(), japanese);
        if (VexMsgBox(CommandOwnerWindow(), text, ViewCaption(japanese), MB_YESNO, japanese) != IDYES)
            return;
    }
    // The unguarded version is needed because this command already holds the guard, and
    // OpenWithShell would answer 0. A file that fails shows its message and the loop goes on to
    // the next.
    for (int i = 0; i < paths.count(); ++i)
        OpenWithoutGuard(paths.at(i));
}

// Not a running command itself: the change of source may switch tabs.
int ChangeSourceToSelected() {
    if (gCommands.running)
        return 0;
    ResultList* list = GetResultList();
    if (ListSelectedCount(list) != 1) {
        int japanese = CommandsInJapanese();
        char text[256];
        FormatChangeSourceMessage(text, sizeof(text), japanese);
        VexMsgBox(CommandOwnerWindow(), text, ChangeSourceCaption(japanese), MB_OK, japanese);
        return 0;
    }
    char path[kPathBufferSize];
    if (!gCommands.changeSource || !ListPathAt(list, ListNextSelected(list, ListIterationStart()), path, sizeof(path)))
        return 0;
    // The handler gets a local copy, so the path stays valid even if it changes the list.
    gCommands.changeSource(path);
    return 1;
}

void SetSourceChangeHandler(void (*handler)(const char* path)) {
    gCommands.changeSource = handler;
}

void PostSourceChange(const char* path) {
    if (!path || !path[0] || strlen(path) >= sizeof(gCommands.pendingPath))
        return;
    HWND relay = RelayWindow();
    if (!relay)
        return;
    // A change not yet carried out is replaced: the latest choice counts.
    memcpy(gCommands.pendingPath, path, strlen(path) + 1);
    // With a message already queued or deferred only the path is replaced, so the handler runs
    // once, with the latest. The flag is set only when the post succeeded; otherwise later
    // requests would wait for a message that never comes.
    if (!gCommands.changePending && PostMessageA(relay, kSourceChangeMessage, 0, 0))
        gCommands.changePending = 1;
}

void* BuildDropFileList() {
    return BuildSelectionDropBlock(*GetResultList());
}

int IsFileCommandRunning() {
    return gCommands.running;
}

void ReleaseFileCommands() {
    if (gCommands.relay)
        DestroyWindow(gCommands.relay);
    gCommands.relay = nullptr;
    gCommands.changePending = 0;
    // Without this a CommandRun that ends later would post a change for a window that is gone.
    gCommands.changeDeferred = 0;
}
