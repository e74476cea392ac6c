// Whether the engine's SSE2 loops are compiled in. Each has a scalar loop
// beside it that does the same work and finishes the bytes short of a
// vector; a build with -DLW_SIMD=OFF (which defines LW_NO_SIMD) runs only the
// scalar loops, so the tests see them on whole lines and not only on the
// tails of lines.
#pragma once

#if defined(__SSE2__) && !defined(LW_NO_SIMD)
#define LW_SSE2 1
#include <emmintrin.h>
#else
#define LW_SSE2 0
#endif
