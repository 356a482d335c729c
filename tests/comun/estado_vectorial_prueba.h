// The processor's record of the vector registers' upper halves in use, for the tests of the code
// that must clear them after 256-bit code (painting) and before the calculation's scalar maths.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace estado_vectorial_prueba {

// True where AVX is on and XGETBV tells which state components are in use.
inline bool SePuedeObservar() {
#if defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &a, &b, &c, &d)) return false;
  return (a & 4u) != 0;
#else
  return false;
#endif
}

// The upper halves of registers 0 to 15 hold data (bit 2 of XINUSE).
inline bool MitadesSuperioresEnUso() {
#if defined(__x86_64__)
  uint32_t a, d;
  __asm__ volatile("xgetbv" : "=a"(a), "=d"(d) : "c"(1));
  return (a & 4u) != 0;
#else
  return false;
#endif
}

// What 256-bit code leaves behind when it returns without clearing (written in assembly so that
// the compiler adds no clearing of its own).
inline void EnsuciaMitadesSuperiores() {
#if defined(__x86_64__)
  __asm__ volatile("vxorps %%ymm1, %%ymm1, %%ymm1\n\tvcmpeqps %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
#endif
}

} // namespace estado_vectorial_prueba
