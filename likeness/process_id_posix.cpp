#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "likeness/process_id.h"

unsigned long CurrentProcessNumber() {
    return static_cast<unsigned long>(getpid());
}

bool ProcessIsRunning(unsigned long number) {
    pid_t pid = static_cast<pid_t>(number);
    if (pid <= 0 || static_cast<unsigned long>(pid) != number) {
        return false;
    }
    // A process of another user answers EPERM: it runs all the same.
    return kill(pid, 0) == 0 || errno == EPERM;
}
