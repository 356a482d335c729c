// The signage objectives frame: its checks, the placeholder "Ninguna" that stores no objective and
// the drawing of the viewing cone.
#include "objetivos_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "platform/colores.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <string>
#include <vector>

namespace {

// These cases drive TFrameObjSenalizacion through the same steps as the lighting frame: load,
// edit, then read or save. The signage objective may also be absent, so a null pointer is a legal
// state that can be loaded, saved and returned to on cancel. One case needs no editing at all and
// checks the pixels that the cone box paints.
class FrameObjSenalizacionPrueba : public ObjetivosPrueba {
protected:
  // A frame editing the project's signage objective, its standards combo visible.
  void Prepara(TFrameObjSenalizacion &f) {
    // The project's objective is loaded here, so a test must set it up before calling this helper.
    // Edit mode comes last, and typing can start right after it.
    f.cbNormativas->setVisible(true);
    f.MuestraObjetivo(ObtenProyecto()->objetivoSennalizacion, MODO_OBJETIVO_PROYECTO);
    f.show();
    QTest::mouseClick(f.bitbtModif, Qt::LeftButton);
  }
};

} // namespace

// The angle is typed in degrees and stored in radians. 180 itself is accepted and 180.5 is not; a
// negative angle gets a different message from one that is too large; an empty field is stored as
// -1.0 without any conversion.
TEST_F(FrameObjSenalizacionPrueba, AnguloDelConoEntreCeroY180) {
  struct Caso {
    const char *texto;
    int cadena; // the message shown, 0 none
    // For the accepted rows this is the typed angle times pi/180: 30 gives 0.5236 and 45.5 gives
    // about 0.7941. Refused rows do not use it.
    double radianes;
  } casos[] = {{"180", 0, 3.14159265358}, {"180.5", 1428, 0}, {"-5", 1430, 0},
               {"30", 0, 0.5235987756},   {"", 0, -1.0},      {"45,5", 0, 45.5 * 0.01745329251994}};
  // One objective serves all the rows, because LeeValores changes only the copy edited by the
  // frame and not the project.
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObtenProyecto()->objetivoSennalizacion->nombre = "Propio";
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    TFrameObjSenalizacion f;
    Prepara(f);
    Escribe(f.edAnguloMaxConoVision, c.texto);
    LimpiaCajasMostradas();
    const int r = f.LeeValores();
    if (c.cadena) {
      EXPECT_EQ(r, GUARDA_OBJETIVO_RECHAZADO);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(c.cadena));
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ORBEL");
      // This is asked after the box count, so it cannot disturb that count.
      EXPECT_FALSE(f.SonValoresCorrectos());
    } else {
      ASSERT_EQ(r, GUARDA_OBJETIVO_OK);
      // The expected constants are written with 10 or 11 decimals, so a small tolerance is needed
      // instead of exact equality.
      EXPECT_NEAR(f.ObtenObjetivoEditado()->anguloCono, c.radianes, 1e-9);
    }
  }
  // 30 degrees are shown again as 30.
  ObtenProyecto()->objetivoSennalizacion->anguloCono = 0.5235987756;
  TFrameObjSenalizacion f;
  f.MuestraObjetivo(ObtenProyecto()->objetivoSennalizacion, MODO_OBJETIVO_PROYECTO);
  // The stored constant is slightly more than pi/6 and converts back to about 30.0000000001
  // degrees, so the text must be rounded to read "30".
  EXPECT_EQ(f.edAnguloMaxConoVision->text().toStdString(), "30");
}

