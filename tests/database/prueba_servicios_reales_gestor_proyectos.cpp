#include "database/servicios_reales_gestor_proyectos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/gestor_proyectos_prueba.h"
#include "database/base_intercambio.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"

namespace fs = std::filesystem;

namespace {

// The manager on real database files: a working copy with the schema, the exchange database
// rebuilt from it, and the real services except the product refresh, which is not stood in here.
class ServiciosReales : public GestorProyectosPrueba {
protected:
  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    CreaModuloDatos();
    const fs::path trabajo = Trabajo() / "proyecto.mdb";
    fs::remove(trabajo);
    fs::remove(Temporal() / "proyecto.mdb");
    ConexionBaseDatos::CreaBaseDatosVacia(trabajo);
    ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(trabajo.c_str()));
    ASSERT_EQ(ModuloDatosOLEDB->ActualizaEsquema(), 1);
    ModuloDatosOLEDB->DesconectaMDB();
    PonServiciosRealesGestorProyectos();
    ASSERT_EQ(RegeneraBaseIntercambio(), 0);
  }
  // Plan rows of a database file, read apart from the module.
  static int32_t FilasPlano(const fs::path &fichero, const std::string &id) {
    ConexionBaseDatos bd;
    bd.PonFichero(fichero);
    bd.Abre();
    ConsultaBaseDatos q(bd);
    q.PonSQL("SELECT COUNT(*) FROM PLANOS WHERE IdPlano = ?");
    q.AnnadeParametro(id);
    q.Abre();
    return q.CampoEn(0).ComoEntero();
  }
};

} // namespace

TEST_F(ServiciosReales, GuardarYBorrarUnPlanoLlevanSuFilaALaCopiaDeTrabajo) {
  Plano *actual = ObtenPlanoActual();
  actual->nombre = "Planta baja";
  // A new plan: its file and row are written first (the row inserted), then it is part of the
  // project and saved as such (the row updated, the exchange database copied to the working copy).
  ASSERT_EQ(GuardaDatosPlanoActual(), 0);
  actual->cargado = 1;
  ASSERT_EQ(GuardaPlanoActual(), 0);
  const std::string id = actual->identificador;
  EXPECT_EQ(FilasPlano(Trabajo() / "proyecto.mdb", id), 1);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);

  ASSERT_EQ(BorraPlanoProyecto(id.c_str()), 0);
  EXPECT_EQ(FilasPlano(Trabajo() / "proyecto.mdb", id), 0);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 0);
}
