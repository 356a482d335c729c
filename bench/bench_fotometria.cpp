// Intensity look-ups of a 5° photometric file (n = 72: 19 parallels of 73 points), the innermost
// call of the grid calculation: one per luminaire and node.
#include "calculation/fotometria.h"
#include "tools/fotometria/fotometrias_muestra.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void IntensidadLuminosa5Grados(benchmark::State &state) {
  const Fotometria f = ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Murcielago, 72);
  std::mt19937 azar(12345);
  std::uniform_real_distribution<double> theta(0.0, 90.0), phi(-180.0, 180.0);
  std::vector<std::pair<double, double>> direcciones(4096);
  for (auto &d : direcciones) d = {theta(azar), phi(azar)};
  size_t i = 0;
  for (auto _ : state) {
    const auto &d = direcciones[i++ & 4095];
    benchmark::DoNotOptimize(ObtenIntensidadLuminosa(&f, d.first, d.second));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(IntensidadLuminosa5Grados);

} // namespace
