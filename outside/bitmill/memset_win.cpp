// The DLL's own memset, which every object linked into bitmill.dll (the
// codec libraries too) calls instead of the C runtime's. libjpeg clears the
// coefficient blocks of every MCU it decodes with memset, and Wine's msvcrt
// fills memory four bytes a step: there it was a tenth of a JPEG decode.
// SSE2 stores fill sixteen bytes a step.

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

// The loops must stay loops: the compiler would turn them into calls to
// memset, this very function.
extern "C" __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* memset(void* destination,
                                                                                      int value,
                                                                                      size_t count) {
    uint8_t* at = static_cast<uint8_t*>(destination);
    uint8_t byte = static_cast<uint8_t>(value);
    if (count >= 32) {
        for (; reinterpret_cast<uintptr_t>(at) & 15; --count)
            *at++ = byte;
        __m128i fill = _mm_set1_epi8(static_cast<char>(byte));
        for (; count >= 64; count -= 64, at += 64) {
            _mm_store_si128(reinterpret_cast<__m128i*>(at), fill);
            _mm_store_si128(reinterpret_cast<__m128i*>(at + 16), fill);
            _mm_store_si128(reinterpret_cast<__m128i*>(at + 32), fill);
            _mm_store_si128(reinterpret_cast<__m128i*>(at + 48), fill);
        }
        for (; count >= 16; count -= 16, at += 16)
            _mm_store_si128(reinterpret_cast<__m128i*>(at), fill);
    }
    for (; count > 0; --count)
        *at++ = byte;
    return destination;
}
