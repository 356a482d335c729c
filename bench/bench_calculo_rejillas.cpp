// The whole grid calculation of a 40 × 30 m plan with walls and obstacles, 60 luminaires of the
// batwing sample file, two measuring heights, at the finest usable cell size (1/3 m), with and
// without the lines of sight walked on the tracer. Counters: node-luminaire contributions per
// second (one per luminaire, computed node and height, shadowed or not, so that both runs count
// the same work) and the nodes. The raster itself is built once outside the timing, as the results
// window holds it; its construction is timed on its own.
#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador_calculo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/recinto_formas.h"
#include "core/referencia_catalogo.h"
#include "platform/carpetas_sistema.h"
#include "platform/hilos_calculo.h"

#include "exige_bench.h"
#include "referencia_muestra.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void Recinto4(int16_t tipo, double x0, double y0, double x1, double y1) {
  // A wall runs along the first side only.
  Recinto *r = tipo == RECINTO_PARED
                   ? CreaRecintoPorPuntos(tipo, {{x0, y0}, {x1, y0}}, false)
                   : CreaRecintoPorPuntos(tipo, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
  ListaAnnade(ObtenPlanoActual()->recintos, r);
}

// False when the sample photometric file could not be loaded (the calculation would be empty).
// The 40 × 30 m plan with 60 luminaires; with `peor`, 40 × 40 m (the largest grid, 128 × 128
// nodes) with 100 luminaires.
bool PreparaPlano(bool peor = false) {
  PreparaReferenciaMuestra();
  Exige(IniciaRejillasCalculo() == REJILLA_OK, "rejillas");

  Recinto4(RECINTO_AREA, 0, 0, 40, peor ? 40 : 30);
  // Corridor walls with doors, and a few columns and furniture blocks.
  Recinto4(RECINTO_PARED, 0, 10, 17, 10);
  Recinto4(RECINTO_PARED, 19, 10, 40, 10);
  Recinto4(RECINTO_PARED, 0, 20, 25, 20);
  Recinto4(RECINTO_PARED, 27, 20, 40, 20);
  Recinto4(RECINTO_PARED, 20, 0, 20, 8);
  for (int i = 0; i < 6; ++i) Recinto4(RECINTO_OBSTACULO, 3 + 6 * i, 14, 4 + 6 * i, 15);
  Recinto4(RECINTO_PEANA, 30, 24, 36, 28);
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  o->alturaPlano = 0.0;
  o->alturaSegundoPlano = 1.0;
  for (int i = 0; i < (peor ? 100 : 60); ++i) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "EMERG";
    p->x = 2.0 + (i % 10) * 4.0;
    p->y = 2.5 + (i / 10) * 5.0;
    p->z = 2.7;
    p->gamma = 0.3 * i;
    ListaAnnade(ObtenPlanoActual()->productos, p);
  }
  PreparaCalculoPlano();
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.001);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.001);
  // No project database here: the list is loaded by name, as the plan's query would load it.
  const bool cargada = CargaFotometrias({"MURCIELAGO.NRL"}) == 1;
  Exige(DimensionaRejilla(ObtenRejillaCalculo(1)) == REJILLA_OK, "primera rejilla");
  Exige(DimensionaRejilla(ObtenRejillaCalculo(2)) == REJILLA_OK, "segunda rejilla");
  return cargada;
}

void Libera() {
  LiberaFotometrias();
  PonListaReferencias(nullptr);
  LiberaRejillasCalculo();
  LiberaProyectoYPlanoActual();
}

