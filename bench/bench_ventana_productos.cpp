// The repaint of the products window with 500 placed luminaires and signage on: every luminaire
// drawn with its six faces sorted by angle, its orientation line and the pictogram of its sign;
// once on the same view again and again, once on a new view each time.
#include "main_ventanas_bench.h"
#include "exige_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include "calculation/rejilla_calculo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/referencia_catalogo.h"
#include "core/vista_plano.h"
#include "planeditor/form_ven_productos.h"

namespace {

constexpr int kProductos = 500;

void PreparaPlano() {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  Lista *referencias = ListaCrea();
  ListaPonDestructor(referencias, LiberaReferenciaCatalogo);
  PonListaReferencias(referencias);
  auto *r = new ReferenciaCatalogo();
  r->CodProd = 1;
  r->Referencia = "LUZ";
  r->TipoDpOrbel = 0;
  ListaAnnade(referencias, r);
  Plano *plano = ObtenPlanoActual();
  Recinto *area = CreaRecintoRectangulo(plano, 0, 0.0, 0.0, 50.0, 40.0);
  Exige(area != nullptr, "area");
  ListaAnnade(plano->recintos, area);
  for (int k = 0; k < kProductos; ++k) {
    ProductoColocado *p = CreaProductoColocado(plano->productos);
    p->referencia = "LUZ";
    p->x = 1.0 + (k % 25) * 2.0;
    p->y = 1.0 + (k / 25) * 1.9;
    p->z = 2.5;
    p->alfa = k % 2 ? AlfaPared : 0.0;
    p->gamma = 0.1 * (k % 31);
    p->numRotulos = 1;
    p->carasPosibles = 1;
    p->carasConRotulo = 1;
    p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[0].codigoRotulo = 7;
    Exige(ListaAnnade(plano->productos, p) == LISTA_OK, "product");
  }
  plano->numProductos = kProductos;
}

void BM_RepintaVentanaProductos500(benchmark::State &estado) {
  PreparaPlano();
  TFormVenProductos ventana(nullptr);
  ventana.resize(1000, 700);
  const double vista[4] = {-1.0, 41.0, 51.0, -1.0};
  PonVentanaPlano(ObtenPlanoActual(), vista);
  ventana.ActualizaVista();
  for (auto _ : estado) {
    ventana.Invalida();
    ventana.PintaSiPendiente();
    benchmark::DoNotOptimize(&ventana.ObtenBufer());
  }
  estado.SetItemsProcessed(estado.iterations() * kProductos);
}
BENCHMARK(BM_RepintaVentanaProductos500)->Unit(benchmark::kMillisecond);

// The same repaint on a view not drawn before, as after a zoom: each time the view narrows by
// another 0.1 % (the step count goes on over the repetitions), so that the signs' texts are drawn
// at sizes the back end has not kept.
void BM_RepintaVentanaProductos500VistaNueva(benchmark::State &estado) {
  PreparaPlano();
  TFormVenProductos ventana(nullptr);
  ventana.resize(1000, 700);
  static int paso = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    const double d = 0.052 * (++paso % 200);
    const double vista[4] = {-1.0 + d, 41.0 - d, 51.0 - d, -1.0 + d};
    PonVentanaPlano(ObtenPlanoActual(), vista);
    ventana.ActualizaVista();
    estado.ResumeTiming();
    ventana.Invalida();
    ventana.PintaSiPendiente();
    benchmark::DoNotOptimize(&ventana.ObtenBufer());
  }
  estado.SetItemsProcessed(estado.iterations() * kProductos);
}
BENCHMARK(BM_RepintaVentanaProductos500VistaNueva)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  return EjecutaBenchmarksVentanas(
      argc, argv, [] { Exige(IniciaRejillasCalculo() == 0, "grids"); },
      [] {
        LiberaProyectoYPlanoActual();
        LiberaRejillasCalculo();
      });
}
