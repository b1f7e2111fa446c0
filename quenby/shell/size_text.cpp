/*
 * Picks the largest unit that the size reaches and prints whole units and hundredths by integer
 * arithmetic; sizes below 1024 go out as a plain byte count.
 */
#include "quenby/shell/size_text.h"

#include <stdio.h>

#include "quenby/shell/panel_texts.h"

void FormatSizeText(char* text, int size, uint32_t bytes, int japanese) {
    if (!text || size <= 0) {
        return;
    }
    struct Unit {
        uint32_t bytes;
        const char* name;
    };
    static const Unit kUnits[] = {{1073741824u, "GB"}, {1048576u, "MB"}, {1024u, "KB"}};
    // Largest unit first, so the first match is the right one: 1536 gives 1 and 512 * 100 / 1024 =
    // 50, "1.50 KB".
    for (const Unit& unit : kUnits) {
        if (bytes >= unit.bytes) {
            // In 64 bits: the remainder times 100 passes 32 bits for GB.
            uint64_t hundredths = static_cast<uint64_t>(bytes % unit.bytes) * 100 / unit.bytes;
            snprintf(text, size, "%u.%02u %s", bytes / unit.bytes, static_cast<unsigned>(hundredths), unit.name);
            return;
        }
    }
    snprintf(text, size, japanese ? kByteCountFormat.japanese : kByteCountFormat.english, bytes);
}
