// The vector state left by 256-bit code (as Qt's painting leaves it) is cleared: read back from
// the processor's record of which register parts are in use (XGETBV with ECX = 1).
#include "platform/estado_vectorial.h"

#include "comun/estado_vectorial_prueba.h"

#include <gtest/gtest.h>

TEST(EstadoVectorial, LimpiaLasMitadesSuperiores) {
  if (!estado_vectorial_prueba::SePuedeObservar())
    GTEST_SKIP() << "the processor does not report the state in use";
  estado_vectorial_prueba::EnsuciaMitadesSuperiores();
  ASSERT_TRUE(estado_vectorial_prueba::MitadesSuperioresEnUso());
  LimpiaEstadoVectorial();
  EXPECT_FALSE(estado_vectorial_prueba::MitadesSuperioresEnUso());
  // Harmless when already clean.
  LimpiaEstadoVectorial();
  EXPECT_FALSE(estado_vectorial_prueba::MitadesSuperioresEnUso());
}
