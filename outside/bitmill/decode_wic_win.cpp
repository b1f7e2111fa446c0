// Decoding through the Windows Imaging Component, for the formats the shared
// libraries do not read: HEIF and AVIF where the system has a codec, icons.
// Frames are converted to 32bppBGRA (the one format every codec converts
// to, also under Wine) and composed over the background in bands of rows,
// which a reduced decode reduces by the layer's own area averaging as they
// come, as the native build does. A codec's own scaled decode
// (IWICBitmapSourceTransform) serves where it offers one of at least the
// margin the JPEG decode keeps.

#include <wincodec.h>
#include <windows.h>

#include <stdlib.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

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

// Copies a BGRA source into the target in bands of rows, composing alpha.
DecodeStatus CopyIntoTarget(IWICBitmapSource* source,
                            UINT width,
                            UINT height,
                            const DecodeOptions& options,
                            PictureTarget* target,
                            DecodedPicture* picture) {
    DecodeStatus status = target->Begin(width, height, 24, 0, uint64_t(width) * 4 * kBandRows);
    if (status != DecodeStatus::kOk)
        return status;
    UINT stride = width * 4;
    BYTE* band = static_cast<BYTE*>(malloc(size_t(stride) * kBandRows));
    if (!band)
        return DecodeStatus::kNoMemory;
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
        for (UINT i = 0; i < rows; ++i) {
            if (ComposeRow(band + size_t(i) * stride, int(width), false, options.background, target->Row(int(y + i))))
                picture->hadTransparency = 1;
            target->RowDone(int(y + i));
        }
    }
    free(band);
    return status;
}

// The codec's own scaled decode into BGRA, at no less than the scaled-decode
// minimum of the options, then into the target; kRefused when the codec
// offers none that is large enough, so the caller decodes the full picture.
DecodeStatus DecodeScaledByCodec(IWICBitmapFrameDecode* frame,
                                 UINT width,
                                 UINT height,
                                 const DecodeOptions& options,
                                 PictureTarget* target,
                                 DecodedPicture* picture) {
    DecodeOptions least;
    ScaledDecodeMinimum(options, &least.reduceWidth, &least.reduceHeight);
    int askWidth, askHeight;
    ReducedSizeOf(least, int(width), int(height), &askWidth, &askHeight);
    if (UINT(askWidth) >= width && UINT(askHeight) >= height)
        return DecodeStatus::kRefused;
    SourceTransform* transform = nullptr;
    if (FAILED(frame->QueryInterface(kIidSourceTransform, reinterpret_cast<void**>(&transform))) || !transform)
        return DecodeStatus::kRefused;
    UINT closestWidth = UINT(askWidth), closestHeight = UINT(askHeight);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    DecodeStatus status = DecodeStatus::kRefused;
    if (SUCCEEDED(transform->GetClosestSize(&closestWidth, &closestHeight)) && closestWidth >= UINT(askWidth) &&
        closestHeight >= UINT(askHeight) && closestWidth < width &&
        SUCCEEDED(transform->GetClosestPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
        // The codec decodes the whole reduced picture in one call.
        UINT stride = closestWidth * 4;
        size_t bytes = size_t(stride) * closestHeight;
        BYTE* pixels = bytes <= kDecodeBudgetBytes ? static_cast<BYTE*>(malloc(bytes)) : nullptr;
        if (pixels && options.poller->GoOn() &&
            SUCCEEDED(transform->CopyPixels(nullptr, closestWidth, closestHeight, &format, WICBitmapTransformRotate0,
                                            stride, UINT(bytes), pixels)) &&
            target->Begin(closestWidth, closestHeight, 24, 0) == DecodeStatus::kOk) {
            for (UINT y = 0; y < closestHeight; ++y) {
                if (ComposeRow(pixels + size_t(y) * stride, int(closestWidth), false, options.background,
                               target->Row(int(y))))
                    picture->hadTransparency = 1;
                target->RowDone(int(y));
            }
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
    PictureTarget target(options);
    DecodeStatus status = DecodeStatus::kRefused;
    UINT width = 0, height = 0;
    double dpiX = 0, dpiY = 0;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.bytes), DWORD(data.size))) ||
        FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)))
        goto done;
    // The codecs may hold the whole frame in 4 bytes a pixel, whatever size
    // the caller asks for.
    if (!SizeWithinLimits(width, height, 24) || uint64_t(width) * height * 4 > kDecodeBudgetBytes)
        goto done;
    picture->fullWidth = int(width);
    picture->fullHeight = int(height);
    if (SUCCEEDED(frame->GetResolution(&dpiX, &dpiY)) && dpiX > 0 && dpiY > 0 && dpiX < 1e6 && dpiY < 1e6) {
        picture->xPelsPerMeter = int(dpiX * 39.3701 + 0.5);
        picture->yPelsPerMeter = int(dpiY * 39.3701 + 0.5);
    }
    if (options.reduceWidth > 0 && options.reduceHeight > 0) {
        status = DecodeScaledByCodec(frame, width, height, options, &target, picture);
        if (status != DecodeStatus::kRefused)
            goto done;
    }
    // Rows of the full picture, reduced (where asked) by the layer's own area
    // averaging as they come: the system's scaler may only sample.
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        status = DecodeStatus::kRefused;
        goto done;
    }
    status = CopyIntoTarget(converter, width, height, options, &target, picture);
done:
    Release(converter);
    Release(frame);
    Release(decoder);
    Release(stream);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
