// Prints how many pictures a second the layer decodes and reduces to 32 x 32,
// full decode against reduced decode, for generated JPEG and PNG photos of 1,
// 4 and 12 megapixels; and how soon a stop from the polled callback ends the
// decode of a 50-megapixel picture.
//
// bitmill_bench [seconds per figure, default 2]

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A photo-like picture: smooth shading, edges and fine noise, red, green,
// blue rows top first.
std::vector<uint8_t> MakePhoto(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    // The fixed seed gives the same noise on every run, so a size yields the same picture each
    // time and figures can be compared between runs.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width, v = double(y) / height;
            double shade = 0.5 + 0.5 * sin(u * 7.0 + v * 3.0) * cos(v * 5.0 - u * 2.0);
            // The radius is 0.2 of each side (0.04 squared), so the disc is an ellipse in a
            // picture that is not square: at 1152 x 864 its half axes are about 230 and 173
            // pixels.
            bool disc = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4) < 0.04;
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the noise runs from -8 to 7. The three channels
            // of a pixel share it, which makes it noise in brightness rather than in colour.
            int n = int(noise >> 28) - 8;
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // The cast to a byte is only defined for values that fit. The present constants stay
            // within 22 (disc blue 30 - 8) and 227 (disc red 220 + 7); the clamp keeps other
            // constants from breaking this.
            auto clamp = [](double value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); };
            p[0] = clamp((disc ? 220 : 60 + 150 * shade) + n);
            p[1] = clamp((disc ? 40 : 90 + 120 * v) + n);
            p[2] = clamp((disc ? 30 : 200 - 140 * shade * u) + n);
        }
    return rgb;
}

// Expects width x height x 3 bytes in rgb, top row first. The result of fclose counts too, since
// buffered bytes may reach the disk only then.
bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, as it
    // would otherwise be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which both picks the row and ends the
    // loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(info.next_scanline) * size_t(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return fclose(file) == 0;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here, so this one
    // branch cleans up for every call below it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &rgb[size_t(y) * size_t(width) * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

// Decodes and reduces to 32 x 32 again and again for about the given time;
// answers pictures a second, or -1 when a decode failed.
double PicturesPerSecond(const std::string& path, bool reduced, double seconds) {
    int count = 0;
    Clock::time_point start = Clock::now();
    // The clock is checked after a picture, so even one slower than the given time is counted
    // once.
    do {
        int type = 0;
        void* picture = reduced ? RasFileLoadFirstDataReduced(path.c_str(), nullptr, 32, 32, &type, nullptr, nullptr)
                                : RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
        if (!picture || type == 0) {
            RasFree(picture);
            return -1;
        }
        // Both decodes pass through the same final reduction, so the two figures cover equal work
        // from file to 32 x 32.
        void* small = RasConvOneDataMagSize(picture, 32, 32, 2, 0);
        // The reduction may hand back the picture itself; freeing both pointers then would free
        // one block twice.
        if (small != picture)
            RasFree(small);
        RasFree(picture);
        ++count;
    } while (SecondsSince(start) < seconds);
    return count / SecondsSince(start);
}

// The callback takes no arguments, so MeasureStop and TimedPoll share their state through these
// variables. MeasureStop sets them before each decode.
Clock::time_point gDecodeStart;
Clock::time_point gLastPoll;
Clock::time_point gStopAnswered;
double gLargestGap = 0;
bool gStopGiven = false;
bool gNeverStop = false;

// Notes the largest gap between two calls; answers stop once the decode has
// run for 200 ms, unless told never to.
int QUENBY_CALL TimedPoll() {
    Clock::time_point now = Clock::now();
    double gap = std::chrono::duration<double>(now - gLastPoll).count();
    if (gap > gLargestGap)
        gLargestGap = gap;
    gLastPoll = now;
    if (gNeverStop)
        return 1;
    // Once given, the stop is repeated on later calls without touching gStopAnswered, so the delay
    // counts from the first one.
    if (gStopGiven)
        return 0;
    if (SecondsSince(gDecodeStart) < 0.2)
        return 1;
    gStopGiven = true;
    gStopAnswered = Clock::now();
    return 0;
}

