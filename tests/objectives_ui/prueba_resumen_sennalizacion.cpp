// The signage summary's texts and marks: the five "Señalizar" rows by count, percentage, flag and
// distance objective, the sign-height cell, the vision distance and cone texts and the covered
// areas; then the dialog over a plan with exits, on which its cells read what the rules say.
#include "objectives_ui/form_resumen.h"
#include "objectives_ui/resumen_sennalizacion.h"

#include "../planeditor/plano_editor_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/salida.h"
#include "core/tabla_cadenas.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <numbers>

using namespace plano_editor_prueba;

namespace {

TEST(ResumenSennalizacion, FilasSennalizar) {
  struct Caso {
    const char *caso;
    int32_t n;
    double p;
    bool pedido, recorridos, distancia;
    const char *resultado;
    MarcaSennal objetivo, cumplido;
    bool rojo;
  } casos[] = {
      {"all habitual exits covered", 4, 100.0, true, false, true, "100.0 %", MarcaSennal::OkNegro,
       MarcaSennal::Ok, false},
      {"one of four uncovered", 4, 75.0, true, false, true, "75.0 %", MarcaSennal::OkNegro,
       MarcaSennal::CruzRoja, true},
      {"one of four, no exit distance", 4, 75.0, true, false, false, "--", MarcaSennal::OkNegro,
       MarcaSennal::GuionNegro, false},
      {"routes not fully covered, no distance", 2, 80.0, true, true, false, "80.0 %", MarcaSennal::OkNegro,
       MarcaSennal::CruzRoja, true},
      {"no exit of the kind, asked for", 0, 0.0, true, false, true, "--", MarcaSennal::OkNegro,
       MarcaSennal::GuionNegro, false},
      {"no exit of the kind, not asked", 0, 0.0, false, false, true, "--", MarcaSennal::GuionNegro,
       MarcaSennal::GuionNegro, false},
      {"not asked for: the share in black", 4, 50.0, false, false, true, "50.0 %", MarcaSennal::GuionNegro,
       MarcaSennal::GuionNegro, false},
  };
  for (const Caso &c : casos) {
    const FilaSennalizar f = CalculaFilaSennalizar(c.n, c.p, c.pedido, c.recorridos, c.distancia);
    EXPECT_EQ(f.resultado, c.resultado) << c.caso;
    EXPECT_EQ(f.objetivo, c.objetivo) << c.caso;
    EXPECT_EQ(f.cumplido, c.cumplido) << c.caso;
    EXPECT_EQ(f.rojo, c.rojo) << c.caso;
  }
}

TEST(ResumenSennalizacion, TextosDeLosObjetivos) {
  EXPECT_EQ(TextoAlturaRotulo(2.0, 2.5), "2.00 <= h <= 2.50");
  EXPECT_EQ(TextoAlturaRotulo(2.0, -1.0), "2.00 <=");
  EXPECT_EQ(TextoAlturaRotulo(-1.0, 2.5), "<= 2.50");
  EXPECT_EQ(TextoAlturaRotulo(-1.0, -1.0), "--");
  EXPECT_EQ(GeometriaAlturaRotulo(2.0, 2.5).ancho, 120);
  EXPECT_EQ(GeometriaAlturaRotulo(2.0, 2.5).izquierda, 287);
  EXPECT_EQ(GeometriaAlturaRotulo(2.0, -1.0).ancho, 70);
  EXPECT_EQ(GeometriaAlturaRotulo(2.0, -1.0).izquierda, 312);
  EXPECT_EQ(TextoDistanciaMaxima(15.0), "<= 15.00");
  EXPECT_EQ(TextoDistanciaMaxima(-1.0), "--");
  EXPECT_EQ(TextoMinimo(0.5), " >= 0.50");
  EXPECT_EQ(TextoSuperficieCubierta(12.5, 31.25), "12.5 m²   (40.0 %)");
  EXPECT_EQ(TextoAnguloConoResumen(std::numbers::pi / 4), "45");
  EXPECT_EQ(TextoAnguloConoResumen(-1.0), "--");
  EXPECT_DOUBLE_EQ(SemiAnguloCono(-1.0), std::numbers::pi / 2);
  EXPECT_EQ(MarcaComprobacion(0), MarcaSennal::GuionNegro);
  EXPECT_EQ(MarcaComprobacion(1), MarcaSennal::Ok);
  EXPECT_EQ(MarcaComprobacion(2), MarcaSennal::CruzRoja);

  ObjetivoSennalizacion o;
  o.regla = REGLA_FIJA;
  o.distanciaVisionFija = -1.0;
  EXPECT_EQ(TextoDistanciaVision(o), GestorSennalizacion::ObtenNombreNorma(&o) + " (--)");
  o.distanciaVisionFija = 20.0;
  EXPECT_EQ(TextoDistanciaVision(o), GestorSennalizacion::ObtenNombreNorma(&o) + " (20.00 m.)");
}

class DialogoResumen : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
    o->alturaMinimaRotulo = 2.0;
    o->alturaMaximaRotulo = 2.5;
    o->distanciaSalidaRotulo = -1.0;
    o->anguloCono = -1.0;
  }
  void TearDown() override {
    ObtenGestorSennalizacion().DestruyeTrazador();
    PlanoEditorPrueba::TearDown();
  }
};

