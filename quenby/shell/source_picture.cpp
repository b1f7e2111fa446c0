/*
 * Holds the program's one source picture and words its size. Forgetting frees the thumbnail and
 * zeroes the record, so a repeated call does not free the same block twice.
 */
#include "quenby/shell/source_picture.h"

#include <stdio.h>

#include "outside/bitmill/bitmill.h"

namespace {

SourcePicture gSourcePicture = {nullptr, 0, 0, 0};

}  // namespace

SourcePicture& CurrentSourcePicture() {
    return gSourcePicture;
}

void ForgetSourcePicture(SourcePicture* picture) {
    RasFree(picture->thumbnail);
    *picture = SourcePicture{nullptr, 0, 0, 0};
}

void FormatPixelSizeText(const SourcePicture& picture, int japanese, char* text, int size) {
    // The thumbnail decides, not the width and height, which may be set although reducing the
    // picture failed.
    if (!picture.thumbnail) {
        snprintf(text, size, "%s", japanese ? "？ × ？" : "? x ?");
        return;
    }
    snprintf(text, size, japanese ? "%d × %d" : "%d x %d", picture.width, picture.height);
}
