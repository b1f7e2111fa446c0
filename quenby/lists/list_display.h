#pragma once

// What the list views draw and load with that belongs to the whole program:
// the DIB drawing handle of 8-bit screens and the raster library's type codes
// of GIF and TIFF pictures. The main window opens them at its creation and
// closes the handle when it is destroyed; the lists read them here.

// Opens the DrawDib handle when the screen has exactly 8 bits per pixel and
// none is open, and reads the GIF and TIFF type codes.
void OpenListDisplay();
// Closes the DrawDib handle.
void CloseListDisplay();

// The DrawDib handle (an HDRAWDIB), or null.
void* ListDrawDib();
// Bits per pixel of the screen, as read when the display was opened (or at
// first use).
int ListScreenBits();
// GetRasFileType("*.GIF", 0) and GetRasFileType("*.TIF", 0).
int GifFileType();
int TiffFileType();
