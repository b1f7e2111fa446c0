#pragma once

#include <stdint.h>

// Exact area averaging of a picture that arrives row by row, in any order:
// each target pixel becomes the mean of the source area it covers. Rows are
// added as they stream out of a decoder, so the full picture is never held.

namespace bitmill {

class AreaReducer {
  public:
    AreaReducer() = default;
    ~AreaReducer();
    AreaReducer(const AreaReducer&) = delete;
    AreaReducer& operator=(const AreaReducer&) = delete;

    // Reduces sourceWidth x sourceHeight to targetWidth x targetHeight, the
    // target no larger than the source in either direction. False when memory
    // ran out.
    bool Start(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    // Row y (0 is the top) as blue, green, red triples, the whole width.
    void AddRow(int y, const uint8_t* bgr);
    // count pixels of row y at columns x0, x0 + step, ... (interlace passes,
    // tiles). Every source pixel must be added exactly once in all.
    void AddPixels(int y, int x0, int step, const uint8_t* bgr, int count);

    // Row y all of one colour (blue, green, red).
    void AddUniformRow(int y, const uint8_t* bgr);

    // Writes the reduced picture into a 24-bit block of the target size.
    void WriteTo(void* block) const;

    // The memory Start takes for a reduction of this size.
    static uint64_t BytesFor(int sourceWidth, int targetWidth, int targetHeight);

  private:
    void AddLine(int y);

    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    // Across: target column of each source column and the share of the
    // source pixel (in 1/targetWidth units of a source pixel) that falls
    // into it; the rest falls into the next column.
    int* column_ = nullptr;
    uint32_t* columnShare_ = nullptr;
    // Source columns of each target column: first index and count.
    int* firstColumn_ = nullptr;
    int* columnCount_ = nullptr;
    // The weights of the first and the last of them (the others weigh
    // targetWidth each).
    uint32_t* firstWeight_ = nullptr;
    uint32_t* lastWeight_ = nullptr;
    uint64_t* line_ = nullptr;  // one source row reduced across, 3 a target pixel
    uint64_t* sum_ = nullptr;   // weighted sums of every target pixel, 3 a pixel
};

}  // namespace bitmill
