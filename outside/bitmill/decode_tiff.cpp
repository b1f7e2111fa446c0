// TIFF through libtiff: the first page. Grey, RGB and palette pictures of 8
// and 16 bits are read row by row (strips) or tile by tile; any other
// photometric interpretation libtiff knows goes through its RGBA interface in
// bands of rows. Rows come in stored order; the loader turns the picture by
// its orientation tag.

#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

#include <mutex>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {
namespace {

// Turns an encoded TIFF held in memory into rows of a PictureTarget, blended over the background
// colour where pixels are not opaque. DecodeTiff opens the bytes through a set of client callbacks
// sharing one TiffSource, and ReadPicture checks the size and work limits before any pixel is
// read. DirectLayoutOf then decides the path: ReadDirect converts samples with ConvertPixels, and
// ReadThroughRgba takes what it declines. Both call Begin on the target before touching its rows
// and ask the poller before each read, so a stop ends the loop with kStopped. Finish runs only
// after a kOk, once libtiff is closed.
constexpr int kMinBandRows = 16;

// Rows read per call. libtiff decodes a strip (or a row of tiles) from its
// start for every call that touches it, so a band never splits one: that
// would decode the same rows again and again.
int BandRowsOf(TIFF* tiff, int height) {
    // Stays 0 when the tag cannot be read, which the check below turns into one unit as high as
    // the picture.
    uint32_t unit = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    // A file without a rows-per-strip tag gets libtiff's default, the largest 32-bit value,
    // meaning one strip for everything; it is cut to the height here too.
    if (unit == 0 || unit > uint32_t(height))
        unit = uint32_t(height);
    // Adds whole units until the band has kMinBandRows rows or the next unit would pass the
    // picture's end. Strips of 5 rows in a picture of 100 give 5, 10, 15, then 20; strips of 10 in
    // a picture of 18 stay at 10, since 20 would not fit.
    uint32_t rows = unit;
    while (rows < uint32_t(kMinBandRows) && rows + unit <= uint32_t(height))
        rows += unit;
    return int(rows);
}

// The read position over the encoded bytes, handed to libtiff as its client handle. It does not
// own the bytes, which must stay valid until TIFFClose.
struct TiffSource {
    const uint8_t* bytes;
    toff_t size;
    toff_t at;
};

// Copies at most what is left and answers the count copied, so a read past the end comes back
// short, or 0 at the very end, and libtiff sees a truncated file.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    // Without the position check the subtraction below would wrap around to a huge remainder.
    if (count < 0 || source->at > source->size)
        return 0;
    toff_t left = source->size - source->at;
    toff_t n = toff_t(count) < left ? toff_t(count) : left;
    memcpy(out, source->bytes + source->at, size_t(n));
    source->at += n;
    return tmsize_t(n);
}

// The file is opened for reading only, so there is nothing to store.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return 0;
}

// A backward move arrives as a huge unsigned offset, and the addition wraps to the right place:
// from 100, an offset of -20 gives 80. Targets beyond the end are held at the size, which keeps
// the position valid for ReadProc; the answer then differs from the offset asked for, so the
// caller can tell.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->size : 0;
    toff_t target = base + offset;
    if (target > source->size)
        target = source->size;
    source->at = target;
    return target;
}

// The bytes belong to the caller of DecodeTiff, so closing releases nothing.
int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->size;
}

// Answering 0 declines memory mapping, so libtiff fetches data through ReadProc and SeekProc, and
// UnmapProc has nothing to undo.
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// The handlers are global to the process, so this silences libtiff for its other users as well.
// The once flag keeps concurrent decodes from setting them at the same time.
void SilenceLibtiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// Answers 0 when the resolution is missing or unusable. 300 per inch becomes 300 * 39.3701 + 0.5,
// cut to 11811.
int PelsPerMeter(TIFF* tiff, ttag_t tag) {
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    // Written as a negated comparison so that NaN fails too. The upper bound keeps the products
    // below, at most about 39.4 million, within an int.
    if (!TIFFGetField(tiff, tag, &resolution) || !(resolution > 0) || resolution > 1e6f)
        return 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_INCH)
        return int(resolution * 39.3701f + 0.5f);
    if (unit == RESUNIT_CENTIMETER)
        return int(resolution * 100 + 0.5f);
    return int(resolution + 0.5f);
}

