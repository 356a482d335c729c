/*
 * Checks the database of preselected products that the user keeps for a catalogue. InstalaCatalogo
 * sets up a catalogue program with a database beside it and records the program's path in the
 * user's ini. Loading the preselection then starts from that database, places a copy in the user
 * folder under the catalogue's name and fills the exchange database from it. Catalogue names that
 * are not a plain folder name are refused.
 */
#include "database/productos_preseleccionados.h"

#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "database/configuracion_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "platform/consulta_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
class ProductosPreseleccionados : public ::testing::Test {
protected:
  // The user folder and its ini files must exist before InstalaCatalogo, which writes to the
  // user's ini and works through the data module.
  void SetUp() override {
    PonNombreFicheroPrograma("orbel");
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CreaInisPrograma();
    LeeCatalogoTrabajo();
    CreaModuloDatos();
  }
  // A catalogue program whose own folder holds a database with one product.
  void InstalaCatalogo(const char *nombre, const char *producto) {
    const fs::path carpeta = CarpetaPrueba() / "programas" / nombre;
    // An empty file is enough for the program: its path is recorded and its folder is where the
    // database lies.
    EscribeFicheroPrueba(carpeta / "qorve", "");
    const fs::path base = carpeta / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(base);
    ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(base.c_str()));
    ASSERT_EQ(ModuloDatosOLEDB->ActualizaEsquema(), 1);
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES (?)",
                                          {std::string(producto)});
    ModuloDatosOLEDB->DesconectaMDB();
    // The section joins a fixed prefix and the catalogue name, for example QORVE_EUR_710, and
    // holds the path of that catalogue's program.
    const std::string seccion = std::string("QORVE_") + nombre;
    EXPECT_TRUE(
        ObtenIniUsuario()->EscribeValor(seccion.c_str(), "PROGCATALOGO", (carpeta / "qorve").c_str()));
  }
};
} // namespace

TEST_F(ProductosPreseleccionados, NuevoProyectoPartiendoDeLaBaseDelCatalogo) {
  InstalaCatalogo("EUR_710", "DEL CATALOGO");
  PonCatalogoTrabajo("EUR_710");
  EXPECT_EQ(CargaBaseProductosPreseleccionados(), 0);
  const fs::path propia = fs::path(ObtenCarpetaUsuario()) / "EUR_710";
  EXPECT_EQ(ObtenDirCatalogoTrabajo(), propia.string());
  EXPECT_TRUE(fs::exists(propia / "proyecto.mdb"));
  // The exchange database starts as the preselection.
  ASSERT_EQ(ConectaBaseDatos((ObtenCarpetaBaseIntercambio() / "proyecto.mdb").c_str()), 0);
  // The product was inserted just in the catalogue's own database, so finding it here shows that
  // it went all the way to the exchange database.
  EXPECT_TRUE(ModuloDatosOLEDB->ExisteReferenciaProducto("DEL CATALOGO"));
}

// A catalogue name is a folder of the user folder: one that climbs out of it is refused before any
// file is made.
TEST_F(ProductosPreseleccionados, NombreDeCatalogoConRutaSeRechaza) {
  // The working folder must also stay empty, so that no later step can use a path built from the
  // refused name.
  for (const char *nombre : {"../fuera", "a/b", "..", ""}) {
    PonCatalogoTrabajo(nombre);
    EXPECT_EQ(AbreBaseProductosPreseleccionados(), -1) << nombre;
    EXPECT_EQ(CargaBaseProductosPreseleccionados(), -1) << nombre;
    EXPECT_STREQ(ObtenDirCatalogoTrabajo(), "") << nombre;
  }
  // From the user folder "../fuera" would lead to a folder beside it, so that is where a wrongly
  // made one would appear.
  EXPECT_FALSE(fs::exists(fs::path(ObtenCarpetaUsuario()).parent_path() / "fuera"));
}
