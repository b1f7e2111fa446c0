// relaykit_bench [rounds]: round trips of relayed blocks of several sizes
// through relaykit_echo in a second process; prints the time per round trip
// and the throughput (each block crosses twice).

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "outside/relaykit/tests/relay_echo_messages.h"
#include "testsupport/posted_messages.h"

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The cast comes before the division, so fractions of a second are kept.
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which the next check turns into one round.
    int rounds = argc > 1 ? atoi(argv[1]) : 20;
    if (rounds < 1)
        rounds = 1;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "RelayBenchClass";
    RegisterClassA(&windowClass);
    // A message-only window: it is never shown and serves only to receive the echo's messages.
    HWND window =
        CreateWindowA("RelayBenchClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);

    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    // Cuts after the last backslash and keeps it, so the echo program is looked for beside this
    // one.
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    // The path is quoted because the folder may contain spaces. The window handle follows as a
    // decimal number.
    std::string command = "\"" + folder + "relaykit_echo.exe\" " + std::to_string(reinterpret_cast<uintptr_t>(window));
    // CreateProcessA takes a writable command line, hence the copy with its own terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    MSG message;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) ||
        !WaitForPostedMessage(window, kEchoReady, 20000, &message)) {
        fprintf(stderr, "relaykit_echo did not start\n");
        return 1;
    }
    // The ready message carries the echo's window in lParam.
    HWND echo = reinterpret_cast<HWND>(message.lParam);

    const DWORD sizes[] = {16, 4096, 65536, 1 << 20, 5 << 20};
    printf("%10s %8s %14s %12s\n", "bytes", "rounds", "ms per round", "MB/s");
    for (DWORD size : sizes) {
        // Built before the clock starts, so that filling it is not measured.
        std::string block(size, 'q');
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < rounds; ++i) {
            VexVMPostMessage(window, echo, kEchoRequest, 0, 0, block.data(), size);
            VexVMRecord* record = nullptr;
            // Each answer is awaited before the next request, so only one block is under way at a
            // time.
            if (!WaitForPostedMessage(window, kEchoAnswer, 20000, &message) ||
                !VexVMTranslateMessage(window, kEchoAnswer, message.wParam, message.lParam, &record)) {
                fprintf(stderr, "round trip of %lu bytes failed\n", static_cast<unsigned long>(size));
                return 1;
            }
            // Each translated record is freed by this side, within the measured time.
            RasFree(record);
        }
        QueryPerformanceCounter(&end);
        double seconds = Seconds(start, end);
        // A megabyte is 1e6 bytes here: 20 rounds of 65536 bytes in 0.1 s give 5 ms per round and
        // 26.2 MB/s.
        printf("%10lu %8d %14.3f %12.1f\n", static_cast<unsigned long>(size), rounds, seconds * 1000 / rounds,
               2.0 * size * rounds / seconds / 1e6);
    }
    PostMessageA(echo, kEchoQuit, 0, 0);
    // Waits at most 5 seconds; closing the handles afterwards does not end the other process.
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return 0;
}
