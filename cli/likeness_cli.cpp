// likeness-cli: the similarity engine from the command line.

#include <stdio.h>

#include "cli/cli_run.h"
#include "cli/console.h"

int main(int argc, char** argv) {
    PrepareConsole();
    return RunCli(argc - 1, argv + 1, stdout, stderr);
}
