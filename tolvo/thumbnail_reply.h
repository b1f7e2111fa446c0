#pragma once

#include <stddef.h>

#include "outside/bitmill/bitmill.h"

// The answers Tolvo sends for its requests: a ThumbnailReply with the
// thumbnail, or the path alone when the file gives no picture.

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
// into size x size, or twice that when the request asks for a smooth one (the
// view reduces it further), decoded no larger than the codec needs; or the
// path alone when the file is no picture or cannot be read. Null when the
// decode gave nothing: poll stopped it (nothing is to be answered) or memory
// ran out.
unsigned char* MakeReplyForFile(const char* path,
                                unsigned requestFlags,
                                int size,
                                BitMillPollProc poll,
                                size_t* length);
