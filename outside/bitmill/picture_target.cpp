/*
 * Takes a decoder's rows and ends with one picture block, by one of two paths that Begin chooses.
 * Either the rows land directly in a full-size block, or they pass through a small ring of open
 * rows into the area reducer. The decoder calls Begin, fills the colour table for a palette
 * picture, delivers the rows and then calls Finish. Whatever Finish has not handed over is freed
 * by the destructor.
 */
#include "outside/bitmill/picture_target.h"

#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/resize.h"

namespace bitmill {

void ReducedSizeOf(const DecodeOptions& options, int width, int height, int* outWidth, int* outHeight) {
    *outWidth = width;
    *outHeight = height;
    if (options.reduceWidth <= 0 || options.reduceHeight <= 0)
        return;
    if (options.exactReduce) {
        *outWidth = options.reduceWidth;
        *outHeight = options.reduceHeight;
        return;
    }
    // The need is capped at the picture's own size, so this path never enlarges. For 4000 x 3000
    // with 800 x 800 asked, 800 * 3000 is less than 800 * 4000, so the height decides: h = 800 and
    // w = 1066.67 rounded up to 1067. Rounding up keeps the result from falling below the need.
    int64_t needWidth = options.reduceWidth < width ? options.reduceWidth : width;
    int64_t needHeight = options.reduceHeight < height ? options.reduceHeight : height;
    int64_t w, h;
    // The direction that needs the larger share of the picture decides.
    if (needWidth * height >= needHeight * width) {
        w = needWidth;
        h = (int64_t(height) * needWidth + width - 1) / width;
    } else {
        h = needHeight;
        w = (int64_t(width) * needHeight + height - 1) / height;
    }
    *outWidth = int(w < 1 ? 1 : w > width ? width : w);
    *outHeight = int(h < 1 ? 1 : h > height ? height : h);
}

PictureTarget::~PictureTarget() {
    RasFree(block_);
    free(rows_);
    free(bgr_);
}

DecodeStatus PictureTarget::Begin(int64_t width, int64_t height, int bitCount, int colorCount, uint64_t decoderBytes) {
    // A target that already holds a block or is reducing refuses a second Begin.
    if (block_ || reducing_ || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) ||
        !SizeWithinLimits(width, height, bitCount) || decoderBytes > kDecodeBudgetBytes)
        return DecodeStatus::kRefused;
    width_ = int(width);
    height_ = int(height);
    bitCount_ = bitCount;
    colorCount_ = bitCount <= 8 ? colorCount : 0;
    ReducedSizeOf(options_, width_, height_, &finalWidth_, &finalHeight_);
    if (KeepsWhole(width, height)) {
        // The whole picture is kept (and enlarged at the end where an exact
        // size larger than the picture was asked).
        DecodeStatus status = NewPictureBlock(width_, height_, bitCount, colorCount_, &block_, decoderBytes);
        if (status == DecodeStatus::kOk)
            colorTable_ = ColorTableOf(block_);
        return status;
    }
    // The open rows, a palette row expanded and the reduction's tables: a
    // picture of a few rows of huge width needs them large.
    uint64_t rowBytes = (uint64_t(width_) * uint64_t(bitCount) + 7) / 8;
    // The sum is checked before anything is allocated, and the decoder's own bytes count against
    // the same budget.
    uint64_t held = rowBytes * kOpenRows + (bitCount <= 8 ? uint64_t(width_) * 3 : 0) +
                    AreaReducer::BytesFor(width_, finalWidth_, finalHeight_);
    if (held + decoderBytes > kDecodeBudgetBytes)
        return DecodeStatus::kRefused;
    rowBytes_ = size_t(rowBytes);
    rows_ = static_cast<uint8_t*>(malloc(rowBytes_ * kOpenRows));
    if (bitCount <= 8)
        bgr_ = static_cast<uint8_t*>(malloc(size_t(width_) * 3));
    if (!rows_ || (bitCount <= 8 && !bgr_) || !reducer_.Start(width_, height_, finalWidth_, finalHeight_))
        return DecodeStatus::kNoMemory;
    // No block exists yet to hold a palette, so the decoder fills the target's own table, which
    // RowDone and FillRow read.
    colorTable_ = ownTable_;
    reducing_ = true;
    return DecodeStatus::kOk;
}

