#pragma once
// HM_VECTOR_CLONES before a function with a hot loop over a block compiles it
// twice on x86-64, for the baseline instruction set and for x86-64-v3 (AVX2 and
// FMA, every x86-64 processor since about 2015), and lets the loader pick the
// second copy on a processor that has it. The baseline (SSE2) runs everywhere;
// AVX2 handles twice the doubles per instruction and has the byte shuffle the
// decoder's byte swap needs, and FMA fuses the products and sums of the
// rotation (one rounding instead of two). Elsewhere the macro is empty.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__linux__)
#define HM_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define HM_VECTOR_CLONES
#endif
