// Native dispatch: the libraries both builds share, and libheif for HEIF and
// AVIF where it is installed.

#include "outside/bitmill/codecs.h"

namespace bitmill {

// The shared libraries come first; libheif is asked only for types they don't claim. Without it,
// HEIF and AVIF end in kRefused like any unknown type.
DecodeStatus DecodeWithCodec(int type, const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    if (LibraryDecodesType(type))
        return DecodeWithLibrary(type, data, options, picture);
#ifdef BITMILL_HAVE_LIBHEIF
    if (type == BITMILL_TYPE_HEIF || type == BITMILL_TYPE_AVIF)
        return DecodeHeif(data, options, picture);
#endif
    return DecodeStatus::kRefused;
}

#ifdef BITMILL_HAVE_LIBHEIF
// Must name the same types DecodeWithCodec accepts in this configuration.
bool CodecDecodesType(int type) {
    return LibraryDecodesType(type) || type == BITMILL_TYPE_HEIF || type == BITMILL_TYPE_AVIF;
}

// The written zero after the last pattern and the literal's own terminator together make the extra
// zero byte that closes the list.
const char* DecodableFileSpec() {
    return "Picture files (*.bmp;*.jpg;*.png;*.gif;*.tif;*.webp;*.heic;*.avif)\0"
           "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.webp;*.heic;*.heif;*.avif\0"
           "All files (*.*)\0*.*\0";
}
#else
bool CodecDecodesType(int type) {
    return LibraryDecodesType(type);
}

const char* DecodableFileSpec() {
    return "Picture files (*.bmp;*.jpg;*.png;*.gif;*.tif;*.webp)\0"
           "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.webp\0"
           "All files (*.*)\0*.*\0";
}
#endif

// No state is set up on this platform, so ReleaseCodecs has nothing to undo.
bool PrepareCodecs() {
    return true;
}

void ReleaseCodecs() {}

// The choice is ignored here: dispatch depends only on the type and the build.
void UseSystemCodecs(bool) {}

}  // namespace bitmill
