/*
 * Takes a snapshot of a plan's lighting and signage results and keeps such records in one global
 * list. The Resultados constructor copies the plan's identity, counts and objectives, refreshes
 * the statistics if it can, copies the grids' figures and finally builds the signage records. The
 * grid figures come from the program's two grids, not from the plan argument, so they describe
 * that plan only while it is the current one. CreaListaResultados must run before
 * AnadeResultadosPlano, which otherwise returns -1.
 */
#include "calculation/resultados.h"

#include "calculation/estadisticas_recorridos.h"
#include "calculation/estadisticas_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/operaciones_plano.h"
#include "core/puntos_plano.h"
#include "core/punto_seguridad.h"
#include "core/recuentos_productos.h"
#include "core/redondeo.h"
#include "core/salidas_plano.h"

#include <cstring>
#include <new>

namespace {

Lista *g_resultados = nullptr;

// A copy by value, so a later calculation does not alter the snapshot. The caller owns it; null
// means no grid or no memory.
ResultadosCalculo *CopiaResultadosRejilla(int32_t numAltura) {
  RejillaCalculo *rejilla = ObtenRejillaCalculo(numAltura);
  const ResultadosCalculo *r = rejilla ? ObtenResultadosRejilla(rejilla) : nullptr;
  return r ? new (std::nothrow) ResultadosCalculo(*r) : nullptr;
}

double RedondeaCentesimas(double x) { return RedondeaMultiplo(x, 0.01); }

} // namespace

// segundos stays null for a plan with one measuring height, which delete accepts.
ResultadosIluminacion::~ResultadosIluminacion() {
  delete primeros;
  delete segundos;
}

int32_t CuentaPuntosCumplenIluminancia(const Plano *plano) {
  if (!plano || !plano->puntosSeguridad) return 0;
  const double objetivo = plano->objetivo ? plano->objetivo->iluminanciaPuntosSeguridad : -1.0;
  int32_t n = 0;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) {
    // Test points are left out, so that the count can be set against numPuntos, which comes from
    // CuentaPuntosSinTest.
    if (p->tipo == PUNTO_PRUEBA) continue;
    // The point's own requirement wins over the objective's, and -1.0 means none. With neither set
    // the point counts as compliant; with an objective of 5, a point still at -1.0 lux does not.
    const double requerida = p->iluminanciaRequerida != -1.0 ? p->iluminanciaRequerida : objetivo;
    if (requerida == -1.0 || RedondeaCentesimas(p->iluminanciaCalculada) >= RedondeaCentesimas(requerida)) ++n;
  }
  return n;
}

Resultados::Resultados(Plano *plano) {
  // A null or unnamed plan ends here with nothing copied, yet AnadeResultadosPlano still adds the
  // record and returns 0.
  if (!plano || plano->nombre.empty()) return;
  std::memcpy(idPlano, plano->identificador, sizeof idPlano);
  // ComparaResultados uses strcmp on this array, so it must end in a null whatever was copied.
  idPlano[sizeof idPlano - 1] = '\0';
  nombrePlano = plano->nombre;
  numRecorridos = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
  numPuntos = plano->puntosSeguridad ? CuentaPuntosSinTest(plano->puntosSeguridad) : 0;
  numSalidas = plano->salidas ? ListaObtenNumElementos(plano->salidas) : 0;
  // Own copies, freed in the destructor, keep the record independent of later edits to the plan's
  // objectives.
  objetivoIluminacion = CopiaObjetivoIluminacion(plano->objetivo);
  objetivoSennalizacion = CopiaObjetivoSennalizacion(plano->objetivoSennalizacion);

  iluminacion = new (std::nothrow) ResultadosIluminacion();
  // The route and point figures of the results are measured again first: a calculation made since
  // they were last refreshed would otherwise leave stale or "not available" values in the report.
  if (iluminacion && plano == ObtenPlanoActual() && SonRejillasValidas())
    (void)ActualizaEstadisticasResultados(); // the report reads the percentage from the routes itself
  if (iluminacion) {
    const bool segundo = plano->objetivo && plano->objetivo->alturaSegundoPlano != -1.0;
    // Copied after the refresh above, so that the copy holds whatever figures it updated.
    iluminacion->primeros = CopiaResultadosRejilla(1);
    RejillaCalculo *r1 = ObtenRejillaCalculo(1);
    if (r1) {
      iluminacion->superficieCumplePrimera = CalculaSuperficieCumpleObjetivo(r1);
      // For an invalid grid the two areas differ in kind: the compliant one is 0.0, this one the
      // area of the view window.
      iluminacion->superficiePrimera = CalculaSuperficieRejilla(r1);
      iluminacion->recorridosMinimo = CuentaRecorridosCumplenMinimo(r1);
      iluminacion->recorridosMedia = CuentaRecorridosCumplenMedia(r1);
      iluminacion->recorridosUniformidad = CuentaRecorridosCumplenUniformidad(r1);
    }
    if (segundo) {
      iluminacion->segundos = CopiaResultadosRejilla(2);
      if (RejillaCalculo *r2 = ObtenRejillaCalculo(2)) {
        iluminacion->superficieCumpleSegunda = CalculaSuperficieCumpleObjetivo(r2);
        iluminacion->superficieSegunda = CalculaSuperficieRejilla(r2);
      }
    }
    iluminacion->puntosCumplen = CuentaPuntosCumplenIluminancia(plano);
  }

  if (objetivoSennalizacion) CreaListaSennalizacion(plano);
}

Resultados::~Resultados() {
  LiberaObjetivoIluminacion(objetivoIluminacion);
  LiberaObjetivoSennalizacion(objetivoSennalizacion);
  delete iluminacion;
  if (sennalizacion) ListaDestruye(sennalizacion);
}

