// The program settings window: the "Ninguna" signage objective refused, the projects folder
// change through the invalid-folder dialog, the zones and the keys.
#include "objectives_ui/objetivos_prueba.h"

#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/objetivo_sennalizacion.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todas_normativas.h"
#include "platform/conexion_base_datos.h"
#include "platform/dialogos_fichero.h"
#include "shell/form_config_orbel.h"
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "shell/frame_portada_informe.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

class FormConfigOrbelPrueba : public ObjetivosPrueba {
protected:
  // "Cambiar" of the projects folder with `ruta` chosen in the folder dialog: the message of the
  // invalid-folder dialog that opens (cancelled there), and how many times a folder was asked for.
  static std::pair<std::string, int> EligeCarpetaNoValida(TFormConfigOrbel &d, const std::string &ruta) {
    int pedidas = 0;
    PonGanchoDialogo([&](const DialogoMostrado &) {
      ++pedidas;
      RespuestaDialogo r;
      r.aceptado = true;
      r.ruta = ruta;
      return r;
    });
    std::string mensaje;
    QTimer::singleShot(0, [&] {
      auto *dialogo = qobject_cast<TFormDirProyNoValidoCambiar *>(QApplication::activeModalWidget());
      ASSERT_NE(dialogo, nullptr);
      mensaje = dialogo->ObtenMensaje();
      dialogo->bitbtCancelarClick();
    });
    d.bitbtCambiarDirProyClick();
    PonGanchoDialogo(nullptr);
    return {mensaje, pedidas};
  }
  void TearDown() override {
    PonGanchoDialogo(nullptr);
    ObjetivosPrueba::TearDown();
  }
  static void Tecla(QWidget &w, int tecla) {
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &evento);
  }
};

// "Ninguna" can be neither modified (1570) nor deleted (1571); the frame stays out of edit mode and
// the entry stays in the list.
TEST_F(FormConfigOrbelPrueba, NingunaNoSeModificaNiSeBorra) {
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  LiberaObjetivoSennalizacion(config->objetivoSennalizacion); // new projects get no signage
  config->objetivoSennalizacion = nullptr;
  ActivaSennalizacion(); // the signage tab is offered
  TFormConfigOrbel d(nullptr);
  TFrameTodasNormativas *f = d.frameTodasNormativas;
  ASSERT_NE(f->chlstBxPredefinidosSennal->currentItem(), nullptr);
  ASSERT_EQ(f->chlstBxPredefinidosSennal->currentItem()->text().toStdString(), "Ninguna");
  const int entradas = f->chlstBxPredefinidosSennal->count();
  LimpiaCajasMostradas();

  f->FrameObjSennal->bitbtModif->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "No se puede modificar la normativa: Ninguna");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(31));
  EXPECT_FALSE(f->BordeSennalizacionVisible());
  EXPECT_TRUE(f->FrameObjIlum->bitbtModif->isEnabled()); // no zone entered edit

  f->bitbtBorrarSennal->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[1].texto, "No se puede borrar la normativa: Ninguna");
  EXPECT_EQ(f->chlstBxPredefinidosSennal->count(), entradas);
}

// A folder that cannot be written opens the invalid-folder dialog with 310; cancelling it keeps
// the old folder. (/proc takes no new file, not even for root.)
TEST_F(FormConfigOrbelPrueba, CarpetaNoEscribibleAbreElDialogoY310) {
  const std::string anterior = (CarpetaPrueba() / "proyectos").string();
  std::filesystem::create_directories(anterior);
  ASSERT_EQ(PonDirProyectos(anterior.c_str()), 0);
  TFormConfigOrbel d(nullptr);
  EXPECT_EQ(d.edDirProyectos->text().toStdString(), anterior);
  const auto [mensaje, pedidas] = EligeCarpetaNoValida(d, "/proc");
  EXPECT_EQ(pedidas, 1);
  EXPECT_EQ(mensaje, MensajeDirProyectosNoValido(3, "/proc"));
  EXPECT_NE(mensaje.find("no se puede escribir en él"), std::string::npos);
  EXPECT_EQ(std::string(ObtenDirProyectos()), anterior);
  EXPECT_EQ(d.edDirProyectos->text().toStdString(), anterior);
}

