// TIFF through libtiff's RGBA interface: the first page, any photometric
// interpretation libtiff knows, read in bands of rows. Rows come in stored
// order; the loader turns the picture by its orientation tag.

#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

#include <mutex>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

constexpr int kMinBandRows = 16;

// Rows read per call. libtiff decodes a strip (or a row of tiles) from its
// start for every call that touches it, so a band never splits one: that
// would decode the same rows again and again.
int BandRowsOf(TIFF* tiff, int height) {
    uint32_t unit = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit > uint32_t(height))
        unit = uint32_t(height);
    uint32_t rows = unit;
    while (rows < uint32_t(kMinBandRows) && rows + unit <= uint32_t(height))
        rows += unit;
    return int(rows);
}

struct TiffSource {
    const uint8_t* bytes;
    toff_t size;
    toff_t at;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    if (count < 0 || source->at > source->size)
        return 0;
    toff_t left = source->size - source->at;
    toff_t n = toff_t(count) < left ? toff_t(count) : left;
    memcpy(out, source->bytes + source->at, size_t(n));
    source->at += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    TiffSource* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->size : 0;
    toff_t target = base + offset;
    if (target > source->size)
        target = source->size;
    source->at = target;
    return target;
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->size;
}

int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

void SilenceLibtiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

int PelsPerMeter(TIFF* tiff, ttag_t tag) {
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tiff, tag, &resolution) || !(resolution > 0) || resolution > 1e6f)
        return 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_INCH)
        return int(resolution * 39.3701f + 0.5f);
    if (unit == RESUNIT_CENTIMETER)
        return int(resolution * 100 + 0.5f);
    return int(resolution + 0.5f);
}

DecodeStatus ReadPicture(TIFF* tiff, const DecodeOptions& options, DecodedPicture* picture) {
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message))
        return DecodeStatus::kRefused;
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tiff, 0, message))
        return DecodeStatus::kRefused;
    // Asking for the stored orientation keeps libtiff from flipping rows.
    image.req_orientation = image.orientation;
    int width = int(image.width), height = int(image.height);
    DecodeStatus status = DecodeStatus::kRefused;
    uint32_t* band = nullptr;
    int bandRows = kMinBandRows;
    if (SizeWithinLimits(image.width, image.height, 24)) {
        status = NewPictureBlock(width, height, 24, 0, &picture->block);
        bandRows = BandRowsOf(tiff, height);
        band = status == DecodeStatus::kOk ? static_cast<uint32_t*>(malloc(size_t(width) * 4 * size_t(bandRows)))
                                           : nullptr;
        // A band too large for the memory left refuses the picture, as a
        // picture too large does.
        if (status == DecodeStatus::kOk && !band)
            status = size_t(width) * size_t(bandRows) > (4u << 20) ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
    }
    picture->fullWidth = width;
    picture->fullHeight = height;
    picture->xPelsPerMeter = PelsPerMeter(tiff, TIFFTAG_XRESOLUTION);
    picture->yPelsPerMeter = PelsPerMeter(tiff, TIFFTAG_YRESOLUTION);
    bool premultiplied = image.alpha == EXTRASAMPLE_ASSOCALPHA || image.alpha == EXTRASAMPLE_UNASSALPHA;
    for (int first = 0; status == DecodeStatus::kOk && first < height; first += bandRows) {
        if (!options.poller->GoOn()) {
            status = DecodeStatus::kStopped;
            break;
        }
        int rows = height - first < bandRows ? height - first : bandRows;
        image.row_offset = first;
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, band, uint32_t(width), uint32_t(rows))) {
            status = DecodeStatus::kRefused;
            break;
        }
        for (int i = 0; i < rows; ++i) {
            const uint32_t* in = band + size_t(i) * size_t(width);
            uint8_t* out = RowOf(picture->block, first + i);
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
        }
    }
    free(band);
    TIFFRGBAImageEnd(&image);
    return status;
}

}  // namespace

DecodeStatus DecodeTiff(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    SilenceLibtiff();
    TiffSource source{data.bytes, toff_t(data.size), 0};
    TIFF* tiff = TIFFClientOpen("picture", "rm", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                UnmapProc);
    if (!tiff)
        return DecodeStatus::kRefused;
    DecodeStatus status = ReadPicture(tiff, options, picture);
    TIFFClose(tiff);
    if (status != DecodeStatus::kOk) {
        RasFree(picture->block);
        picture->block = nullptr;
    }
    return status;
}

}  // namespace bitmill