uint8_t* PictureTarget::Row(int y) {
    if (!reducing_)
        return RowOf(block_, y);
    // The rows share a ring of kOpenRows slots: row 16 reuses the slot of row 0, so row 0 must be
    // done before row 16 is written.
    return rows_ + size_t(y % kOpenRows) * rowBytes_;
}

void PictureTarget::RowDone(int y) {
    if (!reducing_)
        return;
    const uint8_t* row = Row(y);
    if (bitCount_ == 24) {
        reducer_.AddRow(y, row);
        return;
    }
    // Packed pixels run from the high bits down: at 4 bits, x = 0 is the upper half of the byte,
    // and at 1 bit, x = 0 is bit 7.
    for (int x = 0; x < width_; ++x) {
        uint8_t* out = bgr_ + size_t(x) * 3;
        int index = bitCount_ == 8   ? row[x]
                    : bitCount_ == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                     : (row[x >> 3] >> (7 - (x & 7))) & 1;
        if (index < colorCount_) {
            memcpy(out, colorTable_ + size_t(index) * 4, 3);
        } else {
            // An index past the table shows black, as in a kept block.
            out[0] = out[1] = out[2] = 0;
        }
    }
    reducer_.AddRow(y, bgr_);
}

bool PictureTarget::KeepsWhole(int64_t width, int64_t height) const {
    int finalWidth, finalHeight;
    ReducedSizeOf(options_, int(width), int(height), &finalWidth, &finalHeight);
    // Reduction needs one side smaller and neither larger. An exact 50 x 200 from 100 x 100
    // therefore keeps the whole picture, and Finish resizes it.
    return !(finalWidth <= width && finalHeight <= height && (finalWidth < width || finalHeight < height));
}

uint8_t* PictureTarget::WholePixels() {
    return reducing_ || !block_ ? nullptr : PixelsOf(block_);
}

void PictureTarget::FillRow(int y, uint8_t index) {
    if (bitCount_ != 8 || y < 0 || y >= height_)
        return;
    if (!reducing_) {
        memset(RowOf(block_, y), index, size_t(width_));
        return;
    }
    uint8_t bgr[3] = {0, 0, 0};
    if (index < colorCount_)
        memcpy(bgr, colorTable_ + size_t(index) * 4, 3);
    reducer_.AddUniformRow(y, bgr);
}

void PictureTarget::PutPixels(int y, int x0, int step, const uint8_t* bgr, int count) {
    // The last column is computed in 64 bits so that it cannot overflow: x0 = 5, step = 8, count =
    // 3 ends at column 21 and needs a width of at least 22. A run that does not fit is dropped
    // whole.
    if (bitCount_ != 24 || y < 0 || y >= height_ || x0 < 0 || step < 1 || count <= 0 ||
        int64_t(x0) + int64_t(count - 1) * step >= width_)
        return;
    if (reducing_) {
        reducer_.AddPixels(y, x0, step, bgr, count);
        return;
    }
    uint8_t* row = RowOf(block_, y);
    for (int i = 0; i < count; ++i)
        memcpy(row + size_t(x0 + i * step) * 3, bgr + size_t(i) * 3, 3);
}

DecodeStatus PictureTarget::Finish(DecodedPicture* picture) {
    if (reducing_) {
        void* block = NewBlock(finalWidth_, finalHeight_, 24, 0, true);
        if (!block)
            return DecodeStatus::kNoMemory;
        reducer_.WriteTo(block);
        picture->block = block;
        return DecodeStatus::kOk;
    }
    if (!block_)
        return DecodeStatus::kRefused;
    if (finalWidth_ != width_ || finalHeight_ != height_) {
        ClearRowPadding(block_);
        void* resized = ResizeToBgr(block_, finalWidth_, finalHeight_, true);
        if (!resized)
            return DecodeStatus::kNoMemory;
        // The full block is released only once the resized one exists; after a failure it stays
        // with the target.
        RasFree(block_);
        block_ = resized;
    }
    picture->block = block_;
    // Ownership passes to the picture, so the destructor must no longer see the block.
    block_ = nullptr;
    return DecodeStatus::kOk;
}

}  // namespace bitmill
