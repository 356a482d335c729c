#include "database/sincroniza_proyecto.h"

#include "core/fichero_bloques.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/escalera.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/version_fichero.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/progreso_operacion.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// A working folder with a real project file, plan files and database; the run uses the real steps.
class SincronizacionReal : public ::testing::Test {
protected:
  void SetUp() override {
    carpeta = CarpetaPrueba() / "PROYTMP";
    fs::create_directories(carpeta);
    bd = carpeta / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(bd));
    m().ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel) VALUES ('LUM-1', 'C1', 0)");
    m().DesconectaMDB();
    PonServiciosSincronizacion(ServiciosSincronizacionProyecto());
    Proyecto proyecto;
    PonValoresDefectoProyecto(&proyecto);
    proyecto.nombre = "Hospital";
    ASSERT_EQ(GuardaProyecto(carpeta / "PROY.DAT", &proyecto), 0);
    LiberaContenidoProyecto(&proyecto);
  }
  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  // A plan file with luminaires of reference LUM-1 at x = 1, 2 …, written by `producto`.
  void EscribePlano(const char *fichero, const char *nombre, int luminarias, const char *producto) {
    Plano *plano = CreaPlano();
    IniciaPlano(nullptr, plano);
    plano->nombre = nombre;
    plano->nombreFichero = fichero;
    for (int i = 1; i <= luminarias; ++i) {
      ProductoColocado *l = CreaProductoColocado(plano->productos);
      l->referencia = "LUM-1";
      l->codigoReferencia = "C1";
      l->x = i;
      ListaAnnade(plano->productos, l);
    }
    plano->numProductos = static_cast<uint16_t>(luminarias);
    PonTextoVersion(producto);
    ASSERT_EQ(GuardaPlano(plano, carpeta / fichero), 0);
    PonTextoVersion("ORBEL");
    LiberaPlano(plano);
  }
  int Cuenta(const std::string &tabla) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT COUNT(*) AS n FROM " + tabla);
    q.Abre();
    const int n = q.Campo("n").ComoEntero();
    m().DesconectaMDB();
    return n;
  }
  fs::path carpeta, bd;
};
} // namespace

// Rows written by another product are regenerated and the plan file rewritten as this program's,
// no longer modified; a second run over the result finds everything in agreement.
TEST_F(SincronizacionReal, TextoDeProductoAjenoRegeneraElPlano) {
  EscribePlano("PLN000001", "Planta baja", 2, "OTRO");
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  EXPECT_EQ(Cuenta("PLANOS"), 1);
  EXPECT_EQ(Cuenta("PRODUCTOSUTILIZADOS"), 2);
  EXPECT_FALSE(fs::exists(carpeta / "proyecto_AUX.mdb"));
  const RegistroProgresoOperacion &progreso = ObtenRegistroProgresoOperacion();
  EXPECT_EQ(progreso.maximo, 1);
  EXPECT_EQ(progreso.posicion, 1);
  EXPECT_EQ(progreso.textos,
            (std::vector<std::string>{"", "Regenerando Datos del Plano:\n\n\" Planta baja \""}));
  Plano leido{};
  ASSERT_EQ(CargaPlano(&leido, carpeta / "PLN000001"), 0);
  EXPECT_STREQ(ObtenTextoVersionLeida(), "ORBEL");
  EXPECT_EQ(leido.modificado, 0);
  auto *l = static_cast<ProductoColocado *>(ListaObtenElemento(leido.productos, 1));
  EXPECT_NE(l->idColocado[0], '\0');
  LiberaContenidoPlano(&leido);

  const std::string plano = LeeFicheroPrueba(carpeta / "PLN000001");
  EXPECT_EQ(m().SincronizaProyecto(), 1); // the recount always reports
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "PLN000001"), plano);
  EXPECT_EQ(Cuenta("PRODUCTOSUTILIZADOS"), 2);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// A damaged plan file is reported by its name and skipped; the other plans are still done.
TEST_F(SincronizacionReal, PlanoIlegibleSeAvisaConElTexto517) {
  EscribePlano("PLN000001", "Planta baja", 1, "ORBEL");
  const std::string bueno = LeeFicheroPrueba(carpeta / "PLN000001");
  EscribeFicheroPrueba(carpeta / "PLNROTO", bueno.substr(0, bueno.size() - 3));
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error leyendo el plano:\n PLNROTO");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
  EXPECT_EQ(Cuenta("PRODUCTOSUTILIZADOS"), 1);
  EXPECT_FALSE(fs::exists(carpeta / "proyecto_AUX.mdb"));
}

// A luminaire whose code PRODUCTOS lacks, while a code-less row of its name exists: the row takes
// the code.
TEST_F(SincronizacionReal, FilaSinCodigoTomaElCodigoDeLaLuminaria) {
  m().ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Codigos = NULL");
  m().DesconectaMDB();
  EscribePlano("PLN000001", "Planta baja", 1, "ORBEL");
  EXPECT_EQ(m().SincronizaProyecto(), 1);
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL("SELECT Codigos FROM PRODUCTOS WHERE Referencia = 'LUM-1'");
  q.Abre();
  ASSERT_FALSE(q.EsFin());
  EXPECT_EQ(q.Campo("Codigos").ComoTexto(), "C1");
  m().DesconectaMDB();
}

TEST_F(SincronizacionReal, SinFicheroDeProyectoFallaSinTocarNada) {
  fs::remove(carpeta / "PROY.DAT");
  const std::string original = LeeFicheroPrueba(bd);
  EXPECT_EQ(m().SincronizaProyecto(), -1);
  EXPECT_EQ(LeeFicheroPrueba(bd), original);
}

// The beacons of a plan's stairs get their product row and are counted by the recount.
TEST_F(SincronizacionReal, BalizasDeEscalerasCuentanEnElRecuento) {
  Plano *plano = CreaPlano();
  IniciaPlano(nullptr, plano);
  plano->nombre = "Escalera";
  plano->nombreFichero = "PLN000001";
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  Escalera *escalera = CreaEscalera();
  escalera->balizas = CreaBaseEscalera();
  escalera->balizas->codigo = "B7";
  escalera->balizas->referencia = "BAL-7";
  escalera->balizas->numBalizas = 12;
  ListaAnnade(plano->escaleras, escalera);
  ASSERT_EQ(GuardaPlano(plano, carpeta / "PLN000001"), 0);
  LiberaPlano(plano);

  EXPECT_EQ(m().SincronizaProyecto(), 1);
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL("SELECT TipoDpOrbel, Utilizados FROM PRODUCTOS WHERE Codigos = 'B7'");
  q.Abre();
  ASSERT_FALSE(q.EsFin());
  EXPECT_EQ(q.Campo("TipoDpOrbel").ComoEntero(), 4);
  EXPECT_EQ(q.Campo("Utilizados").ComoEntero(), 12);
  m().DesconectaMDB();
}
