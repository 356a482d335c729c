// An element's points wherever they are kept: in its point list (Recinto::puntos), or, for a
// drawing element of a DXF import, in its store's slot (PuntosHueco, core/almacen_recintos.h) while
// it has no list. Code that only reads points, or changes every one of them alike, goes through
// here and works with both; code that edits an element's points one by one (adds, removes, moves
// a vertex) first gives it a list with DaListaDePuntos.
#pragma once

#include "core/almacen_recintos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// The points of an element in order, by value. A null element, or one whose contents were freed,
// has none. The element must not gain or lose points while it is walked.
class PuntosRecinto {
public:
  class Iterador {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Punto;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Punto;

    Iterador() = default;
    explicit Iterador(Elementos<const Punto>::Iterador lista) : lista_(lista) {}
    Iterador(const PuntosHueco *hueco, int32_t indice) : hueco_(hueco), indice_(indice) {}
    Punto operator*() const { return hueco_ ? hueco_->Lee(indice_) : **lista_; }
    Iterador &operator++() {
      if (hueco_)
        ++indice_;
      else
        ++lista_;
      return *this;
    }
    Iterador operator++(int) {
      Iterador antes = *this;
      ++*this;
      return antes;
    }
    bool operator==(const Iterador &otro) const = default;

  private:
    Elementos<const Punto>::Iterador lista_;
    const PuntosHueco *hueco_ = nullptr;
    int32_t indice_ = 0;
  };

  explicit PuntosRecinto(const Recinto *recinto)
      : hueco_(PuntosDelHueco(recinto)), lista_(recinto ? recinto->puntos : nullptr) {}

  Iterador begin() const { return hueco_ ? Iterador(hueco_, 0) : Iterador(lista_.begin()); }
  Iterador end() const { return hueco_ ? Iterador(hueco_, hueco_->numero) : Iterador(lista_.end()); }
  bool empty() const { return hueco_ ? hueco_->numero <= 0 : lista_.empty(); }

private:
  const PuntosHueco *hueco_;
  Elementos<const Punto> lista_;
};

inline PuntosRecinto PuntosDe(const Recinto *recinto) { return PuntosRecinto(recinto); }

// The points the element holds; -1 for a null element or one without points at all (its contents
// freed), as for a null list.
int32_t NumPuntosDe(const Recinto *recinto);

// Gives an element that keeps its points in its slot an ordinary point list with the same points,
// so that it can be edited as any other (its slot's points are left unused). True when the element
// has a point list then; false, the element unchanged, when memory is short.
bool DaListaDePuntos(Recinto *recinto);

// Replaces every point of the element, in order, by the given ones (as many as it has), in its
// slot while they fit there, else in a point list given to it. False, the element unchanged, when
// memory is short.
bool CambiaPuntosRecinto(Recinto *recinto, const std::vector<Punto> &puntos);

// True when the element keeps its points in its slot and the given ones would fit there in their
// place (no more than its room, none too far from the first for single precision).
bool CabenEnSuHueco(const Recinto *recinto, const std::vector<Punto> &puntos);

// The element's points passed through cambia(x, y) (which changes them in place), in order.
template <typename F>
std::vector<Punto> PuntosCambiados(const Recinto *recinto, F &cambia) {
  std::vector<Punto> puntos;
  if (const int32_t n = NumPuntosDe(recinto); n > 0) puntos.reserve(static_cast<size_t>(n));
  for (Punto p : PuntosDe(recinto)) {
    cambia(p.x, p.y);
    puntos.push_back(p);
  }
  return puntos;
}

// Passes every point of the element through cambia(x, y), which changes them in place. False, the
// element unchanged, when memory is short (only for an element that keeps its points in its slot
// and whose changed points no longer fit there).
template <typename F>
bool CambiaCadaPuntoRecinto(Recinto *recinto, F &&cambia) {
  if (PuntosDelHueco(recinto)) return CambiaPuntosRecinto(recinto, PuntosCambiados(recinto, cambia));
  for (Punto *p : Elementos<Punto>(recinto ? recinto->puntos : nullptr)) cambia(p->x, p->y);
  return true;
}

// Makes sure that CambiaCadaPuntoRecinto(recinto, cambia) cannot fail for lack of memory, so that a
// change of many elements is made to all of them or to none: an element that keeps its points in
// its slot, and whose changed points would no longer fit there, is given its point list now (the
// same points, DaListaDePuntos). False, the element's points unchanged, when memory is short.
template <typename F>
bool PreparaCambioCadaPunto(Recinto *recinto, F &&cambia) {
  if (!PuntosDelHueco(recinto) || CabenEnSuHueco(recinto, PuntosCambiados(recinto, cambia))) return true;
  return DaListaDePuntos(recinto);
}
