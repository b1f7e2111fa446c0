#pragma once

// relaykit: posted window messages that carry a block of data to a window of
// another process (or of the same one). The sender's block is copied into an
// unnamed file mapping whose handle is duplicated into the receiving process
// and posted with the message; the receiver maps it, copies the data into a
// record of its own and closes the handle. The sender may free its block as
// soon as VexVMPostMessage returns.

#include "common/callconv.h"

#include <windows.h>

#ifdef RELAYKIT_BUILD
#define RELAYKIT_API __declspec(dllexport)
#else
#define RELAYKIT_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// A received relayed message, in one block of the raster layer's heap (the
// data follows the record): the receiver frees it with RasFree.
typedef struct VexVMRecord {
    DWORD length;   // bytes of data
    void* data;     // the data, inside this block; null when length is 0
    HWND from;      // the window the sender named
    WPARAM wParam;  // the parameters the sender gave
    LPARAM lParam;
} VexVMRecord;

// Prepares a window to send and receive relayed messages; called when the
// window is created. Answers 1, or 0 when window is not a window.
RELAYKIT_API int QUENBY_CALL VexVMPrologue(HWND window);

// Ends what VexVMPrologue began; called when the window is destroyed.
RELAYKIT_API int QUENBY_CALL VexVMEpilogue(HWND window);

// Posts message to the window `to` with a copy of length bytes of data
// (data may be null when length is 0). wParam and lParam travel with the data
// and come back in the record; the posted message's own parameters belong to
// the relay. Answers 1 when the message was posted, 0 when the receiver is no
// window, its process cannot be reached or memory ran out.
RELAYKIT_API int QUENBY_CALL
VexVMPostMessage(HWND from, HWND to, UINT message, WPARAM wParam, LPARAM lParam, const void* data, DWORD length);

// Unpacks a message posted by VexVMPostMessage to window. Answers 1 with a
// new record in *record, or 0 with *record null when the message was not
// relayed, was meant for another window or message number, or memory ran out.
// Each relayed message can be unpacked once.
RELAYKIT_API int QUENBY_CALL
VexVMTranslateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VexVMRecord** record);

#ifdef __cplusplus
}
#endif
