// The progress form of a long operation on the operation's clock (the test's own): shown once the
// operation has lasted a moment, then painted, with the window system's events handled, at most once
// per painting interval, a step sooner only recorded; the bar come to its end always painted, the
// close always followed by the window system's events. The user's input to a window open before the
// operation is never let in meanwhile.
#include "platform/form_barra_progreso.h"
#include "platform/progreso_operacion.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ProgresoOperacionReloj : public ::testing::Test {
protected:
  std::chrono::steady_clock::time_point ahora = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);

  void SetUp() override { PonRelojProgresoOperacion([this] { return ahora; }); }
  void TearDown() override {
    CierraProgresoOperacion();
    PonRelojProgresoOperacion(nullptr);
  }
  static TFormBarraProgeso *Form() { return static_cast<TFormBarraProgeso *>(ObtenFormProgresoOperacion()); }
};

} // namespace

TEST_F(ProgresoOperacionReloj, PintaComoMuchoUnaVezPorIntervaloYSiempreElFinalYElCierre) {
  // A window open before the operation, and a call waiting for the main thread that clicks its button:
  // the call runs when a step handles the window system's events, and the click does nothing.
  QPushButton abierta(QStringLiteral("Guardar"));
  int pulsados = 0;
  QObject::connect(&abierta, &QPushButton::clicked, [&] { ++pulsados; });
  abierta.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&abierta));

  struct Paso {
    const char *que;
    std::chrono::milliseconds antes; // how far the clock goes on before the step
    std::function<void()> hace;
    bool pinta;        // the form paints and the waiting call runs
    const char *texto; // what the form shows afterwards (null: no form)
    int posicion;
  };
  const auto intervalo = INTERVALO_PINTADO_PROGRESO;
  const std::vector<Paso> pasos = {
      {"the operation begins", 0ms, [] { MuestraProgresoOperacion(10, "Preparando"); }, false, nullptr, 0},
      {"a step before the delay", DEMORA_PROGRESO_OPERACION - 1ms, [] { AvanzaProgresoOperacion(); }, false,
       nullptr, 0},
      {"the first step after the delay shows it", 1ms, [] { AvanzaProgresoOperacion(); }, true, "Preparando", 2},
      {"a step at once", 0ms, [] { AvanzaProgresoOperacion(); }, false, "Preparando", 2},
      {"a text within the interval", intervalo / 2, [] { PonTextoProgresoOperacion("Planta 1"); }, false,
       "Preparando", 2},
      {"a position just within the interval", intervalo / 2 - 1ms, [] { PonPosicionProgresoOperacion(5); }, false,
       "Preparando", 2},
      {"a step once the interval is over", 1ms, [] { AvanzaProgresoOperacion(); }, true, "Planta 1", 6},
      {"a text at once", 1ms, [] { PonTextoProgresoOperacion("Planta 2"); }, false, "Planta 1", 6},
      {"the end of the bar at once", 1ms, [] { PonPosicionProgresoOperacion(10); }, true, "Planta 2", 10},
      {"the end again at once", 1ms, [] { PonPosicionProgresoOperacion(10); }, false, "Planta 2", 10},
      {"the close at once", 1ms, [] { CierraProgresoOperacion(); }, true, nullptr, 0},
  };
  bool esperando = false;
  for (const Paso &paso : pasos) {
    SCOPED_TRACE(paso.que);
    if (!esperando) {
      esperando = true;
      QMetaObject::invokeMethod(
          &abierta,
          [&] {
            esperando = false;
            QTest::mouseClick(&abierta, Qt::LeftButton);
          },
          Qt::QueuedConnection);
    }
    const int pintadosAntes = Form() ? Form()->NumPintados() : 0;
    const bool habia = Form() != nullptr;
    ahora += paso.antes;
    paso.hace();
    EXPECT_EQ(!esperando, paso.pinta) << "the window system's events handled";
    if (!paso.texto) {
      EXPECT_EQ(Form(), nullptr);
      continue;
    }
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_EQ(Form()->NumPintados() > (habia ? pintadosAntes : 0), paso.pinta) << "painted";
    EXPECT_EQ(Form()->Label1->text().toStdString(), paso.texto);
    EXPECT_EQ(Form()->ProgressBar1->value(), paso.posicion);
  }
  EXPECT_FALSE(esperando);
  EXPECT_EQ(pulsados, 0) << "a click let in while the form painted";
  // What the operation showed, for its callers, whatever the form painted.
  EXPECT_EQ(ObtenRegistroProgresoOperacion().textos,
            (std::vector<std::string>{"Preparando", "Planta 1", "Planta 2"}));
  EXPECT_EQ(ObtenRegistroProgresoOperacion().posicion, 10);
}
