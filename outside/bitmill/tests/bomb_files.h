#pragma once

#include <stdint.h>

#include <string>

// Small files that claim huge pictures: all-zero PNGs and TIFFs whose data is
// a deflate bomb (a thousand to one, made with zlib), GIFs whose LZW data is
// at its best.

// A zlib stream of count zero bytes.
std::string ZeroZlib(uint64_t count);

// A PNG of width x height whose pixels (and filter bytes) are all zero;
// colorType and depth as the PNG header names them (2 RGB, 6 RGBA).
std::string ZeroPng(uint32_t width, uint32_t height, int colorType, int depth, bool interlaced = false);

// An RGB TIFF of zero pixels of bits a sample, Deflate-compressed in strips
// of rowsPerStrip rows.
std::string ZeroTiff(uint32_t width, uint32_t height, int bits, uint32_t rowsPerStrip);

// A GIF of frames frames of width x height, each all of colour 0 (dark blue)
// of a four-colour table; the LZW data of one frame is ConstantGifFrameBytes
// long.
std::string ConstantGif(uint32_t width, uint32_t height, int frames);
size_t ConstantGifFrameBytes(uint32_t width, uint32_t height);
