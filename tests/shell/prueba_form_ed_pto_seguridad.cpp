// The point object editor on the single selected point of the current plan inside a real work
// area: the shown values and the verdict colour, the edit checks, the kinds, the surface, OK
// keeping the point's name, and Cancel.
#include "paleta_plano_prueba.h"

#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "planeditor/form_ed_pto_seguridad.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace paleta_plano_prueba;

namespace {

// Every test starts with a 10 by 10 calculation area holding one safety point at (2, 3), and with
// an objective that asks 5 lux of safety points. The dialog is built with just a parent, so the
// selected point and the plan's objective have to be in place before it is constructed.
class EditorPunto : public PaletaPlanoPrueba {
protected:
  // The base goes first because it sets up the plan that the helpers below fill. The selection is
  // emptied and the point then selected alone; the asserted count of 1 is what the dialog depends
  // on, as it is given no point.
  void SetUp() override {
    PaletaPlanoPrueba::SetUp();
    AnnadeRectangulo(0, 0, 0, 10, 10);
    punto = AnnadePunto(PUNTO_SEGURIDAD, 2, 3);
    punto->etiqueta = "Cuadro de la escalera";
    VaciaSeleccionPuntos();
    ASSERT_EQ(SeleccionaSoloPunto(punto), 1);
    Objetivo()->iluminanciaPuntosSeguridad = 5.0;
  }
  ObjetivoIluminacion *Objetivo() { return ObtenObjetivoPlanoActual(); }
  // The verdict shows only as the text colour of the obtained lux, so it is read from the palette
  // and compared with exactly (255, 0, 0).
  static bool EsRojo(const TFormEdPtoSeguridad &d) {
    return d.edLxObtenidos->palette().color(QPalette::Text) == QColor(255, 0, 0);
  }
  // The plan's own point, not a copy, and not freed here. Tests read it to see what reached the
  // plan, and ObtenCopia to see what the dialog holds before OK.
  PuntoSeguridad *punto = nullptr;
};

} // namespace

TEST_F(EditorPunto, MuestraElPuntoYEnRojoSiNoLlegaAlMinimo) {
  TFormEdPtoSeguridad d(nullptr);
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(407));
  EXPECT_EQ(d.edX->text().toStdString(), "2.00");
  EXPECT_EQ(d.edY->text().toStdString(), "3.00");
  EXPECT_EQ(d.edLxMin->text().toStdString(), "5.00") << "the objective's minimum";
  // No luminaire in the plan: nothing reaches the point, below 5 lux.
  EXPECT_FALSE(d.EsVeredictoBueno());
  EXPECT_TRUE(EsRojo(d));

  // A minimum of 0 is always reached: black.
  d.edLxMin->setText("0");
  // setText alone takes nothing into the copy; the edit's exit check does that, so the tests call
  // it by hand.
  ASSERT_TRUE(d.edLxMinExit());
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->iluminanciaRequerida, 0.0);
  EXPECT_TRUE(d.EsVeredictoBueno());
  EXPECT_FALSE(EsRojo(d));
}

TEST_F(EditorPunto, ElPuntoDeTestNoTieneMinimo) {
  TFormEdPtoSeguridad d(nullptr);
  // The point first gets a minimum of its own, so that the -1 below shows the change of kind
  // discarding it.
  d.edLxMin->setText("12");
  ASSERT_TRUE(d.edLxMinExit());
  // Items 0, 1 and 2 of the combo stand for safety point, electrical panel and test point. The
  // index is set and the handler then called directly, as a user's choice would do.
  d.cbTipo->setCurrentIndex(2);
  d.cbTipoChange();
  EXPECT_EQ(d.ObtenCopia()->tipo, PUNTO_PRUEBA);
  EXPECT_EQ(d.ObtenCopia()->iluminanciaRequerida, -1.0);
  EXPECT_FALSE(d.edLxMin->isEnabled());
  EXPECT_EQ(d.edLxMin->text().toStdString(), kSinMinimoPunto);
  EXPECT_TRUE(d.EsVeredictoBueno());
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(408));
  // Back to a safety point: the edit comes back with the objective's value.
  d.cbTipo->setCurrentIndex(0);
  d.cbTipoChange();
  EXPECT_TRUE(d.edLxMin->isEnabled());
  // The value is 5.00 and not the 12 typed earlier: passing through the test kind loses the
  // point's own minimum.
  EXPECT_EQ(d.edLxMin->text().toStdString(), "5.00");
  d.cbTipo->setCurrentIndex(1);
  d.cbTipoChange();
  EXPECT_EQ(d.ObtenCopia()->tipo, PUNTO_CUADRO_ELECTRICO);
  EXPECT_EQ(d.windowTitle().toStdString(), TextoCadena(477));
}

