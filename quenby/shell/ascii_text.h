#pragma once

// 1 when the texts are equal with the ASCII letters folded (bytes compared
// unsigned; other characters must match exactly), else 0.
int EqualsIgnoringAsciiCase(const char* a, const char* b);
