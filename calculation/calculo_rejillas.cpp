#include "calculation/calculo_rejillas.h"

#include "calculation/cache_isolux.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/estadisticas_recorridos.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador.h"
#include "calculation/trazador_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/bomba_calculo.h"
#include "platform/caja_mensaje.h"
#include "platform/estado_vectorial.h"
#include "platform/formato.h"
#include "platform/hilos_calculo.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

double LuxObjetivo() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o ? o->iluminanciaPlano : 0.0;
}

// The running statistics of one grid after a node's value.
void AcumulaEstadistica(RejillaCalculo *g, double e, double luxObjetivo) {
  ResultadosCalculo &r = g->resultados;
  if (e > r.maximo) r.maximo = e;
  if (e < r.minimo || r.minimo == -1.0) r.minimo = e;
  g->celdasCalculadas += 1;
  if (luxObjetivo <= e) g->celdasObjetivo += 1;
  const double n = g->celdasCalculadas;
  r.media = e / n + ((n - 1) / n) * r.media;
}

void ReiniciaResultados(RejillaCalculo *g) {
  ResultadosCalculo &r = g->resultados;
  r.minimo = r.reservado = r.minimoRecorridos = r.uniformidad = r.lumenesPorMetroCuadrado = -1.0;
  r.maximo = r.media = r.lumenesTotales = 0.0;
  r.uniformidadMaximaRecorrido = r.mediaMinimaRecorrido = -1.0;
  g->celdasCalculadas = g->celdasObjetivo = 0;
}

// The luminaires of a calculation, and the pixels of those that emit and cast shadows (in the
// luminaires' order), whose sight lines each node walks.
struct LuminariasNodo {
  std::vector<LuminariaCalculo> luminarias;
  std::vector<POINT> origenes;

  // After any change to the luminaires' flags.
  void PreparaLineas() {
    origenes.clear();
    for (const LuminariaCalculo &l : luminarias)
      if (l.emite && !l.sinSombras) origenes.push_back({l.pixelX, l.pixelY});
  }
};

LuminariasNodo PreparaLuminarias(const Trazador *trazador) {
  LuminariasNodo nodo;
  Lista *productos = ObtenPlanoActual()->productos;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    if (EsProductoCalculable(p)) nodo.luminarias.push_back(PreparaLuminariaCalculo(p, trazador));
  }
  nodo.PreparaLineas();
  return nodo;
}

// Every luminaire's light at the node, added in the luminaires' order; the node's sight lines
// are walked together first into the caller's visibles (one per origin; none visible without a
// tracer). The intensity evaluations are counted in *evaluaciones. Touches nothing shared: the
// grid's threads call it at once, each with its own visibles.
void SumaLuminarias(const LuminariasNodo &nodo, uint8_t *visibles, const Trazador *trazador, double x, double y,
                    double z0, const double *alturas, int32_t n, double *e, double *evaluaciones) {
  if (trazador && !nodo.origenes.empty())
    trazador->SonVisiblesDesde(nodo.origenes.data(), nodo.origenes.size(), trazador->PasaXPlanoAPixel(x),
                               trazador->PasaYPlanoAPixel(y), visibles);
  size_t linea = 0;
  for (const LuminariaCalculo &l : nodo.luminarias) {
    if (!l.emite) continue;
    if (!l.sinSombras && !(visibles[linea++] != 0 && trazador)) continue;
    SumaContribucionNodoVisible(l, x, y, z0, alturas, n, e, evaluaciones);
  }
}

// What the walk over the first grid learns at one step: the node (0: none), the floor under it,
// its value at each height, and the intensity evaluations that took.
struct NodoCalculado {
  int32_t nodo = 0;
  Trazador::Suelo suelo = Trazador::Suelo::Otro;
  double e[2] = {0.0, 0.0};
  double evaluaciones = 0.0;
};

// The steps computed at once on several threads before the main thread takes them in order: at
// first about a progress step's worth, then grown or shrunk so that a piece takes a few
// milliseconds (Esc and the progress wait for a whole piece).
constexpr int64_t TramoMinimo = 64;
constexpr int64_t TramoMaximo = 65536;
constexpr auto TramoRapido = std::chrono::milliseconds(8);
constexpr auto TramoLento = std::chrono::milliseconds(30);

} // namespace

