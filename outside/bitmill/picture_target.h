#pragma once

#include <stdint.h>

#include "outside/bitmill/area_reducer.h"
#include "outside/bitmill/decode.h"

// Where a decoder puts its rows: a whole picture block, or an area reduction
// that takes the rows as they stream, so a reduced decode never holds the
// full picture.

namespace bitmill {

class PictureTarget {
  public:
    explicit PictureTarget(const DecodeOptions& options) : options_(options) {}
    ~PictureTarget();
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

    // The size and depth the decoder delivers: 24 bits, or 1, 4 or 8 bits
    // with colorCount palette entries (set through ColorTable before any
    // row). decoderBytes: what the decoder and its codec will hold beside
    // the target for this picture (their row buffers), allocated only after
    // Begin answered kOk.
    // kRefused beyond the limits and when the target's buffers and the
    // decoder's would exceed the memory budget, kNoMemory when a small block
    // cannot be had.
    DecodeStatus Begin(int64_t width, int64_t height, int bitCount, int colorCount, uint64_t decoderBytes = 0);

    // The colour table of a palette picture, 4 bytes an entry.
    uint8_t* ColorTable() { return colorTable_; }

    // Row y (0 is the top) to be written in full, whole width, in the
    // delivered depth; valid until RowDone(y). Up to kOpenRows rows may be
    // open at once, as long as they are consecutive.
    uint8_t* Row(int y);
    void RowDone(int y);
    static constexpr int kOpenRows = 16;

    // Row y of an 8-bit picture all of colour index.
    void FillRow(int y, uint8_t index);

    // Whether Begin with this size keeps the whole picture rather than
    // reducing it as the rows come.
    bool KeepsWhole(int64_t width, int64_t height) const;

    // When the target keeps the whole picture (no reduction), its pixels:
    // rows bottom-up, RowStride bytes apart, which a decoder may write all
    // at once instead of row by row. Null when the target reduces.
    uint8_t* WholePixels();

    // 24-bit pixels of row y at columns x0, x0 + step, ... (interlace passes,
    // tiles). Every pixel must be delivered once, by Row or by PutPixels.
    void PutPixels(int y, int x0, int step, const uint8_t* bgr, int count);

    // Hands the picture to picture->block: the whole picture, or the reduced
    // one. kNoMemory when the last block cannot be had.
    DecodeStatus Finish(DecodedPicture* picture);

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    const DecodeOptions& options_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 24;
    int colorCount_ = 0;
    int finalWidth_ = 0;
    int finalHeight_ = 0;
    void* block_ = nullptr;  // the whole picture when it is kept
    AreaReducer reducer_;
    bool reducing_ = false;
    uint8_t* rows_ = nullptr;  // open rows of a reduction
    uint8_t* bgr_ = nullptr;   // one palette row expanded
    size_t rowBytes_ = 0;
    uint8_t* colorTable_ = nullptr;
    uint8_t ownTable_[256 * 4] = {};
};

// The size a reduced decode gives for a delivered picture of width x height:
// the asked size itself for an exact reduction, else the smallest size of at
// least the asked one (or the picture's own where that is smaller) with the
// picture's aspect ratio. The picture's own size when nothing is asked.
void ReducedSizeOf(const DecodeOptions& options, int width, int height, int* outWidth, int* outHeight);

}  // namespace bitmill
