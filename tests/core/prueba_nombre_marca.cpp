/*
 * Checks that the brand follows a recognised maker first and otherwise the program's file name,
 * with a default when neither decides.
 */
#include "core/nombre_marca.h"

#include "core/carpetas_configuracion.h"

#include <gtest/gtest.h>

namespace {

TEST(NombreMarca, MarcaSegunFabricanteYConfiguracion) {
  const struct {
    const char *programa;
    const char *fabricante;
    const char *esperado;
  } casos[] = {
      {"orbel", nullptr, "Travenio"}, {"orbel", "KEMRO", "KEMRO"},       {"orbel", "travenio", "Travenio"},
      {"orbel", "", "Travenio"},      {"orbel", "Otro", "Travenio"},     {"Kemro.exe", nullptr, "Kemro"},
      {"kemro", "Otro", "Kemro"},     {"kemro", "Travenio", "Travenio"},
  };
  for (const auto &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    EXPECT_EQ(ObtenNombreMarca(c.fabricante), c.esperado)
        << c.programa << " " << (c.fabricante ? c.fabricante : "null");
  }
  // The program name is global state that outlives this test, so it is set again to the usual one.
  PonNombreFicheroPrograma("orbel");
}

} // namespace