TEST_F(EditorPunto, ElMinimoSinValorNoEsUnError) {
  // An objective of -1 means that no minimum is asked. The verdict is then good although no light
  // reaches the point.
  Objetivo()->iluminanciaPuntosSeguridad = -1.0;
  TFormEdPtoSeguridad d(nullptr);
  EXPECT_EQ(d.edLxMin->text().toStdString(), kSinMinimoPunto);
  EXPECT_TRUE(d.EsVeredictoBueno());
  // The placeholder left as it is, cleared, or typed without blanks: no minimum, no message.
  for (const char *texto : {kSinMinimoPunto, "", "---", "  "}) {
    SCOPED_TRACE(texto);
    d.edLxMin->setText(QString::fromUtf8(texto));
    EXPECT_TRUE(d.edLxMinExit());
    EXPECT_EQ(d.ObtenCopia()->iluminanciaRequerida, -1.0);
  }
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  // ValidaDatos answers in the opposite sense to the exit checks: false here means that no edit
  // failed.
  EXPECT_FALSE(d.ValidaDatos()) << "nothing fails";
}

TEST_F(EditorPunto, ComprobacionesDeLasEdiciones) {
  TFormEdPtoSeguridad d(nullptr);
  d.edX->setText("3,456");
  ASSERT_TRUE(d.edXExit());
  // The copy keeps all the typed decimals, 3.456, while the edit shows them rounded to two, 3.46.
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->x, 3.456);
  EXPECT_EQ(d.edX->text().toStdString(), "3.46");

  struct Caso {
    QLineEdit *edit;
    // A pointer to member pairs each edit with its own check, so one loop can run them all.
    bool (TFormEdPtoSeguridad::*comprueba)();
    const char *texto;
    int cadena;
  } casos[] = {
      {d.edX, &TFormEdPtoSeguridad::edXExit, "abc", 1066},
      {d.edY, &TFormEdPtoSeguridad::edYExit, "inf", 1066},
      {d.edY, &TFormEdPtoSeguridad::edYExit, "0x10", 1066},
      {d.edH, &TFormEdPtoSeguridad::edHExit, "-1", 1067},
      {d.edH, &TFormEdPtoSeguridad::edHExit, "nan", 1067},
      {d.edLxMin, &TFormEdPtoSeguridad::edLxMinExit, "-2", 1067},
      {d.edLxMin, &TFormEdPtoSeguridad::edLxMinExit, "x", 1067},
      {d.edGamma, &TFormEdPtoSeguridad::edGammaExit, "g", 1319},
  };
  // Taken by value after x became 3.456, so the comparisons after the loop show that no refused
  // text changed the copy.
  const PuntoSeguridad antes = *d.ObtenCopia();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    LimpiaCajasMostradas();
    c.edit->setText(QString::fromUtf8(c.texto));
    EXPECT_FALSE((d.*c.comprueba)());
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.cadena, 21)});
  }
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->x, antes.x);
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->y, antes.y);
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->alturaUso, antes.alturaUso);
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->iluminanciaRequerida, antes.iluminanciaRequerida);
  EXPECT_DOUBLE_EQ(d.ObtenCopia()->orientacion, antes.orientacion);

  // The objective's own value: the point follows the objective.
  d.edLxMin->setText("5");
  ASSERT_TRUE(d.edLxMinExit());
  // Typing 5 while the objective asks 5.0 stores -1, not 5.0. A different value, such as the 7
  // accepted in a later test, is stored as the point's own.
  EXPECT_EQ(d.ObtenCopia()->iluminanciaRequerida, -1.0);
  d.edGamma->setText("90");
  ASSERT_TRUE(d.edGammaExit());
  // The edit works in degrees and the copy in radians: 90 degrees are stored as pi / 2 and shown
  // again with one decimal.
  EXPECT_NEAR(d.ObtenCopia()->orientacion, 1.5707963, 1e-6);
  EXPECT_EQ(d.edGamma->text().toStdString(), "90.0");
}

