#pragma once

#include "outside/bitmill/decode.h"

// The decoders behind the loader. The platform's dispatch chooses, per type
// code, the layer's own BMP reader or a library both builds share, and for
// the other formats libheif (native) or the Windows Imaging Component
// (Windows).

namespace bitmill {

DecodeStatus DecodeWithCodec(int type, const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);

// The formats of the shared libraries and the BMP reader, and their decode.
bool LibraryDecodesType(int type);
DecodeStatus DecodeWithLibrary(int type,
                               const EncodedData& data,
                               const DecodeOptions& options,
                               DecodedPicture* picture);

// Whether the platform's dispatch decodes this type code at all.
bool CodecDecodesType(int type);

// The open-dialog filter text of the formats the platform decodes.
const char* DecodableFileSpec();

// Takes and releases what the platform's codecs need (COM on Windows).
bool PrepareCodecs();
void ReleaseCodecs();
void UseSystemCodecs(bool use);

// The layer's own decoders and the libraries' (each in its own file). On
// success picture->block holds the picture; on failure it is null.
DecodeStatus DecodeBmp(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeJpeg(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodePng(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeGif(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeTiff(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeHeif(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeWebp(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
DecodeStatus DecodeWithWic(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture);
// Windows: drops the imaging factory the WIC decoder keeps.
void ReleaseWicFactory();

}  // namespace bitmill
