// Native dispatch: the layer's own BMP reader and the system's libraries.

#include "outside/bitmill/codecs.h"

namespace bitmill {

DecodeStatus DecodeWithCodec(int type, const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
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
#ifdef BITMILL_HAVE_LIBHEIF
        case BITMILL_TYPE_HEIF:
        case BITMILL_TYPE_AVIF:
            return DecodeHeif(data, options, picture);
#endif
        default:
            return DecodeStatus::kRefused;
    }
}

#ifdef BITMILL_HAVE_LIBHEIF
bool CodecDecodesType(int type) {
    return type >= BITMILL_TYPE_BMP && type <= BITMILL_TYPE_AVIF;
}

const char* DecodableFileSpec() {
    return "Picture files (*.bmp;*.jpg;*.png;*.gif;*.tif;*.webp;*.heic;*.avif)\0"
           "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.webp;*.heic;*.heif;*.avif\0"
           "All files (*.*)\0*.*\0";
}
#else
bool CodecDecodesType(int type) {
    return type >= BITMILL_TYPE_BMP && type <= BITMILL_TYPE_WEBP;
}

const char* DecodableFileSpec() {
    return "Picture files (*.bmp;*.jpg;*.png;*.gif;*.tif;*.webp)\0"
           "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.webp\0"
           "All files (*.*)\0*.*\0";
}
#endif

bool PrepareCodecs() {
    return true;
}

void ReleaseCodecs() {}

void UseSystemCodecs(bool) {}

}  // namespace bitmill
