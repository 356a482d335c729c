/*
 * Checks when two signage objectives count as equal, over a table of single changes and two tests
 * outside it. Each row starts from two default objectives, lets its function alter the second and
 * compares them in both orders, so the verdict may not depend on which comes first. The name and a
 * shift of 1e-6 leave the pair equal, while a shift of 1e-4 does not. The fixed viewing distance
 * counts only under the fixed rule, and a null on either side makes the answer false.
 */
#include "objectives_ui/compara_objetivos_sennalizacion.h"

#include "core/objetivo_sennalizacion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct CasoComparacion {
  const char *nombre;
  std::function<void(ObjetivoSennalizacion &)> cambia;  // applied to the second objective
  bool iguales;
};

// One value changed at a time, with the rule of the first objective set as the case needs.
const CasoComparacion kCasos[] = {
    {"sin cambios", [](ObjetivoSennalizacion &) {}, true},
    {"el nombre no cuenta", [](ObjetivoSennalizacion &o) { o.nombre = "Otra"; }, true},
    {"dentro de la tolerancia", [](ObjetivoSennalizacion &o) { o.distanciaTecho += 1e-6; }, true},
    {"regla", [](ObjetivoSennalizacion &o) { o.regla = REGLA_CTE; }, false},
    {"distancia fija sin regla fija", [](ObjetivoSennalizacion &o) { o.distanciaVisionFija = 9.0; }, true},
    {"puntos de seguridad", [](ObjetivoSennalizacion &o) { o.sennalizarPuntosSeguridad = 0; }, false},
    {"recorridos", [](ObjetivoSennalizacion &o) { o.sennalizarRecorridos = 0; }, false},
    {"salidas habituales", [](ObjetivoSennalizacion &o) { o.sennalizarSalidasHabituales = 0; }, false},
    {"salidas de emergencia", [](ObjetivoSennalizacion &o) { o.sennalizarSalidasEmergencia = 0; }, false},
    {"no salidas", [](ObjetivoSennalizacion &o) { o.sennalizarNoSalidas = 0; }, false},
    {"salida a rotulo", [](ObjetivoSennalizacion &o) { o.distanciaSalidaRotulo = 2.5; }, false},
    {"punto a rotulo", [](ObjetivoSennalizacion &o) { o.distanciaPuntoSeguridadRotulo = 2.5; }, false},
    {"entre luminarias", [](ObjetivoSennalizacion &o) { o.distanciaEntreLuminariasRotulo = 45.0; }, false},
    {"altura maxima", [](ObjetivoSennalizacion &o) { o.alturaMaximaRotulo = 2.5; }, false},
    {"altura minima", [](ObjetivoSennalizacion &o) { o.alturaMinimaRotulo = 2.0; }, false},
    {"techo", [](ObjetivoSennalizacion &o) { o.distanciaTecho = 0.3; }, false},
    {"iluminancia", [](ObjetivoSennalizacion &o) { o.iluminanciaRotuloExterno = 5.0; }, false},
    {"cono", [](ObjetivoSennalizacion &o) { o.anguloCono = 0.5; }, false},
    {"fuera de la tolerancia", [](ObjetivoSennalizacion &o) { o.distanciaTecho += 1e-4; }, false},
};

} // namespace

TEST(ComparaObjetivosSennalizacion, CadaValorCuenta) {
  for (const CasoComparacion &c : kCasos) {
    SCOPED_TRACE(c.nombre);
    ObjetivoSennalizacion a, b;
    // Both objectives hold the same defaults here, so the change to b is their sole difference. A
    // row that expects false therefore needs a value other than the default.
    c.cambia(b);
    EXPECT_EQ(ComparaObjetivosSennalizacion(&a, &b), c.iguales);
    EXPECT_EQ(ComparaObjetivosSennalizacion(&b, &a), c.iguales);
  }
}

// The fixed viewing distance counts only when the first objective's rule is the fixed one.
TEST(ComparaObjetivosSennalizacion, DistanciaFijaConReglaFija) {
  ObjetivoSennalizacion a, b;
  a.regla = b.regla = REGLA_FIJA;
  a.distanciaVisionFija = 20.0;
  b.distanciaVisionFija = 25.0;
  EXPECT_FALSE(ComparaObjetivosSennalizacion(&a, &b));
  // Only the distance goes back to 20, so the earlier false is pinned on that field.
  b.distanciaVisionFija = 20.0;
  EXPECT_TRUE(ComparaObjetivosSennalizacion(&a, &b));
}

// Two nulls are unequal as well: a true answer means that both objectives exist.
TEST(ComparaObjetivosSennalizacion, NuloNuncaIgual) {
  ObjetivoSennalizacion a;
  EXPECT_FALSE(ComparaObjetivosSennalizacion(&a, nullptr));
  EXPECT_FALSE(ComparaObjetivosSennalizacion(nullptr, &a));
  EXPECT_FALSE(ComparaObjetivosSennalizacion(nullptr, nullptr));
}
