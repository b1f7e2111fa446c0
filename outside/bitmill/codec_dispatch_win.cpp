// Windows dispatch: the libraries both builds share, and the Windows Imaging
// Component for what they do not read (HEIF and AVIF where the system has a
// codec, icons).

#include <windows.h>

#include <objbase.h>

#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

int gComInitializations = 0;
bool gUseSystemCodecs = true;

}  // namespace

DecodeStatus DecodeWithCodec(int type, const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    if (LibraryDecodesType(type))
        return DecodeWithLibrary(type, data, options, picture);
    return DecodeWithWic(data, options, picture);
}

bool CodecDecodesType(int type) {
    return LibraryDecodesType(type) || (gUseSystemCodecs && type >= BITMILL_TYPE_HEIF && type <= BITMILL_TYPE_ICO);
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
