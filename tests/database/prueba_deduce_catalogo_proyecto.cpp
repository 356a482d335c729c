#include "database/configuracion_catalogo.h"

#include "core/gestor_proyectos.h"
#include "core/proyecto.h"

#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct CasoDeduccion {
  const char *nombre;
  const char *productos; // rows of PRODUCTOS (Referencia, Precio, Price); null: no database at all
  DeduccionCatalogo esperada;
  const char *catalogo; // the name the project takes; null: it takes none
  const char *moneda;
};

class DeduceCatalogo : public ::testing::TestWithParam<CasoDeduccion> {};

// A project that records no catalogue takes the one its database in the temporary folder names
// by its prices; without that database it takes none and nothing is left to free.
TEST_P(DeduceCatalogo, ElProyectoTomaElCatalogoQueNombraSuBase) {
  const CasoDeduccion &c = GetParam();
  if (c.productos) {
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(fs::path(ObtenDirTemporal()) / "proyecto.mdb"));
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOS");
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        std::string("INSERT INTO PRODUCTOS (Referencia, Precio, Price) VALUES ") + c.productos);
  } else {
    CreaModuloDatos();
  }
  Proyecto proyecto;
  DatosCatalogo *datos = nullptr;
  EXPECT_EQ(DeduceCatalogoProyecto(proyecto, &datos), c.esperada);
  if (c.catalogo) {
    ASSERT_NE(proyecto.catalogo, nullptr);
    EXPECT_EQ(proyecto.catalogo->nombre, c.catalogo);
    EXPECT_STREQ(proyecto.catalogo->moneda, c.moneda);
    ASSERT_NE(datos, nullptr);
    ASSERT_NE(datos->catalogo, nullptr);
    EXPECT_NE(datos->catalogo, proyecto.catalogo) << "the project has its own copy";
    EXPECT_EQ(datos->catalogo->nombre, c.catalogo);
  } else {
    EXPECT_EQ(proyecto.catalogo, nullptr);
    EXPECT_EQ(datos, nullptr);
  }
  LiberaDatosCatalogo(datos);
  LiberaInfoCatalogo(proyecto.catalogo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DeduceCatalogo,
    ::testing::Values(
        CasoDeduccion{"SinBase", nullptr, DeduccionCatalogo::SinNombre, nullptr, nullptr},
        CasoDeduccion{"PreciosEnEuros", "('A', NULL, 12)", DeduccionCatalogo::Deducida, "EUR_000", "EUR"},
        CasoDeduccion{"PreciosEnPesetas", "('A', 1500, NULL)", DeduccionCatalogo::Deducida, "ESP_000", "ESP"},
        CasoDeduccion{"SinPrecios", "('A', NULL, NULL)", DeduccionCatalogo::Deducida, "XXX_000", "   "}),
    [](const ::testing::TestParamInfo<CasoDeduccion> &i) { return std::string(i.param.nombre); });

} // namespace
