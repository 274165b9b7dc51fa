#pragma once
// Marks a hot function to be built twice on x86-64, once for AVX2 with FMA and once for the
// plain instruction set, the copy picked when the program loads: a portable build still runs
// its inner loops at full width on the processors that have it. The level (x86-64-v3) is
// picked by the processor's features; a named processor ("arch=x86-64-v3") would be picked by
// its model and never run on other makers' chips. Thread-sanitised builds get one copy: the
// loader would run the picker before the sanitiser is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define VL_WIDE __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VL_WIDE
#endif
