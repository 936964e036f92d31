#pragma once

// The x86 kernels are compiled only for x86; elsewhere the scalar ones serve.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELLORA_SIMD_X86 1
#define PELLORA_AVX2 __attribute__((target("avx2,bmi,popcnt")))
// x86-64 always has SSE2; a 32-bit build asks for it per function.
#if defined(__x86_64__)
#define PELLORA_SSE2
#else
#define PELLORA_SSE2 __attribute__((target("sse2")))
#endif
#else
#define PELLORA_SIMD_X86 0
#endif
