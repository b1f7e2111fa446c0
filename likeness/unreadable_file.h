#pragma once

// Whether a file that gave no picture is one the user would have expected
// to be read: it cannot be opened at all, or its name or its first bytes say
// it is a picture of a kind the raster layer knows. A file that is simply no
// picture (a text, a document) is not.
bool IsUnreadablePicture(const char* path);
