// The invalid projects folder dialog: its message for each result of the folder check, its buttons
// before and after the main window exists, and choosing a folder (refused ones keep the dialog
// open with the reason; a usable one is stored and written to the user INI).
#include "shell/form_dir_proy_no_valido_cambiar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/comprueba_dir_escribible.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"

namespace fs = std::filesystem;

// Compares the refusal texts against a table, then drives the real dialog with simulated clicks,
// keys and closes. The fixture prepares the user folder, the INIs and a starting projects folder,
// and a hook stands in for the folder chooser, so a test sets the answer with EligeCarpeta before
// it clicks bitbtCambiarDir. The outcome is read from the dialog's result code and label, the
// projects folder in use, the user INI, and the recorded dialogs and message boxes.
TEST(MensajeDirProyectosNoValido, CadaResultadoDaSuRazon) {
  // The text depends on both inputs: DIR_NO_EXISTE with an empty folder says that none is defined,
  // while with "/obras" it quotes the folder and says it does not exist. The plain 2 expects the
  // same general wording as DIR_SIN_NOMBRE_TEMPORAL.
  const struct {
    int resultado;
    const char *carpeta;
    const char *esperado;
  } casos[] = {
      {DIR_NO_EXISTE, "", "El Directorio de Proyectos no está definido\ny es necesario definirlo."},
      {DIR_NO_EXISTE, "/obras", "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque no existe"},
      {DIR_FALLO_FICHERO, "/obras",
       "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque no se puede escribir en él"},
      {DIR_NO_ES_CARPETA, "/obras",
       "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque no es un directorio"},
      {DIR_FALLO_CREAR_CARPETA, "/obras",
       "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque no se pueden crear subdirectorios"},
      {DIR_FALLO_BORRAR_CARPETA, "/obras",
       "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque no se pueden borrar subdirectorios"},
      {DIR_SIN_NOMBRE_TEMPORAL, "/obras",
       "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque hay algún problema"},
      {2, "/obras", "El Directorio de Proyectos:\n\n\"/obras\"\n\nno es válido porque hay algún problema"},
      // A folder name with a conversion in it is a value, never part of the pattern.
      {DIR_NO_EXISTE, "/obras %s %n",
       "El Directorio de Proyectos:\n\n\"/obras %s %n\"\n\nno es válido porque no existe"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.resultado);
    EXPECT_EQ(MensajeDirProyectosNoValido(c.resultado, c.carpeta), c.esperado);
  }
}

// Gives each test the same starting state: "documentos" as the projects folder in use and no
// DIRPROYECTOS value in the user INI, so a stored choice can be told from a refused or cancelled
// one.
class FormDirProyNoValido : public ::testing::Test {
protected:
  void SetUp() override {
    PonNombreFicheroPrograma("orbel");
    // A fatal failure here ends SetUp and skips the test body; TearDown still runs.
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CreaInisPrograma();
    // Set in the manager only, not in the INI. The refusal test expects this folder both as the
    // chooser's initial folder and as the one still in use afterwards.
    PonDirProyectos((CarpetaPrueba() / "documentos").c_str());
  }
  // The hook and the recorded dialogs outlive a test, so they are cleared here; the rest is undone
  // in the reverse order of SetUp.
  void TearDown() override {
    PonGanchoDialogo(nullptr);
    LimpiaDialogosMostrados();
    FinalizaGestorProyectos();
    DestruyeInisPrograma();
    PonNombreFicheroPrograma(nullptr);
  }
  // Uses open(), which returns at once, instead of exec(), which would block until the dialog
  // closed; the test can then click on it while it is visible. The caller owns the dialog and can
  // still read result() after it closes.
  std::unique_ptr<TFormDirProyNoValidoCambiar> Abre(const char *mensaje = "El mensaje") {
    auto d = std::make_unique<TFormDirProyNoValidoCambiar>(nullptr, "/obras", mensaje);
    d->open();
    return d;
  }
  // The folder dialog answers with this path (empty: cancelled).
  void EligeCarpeta(const fs::path &ruta) {
    // Captures the path by value because the hook runs later, at the click, when the reference
    // passed in may no longer be valid.
    PonGanchoDialogo([ruta](const DialogoMostrado &) {
      RespuestaDialogo r;
      r.aceptado = !ruta.empty();
      r.ruta = ruta.string();
      return r;
    });
  }
};

