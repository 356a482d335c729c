#include "platform/estado_vectorial.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
// Compiled for AVX whatever the program's target; called only where the processor has it.
__attribute__((target("avx"))) void LimpiaMitadesSuperiores() { _mm256_zeroupper(); }

bool HayAVX() {
  static const bool hay = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return hay;
}
} // namespace

void LimpiaEstadoVectorial() {
  if (HayAVX()) LimpiaMitadesSuperiores();
}
#else
void LimpiaEstadoVectorial() {}
#endif
