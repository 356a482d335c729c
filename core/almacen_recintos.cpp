#include "core/almacen_recintos.h"

#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORBEL_ALMACEN_EN_MONTON 1
#else
#include <sys/mman.h>
#define ASAN_POISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#define ASAN_UNPOISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#endif

namespace {

// One huge page, so that the system can back a whole chunk with one page and one fault.
constexpr size_t kTamTrozo = size_t{2} << 20;

// At the start of each chunk: its live slots, plus one while a store fills it.
struct CabeceraTrozo {
  std::atomic<int64_t> vivos;
};

// A slot holds the element and then its points (PuntosHueco), carved from the chunk's start up; the
// element's node for the plan's list (NodoPropioDeRecinto) is carved from the chunk's end down, so
// that the nodes lie side by side as heap nodes would, and a walk of the plan's list follows them
// from one cache line to the next rather than from one slot to another. Everything needs no more
// than a pointer's alignment, so slots are packed to that.
constexpr size_t kAlineacion = alignof(void *);
static_assert(alignof(Recinto) <= kAlineacion && alignof(NodoLista) <= kAlineacion &&
              alignof(PuntosHueco) <= kAlineacion && sizeof(NodoLista) % kAlineacion == 0 &&
              sizeof(PuntosHueco) % alignof(float) == 0);
constexpr size_t RedondeaHueco(size_t n) { return (n + kAlineacion - 1) / kAlineacion * kAlineacion; }
constexpr size_t kCabeceraTrozo = RedondeaHueco(sizeof(CabeceraTrozo));
constexpr size_t kDesplazamientoPuntos = RedondeaHueco(sizeof(Recinto));
// The slot's bytes for an element with room for `puntos` (> 0) points.
constexpr size_t TamHuecoPara(int32_t puntos) {
  return kDesplazamientoPuntos +
         RedondeaHueco(sizeof(PuntosHueco) + 2 * sizeof(float) * static_cast<size_t>(puntos - 1));
}
// Bigger elements (polylines of thousands of points) are heap ones: one that big could leave a good
// part of a chunk unused.
constexpr size_t kMayorHueco = kTamTrozo / 8;

std::atomic<size_t> g_trozos{0};

CabeceraTrozo *CabeceraDe(const void *p) {
  return reinterpret_cast<CabeceraTrozo *>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kTamTrozo} - 1));
}

// Recinto::bytesAlmacen of an element of a slot: the slot's size in units of kAlineacion in the low
// 16 bits, the number of its node from the chunk's end (1 the last node) in the high 16.
constexpr uint32_t kBitsTamHueco = 16;
static_assert(kMayorHueco / kAlineacion < (size_t{1} << kBitsTamHueco));
static_assert(kTamTrozo / (TamHuecoPara(1) + sizeof(NodoLista)) < (size_t{1} << 16));

size_t TamHueco(const Recinto *r) { return (r->bytesAlmacen & ((uint32_t{1} << kBitsTamHueco) - 1)) * kAlineacion; }

NodoLista *NodoDelHueco(const Recinto *r) {
  const size_t numero = r->bytesAlmacen >> kBitsTamHueco;
  return reinterpret_cast<NodoLista *>(reinterpret_cast<char *>(CabeceraDe(r)) + kTamTrozo -
                                       numero * sizeof(NodoLista));
}

