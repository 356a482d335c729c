#include "database/base_intercambio.h"

#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The temporary folder with a working copy that holds one product "TRABAJO".
class BaseIntercambio : public ::testing::Test {
protected:
  void SetUp() override {
    CreaModuloDatos();
    intercambio = ObtenCarpetaBaseIntercambio() / "proyecto.mdb";
    trabajo = ObtenCarpetaTrabajoBaseDatos() / "proyecto.mdb";
    fs::create_directories(trabajo.parent_path());
    ConexionBaseDatos::CreaBaseDatosVacia(trabajo);
    ASSERT_TRUE(m().PonBaseDatos(trabajo.c_str()));
    ASSERT_EQ(m().ActualizaEsquema(), 1);
    m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('TRABAJO')");
    m().DesconectaMDB();
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  fs::path intercambio, trabajo;
};
} // namespace

TEST_F(BaseIntercambio, RegenerarLaRehaceDesdeLaCopiaDeTrabajoYLaDejaAbierta) {
  // The exchange database of the project opened before.
  ConexionBaseDatos::CreaBaseDatosVacia(intercambio);
  EXPECT_EQ(RegeneraBaseIntercambio(), 0);
  EXPECT_EQ(LeeFicheroPrueba(intercambio), LeeFicheroPrueba(trabajo));
  EXPECT_STREQ(m().ObtenRutaBaseDatos(), intercambio.c_str());
  EXPECT_TRUE(m().ConexionMDB.EstaAbierta());
  EXPECT_TRUE(m().ExisteReferenciaProducto("TRABAJO"));
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(BaseIntercambio, BorrarQuitaElFicheroYAbrirSinFicheroFalla) {
  ASSERT_EQ(CopiaBaseDatosADirTrabajo(), 0);
  EXPECT_EQ(BorraBaseIntercambio(), 0);
  EXPECT_FALSE(fs::exists(intercambio));
  EXPECT_EQ(AbreBaseIntercambio(), -1);
  EXPECT_EQ(ConectaBaseDatosActual(), -1);
  // Nothing to delete is no failure.
  EXPECT_EQ(BorraBaseIntercambio(), 0);
}

// Without a working copy every step still runs; the copy shows its own name and the result is -1.
TEST_F(BaseIntercambio, SinCopiaDeTrabajoSeAvisaYSeDevuelveFallo) {
  fs::remove(trabajo);
  EXPECT_EQ(RegeneraBaseIntercambio(), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "CopiaBaseDatosADirTrabajo");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "");
  EXPECT_FALSE(fs::exists(intercambio));
}

// Saving copies the exchange database back over the working copy, the connection closed meanwhile.
TEST_F(BaseIntercambio, GuardarLlevaLaBaseDeIntercambioALaCopiaDeTrabajo) {
  ASSERT_EQ(RegeneraBaseIntercambio(), 0);
  m().ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('NUEVO')");
  EXPECT_EQ(DesconectaBaseDatos(), 0);
  EXPECT_EQ(CopiaBaseDatosDesdeDirTrabajo(), 0);
  EXPECT_EQ(ConectaBaseDatosActual(), 0);
  EXPECT_EQ(LeeFicheroPrueba(intercambio), LeeFicheroPrueba(trabajo));
}
