// What a user feels in the work area of a big plan: the largest shared floor-plan drawing as the
// plan's DXF template, one calculation area over it and 500 placed luminaires. A full repaint of
// each of the three plan windows at 1280 × 800 (the areas window with the template and the grid,
// the products window with every luminaire and its faces, the results window with the shading of
// a calculated grid); the target is a frame (16 ms).
//
// And the calculation as the results palette starts it, at two heights with 100 of those
// luminaires at the program's default resolution (the smallest cell of at least 1/3 m): while it
// runs, a timer of 1 ms stands for the user's events; the counters give the longest and the 99th
// percentile wait between two of its ticks, i.e. how long a click or a repaint can wait.
#include "main_ventanas_bench.h"
#include "calculation/calculo_rejillas.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador_calculo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/recinto_formas.h"
#include "core/vista_plano.h"
#include "dxf/qorve_dxf.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/bomba_calculo.h"

#include "exige_bench.h"
#include "una_vez_bench.h"
#include "referencia_muestra.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kProductos = 500;
constexpr int kLuminariasCalculo = 100;


struct Escena {
  std::unique_ptr<TFormVenRecintos> recintos;
  std::unique_ptr<TFormVenProductos> productos;
  std::unique_ptr<TFormVenResultados> resultados;
  double caja[4] = {0, 0, 0, 0}; // left, top, right, bottom of the drawing, metres
  int32_t elementosDXF = 0;
  bool fotometria = false;
};

// Places n luminaires of the sample reference evenly over the area, some on the wall.
void ColocaLuminarias(const double caja[4], int n) {
  Plano *plano = ObtenPlanoActual();
  while (void *viejo = ListaExtraePrimero(plano->productos))
    LiberaProductoColocado(static_cast<ProductoColocado *>(viejo));
  const int columnas = 25;
  const int filas = (n + columnas - 1) / columnas;
  const double ancho = caja[2] - caja[0], alto = caja[1] - caja[3];
  for (int k = 0; k < n; ++k) {
    ProductoColocado *p = CreaProductoColocado(plano->productos);
    p->referencia = "EMERG";
    p->x = caja[0] + ancho * (0.5 + k % columnas) / columnas;
    p->y = caja[3] + alto * (0.5 + k / columnas) / filas;
    p->z = 2.7;
    p->alfa = k % 7 == 0 ? AlfaPared : 0.0;
    p->gamma = 0.1 * (k % 31);
    Exige(ListaAnnade(plano->productos, p) == LISTA_OK, "luminaire");
  }
  plano->numProductos = n;
}

void DimensionaYCalcula() {
  PreparaCalculoPlano();
  // The program's default resolution: the smallest cell of at least 1/3 m.
  PonTamCeldaCercano(ObtenRejillaCalculo(1), 1.0 / 3.0);
  PonTamCeldaCercano(ObtenRejillaCalculo(2), 1.0 / 3.0);
  Exige(DimensionaRejilla(ObtenRejillaCalculo(1)) == REJILLA_OK, "first grid");
  Exige(DimensionaRejilla(ObtenRejillaCalculo(2)) == REJILLA_OK, "second grid");
}

Escena &ObtenEscena() {
  static Escena escena = [] {
    Escena e;
    PreparaReferenciaMuestra();
    Exige(IniciaRejillasCalculo() == REJILLA_OK, "grids");
    Plano *plano = ObtenPlanoActual();
    {
      QorveDXF lector(Floorplan(), plano);
      if (lector.ObtenEstado() == PARSER_DXF_OK) (void)lector.Procesa(); // counted below
      e.elementosDXF = lector.ObtenElementosImportados();
    }
    Exige(e.elementosDXF > 0, "floor plan drawing");
    CalculaExtensionPlano(plano, e.caja);
    ListaAnnade(plano->recintos,
                CreaRecintoRectangulo(plano, RECINTO_AREA, e.caja[0], e.caja[1], e.caja[2], e.caja[3]));
    ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
    o->alturaPlano = 0.0;
    o->alturaSegundoPlano = 1.0;
    ColocaLuminarias(e.caja, kProductos);
    e.fotometria = CargaFotometrias({"MURCIELAGO.NRL"}) == 1;

    ServiciosEditorPlano s;
    s.obtenVerPlantillaDXF = [] { return 1u; };
    s.obtenVerReticula = [] { return 1u; };
    s.obtenModoResultados = [] { return static_cast<int32_t>(ModoResultados::Tramas); };
    s.obtenAlturaResultados = [] { return 1; };
    PonServiciosEditorPlano(s);

    // The shading needs a calculated grid: the 500 luminaires, once, outside the timing.
    DimensionaYCalcula();
    if (e.fotometria) {
      TrazadorCalculo trazador;
      Exige(CalculaRejillasCon(trazador.Obten(), nullptr, true) == CALCULO_HECHO, "calculation");
    }
    e.recintos = std::make_unique<TFormVenRecintos>(nullptr);
    e.productos = std::make_unique<TFormVenProductos>(nullptr);
    e.resultados = std::make_unique<TFormVenResultados>(nullptr);
    e.recintos->resize(1280, 800);
    e.recintos->MuestraPlanoCompleto(); // the whole plan with its margin, for the three windows
    for (TFormVenEdicion *v : {static_cast<TFormVenEdicion *>(e.productos.get()),
                               static_cast<TFormVenEdicion *>(e.resultados.get())}) {
      v->resize(1280, 800);
      v->ActualizaVista();
    }
    return e;
  }();
  return escena;
}