// A zero-filled chunk starting at a multiple of its size, counted once for its store; null when the
// system has none to give.
char *ReservaTrozo() {
#ifdef ORBEL_ALMACEN_EN_MONTON
  auto *trozo = static_cast<char *>(std::aligned_alloc(kTamTrozo, kTamTrozo));
  if (!trozo) return nullptr;
  std::memset(trozo, 0, kTamTrozo);
  ASAN_POISON_MEMORY_REGION(trozo + kCabeceraTrozo, kTamTrozo - kCabeceraTrozo);
#else
  // Twice the size mapped, then both ends given back so that the chunk is aligned to its size.
  void *mapa = mmap(nullptr, 2 * kTamTrozo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapa == MAP_FAILED) return nullptr;
  const auto inicio = reinterpret_cast<uintptr_t>(mapa);
  const uintptr_t alineado = (inicio + kTamTrozo - 1) & ~(uintptr_t{kTamTrozo} - 1);
  const uintptr_t fin = inicio + 2 * kTamTrozo;
  if (alineado > inicio) munmap(mapa, alineado - inicio);
  if (fin > alineado + kTamTrozo)
    munmap(reinterpret_cast<void *>(alineado + kTamTrozo), fin - alineado - kTamTrozo);
  auto *trozo = reinterpret_cast<char *>(alineado);
  // Only a hint: refused, the chunk has ordinary pages.
  (void)madvise(trozo, kTamTrozo, MADV_HUGEPAGE);
#endif
  new (trozo) CabeceraTrozo{1};
  g_trozos.fetch_add(1, std::memory_order_relaxed);
  return trozo;
}

// One reference to the chunk less; the last one gives it back to the system.
void SueltaTrozo(CabeceraTrozo *cabecera) {
  if (cabecera->vivos.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  g_trozos.fetch_sub(1, std::memory_order_relaxed);
  cabecera->~CabeceraTrozo();
#ifdef ORBEL_ALMACEN_EN_MONTON
  ASAN_UNPOISON_MEMORY_REGION(cabecera, kTamTrozo);
  std::free(cabecera);
#else
  munmap(cabecera, kTamTrozo);
#endif
}

// Chunks prepared ahead of those in use, at most.
constexpr size_t kTrozosAdelantados = 4;

} // namespace

// The thread that prepares chunks: it maps one, writes to each of its pages (the system then backs
// them all) and queues it, while fewer than kTrozosAdelantados wait and the forecast lasts.
struct AlmacenRecintos::Preparador {
  std::mutex cerrojo;
  std::condition_variable aviso;
  std::deque<char *> listos;
  size_t pendientes = 0;
  bool parar = false;
  std::thread hilo;

  void Prepara() {
    for (;;) {
      {
        std::unique_lock<std::mutex> l(cerrojo);
        aviso.wait(l, [this] { return parar || pendientes == 0 || listos.size() < kTrozosAdelantados; });
        if (parar || pendientes == 0) return;
        --pendientes;
      }
      char *trozo = ReservaTrozo();
      if (!trozo) return; // the store asks for its own
#ifndef ORBEL_ALMACEN_EN_MONTON
      for (size_t i = kCabeceraTrozo; i < kTamTrozo; i += 4096) static_cast<volatile char *>(trozo)[i] = 0;
#endif
      std::lock_guard<std::mutex> l(cerrojo);
      listos.push_back(trozo);
    }
  }
};

AlmacenRecintos::AlmacenRecintos(size_t bytesPrevistos) {
  if (bytesPrevistos < kTamTrozo) return;
  auto *p = new (std::nothrow) Preparador;
  if (!p) return;
  p->pendientes = bytesPrevistos / kTamTrozo;
  try {
    p->hilo = std::thread([p] { p->Prepara(); });
  } catch (...) {
    delete p; // no thread: the store asks for each chunk when it needs it
    return;
  }
  preparador_ = p;
}

AlmacenRecintos::~AlmacenRecintos() {
  if (preparador_) {
    {
      std::lock_guard<std::mutex> l(preparador_->cerrojo);
      preparador_->parar = true;
    }
    preparador_->aviso.notify_all();
    preparador_->hilo.join();
    for (char *trozo : preparador_->listos) SueltaTrozo(CabeceraDe(trozo));
    delete preparador_;
  }
  if (trozo_) SueltaTrozo(CabeceraDe(trozo_));
}

char *AlmacenRecintos::SiguienteTrozo() {
  if (preparador_) {
    char *listo = nullptr;
    {
      std::lock_guard<std::mutex> l(preparador_->cerrojo);
      if (!preparador_->listos.empty()) {
        listo = preparador_->listos.front();
        preparador_->listos.pop_front();
      } else if (preparador_->pendientes > 0) {
        // One of the forecast's chunks, asked for here: the thread prepares one less, so that no
        // more than the forecast is ever filled (a chunk prepared and never used still counts in
        // the process's memory).
        --preparador_->pendientes;
      }
    }
    preparador_->aviso.notify_one();
    if (listo) return listo;
  }
  return ReservaTrozo();
}

