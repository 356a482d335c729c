#include "database/configuracion_catalogo.h"

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/proyecto.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ConfiguracionCatalogo : public ::testing::Test {
protected:
  void SetUp() override {
    PonNombreFicheroPrograma("orbel");
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CalculaCarpetaCompartida();
    fs::create_directories(ObtenCarpetaCompartida());
    CreaInisPrograma();
  }
  void TearDown() override {
    LiberaCatalogosDescartados();
    DestruyeInisPrograma();
    PonNombreFicheroPrograma(nullptr);
  }
  // A catalogue section whose program file exists when `conPrograma`.
  void Instala(GestorFichConfig *ini, const std::string &nombre, const std::string &fabricante, bool conPrograma) {
    const fs::path programa = CarpetaPrueba() / ("prog-" + nombre);
    if (conPrograma) EscribeFicheroPrueba(programa, "");
    const std::string s = "QORVE_" + nombre;
    ini->EscribeValor(s.c_str(), "PROGCATALOGO", programa.c_str());
    ini->EscribeValor(s.c_str(), "FABRICANTE", fabricante.c_str());
  }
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
  Instala(ini, "EUR_710", "", true);
  Instala(ini, "EUR_711", "travenio", false);
  Instala(ini, "EUR_712", "TRAVENIO", true);
  ini->EscribeValor("QORVE", "CATALOGOS", "EUR_710,EUR_711, EUR_712");
  Lista *lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_710", "EUR_712"}));
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_710,EUR_712");
  EXPECT_NE(BuscaCatalogoEnLista(lista, "eur_712"), nullptr);
  EXPECT_EQ(BuscaCatalogoEnLista(lista, nullptr), nullptr);
  ListaDestruye(lista);

  // The machine file is never rewritten.
  GestorFichConfig *maquina = ObtenIniCatalogos();
  Instala(maquina, "EUR_720", "", false);
  maquina->EscribeValor("QORVE", "CATALOGOS", "EUR_720");
  lista = LeeCatalogosIni(maquina, "QORVE", "CATALOGOS");
  EXPECT_EQ(ListaObtenNumElementos(lista), 0);
  EXPECT_EQ(maquina->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_720");
  ListaDestruye(lista);

  QuitaCatalogoDeIni("eur_710");
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_712");
  QuitaCatalogoDeIni("EUR_712");
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "");
}

TEST_F(ConfiguracionCatalogo, FiltroDeMarca) {
  GestorFichConfig *ini = ObtenIniUsuario();
  Instala(ini, "EUR_701", "", true);
  Instala(ini, "EUR_702", "kemro", true);
  Instala(ini, "EUR_703", "Travenio", true);
  Instala(ini, "EUR_704", "otro", true);
  ini->EscribeValor("QORVE", "CATALOGOS", "EUR_701,EUR_702,EUR_703,EUR_704");
  Lista *lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_701", "EUR_703"}));
  ListaDestruye(lista);
  // Every name whose program exists stays in the key, whatever its maker.
  EXPECT_EQ(ini->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_701,EUR_702,EUR_703,EUR_704");

  PonNombreFicheroPrograma("KEMRO.EXE");
  lista = LeeCatalogosIni(ini, "QORVE", "CATALOGOS");
  EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"EUR_702"}));
  ListaDestruye(lista);
}

