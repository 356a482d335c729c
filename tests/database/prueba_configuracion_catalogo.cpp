/*
 * Exercises how catalogues are listed, filtered, described, discarded, preselected and changed, by
 * writing settings and small databases and then checking both the returned data and what was left
 * on disk. A catalogue such as EUR_710 has its own section QORVE_EUR_710, while the CATALOGOS key
 * of section QORVE names the ones to list. Lists and DatosCatalogo objects handed back belong to
 * the test, which releases them. The program name, the registration wait, the signage default and
 * the message box hook are set through free functions, so each must be set before the call that
 * depends on it.
 */
#include "database/configuracion_catalogo.h"

#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ConfiguracionCatalogo : public ::testing::Test {
protected:
  // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp stop
  // as well, so no test body runs on half-prepared folders.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma()); }
  // A catalogue section whose program file exists when `conPrograma`.
  void Instala(GestorFichConfig *ini, const std::string &nombre, const std::string &fabricante,
               bool conPrograma) {
    // PROGCATALOGO gets this path in both cases; only the file's existence differs, which is the
    // condition the listing tests rely on.
    const fs::path programa = CarpetaPrueba() / ("prog-" + nombre);
    if (conPrograma) EscribeFicheroPrueba(programa, "");
    const std::string s = "QORVE_" + nombre;
    EXPECT_TRUE(ini->EscribeValor(s.c_str(), "PROGCATALOGO", programa.c_str()));
    EXPECT_TRUE(ini->EscribeValor(s.c_str(), "FABRICANTE", fabricante.c_str()));
  }
  // List positions run from 1 to the element count, not from 0. The cast requires a list whose
  // elements are DatosCatalogo.
  static std::vector<std::string> Nombres(Lista *lista) {
    std::vector<std::string> n;
    for (int32_t i = 1; i <= ListaObtenNumElementos(lista); i++)
      n.push_back(static_cast<DatosCatalogo *>(ListaObtenElemento(lista, i))->catalogo->nombre);
    return n;
  }
};

} // namespace

TEST_F(ConfiguracionCatalogo, CatalogosSinProgramaSeQuitanDeLaLista) {
  GestorFichConfig *ini = ObtenIniUsuario();
  // EUR_710 has no maker and EUR_712 has one in capitals, and both stay. EUR_711 names the same
  // maker but has no program file, so the missing program alone removes it.
  Instala(ini, "EUR_710", "", true);
  Instala(ini, "EUR_711", "travenio", false);
  Instala(ini, "EUR_712", "TRAVENIO", true);
  // The blank before EUR_712 is deliberate: the name must still be found, and the key is written
  // back without it.
  EXPECT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", "EUR_710,EUR_711, EUR_712"));
  Lista *lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_710", "EUR_712"}));
  // Reading the user's list also rewrites its key, so the entry without a program is gone from the
  // file and not just from the result.
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_710,EUR_712");
  // Names are looked up without regard to letter case, and a null name finds nothing instead of
  // failing.
  EXPECT_NE(BuscaCatalogoEnLista(lista, "eur_712"), nullptr);
  EXPECT_EQ(BuscaCatalogoEnLista(lista, nullptr), nullptr);
  ListaDestruye(lista);

  // The machine file is never rewritten.
  GestorFichConfig *maquina = ObtenIniCatalogos();
  // Its program does not exist either, so the returned list is empty while the key keeps EUR_720.
  Instala(maquina, "EUR_720", "", false);
  EXPECT_TRUE(maquina->EscribeValor("QORVE", "CATALOGOS", "EUR_720"));
  lista = LeeCatalogosIni(maquina, "QORVE", "CATALOGOS");
  EXPECT_EQ(ListaObtenNumElementos(lista), 0);
  EXPECT_EQ(maquina->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_720");
  ListaDestruye(lista);

  // Removal ignores letter case too, and taking out the last name leaves an empty value with no
  // stray comma.
  QuitaCatalogoDeIni("eur_710");
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_712");
  QuitaCatalogoDeIni("EUR_712");
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "");
}

