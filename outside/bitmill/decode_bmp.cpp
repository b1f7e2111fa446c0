// The layer's own BMP reader: core and info headers up to V5, 1 to 32 bits,
// RLE4 and RLE8, bit fields. Every offset is checked against the file.

#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {
namespace {

// Turns a BMP held in memory into a picture block. ReadInfo reduces the header variants to one
// BmpInfo, and ReadBmp checks that against the file size before it calls Begin on the target and
// fills the colour table. Pixels then take one of three ways: run-length data through DecodeRle,
// palette and 24-bit rows by plain copy, 16- and 32-bit rows through channel masks and ComposeRow.
// Rows are opened with Row and closed with RowDone, and Finish runs only after a status of kOk.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Built from single bytes, so the address needs no alignment and the host's byte order does not
// matter: 0x34, 0x12 gives 0x1234.
uint32_t Little16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Little32(const uint8_t* p) {
    return Little16(p) | Little16(p + 2) << 16;
}

struct BmpInfo {
    // Both sides are 64-bit so that negating a height of -2^31 cannot overflow; they become int
    // only after SizeWithinLimits has passed them.
    int64_t width = 0;
    int64_t height = 0;  // positive
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    // Entries in the colour table; 0 for depths above 8 bits, which have none.
    int colors = 0;
    size_t paletteAt = 0;
    int paletteEntryBytes = 4;
    size_t pixelsAt = 0;
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;
};

bool ReadInfo(const EncodedData& data, BmpInfo* info) {
    const uint8_t* b = data.bytes;
    // The 14-byte file header plus the smallest info header; this also covers the reads at offsets
    // 10 and 14 below.
    if (data.size < 14 + 12)
        return false;
    uint32_t infoSize = Little32(b + 14);
    // From here on, a field that lies inside infoSize also lies inside the file, so the later
    // tests on infoSize double as bounds checks.
    if (infoSize < 12 || infoSize > data.size - 14)
        return false;
    info->pixelsAt = Little32(b + 10);
    const uint8_t* h = b + 14;
    if (infoSize == 12) {
        info->width = Little16(h + 4);
        // The sign is kept here as well, so a negative height in the short header also means rows
        // stored from the top.
        info->height = int16_t(Little16(h + 6));
        info->bitCount = int(Little16(h + 10));
        info->paletteEntryBytes = 3;
    } else {
        // The bit count ends at byte 16 of the header, the last field that must be present; the
        // later ones are read only if infoSize reaches them.
        if (infoSize < 16)
            return false;
        info->width = int32_t(Little32(h + 4));
        info->height = int32_t(Little32(h + 8));
        info->bitCount = int(Little16(h + 14));
        info->compression = infoSize >= 20 ? Little32(h + 16) : kRgb;
        if (infoSize >= 32) {
            info->xPelsPerMeter = int(int32_t(Little32(h + 24)));
            info->yPelsPerMeter = int(int32_t(Little32(h + 28)));
        }
        // Capped while still unsigned: a count of 0xFFFFFFFF would otherwise turn into -1 as an
        // int.
        info->colors = infoSize >= 36 ? int(Little32(h + 32) > 256 ? 256 : Little32(h + 32)) : 0;
        if (infoSize >= 52) {
            for (int i = 0; i < 3; ++i)
                info->masks[i] = Little32(h + 40 + i * 4);
            if (infoSize >= 56)
                info->masks[3] = Little32(h + 52);
        } else if (info->compression == kBitFields || info->compression == kAlphaBitFields) {
            // The masks follow a 40-byte header.
            int count = info->compression == kAlphaBitFields ? 4 : 3;
            // These masks lie beyond infoSize and need a bounds check of their own: three masks
            // after a 40-byte header need 14 + 40 + 12 = 66 bytes.
            if (data.size < 14 + infoSize + 4 * size_t(count))
                return false;
            for (int i = 0; i < count; ++i)
                info->masks[i] = Little32(h + infoSize + i * 4);
            // Counts the masks as part of the header, so that paletteAt below lands after them.
            infoSize += 4 * count;
        }
    }
    if (info->height < 0) {
        info->topDown = true;
        info->height = -info->height;
    }
    if (info->bitCount <= 8) {
        int full = info->bitCount == 1 || info->bitCount == 4 || info->bitCount == 8 ? 1 << info->bitCount : 0;
        if (!full)
            return false;
        // Zero stands for a full table, and a larger count is cut to what the depth can index: 20
        // colours at 4 bits become 16.
        if (info->colors == 0 || info->colors > full)
            info->colors = full;
    } else {
        info->colors = 0;
    }
    info->paletteAt = 14 + infoSize;
    // A table shorter than the depth allows ends where the pixels begin.
    if (info->colors > 0 && info->pixelsAt > info->paletteAt) {
        // With the table at 54, pixels at 70 and 4-byte entries, room is 4, so an 8-bit file keeps
        // 4 colours instead of 256. A room of 0 leaves the count alone.
        size_t room = (info->pixelsAt - info->paletteAt) / size_t(info->paletteEntryBytes);
        if (room >= 1 && room < size_t(info->colors))
            info->colors = int(room);
    }
    return info->bitCount == 1 || info->bitCount == 4 || info->bitCount == 8 || info->bitCount == 16 ||
           info->bitCount == 24 || info->bitCount == 32;
}

// Bit position and width of a channel mask, for scaling to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    uint32_t mask = 0;
};