// The fixed viewing distance has a meaning only under REGLA_FIJA. Under another rule its field is
// hidden and the value is stored as -1.0.
TEST_F(FrameObjSenalizacionPrueba, DistanciaFijaSoloConLaReglaFija) {
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObtenProyecto()->objetivoSennalizacion->nombre = "Propio";
  TFrameObjSenalizacion f;
  Prepara(f);
  // The rule constant is used directly as the combo index, so the items must stay in the order of
  // the constants. The handler is then called by hand to update the frame.
  f.cbDistVision->setCurrentIndex(REGLA_FIJA);
  f.cbDistVisionChange();
  EXPECT_FALSE(f.edDistVision_KTE->isHidden());
  Escribe(f.edDistVision_KTE, "");
  ASSERT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  // Even under the fixed rule an empty distance is accepted, as "no value".
  EXPECT_EQ(f.ObtenObjetivoEditado()->distanciaVisionFija, -1.0);
  Escribe(f.edDistVision_KTE, "12,5");
  ASSERT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(f.ObtenObjetivoEditado()->distanciaVisionFija, 12.5);
  f.cbDistVision->setCurrentIndex(REGLA_CTE);
  f.cbDistVisionChange();
  EXPECT_TRUE(f.edDistVision_KTE->isHidden());
  ASSERT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  // The 12.5 typed under the fixed rule does not survive the change of rule.
  EXPECT_EQ(f.ObtenObjetivoEditado()->distanciaVisionFija, -1.0);
  EXPECT_EQ(f.ObtenObjetivoEditado()->regla, static_cast<uint32_t>(REGLA_CTE));
}

// Choosing "Ninguna" and saving leaves a null pointer, not an objective with that name. The
// project's save passes it on to a plan that follows the project, and the plan's own save does the
// same for the plan alone.
TEST_F(FrameObjSenalizacionPrueba, NingunaNoGuardaObjetivoEnElProyectoNiEnElPlano) {
  AnnadeNormativaSennal("EN 1838", REGLA_EN1838);
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObtenProyecto()->objetivoSennalizacion->nombre = "EN 1838";
  ObtenProyecto()->objetivoSennalizacion->regla = REGLA_EN1838;
  Plano *plano = ObtenPlanoActual();
  plano->sigueObjetivoSennalizacionProyecto = 1;
  // The plan starts with an objective, so finding it null later proves that the project's save
  // reached it.
  plano->objetivoSennalizacion = CopiaObjetivoSennalizacion(ObtenProyecto()->objetivoSennalizacion);
  TFrameObjSenalizacion f;
  Prepara(f);
  const int ninguna = f.cbNormativas->findText(QStringLiteral("Ninguna"));
  ASSERT_GE(ninguna, 0);
  f.cbNormativas->setCurrentIndex(ninguna);
  f.cbNormativasChange();
  ASSERT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(ObtenProyecto()->objetivoSennalizacion, nullptr);
  EXPECT_EQ(plano->objetivoSennalizacion, nullptr); // the plan follows the project
  EXPECT_EQ(f.ObtenObjetivoGuardado(), nullptr);
  // Cancelling returns to the saved state, which is now no objective at all. The frame must show
  // that without reading through the null pointer: both combos on "Ninguna", the angle as 0 and
  // the distance empty.
  f.bitbtCancelarClick();
  EXPECT_EQ(f.cbNormativas->currentText().toStdString(), "Ninguna");
  EXPECT_EQ(f.cbDistVision->currentText().toStdString(), "Ninguna");
  EXPECT_EQ(f.edAnguloMaxConoVision->text().toStdString(), "0");
  EXPECT_TRUE(f.edDistMaxSennales->text().isEmpty());

  // The plan's own save stores none too, and the plan stops following.
  TFrameObjSenalizacion g;
  g.cbNormativas->setVisible(true);
  // The project's save above cleared the plan's objective. It is filled again from the list, or
  // the null check at the end would hold even if this save did nothing.
  plano->objetivoSennalizacion = CopiaObjetivoSennalizacion(
      BuscaObjetivoSennalizacion(ObtenConfiguracionGeneral()->normativasSennalizacion, "EN 1838"));
  g.MuestraObjetivo(plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO);
  g.PonModoEdicion(true);
  g.cbNormativas->setCurrentIndex(g.cbNormativas->findText(QStringLiteral("Ninguna")));
  g.cbNormativasChange();
  ASSERT_EQ(g.GuardaObjetivoPlano(), GUARDA_OBJETIVO_OK);
  EXPECT_EQ(plano->objetivoSennalizacion, nullptr);
  // The flag was still 1 from the setup. Having no objective is also a choice of the plan's own,
  // so it falls to 0.
  EXPECT_EQ(plano->sigueObjetivoSennalizacionProyecto, 0);
}

