#include "core/puntos_recinto.h"

#include <cstring>
#include <new>

namespace {

// A new point list with the given points, in its room; null when memory is short.
Lista *ListaConPuntos(const std::vector<Punto> &puntos) {
  Lista *lista =
      puntos.empty() ? ListaCrea() : ListaCreaConReserva(static_cast<int32_t>(puntos.size()), sizeof(Punto));
  if (!lista) return nullptr;
  for (const Punto &p : puntos) {
    auto *enReserva = static_cast<Punto *>(ListaAnnadeEnReserva(lista));
    if (!enReserva) { // a room of that many points is always there: only a refused count ends here
      ListaDestruye(lista);
      return nullptr;
    }
    *enReserva = p;
  }
  return lista;
}

} // namespace

int32_t NumPuntosDe(const Recinto *recinto) {
  if (const PuntosHueco *hueco = PuntosDelHueco(recinto)) return hueco->numero;
  return ListaObtenNumElementos(recinto ? recinto->puntos : nullptr);
}

bool DaListaDePuntos(Recinto *recinto) {
  if (!recinto) return false;
  if (!PuntosDelHueco(recinto)) return recinto->puntos != nullptr;
  const PuntosRecinto puntos = PuntosDe(recinto);
  Lista *lista = ListaConPuntos(std::vector<Punto>(puntos.begin(), puntos.end()));
  if (!lista) return false;
  recinto->puntos = lista;
  return true;
}

namespace {

// The slot's bytes holding the given points in place of its own, written as AnnadePuntoAlHueco
// writes them; empty when they do not fit there (too many, or one too far from the first).
std::vector<unsigned char> HuecoConPuntos(const PuntosHueco *hueco, const std::vector<Punto> &puntos) {
  const size_t bytes = sizeof(PuntosHueco) + 2 * sizeof(float) * static_cast<size_t>(hueco->capacidad - 1);
  std::vector<unsigned char> copia(bytes);
  auto *nuevo = new (copia.data()) PuntosHueco{0, hueco->capacidad, {}};
  bool caben = static_cast<int64_t>(puntos.size()) <= hueco->capacidad;
  for (size_t i = 0; caben && i < puntos.size(); ++i)
    caben = AnnadePuntoAlHueco(nuevo, puntos[i].x, puntos[i].y);
  if (!caben) copia.clear();
  return copia;
}

} // namespace

bool CabenEnSuHueco(const Recinto *recinto, const std::vector<Punto> &puntos) {
  const PuntosHueco *hueco = PuntosDelHueco(recinto);
  return hueco && !HuecoConPuntos(hueco, puntos).empty();
}

bool CambiaPuntosRecinto(Recinto *recinto, const std::vector<Punto> &puntos) {
  if (!recinto) return false;
  if (PuntosHueco *hueco = PuntosDelHueco(recinto)) {
    // Written in a copy first: a point beyond single precision's range leaves the slot as it was.
    const std::vector<unsigned char> copia = HuecoConPuntos(hueco, puntos);
    if (!copia.empty()) {
      std::memcpy(static_cast<void *>(hueco), copia.data(), copia.size());
      return true;
    }
    Lista *lista = ListaConPuntos(puntos);
    if (!lista) return false;
    recinto->puntos = lista;
    return true;
  }
  size_t i = 0;
  for (Punto *p : Elementos<Punto>(recinto->puntos))
    if (i < puntos.size()) *p = puntos[i++];
  return true;
}