TEST_F(ConfiguracionCatalogo, FiltroDeMarca) {
  GestorFichConfig *ini = ObtenIniUsuario();
  // All four programs exist, so the maker alone decides. Under the program name in force at the
  // start, an empty maker and Travenio pass, while kemro and otro are left out.
  Instala(ini, "EUR_701", "", true);
  Instala(ini, "EUR_702", "kemro", true);
  Instala(ini, "EUR_703", "Travenio", true);
  Instala(ini, "EUR_704", "otro", true);
  EXPECT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", "EUR_701,EUR_702,EUR_703,EUR_704"));
  Lista *lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_701", "EUR_703"}));
  ListaDestruye(lista);
  // Every name whose program exists stays in the key, whatever its maker.
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_701,EUR_702,EUR_703,EUR_704");

  // The same key is now filtered for another program name: only the kemro catalogue passes, and
  // EUR_701, which names no maker, is no longer accepted.
  PonNombreFicheroPrograma("KEMRO.EXE");
  lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_702"}));
  ListaDestruye(lista);
}

TEST_F(ConfiguracionCatalogo, ValoresDeLaSeccion) {
  GestorFichConfig *ini = ObtenIniUsuario();
  // enDatos is the flag expected in the created object and enLee the one from the direct read.
  // They are separate because the two treat unknown text differently: "quizá" gives 0 in the
  // object but 1 in the direct read, while an empty value gives 0 in both.
  struct Caso {
    const char *version;
    double esperada;
    const char *tablas;
    uint16_t enDatos, enLee;
  } casos[] = {
      {"7.03", 7.03, "si", 1, 1},
      {"abc", -1.0, "NO", 0, 0},
      {nullptr, -1.0, "", 0, 0},
      {"7.1 beta", 7.1, "quizá", 0, 1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.version ? c.version : "(none)");
    // A null version is written as an empty value and must read as -1, the same as text without a
    // number. "7.1 beta" yields 7.1 because the number in front is enough.
    EXPECT_TRUE(ini->EscribeValor("QORVE_EUR_710", "VERSION_EXE", c.version ? c.version : ""));
    EXPECT_TRUE(ini->EscribeValor("QORVE_EUR_710", "USATABLASSENNALIZACION", c.tablas));
    EXPECT_DOUBLE_EQ(LeeVersionProgramaCatalogo("EUR_710", ini), c.esperada);
    EXPECT_EQ(LeeUsaTablasSennalizacion("EUR_710", ini), c.enLee);
    DatosCatalogo *d = CreaDatosCatalogo("EUR_710", ini);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->catalogo->usaTablasSennalizacion, c.enDatos);
    EXPECT_DOUBLE_EQ(d->versionPrograma, c.esperada);
    LiberaDatosCatalogo(d);
  }
  // The currency is expected back cut to its three-letter form, USD. The section has no
  // description, so the fallback text must appear.
  EXPECT_TRUE(ini->EscribeValor("QORVE_EUR_710", "MONEDA", "USDollar"));
  EXPECT_TRUE(ini->EscribeValor("QORVE_EUR_710", "DECIMALES", "-4"));
  DatosCatalogo *d = CreaDatosCatalogo("EUR_710", ini);
  EXPECT_STREQ(d->catalogo->moneda, "USD");
  EXPECT_EQ(d->catalogo->descripcion, "Descripción no disponible");
  EXPECT_EQ(d->catalogo->decimales, 0); // a negative count would wrap round
  LiberaDatosCatalogo(d);

  // From the name: the currency comes from it, whatever MONEDA says.
  d = CreaDatosCatalogoDesdeNombre("EUR_710", ini);
  // MONEDA still holds USDollar and DECIMALES -4 from above, so EUR and 2 show that the section's
  // values were not used here.
  EXPECT_STREQ(d->catalogo->moneda, "EUR");
  EXPECT_EQ(d->catalogo->decimales, 2);
  EXPECT_EQ(d->catalogo->preciosEnCatalogo, 1);
  EXPECT_EQ(d->catalogo->descripcion, "");
  LiberaDatosCatalogo(d);
  // The lower-case prefix still gives ESP in capitals, and this name brings its own description.
  d = CreaDatosCatalogoDesdeNombre("esp_000", ini);
  EXPECT_STREQ(d->catalogo->moneda, "ESP");
  EXPECT_EQ(d->catalogo->descripcion, "Catálogo hasta 2000");
  LiberaDatosCatalogo(d);
  // An unknown prefix is no failure: the object is created with three blanks as its currency and
  // without catalogue prices.
  d = CreaDatosCatalogoDesdeNombre("XXX_123", ini);
  EXPECT_STREQ(d->catalogo->moneda, "   ");
  EXPECT_EQ(d->catalogo->preciosEnCatalogo, 0);
  LiberaDatosCatalogo(d);
}

