/*
 * Builds a 24-bit copy of a picture and recolours it with the display's system palette.
 * MapToSystemPalette copies the source row by row, after ConvertTo24Bit has converted other
 * depths, then passes the palette entries to MapBlockToPalette, which changes the copy in place.
 * The input block is only read.
 */
#include "quenby/commands/palette_map.h"

#include <windows.h>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/palette_match.h"

// The 24-bit pixels of the block, or null: a temporary copy with the same
// colour table converted by the raster library. The caller frees it.
static void* ConvertTo24Bit(const void* block) {
    int width = BmifWidth(block), height = BmifHeight(block), bits = BmifBitCount(block);
    int colours = RasGetColorCntFromBMIF(block);
    const unsigned char* table = static_cast<const unsigned char*>(block) + kBmifHeaderSize;
    void* temporary = RasCreateSameParamBMIF(table, colours, width, height, bits);
    if (!temporary)
        return nullptr;
    size_t pixelBytes = static_cast<size_t>(BmifRowStride(width, bits) * height);
    // The creation call was given only the colour table, so the pixels are copied here, from just
    // behind the source's table to the pixel area of the copy.
    RasMemcpy(static_cast<unsigned char*>(temporary) + BmifPixelOffset(colours), table + kBmifColourEntrySize * colours,
              pixelBytes);
    void* converted = RasConvOneDataBitPerPixel(temporary, 0, 0, 24);
    // When the library hands back the same block, that block is the result and must not be freed.
    if (converted != temporary)
        RasFree(temporary);
    return converted;
}

void* MapToSystemPalette(const void* block) {
    if (!block)
        return nullptr;
    int width = BmifWidth(block), height = BmifHeight(block);
    void* mapped = RasCreateSameParamBMIF(nullptr, 0, width, height, 24);
    if (!mapped)
        return nullptr;
    void* source24 = nullptr;
    const void* source = block;
    if (BmifBitCount(block) != 24) {
        source24 = ConvertTo24Bit(block);
        source = source24;
    }
    if (source && BmifWidth(source) == width && BmifHeight(source) == height) {
        int64_t stride = BmifRowStride(width, 24);
        // A 24-bit source can still carry a colour table, so its pixel offset depends on its
        // colour count; mapped was made with no colours and its pixels follow the header.
        const unsigned char* from =
            static_cast<const unsigned char*>(source) + BmifPixelOffset(RasGetColorCntFromBMIF(source));
        unsigned char* to = static_cast<unsigned char*>(mapped) + kBmifHeaderSize;
        for (int y = 0; y < height; ++y)
            RasMemcpy(to + y * stride, from + y * stride, static_cast<size_t>(stride));
    }
    // Only a converted copy is held here; a 24-bit input stays with the caller.
    RasFree(source24);

    PALETTEENTRY entries[255] = {};
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    UINT count = dc ? GetSystemPaletteEntries(dc, 0, 255, entries) : 0;
    if (dc)
        ReleaseDC(desktop, dc);
    PaletteColour palette[255];
    for (UINT i = 0; i < count && i < 255; ++i)
        palette[i] = PaletteColour{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, entries[i].peFlags};
    // Without a system palette (not a palette display) the colours stay.
    MapBlockToPalette(mapped, palette, static_cast<int>(count > 255 ? 255 : count));
    return mapped;
}
