/*
 * Finds the reference that a use names by scanning the program-wide list in order, so the first
 * match wins when several fit.
 */
#include "database/referencia_uso.h"

#include "core/gestor_productos.h"
#include "platform/mayusculas.h"

#include <string_view>

namespace {
// Trailing blanks removed; a text made only of blanks keeps its first blank.
std::string_view SinBlancosFinales(std::string_view t) {
  // The loop stops at one character: "AB  " gives "AB", and an empty text stays empty.
  size_t n = t.size();
  while (n > 1 && t[n - 1] == ' ') --n;
  return t.substr(0, n);
}
} // namespace

const ReferenciaCatalogo *BuscaReferenciaUso(const char *codigo, const char *nombre) {
  Lista *lista = ObtenListaReferencias();
  if (!lista || (!codigo && !nombre)) return nullptr;
  const int32_t n = ListaObtenNumElementos(lista);
  if (codigo) {
    const std::string_view c = SinBlancosFinales(codigo);
    for (int32_t i = 1; i <= n; ++i) {
      // Codigos may be null, and such references can be found only by name.
      auto *r = static_cast<const ReferenciaCatalogo *>(ListaObtenElemento(lista, i));
      if (r->Codigos && IgualSinMayusculas(*r->Codigos, c)) return r;
    }
    return nullptr;
  }
  const std::string_view nom = SinBlancosFinales(nombre);
  for (int32_t i = 1; i <= n; ++i) {
    auto *r = static_cast<const ReferenciaCatalogo *>(ListaObtenElemento(lista, i));
    if (IgualSinMayusculas(r->Referencia, nom)) return r;
  }
  return nullptr;
}
