// Blocks carved out of chunks of kTamTrozo bytes, each mapped at an address that is a multiple of
// its size: a block's chunk is its address rounded down, and a chunk's header (at its start) counts
// the blocks still alive in it. Blocks are handed out in turn from the current chunk; freed ones
// are not reused one by one, but a chunk whose last block goes is given back to the system (the
// current one is started over instead). Pages are filled ahead of the blocks, a step at a time,
// with one call each (page faults one page at a time cost several times more on a fresh process).
// Blocks too large for a chunk, and any block when a chunk cannot be had, are calloc'd; freeing
// tells them apart by the chunk list.
#include "core/bloques_memoria.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>
#include <utility>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORBEL_BLOQUES_CON_CALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBEL_BLOQUES_CON_CALLOC 1
#endif
#endif

#ifdef ORBEL_BLOQUES_CON_CALLOC

// operator new rather than calloc: the sanitizer then also reports a block released with free.
void *ReservaBloqueMemoria(size_t tam) {
  const size_t n = std::max<size_t>(tam, 1);
  void *bloque = ::operator new(n, std::nothrow);
  if (bloque) std::memset(bloque, 0, n);
  return bloque;
}
void LiberaBloqueMemoria(void *bloque) { ::operator delete(bloque); }
EstadoBloquesMemoria ObtenEstadoBloquesMemoria() { return {}; }

#else

namespace {

constexpr size_t kTamTrozo = size_t{8} << 20;
constexpr size_t kPasoRelleno = size_t{1} << 20; // pages filled ahead, per call
constexpr size_t kMayorEnTrozo = kTamTrozo / 8;
constexpr size_t kAlineacionBloques = alignof(std::max_align_t);

constexpr size_t RedondeaBloques(size_t n, size_t m) { return (n + m - 1) / m * m; }

struct Trozo {
  size_t usado;   // bytes handed out from the chunk's start, header included
  size_t altura;  // the most ever handed out: beyond it the chunk is still as the system gave it
  size_t relleno; // bytes whose pages are filled
  size_t vivos;   // blocks not freed yet
};
constexpr size_t kCabecera = RedondeaBloques(sizeof(Trozo), kAlineacionBloques);

std::mutex g_mutex;
std::unordered_set<uintptr_t> g_trozos; // chunk addresses
Trozo *g_actual = nullptr;

void RellenaTrozo(Trozo *t, size_t hasta) {
  if (hasta <= t->relleno) return;
  const size_t fin = std::min(kTamTrozo, RedondeaBloques(hasta, kPasoRelleno));
  // Refused by systems without it: the pages then come one fault at a time, as any memory.
  (void)madvise(reinterpret_cast<char *>(t) + t->relleno, fin - t->relleno, MADV_POPULATE_WRITE);
  t->relleno = fin;
}

Trozo *CreaTrozo() {
  void *mapa = mmap(nullptr, 2 * kTamTrozo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapa == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<uintptr_t>(mapa);
  const uintptr_t inicio = RedondeaBloques(base, kTamTrozo), fin = inicio + kTamTrozo;
  if (inicio > base) munmap(mapa, inicio - base);
  if (base + 2 * kTamTrozo > fin) munmap(reinterpret_cast<void *>(fin), base + 2 * kTamTrozo - fin);
  // Large pages where the system allows them for those who ask: fewer pages to fill and to map.
  (void)madvise(reinterpret_cast<void *>(inicio), kTamTrozo, MADV_HUGEPAGE);
  try {
    g_trozos.insert(inicio);
  } catch (const std::bad_alloc &) {
    munmap(reinterpret_cast<void *>(inicio), kTamTrozo);
    return nullptr;
  }
  auto *t = reinterpret_cast<Trozo *>(inicio);
  t->relleno = 0;
  RellenaTrozo(t, kCabecera);
  t->usado = t->altura = kCabecera;
  t->vivos = 0;
  return t;
}

void LiberaTrozo(Trozo *t) {
  g_trozos.erase(reinterpret_cast<uintptr_t>(t));
  munmap(t, kTamTrozo);
}

} // namespace

void *ReservaBloqueMemoria(size_t tam) {
  const size_t paso = RedondeaBloques(std::max<size_t>(tam, 1), kAlineacionBloques);
  if (paso > kMayorEnTrozo) return std::calloc(1, paso);
  std::lock_guard<std::mutex> cierre(g_mutex);
  if (!g_actual || kTamTrozo - g_actual->usado < paso) {
    Trozo *nuevo = CreaTrozo();
    if (!nuevo) return std::calloc(1, paso);
    Trozo *anterior = std::exchange(g_actual, nuevo);
    if (anterior && anterior->vivos == 0) LiberaTrozo(anterior);
  }
  Trozo *t = g_actual;
  char *bloque = reinterpret_cast<char *>(t) + t->usado;
  const size_t fin = t->usado + paso;
  RellenaTrozo(t, fin);
  // Memory of freed blocks handed out again is cleared; beyond the chunk's height it is still zero.
  if (t->usado < t->altura) std::memset(bloque, 0, std::min(fin, t->altura) - t->usado);
  t->usado = fin;
  t->altura = std::max(t->altura, fin);
  ++t->vivos;
  return bloque;
}

void LiberaBloqueMemoria(void *bloque) {
  if (!bloque) return;
  const uintptr_t inicio = reinterpret_cast<uintptr_t>(bloque) / kTamTrozo * kTamTrozo;
  {
    std::lock_guard<std::mutex> cierre(g_mutex);
    if (g_trozos.count(inicio)) {
      auto *t = reinterpret_cast<Trozo *>(inicio);
      if (--t->vivos == 0) {
        if (t == g_actual)
          t->usado = kCabecera;
        else
          LiberaTrozo(t);
      }
      return;
    }
  }
  std::free(bloque);
}

EstadoBloquesMemoria ObtenEstadoBloquesMemoria() {
  std::lock_guard<std::mutex> cierre(g_mutex);
  return {g_trozos.size(), g_trozos.size() * kTamTrozo};
}

#endif
