// The coverage searches of one batwing emergency luminaire (250 lm at 2.5 m, 1 lx, uniformity 40):
// the coverage ellipse (six or eight 0.1 m walks) and the spacing search along each axis, which
// walks a whole line for every candidate spacing. Each call opens and reads the photometric file.
#include "calculation/distancias_cobertura.h"
#include "calculation/fotometrias_plano.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/referencia_catalogo.h"
#include "platform/carpetas_sistema.h"

#include "referencia_muestra.h"

#include <benchmark/benchmark.h>

namespace {

void Libera() {
  PonCarpetasFotometrias({}, {});
  PonListaReferencias(nullptr);
  LiberaProyectoYPlanoActual();
}

ParametrosCobertura Parametros(const ReferenciaCatalogo *r) {
  ParametrosCobertura p;
  p.referencia = r;
  p.alturaMontaje = 2.5;
  p.iluminanciaMinima = 1.0;
  p.uniformidad = 40.0;
  return p;
}

void ElipseCoberturaMurcielago(benchmark::State &state) {
  const ParametrosCobertura p = Parametros(PreparaReferenciaMuestra());
  double c[2], d[4];
  for (auto _ : state)
    benchmark::DoNotOptimize(CalculaDistanciasCobertura(p, &c[0], &c[1], &d[0], &d[1], &d[2], &d[3]));
  state.counters["semieje_y"] = d[2];
  Libera();
}
BENCHMARK(ElipseCoberturaMurcielago)->Unit(benchmark::kMillisecond);

void EspaciadoMurcielago(benchmark::State &state) {
  const ParametrosCobertura p = Parametros(PreparaReferenciaMuestra());
  const char eje = state.range(0) ? 'y' : 'x';
  double c = 0.0, s = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(s = CalculaDistanciaEntreLuminarias(p, eje, &c));
  state.counters["espaciado"] = s;
  Libera();
}
BENCHMARK(EspaciadoMurcielago)->Arg(0)->Arg(1)->ArgName("eje_y")->Unit(benchmark::kMillisecond);

} // namespace
