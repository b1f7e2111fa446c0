#pragma once

#include <stdint.h>

// A file size with its unit: "1023 Bytes" ("1023 バイト" in Japanese),
// "1.49 KB", "3.99 GB"; the hundredths are truncated, never rounded.
void FormatSizeText(char* text, int size, uint32_t bytes, int japanese);
