#pragma once

// diarist: appends lines of text to one log file in the Windows folder.

#include "common/callconv.h"

#ifdef DIARIST_BUILD
#define DIARIST_API __declspec(dllexport)
#else
#define DIARIST_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Names the log: "<Windows folder>\<name>.log". Answers the length of the
// text appended to the folder (or of the whole path when the folder is
// unknown); 0, with no log named, when the path would not fit.
DIARIST_API int QUENBY_CALL diaristInit(const char* name);
// Appends the text and a line end. 1 when the text was written completely.
DIARIST_API int QUENBY_CALL diaristWrite(const char* text);
// 0 when no log is named, -1 when the file does not exist, else the
// system's delete answer (nonzero on success). A read-only log is deleted too.
DIARIST_API int QUENBY_CALL diaristDelete(void);
// Appends "BitsPerPixel : <n>" with the screen's colour depth.
DIARIST_API int QUENBY_CALL diaristSysInfoWrite(void);

#ifdef __cplusplus
}
#endif
