// Memory for the plan's many small records that come and go together: the elements (Recinto) and
// the blocks of their points. An imported drawing makes hundreds of thousands of them at once.
// They are carved in turn out of large chunks that the system fills in one call when the chunk is
// made, instead of one page fault per page of fresh memory, and that go back to the system as soon
// as their last block is freed. Zero-filled blocks aligned for any type; thread-safe.
//
// Built with the address sanitizer, every block is an allocation of its own, so that the sanitizer
// sees each one (overruns, use after free, leaks, a block released with free).
#pragma once

#include <cstddef>

// A zero-filled block of `tam` bytes (at least 1); null when out of memory.
void *ReservaBloqueMemoria(size_t tam);
// Frees a block of ReservaBloqueMemoria. Null is ignored.
void LiberaBloqueMemoria(void *bloque);

// Chunks held now, and the bytes they hold (for tests and measurements).
struct EstadoBloquesMemoria {
  size_t trozos = 0;
  size_t bytes = 0;
};
EstadoBloquesMemoria ObtenEstadoBloquesMemoria();