double CalculaFlujoEmergenciaPlano(Plano *plano) {
  double total = 0.0;
  Lista *productos = plano ? plano->productos : nullptr;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    if (p->tipo == 5 && !p->centralizada) continue;
    const ReferenciaCatalogo *ref = BuscaReferenciaProducto(p);
    if (ref && ref->Lumenemerg != -1.0) total += ref->Lumenemerg;
  }
  return total;
}

std::string FormateaPorcentajeProgreso(int64_t nodo, int64_t total) {
  std::string texto =
      FormateaDecimales(total > 0 ? static_cast<double>(nodo) * 100.0 / static_cast<double>(total) : 0.0, 0);
  if (texto.size() < 4) texto.insert(0, 4 - texto.size(), ' ');
  return texto;
}

int32_t CompruebaInterrupcionCalculo(BombaCalculo *bomba) {
  if (!bomba || !bomba->TomaTeclaEscape()) return 0;
  bomba->Suspende();
  const int respuesta =
      MuestraCajaMensaje(nullptr, TextoCadena(30), TextoCadena(29), MB_YESNO | MB_ICONQUESTION);
  bomba->Reanuda();
  if (respuesta != IDYES) return 0;
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  return 1;
}

std::vector<double> CalculaIluminanciaNodo(double x, double y, double z0) {
  const int32_t n = ObtenNumAlturasCalculo();
  std::vector<double> e;
  try {
    e.assign(static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc &) {
    return {};
  }
  TrazadorCalculo trazador;
  double alturas[2] = {0.0, 0.0};
  for (int32_t k = 0; k < n; ++k)
    if (const RejillaCalculo *g = ObtenRejillaCalculo(k + 1)) alturas[k] = g->alturaPlano;
  LuminariasNodo luminarias = PreparaLuminarias(trazador.Obten());
  std::vector<uint8_t> visibles(luminarias.origenes.size());
  double evaluaciones = 0.0;
  SumaLuminarias(luminarias, visibles.data(), trazador.Obten(), x, y, z0, alturas, n, e.data(), &evaluaciones);
  SumaContadorIntensidades(evaluaciones);
  const double lux = LuxObjetivo();
  for (int32_t k = 0; k < n; ++k)
    if (RejillaCalculo *g = ObtenRejillaCalculo(k + 1)) AcumulaEstadistica(g, e[static_cast<size_t>(k)], lux);
  return e;
}

int32_t CalculaRejillasCon(const Trazador *trazador, BombaCalculo *bomba, bool conSombras) {
  const int32_t n = ObtenNumAlturasCalculo();
  RejillaCalculo *rejillas[2] = {ObtenRejillaCalculo(1), ObtenRejillaCalculo(2)};
  for (int32_t k = 0; k < n; ++k)
    if (!rejillas[k] || rejillas[k]->nodos.empty()) return CALCULO_FALLO;
  RejillaCalculo *g1 = rejillas[0];
  // A grid never dimensioned has no columns or rows to step through (the row of a node is its
  // index over the columns), and its placeholder nodes cannot hold the columns and rows it claims.
  for (int32_t k = 0; k < n; ++k)
    if (rejillas[k]->columnas <= 0 || rejillas[k]->filas <= 0 ||
        static_cast<uint64_t>(rejillas[k]->columnas) * static_cast<uint64_t>(rejillas[k]->filas) >
            rejillas[k]->nodos.size())
      return -1;
  // Both grids were dimensioned for the same plan at the same size; a second grid that does not
  // match cannot receive the first one's node indices.
  if (n == 2 && rejillas[1]->nodos.size() != g1->nodos.size()) return CALCULO_FALLO;
  for (int32_t k = 0; k < n; ++k) ReiniciaResultados(rejillas[k]);
  VaciaAvisoFotometrias();

  int32_t estado = CALCULO_HECHO;
  try {
    LuminariasNodo luminarias = PreparaLuminarias(trazador);
    for (LuminariaCalculo &l : luminarias.luminarias) l.sinSombras = !conSombras;
    luminarias.PreparaLineas();
    const double alturas[2] = {rejillas[0]->alturaPlano, n == 2 ? rejillas[1]->alturaPlano : 0.0};
    const double alturaPeana = ObtenPlanoActual()->alturaPeana;
    const double lux = LuxObjetivo();
    const int64_t total = static_cast<int64_t>(g1->columnas) * g1->filas;
    const int64_t paso = total / 100 > 0 ? total / 100 : 1;
    const std::string textoProgreso = std::string(TextoCadena(657)) + "   " + TextoCadena(722);
    // Every core computes nodes (ORBEL_HILOS limits them; 1: all on this thread, one node at a
    // time); this thread then takes them in the walk's order, as the serial walk did: progress,
    // rows drawn, Esc, the stored values and the running statistics, so that the results are the
    // same to the bit for any number of threads. The sight lines' distance map is built once
    // before the threads share the tracer.
    int32_t numHilos = ObtenHilosCalculo();
    if (trazador && !trazador->PreparaMapaDistancias()) numHilos = 1;
    HilosCalculo hilos(numHilos);
    const bool enParalelo = hilos.Hilos() > 1;
    auto calculaNodo = [&](int64_t i, uint8_t *visibles, NodoCalculado &v) {
      const auto indice = static_cast<int32_t>(i < total ? i : 0);
      const double x = ObtenXNodo(g1, indice), y = ObtenYNodo(g1, indice);
      // Past the last node the position lies beyond the bounds: index 0, skipped.
      v.nodo = i < total ? ObtenIndiceNodo(g1, x, y) : 0;
      v.suelo = trazador ? trazador->ObtenSuelo(trazador->PasaXPlanoAPixel(x), trazador->PasaYPlanoAPixel(y))
                         : Trazador::Suelo::Otro;
      v.e[0] = v.e[1] = 0.0;
      v.evaluaciones = 0.0;
      if (v.nodo == 0 || v.suelo == Trazador::Suelo::Otro) return;
      SumaLuminarias(luminarias, visibles, trazador, x, y, v.suelo == Trazador::Suelo::Peana ? alturaPeana : 0.0,
                     alturas, n, v.e, &v.evaluaciones);
    };
    std::vector<NodoCalculado> tramo;
    std::vector<uint8_t> visiblesHiloPrincipal(luminarias.origenes.size());
    int64_t tamTramo = enParalelo ? (paso > TramoMinimo ? paso : TramoMinimo) : 1;
    // The raster was just painted: its vector code may have left the registers' upper halves
    // in use, which slows every scalar operation of the loop until they are cleared.
    LimpiaEstadoVectorial();
    for (int64_t inicio = 0; inicio <= total && estado == CALCULO_HECHO;) {
      const int64_t fin = total + 1 - inicio > tamTramo ? inicio + tamTramo : total + 1;
      tramo.resize(static_cast<size_t>(fin - inicio));
      if (enParalelo) {
        const auto comienzo = std::chrono::steady_clock::now();
        hilos.Reparte(inicio, fin, [&](int64_t desde, int64_t hasta) {
          std::vector<uint8_t> visibles(luminarias.origenes.size());
          for (int64_t i = desde; i < hasta; ++i) calculaNodo(i, visibles.data(), tramo[static_cast<size_t>(i - inicio)]);
        });
        const auto duracion = std::chrono::steady_clock::now() - comienzo;
        if (duracion < TramoRapido && tamTramo < TramoMaximo) tamTramo *= 2;
        else if (duracion > TramoLento && tamTramo > TramoMinimo) tamTramo /= 2;
      } else {
        for (int64_t i = inicio; i < fin; ++i)
          calculaNodo(i, visiblesHiloPrincipal.data(), tramo[static_cast<size_t>(i - inicio)]);
      }
      for (int64_t i = inicio; i < fin; ++i) {
        const NodoCalculado &v = tramo[static_cast<size_t>(i - inicio)];
        const int32_t fila = static_cast<int32_t>(i / g1->columnas);
        const int32_t nodo = v.nodo;
        if (nodo != 0 && nodo % paso == 0) {
          const std::string texto = FormateaPorcentajeProgreso(nodo, total) + " % " + textoProgreso;
          PonTextoBarraEstadoCalculo(texto.c_str(), 5);
          if (bomba) bomba->Procesa();
          // The status bar and the events painted: the same again.
          LimpiaEstadoVectorial();
        }
        if (EsCalculoInteractivo() && ((i != 0 && fila % 5 == 0 && i % g1->columnas == 0) || i == total)) {
          if (fila % 5 == 0)
            DibujaFilasResultados(fila - 5, fila - 1);
          else
            DibujaFilasResultados(fila - fila % 5, fila);
          LimpiaEstadoVectorial();
        }
        if (CompruebaInterrupcionCalculo(bomba) == 1) {
          estado = CALCULO_INTERRUMPIDO;
          break;
        }
        // The pump may have shown the question box.
        if (bomba) LimpiaEstadoVectorial();
        if (nodo == 0) continue;
        if (v.suelo == Trazador::Suelo::Otro) {
          for (int32_t k = 0; k < n; ++k) rejillas[k]->nodos[static_cast<size_t>(nodo)] = ValorNodoVacio;
          continue;
        }
        SumaContadorIntensidades(v.evaluaciones);
        for (int32_t k = 0; k < n; ++k) {
          AcumulaEstadistica(rejillas[k], v.e[k], lux);
          // Hundredths of a lux toward zero; a value beyond the store's range is clamped.
          const double centesimas = std::trunc(v.e[k] * 100.0);
          rejillas[k]->nodos[static_cast<size_t>(nodo)] =
              centesimas > 2147483647.0 ? 2147483647 : static_cast<int32_t>(centesimas);
        }
      }
      inicio = fin;
    }
  } catch (const std::bad_alloc &) {
    estado = CALCULO_FALLO;
  }

  if (estado == CALCULO_HECHO) {
    Plano *plano = ObtenPlanoActual();
    for (int32_t k = 0; k < n; ++k) {
      RejillaCalculo *g = rejillas[k];
      if (g->celdasCalculadas != 0) {
        g->valida = 1;
        g->tamCelda = ObtenTamCeldaTabla(g->indiceActual);
      }
      CalculaMinimoRejilla(g);
      CalculaUniformidadRejilla(g);
      g->resultados.lumenesTotales = CalculaFlujoEmergenciaPlano(plano);
      // A surface of 0 leaves the lumens per square metre "not available" rather than an
      // infinite quotient.
      const double superficie = CalculaSuperficieRejilla(g);
      if (superficie > 0.0) g->resultados.lumenesPorMetroCuadrado = g->resultados.lumenesTotales / superficie;
      // The routes are always measured on the first grid.
      g->resultados.minimoRecorridos = CalculaMinimoRecorridos(g1);
      g->resultados.uniformidadMaximaRecorrido = CalculaMaximaUniformidadRecorridos(g1);
      g->resultados.mediaMinimaRecorrido = CalculaMinimaMediaRecorridos(g1);
      PreparaCacheIsolux(g);
    }
    ResultadosCalculo resumen = g1->resultados;
    if (n == 2) {
      const ResultadosCalculo &r2 = rejillas[1]->resultados;
      resumen.minimo = r2.minimo < resumen.minimo ? r2.minimo : resumen.minimo;
      resumen.maximo = r2.maximo > resumen.maximo ? r2.maximo : resumen.maximo;
    }
    PonResultadosPlanoActual(&resumen);
    if (n == 2) CalculaUniformidadPlano();
  }
  BorraBarraEstadoCalculo();
  MuestraAvisoFotometrias(nullptr, false);
  return estado;
}

int32_t CalculaRejillas() {
  TrazadorCalculo trazador;
  // Without a raster no node can be told to lie on the areas: a failure, not an empty result.
  if (!trazador.Obten()) return CALCULO_FALLO;
  BombaCalculo bomba;
  return CalculaRejillasCon(trazador.Obten(), &bomba);
}

int32_t CalculaPlanoActual() {
  ReiniciaContadorIntensidades();
  CargaFotometriasPlanoActual();
  const int32_t n = ObtenNumAlturasCalculo();
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t r = DimensionaRejilla(ObtenRejillaCalculo(k));
    if (r != REJILLA_OK) {
      MuestraCajaMensaje(nullptr, TextoCadena(r == REJILLA_SIN_MEMORIA ? 20 : 500), TextoCadena(29),
                         MB_OK | MB_ICONEXCLAMATION);
      LiberaFotometrias();
      return CALCULO_SIN_REJILLAS;
    }
  }
  const int32_t resultado = CalculaRejillas();
  if (resultado == CALCULO_FALLO)
    MuestraCajaMensaje(nullptr, TextoCadena(356), TextoCadena(29), MB_OK | MB_ICONEXCLAMATION);
  LiberaFotometrias();
  return resultado;
}
