// What the progress form costs an operation: the synchronisation of a project of 200 light plans
// (20 luminaires and a marker-light run each, the database already in agreement with the files), the
// form shown from its first step (as when the operation has outlasted the form's delay: each plan a
// step and a text, the form painted as the operation goes) and the same with the form never shown.
// Each iteration starts from a fresh copy of the folder; only the synchronisation is timed. Target:
// with the form, within a few percent of without it. A run whose form never painted, or that
// painted it when it should not show, fails.
#include "database/modulo_datos_oledb.h"
#include "platform/form_barra_progreso.h"
#include "platform/progreso_operacion.h"

#include "main_ventanas_bench.h"
#include "proyecto_sincronizado_bench.h"
#include "una_vez_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <memory>

namespace {

const int kPlanos = Tamanno(200, 3);
constexpr int kLuminariasPlano = 20, kTramosPlano = 1;

// Counts the progress form's paintings.
class CuentaPintados : public QObject {
public:
  int pintados = 0;

protected:
  bool eventFilter(QObject *receptor, QEvent *evento) override {
    if (evento->type() == QEvent::Paint && qobject_cast<TFormBarraProgeso *>(receptor)) ++pintados;
    return false;
  }
};

// The operation's clock. With the form: the steady clock, except that its first reading (the
// operation's beginning) is a second early, so that the form's delay is over at the first step.
// Without: a clock that stands still, so that the delay never ends.
void PonReloj(bool conFormulario) {
  using reloj = std::chrono::steady_clock;
  if (!conFormulario) {
    const reloj::time_point quieto = reloj::now();
    PonRelojProgresoOperacion([quieto] { return quieto; });
    return;
  }
  auto primera = std::make_shared<bool>(true);
  PonRelojProgresoOperacion([primera] {
    const reloj::time_point ahora = reloj::now();
    if (!*primera) return ahora;
    *primera = false;
    return ahora - std::chrono::seconds(1);
  });
}

void BM_SincronizaProyectoConFormulario(benchmark::State &estado) {
  const bool conFormulario = estado.range(0) != 0;
  CarpetaBancoSincronizado();
  CreaModuloDatos();
  PonReloj(false);
  const std::filesystem::path original =
      PreparaProyectoSincronizado({kPlanos, kLuminariasPlano, kTramosPlano});
  // Once untimed with the form, so that neither case pays for the first form's fonts and window.
  CopiaProyectoSincronizado(original);
  PonReloj(true);
  Exige(ModuloDatosOLEDB->SincronizaProyecto() == 1, "the synchronisation before the measurement");
  CuentaPintados cuenta;
  qApp->installEventFilter(&cuenta);
  for (auto _ : estado) {
    estado.PauseTiming();
    CopiaProyectoSincronizado(original);
    PonReloj(conFormulario);
    cuenta.pintados = 0;
    estado.ResumeTiming();
    const int r = ModuloDatosOLEDB->SincronizaProyecto();
    estado.PauseTiming();
    if (r != 1) estado.SkipWithError("the synchronisation failed");
    else if (conFormulario && cuenta.pintados == 0) estado.SkipWithError("the progress form never painted");
    else if (!conFormulario && cuenta.pintados != 0) estado.SkipWithError("the progress form showed");
    estado.counters["pintados"] = cuenta.pintados;
    estado.ResumeTiming();
  }
  qApp->removeEventFilter(&cuenta);
  PonRelojProgresoOperacion(nullptr);
  DestruyeModuloDatos();
  estado.counters["planos"] = kPlanos;
}

} // namespace

BENCHMARK(BM_SincronizaProyectoConFormulario)
    ->ArgName("formulario")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Vueltas(10))
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char **argv) { return EjecutaBenchmarksVentanas(argc, argv, nullptr, nullptr); }
