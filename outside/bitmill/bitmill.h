#pragma once

// bitmill: the raster-image layer. Decodes picture files into BMIF blocks,
// converts their size and pixel format, writes raster files, places signature
// caches in its data area and owns the heap every picture lives in.
//
// A BMIF block is a packed device-independent bitmap in one block: the 40-byte
// bitmap-information header (width at byte 4, positive height at byte 8,
// planes at 12, bits per pixel at 14, colours used at 32), then
// RasGetColorCntFromBMIF colour-table entries of 4 bytes (blue, green, red,
// reserved), then the pixel rows, bottom row first, each padded to a multiple
// of 4 bytes. A 24-bit pixel is blue, green, red. Every block a call returns
// comes from RasMalloc and is freed by its owner with RasFree.

#include <stddef.h>
#include <stdint.h>

#include "common/callconv.h"

#ifdef _WIN32
#ifdef BITMILL_BUILD
#define BITMILL_API __declspec(dllexport)
#else
#define BITMILL_API __declspec(dllimport)
#endif
#else
#define BITMILL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Polled during decoding, once per band of rows: answer nonzero to go on,
// zero to abort the decode (the loader then answers null).
typedef int(QUENBY_CALL* BitMillPollProc)(void);

// File type codes: small stable integers, 0 for "no picture".
#define BITMILL_TYPE_NONE 0
#define BITMILL_TYPE_BMP 1
#define BITMILL_TYPE_JPEG 2
#define BITMILL_TYPE_PNG 3
#define BITMILL_TYPE_GIF 4
#define BITMILL_TYPE_TIFF 5
#define BITMILL_TYPE_WEBP 6
#define BITMILL_TYPE_HEIF 7
#define BITMILL_TYPE_AVIF 8
#define BITMILL_TYPE_ICO 9
// Not a picture: the kind of the per-folder thumbnail cache files (*.ZRSN).
#define BITMILL_TYPE_THUMBNAIL_CACHE 32

// Loader flag A: the picture had transparent pixels, composed over the
// background colour. Loader flag B: the picture was turned upright by its
// EXIF orientation.

// Pictures whose header claims more pixels than this are refused.
#define BITMILL_MAX_PIXELS (1u << 28)

// ---- Life cycle ----

// Prepares the layer. mode 1 is the program's mode; launchArgument and
// programFolder may be null. May be called more than once; answers nonzero
// when the layer is usable. Decoding also works without it.
BITMILL_API int QUENBY_CALL BitMillInitialize(int mode, const char* launchArgument, const char* programFolder);
// Nonzero lets the decoders use the system's own codecs (Windows Imaging
// Component on Windows) for the formats not decoded by the layer itself; on by
// default. Answers 1.
BITMILL_API int QUENBY_CALL BitMillUseSpecialLib(int use);
// The colour transparent pixels are composed over, as 0x00BBGGRR (a Windows
// COLORREF). White until set.
BITMILL_API void QUENBY_CALL BitMillSetBackgroundColor(uint32_t colorRef);
// The open-dialog filter text of every format the layer decodes: pairs of
// zero-terminated description and pattern list, closed by one more zero byte.
// The text belongs to the layer.
BITMILL_API const char* QUENBY_CALL BitMillFileSpecEnd(void);
// Releases what BitMillInitialize and the decoders took.
BITMILL_API void QUENBY_CALL BitMillEpilogue(void);

// ---- Memory ----

// A block of size bytes (not cleared), or null.
BITMILL_API void* QUENBY_CALL RasMalloc(size_t size);
// A cleared block the Windows shell can take over (fixed global memory, usable
// as an HGLOBAL such as a drop-file block), or null. Freed with RasFree too.
BITMILL_API void* QUENBY_CALL RasGMalloc(size_t size);
// Frees a block of RasMalloc or RasGMalloc; null is ignored.
BITMILL_API void QUENBY_CALL RasFree(void* block);
// The size that was asked for the block; 0 for null.
BITMILL_API size_t QUENBY_CALL RasMsize(const void* block);
BITMILL_API void* QUENBY_CALL RasMemcpy(void* target, const void* source, size_t count);
BITMILL_API void* QUENBY_CALL RasMemset(void* target, int value, size_t count);

// ---- Decoding ----
//
// Outcomes of every loader: a picture gives its block (24-bit, or 1/4/8-bit
// palette where the file is palette-based) and a nonzero file type code; a
// file that is read but is no picture, or a damaged, truncated, unsupported or
// oversized picture (more than BITMILL_MAX_PIXELS, or a large picture the
// memory left cannot hold), and a missing file, give a 32 x 32 placeholder
// block with type code 0; null only when poll answered zero or memory ran out
// for a small block. The format is found from the content, not from the name.
// Out pointers may be null.

