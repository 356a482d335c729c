/*
 * Crosses the report's option words with what a plan holds to decide which sections it gets.
 * ConstruyeApartados starts from an empty list and appends titles through AnnadeApartado, which
 * numbers each from the list's size, so the order of the tests is the numbering and a skipped
 * section leaves no gap. BuscaNumero then searches that same list by title.
 */
#include "core/informe_apartados_plano.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/recuentos_productos.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "platform/mayusculas.h"

namespace {
// Product type of a marker light.
constexpr uint16_t kTipoBaliza = 4;

struct CategoriaSennalizacion {
  const char *ambito;
  int opcion; // the category's word; its coverage, installation and externally lit words follow
  int titulo;
};
constexpr CategoriaSennalizacion kCategorias[] = {
    {"EVAC", 25, APARTADO_SENNALIZACION_EVAC},
    {"FIRE", 29, APARTADO_SENNALIZACION_FIRE},
    {"INFOR", 33, APARTADO_SENNALIZACION_INFOR},
};

bool TieneRotuloIluminadoFuera(const Plano *plano, const char *ambito) {
  return CuentaRotulosPlanoAmbitoIluminacion(plano, "EXT", ambito) > 0 ||
         CuentaRotulosPlanoAmbitoIluminacion(plano, "FOT", ambito) > 0;
}
} // namespace

void InformeApartadosPlano::AnnadeApartado(const char *titulo) {
  // The size is read before the element goes in, so the first section gets 0 + 1 = 1.
  apartados_.push_back({titulo ? titulo : "", static_cast<int32_t>(apartados_.size() + 1)});
}

int32_t InformeApartadosPlano::BuscaNumero(const char *titulo) const {
  if (!titulo) return -1;
  for (const Apartado &a : apartados_)
    if (IgualSinMayusculas(a.titulo, titulo)) return a.numero;
  return -1;
}

void InformeApartadosPlano::ConstruyeApartados(const Plano *plano) {
  // Cleared before the null check, so a null plan cannot keep the previous plan's sections.
  Vacia();
  if (!plano) return;
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  auto on = [&o](int palabra) { return o.opcion[palabra] != 0; };
  auto annade = [this](int titulo) { AnnadeApartado(TextoCadena(titulo)); };

  // A null list counts as -1, so "> 0" rejects it along with an empty one.
  const bool hayProductos = ListaObtenNumElementos(plano->productos) > 0;
  const bool hayTramos = CuentaTramosProductoPlano(plano->identificador) > 0;
  if (on(17) && on(8)) {
    if (hayProductos || hayTramos) annade(APARTADO_PLANO_SITUACION);
    if (hayProductos) annade(APARTADO_SITUACION_LUMINARIAS);
    // A run is enough by itself: with runs but no products, 1714 becomes section 1 and 1716
    // section 2, without 1715.
    bool hayBaliza = hayTramos;
    for (const ProductoColocado *p : Elementos<const ProductoColocado>(plano->productos))
      hayBaliza = hayBaliza || p->tipo == kTipoBaliza;
    if (hayBaliza) annade(APARTADO_SITUACION_BALIZAMIENTO);
  }
  if (on(24)) {
    if (on(18) && (on(3) || on(4) || on(15)) && hayProductos) annade(APARTADO_ANTIPANICO);
    if (on(19) && on(5) && CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) > 0)
      annade(APARTADO_RECORRIDOS);
    if (on(19) && on(16) && ListaObtenNumElementos(plano->puntosSeguridad) > 0)
      annade(APARTADO_PUNTOS_SEGURIDAD);
    if (ObtenGestorSennalizacion().HaySennalizacion() && plano->objetivoSennalizacion) {
      for (const CategoriaSennalizacion &c : kCategorias) {
        // For "FIRE", word 29, these are words 30, 31 and 32.
        const bool cobertura = on(c.opcion + 1), instalacion = on(c.opcion + 2), externos = on(c.opcion + 3);
        if (!on(c.opcion) || !(cobertura || instalacion || externos)) continue;
        if (CuentaRotulosPlanoAmbito(plano, c.ambito) <= 0) continue;
        if (!cobertura && !instalacion && !TieneRotuloIluminadoFuera(plano, c.ambito)) continue;
        annade(c.titulo);
      }
    }
  }
  // Outside the word 24 block and with no test of the contents, so even an empty plan can get this
  // section.
  if (on(17) && on(7)) annade(APARTADO_LISTA_PRODUCTOS);
}
