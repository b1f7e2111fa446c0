#pragma once

// After a listing that found no entry: true when the folder was read and
// holds nothing that matches (a drive root of no files on Windows; POSIX
// folders always list "." and ".."), false when it could not be read.
bool ListingFoundNothing();
