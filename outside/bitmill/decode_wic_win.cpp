// Decoding through the Windows Imaging Component: whatever codecs the system
// has. Frames are converted to 32bppBGRA (the one format every codec converts
// to, also under Wine) and composed over the background in bands of rows.
// Reduced decodes use the codec's scaled decode (IWICBitmapSourceTransform)
// where it offers one, else the scaler.

#include <wincodec.h>
#include <windows.h>

#include <stdlib.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

constexpr UINT kBandRows = 16;

// IWICBitmapSourceTransform, which MinGW's headers leave out.
const IID kIidSourceTransform = {0x3B16811B, 0x6A43, 0x4EC9, {0xB7, 0x13, 0x3D, 0x5A, 0x0C, 0x13, 0xB9, 0x40}};

struct SourceTransform : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect,
                                                 UINT width,
                                                 UINT height,
                                                 WICPixelFormatGUID* format,
                                                 WICBitmapTransformOptions transform,
                                                 UINT stride,
                                                 UINT bufferSize,
                                                 BYTE* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL* supported) = 0;
};

IWICImagingFactory* gFactory = nullptr;

template <typename T>
void Release(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

IWICImagingFactory* Factory() {
    if (gFactory)
        return gFactory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&gFactory));
    if (hr == CO_E_NOTINITIALIZED) {
        // A caller that never initialised the layer: COM stays up for the
        // rest of the process.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&gFactory));
    }
    if (FAILED(hr))
        gFactory = nullptr;
    return gFactory;
}

// The smallest size of at least minWidth x minHeight with the picture's
// aspect ratio, or the full size.
void ReducedSize(UINT width, UINT height, int minWidth, int minHeight, UINT* outWidth, UINT* outHeight) {
    *outWidth = width;
    *outHeight = height;
    if (minWidth <= 0 || minHeight <= 0 || (width <= UINT(minWidth) && height <= UINT(minHeight)))
        return;
    double scale = double(minWidth) / width;
    if (double(minHeight) / height > scale)
        scale = double(minHeight) / height;
    if (scale >= 1.0)
        return;
    UINT w = UINT(width * scale + 0.999), h = UINT(height * scale + 0.999);
    *outWidth = w < 1 ? 1 : (w > width ? width : w);
    *outHeight = h < 1 ? 1 : (h > height ? height : h);
}

// Copies a BGRA (or BGR) source into the block in bands, composing alpha.
DecodeStatus CopyIntoBlock(IWICBitmapSource* source,
                           UINT width,
                           UINT height,
                           const DecodeOptions& options,
                           DecodedPicture* picture) {
    void* block = nullptr;
    DecodeStatus status = NewPictureBlock(width, height, 24, 0, &block);
    if (status != DecodeStatus::kOk)
        return status;
    UINT stride = width * 4;
    BYTE* band = static_cast<BYTE*>(malloc(size_t(stride) * kBandRows));
    if (!band) {
        RasFree(block);
        return DecodeStatus::kNoMemory;
    }
    for (UINT y = 0; y < height; y += kBandRows) {
        if (!options.poller->GoOn()) {
            status = DecodeStatus::kStopped;
            break;
        }
        UINT rows = height - y < kBandRows ? height - y : kBandRows;
        WICRect rect = {0, INT(y), INT(width), INT(rows)};
        if (FAILED(source->CopyPixels(&rect, stride, stride * rows, band))) {
            status = DecodeStatus::kRefused;
            break;
        }
        for (UINT i = 0; i < rows; ++i)
            if (ComposeRow(band + size_t(i) * stride, int(width), false, options.background, RowOf(block, int(y + i))))
                picture->hadTransparency = 1;
    }
    free(band);
    if (status != DecodeStatus::kOk) {
        RasFree(block);
        return status;
    }
    picture->block = block;
    return DecodeStatus::kOk;
}