// The file's first picture. fileType: its type code (0: no picture).
BITMILL_API void* QUENBY_CALL
RasFileLoadFirstData(const char* path, BitMillPollProc poll, int* fileType, int* loaderFlagA, int* loaderFlagB);
// As RasFileLoadFirstData, also giving the picture's resolution in pixels
// per metre (0 when the file gives none; files that give only an aspect ratio
// give its two terms) and whether it uses LZW.
BITMILL_API void* QUENBY_CALL RasFileLoadFirstData3(const char* path,
                                                    BitMillPollProc poll,
                                                    int* horizontalResolution,
                                                    int* verticalResolution,
                                                    int* fileType,
                                                    int* loaderFlagA,
                                                    int* loaderFlagB,
                                                    int* usesLzw);
// Reduced decode for callers that need only a small picture. The block
// answered is at least minWidth x minHeight (or the picture's own size where
// that is smaller in a direction) and keeps the aspect ratio to within one
// pixel; it is found as cheaply as the codec allows (a JPEG decodes at 1/2,
// 1/4 or 1/8 scale, other pictures are reduced by area averaging while their
// rows are decoded), so it needs far less memory than the full picture.
// Reduce it further with RasConvOneDataMagSize. fullWidth and fullHeight give
// the picture's own size. Same outcomes as RasFileLoadFirstData; a
// placeholder gives its own size as the full size.
BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataReduced(const char* path,
                                                          BitMillPollProc poll,
                                                          int minWidth,
                                                          int minHeight,
                                                          int* fileType,
                                                          int* fullWidth,
                                                          int* fullHeight);
// The picture reduced to exactly width x height, as RasConvOneDataMagSize
// (mode 2, area averaging) gives it from the full picture: identically where
// the codec decodes at full size, within rounding where it decodes scaled
// (JPEG). Rows are reduced while they are decoded. A 24-bit block, or the
// placeholder of RasFileLoadFirstData with its outcomes; null also for a
// size that is not positive.
BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataReducedTo(const char* path,
                                                            BitMillPollProc poll,
                                                            int width,
                                                            int height,
                                                            int* fileType,
                                                            int* fullWidth,
                                                            int* fullHeight);
// For vector pictures: the first picture rendered to fit width x height. The
// layer knows no vector formats, so it decodes raster pictures and fits them
// into the box (never enlarging). imageWidth/imageHeight give the picture's own
// size. options is reserved (0).
BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataFromVec(const char* path,
                                                          BitMillPollProc poll,
                                                          int width,
                                                          int height,
                                                          int options,
                                                          int* imageWidth,
                                                          int* imageHeight,
                                                          int* fileType,
                                                          int* loaderFlagA,
                                                          int* loaderFlagB);
// Nonzero when the type code names a vector format.
BITMILL_API int QUENBY_CALL RasIsLibraryVector(int fileType);
// byContent 0: the type code of a name pattern by its extension ("*.GIF",
// "x.jpeg"); byContent 1: the type code of the file's content. 0 when unknown.
BITMILL_API int QUENBY_CALL GetRasFileType(const char* pathOrPattern, int byContent);
// 1 when the file's first picture is LZW-compressed (TIFF with LZW, GIF).
BITMILL_API int QUENBY_CALL GetRasFileUseLZW(const char* path);

// ---- Conversion ----
//
// Calls that change nothing answer their input block itself; callers free
// only a different block.

// The picture resized to width x height. mode 2: smooth (area averaging:
// each new pixel is the exact mean of the source area it covers); mode 0:
// fast (the source pixel under each new pixel's centre). options is reserved
// (0). The result is 24-bit; an unchanged size answers the input block.
BITMILL_API void* QUENBY_CALL RasConvOneDataMagSize(const void* block, int width, int height, int mode, int options);
// As RasConvOneDataMagSize for a picture and its optional alpha block (an
// 8-bit block of the same size, one byte of opacity per pixel). Fills
// *outBlock and *outAlpha (null when alpha is null); answers 1 or 0.
BITMILL_API int QUENBY_CALL RasConvOneDataMagSizeWithAlpha(void** outBlock,
                                                           void** outAlpha,
                                                           const void* block,
                                                           const void* alpha,
                                                           int width,
                                                           int height,
                                                           int mode,
                                                           int options);
