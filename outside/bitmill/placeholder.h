#pragma once

namespace bitmill {

// The small block given for a file that is no picture or cannot be decoded:
// 32 x 32, 24-bit, light grey with a darker frame. Null when memory ran out.
void* NewPlaceholderBlock();

constexpr int kPlaceholderSide = 32;

}  // namespace bitmill