// A folder whose name holds a Latin-1 byte cannot be kept in the settings: the invalid-folder
// dialog says why; cancelling it keeps the old folder, in use and in the user INI.
TEST_F(FormConfigOrbelPrueba, CarpetaConNombreEnLatin1AbreElDialogoYNoSeGuarda) {
  const std::string anterior = (CarpetaPrueba() / "proyectos").string();
  const std::string latin1 = (CarpetaPrueba() / "proyectos a\xf1o").string();
  std::filesystem::create_directories(anterior);
  std::filesystem::create_directories(latin1);
  ASSERT_EQ(PonDirProyectos(anterior.c_str()), 0);
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "DIRPROYECTOS", anterior.c_str()));
  TFormConfigOrbel d(nullptr);
  const auto [mensaje, pedidas] = EligeCarpetaNoValida(d, latin1);
  EXPECT_EQ(pedidas, 1);
  EXPECT_EQ(mensaje, MotivoRechazoDirProyectos(latin1));
  EXPECT_NE(mensaje.find("no se puede guardar en la configuración"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find("proyectos a\u00f1o"), std::string::npos) << mensaje;
  EXPECT_EQ(std::string(ObtenDirProyectos()), anterior);
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024), anterior);
}

// A usable folder becomes the projects folder, is written to the user INI and announced (157).
TEST_F(FormConfigOrbelPrueba, CarpetaValidaSeGuarda) {
  const std::string nueva = (CarpetaPrueba() / "nuevos").string();
  std::filesystem::create_directories(nueva);
  TFormConfigOrbel d(nullptr);
  PonGanchoDialogo([&](const DialogoMostrado &) {
    RespuestaDialogo r;
    r.aceptado = true;
    r.ruta = nueva;
    return r;
  });
  LimpiaCajasMostradas();
  d.bitbtCambiarDirProyClick();
  EXPECT_EQ(std::string(ObtenDirProyectos()), nueva);
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024), nueva);
  EXPECT_EQ(d.edDirProyectos->text().toStdString(), nueva);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find(nueva), std::string::npos);
}

// The designer zone: Modificar shows the border and disables the other zones; Enter accepts it,
// then Enter with nothing in edit closes the window.
TEST_F(FormConfigOrbelPrueba, ZonaDelProyectistaYTeclas) {
  TFormConfigOrbel d(nullptr);
  d.show();
  d.framePortadaInforme->bitbtModif->click();
  EXPECT_FALSE(d.shBordeIzdo->isHidden());
  EXPECT_TRUE(d.framePortadaInforme->EstaEditando());
  EXPECT_FALSE(d.frameTodasNormativas->FrameObjIlum->bitbtModif->isEnabled());
  EXPECT_FALSE(d.frameTodasNormativas->bitbtNuevoSennal->isEnabled());
  d.framePortadaInforme->edProyectista->setText("Ana Pérez");
  Tecla(d, Qt::Key_Return);
  EXPECT_TRUE(d.shBordeIzdo->isHidden());
  EXPECT_FALSE(d.framePortadaInforme->EstaEditando());
  EXPECT_TRUE(d.frameTodasNormativas->FrameObjIlum->bitbtModif->isEnabled());
  EXPECT_TRUE(d.isVisible());
  Tecla(d, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
}

} // namespace

namespace {

// The default catalogue combo over the catalogues installed in the user INI.
class CatalogoPorDefecto : public FormConfigOrbelPrueba {
protected:
  void SetUp() override {
    FormConfigOrbelPrueba::SetUp();
    CalculaCarpetaCompartida();
    std::filesystem::create_directories(ObtenCarpetaCompartida());
  }
  static std::vector<std::string> Elementos(const QComboBox *cb) {
    std::vector<std::string> v;
    for (int i = 0; i < cb->count(); ++i) v.push_back(cb->itemText(i).toStdString());
    return v;
  }
};

} // namespace