// Converts the pixel format. bitsPerPixel 24: a 24-bit picture. 5: a palette
// picture of at most 32 colours, 8 bits (one byte) per pixel, made by a
// deterministic median-cut quantiser without dithering. 8, 4, 1: palette
// pictures of at most 256, 16, 2 colours by the same quantiser. colorCount
// limits the palette further when between 1 and the format's maximum (0: no
// limit); options is reserved (0).
BITMILL_API void* QUENBY_CALL RasConvOneDataBitPerPixel(const void* block,
                                                        int colorCount,
                                                        int options,
                                                        int bitsPerPixel);
// A new block of width x height at bitsPerPixel (1, 4, 8, 24 or 32) with
// pixels cleared to zero and colorCount entries copied from colorTable (4 bytes
// each; null: cleared entries). Null on bad arguments or no memory.
BITMILL_API void* QUENBY_CALL
RasCreateSameParamBMIF(const void* colorTable, int colorCount, int width, int height, int bitsPerPixel);
// A cleared block of the given description, with a cleared colour table of
// the full size for palette formats (ready for GetDIBits to fill).
BITMILL_API void* QUENBY_CALL RasCreateClearBMIFStruct(int planes, int bitsPerPixel, int width, int height);
// Header, colour table and pixel rows: the bytes of the whole block.
BITMILL_API size_t QUENBY_CALL RasGetBMIFSize(const void* block);
// Entries of the block's colour table.
BITMILL_API int QUENBY_CALL RasGetColorCntFromBMIF(const void* block);

// ---- Raster files ----

// mode 0: open for reading; 1: create or truncate for writing. A handle or -1.
BITMILL_API int QUENBY_CALL OpenRasFile(const char* path, int mode);
// Nonzero only when all count bytes were read.
BITMILL_API int QUENBY_CALL ReadRasFile(int handle, void* buffer, long count);
// Nonzero only when all count bytes were written.
BITMILL_API int QUENBY_CALL WriteRasFile(int handle, const void* buffer, long count);
// Nonzero when the handle was open and closed cleanly.
BITMILL_API int QUENBY_CALL CloseRasFile(int handle);
// Writes the picture as a BMP file; 1 or 0.
BITMILL_API int QUENBY_CALL RasFileSaveBmpData(const char* path, const void* block);

// ---- Data area: where a folder's signature cache lives ----

// Decides where the cache of folder lives. Answers nonzero when it lives in
// the folder itself (a writable folder on a local fixed drive); zero when it
// lives in the data area. Either way dataFolder (1024 bytes) receives the
// folder's place in the data area, and *moveOption the option to pass to
// RasfileNameWithChkMove when moving a cache from the folder to the data area.
BITMILL_API int QUENBY_CALL RasPDgetAppDir(char* dataFolder, const char* folder, int* moveOption);
// The top folder of the data area into buffer (1024 bytes); 1 or 0.
BITMILL_API int QUENBY_CALL RasPDgetZrsdTopDirName(char* buffer);
// Creates every missing folder above the file path; 1 when the folder exists.
BITMILL_API int QUENBY_CALL RasPDcreateAppDirFromFname(const char* filePath);
// Brings a file kept at otherPath to chosenPath. option 0: nothing is moved;
// 1: when otherPath exists and chosenPath does not (or is older), otherPath
// replaces it and is removed; 2: the same, but otherPath is copied and left.
// Answers 1 when the file is where it belongs (or there was none), 0 on
// failure.
BITMILL_API int QUENBY_CALL RasfileNameWithChkMove(const char* chosenPath, const char* otherPath, int option);
// Removes a folder of the data area when it is empty, then its empty parents
// up to the data area's top. Folders outside the data area are never touched.
BITMILL_API int QUENBY_CALL RaschkDeleteDir(const char* folder);
// option 0: makes the file replaceable (clears read-only and hidden);
// 1: marks a finished cache file hidden (Windows). 1 when done or no file.
BITMILL_API int QUENBY_CALL RasfileChkSetRWopt(const char* path, int option);

// ---- Thumbnail cache: one "ZR.ZRSN" file of thumbnails per folder ----
//
// The file lives beside the pictures, or in the data area for folders that
// cannot hold it (as the signature cache does). Records are keyed by the
// picture's file name within the folder (ASCII letters folded on Windows).
// Handles on one folder's cache within a process share one cache, so no
// handle loses another's records; a save also keeps the records another
// process saved meanwhile. Saves write a temporary file that replaces the
// old one only when complete. A damaged or truncated file is read as far as
// it is sound.

// Bits of RasSamnairRecord.flags.
#define RAS_SAMNAIR_LOADER_FLAG_A 0x1u
#define RAS_SAMNAIR_LOADER_FLAG_B 0x2u
#define RAS_SAMNAIR_LZW_KNOWN 0x4u
#define RAS_SAMNAIR_USES_LZW 0x8u

