#pragma once

#include <stddef.h>

#include "outside/bitmill/bitmill.h"

// The answers Tolvo sends for its requests: a ThumbnailReply with the
// thumbnail, or the path alone when the file gives no picture.

// The size of a width x height picture fitted into box x box, keeping its
// aspect ratio (each side at least 1); pictures that fit keep their size.
void FitIntoBox(int width, int height, int box, int* fitWidth, int* fitHeight);

// The 512-byte reply of the path alone (RasMalloc), or null. *length is set.
unsigned char* MakePathReply(const char* path, size_t* length);

// A full reply carrying a copy of the BMIF block thumbnail (RasMalloc), or
// null. *length is set.
unsigned char* MakeThumbnailReply(const char* path,
                                  int width,
                                  int height,
                                  int fileType,
                                  unsigned flags,
                                  const void* thumbnail,
                                  size_t* length);

// Decodes the picture at path and answers its reply: the thumbnail fitted
// into box x box (reduced smoothly when the request asks for a smooth
// thumbnail), or the path alone when the file is no picture, cannot be read
// or cannot be reduced. Null when the decode gave nothing: poll stopped it
// (nothing is to be answered) or memory ran out.
unsigned char* MakeReplyForFile(const char* path, unsigned requestFlags, int box, BitMillPollProc poll, size_t* length);
