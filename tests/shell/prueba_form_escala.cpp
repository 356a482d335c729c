/*
 * Checks the dialog that rescales a plan from one segment whose real length the user types. The
 * dialog is given the segment's ends and its measured length, proposes that length, and returns
 * the typed length divided by the measured one as the factor. A result of 1 means accepted, 2
 * cancelled, and 0 that the dialog is still open after a refused length. Message boxes go through
 * a hook and are recorded, so the tests can read their text, title and type.
 */
#include "planeditor/form_escala.h"

#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The hook answers OK in place of a real box, which would block the test. Hook and record are
// shared by the whole program, so TearDown resets both to keep them from reaching the next test.
class FormEscala : public ::testing::Test {
protected:
  void SetUp() override {
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
    LimpiaCajasMostradas();
  }
  void TearDown() override {
    PonGanchoCajaMensaje(nullptr);
    LimpiaCajasMostradas();
  }
};

} // namespace

TEST_F(FormEscala, MuestraLaLongitudMedidaYSusTextos) {
  // The length shown is the last argument rounded to two decimals, not the distance of 100 between
  // the two points.
  TFormEscala d(nullptr, QPoint(10, 20), QPoint(110, 20), 3.14159);
  EXPECT_EQ(d.edLongitud->text().toStdString(), "3.14");
  EXPECT_EQ(d.windowTitle().toStdString(), "Ajuste de escala");
  EXPECT_EQ(d.lbTexto->text().toStdString(), "Introduce la longitud del segmento (m):");
  EXPECT_EQ(d.bitbtAceptar->toolTip().toStdString(), "Aceptar");
  EXPECT_EQ(d.bitbtCancelar->toolTip().toStdString(), "Cancelar");
}

TEST_F(FormEscala, AceptarDevuelveElFactor) {
  // The factor is typed over measured: 12.5 / 10 = 1.25 and 3 / 2 = 1.5. The null row accepts the
  // proposal, which gives 4 / 4 = 1.
  struct Caso {
    double medida;
    const char *tecleado; // null: the proposed value unchanged
    double longitud;
    double factor;
  } casos[] = {
      {10.0, "12,5", 12.5, 1.25}, {10.0, "5.0", 5.0, 0.5}, {4.0, nullptr, 4.0, 1.0}, {2.0, " 3 ", 3.0, 1.5}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tecleado ? c.tecleado : "(proposed)");
    TFormEscala d(nullptr, QPoint(), QPoint(), c.medida);
    d.show();
    if (c.tecleado) {
      // keyClicks types at the cursor, so the proposed text has to go first.
      d.edLongitud->clear();
      QTest::keyClicks(d.edLongitud, c.tecleado);
    }
    QTest::keyClick(d.edLongitud, Qt::Key_Return);
    EXPECT_EQ(d.result(), 1);
    EXPECT_DOUBLE_EQ(d.ObtenLongitud(), c.longitud);
    EXPECT_DOUBLE_EQ(d.ObtenFactorEscala(), c.factor);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
  }
}

TEST_F(FormEscala, UnaLongitudNoValidaSeRechazaYElDialogoSigueAbierto) {
  // 0 would collapse the plan to a point; the others are no finite number.
  for (const char *malo : {"0", "0,00", "-2", "abc", "", "inf", "nan", "0x10", "1e400", "12m"}) {
    SCOPED_TRACE(malo);
    LimpiaCajasMostradas();
    TFormEscala d(nullptr, QPoint(), QPoint(), 10.0);
    d.show();
    d.edLongitud->setText(QString::fromUtf8(malo));
    QTest::mouseClick(d.bitbtAceptar, Qt::LeftButton);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1269));
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_DOUBLE_EQ(d.ObtenLongitud(), 10.0) << "the typed length stays the measured one";
  }
}

TEST_F(FormEscala, CancelarOEscapeDevuelven2) {
  for (int modo = 0; modo < 2; ++modo) {
    TFormEscala d(nullptr, QPoint(), QPoint(), 10.0);
    d.show();
    d.edLongitud->setText("20");
    if (modo == 0)
      QTest::mouseClick(d.bitbtCancelar, Qt::LeftButton);
    else
      QTest::keyClick(d.edLongitud, Qt::Key_Escape);
    EXPECT_EQ(d.result(), 2) << modo;
    EXPECT_FALSE(d.isVisible());
    // The factor stays at 10 / 10; taking the typed 20 would have made it 2.
    EXPECT_DOUBLE_EQ(d.ObtenFactorEscala(), 1.0) << "nothing typed was taken";
  }
}
