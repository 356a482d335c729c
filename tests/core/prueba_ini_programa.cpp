#include "core/ini_programa.h"

#include "core/carpetas_configuracion.h"
#include "platform/perfil_privado.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
class IniPrograma : public ::testing::Test {
protected:
};
} // namespace

// The start-up order on a fresh machine: the user folder is created, the common folder only
// computed; both INI objects must take their first value.
TEST_F(IniPrograma, EscribeEnCarpetasNuevas) {
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  ASSERT_NE(ObtenIniUsuario(), nullptr);
  ASSERT_NE(ObtenIniCatalogos(), nullptr);
  ASSERT_FALSE(fs::exists(ObtenIniCatalogos()->ObtenDirectorio()));

  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", "ES"));
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("Catalogos", "Catalogo1", "EUR_000"));
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("qorve", "idioma", 256), "ES");
  EXPECT_EQ(ObtenIniCatalogos()->LeeValor("CATALOGOS", "CATALOGO1", 256), "EUR_000");
  // The files are where the program looks for them, inside this test's folders.
  EXPECT_EQ(LeeValorPerfil(CarpetaPrueba() / "datos" / "Travenio" / "Orbel" / "Orbel.ini", "QORVE", "IDIOMA"),
            "ES");
  EXPECT_EQ(LeeValorPerfil(CarpetaPrueba() / "comun" / "Travenio" / "Orbel" / "Catalogos.ini", "Catalogos",
                           "Catalogo1"),
            "EUR_000");
}

// A user folder removed while the program runs is created again by the next write.
TEST_F(IniPrograma, RecreaLaCarpetaBorrada) {
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CreaInisPrograma();
  fs::remove_all(ObtenCarpetaUsuario());
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "DIRPROYECTOS", "/p"));
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 256), "/p");
}

// Re-created on another environment (as each test run is), both objects follow it: the common
// folder is not kept from an earlier computation.
TEST_F(IniPrograma, SigueAlEntornoActual) {
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  const fs::path otra = CarpetaPrueba() / "otra";
  setenv("XDG_DATA_HOME", (otra / "datos").c_str(), 1);
  setenv("ORBEL_COMMON_DIR", (otra / "comun").c_str(), 1);
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CreaInisPrograma();
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", "EN"));
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("Catalogos", "N", "1"));
  EXPECT_TRUE(fs::exists(otra / "datos" / "Travenio" / "Orbel" / "Orbel.ini"));
  EXPECT_TRUE(fs::exists(otra / "comun" / "Travenio" / "Orbel" / "Catalogos.ini"));
}