// Decodes the file twice: once to the end for the gaps between calls, once with a stop.
void MeasureStop(const char* what, const std::string& path) {
    // A whole decode: how long the callback waits at most between calls.
    gNeverStop = true;
    gLargestGap = 0;
    // Starting gLastPoll together with the decode makes the wait before the first call count as a
    // gap as well.
    gDecodeStart = gLastPoll = Clock::now();
    void* picture = RasFileLoadFirstData(path.c_str(), TimedPoll, nullptr, nullptr, nullptr);
    double whole = SecondsSince(gDecodeStart);
    RasFree(picture);
    printf("  %-20s decode %6.0f ms, largest gap between calls %5.1f ms\n", what, whole * 1000, gLargestGap * 1000);
    // A stop after 200 ms: how soon the loader returns, freeing included.
    gNeverStop = false;
    gStopGiven = false;
    gDecodeStart = gLastPoll = Clock::now();
    picture = RasFileLoadFirstData(path.c_str(), TimedPoll, nullptr, nullptr, nullptr);
    Clock::time_point end = Clock::now();
    // A picture, or no stop given, means there is no delay to report; gStopAnswered would not
    // belong to this decode.
    if (picture || !gStopGiven) {
        printf("  %-20s finished before the stop\n", what);
        RasFree(picture);
        return;
    }
    printf("  %-20s stop answered after 200 ms: returned %.1f ms later\n", what,
           std::chrono::duration<double>(end - gStopAnswered).count() * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 2.0;
    // Written as a negation so that NaN is caught along with zero, negative numbers and text that
    // atof reads as 0.
    if (!(seconds > 0))
        seconds = 2.0;
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/bitmill-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"1 MP", 1152, 864}, {"4 MP", 2304, 1728}, {"12 MP", 4000, 3000}};
    printf("Decode and reduce to 32 x 32, pictures per second (%.1f s per figure)\n", seconds);
    printf("  %-12s %12s %12s %8s\n", "picture", "full", "reduced", "gain");
    for (const Size& size : sizes) {
        std::vector<uint8_t> photo = MakePhoto(size.width, size.height);
        std::string jpeg = std::string(folder) + "/photo.jpg", png = std::string(folder) + "/photo.png";
        if (!WriteJpeg(jpeg, photo, size.width, size.height) || !WritePng(png, photo, size.width, size.height)) {
            fprintf(stderr, "cannot write the test pictures\n");
            return 1;
        }
        for (int format = 0; format < 2; ++format) {
            const std::string& path = format == 0 ? jpeg : png;
            double full = PicturesPerSecond(path, false, seconds);
            double reduced = PicturesPerSecond(path, true, seconds);
            // A failed full decode gives -1 and prints a gain of 0.0x instead of a meaningless
            // ratio; 20 full against 90 reduced prints 4.5x.
            printf("  %-5s %-6s %12.1f %12.1f %7.1fx\n", size.name, format == 0 ? "JPEG" : "PNG", full, reduced,
                   full > 0 ? reduced / full : 0.0);
        }
        remove(jpeg.c_str());
        remove(png.c_str());
    }

    printf("Stop from the polled callback during a 50-megapixel decode\n");
    {
        // 8660 x 5774 is 50,002,840 pixels, so the photo alone takes about 150 MB while both files
        // are written and measured.
        const int width = 8660, height = 5774;
        std::vector<uint8_t> photo = MakePhoto(width, height);
        std::string jpeg = std::string(folder) + "/large.jpg", png = std::string(folder) + "/large.png";
        if (WriteJpeg(jpeg, photo, width, height))
            MeasureStop("JPEG 8660 x 5774", jpeg);
        if (WritePng(png, photo, width, height))
            MeasureStop("PNG 8660 x 5774", png);
        remove(jpeg.c_str());
        remove(png.c_str());
    }
    // rmdir only removes an empty folder, so the pictures are deleted first.
    rmdir(folder);
    return 0;
}