// Finds the lowest set bit, then the length of the run of ones from there: 0x03E0 gives shift 5
// and bits 5. An empty mask returns early with bits 0, since the first loop would find no bit to
// stop at.
Channel ChannelOf(uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    // The limit of 32 comes first because shifting a 32-bit value by 32 is undefined; a mask of
    // 0xFF000000 reaches it.
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

uint8_t Expand(uint32_t pixel, const Channel& c) {
    if (!c.bits)
        return 0;
    uint32_t v = (pixel & c.mask) >> c.shift;
    // Wide channels keep their top 8 bits: 1023 in a 10-bit channel becomes 255.
    if (c.bits >= 8)
        return uint8_t(v >> (c.bits - 8));
    // Scales with rounding so that the largest value maps to 255: for 5 bits, 31 gives 7920 / 31 =
    // 255 and 16 gives 4095 / 31 = 132.
    return uint8_t((v * 255 + ((1u << c.bits) - 1) / 2) / ((1u << c.bits) - 1));
}

// Writers that leave the alpha bits at zero mean an opaque picture, not an
// invisible one.
bool AllAlphaZero(const EncodedData& data, const BmpInfo& info, size_t stride, const Channel& alpha) {
    // Reads whole rows without bounds checks, so it must run after ReadBmp has compared the pixel
    // data with stride and height. Only 16- and 32-bit pictures get here.
    int bytes = info.bitCount / 8;
    for (int64_t y = 0; y < info.height; ++y) {
        const uint8_t* row = data.bytes + info.pixelsAt + stride * size_t(y);
        for (int64_t x = 0; x < info.width; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(bytes);
            uint32_t pixel = bytes == 2 ? Little16(p) : Little32(p);
            if (pixel & alpha.mask)
                return false;
        }
    }
    return true;
}

// RLE4 and RLE8 as 8-bit index rows, one open at a time: the runs go up the
// picture and never back. Pixels the runs skip show index 0.
DecodeStatus DecodeRle(const EncodedData& data,
                       const BmpInfo& info,
                       const DecodeOptions& options,
                       PictureTarget* target) {
    const uint8_t* p = data.bytes + info.pixelsAt;
    const uint8_t* end = data.bytes + data.size;
    int width = int(info.width), height = int(info.height);
    bool four = info.compression == kRle4;
    int x = 0, y = 0;  // y counts rows from the bottom, as the runs do
    // The first run belongs to the bottom row. Each row is cleared on opening, which gives skipped
    // pixels their index 0.
    uint8_t* row = target->Row(height - 1);
    memset(row, 0, size_t(width));
    // Closes the open row and the rows a jump skips, and opens row `to`
    // (none past the top).
    auto moveTo = [&](int to) {
        // With height 10, y 2 and to 5, this closes output row 7, fills rows 6 and 5, and opens
        // row 4.
        target->RowDone(height - 1 - y);
        for (int skipped = y + 1; skipped < to && skipped < height; ++skipped)
            target->FillRow(height - 1 - skipped, 0);
        y = to;
        if (y < height) {
            row = target->Row(height - 1 - y);
            memset(row, 0, size_t(width));
        }
    };
    // The rows above the last one the runs reach.
    auto finish = [&]() {
        if (y < height)
            moveTo(height);
        return DecodeStatus::kOk;
    };
    while (p + 2 <= end) {
        uint8_t count = p[0], value = p[1];
        p += 2;
        if (count) {
            // A run that passes the right edge is clipped, not wrapped. In RLE4 the two nibbles
            // alternate, high one first: count 5 with 0x3A writes 3, 10, 3, 10, 3.
            for (int i = 0; i < count && x < width; ++i, ++x)
                row[x] = four ? ((i & 1) ? (value & 15) : (value >> 4)) : value;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            moveTo(y + 1);
            // Ending the top row completes the picture even without an end mark; no row is open
            // any more, so the loop must not go on.
            if (y >= height)
                return DecodeStatus::kOk;
            if ((y & 15) == 0 && !options.poller->GoOn())
                return DecodeStatus::kStopped;
        } else if (value == 1) {  // end of picture
            return finish();
        } else if (value == 2) {  // delta
            if (p + 2 > end)
                return DecodeStatus::kRefused;
            // x may now lie past the right edge; the x < width tests in both run loops keep that
            // from writing anything.
            x += p[0];
            int dy = p[1];
            p += 2;
            if (dy) {
                moveTo(y + dy);
                if (y >= height)
                    return DecodeStatus::kOk;
                if (!options.poller->GoOn())
                    return DecodeStatus::kStopped;
            }
        } else {  // literal run of value pixels, padded to 16 bits
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            // Checked for the padded length before any pixel is read. Five RLE4 pixels take 3
            // bytes, padded to 4.
            if (size_t(end - p) < padded)
                return DecodeStatus::kRefused;
            for (int i = 0; i < value && x < width; ++i, ++x)
                row[x] = four ? ((i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4)) : p[i];
            p += padded;
        }
    }
    // Runs that end without their end mark: the file is truncated.
    return DecodeStatus::kRefused;
}

DecodeStatus ReadBmp(const EncodedData& data,
                     const DecodeOptions& options,
                     PictureTarget* target,
                     DecodedPicture* picture) {
    BmpInfo info;
    if (!ReadInfo(data, &info))
        return DecodeStatus::kRefused;
    bool rle = info.compression == kRle8 || info.compression == kRle4;
    if (rle && info.bitCount != (info.compression == kRle8 ? 8 : 4))
        return DecodeStatus::kRefused;
    if (rle && info.topDown)
        return DecodeStatus::kRefused;
    bool fields = info.compression == kBitFields || info.compression == kAlphaBitFields;
    if (!rle && !fields && info.compression != kRgb)
        return DecodeStatus::kRefused;
    if (fields && info.bitCount != 16 && info.bitCount != 32)
        return DecodeStatus::kRefused;
    if (!SizeWithinLimits(info.width, info.height, 24))
        return DecodeStatus::kRefused;
    size_t paletteBytes = size_t(info.colors) * size_t(info.paletteEntryBytes);
    // The offset is compared first, because the unsigned subtraction after it would wrap if the
    // table began past the end of the file.
    if (info.paletteAt > data.size || data.size - info.paletteAt < paletteBytes || info.pixelsAt >= data.size)
        return DecodeStatus::kRefused;
    size_t stride = RowStride(info.width, info.bitCount);
    // Dividing avoids a product of stride and height that could overflow. Run-length data has no
    // fixed size, so DecodeRle checks it as it reads.
    if (!rle && (data.size - info.pixelsAt) / stride < size_t(info.height))
        return DecodeStatus::kRefused;  // truncated pixel data

    int width = int(info.width), height = int(info.height);
    bool palette = info.bitCount <= 8;
    // Uncompressed palette rows keep their depth, runs are unpacked to one byte per pixel, and
    // everything else comes out as 24-bit.
    int outBits = palette ? (rle ? 8 : info.bitCount) : 24;
    DecodeStatus status = target->Begin(width, height, outBits, palette ? info.colors : 0);
    if (status != DecodeStatus::kOk)
        return status;
    picture->fullWidth = width;
    picture->fullHeight = height;
    picture->xPelsPerMeter = info.xPelsPerMeter > 0 ? info.xPelsPerMeter : 0;
    picture->yPelsPerMeter = info.yPelsPerMeter > 0 ? info.yPelsPerMeter : 0;
    if (palette) {
        uint8_t* table = target->ColorTable();
        const uint8_t* source = data.bytes + info.paletteAt;
        for (int i = 0; i < info.colors; ++i) {
            // Takes the three colour bytes in file order from entries of 3 or 4 bytes and sets the
            // fourth output byte to zero.
            memcpy(table + i * 4, source + size_t(i) * size_t(info.paletteEntryBytes), 3);
            table[i * 4 + 3] = 0;
        }
    }
    if (rle)
        return DecodeRle(data, info, options, target);

    Channel channels[4];
    if (!palette) {
        uint32_t masks[4] = {info.masks[0], info.masks[1], info.masks[2], info.masks[3]};
        if (!fields) {
            if (info.bitCount == 16)
                masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
            else
                masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
            // Plain 32-bit rows keep an unused fourth byte, not alpha.
            masks[3] = 0;
        }
        for (int i = 0; i < 4; ++i)
            channels[i] = ChannelOf(masks[i]);
        // The reset leaves bits at 0, which makes the row loop below use 255 for alpha.
        if (channels[3].bits && AllAlphaZero(data, info, stride, channels[3]))
            channels[3] = Channel();
    }
    uint8_t rgba[4 * 64];
    for (int y = 0; y < height; ++y) {
        if ((y & 63) == 0 && !options.poller->GoOn())
            return DecodeStatus::kStopped;
        // Output rows count from the top: in a bottom-up file of height 10, output row 0 is file
        // row 9.
        int fileRow = info.topDown ? y : height - 1 - y;
        const uint8_t* in = data.bytes + info.pixelsAt + stride * size_t(fileRow);
        uint8_t* out = target->Row(y);
        if (palette || info.bitCount == 24) {
            // Copies only the bytes that hold pixels, without the file's row padding: 10 pixels at
            // 4 bits use 5 bytes.
            size_t used = (size_t(width) * size_t(outBits) + 7) / 8;
            memcpy(out, in, used);
            target->RowDone(y);
            continue;
        }
        int bytes = info.bitCount / 8;
        // Converts in pieces of 64 pixels, so the small stack buffer serves any width. The piece
        // at x0 = 64 is written from output byte 192.
        for (int x0 = 0; x0 < width; x0 += 64) {
            int n = width - x0 < 64 ? width - x0 : 64;
            for (int i = 0; i < n; ++i) {
                const uint8_t* p = in + size_t(x0 + i) * size_t(bytes);
                uint32_t pixel = bytes == 2 ? Little16(p) : Little32(p);
                rgba[i * 4] = Expand(pixel, channels[0]);
                rgba[i * 4 + 1] = Expand(pixel, channels[1]);
                rgba[i * 4 + 2] = Expand(pixel, channels[2]);
                rgba[i * 4 + 3] = channels[3].bits ? Expand(pixel, channels[3]) : 255;
            }
            if (ComposeRow(rgba, n, true, options.background, out + size_t(x0) * 3))
                picture->hadTransparency = 1;
        }
        target->RowDone(y);
    }
    return DecodeStatus::kOk;
}

}  // namespace

DecodeStatus DecodeBmp(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    PictureTarget target(options);
    DecodeStatus status = ReadBmp(data, options, &target, picture);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