TEST_F(FrameObjSenalizacionPrueba, NombreRechazadoDejaElProyectoComoEstaba) {
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObtenProyecto()->objetivoSennalizacion->nombre = "Propio";
  TFrameObjSenalizacion f;
  f.MuestraObjetivo(ObtenProyecto()->objetivoSennalizacion, MODO_OBJETIVO_PROYECTO);
  f.PonModoEdicion(true);
  f.edNombre->clear();
  // 33 is a valid distance, so only the cleared name can cause the refusal.
  Escribe(f.edDistMaxSennales, "33");
  EXPECT_EQ(f.GuardaObjetivoProyecto(), GUARDA_OBJETIVO_RECHAZADO);
  // -1.0 is the unset distance of the default objective, so the typed 33 never reached the
  // project.
  EXPECT_EQ(ObtenProyecto()->objetivoSennalizacion->distanciaEntreLuminariasRotulo, -1.0);
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
}

// The test works out the tip and the radius of the cone from the widget geometry, then samples the
// painted box at the angles where rays must and must not be. It depends on the proportions used
// for the painting, so a change in those has to be repeated here.
TEST_F(FrameObjSenalizacionPrueba, ElConoSeDibujaConOnceRayosDelColorEvac) {
  const COLORREF evac = GestorSennalizacion::ObtenColorCategoria("EVAC");
  // A COLORREF keeps red in its lowest byte, unlike the packed value of a QColor, so the three
  // channels are taken out one by one.
  const QColor colorEvac(GetRValue(evac), GetGValue(evac), GetBValue(evac));
  TFrameObjSenalizacion f;
  // No objective is needed, because the cone is drawn from the text of the angle field.
  f.MuestraObjetivo(nullptr, MODO_OBJETIVO_PROYECTO);
  // The size is fixed and the frame shown before the geometry is read, so that the positions are
  // those of the final layout.
  f.resize(420, 760);
  f.show();
  const QRect img = f.imgAnguloConoVision->geometry();
  const QRect pb = f.pbAnguloMaxConoVision->geometry();
  // The tip lies at half the width and a quarter of the height of the image, moved into the
  // coordinates of the paint box. With an image at left 100 and 50 wide and a box at left 90, x is
  // 100 + 25 - 90 = 35 and the radius is 0.8 * 50 = 40.
  const double x = std::lround(img.left() + 0.5 * img.width() - pb.left());
  const double y = std::lround(img.top() + 0.25 * img.height() - pb.top());
  const double r = std::lround(0.8 * img.width());
  // Whether the colour lies on the pixel or a neighbour (a drawn line is one pixel wide).
  auto hay = [](const QImage &im, double px, double py, QColor color) {
    const int cx = static_cast<int>(std::lround(px)), cy = static_cast<int>(std::lround(py));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (im.valid(cx + dx, cy + dy) && QColor(im.pixel(cx + dx, cy + dy)) == color) return true;
    return false;
  };
  const double grados = 3.14159265358979 / 180.0;
  struct Caso {
    const char *angulo;
    // An empty angle is drawn like 180 degrees, hence 90 here.
    double medio; // half angle, degrees
  } casos[] = {{"180", 90.0}, {"", 90.0}, {"100", 50.0}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.angulo);
    f.edAnguloMaxConoVision->setText(QString::fromLatin1(c.angulo));
    // grab() paints the box at that moment, so the new angle is seen without waiting for a paint
    // event.
    const QImage im = f.pbAnguloMaxConoVision->grab().toImage();
    // Five steps on each side of the axis cover the half angle: 90 / 5 = 18 degrees between rays
    // for 180, and 50 / 5 = 10 for 100.
    const double paso = c.medio / 5.0;
    int rayos = 0;
    for (int i = -5; i <= 5; ++i) {
      const double a = i * paso * grados;
      // Angles are measured from straight up, and y grows downwards, hence the minus sign. With i
      // = 0 the point is directly above the tip; with i = 5 and a half angle of 90 it is level
      // with the tip on the right. Three quarters of the radius is well inside the ray.
      if (hay(im, x + std::sin(a) * 0.75 * r, y - std::cos(a) * 0.75 * r, colorEvac)) ++rayos;
      // Between two rays, and beyond the last one, the box stays black.
      const double entre = (i + 0.5) * paso * grados;
      // Eleven rays leave ten gaps, so i = 5 has none after it. For 180 degrees the last gap is
      // sampled at 4.5 * 18 = 81 degrees.
      if (i < 5) {
        EXPECT_EQ(QColor(im.pixel(std::lround(x + std::sin(entre) * 0.75 * r),
                                  std::lround(y - std::cos(entre) * 0.75 * r))),
                  QColor(Qt::black));
      }
    }
    EXPECT_EQ(rayos, 11);
    // Nothing beyond the rays' length.
    EXPECT_FALSE(hay(im, x, y - r - 4, colorEvac));
  }
}

