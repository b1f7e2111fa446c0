#pragma once

// A new 24-bit copy of the BMIF block whose colours are those of the system
// palette, or null. The caller frees it with RasFree.
void* MapToSystemPalette(const void* block);
