#pragma once

// Whether two write times of the file at path count as the same: equal, or
// the path lies on a CD-ROM drive, whose write times are not compared.
bool WriteTimesMatch(const char* path, int a, int b);
