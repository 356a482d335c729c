// The technical configuration view: INI values of the QORVE section, "No configurado" for what is
// missing, and the program's own folders when the catalogue's do not exist.
#include "shell/form_congif_general.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "platform/carpetas_sistema.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class VistaConfiguracionTecnica : public ::testing::Test {
protected:
  void SetUp() override {
    (void)CreaCarpetaUsuario(); // the user INI lives there; a failure shows in the reads below
    CalculaCarpetaCompartida();
    CreaInisPrograma();
    ASSERT_NE(ObtenIniUsuario(), nullptr);
  }
  static void Escribe(const char *clave, const char *valor) {
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", clave, valor));
  }
};

TEST_F(VistaConfiguracionTecnica, ValoresDelIniYNoConfigurado) {
  Escribe("VERSION", "7.4");
  Escribe("IDIOMA", "");
  Escribe("DIRPROYECTOS", "/srv/proyectos");
  IniciaEnlaceCatalogo(nullptr, nullptr, nullptr, nullptr, -1.0); // no catalogue program known
  TFormCongifGeneral vista(nullptr);
  FinalizaEnlaceCatalogo();
  EXPECT_EQ(vista.windowTitle().toStdString(), "Configuración general de ORBEL");
  EXPECT_EQ(vista.TextoValor("lbVersion"), "7.4");
  EXPECT_EQ(vista.TextoValor("lbDirProy"), "/srv/proyectos");
  EXPECT_EQ(vista.TextoValor("lbIdioma"), "No configurado");
  EXPECT_EQ(vista.TextoValor("lbVersCatalogoEXE"), "No configurado"); // no catalogue program
  EXPECT_EQ(vista.TextoValor("lbProgCatalogo"), "No disponible");
  EXPECT_EQ(vista.TextoValor("lbPreciosCatalogo"), "No");
}

// A photometry folder of the catalogue (DISTLUM of its section in the catalogues INI) that does not exist
// gives the program's DATOS/FOTO; one that exists is shown as it is.
TEST_F(VistaConfiguracionTecnica, CarpetaDeFotometrias) {
  const fs::path existente = fs::path(ObtenCarpetaUsuario()) / "foto-catalogo";
  fs::create_directories(existente);
  InfoCatalogo *info = CreaInfoCatalogo("ESP_710", "Catálogo", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, nullptr, nullptr, nullptr, 7.05);
  LiberaInfoCatalogo(info);
  const struct {
    std::string carpeta;
    std::string esperado;
  } casos[] = {{"/no/existe/foto", (ObtenCarpetaDatosPrograma() / "FOTO").string()},
               {existente.string(), existente.string()}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.carpeta);
    ASSERT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE_ESP_710", "DISTLUM", c.carpeta.c_str()));
    TFormCongifGeneral vista(nullptr);
    EXPECT_EQ(vista.TextoValor("lbDistLum"), c.esperado);
    EXPECT_EQ(vista.TextoValor("lbVersCatalogo"), "ESP_710");
    EXPECT_EQ(vista.TextoValor("lbVersCatalogoEXE"), "7.05");
  }
  FinalizaEnlaceCatalogo();
  fs::remove_all(existente);
}

TEST_F(VistaConfiguracionTecnica, EnterYEscapeCierran) {
  for (int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
    TFormCongifGeneral vista(nullptr);
    vista.setResult(-1);
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&vista, &evento);
    EXPECT_EQ(vista.result(), QDialog::Rejected) << tecla;
  }
}

} // namespace