TEST_F(ConfiguracionCatalogo, DescartadosYCatalogoDeTrabajo) {
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS", "EUR_710,EUR_711"));
  DescartaCatalogo("EUR_799"); // not on the machine: nothing
  EXPECT_FALSE(EsCatalogoDescartado("EUR_799"));
  // Discarding the same name twice, in two letter cases, must do no harm, and one release
  // afterwards forgets it completely.
  DescartaCatalogo("eur_711");
  DescartaCatalogo("EUR_711");
  EXPECT_TRUE(EsCatalogoDescartado("EUR_711"));
  EXPECT_FALSE(EsCatalogoDescartado("EUR_710"));
  EXPECT_FALSE(EsCatalogoDescartado(nullptr));
  LiberaCatalogosDescartados();
  EXPECT_FALSE(EsCatalogoDescartado("EUR_711"));

  LeeCatalogoTrabajo();
  PonCatalogoTrabajo("EUR_710");
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "VERSION_CATALOGO_TRABAJO", 100), "EUR_710");
  // A different value is planted straight in the file as a marker: had the next call written
  // anything, "otro" would be gone. The name in memory also keeps its first spelling, EUR_710.
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "VERSION_CATALOGO_TRABAJO", "otro"));
  PonCatalogoTrabajo("eur_710"); // the same name: nothing written
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "VERSION_CATALOGO_TRABAJO", 100), "otro");
  EXPECT_STREQ(ObtenCatalogoTrabajo(), "EUR_710");
}

TEST_F(ConfiguracionCatalogo, RegistroQueNoTerminaDescartaElCatalogo) {
  // The script appends its first argument to this file each time it starts, so the file's content
  // shows how often it ran and with what argument.
  const fs::path cuenta = CarpetaPrueba() / "veces";
  // Blanks in both the folder and the file name check that the path is run as one piece. The long
  // sleep keeps the script from ending within the short wait set below.
  const fs::path programa =
      EscribeFicheroPrueba(CarpetaPrueba() / "lento dir" / "qorve lento",
                           "#!/bin/sh\necho \"$1\" >> '" + cuenta.string() + "'\nsleep 30\n");
  // The written file needs execute permission; without it the script could not start and would
  // leave no line in the count file.
  fs::permissions(programa, fs::perms::owner_all);
  GestorFichConfig *maquina = ObtenIniCatalogos();
  EXPECT_TRUE(maquina->EscribeValor("QORVE", "CATALOGOS", "EUR_799"));
  EXPECT_TRUE(maquina->EscribeValor("QORVE_EUR_799", "PROGCATALOGO", programa.c_str()));
  PonEsperaRegistroCatalogo(300);
  Lista *lista = ObtenListaCatalogos();
  EXPECT_EQ(ListaObtenNumElementos(lista), 0);
  ListaDestruye(lista);
  EXPECT_TRUE(EsCatalogoDescartado("EUR_799"));
  // The catalogue is already discarded, so this second listing must not start the script: a single
  // REGISTRO line is expected below.
  lista = ObtenListaCatalogos(); // not run again during this run
  ListaDestruye(lista);
  // Replaces the short wait, which is not held by the fixture and could otherwise carry over into
  // later tests.
  PonEsperaRegistroCatalogo(8000);
  EXPECT_EQ(LeeFicheroPrueba(cuenta), "REGISTRO\n");
  // Without a program there is nothing to run, and the registration reports failure.
  EXPECT_FALSE(RegistraCatalogo(nullptr, "EUR_799"));
}

namespace {

// A preselection database in a folder of the user folder: with a PRODUCTOS table of `productos`
// rows, or without the table when `productos` is negative.
void CreaPreseleccion(const fs::path &carpeta, int productos) {
  fs::create_directories(carpeta);
  const fs::path fichero = carpeta / "proyecto.mdb";
  ConexionBaseDatos::CreaBaseDatosVacia(fichero);
  // The file already exists at this point, which gives a valid database that lacks the table.
  if (productos < 0) return;
  {
    // The block destroys this module before the second connection opens the same file to insert
    // the rows.
    TModuloDatosOLEDB modulo;
    ASSERT_TRUE(modulo.PonBaseDatos(fichero.c_str()));
    ASSERT_EQ(modulo.CreaTabla("PRODUCTOS", BuscaEstructuraTabla("PRODUCTOS")), 0);
    modulo.DesconectaMDB();
  }
  ConexionBaseDatos bd;
  bd.PonFichero(fichero);
  bd.Abre();
  // With 2 products the rows are REF-0 and REF-1; with 0 the loop is skipped and the table stays
  // empty.
  for (int i = 0; i < productos; i++)
    bd.Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES (?)", {"REF-" + std::to_string(i)});
}

} // namespace

