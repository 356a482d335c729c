// The exit editor on an exit of the current plan inside a real work area: the kind texts, the
// position checks, OK and Cancel, and the warning for an exit outside every calculation area.
#include "paleta_plano_prueba.h"

#include "core/salida.h"
#include "planeditor/form_edi_salida.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace paleta_plano_prueba;

namespace {

// The dialog receives a pointer to the exit, edits a copy and writes back on OK. The fixture owns
// the exit, which therefore outlives the dialogs built inside the tests, and comparing it with
// ObtenCopia tells a pending change from an accepted one.
class EditorSalida : public PaletaPlanoPrueba {
protected:
  Salida salida{};
};

} // namespace

TEST_F(EditorSalida, LosTextosDelTipoDanElTipo) {
  // The combo items are, in order, habitual, emergency and not an exit. The last row picks the
  // item already shown, which must keep the kind.
  struct Caso {
    int16_t inicial;
    int elegido; // item chosen by the user
    int16_t tipo;
  } casos[] = {{SALIDA_NO_ES_SALIDA, 0, SALIDA_HABITUAL},
               {SALIDA_HABITUAL, 1, SALIDA_EMERGENCIA},
               {SALIDA_EMERGENCIA, 2, SALIDA_NO_ES_SALIDA},
               {SALIDA_EMERGENCIA, 1, SALIDA_EMERGENCIA}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.elegido);
    salida.tipo = c.inicial;
    TFormEdiSalida d(nullptr, &salida);
    EXPECT_EQ(d.cbTipo->count(), 3);
    // The kind texts are consecutive strings from 1490 in the order of the kind values, so
    // renumbering the kinds would show the wrong text.
    EXPECT_EQ(d.cbTipo->currentText().toStdString(), TextoCadena(1490 + c.inicial));
    d.cbTipo->setCurrentIndex(c.elegido);
    d.cbTipoChange();
    EXPECT_EQ(d.ObtenCopia().tipo, c.tipo);
    EXPECT_EQ(salida.tipo, c.inicial) << "nothing reaches the exit before OK";
  }
  TFormEdiSalida d(nullptr, &salida);
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(1495));
}

TEST_F(EditorSalida, ComaDecimalYValoresNoNumericos) {
  // The area contains the final position (4.5, 3), which is why the last OK gives no warning.
  AnnadeRectangulo(0, 0, 0, 10, 10);
  salida = Salida{20, SALIDA_HABITUAL, 1.0, 2.0};
  TFormEdiSalida d(nullptr, &salida);
  EXPECT_EQ(d.edX->text().toStdString(), "1.00");
  d.edX->setText("4,5");
  EXPECT_TRUE(d.edXExit());
  // The comma becomes a point, but the text is not padded to 4.50, although the initial value was
  // shown as 1.00.
  EXPECT_EQ(d.edX->text().toStdString(), "4.5") << "as typed, not reformatted";
  EXPECT_DOUBLE_EQ(d.ObtenCopia().x, 4.5);

  // An empty text is an error here, and so are infinity and hexadecimal. After each one the copy
  // keeps the y of 2.0 it started with.
  for (const char *malo : {"abc", "", "inf", "0x3"}) {
    SCOPED_TRACE(malo);
    LimpiaCajasMostradas();
    d.edY->setText(malo);
    EXPECT_FALSE(d.edYExit());
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(1493, 21)});
    EXPECT_DOUBLE_EQ(d.ObtenCopia().y, 2.0);
  }

  // Enter with a bad y keeps the dialog open; with good values it accepts them.
  d.show();
  LimpiaCajasMostradas();
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(1493, 21)});
  EXPECT_TRUE(d.isVisible());
  // The copy already holds x = 4.5, but a bad y stops the whole OK, so the exit gets neither
  // coordinate.
  EXPECT_DOUBLE_EQ(salida.x, 1.0);
  d.edY->setText("3");
  LimpiaCajasMostradas();
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(d.result(), 1);
  EXPECT_DOUBLE_EQ(salida.x, 4.5);
  EXPECT_DOUBLE_EQ(salida.y, 3.0);
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << "inside the area: no warning";
}

TEST_F(EditorSalida, FueraDeLasAreasSeAvisaSinDeshacer) {
  // The area ends at 4, so x = 8 is outside. The warning depends on the kind, comes after the exit
  // is written and leaves the result at 1.
  AnnadeRectangulo(0, 0, 0, 4, 4);
  struct Caso {
    int16_t tipo;
    int cadena;
  } casos[] = {{SALIDA_HABITUAL, 1814}, {SALIDA_EMERGENCIA, 1815}, {SALIDA_NO_ES_SALIDA, 1816}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tipo);
    LimpiaCajasMostradas();
    salida = Salida{20, c.tipo, 1.0, 1.0};
    TFormEdiSalida d(nullptr, &salida);
    d.edX->setText("8");
    ASSERT_TRUE(d.edXExit());
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), 1);
    EXPECT_DOUBLE_EQ(salida.x, 8.0);
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.cadena, 26)});
  }
}

TEST_F(EditorSalida, CancelarYEscapeNoCambianLaSalida) {
  for (bool escape : {false, true}) {
    salida = Salida{20, SALIDA_HABITUAL, 1.0, 1.0};
    TFormEdiSalida d(nullptr, &salida);
    d.show();
    d.edX->setText("7");
    // Both changes are taken into the copy first, so the test shows that Cancel drops accepted
    // edits and not just unread text.
    ASSERT_TRUE(d.edXExit());
    d.cbTipo->setCurrentIndex(2);
    d.cbTipoChange();
    if (escape)
      QTest::keyClick(&d, Qt::Key_Escape);
    else
      QTest::mouseClick(d.bitbtCancelar, Qt::LeftButton);
    EXPECT_EQ(d.result(), 2);
    EXPECT_DOUBLE_EQ(salida.x, 1.0);
    EXPECT_EQ(salida.tipo, SALIDA_HABITUAL);
  }
}

TEST_F(EditorSalida, SalirDeUnaEdicionLaCompruebaYCancelarNo) {
  salida = Salida{20, SALIDA_HABITUAL, 1.0, 1.0};
  TFormEdiSalida d(nullptr, &salida);
  d.show();
  d.activateWindow();
  // Qt gives keyboard focus only within the active window; without this wait the focus changes
  // below would not run the checks.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.edX->setFocus(Qt::OtherFocusReason);
  d.edX->setText("6,5");
  d.edY->setFocus(Qt::TabFocusReason); // the user tabs on: the check takes the value
  EXPECT_DOUBLE_EQ(d.ObtenCopia().x, 6.5);
  EXPECT_EQ(d.edX->text().toStdString(), "6.5");

  d.edY->setText("y?");
  d.edX->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(1493, 21)});
  // The focus is checked only after pending events run, since it does not return to the edit
  // within the focus change itself.
  QApplication::processEvents();
  EXPECT_TRUE(d.edY->hasFocus()) << "the focus comes back to the bad value";

  // Cancel takes the focus without a check and closes.
  LimpiaCajasMostradas();
  // The bad "y?" is still in the edit, so an exit check run by this click would show a box.
  QTest::mouseClick(d.bitbtCancelar, Qt::LeftButton);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(d.result(), 2);
  EXPECT_DOUBLE_EQ(salida.x, 1.0);
}
