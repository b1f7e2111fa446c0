/*
 * Imitates a file drop on a window of another process. PostDroppedFiles builds the drop block
 * here, has the target process allocate a block of the same size, copies the bytes across and
 * posts WM_DROPFILES with the remote address. The allocation runs CoTaskMemAlloc on a thread
 * started in that process, whose address there is worked out first.
 */
#include "quenby/tests/gui/dropped_files.h"

#include <shlobj.h>
#include <tlhelp32.h>
#include <wchar.h>

#include "quenby/tests/gui/gui_harness.h"

namespace gui {

namespace {

// The address of CoTaskMemAlloc in the other process: the base of the
// module that holds it there (ole32 may forward it to another module) plus
// the function's offset in that module here.
LPTHREAD_START_ROUTINE RemoteTaskAllocator(DWORD processId) {
    HMODULE ole = LoadLibraryW(L"ole32.dll");
    FARPROC function = ole ? GetProcAddress(ole, "CoTaskMemAlloc") : nullptr;
    HMODULE holder = nullptr;
    wchar_t name[MAX_PATH];
    // Looking the module up by the function's address finds the one that really holds the code,
    // after any forwarding. The reference count stays as it was, so there is nothing to release.
    if (!function ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(function), &holder) ||
        !GetModuleFileNameW(holder, name, MAX_PATH)) {
        return nullptr;
    }
    const wchar_t* baseName = wcsrchr(name, L'\\') ? wcsrchr(name, L'\\') + 1 : name;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    MODULEENTRY32W module = {};
    // Module32FirstW fails unless the size is set beforehand.
    module.dwSize = sizeof module;
    BYTE* remoteBase = nullptr;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
        if (lstrcmpiW(module.szModule, baseName) == 0) {
            remoteBase = module.modBaseAddr;
            break;
        }
    }
    CloseHandle(snapshot);
    if (!remoteBase) {
        return nullptr;
    }
    // The offset carries over only when both processes have loaded the same module file. A
    // function at 0x75012340 in a module at 0x75000000 has offset 0x12340; with a remote base of
    // 0x76000000 it is at 0x76012340.
    ptrdiff_t offset = reinterpret_cast<BYTE*>(function) - reinterpret_cast<BYTE*>(holder);
    return reinterpret_cast<LPTHREAD_START_ROUTINE>(remoteBase + offset);
}

// A block of size bytes in the other process's heap, or null.
void* AllocateInProcess(HANDLE process, DWORD processId, size_t size) {
    LPTHREAD_START_ROUTINE allocator = RemoteTaskAllocator(processId);
    if (!allocator) {
        return nullptr;
    }
    // The allocator takes one pointer-sized argument and returns one value, like a thread routine,
    // so the size travels as the thread's parameter and the result comes back as its exit code.
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, allocator, reinterpret_cast<void*>(size), 0, nullptr);
    if (!thread) {
        return nullptr;
    }
    DWORD block = 0;
    if (WaitForSingleObject(thread, 5000) != WAIT_OBJECT_0 || !GetExitCodeThread(thread, &block)) {
        block = 0;
    }
    CloseHandle(thread);
    return reinterpret_cast<void*>(static_cast<ULONG_PTR>(block));
}

}  // namespace

bool PostDroppedFiles(HWND target, const std::vector<std::string>& paths, POINT point) {
    std::wstring names;
    for (const std::string& path : paths) {
        names += Widen(path);
        names.push_back(L'\0');
    }
    // A second terminator ends the list: "a" and "b" become a, 0, b, 0, 0.
    names.push_back(L'\0');
    std::string block(sizeof(DROPFILES) + names.size() * sizeof(wchar_t), '\0');
    DROPFILES* header = reinterpret_cast<DROPFILES*>(&block[0]);
    // The names start right behind the header, and pFiles is their offset from the start of the
    // block.
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = TRUE;
    memcpy(&block[sizeof(DROPFILES)], names.data(), names.size() * sizeof(wchar_t));

    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process) {
        return false;
    }
    void* remote = AllocateInProcess(process, processId, block.size());
    // The order matters: the message goes out only after the whole block has been written, so the
    // target cannot read it half filled.
    bool posted = remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr) &&
                  PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
    CloseHandle(process);
    return posted;
}

}  // namespace gui
