/*
 * Computes the illuminance at the current plan's safety points and on sign faces by adding up the
 * contributions of its luminaires. Each calculation loads the plan's photometric files, creates a
 * tracer, prepares the luminaires with it, sums, and releases the files before any message is
 * shown. Results for points are stored in the points themselves, with -1.0 meaning no value; a
 * sign's result is returned to the caller. Preparing a plan resets the window rasters and both
 * calculation grids first, then recalculates all the points.
 */
#include "calculation/iluminancia_puntos.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador_calculo.h"
#include "core/config_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/orientacion_producto.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

bool HayAreaCalculo() {
  Lista *recintos = ObtenPlanoActual()->recintos;
  for (const Recinto *r : Elementos<const Recinto>(recintos))
    if (r->tipo == RECINTO_AREA) return true;
  return false;
}

// Leaves out the product whose placed identifier equals that of `excluido`. Identifiers are
// compared, not addresses, so a copy of the product is left out too.
std::vector<LuminariaCalculo> Luminarias(const Trazador *trazador, const ProductoColocado *excluido) {
  std::vector<LuminariaCalculo> v;
  Lista *productos = ObtenPlanoActual()->productos;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    if (excluido && std::strncmp(p->idColocado, excluido->idColocado, sizeof p->idColocado) == 0) continue;
    if (EsProductoCalculable(p)) v.push_back(PreparaLuminariaCalculo(p, trazador));
  }
  return v;
}

// The point's own normal when defined, else the plan objective's, turned about the vertical by the
// point's orientation.
void NormalPunto(const PuntoSeguridad *p, double n[3]) {
  double base[3] = {p->normal[0], p->normal[1], p->normal[2]};
  // Exactly zero in all three components marks a normal that was not defined. The orientation
  // turns the fallback normal as well as the point's own.
  if (base[0] == 0.0 && base[1] == 0.0 && base[2] == 0.0)
    ObtenNormalPuntosSeguridadPlanoActual(&base[0], &base[1], &base[2]);
  GiraPunto3D(base[0], base[1], base[2], 0.0, 0.0, p->orientacion, &n[0], &n[1], &n[2]);
}

double IluminanciaPunto(const std::vector<LuminariaCalculo> &luminarias, const Trazador *trazador,
                        const PuntoSeguridad *p) {
  double n[3];
  NormalPunto(p, n);
  double suma = 0.0;
  for (const LuminariaCalculo &l : luminarias)
    suma += ContribucionPunto(l, trazador, p->x, p->y, p->alturaUso, n);
  return suma;
}

void AvisaFaltaRecursos() {
  MuestraCajaMensaje(nullptr, TextoCadena(356), TextoCadena(29), MB_OK | MB_ICONEXCLAMATION);
}

// The plan's photometric files loaded for the points of `mide`, which gets the plan's luminaires
// and the tracer, and released; a shortage of memory or no tracer gives FALLO and its message box,
// anything else the photometry warnings (as the warnings switch says when `respetaInterruptor`).
template <typename Mide>
int32_t MideConTrazador(bool respetaInterruptor, Mide mide) {
  // Earlier warnings are emptied before loading, so the notice at the end concerns this run only.
  int32_t estado = ILUMINANCIA_PUNTOS_OK;
  VaciaAvisoFotometrias();
  CargaFotometriasPlanoActual();
  try {
    // The tracer lives inside the try block, so it is destroyed before the photometric files are
    // released, also when an allocation fails.
    TrazadorCalculo trazador;
    if (trazador.Obten())
      mide(Luminarias(trazador.Obten(), nullptr), trazador.Obten());
    else
      estado = ILUMINANCIA_PUNTOS_FALLO;
  } catch (const std::bad_alloc &) {
    // Values that `mide` wrote before memory ran out stay written; points not reached keep the
    // -1.0 their caller set.
    estado = ILUMINANCIA_PUNTOS_FALLO;
  }
  LiberaFotometrias();
  if (estado == ILUMINANCIA_PUNTOS_FALLO)
    AvisaFaltaRecursos();
  else
    MuestraAvisoFotometrias(nullptr, respetaInterruptor);
  return estado;
}

} // namespace

void ReiniciaIluminanciaPuntos() {
  Lista *puntos = ObtenPlanoActual()->puntosSeguridad;
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(puntos)) p->iluminanciaCalculada = -1.0;
}

