#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// Handles a reply of the list's Tolvo instance (message 1280): a thumbnail
// is stored, a path alone makes the list decode the file itself. Replies of
// any other window, replies whose length does not match what they hold and
// replies for files the list does not hold are ignored. Answers 1.
LRESULT OnTolvoReply(ResultList* list, HWND view, WPARAM wParam, LPARAM lParam);

// Whether reply data of this length is a reply the lists take: the path
// alone (zero-terminated in its 512-byte field), or the path and a bitmap
// block that fills the rest exactly. Gives the path.
bool IsWellFormedReply(const unsigned char* data, size_t length, const char** path);
