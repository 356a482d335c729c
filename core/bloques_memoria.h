// Memory for the plan's elements (Recinto) and the blocks that hold their points: zero-filled
// blocks aligned for any type. They are ordinary heap allocations; going through one pair of
// functions keeps every such block released the way it was had, which the address sanitizer
// checks (a block released with free is reported).
#pragma once

#include <cstddef>

// A zero-filled block of `tam` bytes (at least 1); null when out of memory.
void *ReservaBloqueMemoria(size_t tam);
// Frees a block of ReservaBloqueMemoria. Null is ignored.
void LiberaBloqueMemoria(void *bloque);
