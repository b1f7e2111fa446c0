// The formats both builds decode with the same libraries (libjpeg-turbo,
// libpng, giflib, libtiff, libwebp) and the layer's own BMP reader, so that
// a file gives the same picture in both.

#include "outside/bitmill/codecs.h"

namespace bitmill {

bool LibraryDecodesType(int type) {
    return type >= BITMILL_TYPE_BMP && type <= BITMILL_TYPE_WEBP;
}

DecodeStatus DecodeWithLibrary(int type,
                               const EncodedData& data,
                               const DecodeOptions& options,
                               DecodedPicture* picture) {
    switch (type) {
        case BITMILL_TYPE_BMP:
            return DecodeBmp(data, options, picture);
        case BITMILL_TYPE_JPEG:
            return DecodeJpeg(data, options, picture);
        case BITMILL_TYPE_PNG:
            return DecodePng(data, options, picture);
        case BITMILL_TYPE_GIF:
            return DecodeGif(data, options, picture);
        case BITMILL_TYPE_TIFF:
            return DecodeTiff(data, options, picture);
        case BITMILL_TYPE_WEBP:
            return DecodeWebp(data, options, picture);
        default:
            return DecodeStatus::kRefused;
    }
}

}  // namespace bitmill