// How the direct reader turns one stored pixel into blue, green, red.
struct SampleLayout {
    int samples = 0;          // samples per pixel
    int bits = 8;             // 8 or 16
    // Also the number of colour samples, hence the index of the first extra sample.
    int colour = 0;           // 1 grey, 3 RGB
    int alpha = -1;           // sample index of the alpha, -1 for none
    bool associated = false;  // alpha already multiplied into the colour
    bool inverted = false;    // grey 0 is white
    // The sample is an index into the colour table and is copied unchanged.
    bool palette = false;
};

// The layouts the reader decodes itself, strip by strip or tile by tile:
// 8- and 16-bit grey and RGB with or without alpha, and 8-bit palettes,
// contiguous samples. Others go through libtiff's RGBA interface.
bool DirectLayoutOf(TIFF* tiff, SampleLayout* layout) {
    // These start values stand where a tag yields nothing; a missing photometric tag instead
    // declines the direct path.
    uint16_t samples = 1, bits = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    // Separate planes are accepted for a single sample, where both arrangements store the same
    // bytes.
    if (format != SAMPLEFORMAT_UINT || (bits != 8 && bits != 16) || (planar != PLANARCONFIG_CONTIG && samples > 1))
        return false;
    layout->samples = samples;
    layout->bits = bits;
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
            layout->colour = 1;
            layout->inverted = photometric == PHOTOMETRIC_MINISWHITE;
            break;
        case PHOTOMETRIC_RGB:
            layout->colour = 3;
            break;
        case PHOTOMETRIC_PALETTE:
            if (bits != 8 || samples != 1)
                return false;
            layout->colour = 1;
            layout->palette = true;
            break;
        default:
            return false;
    }
    // Rejects too few samples for the colour and more than four extra ones, which bounds the bytes
    // per pixel.
    if (samples < layout->colour || samples > layout->colour + 4)
        return false;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    // Only the first extra sample can be the alpha. If it is of another kind, alpha stays -1 and
    // the pixels count as opaque; further extra samples are stepped over by the pixel size. The
    // array belongs to libtiff and must not be freed.
    if (samples > layout->colour && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 &&
        (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA)) {
        layout->alpha = layout->colour;
        layout->associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    return true;
}

// Brings a sample to the range 0 to 255. 16-bit values, which libtiff delivers in the machine's
// byte order, are scaled with rounding: 65535 gives 255 and 32768 gives 128. The product stays
// within 32 bits.
inline uint32_t SampleAt(const uint8_t* pixel, int index, int bits) {
    if (bits == 8)
        return pixel[index];
    uint16_t v;
    memcpy(&v, pixel + index * 2, 2);
    return (uint32_t(v) * 255 + 32767) / 65535;
}

