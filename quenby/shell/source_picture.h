#pragma once

#include <stdint.h>

// The picture the source page shows: its thumbnail and what is known of the
// full picture. One set for the program.
struct SourcePicture {
    void* thumbnail;  // BMIF block of at most 104 x 104, owned (RasFree); null when unreadable
    int width;        // the full picture's size in pixels, 0 until read
    int height;
    int32_t time;  // the file's write time stamp, 0 until read
};

// The program's one source picture.
SourcePicture& CurrentSourcePicture();

// Frees the thumbnail and forgets the size and time.
void ForgetSourcePicture(SourcePicture* picture);

// The text of the pixel size: "300 x 200" ("300 × 200" in Japanese) when
// there is a thumbnail, else "? x ?" ("？ × ？").
void FormatPixelSizeText(const SourcePicture& picture, int japanese, char* text, int size);
