#pragma once

#include <windows.h>

// Adds a copy of a GDI bitmap to the pool, reduced to fit its box. The
// caller keeps and deletes the bitmap. The image id or 0, with the stored size.
int AddImageFromBitmap(int poolId, HBITMAP bitmap, int* width, int* height);
