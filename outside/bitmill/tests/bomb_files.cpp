/*
 * Builds PNG, TIFF and GIF files in memory whose short compressed data unpacks to large pictures
 * of one colour. FlushedZeros makes a deflate piece that can be repeated, ZeroZlib strings such
 * pieces into a whole zlib stream, and ZeroPng and ZeroTiff work out how many zero bytes a picture
 * needs and wrap that stream in their format. The GIF path writes its LZW codes directly in
 * ConstantLzw and repeats the result for each frame. The unpacked picture is never held in memory:
 * the largest buffer of zeros is one piece of 1 MiB.
 */
#include "outside/bitmill/tests/bomb_files.h"

#include <string.h>
#include <zlib.h>

#include <vector>

namespace {

// count zeros deflated raw and flushed to a byte boundary with the
// dictionary reset, so that copies of it follow each other in one stream.
std::string FlushedZeros(size_t count) {
    z_stream stream;
    memset(&stream, 0, sizeof stream);
    // Negative window bits give raw deflate without zlib header or checksum; ZeroZlib adds those
    // once around all the pieces.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // Zeros shrink about a thousand to one, so this buffer is ample and a single deflate call
    // finishes: 1048576 zeros get 11509 bytes.
    std::vector<unsigned char> zeros(count), out(count / 100 + 1024);
    stream.next_in = zeros.data();
    stream.avail_in = uInt(count);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    std::string result(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
    deflateEnd(&stream);
    return result;
}

void PutBig32(std::string* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(char((v >> shift) & 255));
}

// Low byte first; bits beyond the given number of bytes are dropped, so 0x12345 in 2 bytes is
// written 45 23.
void PutLittle(std::string* out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(char((v >> (8 * i)) & 255));
}

// The length counts data alone, while the CRC also covers the four letters of kind. Empty data
// still gives a chunk of 12 bytes.
std::string Chunk(const char* kind, const std::string& data) {
    std::string chunk;
    PutBig32(&chunk, uint32_t(data.size()));
    std::string body = std::string(kind, 4) + data;
    chunk += body;
    PutBig32(&chunk, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return chunk;
}

// GIF LZW data (minimum code size 2) of count pixels of index 0, in
// sub-blocks: as an encoder writes them, each code one longer run of zeros
// than the last, the table cleared when full.
std::string ConstantLzw(uint64_t count) {
    // Codes 0 to 3 are the colours, so the first free table entry is 6.
    const uint32_t kClear = 4, kEnd = 5;
    std::string data;
    uint64_t bits = 0;
    int used = 0;
    auto put = [&](uint32_t code, int size) {
        bits |= uint64_t(code) << used;
        for (used += size; used >= 8; used -= 8, bits >>= 8)
            data.push_back(char(bits & 255));
    };
    int size = 3;
    for (uint64_t left = count; left > 0;) {
        put(kClear, size);
        size = 3;
        uint32_t next = kEnd + 1;
        for (uint64_t run = 1; left > 0; ++run) {
            // A run of n zeros has code n + 4, except that a single zero is code 0. Six pixels
            // become clear, 0, 6, 7, covering 1 + 2 + 3. A shorter last run uses an entry made
            // earlier.
            uint64_t take = run < left ? run : left;
            put(take == 1 ? 0 : uint32_t(kEnd + take - 1), size);
            left -= take;
            // Reached after run 4091, code 4095, when 8370186 pixels are covered. The clear code
            // that follows is still 12 bits wide, which is why size goes back to 3 only after it
            // is written.
            if (next == 4096)
                break;
            // After run 3 next is 8, so run 4, code 8, is the first written in 4 bits. A decoder
            // widens at the same point.
            if (next == (1u << size) && size < 12)
                ++size;
            ++next;
        }
    }
    put(kEnd, size);
    if (used > 0)
        data.push_back(char(bits & 255));
    std::string blocks(1, '\2');
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = data.size() - at < 255 ? data.size() - at : 255;
        blocks += char(n);
        blocks += data.substr(at, n);
    }
    return blocks + std::string(1, '\0');
}

}  // namespace

std::string ZeroZlib(uint64_t count) {
    const size_t kPiece = 1 << 20;
    // Made once and shared by later calls; the full flush lets the same bytes stand at each
    // position in the stream.
    static const std::string piece = FlushedZeros(kPiece);
    std::string stream = "\x78\xDA";
    for (uint64_t i = 0; i < count / kPiece; ++i)
        stream += piece;
    if (count % kPiece)
        stream += FlushedZeros(size_t(count % kPiece));
    stream += std::string("\x03\x00", 2);  // the last block, empty
    // The Adler-32 of zeros: its first sum stays 1, the second counts them.
    PutBig32(&stream, uint32_t(count % 65521) << 16 | 1);
    return stream;
}

std::string ZeroPng(uint32_t width, uint32_t height, int colorType, int depth, bool interlaced) {
    int channels = colorType == 2 ? 3 : colorType == 6 ? 4 : colorType == 4 ? 2 : 1;
    // Each row has one filter byte and its pixels rounded up to whole bytes: 10 RGB pixels of
    // depth 8 take 31 bytes. An empty interlace pass has no rows, hence no filter bytes.
    auto dataBytes = [&](uint64_t columns, uint64_t rows) {
        return columns == 0 || rows == 0 ? 0 : rows * (1 + (columns * uint64_t(channels) * uint64_t(depth) + 7) / 8);
    };
    uint64_t total = 0;
    if (interlaced) {
        static const int kPasses[7][4] = {{3, 3, 0, 0}, {3, 3, 4, 0}, {2, 3, 0, 4}, {2, 2, 2, 0},
                                          {1, 2, 0, 2}, {1, 1, 1, 0}, {0, 1, 0, 1}};
        // Each pass lists the shifts of its column and row steps, then its first column and row.
        // Width 5 in the second pass gives (5 - 4 + 7) >> 3 = 1 column; for width 1 the unsigned
        // difference wraps and comes back to give 0.
        for (const auto& p : kPasses)
            total += dataBytes((uint64_t(width) - p[2] + (1u << p[0]) - 1) >> p[0],
                               (uint64_t(height) - p[3] + (1u << p[1]) - 1) >> p[1]);
    } else {
        total = dataBytes(width, height);
    }
    std::string header;
    PutBig32(&header, width);
    PutBig32(&header, height);
    header += char(depth);
    header += char(colorType);
    header += std::string("\0\0", 2);
    header += char(interlaced ? 1 : 0);
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) + Chunk("IDAT", ZeroZlib(total)) + Chunk("IEND", "");
}

