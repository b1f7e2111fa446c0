#pragma once

// Whether two write times of the file at path count as the same: equal, or
// the path begins with a drive letter and a colon and that drive is a CD-ROM
// drive, whose write times are not compared.
bool WriteTimesMatch(const char* path, int a, int b);

// The type of a drive by its root ("C:\"), as GetDriveTypeA answers it.
typedef unsigned (*DriveTypeProc)(const char* root);
// Replaces the system's answer (tests stand in a CD-ROM drive); null puts
// the system's back.
void SetDriveTypeProc(DriveTypeProc proc);

// The drive type GetDriveTypeA gives for a CD-ROM drive.
constexpr unsigned kCdRomDriveType = 5;

// The system's answer for a root; 0 (unknown) where there are no drives.
// One implementation per platform (same_file_win.cpp, same_file_posix.cpp).
unsigned SystemDriveType(const char* root);
