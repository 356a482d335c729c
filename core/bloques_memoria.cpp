#include "core/bloques_memoria.h"

#include <algorithm>
#include <cstring>
#include <new>

// operator new rather than calloc: the sanitizer then also reports a block released with free.
void *ReservaBloqueMemoria(size_t tam) {
  const size_t n = std::max<size_t>(tam, 1);
  void *bloque = ::operator new(n, std::nothrow);
  if (bloque) std::memset(bloque, 0, n);
  return bloque;
}

void LiberaBloqueMemoria(void *bloque) { ::operator delete(bloque); }