TEST_F(DialogoResumen, CeldasDeUnPlanoConSalidasSinRotulos) {
  // Two habitual exits, no sign: nothing covered, and without an exit distance nothing judged.
  for (double x : {2.0, 6.0}) ASSERT_EQ(AnnadeSalidaPlano(Plan(), CreaSalida(SALIDA_HABITUAL, x, 0.0)), 0);
  TFormResumen dialogo(nullptr, 1);
  EXPECT_EQ(dialogo.windowTitle().toStdString(), TextoCadena(1630));
  const TFrameResumSennalizacion_2 &f = *dialogo.FrameResumSennalizacion;
  const auto &habituales = f.ObtenFila(3);
  EXPECT_EQ(habituales.resultado->text().toStdString(), "--");
  EXPECT_EQ(habituales.cumplidoActual, MarcaSennal::GuionNegro);
  EXPECT_EQ(habituales.marcaObjetivoActual, MarcaSennal::OkNegro);
  // No emergency exit: "--" with a dash.
  EXPECT_EQ(f.ObtenFila(4).resultado->text().toStdString(), "--");
  // The sign height in its wide cell; the unset exit distance looks empty and gives the hint.
  const QLabel *altura = f.ObtenFila(10).objetivo;
  EXPECT_EQ(altura->text().toStdString(), "2.00 <= h <= 2.50");
  EXPECT_EQ(altura->width(), 120);
  EXPECT_EQ(altura->x(), 287);
  const QLabel *salida = f.ObtenFila(7).objetivo;
  EXPECT_EQ(salida->text().toStdString(), "--");
  EXPECT_EQ(salida->toolTip().toStdString(), TextoCadena(1657));
  EXPECT_EQ(salida->palette().color(QPalette::Window), QColor(220, 224, 226));
  EXPECT_EQ(altura->palette().color(QPalette::Window), QColor(238, 238, 238));
  // The cone is not set: "--" with the hint, and a fan over a half disc: rays reach the sides.
  EXPECT_EQ(f.ObtenFila(1).objetivo->text().toStdString(), "--");
  EXPECT_EQ(f.ObtenFila(1).objetivo->toolTip().toStdString(), TextoCadena(1657));
  QWidget *cono = f.ObtenPaintBoxCono();
  const QImage imagen = cono->grab().toImage();
  const int yApice = static_cast<int>(0.8 * cono->width()) + 8; // a quarter of the sign below its top
  const QColor evac = [] {
    const COLORREF c = GestorSennalizacion::ObtenColorCategoria("EVAC");
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }();
  int lateral = 0;
  for (int y = yApice - 3; y <= yApice + 1; ++y)
    for (int x = 0; x < 6; ++x) lateral += imagen.pixelColor(x, y) == evac;
  EXPECT_GT(lateral, 0) << "a horizontal ray to the left";
  // Each category's covered area over the plan's surface.
  EXPECT_NE(f.ObtenSuperficie(0)->text().toStdString().find("m²   ("), std::string::npos);
}

} // namespace