TEST_F(ConfiguracionCatalogo, CatalogoPreseleccionadoSoloCarpetasConProductos) {
  const fs::path usuario = ObtenCarpetaUsuario();
  EXPECT_EQ(BuscaCatalogoPreseleccionado(), "");
  // None of these qualifies: the photometry folder, a hidden folder, an empty products table, a
  // database without the table, a file in place of a folder, a folder without a database.
  CreaPreseleccion(usuario / "foto", 3);
  CreaPreseleccion(usuario / ".oculta", 3);
  CreaPreseleccion(usuario / "A_VACIA", 0);
  CreaPreseleccion(usuario / "B_SIN_TABLA", -1);
  EscribeFicheroPrueba(usuario / "C_FICHERO", "no es una carpeta");
  fs::create_directories(usuario / "D_SIN_BASE");
  // A file of the right name that is not a database must be passed over quietly, without breaking
  // off the search.
  EscribeFicheroPrueba(usuario / "E_ROTA" / "proyecto.mdb", "esto no es una base de datos");
  EXPECT_EQ(BuscaCatalogoPreseleccionado(), "");

  // The unsuitable folders are still there, so the search has to get past them to reach the one
  // with products.
  CreaPreseleccion(usuario / "F_BUENA", 2);
  EXPECT_EQ(BuscaCatalogoPreseleccionado(), "F_BUENA");
}

TEST_F(ConfiguracionCatalogo, CatalogoPreseleccionadoDejaElModuloDeDatosComoEstaba) {
  const fs::path usuario = ObtenCarpetaUsuario();
  CreaPreseleccion(usuario / "EUR_710", 1);
  const fs::path propia = CarpetaPrueba() / "propia.mdb";
  // The helper always names its file proyecto.mdb inside a folder, so the database is moved
  // afterwards to get a name and place of its own.
  CreaPreseleccion(CarpetaPrueba() / "propia", 0);
  fs::rename(CarpetaPrueba() / "propia" / "proyecto.mdb", propia);
  CreaModuloDatos();
  ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(propia.c_str()));
  ASSERT_TRUE(ModuloDatosOLEDB->ConectaMDB());
  EXPECT_EQ(BuscaCatalogoPreseleccionado(), "EUR_710");
  // The search has to look inside another database to find EUR_710, yet the shared module must end
  // with its own path and still connected.
  EXPECT_EQ(fs::path(ModuloDatosOLEDB->ObtenRutaBaseDatos()), propia);
  EXPECT_TRUE(ModuloDatosOLEDB->ConexionMDB.EstaAbierta());
}

namespace {

// The project's database with the products used, the open project and its signage, and a target
// catalogue: what the confirmation of a catalogue change looks at.
class CambioCatalogo : public ConfiguracionCatalogo {
protected:
  void SetUp() override {
    // The base preparation comes first because the database is then created in the test folder.
    // The three tables must exist, even empty, before a change is confirmed.
    ConfiguracionCatalogo::SetUp();
    base_ = CarpetaPrueba() / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(base_);
    CreaModuloDatos();
    ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(base_.c_str()));
    for (const char *t : {"PRODUCTOS", "CAT_ELEMENTOS", "CAT_FICHA_ROTULOS"})
      ASSERT_EQ(ModuloDatosOLEDB->CreaTabla(t, BuscaEstructuraTabla(t)), 0) << t;
    ReiniciaProyecto();
    PonInfoCatalogoProyecto(ObtenProyecto(), "EUR_710", "Actual", "EUR", 2, 1, 1);
  }
  void TearDown() override {
    // The default signage flag lives outside the fixture, so it goes back to 0 before the next
    // test.
    PonIndicadorSennalizacionDefecto(0);
    ConfiguracionCatalogo::TearDown();
  }
  // Inserts through a connection of its own, local to the call, and not through the shared module.
  // In these tests tipo 0 with utilizados above 0 counts as a calculated luminaire, and tipo 1
  // with numRotulos 1 as a placed sign.
  void Producto(const char *referencia, int tipo, int utilizados, int numRotulos) {
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    bd.Abre();
    bd.Ejecuta("INSERT INTO PRODUCTOS (Referencia, TipoDpOrbel, Utilizados, NumRotulos) VALUES (?, ?, ?, ?)",
               {std::string(referencia), static_cast<double>(tipo), static_cast<double>(utilizados),
                static_cast<double>(numRotulos)});
  }
  fs::path base_;
};

} // namespace

