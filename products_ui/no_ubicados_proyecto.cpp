/*
 * Counts, removes and appends the project's own records of one reference, which are units held
 * without a place on a plan. One matching rule decides which records belong to a reference, and
 * both counting and removing go through it, so the two agree. Adjusting to a quantity counts
 * first, then removes the surplus or appends what is missing. Everything works on the list of the
 * current project and reports nothing held when there is no project or no list.
 */
#include "products_ui/no_ubicados_proyecto.h"

#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"

#include <optional>
#include <string>
#include <strings.h>
#include <vector>

namespace {
bool TieneTextoNoUbicado(const char *t) { return t && *t; }
} // namespace

// A code, when given, decides alone and the name is ignored. Without one, a record that carries a
// code is refused even if its name matches.
bool EsNoUbicadoDeReferencia(const ProductoColocado *p, const char *nombre, const char *codigos) {
  if (!p) return false;
  if (TieneTextoNoUbicado(codigos))
    return p->codigoReferencia && strcasecmp(p->codigoReferencia->c_str(), codigos) == 0;
  const bool sinCodigo = !p->codigoReferencia || p->codigoReferencia->empty();
  return sinCodigo && nombre && p->referencia && strcasecmp(p->referencia->c_str(), nombre) == 0;
}

int32_t CuentaNoUbicadosReferencia(const char *nombre, const char *codigos) {
  const Proyecto *proyecto = ObtenProyecto();
  if (!proyecto || !proyecto->productos) return 0;
  int32_t n = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(proyecto->productos))
    if (EsNoUbicadoDeReferencia(p, nombre, codigos)) ++n;
  return n;
}

int32_t QuitaNoUbicadosReferencia(const char *nombre, const char *codigos, int32_t cuantos) {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto || !proyecto->productos || cuantos <= 0) return 0;
  // Matches are gathered first and removed afterwards, because removing while walking the list
  // would disturb the walk.
  std::vector<ProductoColocado *> quitar;
  for (ProductoColocado *p : Elementos<ProductoColocado>(proyecto->productos)) {
    if (static_cast<int32_t>(quitar.size()) >= cuantos) break;
    if (EsNoUbicadoDeReferencia(p, nombre, codigos)) quitar.push_back(p);
  }
  int32_t n = 0;
  for (ProductoColocado *p : quitar)
    if (ListaBorraElemento(proyecto->productos, p)) {
      // A record is freed once it has left the list, so the list keeps no pointer to freed memory.
      LiberaProductoColocado(p);
      ++n;
    }
  return n;
}

int AjustaNoUbicadosReferencia(const char *nombre, const char *codigos, int32_t cantidad) {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto) return -1;
  // With 5 held and a quantity of 3, two are removed; with 3 held and a quantity of 5, the loop
  // runs for i = 3 and 4 and appends two.
  const int32_t actual = CuentaNoUbicadosReferencia(nombre, codigos);
  if (actual > cantidad) {
    (void)QuitaNoUbicadosReferencia(nombre, codigos, actual - cantidad); // all of them are there
    return 0;
  }
  if (!proyecto->productos) proyecto->productos = CreaListaProductosColocados();
  std::optional<std::string> c, n;
  // An empty code stays null here, so the new records match as records without a code at the next
  // count.
  if (TieneTextoNoUbicado(codigos)) c = codigos;
  if (nombre) n = nombre;
  const ReferenciaCatalogo *r = BuscaReferencia(c, n);
  for (int32_t i = actual; i < cantidad; ++i) {
    ProductoColocado *p = CreaProductoColocado();
    if (!p) return -1;
    p->tamano = kTamProductoColocado;
    p->referencia = n;
    // If the catalogue lookup finds nothing, the type stays as the new record was created.
    if (r) p->tipo = static_cast<uint16_t>(r->TipoDpOrbel);
    p->codigoReferencia = c;
    if (InsertaLuminariaProyecto(p) != 0) {
      // A record that was not inserted still belongs to this function, which must free it.
      LiberaProductoColocado(p);
      return -1;
    }
  }
  return 0;
}
