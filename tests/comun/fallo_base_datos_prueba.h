// An operation on the project database run with a fault planned at each of its calls in turn, for
// the tests that check a failure leaves nothing half done.
#pragma once

#include "database/modulo_datos_oledb.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <functional>

// Runs `operacion` with a database fault planned at its call 1, 2, … (below `limite`) until a run
// meets none, whose number goes to `limpia` when given (`limite` when every run met one). No run
// leaves the data module's connection in a transaction; each failed one answers -1 and leaves what
// `sinCambios` checks as it was; the one without fault answers `exito`. Stops at the first fatal
// failure.
inline void FallaEnCadaLlamadaPrueba(const std::function<int()> &operacion, int limite, int exito,
                                     const std::function<void()> &sinCambios, int *limpia = nullptr) {
  int n = 1;
  for (; n < limite; ++n) {
    SCOPED_TRACE(testing::Message() << "fallo en la llamada " << n);
    PonFalloBaseDatos(n);
    const int r = operacion();
    const bool fallo = FalloBaseDatosProducido();
    PonFalloBaseDatos(0);
    EXPECT_FALSE(ModuloDatosOLEDB->ConexionMDB.EstaEnTransaccion());
    if (!fallo) {
      if (limpia) *limpia = n;
      ASSERT_EQ(r, exito);
      return;
    }
    ASSERT_EQ(r, -1);
    sinCambios();
    if (::testing::Test::HasFatalFailure()) return;
  }
  if (limpia) *limpia = n;
}
