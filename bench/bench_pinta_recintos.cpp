// A full repaint of the areas window (everything redrawn into its back buffer) over a plan that
// holds the largest shared floor-plan drawing as its DXF template, shown, plus a few areas, an
// obstacle and the drawing grid; 1280 × 800 pixels, offscreen. The target is one frame (16 ms).
// The XOR feedback of a rubber band (erase and redraw) is measured too: it is what the mouse moves
// cost between repaints.
#include "exige_bench.h"
#include "main_ventanas_bench.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/recinto_formas.h"
#include "core/vista_plano.h"
#include "dxf/qorve_dxf.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;


struct Escena {
  std::unique_ptr<TFormVenRecintos> ventana;
  int32_t elementos = 0;
};

Escena &ObtenEscena() {
  static Escena escena = [] {
    Escena e;
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    Plano *plano = ObtenPlanoActual();
    {
      QorveDXF lector(Floorplan(), plano);
      Exige(lector.ObtenEstado() == PARSER_DXF_OK && lector.Procesa() == 0,
            "the floor plan drawing's import");
      e.elementos = lector.ObtenElementosImportados();
    }
    Exige(e.elementos > 0, "the floor plan drawing's elements");
    double caja[4];
    CalculaExtensionPlano(plano, caja);
    for (int i = 0; i < 3; ++i) {
      const double x = caja[0] + (caja[2] - caja[0]) * (0.1 + 0.3 * i);
      ListaAnnade(plano->recintos,
                  CreaRecintoRectangulo(plano, RECINTO_AREA, x, caja[3], x + (caja[2] - caja[0]) * 0.25,
                                        caja[3] + (caja[1] - caja[3]) * 0.5));
    }
    ListaAnnade(plano->recintos,
                CreaRecintoRectangulo(plano, RECINTO_OBSTACULO, caja[0], caja[3], caja[0] + 1, caja[3] + 1));
    ServiciosEditorPlano s;
    s.obtenVerPlantillaDXF = [] { return 1u; };
    s.obtenVerReticula = [] { return 1u; };
    PonServiciosEditorPlano(s);
    e.ventana = std::make_unique<TFormVenRecintos>(nullptr);
    e.ventana->resize(1280, 800);
    e.ventana->MuestraPlanoCompleto();
    return e;
  }();
  return escena;
}

void BM_RepintadoCompleto(benchmark::State &estado) {
  Escena &e = ObtenEscena();
  for (auto _ : estado) {
    e.ventana->Invalida();
    e.ventana->PintaSiPendiente();
  }
  estado.counters["elementos_dxf"] = e.elementos;
}
BENCHMARK(BM_RepintadoCompleto)->Unit(benchmark::kMillisecond);

// A rectangle tool's rubber band following the pointer: one move erases and redraws it.
void BM_BandaElasticaXOR(benchmark::State &estado) {
  Escena &e = ObtenEscena();
  e.ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, 0);
  e.ventana->PintaSiPendiente();
  e.ventana->SueltaBotonIzquierdo(false, 100, 100, 0);
  int32_t x = 200;
  for (auto _ : estado) {
    x = x == 200 ? 900 : 200;
    e.ventana->MueveRaton(false, x, 600);
  }
  e.ventana->SueltaBotonDerecho(false, x, 600);
}
BENCHMARK(BM_BandaElasticaXOR)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  return EjecutaBenchmarksVentanas(argc, argv, {}, [] {
    ObtenEscena().ventana.reset();
    LiberaProyectoYPlanoActual();
  });
}