int32_t CalculaIluminanciaPunto(PuntoSeguridad *punto) {
  if (!punto) return ILUMINANCIA_PUNTOS_OK;
  // Cleared before the first check that can fail, so an early return or a failed run leaves -1.0
  // and not an old result.
  punto->iluminanciaCalculada = -1.0;
  if (!HayAreaCalculo()) return ILUMINANCIA_PUNTOS_SIN_AREA;
  return MideConTrazador(false, [punto](const std::vector<LuminariaCalculo> &luminarias, const Trazador *t) {
    punto->iluminanciaCalculada = IluminanciaPunto(luminarias, t, punto);
  });
}

int32_t CalculaIluminanciaPuntos() {
  // Comes first because the lines below dereference the current plan. This FALLO shows no message
  // box, unlike the one from a lack of memory or tracer.
  if (!HayAreaTrabajo()) return ILUMINANCIA_PUNTOS_FALLO;
  Lista *puntos = ObtenPlanoActual()->puntosSeguridad;
  if (ListaObtenNumElementos(puntos) <= 0) return ILUMINANCIA_PUNTOS_OK;
  ReiniciaIluminanciaPuntos();
  if (!HayAreaCalculo()) return ILUMINANCIA_PUNTOS_SIN_AREA;
  return MideConTrazador(true, [puntos](const std::vector<LuminariaCalculo> &luminarias, const Trazador *t) {
    for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(puntos))
      p->iluminanciaCalculada = IluminanciaPunto(luminarias, t, p);
  });
}

// Returns lux when 0 or more. Negative codes are -1.0 for no work area, no tracer or no memory,
// -2.0 for a plan without calculation area and -3.0 for a null argument. The face is only read, so
// storing the result is up to the caller, and its centre and normal must have been written
// beforehand.
double CalculaIluminanciaRotulo(CaraRotulo *cara, ProductoColocado *producto) {
  if (!HayAreaTrabajo()) return -1.0;
  if (!cara || !producto) return -3.0;
  if (!HayAreaCalculo()) return -2.0;
  if (ListaObtenNumElementos(ObtenPlanoActual()->productos) <= 0) return 0.0;
  double suma = 0.0;
  int32_t estado = 0;
  VaciaAvisoFotometrias();
  CargaFotometriasPlanoActual();
  try {
    TrazadorCalculo trazador;
    if (trazador.Obten()) {
      double dx = 0, dy = 0, dz = 0;
      CalculaDesplazamientoEmision(producto, &dx, &dy, &dz);
      // The face's normal and centre as the zone builder last wrote them.
      const double normal[3] = {cara->normal[0], cara->normal[1], -cara->normal[2]};
      const double x = cara->centro[0] + dx, y = cara->centro[1] + dy, z = producto->z + dz;
      // The sign's own product is excluded, so only light arriving from the other luminaires
      // counts.
      for (const LuminariaCalculo &l : Luminarias(trazador.Obten(), producto))
        suma += ContribucionPunto(l, trazador.Obten(), x, y, z, normal);
    } else {
      estado = -1;
    }
  } catch (const std::bad_alloc &) {
    estado = -1;
  }
  LiberaFotometrias();
  if (estado == -1) {
    AvisaFaltaRecursos();
    return -1.0;
  }
  MuestraAvisoFotometrias(nullptr, true);
  return suma;
}

int32_t PreparaCalculoPlano() {
  Plano *plano = ObtenPlanoActual();
  // Read before the grids are touched, since both are later fitted to this size and it is compared
  // with the outcome.
  const double tamGuardado = ObtenTamCeldaCalculo(plano);
  // The plan windows' rasters are of the plan that was current: the point illuminances below and
  // every later placement check must read the new plan's.
  DescartaPlanoVentanas();
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  InvalidaRejilla(g1);
  InvalidaRejilla(g2);
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  if (g1 && o) g1->alturaPlano = o->alturaPlano;
  if (g2 && o) g2->alturaPlano = o->alturaSegundoPlano;
  for (RejillaCalculo *g : {g1, g2}) {
    if (!g) continue;
    // The permitted range is worked out again after the plane height is set and before a size is
    // chosen, so the nearest size is picked for this plan.
    CalculaRangoTamCelda(g);
    PonTamCeldaCercano(g, tamGuardado);
  }
  // Only the first grid's size goes back to the plan, and only if it changed: with 0.50 saved and
  // 0.40 as the nearest possible, the plan then holds 0.40.
  if (g1 && g1->tamCelda != tamGuardado) PonTamCeldaCalculo(plano, g1->tamCelda);
  return CalculaIluminanciaPuntos();
}
