#pragma once

#include <stddef.h>

// The texts the file commands show, in both interface languages (UTF-8).

// "<path> could not execute." (the path empty when absent).
void FormatOpenFailureText(char* text, size_t size, const char* path, int japanese);
const char* OpenFailureCaption(int japanese);

// The question before opening count files at once.
void FormatViewQuestion(char* text, size_t size, int count, int japanese);
const char* ViewCaption(int japanese);

// The message of Change Source Image without exactly one selected file; it
// always names one file, the number the command works with.
void FormatChangeSourceMessage(char* text, size_t size, int japanese);
const char* ChangeSourceCaption(int japanese);
