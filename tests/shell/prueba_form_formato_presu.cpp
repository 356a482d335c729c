/*
 * Checks the choice of a format for the budget export, first in the dialog alone and then from the
 * main window. PreparaOpciones enables and preselects the options according to whether a catalogue
 * program is registered, so the catalogue link and the user's settings must be ready before it
 * runs. OK yields format 0 for FIEBDC, 1 for text and 2 for RTF, while cancelling leaves -1. In
 * the main window tests the recorded message boxes and file dialogs show which export was reached.
 */
#include "shell/form_formato_presu.h"

#include "database/enlace_catalogo.h"
#include "platform/dialogos_fichero.h"
#include "shell/form_principal.h"
#include "shell/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Opens a catalogue with code EUR_710 but registers no program for it, so a test that needs one
// calls InstalaProgramaCatalogo before PreparaOpciones.
class FormFormatoPresu : public VentanaPrincipalPrueba {
protected:
  void SetUp() override {
    VentanaPrincipalPrueba::SetUp();
    IniciaIdiomaPrueba();
    InfoCatalogo *info = CreaInfoCatalogo("EUR_710", "Catálogo de prueba", "EUR", 2, 1, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, -1.0);
    // The test owns the info and frees it as soon as the link has been started with it.
    LiberaInfoCatalogo(info);
    // File dialogs get a default reply through the hook, so no export waits for a user; the
    // request is still recorded for the tests to read.
    PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
    LimpiaDialogosMostrados();
  }
  // Undoes SetUp in reverse, closing the link and the hook before the base takes down what they
  // were built on.
  void TearDown() override {
    FinalizaEnlaceCatalogo();
    PonGanchoDialogo(nullptr);
    LimpiaDialogosMostrados();
    VentanaPrincipalPrueba::TearDown();
  }
  // The working catalogue's program installed, as the catalogue program registers itself.
  void InstalaProgramaCatalogo() {
    // The program is a real file in the test folder. The first setting lists the catalogue's code
    // and the second, in the section named after that code, holds the program's path. Both must
    // use the EUR_710 opened by SetUp.
    const auto programa = EscribeFicheroPrueba(CarpetaPrueba() / "catalogo" / "catalogo.bin", "programa");
    GestorFichConfig *ini = ObtenIniUsuario();
    ASSERT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", "EUR_710"));
    ASSERT_TRUE(ini->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", programa.c_str()));
  }
};

} // namespace

TEST_F(FormFormatoPresu, SinProgramaDeCatalogoSoloSeOfreceRTF) {
  TFormFormatoPresu d(nullptr);
  d.PreparaOpciones();
  EXPECT_FALSE(EsCatalogoDisponible());
  EXPECT_FALSE(d.rb_FIEBDC->isEnabled());
  EXPECT_FALSE(d.rb_TEXTO->isEnabled());
  EXPECT_TRUE(d.rb_RTF->isEnabled());
  // isHidden tells an option hidden on purpose even before the dialog is shown, when isVisible
  // would be false for all of them.
  EXPECT_FALSE(d.rb_RTF->isHidden());
  EXPECT_TRUE(d.rb_FIEBDC_TEXTO->isHidden());
  EXPECT_TRUE(d.rb_RTF->isChecked());
  EXPECT_FALSE(d.rb_FIEBDC->isChecked());
  EXPECT_EQ(d.windowTitle().toStdString(), "EXPORTACIÓN DEL PRESUPUESTO");
  EXPECT_EQ(d.rb_RTF->text().toStdString(), "a un documento RTF");
  EXPECT_EQ(d.bitbtAceptar->toolTip().toStdString(), "Aceptar");
  EXPECT_TRUE(d.bitbtAceptar->text().isEmpty()); // a glyph button, its hint says what it does
  d.show();
  QTest::mouseClick(d.bitbtAceptar, Qt::LeftButton);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.ObtenFormato(), 2);
}