Recinto *AlmacenRecintos::CreaRecinto(int16_t tipo, int32_t puntos) {
  if (puntos <= 0 || puntos > kMaxCapacidadReserva || TamHuecoPara(puntos) > kMayorHueco)
    return ::CreaRecinto(tipo, puntos);
  const size_t tam = TamHuecoPara(puntos);
  if (!trozo_ || usado_ + tam + (nodos_ + 1) * sizeof(NodoLista) > kTamTrozo) {
    char *nuevo = SiguienteTrozo();
    if (!nuevo) return ::CreaRecinto(tipo, puntos);
    if (trozo_) SueltaTrozo(CabeceraDe(trozo_));
    trozo_ = nuevo;
    usado_ = kCabeceraTrozo;
    nodos_ = 0;
  }
  // Zero-filled (so is its node: free): a chunk starts so, and a slot is handed out once.
  char *hueco = trozo_ + usado_;
  ASAN_UNPOISON_MEMORY_REGION(hueco, tam);
  usado_ += tam;
  ++nodos_;
  ASAN_UNPOISON_MEMORY_REGION(trozo_ + kTamTrozo - nodos_ * sizeof(NodoLista), sizeof(NodoLista));
  CabeceraDe(hueco)->vivos.fetch_add(1, std::memory_order_relaxed);
  auto *r = new (hueco) Recinto{};
  r->tipo = tipo;
  r->bytesAlmacen = static_cast<uint32_t>(nodos_ << kBitsTamHueco | tam / kAlineacion);
  new (hueco + kDesplazamientoPuntos) PuntosHueco{0, puntos, {}};
  return r;
}

const PuntosHueco *PuntosDelHueco(const Recinto *recinto) {
  if (!recinto || !recinto->bytesAlmacen || recinto->puntos) return nullptr;
  return reinterpret_cast<const PuntosHueco *>(reinterpret_cast<const char *>(recinto) +
                                               kDesplazamientoPuntos);
}

PuntosHueco *PuntosDelHueco(Recinto *recinto) {
  return const_cast<PuntosHueco *>(PuntosDelHueco(static_cast<const Recinto *>(recinto)));
}

bool AnnadePuntoAlHueco(PuntosHueco *puntos, double x, double y) {
  if (!puntos || puntos->numero >= puntos->capacidad) return false;
  if (puntos->numero == 0) {
    puntos->primero = {x, y};
  } else {
    const double dx = x - puntos->primero.x, dy = y - puntos->primero.y;
    constexpr double kMayor = std::numeric_limits<float>::max();
    if (!(std::fabs(dx) <= kMayor && std::fabs(dy) <= kMayor)) return false;
    float *d = puntos->Desplazamientos() + 2 * static_cast<size_t>(puntos->numero - 1);
    d[0] = static_cast<float>(dx);
    d[1] = static_cast<float>(dy);
  }
  ++puntos->numero;
  return true;
}

NodoLista *NodoPropioDeRecinto(void *elemento) {
  const auto *recinto = static_cast<const Recinto *>(elemento);
  return recinto->bytesAlmacen ? NodoDelHueco(recinto) : nullptr;
}

size_t BytesHuecoRecinto(const Recinto *recinto) { return recinto->bytesAlmacen ? TamHueco(recinto) : 0; }

void LiberaRecintoDeAlmacen(Recinto *recinto) {
  const size_t tam = TamHueco(recinto);
  NodoLista *nodo = NodoDelHueco(recinto);
  CabeceraTrozo *cabecera = CabeceraDe(recinto);
  recinto->~Recinto();
  ASAN_POISON_MEMORY_REGION(recinto, tam);
  ASAN_POISON_MEMORY_REGION(nodo, sizeof(NodoLista));
  SueltaTrozo(cabecera);
}

EstadoAlmacenesRecintos ObtenEstadoAlmacenesRecintos() {
  const size_t trozos = g_trozos.load(std::memory_order_relaxed);
  return {trozos, trozos * kTamTrozo};
}