void CalculoRejillas(benchmark::State &state) {
  if (!PreparaPlano()) state.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  const bool sombras = state.range(0) != 0;
  TrazadorCalculo trazador;
  int32_t resultado = 0;
  for (auto _ : state) resultado |= CalculaRejillasCon(trazador.Obten(), nullptr, sombras);
  if (resultado != 0) state.SkipWithError("the calculation failed");
  const RejillaCalculo *g = ObtenRejillaCalculo(1);
  int64_t calculados = 0;
  double suma = 0.0;
  for (const RejillaCalculo *r : {g, static_cast<const RejillaCalculo *>(ObtenRejillaCalculo(2))})
    for (size_t i = 1; i < r->nodos.size(); ++i)
      if (r->nodos[i] != ValorNodoVacio) {
        calculados += r == g ? 1 : 0;
        suma += r->nodos[i];
      }
  const double porCalculo = static_cast<double>(calculados) *
                            ListaObtenNumElementos(ObtenPlanoActual()->productos) * ObtenNumAlturasCalculo();
  state.counters["nodos"] = static_cast<double>(g->columnas) * g->filas;
  state.counters["nodos calculados"] = static_cast<double>(calculados);
  state.counters["celda (m)"] = g->tamCelda;
  // The sum of both grids' node values (hundredths of lux): equal before and after any change
  // of speed.
  state.counters["suma"] = suma;
  state.counters["contribuciones/s"] =
      benchmark::Counter(porCalculo * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Libera();
}
BENCHMARK(CalculoRejillas)->Arg(1)->Arg(0)->ArgName("sombras")->Unit(benchmark::kMillisecond);

// The largest grid (128 × 128 nodes, two heights, 100 luminaires, walls and obstacles, sight lines
// walked) on 1 thread (ORBEL_HILOS=1, the serial walk) and on every core (argument 0). Counters as
// above, and the threads.
void CalculoRejillasPeor(benchmark::State &state) {
  const int64_t hilos = state.range(0);
  if (hilos > 0)
    setenv("ORBEL_HILOS", std::to_string(hilos).c_str(), 1);
  else
    unsetenv("ORBEL_HILOS");
  if (!PreparaPlano(true)) state.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  TrazadorCalculo trazador;
  int32_t resultado = 0;
  for (auto _ : state) resultado |= CalculaRejillasCon(trazador.Obten(), nullptr, true);
  if (resultado != 0) state.SkipWithError("the calculation failed");
  const RejillaCalculo *g = ObtenRejillaCalculo(1);
  double suma = 0.0;
  for (const RejillaCalculo *r : {g, static_cast<const RejillaCalculo *>(ObtenRejillaCalculo(2))})
    for (size_t i = 1; i < r->nodos.size(); ++i)
      if (r->nodos[i] != ValorNodoVacio) suma += r->nodos[i];
  state.counters["nodos"] = static_cast<double>(g->columnas) * g->filas;
  state.counters["hilos"] = ObtenHilosCalculo();
  // Equal for any number of threads.
  state.counters["suma"] = suma;
  unsetenv("ORBEL_HILOS");
  Libera();
}
BENCHMARK(CalculoRejillasPeor)->Arg(1)->Arg(0)->ArgName("hilos")->Unit(benchmark::kMillisecond)->UseRealTime();

// The status bar of the work area, repainted at once with each progress text as the program's is.
QImage *g_barraEstado = nullptr;
void PintaBarraEstado(const char *texto, int32_t) {
  QPainter p(g_barraEstado);
  p.fillRect(g_barraEstado->rect(), Qt::lightGray);
  p.drawText(g_barraEstado->rect(), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(texto));
}

// The calculation as the program runs it: the plan's raster has just been painted (the plan
// window paints it before the results palette's Calcular), and the status bar repaints with the
// progress. The painting is left out of the timing; the checksum must equal CalculoRejillas'.
void CalculoRejillasTrasPintar(benchmark::State &state) {
  if (!PreparaPlano()) state.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  const bool sombras = state.range(0) != 0;
  // Text needs the fonts of a GUI application.
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char nombre[] = "bench_calculo_rejillas";
    static char *argv[] = {nombre, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication aplicacion(argc, argv);
  }
  QImage barra(600, 20, QImage::Format_RGB32);
  g_barraEstado = &barra;
  FuncionesInterfazCalculo interfaz;
  interfaz.ponTextoBarraEstado = PintaBarraEstado;
  PonFuncionesInterfazCalculo(interfaz);
  std::unique_ptr<TrazadorCalculo> trazador;
  int32_t resultado = 0;
  for (auto _ : state) {
    state.PauseTiming();
    trazador.reset();
    trazador = std::make_unique<TrazadorCalculo>();
    state.ResumeTiming();
    resultado |= CalculaRejillasCon(trazador->Obten(), nullptr, sombras);
  }
  if (resultado != 0) state.SkipWithError("the calculation failed");
  PonFuncionesInterfazCalculo({});
  g_barraEstado = nullptr;
  double suma = 0.0;
  for (const RejillaCalculo *r : {ObtenRejillaCalculo(1), ObtenRejillaCalculo(2)})
    for (size_t i = 1; i < r->nodos.size(); ++i)
      if (r->nodos[i] != ValorNodoVacio) suma += r->nodos[i];
  state.counters["suma"] = suma;
  trazador.reset();
  Libera();
}
BENCHMARK(CalculoRejillasTrasPintar)->Arg(1)->Arg(0)->ArgName("sombras")->Unit(benchmark::kMillisecond);

// The calculation's sight lines alone: from the 60 luminaires to the pixel of every node of the
// first grid, read pixel by pixel (0), in jumps over the distance map one line at a time (1), and
// side by side per node as the calculation walks them (2). The distance map is built inside the
// timing, once per raster. Counter: lines per second, and the visible ones (equal in all three).
void LineasVision(benchmark::State &state) {
  if (!PreparaPlano()) state.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  const int64_t modo = state.range(0);
  const RejillaCalculo *g = ObtenRejillaCalculo(1);
  std::unique_ptr<TrazadorCalculo> trazador;
  std::vector<POINT> origenes, destinos;
  {
    TrazadorCalculo t;
    for (const ProductoColocado *p : Elementos<const ProductoColocado>(ObtenPlanoActual()->productos))
      origenes.push_back({t.Obten()->PasaXPlanoAPixel(p->x), t.Obten()->PasaYPlanoAPixel(p->y)});
    for (int32_t i = 0; i < g->columnas * g->filas; ++i)
      destinos.push_back(
          {t.Obten()->PasaXPlanoAPixel(ObtenXNodo(g, i)), t.Obten()->PasaYPlanoAPixel(ObtenYNodo(g, i))});
  }
  std::vector<uint8_t> visibles(origenes.size());
  int64_t vistas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    trazador.reset();
    trazador = std::make_unique<TrazadorCalculo>();
    vistas = 0;
    state.ResumeTiming();
    const Trazador *t = trazador->Obten();
    for (const POINT &d : destinos) {
      if (modo == 2) {
        t->SonVisiblesDesde(origenes.data(), origenes.size(), d.x, d.y, visibles.data());
        for (uint8_t v : visibles) vistas += v;
      } else {
        for (const POINT &o : origenes)
          vistas += (modo == 0 ? t->EsVisibleEntrePixelesPasoAPaso(o.x, o.y, d.x, d.y)
                               : t->EsVisibleEntrePixeles(o.x, o.y, d.x, d.y))
                        ? 1
                        : 0;
      }
    }
  }
  state.counters["visibles"] = static_cast<double>(vistas);
  state.counters["lineas/s"] = benchmark::Counter(static_cast<double>(origenes.size() * destinos.size()) *
                                                      static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  trazador.reset();
  Libera();
}
BENCHMARK(LineasVision)->Arg(0)->Arg(1)->Arg(2)->ArgName("modo")->Unit(benchmark::kMillisecond);

// Painting the plan into a 600 × 800 raster, what a calculation adds when no window holds one.
void TrazadorDelPlano(benchmark::State &state) {
  PreparaPlano();
  for (auto _ : state) {
    TrazadorCalculo trazador;
    benchmark::DoNotOptimize(trazador.Obten());
  }
  Libera();
}
BENCHMARK(TrazadorDelPlano)->Unit(benchmark::kMillisecond);

} // namespace
