#pragma once

#include <stdio.h>

// The whole command-line front: parses the arguments after the program
// name, runs the engine and prints to out and err. Answers the exit status:
// 0 when the run went through, 1 when it did not, 2 for bad usage.
int RunCli(int argc, const char* const* argv, FILE* out, FILE* err);
