#include "database/ficheros_base_datos.h"

#include "database/modulo_datos_oledb.h"
#include "database/sincroniza_proyecto.h"

#include "comun/entorno_pruebas.h"
#include "database/exportacion_prueba.h"
#include "platform/carpetas_sistema.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// A working folder with an older project's files; the file and plan steps are stand-ins.
class FicherosBase : public ::testing::Test {
protected:
  void SetUp() override {
    carpeta = CarpetaPrueba() / "PROYTMP";
    fs::create_directories(carpeta);
    CreaModuloDatos();
    ServiciosSincronizacion s;
    s.cargaProyecto = [](const std::string &) { return 0; };
    s.guardaProductosProyecto = s.aseguraProductosTramos = s.actualizaProductosProyecto =
        s.refrescaReferenciasTramos = [] { return 0; };
    s.recalculaUtilizados = [] { return 1; };  // a recount that succeeds reports a change
    s.listaPlanos = [](const std::string &) { return std::vector<PlanoSincronizado>{}; };
    s.sincronizaPlano = [](const std::string &, const PlanoSincronizado &) { return 0; };
    s.eliminaPlanosHuerfanos = [](const std::vector<PlanoSincronizado> &) { return 0; };
    PonServiciosSincronizacion(s);
  }
  void TearDown() override {
    PonServiciosSincronizacion({});
    DestruyeModuloDatos();
  }
  fs::path carpeta;
};
} // namespace

TEST_F(FicherosBase, NombreAntiguoYTablaHeredada) {
  ConexionBaseDatos::CreaBaseDatosVacia(carpeta / "proyectoOrbel.mdb");
  EscribeFicheroPrueba(carpeta / "LUMPRES.DBF",
                       TablaExportacion({{"UTILIZADAS", 'N', 4, 0}, {"REFERENCIA", 'C', 10, 0}}, {{"1", "A"}}));
  EXPECT_FALSE(ExisteBaseDatos(carpeta.c_str()));
  EXPECT_EQ(PreparaBaseDatosProyecto(carpeta.c_str()), 1);
  EXPECT_TRUE(ExisteBaseDatos(carpeta.c_str()));
  EXPECT_FALSE(fs::exists(carpeta / "proyectoOrbel.mdb"));
  EXPECT_FALSE(fs::exists(carpeta / "LUMPRES.DBF"));
  ConexionBaseDatos c;
  c.PonFichero(carpeta / "proyecto.mdb");
  ConsultaBaseDatos q(c);
  q.PonSQL("SELECT Referencia FROM PRODUCTOS");
  q.Abre();
  ASSERT_FALSE(q.EsFin());
  EXPECT_EQ(q.Campo("Referencia").ComoTexto(), "A");
}

TEST_F(FicherosBase, SinBaseNiPlantillaFalla) {
  // The test program's folder has no installed template.
  if (fs::exists(ObtenCarpetaDatosPrograma() / "proyecto.mdb")) GTEST_SKIP() << "a template is installed";
  EXPECT_EQ(CopiaBaseDatos(nullptr, carpeta.c_str()), 1);
  EXPECT_EQ(PreparaBaseDatosProyecto(carpeta.c_str()), -1);
}

TEST_F(FicherosBase, BaseDeIntercambioPorDefectoNuncaSeSobrescribe) {
  const fs::path datos = CarpetaPrueba() / "DATOS", usuario = CarpetaPrueba() / "usuario";
  EscribeFicheroPrueba(datos / "XXX_DEFAULT" / "proyecto.mdb", "plantilla");
  EXPECT_EQ(CopiaBaseIntercambioPorDefecto(datos.c_str(), usuario.c_str()), 0);
  EXPECT_EQ(LeeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb"), "plantilla");
  EscribeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb", "del usuario");
  EXPECT_EQ(CopiaBaseIntercambioPorDefecto(datos.c_str(), usuario.c_str()), 0);
  EXPECT_EQ(LeeFicheroPrueba(usuario / "XXX_DEFAULT" / "proyecto.mdb"), "del usuario");
}
