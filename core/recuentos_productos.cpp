/*
 * Counts and measures placed products by walking lists, keeping no state between calls. Units per
 * reference are gathered on copies of the program-wide references, so the Utilizados of the listed
 * ones stay as they were: placements are added first, then the marker-light units read from the
 * database. The face counts share one filter over the sign sheets, and their wrappers only add
 * stricter null checks. Null entries in the product and reference lists are skipped.
 */
#include "core/recuentos_productos.h"

#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "database/unidades_tramos_plano.h"

#include "platform/mayusculas.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {
// The copies share the listed record's element list, so only the copy itself is freed.
void LiberaCopiaReferencia(void *referencia) { delete static_cast<ReferenciaCatalogo *>(referencia); }

// The length is bounded by the array, so an identifier that fills it with no terminating zero is
// still read correctly.
std::string_view Identificador(const char (&id)[kTamIdentificador]) {
  return std::string_view(id, strnlen(id, kTamIdentificador));
}

// An empty or null wanted text matches before the field is looked at, so a sheet whose field has
// no value passes too. With a wanted text, such a sheet fails.
bool CoincideCampo(const std::optional<std::string> &campo, const char *buscado) {
  if (!buscado || !*buscado) return true;
  return campo && IgualSinMayusculas(*campo, buscado);
}

int32_t SumaRotulosProductos(Lista *productos) {
  int32_t total = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    if (p && p->numRotulos > 0) total += p->numRotulos;
  }
  return total;
}
} // namespace

Lista *ObtenProductosUtilizadosPlano() {
  Lista *copias = ListaCrea();
  if (!copias) return nullptr;
  ListaPonDestructor(copias, LiberaCopiaReferencia);
  Lista *referencias = ObtenListaReferencias();
  const int32_t n = ListaObtenNumElementos(referencias);
  for (int32_t i = 1; i <= n; ++i) {
    auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(referencias, i));
    if (!r) continue;
    auto *copia = new (std::nothrow) ReferenciaCatalogo(*r);
    // The list does not own the copy until it has been appended, so a failed copy is deleted here
    // by itself and ListaDestruye then frees the earlier ones through the destructor set above.
    if (!copia || ListaAnnade(copias, copia) != LISTA_OK) {
      delete copia;
      ListaDestruye(copias);
      return nullptr;
    }
    // The copy arrives with the listed reference's own count, which must go before the units of
    // this plan are added.
    copia->Utilizados = 0;
  }

  Plano *plano = ObtenPlanoActual();
  // The search trims trailing blanks from the product's own code and name in place, so this count
  // can alter those texts. Products whose reference is not listed are not counted.
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    if (!p) continue;
    if (ReferenciaCatalogo *r = BuscaReferenciaEnLista(copias, p->codigoReferencia, p->referencia))
      ++r->Utilizados;
  }

  std::vector<UnidadesTramo> tramos;
  const std::string idPlano(Identificador(plano->identificador));
  // Only a result of 0 adds the runs; otherwise the copies keep the placements alone. A reference
  // with 3 placements and one run of 4 units ends at 7.
  if (ObtenUnidadesTramosPlano(idPlano.c_str(), tramos) == 0) {
    for (UnidadesTramo &t : tramos)
      if (ReferenciaCatalogo *r = BuscaReferenciaEnLista(copias, t.codRef, t.nombreRef))
        r->Utilizados += t.unidades;
  }
  return copias;
}

int32_t CuentaRotulosPlano(const Plano *plano, const char *tipoIluminacion, const char *ambito) {
  if (!plano) return -1;
  int32_t total = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    if (!p || !p->tablaRotulos) continue;
    for (const CaraRotulo &cara : p->tablaRotulos->caras) {
      if (cara.codigoRotulo < 0) continue;
      const FichaRotulo *f = BuscaFichaRotulo(cara.codigoRotulo);
      if (f && CoincideCampo(f->TipoIluminacion, tipoIluminacion) && CoincideCampo(f->Ambito, ambito))
        ++total;
    }
  }
  return total;
}

int32_t CuentaRotulosPlanoAmbito(const Plano *plano, const char *ambito) {
  if (!plano || !ambito) return -1;
  return CuentaRotulosPlano(plano, "", ambito);
}

int32_t CuentaRotulosPlanoAmbitoIluminacion(const Plano *plano, const char *tipoIluminacion,
                                            const char *ambito) {
  if (!plano || !tipoIluminacion || !ambito) return -1;
  return CuentaRotulosPlano(plano, tipoIluminacion, ambito);
}

// The project total relies on the Utilizados of the program-wide list, while a plan's total reads
// the products themselves.
int32_t CuentaNumRotulosUbicados(const Plano *plano) {
  if (!plano) {
    int32_t total = 0;
    Lista *referencias = ObtenListaReferencias();
    for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(referencias)) {
      // Units do not multiply the signs: a reference with NumRotulos 2 and Utilizados 5 adds 2,
      // not 10.
      if (r && r->Utilizados >= 1 && r->NumRotulos >= 0) total += r->NumRotulos;
    }
    return total;
  }
  // A copy of the plan being edited may be stale; the current plan holds its live products.
  const Plano *actual = ObtenPlanoActual();
  if (IgualSinMayusculas(Identificador(plano->identificador), Identificador(actual->identificador)))
    return SumaRotulosProductos(actual->productos);
  return SumaRotulosProductos(plano->productos);
}

// Y grows upwards here, so the top edge is the greatest y. Products at (2, 5) and (4, 1) give {2,
// 5, 4, 1}. Only the placement points count, not the size of the products.
void CalculaLimitesProductosPlano(double limites[4]) {
  if (!limites) return;
  Lista *productos = ObtenPlanoActual()->productos;
  const int32_t n = ListaObtenNumElementos(productos);
  double izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
  bool hay = false;
  for (int32_t i = 1; i <= n; ++i) {
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(productos, i));
    if (!p) continue;
    // From the first product on, so that products far from 0 (map coordinates) keep their edges.
    if (!hay) {
      izquierda = derecha = p->x;
      arriba = abajo = p->y;
    }
    hay = true;
    if (p->x < izquierda) izquierda = p->x;
    if (p->x > derecha) derecha = p->x;
    if (p->y > arriba) arriba = p->y;
    if (p->y < abajo) abajo = p->y;
  }
  if (!hay) return;
  limites[0] = izquierda;
  limites[1] = arriba;
  limites[2] = derecha;
  limites[3] = abajo;
}

double ObtenAlturaMaximaProductos(const Plano *plano) {
  double maxima = 0.0;
  if (!plano) return maxima;
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    if (p && p->z > maxima) maxima = p->z;
  }
  return maxima;
}
