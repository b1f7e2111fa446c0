// Windows dispatch: the layer's own BMP reader, everything else through the
// Windows Imaging Component.

#include <windows.h>

#include <objbase.h>

#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

int gComInitializations = 0;
bool gUseSystemCodecs = true;

}  // namespace

DecodeStatus DecodeWithCodec(int type, const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    if (type == BITMILL_TYPE_BMP)
        return DecodeBmp(data, options, picture);
    return DecodeWithWic(data, options, picture);
}

bool CodecDecodesType(int type) {
    if (type == BITMILL_TYPE_BMP)
        return true;
    return gUseSystemCodecs && type >= BITMILL_TYPE_JPEG && type <= BITMILL_TYPE_ICO;
}

const char* DecodableFileSpec() {
    return "Picture files (*.bmp;*.jpg;*.png;*.gif;*.tif;*.webp)\0"
           "*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.gif;*.tif;*.tiff;*.webp;*.heic;*.heif;*.avif;*.ico\0"
           "All files (*.*)\0*.*\0";
}

bool PrepareCodecs() {
    // Another apartment model chosen by the program is fine: the codecs work
    // in either.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr))
        ++gComInitializations;
    return true;
}

void ReleaseCodecs() {
    ReleaseWicFactory();
    for (; gComInitializations > 0; --gComInitializations)
        CoUninitialize();
}

void UseSystemCodecs(bool use) {
    gUseSystemCodecs = use;
}

}  // namespace bitmill