TEST_F(FormDirProyNoValido, AlArrancarOfreceElegirYCerrarOrbel) {
  auto d = Abre();
  EXPECT_EQ(d->windowTitle().toStdString(), "Gestor de Proyectos");
  EXPECT_EQ(d->lbTexto->text().toStdString(), "El mensaje");
  EXPECT_EQ(d->bitbtCambiarDir->text().toStdString(), "Elegir Directorio");
  EXPECT_EQ(d->bitbtCerrar->text().toStdString(), "Cerrar Orbel");
  EXPECT_TRUE(d->bitbtCerrar->isVisible());
  EXPECT_FALSE(d->bitbtCancelar->isVisible());
  QTest::mouseClick(d->bitbtCerrar, Qt::LeftButton);
  EXPECT_EQ(d->result(), DIR_PROY_CERRAR_ORBEL);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(FormDirProyNoValido, ConLaVentanaPrincipalCancelarOcupaElSitioDeCerrar) {
  // Shown before Abre, so the main window is already there when the dialog is built and opened.
  QMainWindow principal;
  principal.show();
  auto d = Abre();
  EXPECT_FALSE(d->bitbtCerrar->isVisible());
  ASSERT_TRUE(d->bitbtCancelar->isVisible());
  EXPECT_EQ(d->bitbtCancelar->text().toStdString(), "Cancelar");
  QTest::mouseClick(d->bitbtCancelar, Qt::LeftButton);
  EXPECT_EQ(d->result(), DIR_PROY_CANCELADO);
}

// The close box and Escape do what the button shown does: at start-up, with no projects folder to
// go on with, they close Orbel; once the main window exists they cancel.
TEST_F(FormDirProyNoValido, LaCajaDeCierreYEscapeHacenLoQueElBotonVisible) {
  for (const bool principal : {false, true}) {
    // Declared outside the inner loop so that the main window outlives both dialogs of its round;
    // the round without one goes first.
    std::unique_ptr<QMainWindow> ventana;
    if (principal) {
      ventana = std::make_unique<QMainWindow>();
      ventana->show();
    }
    const int esperado = principal ? DIR_PROY_CANCELADO : DIR_PROY_CERRAR_ORBEL;
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "principal " << principal << " escape " << escape);
      auto d = Abre();
      if (escape)
        QTest::keyClick(d.get(), Qt::Key_Escape);
      else
        EXPECT_TRUE(d->close()); // the window's close box
      EXPECT_FALSE(d->isVisible());
      EXPECT_EQ(d->result(), esperado);
    }
  }
}

TEST_F(FormDirProyNoValido, UnaCarpetaInservibleDejaElDialogoAbiertoConSuRazon) {
  // A regular file, so the path exists but is no folder; the next one is never created. They give
  // two different reasons.
  const fs::path fichero = EscribeFicheroPrueba(CarpetaPrueba() / "no_carpeta", "x");
  const fs::path falta = CarpetaPrueba() / "no_existe";
  auto d = Abre();
  EligeCarpeta(fichero);
  QTest::mouseClick(d->bitbtCambiarDir, Qt::LeftButton);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->lbTexto->text().toStdString(),
            MensajeDirProyectosNoValido(DIR_NO_ES_CARPETA, fichero.string()));
  // Replaces the previous answer; the second click is made on the same dialog, left open by the
  // first refusal.
  EligeCarpeta(falta);
  QTest::mouseClick(d->bitbtCambiarDir, Qt::LeftButton);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->lbTexto->text().toStdString(), MensajeDirProyectosNoValido(DIR_NO_EXISTE, falta.string()));
  // Nothing was stored on the way.
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024), "");
  EXPECT_EQ(std::string(ObtenDirProyectos()), (CarpetaPrueba() / "documentos").string());
  // One chooser for each click, refused or not.
  ASSERT_EQ(ObtenDialogosMostrados().size(), 2u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].titulo, "Elección de nuevo Directorio de Proyectos");
  EXPECT_EQ(ObtenDialogosMostrados()[0].carpetaInicial, (CarpetaPrueba() / "documentos").string());
  // The reason appears in the dialog's own label, with no message box.
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(FormDirProyNoValido, UnaCarpetaUtilSeGuardaYSeDice) {
  const fs::path obras = CarpetaPrueba() / "obras";
  // The folder must exist beforehand, or the choice would be refused with DIR_NO_EXISTE. It starts
  // empty, which the last check relies on.
  fs::create_directories(obras);
  auto d = Abre();
  EligeCarpeta(obras);
  QTest::mouseClick(d->bitbtCambiarDir, Qt::LeftButton);
  EXPECT_EQ(d->result(), DIR_PROY_ELEGIDO);
  EXPECT_EQ(std::string(ObtenDirProyectos()), obras.string());
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024), obras.string());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "El Nuevo directorio de proyectos es :\n\n   " + obras.string());
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Elección de nuevo Directorio de Proyectos");
  // The check left nothing behind in the chosen folder.
  EXPECT_TRUE(fs::is_empty(obras));
}

TEST_F(FormDirProyNoValido, SinCarpetaElegidaEsComoCancelar) {
  auto d = Abre();
  // The empty path makes the hook answer with aceptado false, as if the chooser had been
  // cancelled.
  EligeCarpeta({});
  QTest::mouseClick(d->bitbtCambiarDir, Qt::LeftButton);
  EXPECT_EQ(d->result(), DIR_PROY_CANCELADO);
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "DIRPROYECTOS", 1024), "");
}
