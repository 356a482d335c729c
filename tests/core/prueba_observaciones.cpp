/*
 * Checks that a project's remarks are read and written as raw bytes in a text file in its folder,
 * and that a missing file and an empty one both read as no remarks.
 */
#include "core/observaciones.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

TEST(Observaciones, LeerYGuardar) {
  const auto carpeta = CarpetaPrueba() / "PROYTMP";
  EXPECT_EQ(LeeObservaciones(carpeta), std::nullopt);
  EscribeFicheroPrueba(carpeta / "OBSERVACIONES.TXT", "");
  EXPECT_EQ(LeeObservaciones(carpeta), std::nullopt);
  // The length 10 is given explicitly because the text holds a zero byte, which must survive
  // reading.
  EscribeFicheroPrueba(carpeta / "OBSERVACIONES.TXT", std::string("0123\r\n6\0"
                                                                  "89",
                                                                  10));
  EXPECT_EQ(LeeObservaciones(carpeta), std::string("0123\r\n6\0"
                                                   "89",
                                                   10));

  ASSERT_TRUE(GuardaObservaciones(carpeta, "Revisar la escalera\nnorte"));
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "OBSERVACIONES.TXT"), "Revisar la escalera\nnorte");
  // Null text empties the file instead of leaving the old remarks.
  ASSERT_TRUE(GuardaObservaciones(carpeta, nullptr));
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "OBSERVACIONES.TXT"), "");
  // Saving fails if the folder does not exist.
  EXPECT_FALSE(GuardaObservaciones(CarpetaPrueba() / "no_existe", "x"));
}
