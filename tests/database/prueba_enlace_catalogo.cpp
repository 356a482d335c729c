#include "database/enlace_catalogo.h"

#include "core/gestor_proyectos.h"
#include "core/proyecto.h"

#include <gtest/gtest.h>

TEST(EnlaceCatalogo, CatalogosAntiguosYCatalogoDeTrabajo) {
  struct Caso {
    const char *nombre;
    bool nuevo;
  } casos[] = {{nullptr, false}, {"XXX_000", false}, {"esp_000", false}, {"Eur_000", false},
               {"EUR_001", true}, {"", true},        {"CAT_A", true}};
  for (const Caso &c : casos) EXPECT_EQ(EsCatalogoNuevo(c.nombre), c.nuevo) << (c.nombre ? c.nombre : "null");

  ReiniciaProyecto();
  LiberaInfoCatalogo(ObtenProyecto()->catalogo);
  ObtenProyecto()->catalogo = nullptr;
  EXPECT_EQ(ObtenNombreCatalogoTrabajo(), nullptr);
  PonInfoCatalogoProyecto(ObtenProyecto(), "CAT_A", "", "EUR", 2, 1, 0);
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "CAT_A");
  LiberaProyectoYPlanoActual();
  LiberaDefectosProyecto();
}