// Typed values that are no finite measure, or beyond any measure, are refused in every field with
// its message (the cone angle's own bound still applies to the rest), and nothing of them
// reaches the objective being edited.
TEST_F(FrameObjSenalizacionPrueba, ValoresNoFinitosOFueraDeRangoSeRechazanEnCadaCampo) {
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  ObtenProyecto()->objetivoSennalizacion->nombre = "Propio";
  TFrameObjSenalizacion f;
  Prepara(f);
  // The fixed rule is needed for edDistVision_KTE to be read; under another rule its text would
  // not count.
  f.cbDistVision->setCurrentIndex(REGLA_FIJA);
  f.cbDistVisionChange();
  // The fields are read once before the snapshot, so it already holds what they say and a later
  // difference can come only from a refused text.
  ASSERT_EQ(f.LeeValores(), GUARDA_OBJETIVO_OK);
  const ObjetivoSennalizacion *o = f.ObtenObjetivoEditado();
  // The lambda reads through o at each call, so it gives the current values, while antes keeps the
  // first ones. This relies on the frame keeping the same edited object between reads.
  const auto valores = [o] {
    return std::vector<double>{o->distanciaPuntoSeguridadRotulo, o->distanciaEntreLuminariasRotulo,
                               o->distanciaSalidaRotulo,         o->distanciaVisionFija,
                               o->alturaMaximaRotulo,            o->alturaMinimaRotulo,
                               o->distanciaTecho,                o->iluminanciaRotuloExterno,
                               o->anguloCono};
  };
  const std::vector<double> antes = valores();
  QLineEdit *TFrameObjSenalizacion::*const campos[] = {
      &TFrameObjSenalizacion::edDistVision_KTE,         &TFrameObjSenalizacion::edAnguloMaxConoVision,
      &TFrameObjSenalizacion::edDistMaxH_Salida_Sennal, &TFrameObjSenalizacion::edDistMaxH_PSeguridad_Sennal,
      &TFrameObjSenalizacion::edDistMaxSennales,        &TFrameObjSenalizacion::edAlturaMaxColocacionRotulo,
      &TFrameObjSenalizacion::edAlturaMinColocacionRotulo,
      &TFrameObjSenalizacion::edAlturaMinTechoBordeInferiorRotulo,
      &TFrameObjSenalizacion::edLuxMinEnRotulosIlumExt};
  for (QLineEdit *TFrameObjSenalizacion::*campo : campos)
    for (const char *texto : {"inf", "-inf", "1e999", "nan", "infinity", "1e300", "2e12", "5abc"}) {
      SCOPED_TRACE(texto);
      // The text is kept and put back at the end of each turn, so that a single bad field is
      // behind each message.
      const std::string anterior = (f.*campo)->text().toStdString();
      Escribe(f.*campo, texto);
      LimpiaCajasMostradas();
      EXPECT_EQ(f.LeeValores(), GUARDA_OBJETIVO_RECHAZADO);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      // For the angle, 1e300 and 2e12 are still readable numbers above 180, so they get the same
      // message as 180.5. In the other fields, and for the remaining texts, the general message
      // appears.
      const bool anguloGrande = campo == &TFrameObjSenalizacion::edAnguloMaxConoVision &&
                                (std::string(texto) == "1e300" || std::string(texto) == "2e12");
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(anguloGrande ? 1428 : 1430));
      EXPECT_EQ(valores(), antes);
      Escribe(f.*campo, anterior.c_str());
    }
}