// What the window makes the working catalogue when it opens, what the combo lists and selects, and
// what choosing an item changes (nothing with fewer than two items).
TEST_F(CatalogoPorDefecto, ListaYEleccionDelCatalogo) {
  using Catalogos = std::vector<std::pair<std::string, std::string>>;
  const Catalogos abc = {{"EUR_701", "A"}, {"EUR_702", "B"}, {"EUR_703", "C"}};
  const struct {
    const char *caso;
    Catalogos instalados;
    const char *trabajo;   // the working catalogue before the window opens
    const char *trasAbrir; // ... and once it is open
    std::vector<std::string> elementos;
    int seleccionado;
    int elegido;             // the item then chosen
    const char *trasElegir;  // the working catalogue afterwards
    const char *descripcion; // of the default catalogue of new projects afterwards; null: untouched
  } casos[] = {
      {"ninguno", {}, "EUR_705", "EUR_705", {"No disponible"}, 0, 0, "EUR_705", nullptr},
      {"uno, el de trabajo", {{"EUR_701", "A"}}, "EUR_701", "EUR_701", {"A"}, 0, 0, "EUR_701", nullptr},
      {"uno, el de trabajo falta", {{"EUR_701", "A"}}, "EUR_799", "EUR_701", {"A"}, 0, 0, "EUR_701", "A"},
      {"tres, el de trabajo en otras letras",
       abc,
       "eur_702",
       "eur_702",
       {"C", "B", "A"},
       1,
       0,
       "EUR_703",
       "C"},
      {"tres, el de trabajo falta", abc, "EUR_799", "EUR_703", {"C", "B", "A"}, 0, 2, "EUR_701", "A"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    InstalaCatalogosPrueba(c.instalados);
    PonCatalogoTrabajo(c.trabajo);
    const InfoCatalogo *antes = ObtenInfoCatalogoDefecto();
    const std::string descripcionAntes = antes ? antes->descripcion : std::string("-");
    TFormConfigOrbel d(nullptr);
    EXPECT_STREQ(ObtenCatalogoTrabajo(), c.trasAbrir);
    EXPECT_EQ(Elementos(d.cbCatalogos), c.elementos);
    EXPECT_EQ(d.cbCatalogos->currentIndex(), c.seleccionado);
    d.cbCatalogos->setCurrentIndex(c.elegido);
    d.cbCatalogosChange();
    EXPECT_STREQ(ObtenCatalogoTrabajo(), c.trasElegir);
    EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "VERSION_CATALOGO_TRABAJO", 255), c.trasElegir);
    const InfoCatalogo *despues = ObtenInfoCatalogoDefecto();
    EXPECT_EQ(despues ? despues->descripcion : std::string("-"),
              c.descripcion ? c.descripcion : descripcionAntes);
  }
}

// With no catalogue installed, the first folder of the user folder with a filled project database
// names the working catalogue; the combo still offers nothing to choose.
TEST_F(CatalogoPorDefecto, SinCatalogosTomaElDeLosProductosPreseleccionados) {
  InstalaCatalogosPrueba({});
  PonCatalogoTrabajo("EUR_705");
  const std::filesystem::path base =
      std::filesystem::path(ObtenCarpetaUsuario()) / "ESP_000" / "proyecto.mdb";
  std::filesystem::create_directories(base.parent_path());
  std::filesystem::create_directories(std::filesystem::path(ObtenCarpetaUsuario()) / "AAA_vacia");
  ConexionBaseDatos::CreaBaseDatosVacia(base);
  {
    ConexionBaseDatos c;
    c.PonFichero(base);
    c.Ejecuta("CREATE TABLE PRODUCTOS (Referencia TEXT)");
    c.Ejecuta("INSERT INTO PRODUCTOS VALUES ('LUZ')");
  }
  TFormConfigOrbel d(nullptr);
  EXPECT_STREQ(ObtenCatalogoTrabajo(), "ESP_000");
  ASSERT_NE(ObtenInfoCatalogoDefecto(), nullptr);
  EXPECT_EQ(ObtenInfoCatalogoDefecto()->nombre, "ESP_000");
  EXPECT_EQ(Elementos(d.cbCatalogos), (std::vector<std::string>{"No disponible"}));
}