TEST_F(FormFormatoPresu, ConElProgramaDeCatalogoSePreseleccionaFIEBDC) {
  InstalaProgramaCatalogo();
  // With no click the preselected FIEBDC gives 0. The last row clicks the option already checked,
  // which must stay checked.
  struct Caso {
    const char *elige; // radio button clicked before OK (null: none)
    int8_t formato;
  } casos[] = {{nullptr, 0}, {"rb_TEXTO", 1}, {"rb_RTF", 2}, {"rb_FIEBDC", 0}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.elige ? c.elige : "(none)");
    TFormFormatoPresu d(nullptr);
    d.PreparaOpciones();
    EXPECT_TRUE(EsCatalogoDisponible());
    EXPECT_TRUE(d.rb_FIEBDC->isEnabled());
    EXPECT_TRUE(d.rb_TEXTO->isEnabled());
    EXPECT_TRUE(d.rb_FIEBDC->isChecked());
    d.show();
    if (c.elige) {
      auto *rb = d.findChild<QRadioButton *>(c.elige);
      ASSERT_NE(rb, nullptr);
      // Clicks the round mark at the left edge. The centre of a wide radio button can lie beyond
      // its text, where Qt ignores the click.
      QTest::mouseClick(rb, Qt::LeftButton, Qt::NoModifier, QPoint(6, rb->height() / 2));
      EXPECT_TRUE(rb->isChecked());
    }
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.ObtenFormato(), c.formato);
  }
}

TEST_F(FormFormatoPresu, CancelarOEscapeNoEligenFormato) {
  for (bool escape : {false, true}) {
    TFormFormatoPresu d(nullptr);
    d.PreparaOpciones();
    d.show();
    if (escape)
      QTest::keyClick(&d, Qt::Key_Escape);
    else
      QTest::mouseClick(d.bitbtCancelar, Qt::LeftButton);
    EXPECT_EQ(d.result(), 2) << escape;
    // An option is already checked by PreparaOpciones, yet the format stays at -1 until OK, so a
    // caller can tell a cancelled choice from RTF.
    EXPECT_EQ(d.ObtenFormato(), -1) << escape;
  }
}

TEST_F(FormFormatoPresu, LaAccionDelPresupuestoExportaElFormatoElegido) {
  TFormPrincipal principal;
  // Cancelled: nothing is exported.
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormFormatoPresu *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->bitbtCancelarClick();
  });
  principal.ActExportPresuProy->trigger();
  EXPECT_TRUE(ObtenDialogosMostrados().empty());
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  // RTF without a catalogue program: the program's own RTF budget asks for its file.
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormFormatoPresu *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->bitbtAceptarClick();
  });
  principal.bitbtExportPresu->click();
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].tipo, TipoDialogo::GuardarFichero);
}

TEST_F(FormFormatoPresu, LosTresElementosDelMenuDePresupuestoLlamanASuExportacion) {
  // A legacy catalogue: the catalogue program's exports refuse with their own message, which
  // shows which operation each menu item reached.
  FinalizaEnlaceCatalogo();
  InfoCatalogo *info = CreaInfoCatalogo("EUR_000", "Catálogo antiguo", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, "", nullptr, nullptr, -1.0);
  LiberaInfoCatalogo(info);
  TFormPrincipal principal;
  for (QAction *item : {principal.ExportPresuFIEBDC, principal.ExportPresuTEXTO}) {
    SCOPED_TRACE(item->objectName().toStdString());
    LimpiaCajasMostradas();
    item->trigger();
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, "El Catálogo es demasiado antiguo para exportar el "
                                              "Presupuesto.\nDebe cambiar el Catálogo del Proyecto.");
    EXPECT_TRUE(ObtenDialogosMostrados().empty());
  }
  LimpiaCajasMostradas();
  // RTF does not go through the catalogue program, so the old catalogue raises no message and the
  // export gets as far as asking for a file.
  principal.ExportPresuRTF->trigger();
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].tipo, TipoDialogo::GuardarFichero);
}
