/*
 * Sends a message to a window of this or another process together with a block of data, and
 * unpacks it there. The sending call writes a header and the data into a file mapping, duplicates
 * its handle into the receiver's process and posts that handle as wParam, with a tag derived from
 * it as lParam. The receiving call checks the tag, maps the block, has ReadRelayBlock judge it and
 * copies an accepted one into a heap record. Once posted, the duplicated handle belongs to the
 * receiver, which closes it on acceptance and refusal alike.
 */
#include "outside/relaykit/relaykit.h"

#include <stdint.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relay_receive.h"

namespace {

#if !defined(_WIN64)
// The block layout both ends of the product share.
static_assert(sizeof(RelayHeader) == 28, "a relay header of seven 4-byte fields");
#endif

uintptr_t AsNumber(HWND window) {
    return reinterpret_cast<uintptr_t>(window);
}

LPARAM TagOf(HANDLE handle) {
    return static_cast<LPARAM>(RelayTagOf(reinterpret_cast<uintptr_t>(handle)));
}

// A mapping filled with the header and the data, or null.
HANDLE MakeMapping(const RelayHeader& header, const void* data) {
    // Cannot wrap, because VexVMPostMessage has already bounded length by the header size.
    DWORD total = static_cast<DWORD>(sizeof(RelayHeader)) + header.length;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, total, nullptr);
    if (!mapping)
        return nullptr;
    unsigned char* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, total));
    if (!view) {
        CloseHandle(mapping);
        return nullptr;
    }
    memcpy(view, &header, sizeof header);
    if (header.length > 0)
        memcpy(view + sizeof header, data, header.length);
    // The mapping handle alone keeps the contents, so the view can go before the handle is passed
    // on.
    UnmapViewOfFile(view);
    return mapping;
}

}  // namespace

extern "C" {

RELAYKIT_API int QUENBY_CALL VexVMPrologue(HWND window) {
    return IsWindow(window) ? 1 : 0;
}

RELAYKIT_API int QUENBY_CALL VexVMEpilogue(HWND window) {
    (void)window;
    return 1;
}

RELAYKIT_API int QUENBY_CALL
VexVMPostMessage(HWND from, HWND to, UINT message, WPARAM wParam, LPARAM lParam, const void* data, DWORD length) {
    if (!IsWindow(to) || (length > 0 && !data) || length > 0xFFFFFFFFu - sizeof(RelayHeader))
        return 0;
    DWORD processId = 0;
    GetWindowThreadProcessId(to, &processId);
    // The window can vanish after the IsWindow check; the id then stays 0.
    if (processId == 0)
        return 0;

    RelayHeader header = {kRelayMagic, message, AsNumber(to), AsNumber(from), wParam, lParam, length};
    HANDLE mapping = MakeMapping(header, data);
    if (!mapping)
        return 0;

    HANDLE self = GetCurrentProcess();
    // GetCurrentProcess gives a pseudo handle that needs no closing, which is why only an opened
    // receiver is closed at the end.
    HANDLE receiver = processId == GetCurrentProcessId() ? self : OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId);
    if (!receiver) {
        CloseHandle(mapping);
        return 0;
    }
    HANDLE remote = nullptr;
    BOOL duplicated = DuplicateHandle(self, mapping, receiver, &remote, 0, FALSE, DUPLICATE_SAME_ACCESS);
    // The receiver's duplicate keeps the mapping alive by itself, so the sender's own handle goes
    // whether or not the duplication worked.
    CloseHandle(mapping);
    int posted = 0;
    if (duplicated) {
        posted = PostMessageA(to, message, reinterpret_cast<WPARAM>(remote), TagOf(remote)) ? 1 : 0;
        // A message that was never posted would leave the mapping alive in
        // the receiver for good.
        if (!posted)
            DuplicateHandle(receiver, remote, nullptr, nullptr, 0, FALSE, DUPLICATE_CLOSE_SOURCE);
    }
    if (receiver != self)
        CloseHandle(receiver);
    return posted;
}

RELAYKIT_API int QUENBY_CALL
VexVMTranslateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VexVMRecord** record) {
    if (!record)
        return 0;
    *record = nullptr;
    HANDLE mapping = reinterpret_cast<HANDLE>(wParam);
    // A wParam that does not match its tag is left untouched: it may be any number, or a handle
    // with another owner.
    if (!mapping || lParam != TagOf(mapping))
        return 0;
    const unsigned char* view = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (!view)
        return 0;
    MEMORY_BASIC_INFORMATION region;
    RelayHeader header;
    // The region is counted in whole pages: 3 bytes of data behind a 28-byte header give 4096 with
    // 4 KB pages. A failed query counts as 0 bytes, which is judged foreign.
    size_t regionSize = VirtualQuery(view, &region, sizeof region) < sizeof region ? 0 : region.RegionSize;
    RelayBlock judged = ReadRelayBlock(view, regionSize, AsNumber(window), message, &header);
    if (judged == RelayBlock::kForeign) {
        UnmapViewOfFile(view);
        return 0;
    }
    // From here on the handle is one of ours: whatever the answer, this
    // message's mapping is released.
    int answer = 0;
    if (judged == RelayBlock::kAccepted) {
        VexVMRecord* made = static_cast<VexVMRecord*>(RasMalloc(sizeof(VexVMRecord) + header.length));
        if (made) {
            made->length = header.length;
            made->data = header.length > 0 ? made + 1 : nullptr;
            made->from = reinterpret_cast<HWND>(header.from);
            made->wParam = header.wParam;
            made->lParam = header.lParam;
            if (header.length > 0)
                memcpy(made + 1, view + sizeof header, header.length);
            *record = made;
            answer = 1;
        }
    }
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return answer;
}

}  // extern "C"
