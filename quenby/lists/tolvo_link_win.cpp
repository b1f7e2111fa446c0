/*
 * Finds or starts the Tolvo process of a view and posts messages to it. The view's handle ties the
 * two together: it is part of the window name, stands on the command line and goes along with the
 * messages. SetTolvoProgram has to accept a folder before LinkViewToTolvo can find or start
 * anything. Requests carry a data block and go through VexVMPostMessage; the other messages are
 * plain posts.
 */
#include "quenby/lists/tolvo_link.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "common/char_index.h"
#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"

namespace {

// This and the launch argument are read only while gProgramKnown is true, so leftover text from an
// earlier call does no harm after a refused one.
char gProgramFolder[1024];
char gLaunchArgument[512];
bool gProgramKnown;

// Window handles travel as decimal numbers.
int HandleNumber(HWND window) {
    // Windows uses only 32 significant bits in a window handle, so the cast to int loses nothing
    // in a 64-bit build.
    return static_cast<int>(reinterpret_cast<intptr_t>(window));
}

// 1 when snprintf's answer says the whole text fitted.
int Fitted(int written, size_t size) {
    // snprintf answers the length it wanted, without the terminator: a buffer of 8 holds 7
    // characters, and an answer of 8 means the text was cut. A negative answer is an error.
    return written >= 0 && static_cast<size_t>(written) < size ? 1 : 0;
}

}  // namespace

int BuildTolvoWindowName(HWND view, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return 0;
    return Fitted(snprintf(buffer, size, "%s%d", kTolvoNamePrefix, HandleNumber(view)), size);
}

int BuildTolvoCommandLine(const char* programFolder, HWND view, const char* launchArgument, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return 0;
    buffer[0] = 0;
    const char* folder = programFolder ? programFolder : "";
    const char* argument = launchArgument ? launchArgument : "";
    int length = static_cast<int>(strlen(folder));
    // The last backslash is found double-byte-aware: a trail byte equal to
    // '\' does not end the folder.
    int endsWithSeparator = length > 0 && FindCharIndex(folder, length, '\\', 0) == length - 1;
    const char* separator = endsWithSeparator || length == 0 ? "" : "\\";
    const char* quote = strchr(folder, ' ') ? "\"" : "";
    // The folder C:\My Apps and the handle 1234 give "C:\My Apps\Tolvo.exe" 1234 and then the
    // argument, with the quotes because of the blank.
    int written = snprintf(buffer, size, "%s%s%s%s.exe%s %d %s", quote, folder, separator, kTolvoNamePrefix, quote,
                           HandleNumber(view), argument);
    if (!Fitted(written, size)) {
        // Emptied, so that a cut command line can never be run by mistake.
        buffer[0] = 0;
        return 0;
    }
    return 1;
}

unsigned char* BuildThumbnailRequestBlock(const char* const* paths, int count, unsigned flags, DWORD* length) {
    if (length)
        *length = 0;
    if (!paths || count < 1 || !length)
        return nullptr;
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (!paths[i])
            return nullptr;
        // Four bytes of flags and one for the terminator: a.gif takes 10 bytes.
        total += 5 + strlen(paths[i]);
    }
    // The length is handed back as a DWORD, so a larger total could not be reported.
    if (total > 0xFFFFFFFFu)
        return nullptr;
    unsigned char* block = static_cast<unsigned char*>(RasMalloc(total));
    if (!block)
        return nullptr;
    unsigned char* at = block;
    for (int i = 0; i < count; ++i) {
        // Lowest byte first, whatever the machine's own order: flags of 1 become 1 0 0 0.
        for (int byte = 0; byte < 4; ++byte)
            *at++ = static_cast<unsigned char>(flags >> (8 * byte));
        size_t n = strlen(paths[i]) + 1;
        memcpy(at, paths[i], n);
        at += n;
    }
    *length = static_cast<DWORD>(total);
    return block;
}

HWND LinkTolvo(HWND view, const char* programFolder, const char* launchArgument) {
    char name[64];
    if (!BuildTolvoWindowName(view, name, sizeof name))
        return nullptr;
    HWND tolvo = FindWindowA(kTolvoClassName, name);
    if (!tolvo) {
        char commandLine[2048];
        if (!BuildTolvoCommandLine(programFolder, view, launchArgument, commandLine, sizeof commandLine))
            return nullptr;
        // WinExec returns once the new process waits for its first message,
        // by which time its window exists.
        if (WinExec(commandLine, SW_SHOW) <= 31)
            return nullptr;
        tolvo = FindWindowA(kTolvoClassName, name);
    }
    LPARAM self = reinterpret_cast<LPARAM>(view);
    // Attach goes first, and each further message is posted only if the one before was. Any
    // failure makes the answer null.
    if (tolvo && !PostMessageA(tolvo, kTolvoAttach, 0, self))
        tolvo = nullptr;
    if (tolvo && !PostMessageA(tolvo, kTolvoSize, kTolvoThumbnailSize, self))
        tolvo = nullptr;
    if (tolvo && !PostMessageA(tolvo, kTolvoBackground, GetSysColor(COLOR_WINDOW), self))
        tolvo = nullptr;
    return tolvo;
}

void SetTolvoProgram(const char* programFolder, const char* launchArgument) {
    // Texts that do not fit with their terminator are refused rather than cut: the folder may have
    // up to 1023 bytes, the argument up to 511. After a refusal, views link to no Tolvo, even if
    // an earlier call had succeeded.
    gProgramKnown = programFolder && strlen(programFolder) < sizeof gProgramFolder &&
                    (!launchArgument || strlen(launchArgument) < sizeof gLaunchArgument);
    if (!gProgramKnown)
        return;
    strcpy(gProgramFolder, programFolder);
    strcpy(gLaunchArgument, launchArgument ? launchArgument : "");
}

HWND LinkViewToTolvo(HWND view) {
    return gProgramKnown ? LinkTolvo(view, gProgramFolder, gLaunchArgument) : nullptr;
}

void CancelTolvo(HWND view, HWND tolvo) {
    if (tolvo)
        PostMessageA(tolvo, kTolvoCancel, 0, reinterpret_cast<LPARAM>(view));
}

int RequestTolvoThumbnails(HWND view, HWND tolvo, const void* block, DWORD length) {
    if (!tolvo || !block || length == 0)
        return 0;
    return VexVMPostMessage(view, tolvo, kTolvoRequest, 0, 0, block, length);
}

void DetachTolvo(HWND view, HWND tolvo) {
    if (tolvo)
        PostMessageA(tolvo, kTolvoDetach, 0, reinterpret_cast<LPARAM>(view));
}