// The name of the cache file in its folder.
#define RAS_SAMNAIR_FILE_NAME "ZR.ZRSN"

// One picture's record, as RasSamnairGet answers it. The byte offsets are
// fixed: callers may read the fields by offset.
typedef struct RasSamnairRecord {
    uint32_t recordSize;  // 0: bytes of this record
    uint32_t fileSize;    // 4: the picture file's size (low 32 bits)
    uint32_t reserved8;   // 8
    int32_t writeTime;    // 12: the picture file's write time stamp
    int32_t fileType;     // 16: its file type code
    int32_t imageWidth;   // 20: the picture's own size
    int32_t imageHeight;  // 24
    uint32_t flags;       // 28: RAS_SAMNAIR_... bits
    uint32_t reserved32[5];
    int32_t thumbWidth;   // 52: the stored thumbnail's size; 0 without one
    int32_t thumbHeight;  // 56
    uint32_t reserved60[4];
    uint32_t imageBytes;  // 76: bytes of the stored thumbnail block; 0 without one
    uint32_t alphaBytes;  // 80: bytes of a stored opacity block; thumbnails carry none (0)
    uint32_t reserved84;
} RasSamnairRecord;

#ifdef __cplusplus
static_assert(sizeof(RasSamnairRecord) == 88, "the record keeps its size");
static_assert(offsetof(RasSamnairRecord, writeTime) == 12 && offsetof(RasSamnairRecord, imageWidth) == 20 &&
                  offsetof(RasSamnairRecord, imageHeight) == 24 && offsetof(RasSamnairRecord, thumbWidth) == 52 &&
                  offsetof(RasSamnairRecord, thumbHeight) == 56 && offsetof(RasSamnairRecord, imageBytes) == 76 &&
                  offsetof(RasSamnairRecord, alphaBytes) == 80,
              "callers read these fields by offset");
#endif

// Opens the thumbnail cache of folder (with or without a trailing
// separator). mode 1: for reading and writing; 0: for reading only. A folder
// without a cache file gives an empty cache. A handle, or null for an empty
// folder, a folder path that is too long or no memory.
BITMILL_API void* QUENBY_CALL RasSamnairOpen(const char* folder, int mode);
// The record of fileName (a name, not a path), or null. It belongs to the
// cache and stays valid until that name's record is deleted or the last
// handle on the cache is closed; a later put of the same name updates it in
// place.
BITMILL_API const RasSamnairRecord* QUENBY_CALL RasSamnairGet(void* handle, const char* fileName);
// A copy of the record's thumbnail (RasMalloc, freed by the caller), or null
// when it has none or the record is not one of the handle's cache. options is
// reserved (0).
BITMILL_API void* QUENBY_CALL RasSamnairGetBMIF(int options, void* handle, const RasSamnairRecord* record);
// Stores the record of fileName with its thumbnail (a BMIF block of at most
// 1024 x 1024 pixels; null stores the record without one), replacing an older
// record of that name. takeThumbnail nonzero: the cache takes the block over
// when the call answers nonzero; 0: it keeps a copy. options is reserved (0).
// 1, or 0 (the caller keeps the block) for a read-only handle, a bad name or
// block, or no memory.
BITMILL_API int QUENBY_CALL RasSamnairPut2(int options,
                                           void* handle,
                                           const char* fileName,
                                           int writeTime,
                                           uint32_t fileSize,
                                           int imageWidth,
                                           int imageHeight,
                                           int fileType,
                                           int loaderFlagA,
                                           int loaderFlagB,
                                           int lzwKnown,
                                           int usesLzw,
                                           int takeThumbnail,
                                           void* thumbnail);
// Records that fileName's picture does (usesLzw nonzero) or does not use LZW;
// 1 when the record exists and the handle may write.
BITMILL_API int QUENBY_CALL RasSamnairResetUseLZW(void* handle, const char* fileName, int usesLzw);
// Removes fileName's record; 1 when there was one and the handle may write.
BITMILL_API int QUENBY_CALL RasSamnairDelete(void* handle, const char* fileName);
// Releases the handle. The changes are saved when save is nonzero, fileKind is
// the thumbnail-cache kind (GetRasFileType("*.ZRSN", 0)) and the handle may
// write; a cache left without records removes its file. folder names the
// cache's folder as it was opened and may be null. Answers 0 when a save
// failed (the file on disk is then as it was) or the handle is unknown, else 1.
BITMILL_API int QUENBY_CALL RasSamnairClose(void* handle, const char* folder, int fileKind, int save);

#ifdef __cplusplus
}
#endif