TEST_F(ConfiguracionCatalogo, ValoresDeLaSeccion) {
  GestorFichConfig *ini = ObtenIniUsuario();
  struct Caso {
    const char *version;
    double esperada;
    const char *tablas;
    uint16_t enDatos, enLee;
  } casos[] = {
      {"7.03", 7.03, "si", 1, 1}, {"abc", -1.0, "NO", 0, 0}, {nullptr, -1.0, "", 0, 0},
      {"7.1 beta", 7.1, "quizá", 0, 1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.version ? c.version : "(none)");
    ini->EscribeValor("QORVE_EUR_710", "VERSION_EXE", c.version ? c.version : "");
    ini->EscribeValor("QORVE_EUR_710", "USATABLASSENNALIZACION", c.tablas);
    EXPECT_DOUBLE_EQ(LeeVersionProgramaCatalogo("EUR_710", ini), c.esperada);
    EXPECT_EQ(LeeUsaTablasSennalizacion("EUR_710", ini), c.enLee);
    DatosCatalogo *d = CreaDatosCatalogo("EUR_710", ini);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->catalogo->usaTablasSennalizacion, c.enDatos);
    EXPECT_DOUBLE_EQ(d->versionPrograma, c.esperada);
    LiberaDatosCatalogo(d);
  }
  ini->EscribeValor("QORVE_EUR_710", "MONEDA", "USDollar");
  ini->EscribeValor("QORVE_EUR_710", "DECIMALES", "-4");
  DatosCatalogo *d = CreaDatosCatalogo("EUR_710", ini);
  EXPECT_STREQ(d->catalogo->moneda, "USD");
  EXPECT_EQ(d->catalogo->descripcion, "Descripción no disponible");
  EXPECT_EQ(d->catalogo->decimales, 0); // a negative count would wrap round
  LiberaDatosCatalogo(d);

  // From the name: the currency comes from it, whatever MONEDA says.
  d = CreaDatosCatalogoDesdeNombre("EUR_710", ini);
  EXPECT_STREQ(d->catalogo->moneda, "EUR");
  EXPECT_EQ(d->catalogo->decimales, 2);
  EXPECT_EQ(d->catalogo->preciosEnCatalogo, 1);
  EXPECT_EQ(d->catalogo->descripcion, "");
  LiberaDatosCatalogo(d);
  d = CreaDatosCatalogoDesdeNombre("esp_000", ini);
  EXPECT_STREQ(d->catalogo->moneda, "ESP");
  EXPECT_EQ(d->catalogo->descripcion, "Catálogo hasta 2000");
  LiberaDatosCatalogo(d);
  d = CreaDatosCatalogoDesdeNombre("XXX_123", ini);
  EXPECT_STREQ(d->catalogo->moneda, "   ");
  EXPECT_EQ(d->catalogo->preciosEnCatalogo, 0);
  LiberaDatosCatalogo(d);
}

TEST_F(ConfiguracionCatalogo, DescartadosYCatalogoDeTrabajo) {
  ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS", "EUR_710,EUR_711");
  DescartaCatalogo("EUR_799"); // not on the machine: nothing
  EXPECT_FALSE(EsCatalogoDescartado("EUR_799"));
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
  ObtenIniUsuario()->EscribeValor("QORVE", "VERSION_CATALOGO_TRABAJO", "otro");
  PonCatalogoTrabajo("eur_710"); // the same name: nothing written
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "VERSION_CATALOGO_TRABAJO", 100), "otro");
  EXPECT_STREQ(ObtenCatalogoTrabajo(), "EUR_710");
}

TEST_F(ConfiguracionCatalogo, RegistroQueNoTerminaDescartaElCatalogo) {
  const fs::path cuenta = CarpetaPrueba() / "veces";
  const fs::path programa = EscribeFicheroPrueba(CarpetaPrueba() / "lento dir" / "qorve lento",
                                                 "#!/bin/sh\necho \"$1\" >> '" + cuenta.string() + "'\nsleep 30\n");
  fs::permissions(programa, fs::perms::owner_all);
  GestorFichConfig *maquina = ObtenIniCatalogos();
  maquina->EscribeValor("QORVE", "CATALOGOS", "EUR_799");
  maquina->EscribeValor("QORVE_EUR_799", "PROGCATALOGO", programa.c_str());
  PonEsperaRegistroCatalogo(300);
  Lista *lista = ObtenListaCatalogos();
  EXPECT_EQ(ListaObtenNumElementos(lista), 0);
  ListaDestruye(lista);
  EXPECT_TRUE(EsCatalogoDescartado("EUR_799"));
  lista = ObtenListaCatalogos(); // not run again during this run
  ListaDestruye(lista);
  PonEsperaRegistroCatalogo(8000);
  EXPECT_EQ(LeeFicheroPrueba(cuenta), "REGISTRO\n");
  EXPECT_FALSE(RegistraCatalogo(nullptr, "EUR_799"));
}