// count stored pixels to blue, green, red (palette pictures: to indices);
// answers whether any was not opaque.
bool ConvertPixels(const uint8_t* in, int count, const SampleLayout& layout, const uint8_t* background, uint8_t* out) {
    bool transparent = false;
    size_t pixelBytes = size_t(layout.samples) * size_t(layout.bits / 8);
    for (int x = 0; x < count; ++x, in += pixelBytes) {
        if (layout.palette) {
            out[x] = in[0];
            continue;
        }
        uint32_t r = SampleAt(in, 0, layout.bits);
        uint32_t g = layout.colour == 3 ? SampleAt(in, 1, layout.bits) : r;
        uint32_t b = layout.colour == 3 ? SampleAt(in, 2, layout.bits) : r;
        // Inversion comes before the blend, so that the background is mixed with the real grey.
        if (layout.inverted)
            r = g = b = 255 - r;
        uint8_t* o = out + size_t(x) * 3;
        uint32_t a = layout.alpha >= 0 ? SampleAt(in, layout.alpha, layout.bits) : 255;
        if (a != 255) {
            transparent = true;
            uint32_t rest = 255 - a;
            // Associated colour already carries its alpha, so only the background's share is
            // added: 100 at alpha 128 over 255 gives 100 + 127 = 227. Multiplying by alpha again
            // would darken the edges.
            if (layout.associated) {
                b += (background[0] * rest + 127) / 255;
                g += (background[1] * rest + 127) / 255;
                r += (background[2] * rest + 127) / 255;
            } else {
                // The weights add up to 255: 200 at alpha 128 over 255 gives (25600 + 32385 + 127)
                // / 255 = 227.
                b = (b * a + background[0] * rest + 127) / 255;
                g = (g * a + background[1] * rest + 127) / 255;
                r = (r * a + background[2] * rest + 127) / 255;
            }
        }
        // Associated colour larger than its alpha allows can pass 255 after the addition; without
        // the clamp the cast would wrap it to a dark value.
        o[0] = uint8_t(b > 255 ? 255 : b);
        o[1] = uint8_t(g > 255 ? 255 : g);
        o[2] = uint8_t(r > 255 ? 255 : r);
    }
    return transparent;
}

// The palette of an 8-bit palette picture into the target's colour table.
// Colour maps hold 16-bit values; old writers put 8-bit values in them.
bool CopyColorMap(TIFF* tiff, PictureTarget* target) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return false;
    // One entry of 256 or more marks the whole map as 16-bit. Shifting a map of 8-bit values would
    // turn every colour black.
    bool sixteen = false;
    for (int i = 0; i < 256; ++i)
        if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
            sixteen = true;
    uint8_t* table = target->ColorTable();
    for (int i = 0; i < 256; ++i) {
        table[i * 4] = uint8_t(sixteen ? blue[i] >> 8 : blue[i]);
        table[i * 4 + 1] = uint8_t(sixteen ? green[i] >> 8 : green[i]);
        table[i * 4 + 2] = uint8_t(sixteen ? red[i] >> 8 : red[i]);
        table[i * 4 + 3] = 0;
    }
    return true;
}

