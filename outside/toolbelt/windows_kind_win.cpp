#include "outside/toolbelt/toolbelt.h"

// RtlGetVersion tells the true version; GetVersionEx answers what the
// program's manifest claims to support.
typedef LONG(WINAPI* RtlGetVersionProc)(OSVERSIONINFOW*);

static int NtVersionNumber(DWORD major, DWORD minor) {
    if (major >= 10) {
        return 8;
    }
    if (major == 6) {
        return minor >= 3 ? 7 : minor == 2 ? 6 : minor == 1 ? 5 : 4;
    }
    if (major == 5) {
        return minor == 0 ? 2 : 3;
    }
    return 1;
}

static int Windows95FamilyNumber(DWORD minor) {
    return minor >= 90 ? 3 : minor >= 10 ? 2 : 1;
}

int QUENBY_CALL VexGetWindowsKind(void) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    RtlGetVersionProc getVersion =
        ntdll ? reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    if (getVersion && getVersion(&info) == 0) {
        return VEX_KIND_NT_FAMILY | NtVersionNumber(info.dwMajorVersion, info.dwMinorVersion);
    }
    // Without ntdll's call: the Windows 95 family, or an NT too old to say.
    DWORD version = GetVersion();
    DWORD major = LOBYTE(LOWORD(version));
    DWORD minor = HIBYTE(LOWORD(version));
    if (version & 0x80000000u) {
        return VEX_KIND_WINDOWS_95_FAMILY | Windows95FamilyNumber(minor);
    }
    return VEX_KIND_NT_FAMILY | NtVersionNumber(major, minor);
}