// The codec's own scaled decode into BGRA; kRefused when it offers none that
// is large enough, so the caller falls back to the scaler.
DecodeStatus DecodeScaledByCodec(IWICBitmapFrameDecode* frame,
                                 UINT width,
                                 UINT height,
                                 const DecodeOptions& options,
                                 DecodedPicture* picture) {
    SourceTransform* transform = nullptr;
    if (FAILED(frame->QueryInterface(kIidSourceTransform, reinterpret_cast<void**>(&transform))) || !transform)
        return DecodeStatus::kRefused;
    UINT closestWidth = width, closestHeight = height;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    DecodeStatus status = DecodeStatus::kRefused;
    if (SUCCEEDED(transform->GetClosestSize(&closestWidth, &closestHeight)) && closestWidth >= width &&
        closestHeight >= height && SUCCEEDED(transform->GetClosestPixelFormat(&format)) &&
        IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) && closestWidth > 0 && closestHeight > 0) {
        // The codec decodes the whole reduced picture in one call.
        UINT stride = closestWidth * 4;
        size_t bytes = size_t(stride) * closestHeight;
        BYTE* pixels = SizeWithinLimits(closestWidth, closestHeight, 32) ? static_cast<BYTE*>(malloc(bytes)) : nullptr;
        void* block = nullptr;
        if (pixels && options.poller->GoOn() &&
            SUCCEEDED(transform->CopyPixels(nullptr, closestWidth, closestHeight, &format, WICBitmapTransformRotate0,
                                            stride, UINT(bytes), pixels)) &&
            NewPictureBlock(closestWidth, closestHeight, 24, 0, &block) == DecodeStatus::kOk) {
            for (UINT y = 0; y < closestHeight; ++y)
                if (ComposeRow(pixels + size_t(y) * stride, int(closestWidth), false, options.background,
                               RowOf(block, int(y))))
                    picture->hadTransparency = 1;
            picture->block = block;
            status = DecodeStatus::kOk;
        }
        if (options.poller->Stopped())
            status = DecodeStatus::kStopped;
        free(pixels);
    }
    transform->Release();
    return status;
}

}  // namespace

void ReleaseWicFactory() {
    Release(gFactory);
}

DecodeStatus DecodeWithWic(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    IWICImagingFactory* factory = Factory();
    if (!factory || data.size > 0xFFFFFFFFu)
        return DecodeStatus::kRefused;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    IWICBitmapScaler* scaler = nullptr;
    DecodeStatus status = DecodeStatus::kRefused;
    UINT width = 0, height = 0, reducedWidth = 0, reducedHeight = 0;
    double dpiX = 0, dpiY = 0;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.bytes), DWORD(data.size))) ||
        FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)))
        goto done;
    if (!SizeWithinLimits(width, height, 24))
        goto done;
    picture->fullWidth = int(width);
    picture->fullHeight = int(height);
    if (SUCCEEDED(frame->GetResolution(&dpiX, &dpiY)) && dpiX > 0 && dpiY > 0 && dpiX < 1e6 && dpiY < 1e6) {
        picture->xPelsPerMeter = int(dpiX * 39.3701 + 0.5);
        picture->yPelsPerMeter = int(dpiY * 39.3701 + 0.5);
    }
    ReducedSize(width, height, options.minWidth, options.minHeight, &reducedWidth, &reducedHeight);
    if (reducedWidth != width || reducedHeight != height) {
        status = DecodeScaledByCodec(frame, reducedWidth, reducedHeight, options, picture);
        if (status != DecodeStatus::kRefused)
            goto done;
    }
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        status = DecodeStatus::kRefused;
        goto done;
    }
    if (reducedWidth != width || reducedHeight != height) {
        if (SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
            SUCCEEDED(scaler->Initialize(converter, reducedWidth, reducedHeight, WICBitmapInterpolationModeFant))) {
            status = CopyIntoBlock(scaler, reducedWidth, reducedHeight, options, picture);
            goto done;
        }
    }
    status = CopyIntoBlock(converter, width, height, options, picture);
done:
    Release(scaler);
    Release(converter);
    Release(frame);
    Release(decoder);
    Release(stream);
    return status;
}

}  // namespace bitmill
