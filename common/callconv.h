#pragma once

// The one calling convention of every export and callback that crosses a
// library boundary. Plain __cdecl keeps the exported names undecorated.
#ifdef _WIN32
#define QUENBY_CALL __cdecl
#else
#define QUENBY_CALL
#endif
