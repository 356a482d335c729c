#include "database/enlace_catalogo.h"

#include <gtest/gtest.h>

TEST(EnlaceCatalogo, CatalogosAntiguos) {
  struct Caso {
    const char *nombre;
    bool nuevo;
  } casos[] = {{nullptr, false},  {"XXX_000", false}, {"esp_000", false}, {"Eur_000", false},
               {"EUR_001", true}, {"", true},         {"CAT_A", true}};
  for (const Caso &c : casos) EXPECT_EQ(EsCatalogoNuevo(c.nombre), c.nuevo) << (c.nombre ? c.nombre : "null");
}