TEST_F(CambioCatalogo, PreguntaSoloCuandoPuedenCambiarLosResultados) {
  // Strings 1594, 1595 and 1596 stand for both results affected, signs only and lighting only.
  // Before them, 1591 and then 1592 (signage gained) or 1593 (signage lost) appear only if signs
  // are placed, the default flag is on, and project and target differ. So losing signage without
  // signs asks nothing, and signs with the default off give just 1595.
  struct Caso {
    const char *nombre;
    bool luminariaCalculada, rotulosUbicados, sennalizacionProyecto, destinoConTablas, sennalizacionDefecto;
    std::vector<int> cadenas; // the message's strings in order (1591 with the target's description)
  } casos[] = {
      {"nada que cambie", false, false, true, true, true, {}},
      {"solo iluminacion", true, false, true, true, true, {1596}},
      {"rotulos y se pierde la senalizacion", false, true, true, false, true, {1591, 1593, 1595}},
      {"todo y se gana la senalizacion", true, true, false, true, true, {1591, 1592, 1594}},
      {"se pierde la senalizacion sin rotulos", false, false, true, false, true, {}},
      {"rotulos sin senalizacion por defecto", false, true, false, true, false, {1595}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    bd.Abre();
    // Clears the products of the previous case, and the connection is closed before Producto opens
    // its own.
    bd.Ejecuta("DELETE FROM PRODUCTOS");
    bd.Cierra();
    // Always there: a used product that is not calculated and a calculated one that is not used.
    Producto("CARTEL", 2, 4, 0);
    Producto("LUM-LIBRE", 0, 0, 0);
    if (c.luminariaCalculada) Producto("LUM-N60", 0, 2, 0);
    if (c.rotulosUbicados) Producto("ROT-SALIDA", 1, 1, 1);
    PonIndicadorSennalizacionProyecto(ObtenProyecto(), c.sennalizacionProyecto ? 1 : 0);
    PonIndicadorSennalizacionDefecto(c.sennalizacionDefecto ? 1 : 0);
    DatosCatalogo *destino = CreaDatosCatalogo("EUR_720", ObtenIniUsuario());
    ASSERT_NE(destino, nullptr);
    destino->catalogo->descripcion = "Catalogo nuevo";
    destino->catalogo->usaTablasSennalizacion = c.destinoConTablas ? 1 : 0;

    // Boxes accumulate between cases; without this the count of one box would fail from the second
    // question on.
    LimpiaCajasMostradas();
    EXPECT_TRUE(ConfirmaCambioCatalogo(destino));
    std::string esperado;
    // String 1591 is a format that takes the target's description; the others are joined as they
    // are.
    for (int n : c.cadenas)
      esperado += n == 1591 ? FormateaC(TextoCadena(1591), "Catalogo nuevo") : TextoCadena(n);
    if (esperado.empty()) {
      EXPECT_TRUE(ObtenCajasMostradas().empty());
    } else {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      // The question in 1597 closes every message, but on its own it is never a reason to show
      // one.
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, esperado + TextoCadena(1597));
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(76));
      EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
    }
    LiberaDatosCatalogo(destino);
  }
}

TEST_F(CambioCatalogo, NoDetieneElCambio) {
  Producto("LUM-N60", 0, 1, 0);
  DatosCatalogo *destino = CreaDatosCatalogo("EUR_720", ObtenIniUsuario());
  ASSERT_NE(destino, nullptr);
  // The hook answers No to the box, and that answer must come back as false. One used luminaire is
  // enough to make the box appear.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
  EXPECT_FALSE(ConfirmaCambioCatalogo(destino));
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  // No target catalogue also means no change.
  EXPECT_FALSE(ConfirmaCambioCatalogo(nullptr));
  LiberaDatosCatalogo(destino);
}
