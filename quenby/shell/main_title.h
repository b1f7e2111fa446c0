#pragma once

// The main window's title, as the pages set it.

// "first - second".
void ShowMainTitle(const char* first, const char* second);

// The text alone (the path of a newly chosen source picture).
void ShowMainTitleText(const char* text);
