#pragma once

// The main window's title, as the pages set it.

// "first - second", two program texts.
void ShowMainTitle(const char* first, const char* second);

// "text - path", a program text and a path.
void ShowMainTitleWithPath(const char* text, const char* path);

// The path alone (of a newly chosen source picture).
void ShowMainTitlePath(const char* path);
