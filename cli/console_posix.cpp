/*
 * Backs the console calls with POSIX signals and isatty; the code page and binary mode calls are
 * empty, as output bytes pass through unchanged here.
 */
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "cli/console.h"

namespace {

volatile sig_atomic_t gInterrupted = 0;

// Does nothing but store one sig_atomic_t, since a signal can interrupt other code at any point.
void OnInterrupt(int) {
    gInterrupted = 1;
}

}  // namespace

void WatchInterrupt() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
    return gInterrupted != 0;
}

bool StderrIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

void PrepareConsole() {}

void UseBinaryOutput(FILE*) {}

void WriteOutput(FILE* out, const std::string& text) {
    fwrite(text.data(), 1, text.size(), out);
    fflush(out);
}