template <typename Ventana>
void Repinta(benchmark::State &estado, Ventana &ventana) {
  for (auto _ : estado) {
    ventana.Invalida();
    ventana.PintaSiPendiente();
    benchmark::DoNotOptimize(&ventana);
  }
  estado.counters["elementos_dxf"] = ObtenEscena().elementosDXF;
  estado.counters["productos"] = kProductos;
}

void BM_RepintaVentanaRecintos(benchmark::State &estado) { Repinta(estado, *ObtenEscena().recintos); }
BENCHMARK(BM_RepintaVentanaRecintos)->Unit(benchmark::kMillisecond);

void BM_RepintaVentanaProductos(benchmark::State &estado) { Repinta(estado, *ObtenEscena().productos); }
BENCHMARK(BM_RepintaVentanaProductos)->Unit(benchmark::kMillisecond);

// The same repaint on a view not drawn before, as after a zoom: each time the view narrows by
// another 0.1 % (the step count goes on over the repetitions), so that the figures find no mask
// of an earlier repaint.
template <typename Ventana>
void RepintaVistaNueva(benchmark::State &estado, Ventana &ventana) {
  Plano *plano = ObtenPlanoActual();
  const double izquierda = plano->vistaIzquierda, derecha = plano->vistaDerecha;
  const double arriba = plano->vistaArriba, abajo = plano->vistaAbajo;
  static int paso = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    const double d = (derecha - izquierda) * 0.0005 * (++paso % 600);
    plano->vistaIzquierda = izquierda + d;
    plano->vistaDerecha = derecha - d;
    plano->vistaArriba = arriba - d;
    plano->vistaAbajo = abajo + d;
    ventana.ActualizaVista();
    estado.ResumeTiming();
    ventana.Invalida();
    ventana.PintaSiPendiente();
    benchmark::DoNotOptimize(&ventana);
  }
  plano->vistaIzquierda = izquierda;
  plano->vistaDerecha = derecha;
  plano->vistaArriba = arriba;
  plano->vistaAbajo = abajo;
  ventana.ActualizaVista();
  estado.counters["productos"] = kProductos;
}

void BM_RepintaVentanaProductosVistaNueva(benchmark::State &estado) {
  RepintaVistaNueva(estado, *ObtenEscena().productos);
}
BENCHMARK(BM_RepintaVentanaProductosVistaNueva)->Unit(benchmark::kMillisecond);

void BM_RepintaVentanaResultados(benchmark::State &estado) {
  if (!ObtenEscena().fotometria) estado.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  Repinta(estado, *ObtenEscena().resultados);
}
BENCHMARK(BM_RepintaVentanaResultados)->Unit(benchmark::kMillisecond);

void BM_CalculoConEventos(benchmark::State &estado) {
  Escena &e = ObtenEscena();
  if (!e.fotometria) estado.SkipWithError("MURCIELAGO.NRL not found in DATOS/FOTO");
  ColocaLuminarias(e.caja, kLuminariasCalculo);
  DimensionaYCalcula();
  std::vector<double> esperas;
  QElapsedTimer reloj;
  QTimer temporizador;
  temporizador.setInterval(1);
  QObject::connect(&temporizador, &QTimer::timeout, [&] {
    esperas.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    reloj.restart();
  });
  int32_t resultado = CALCULO_HECHO;
  for (auto _ : estado) {
    TrazadorCalculo trazador;
    BombaCalculo bomba;
    reloj.start();
    temporizador.start();
    resultado |= CalculaRejillasCon(trazador.Obten(), &bomba, true);
    temporizador.stop();
  }
  if (resultado != CALCULO_HECHO) estado.SkipWithError("the calculation failed");
  std::sort(esperas.begin(), esperas.end());
  const RejillaCalculo *g = ObtenRejillaCalculo(1);
  estado.counters["nodos"] = static_cast<double>(g->columnas) * g->filas;
  estado.counters["eventos"] = static_cast<double>(esperas.size());
  if (!esperas.empty()) {
    estado.counters["espera_max_ms"] = esperas.back();
    estado.counters["espera_p99_ms"] = esperas[esperas.size() * 99 / 100];
  }
  ColocaLuminarias(e.caja, kProductos);
}
BENCHMARK(BM_CalculoConEventos)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(3));

} // namespace

int main(int argc, char **argv) {
  return EjecutaBenchmarksVentanas(argc, argv, {}, [] {
    Escena &e = ObtenEscena();
    e.recintos.reset();
    e.productos.reset();
    e.resultados.reset();
    LiberaFotometrias();
    PonListaReferencias(nullptr);
    LiberaRejillasCalculo();
    LiberaProyectoYPlanoActual();
  });
}
