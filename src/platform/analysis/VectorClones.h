#pragma once
// HM_VECTOR_CLONES before a function with a hot loop over a block compiles it
// twice on x86-64, for the baseline instruction set and for AVX2, and lets the
// loader pick the AVX2 copy on a processor that has it. The baseline (SSE2) runs
// everywhere; AVX2 handles twice the doubles per instruction and has the byte
// shuffle the decoder's byte swap needs. Elsewhere the macro is empty.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__linux__)
#define HM_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HM_VECTOR_CLONES
#endif