std::string ZeroTiff(uint32_t width, uint32_t height, int bits, uint32_t rowsPerStrip) {
    uint64_t rowBytes = uint64_t(width) * 3 * uint64_t(bits) / 8;
    // Rounds up, so the last strip may be shorter: 100 rows in strips of 32 make 4 strips, the
    // last of 4 rows. rowsPerStrip must not be 0.
    uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    std::string full = ZeroZlib(rowBytes * rowsPerStrip);
    std::string last = ZeroZlib(rowBytes * (height - (strips - 1) * rowsPerStrip));
    const int kTags = 11;
    // The parts lie in the order they are written below, so a change to one moves the rest. With 4
    // strips: bits at 146, offsets at 152, counts at 168, data at 184.
    uint32_t ifdAt = 8, bitsAt = ifdAt + 2 + 12 * kTags + 4, offsetsAt = bitsAt + 6, countsAt = offsetsAt + 4 * strips;
    uint32_t dataAt = countsAt + 4 * strips;
    struct Tag {
        uint32_t tag, type, count, value;
    };
    const Tag tags[kTags] = {{256, 4, 1, width},
                             {257, 4, 1, height},
                             {258, 3, 3, bitsAt},
                             {259, 3, 1, 8},
                             {262, 3, 1, 2},
                             {273, 4, strips, offsetsAt},
                             {277, 3, 1, 3},
                             {278, 4, 1, rowsPerStrip},
                             {279, 4, strips, countsAt},
                             {284, 3, 1, 1},
                             {317, 3, 1, 1}};
    std::string file = "II*";
    file += '\0';
    PutLittle(&file, ifdAt, 4);
    PutLittle(&file, kTags, 2);
    for (const Tag& t : tags) {
        PutLittle(&file, t.tag, 2);
        PutLittle(&file, t.type, 2);
        PutLittle(&file, t.count, 4);
        // A single 16-bit value fills the first half of the four-byte field and is padded with
        // zeros.
        PutLittle(&file, t.value, t.type == 3 && t.count == 1 ? 2 : 4);
        if (t.type == 3 && t.count == 1)
            PutLittle(&file, 0, 2);
    }
    PutLittle(&file, 0, 4);
    for (int i = 0; i < 3; ++i)
        PutLittle(&file, uint32_t(bits), 2);
    for (uint32_t i = 0; i < strips; ++i)
        PutLittle(&file, dataAt + i * uint32_t(full.size()), 4);
    for (uint32_t i = 0; i < strips; ++i)
        PutLittle(&file, uint32_t(i + 1 < strips ? full.size() : last.size()), 4);
    for (uint32_t i = 0; i + 1 < strips; ++i)
        file += full;
    return file + last;
}

std::string ConstantGif(uint32_t width, uint32_t height, int frames) {
    std::string file = "GIF89a";
    PutLittle(&file, width, 2);
    PutLittle(&file, height, 2);
    file += std::string("\x81\x00\x00", 3);  // a table of four colours
    file += std::string("\x20\x40\x60\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00", 12);
    std::string descriptor = ",";
    PutLittle(&descriptor, 0, 4);
    PutLittle(&descriptor, width, 2);
    PutLittle(&descriptor, height, 2);
    descriptor += '\0';
    std::string lzw = ConstantLzw(uint64_t(width) * height);
    for (int i = 0; i < frames; ++i)
        file += descriptor + lzw;
    return file + ";";
}

// The 10 is the image descriptor, comma included, that ConstantGif puts before the LZW data of
// each frame.
size_t ConstantGifFrameBytes(uint32_t width, uint32_t height) {
    return 10 + ConstantLzw(uint64_t(width) * height).size();
}
