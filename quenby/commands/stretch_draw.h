#pragma once

#include <windows.h>

// Scaled drawing of device-context bitmaps and BMIF blocks. The stretch
// mode belongs to the caller.

// 0: one call, bands only when it fails; 1: always bands. Other values are
// ignored.
void SetBandingMode(int mode);
int GetBandingMode();

// StretchBlt with the banding mode; nonzero on success.
BOOL StretchBitmap(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop);
// StretchDIBits with the banding mode: scan lines drawn, or GDI_ERROR.
int StretchDib(HDC dc,
               int x,
               int y,
               int w,
               int h,
               int sx,
               int sy,
               int sw,
               int sh,
               const void* pixels,
               BITMAPINFO* header,
               UINT usage,
               DWORD rop);

// The banded forms, always in bands.
BOOL StretchBitmapInBands(HDC target,
                          int x,
                          int y,
                          int w,
                          int h,
                          HDC source,
                          int sx,
                          int sy,
                          int sw,
                          int sh,
                          DWORD rop);
int StretchDibInBands(HDC dc,
                      int x,
                      int y,
                      int w,
                      int h,
                      int sx,
                      int sy,
                      int sw,
                      int sh,
                      const void* pixels,
                      BITMAPINFO* header,
                      UINT usage,
                      DWORD rop);

// Pass-through of the system call.
int SetListStretchMode(HDC dc, int mode);