TEST_F(EditorPunto, SuperficieHorizontalOVertical) {
  TFormEdPtoSeguridad d(nullptr);
  EXPECT_EQ(d.cbSupPtoSeg->currentIndex(), 0);
  d.cbSupPtoSeg->setCurrentIndex(1);
  d.cbSupPtoSegChange();
  EXPECT_TRUE(EsNormalPuntoVertical(d.ObtenCopia()));
  EXPECT_EQ(d.cbSupPtoSeg->currentIndex(), 1);
  d.cbSupPtoSeg->setCurrentIndex(0);
  d.cbSupPtoSegChange();
  EXPECT_FALSE(EsNormalPuntoVertical(d.ObtenCopia()));
  // Going back to item 0 removes the normal altogether; it does not store an explicit horizontal
  // one.
  EXPECT_FALSE(EsNormalPuntoDefinida(d.ObtenCopia())) << "the objective's surface: nothing of its own";
}

TEST_F(EditorPunto, AceptarConservaElNombreYCancelarNoCambiaNada) {
  {
    // The inner block destroys the cancelled dialog before a second one is built on the same
    // point.
    TFormEdPtoSeguridad d(nullptr);
    d.show();
    d.edH->setText("2,2");
    d.edX->setText("4");
    d.edLxMin->setText("7");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), 2);
    EXPECT_DOUBLE_EQ(punto->x, 2.0);
  }
  TFormEdPtoSeguridad d(nullptr);
  d.show();
  // Each edit is left before the next is typed in (its check runs); Enter in the last one.
  d.edH->setText("2,2");
  ASSERT_TRUE(d.edHExit());
  d.edLxMin->setText("7");
  ASSERT_TRUE(d.edLxMinExit());
  // No exit check is called for x, so the 4.0 below proves that Enter itself runs the pending
  // check before accepting.
  d.edX->setText("4");
  QTest::keyClick(&d, Qt::Key_Return); // every check, then OK
  EXPECT_EQ(d.result(), 1);
  EXPECT_DOUBLE_EQ(punto->x, 4.0);
  EXPECT_DOUBLE_EQ(punto->alturaUso, 2.2);
  EXPECT_DOUBLE_EQ(punto->iluminanciaRequerida, 7.0);
  ASSERT_TRUE(punto->etiqueta.has_value());
  EXPECT_EQ(*punto->etiqueta, "Cuadro de la escalera");
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << "inside the area: no warning";
}

TEST_F(EditorPunto, FueraDelAreaSeAvisaPorTipo) {
  // The area ends at x = 10, so a point at 15 lies outside. Each kind has its own warning text,
  // and the box title is string 26 instead of the 21 used for errors.
  struct Caso {
    int item;
    int cadena;
  } casos[] = {{0, 392}, {1, 476}, {2, 475}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.item);
    LimpiaCajasMostradas();
    TFormEdPtoSeguridad d(nullptr);
    d.cbTipo->setCurrentIndex(c.item);
    d.cbTipoChange();
    d.edX->setText("15");
    ASSERT_TRUE(d.edXExit());
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), 1);
    EXPECT_DOUBLE_EQ(punto->x, 15.0) << "the warning does not undo";
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.cadena, 26)});
  }
}

TEST_F(EditorPunto, UnExtintorConservaSuTipo) {
  // The kind is changed before the dialog is built, because the dialog works on its copy. The
  // combo shows item 0 for an extinguisher too, so OK with the combo untouched must not write the
  // safety kind over it.
  punto->tipo = PUNTO_EXTINTOR;
  TFormEdPtoSeguridad d(nullptr);
  EXPECT_EQ(d.cbTipo->currentIndex(), 0);
  d.bitbtAceptarClick();
  EXPECT_EQ(punto->tipo, PUNTO_EXTINTOR);
}
