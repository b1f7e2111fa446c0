#pragma once

// The separator every module uses to build and split paths.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Every path buffer of the system holds this many bytes, the terminator included.
constexpr int kPathBufferSize = 1024;