// Reads lines or tiles into a buffer of its own and converts them into the target. Begin must
// succeed first, since the colour table and the rows belong to the target.
DecodeStatus ReadDirect(TIFF* tiff,
                        const SampleLayout& layout,
                        int width,
                        int height,
                        const DecodeOptions& options,
                        PictureTarget* target,
                        DecodedPicture* picture) {
    size_t pixelBytes = size_t(layout.samples) * size_t(layout.bits / 8);
    // The decoder holds one stored line, or a tile and a row of it converted.
    uint32_t tileWidth = 0, tileHeight = 0;
    uint64_t rows = uint64_t(width) * pixelBytes;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        rows = TIFFTileSize64(tiff) + uint64_t(tileWidth) * 3;
    }
    DecodeStatus status = target->Begin(width, height, layout.palette ? 8 : 24, layout.palette ? 256 : 0, rows);
    if (status != DecodeStatus::kOk)
        return status;
    if (layout.palette && !CopyColorMap(tiff, target))
        return DecodeStatus::kRefused;
    if (!TIFFIsTiled(tiff)) {
        // TIFFReadScanline writes as many bytes as libtiff computes for a line, so that must equal
        // the size of the buffer allocated below.
        if (TIFFScanlineSize64(tiff) != uint64_t(width) * pixelBytes)
            return DecodeStatus::kRefused;
        uint8_t* line = static_cast<uint8_t*>(malloc(size_t(width) * pixelBytes));
        if (!line)
            return DecodeStatus::kNoMemory;
        status = DecodeStatus::kOk;
        for (int y = 0; y < height; ++y) {
            if (!options.poller->GoOn()) {
                status = DecodeStatus::kStopped;
                break;
            }
            // Rows are asked for in ascending order, because a compressed strip can only be
            // decoded forwards.
            if (TIFFReadScanline(tiff, line, uint32_t(y), 0) < 0) {
                status = DecodeStatus::kRefused;
                break;
            }
            if (ConvertPixels(line, width, layout, options.background, target->Row(y)))
                picture->hadTransparency = 1;
            target->RowDone(y);
        }
        free(line);
        return status;
    }
    // The buffer is sized by libtiff but indexed by tile width and pixel size, so the two must
    // agree. A zero tile side would also keep the loops below from advancing.
    if (tileWidth == 0 || tileHeight == 0 || TIFFTileSize64(tiff) != uint64_t(tileWidth) * tileHeight * pixelBytes ||
        layout.palette)
        return DecodeStatus::kRefused;
    uint8_t* tile = static_cast<uint8_t*>(malloc(size_t(TIFFTileSize64(tiff))));
    uint8_t* bgr = static_cast<uint8_t*>(malloc(size_t(tileWidth) * 3));
    // If only one allocation succeeds the loops are skipped and both pointers still reach free,
    // which accepts null.
    status = tile && bgr ? DecodeStatus::kOk : DecodeStatus::kNoMemory;
    for (uint32_t top = 0; status == DecodeStatus::kOk && top < uint32_t(height); top += tileHeight) {
        for (uint32_t left = 0; status == DecodeStatus::kOk && left < uint32_t(width); left += tileWidth) {
            if (!options.poller->GoOn()) {
                status = DecodeStatus::kStopped;
                break;
            }
            if (TIFFReadTile(tiff, tile, left, top, 0, 0) < 0) {
                status = DecodeStatus::kRefused;
                break;
            }
            // Tiles at the right and bottom edges are stored whole but reach past the picture.
            // With a width of 1000 and tiles of 256, the tile at 768 gives 232 columns; its rows
            // are still a full tile width apart.
            int columns = int(uint32_t(width) - left < tileWidth ? uint32_t(width) - left : tileWidth);
            int rows = int(uint32_t(height) - top < tileHeight ? uint32_t(height) - top : tileHeight);
            for (int i = 0; i < rows; ++i) {
                if (ConvertPixels(tile + size_t(i) * tileWidth * pixelBytes, columns, layout, options.background, bgr))
                    picture->hadTransparency = 1;
                // A tile covers only a part of each picture row, so its pixels are placed by
                // column rather than through Row and RowDone.
                target->PutPixels(int(top) + i, int(left), 1, bgr, columns);
            }
        }
    }
    free(tile);
    free(bgr);
    return status;
}

