// AlmacenRecintos: memory for the many drawing elements one DXF import makes at once. Each element
// (the Recinto and its points, PuntosHueco below) is one slot, and its node for the plan's element
// list one more piece, carved in turn out of large chunks, without an allocation or
// an allocator's header of its own; the chunks are asked of the system aligned to their size and
// marked for huge pages, so that filling them costs one page fault per chunk rather than one per
// 4 KB page (fresh pages made a process's first import twice as slow as the later ones).
//
// A store lives for one import, and only a store fills chunks. An element freed leaves its slot
// unused; an element made later (a copy, an element of the user's) is an ordinary heap one, and an
// element given a point list of its own (to be edited, or for points past its slot's room) leaves
// its slot's points unused: the chunks never grow after the import and hold at most what it made. A chunk goes back to the system once its store is gone and its last element has been
// freed (LiberaRecinto): nothing else owns it, so elements may outlive their store and be freed in any
// order, on any thread.
//
// Built with the address sanitizer, a chunk is an ordinary aligned heap block whose unused and freed
// slots are poisoned: overruns, use after free and a chunk never given back are reported as for any
// other block.
#pragma once

#include "core/punto.h"

#include <cstddef>
#include <cstdint>

struct NodoLista;
struct Recinto;

// The points of an element of a slot, kept in the slot right after the element for as long as the
// element has no point list (Recinto::puntos null): how many there are and how many fit, the first
// point exactly, and each other one as its distance from the first, x then y, in single precision.
// A point takes 8 bytes instead of 16: a drawing's points are most of an import's memory, and over
// the few metres an element spans single precision is within a micrometre (a 1 km polyline: within
// 0.1 mm). Read through PuntosDe (core/puntos_recinto.h).
struct PuntosHueco {
  int32_t numero;
  int32_t capacidad;
  Punto primero;

  const float *Desplazamientos() const { return reinterpret_cast<const float *>(this + 1); }
  float *Desplazamientos() { return reinterpret_cast<float *>(this + 1); }
  // Point i, 0 <= i < numero.
  Punto Lee(int32_t i) const {
    if (i == 0) return primero;
    const float *d = Desplazamientos() + 2 * static_cast<size_t>(i - 1);
    return {primero.x + static_cast<double>(d[0]), primero.y + static_cast<double>(d[1])};
  }
};

class AlmacenRecintos {
public:
  AlmacenRecintos() = default;
  // With a forecast of the bytes its elements will take (an import's, from the file's size), a
  // thread of the store's asks the system for chunks and has their pages filled, up to that much and
  // never more than a few chunks ahead of those used, so that the system's cost of fresh memory is
  // paid alongside the reading instead of within it. 0: no such thread.
  explicit AlmacenRecintos(size_t bytesPrevistos);
  // Gives up the chunk being filled (it goes back to the system with its last element) and the
  // chunks prepared and never used.
  ~AlmacenRecintos();
  AlmacenRecintos(const AlmacenRecintos &) = delete;
  AlmacenRecintos &operator=(const AlmacenRecintos &) = delete;

  // An element as CreaRecinto(tipo, puntos) makes it, in a slot of this store with room for
  // `puntos` points (PuntosHueco, no point list); AnnadePuntoARecinto fills it. An element without
  // points to foresee or too big for a slot, or one for which no chunk can be had, is made by
  // CreaRecinto itself. Null when memory is short.
  Recinto *CreaRecinto(int16_t tipo, int32_t puntos);

private:
  struct Preparador;
  // The next chunk: a prepared one if any is ready, else one asked for now.
  char *SiguienteTrozo();

  char *trozo_ = nullptr; // the chunk being filled
  size_t usado_ = 0;      // its bytes handed out as slots from its start, header included
  size_t nodos_ = 0;      // its nodes handed out from its end
  Preparador *preparador_ = nullptr;
};

// The points an element keeps in its slot; null for an element with a point list (every heap
// element, and an element of a slot once given one).
const PuntosHueco *PuntosDelHueco(const Recinto *recinto);
PuntosHueco *PuntosDelHueco(Recinto *recinto);
// Appends a point to those of a slot; false, nothing changed, when the slot is full or the point's
// distance from the first is beyond single precision's range.
bool AnnadePuntoAlHueco(PuntosHueco *puntos, double x, double y);

// Frees an element of a slot (Recinto::bytesAlmacen nonzero) whose contents LiberaRecinto has freed.
// No list may be linking it with its own node (below) any more.
void LiberaRecintoDeAlmacen(Recinto *recinto);

// The node an element (a Recinto) of a slot carries for the one element list that links it with it
// (ListaPonNodoDelElemento: the plan's, CreaListaRecintos); null for a heap element.
NodoLista *NodoPropioDeRecinto(void *recinto);
// The bytes of an element's slot (its node apart); 0 for a heap element.
size_t BytesHuecoRecinto(const Recinto *recinto);

// Chunks held now by every store of the process, and their bytes (for tests and measurements).
struct EstadoAlmacenesRecintos {
  size_t trozos = 0;
  size_t bytes = 0;
};
EstadoAlmacenesRecintos ObtenEstadoAlmacenesRecintos();