// The tracer is prepared before the loop because the coverage counts read it. If it cannot be
// created the records are still built, with the route count at -1.
void Resultados::CreaListaSennalizacion(Plano *plano) {
  sennalizacion = ListaCrea();
  if (!sennalizacion) return;
  ListaPonFunciones(sennalizacion, LiberaResultadosSennalizacion, ComparaResultadosSennalizacion);
  GestorSennalizacion &gestor = ObtenGestorSennalizacion();
  if (!gestor.ObtenTrazador() && gestor.CreaTrazador(plano)) gestor.ObtenTrazador()->ProyectaRecintos();
  // A category without signs yields no record. One that the list refuses is released here, since
  // nothing else owns it.
  for (const char *categoria : {"EVAC", "FIRE", "INFOR"})
    if (ResultadosSennalizacion *r = CreaResultadosSennalizacion(plano, categoria))
      if (ListaAnnade(sennalizacion, r) != LISTA_OK) LiberaResultadosSennalizacion(r);
  // The tracer left the elements' pixel arrays in its own mapping.
  ActualizaPixelesPlano(plano);
  // Destroyed even if it existed before this call, so a pointer to it must not be kept across the
  // construction of a record.
  gestor.DestruyeTrazador();
}

// Null means either no signs in the category or no memory; the caller skips both alike.
ResultadosSennalizacion *Resultados::CreaResultadosSennalizacion(Plano *plano, const char *categoria) {
  if (CuentaRotulosPlanoAmbito(plano, categoria) <= 0) return nullptr;
  auto *r = new (std::nothrow) ResultadosSennalizacion();
  if (!r) return nullptr;
  const GestorSennalizacion &gestor = ObtenGestorSennalizacion();
  const bool evac = std::strcmp(categoria, "EVAC") == 0, fire = std::strcmp(categoria, "FIRE") == 0;
  r->categoria = categoria;
  // -1 marks a figure that does not apply: exits and routes belong to EVAC, points to FIRE, and
  // INFOR has none of the three.
  r->salidasVistas = evac ? gestor.CuentaTodasSalidasCubiertas(true) : -1;
  // Routes are counted on the EVAC zones painted in the manager's tracer; without it the count is
  // not available.
  TrazadorSennalizacion *trazador = gestor.ObtenTrazador();
  r->recorridosCubiertos = evac && trazador ? trazador->CuentaRecorridosCubiertos() : -1;
  r->puntosCubiertos = fire ? gestor.CuentaPuntosCubiertos(true) : -1;
  gestor.CalculaAlturasRotulos(plano, categoria, &r->alturaMinima, &r->alturaMaxima);
  gestor.CalculaDistanciaTechoRotulos(plano, categoria, &r->distanciaTecho);
  gestor.CalculaDistanciaEntreRotulos(plano, categoria, &r->distanciaEntreRotulos);
  // Preset because the two calls below run for one category each.
  r->distanciaSalidas = -1.0;
  r->distanciaPuntos = -1.0;
  if (evac) gestor.CalculaDistanciaSalidasRotulos(plano, &r->distanciaSalidas);
  if (fire) gestor.CalculaDistanciaPuntosRotulos(plano, &r->distanciaPuntos);
  // Needed only as an output argument; the maximum is not kept in the record.
  double maximo = -1.0;
  gestor.CalculaLuxMinimoRotulos(plano, categoria, &r->luxMinimo, &maximo);
  return r;
}

void CreaListaResultados() {
  // Starting a new list discards the earlier one and its records, so pointers from
  // ObtenListaResultados do not survive this call.
  DestruyeListaResultados();
  g_resultados = ListaCrea();
  if (g_resultados) ListaPonFunciones(g_resultados, LiberaResultados, ComparaResultados);
}

int32_t AnadeResultadosPlano(Plano *plano) {
  if (!g_resultados) return -1;
  Resultados *r = nullptr;
  try {
    r = new Resultados(plano);
  } catch (const std::bad_alloc &) {
    // Reached when memory runs out for the record itself or for a copy made inside its
    // constructor.
    return -1;
  }
  if (ListaAnnade(g_resultados, r) != LISTA_OK) {
    // The list did not take the record, so it is still owned here.
    delete r;
    return -1;
  }
  return 0;
}

Lista *ObtenListaResultados() { return g_resultados; }

void DestruyeListaResultados() {
  if (g_resultados) ListaDestruye(g_resultados);
  // Cleared so that a second call does nothing and later additions return -1.
  g_resultados = nullptr;
}

// The cast restores the real type; without it the destructor, which frees the copies, would not
// run.
void LiberaResultados(void *resultados) { delete static_cast<Resultados *>(resultados); }

// The arguments differ in kind: first the key, an identifier string, then a list element. A null
// on either side counts as different.
int ComparaResultados(const void *idPlano, const void *resultados) {
  if (!idPlano || !resultados) return 1;
  return std::strcmp(static_cast<const char *>(idPlano),
                     static_cast<const Resultados *>(resultados)->idPlano);
}

void LiberaResultadosSennalizacion(void *resultados) {
  delete static_cast<ResultadosSennalizacion *>(resultados);
}

// Same scheme with the category text as key, for instance "FIRE"; a record without a category
// matches nothing.
int ComparaResultadosSennalizacion(const void *categoria, const void *resultados) {
  const auto *r = static_cast<const ResultadosSennalizacion *>(resultados);
  if (!categoria || !r || !r->categoria) return 1;
  return std::strcmp(static_cast<const char *>(categoria), r->categoria->c_str());
}