// Any other layout libtiff knows, through its RGBA interface, in bands of rows.
DecodeStatus ReadThroughRgba(TIFF* tiff, const DecodeOptions& options, PictureTarget* target, DecodedPicture* picture) {
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message))
        return DecodeStatus::kRefused;
    TIFFRGBAImage image;
    // The 0 lets libtiff carry on past read errors where it can. From here on failures go through
    // status, not a return, so that TIFFRGBAImageEnd is reached.
    if (!TIFFRGBAImageBegin(&image, tiff, 0, message))
        return DecodeStatus::kRefused;
    // Asking for the stored orientation keeps libtiff from flipping rows.
    image.req_orientation = image.orientation;
    int width = int(image.width), height = int(image.height);
    DecodeStatus status = DecodeStatus::kRefused;
    uint32_t* band = nullptr;
    int bandRows = kMinBandRows;
    if (SizeWithinLimits(image.width, image.height, 24)) {
        bandRows = BandRowsOf(tiff, height);
        status = target->Begin(width, height, 24, 0, uint64_t(width) * 4 * uint64_t(bandRows));
        band = status == DecodeStatus::kOk ? static_cast<uint32_t*>(malloc(size_t(width) * 4 * size_t(bandRows)))
                                           : nullptr;
        // A band too large for the memory left refuses the picture, as a
        // picture too large does.
        if (status == DecodeStatus::kOk && !band)
            status = size_t(width) * size_t(bandRows) > (4u << 20) ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
    }
    // Both kinds of alpha count, since the RGBA interface multiplies unassociated colour itself.
    bool premultiplied = image.alpha == EXTRASAMPLE_ASSOCALPHA || image.alpha == EXTRASAMPLE_UNASSALPHA;
    for (int first = 0; status == DecodeStatus::kOk && first < height; first += bandRows) {
        if (!options.poller->GoOn()) {
            status = DecodeStatus::kStopped;
            break;
        }
        int rows = height - first < bandRows ? height - first : bandRows;
        // Each band starts at a multiple of bandRows, and so on a strip or tile boundary.
        image.row_offset = first;
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, band, uint32_t(width), uint32_t(rows))) {
            status = DecodeStatus::kRefused;
            break;
        }
        for (int i = 0; i < rows; ++i) {
            const uint32_t* in = band + size_t(i) * size_t(width);
            uint8_t* out = target->Row(first + i);
            for (int x = 0; x < width; ++x) {
                uint32_t p = in[x];
                uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
                if (premultiplied && a != 255) {
                    // libtiff hands out colour already multiplied by alpha.
                    uint32_t rest = 255 - a;
                    b += (options.background[0] * rest + 127) / 255;
                    g += (options.background[1] * rest + 127) / 255;
                    r += (options.background[2] * rest + 127) / 255;
                    picture->hadTransparency = 1;
                }
                out[x * 3] = uint8_t(b > 255 ? 255 : b);
                out[x * 3 + 1] = uint8_t(g > 255 ? 255 : g);
                out[x * 3 + 2] = uint8_t(r > 255 ? 255 : r);
            }
            target->RowDone(first + i);
        }
    }
    free(band);
    TIFFRGBAImageEnd(&image);
    return status;
}

// Checks the first page, records its stored size and resolution, and picks the reader. The work
// check compares the pixel count with the file size, so a tiny file claiming a huge picture is
// refused before anything is allocated for it.
DecodeStatus ReadPicture(TIFF* tiff,
                         size_t fileSize,
                         const DecodeOptions& options,
                         PictureTarget* target,
                         DecodedPicture* picture) {
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) ||
        !SizeWithinLimits(width, height, 24) || !DecodeWorkWithinBudget(uint64_t(width) * height, fileSize))
        return DecodeStatus::kRefused;
    picture->fullWidth = int(width);
    picture->fullHeight = int(height);
    picture->xPelsPerMeter = PelsPerMeter(tiff, TIFFTAG_XRESOLUTION);
    picture->yPelsPerMeter = PelsPerMeter(tiff, TIFFTAG_YRESOLUTION);
    SampleLayout layout;
    if (DirectLayoutOf(tiff, &layout))
        return ReadDirect(tiff, layout, int(width), int(height), options, target, picture);
    return ReadThroughRgba(tiff, options, target, picture);
}

}  // namespace

// The source lives on this stack frame and libtiff keeps its address, so each path past a
// successful open must reach TIFFClose before returning.
DecodeStatus DecodeTiff(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    SilenceLibtiff();
    TiffSource source{data.bytes, toff_t(data.size), 0};
    // No single buffer of libtiff's own (strip offsets, a strip, a tile) may
    // exceed the budget of the whole decode.
    TIFFOpenOptions* openOptions = TIFFOpenOptionsAlloc();
    if (!openOptions)
        return DecodeStatus::kNoMemory;
    TIFFOpenOptionsSetMaxSingleMemAlloc(openOptions, tmsize_t(kDecodeBudgetBytes));
    // In the mode, "r" opens for reading and "m" turns memory mapping off.
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                   MapProc, UnmapProc, openOptions);
    TIFFOpenOptionsFree(openOptions);
    if (!tiff)
        return DecodeStatus::kRefused;
    PictureTarget target(options);
    DecodeStatus status = ReadPicture(tiff, data.size, options, &target, picture);
    TIFFClose(tiff);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
