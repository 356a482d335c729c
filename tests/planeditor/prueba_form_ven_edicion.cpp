// The plan window base: the view fitted, zoomed and panned through the plan's own transform, the
// grid step, the pointer readout, the off-screen raster, the colours, the axes and the back buffer.
#include "plano_editor_prueba.h"

#include "calculation/trazador.h"
#include "core/gestor_productos.h"
#include "core/objetivo_iluminacion.h"
#include "core/referencia_catalogo.h"
#include "core/colores_editor.h"
#include "planeditor/form_ven_edicion.h"
#include "core/primitivas_plano.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/destino_registro.h"

#include <QApplication>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// Checks how a window sets the current plan's transform and how what it draws reads it. The
// fixture builds an unparented 404 by 204 window, whose margin of 2 pixels on each side leaves 400
// by 200 pixels for the plan. A test adds elements to the current plan, sets a view in metres,
// drives the window, then reads back the plan's scale and limits, the elements' stored pixels or
// the recorded drawing calls. The transform belongs to the plan and not to the window, so the
// window fitted last decides what Px and Py return.
class VenEdicion : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    // The readout state is reset through the class, not through a window, so it outlives each
    // test's window. Without the reset, a time left by an earlier test could hold back the first
    // reading here.
    TFormVenEdicion::ReiniciaLecturaPuntero();
    ventana = std::make_unique<TFormVenEdicion>(nullptr);
    ventana->resize(404, 204);
    ventana->ActualizaVista();
  }
  void TearDown() override {
    // The window goes before the base fixture is torn down, in the reverse order of SetUp.
    ventana.reset();
    PlanoEditorPrueba::TearDown();
  }
  // The plan point under a pixel.
  static std::pair<double, double> Plano(POINT p) {
    return {PasaXPantallaAPlano(ObtenPlanoActual(), p.x), PasaYPantallaAPlano(ObtenPlanoActual(), p.y)};
  }
  // Takes metres in the order left, top, right, bottom, with the top above the bottom because the
  // plan's y grows upwards. Setting the view alone is not enough: ActualizaVista refits it to the
  // window's pixels.
  void PonVista(double izquierda, double arriba, double derecha, double abajo) {
    PonVentanaVistaPlano(izquierda, arriba, derecha, abajo);
    ventana->ActualizaVista();
  }
  std::unique_ptr<TFormVenEdicion> ventana;
};

// A window whose repaint fills the calculation areas in red.
class VentanaAreas : public TFormVenEdicion {
public:
  using TFormVenEdicion::TFormVenEdicion;
  int pinturas = 0;
  void FormPaint() override {
    ++pinturas;
    // The base paints first and the red is laid over its result; in the other order the silver
    // background would cover the areas.
    TFormVenEdicion::FormPaint();
    DibujaRecintosTipo(ObtenContexto(), RECINTO_AREA, ColorRojo, true, false);
  }
};

} // namespace

// Runs one chain of zooms and pans in which each step starts from the view the previous one left,
// so rounding errors that built up would show in the later steps.
TEST_F(VenEdicion, ZoomYDesplazamientoConservanLaIdaYVuelta) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 40, 20);
  struct Paso {
    const char *nombre;
    int32_t rueda; // wheel steps at the pointer (sign = direction)
    POINT puntero;
    POINT desplazamiento;
  };
  const Paso pasos[] = {
      {"in at the centre", 120, {202, 102}, {0, 0}},  {"in twice off centre", 120, {50, 170}, {0, 0}},
      {"in again", 120, {50, 170}, {0, 0}},           {"out near a corner", -120, {390, 10}, {0, 0}},
      {"pan right and up", 0, {0, 0}, {37, -21}},     {"pan left and down", 0, {0, 0}, {-80, 15}},
      {"out after panning", -120, {120, 60}, {0, 0}},
  };
  // 40 by 20 m over 400 by 200 pixels starts the chain at 0.1 m per pixel, with the same
  // proportions as the window.
  PonVista(0, 20, 40, 0);
  for (const Paso &p : pasos) {
    SCOPED_TRACE(p.nombre);
    const double escala = Plan()->escala;
    if (p.rueda != 0) {
      // The plan point has to be read before the zoom, because Plano uses the transform that
      // ZoomRueda replaces.
      const auto antes = Plano(p.puntero);
      ventana->ZoomRueda(p.rueda, p.puntero);
      EXPECT_NE(Plan()->escala, escala) << "the step was taken";
      const auto despues = Plano(p.puntero);
      // The plan point under the pointer stays under it, to within one pixel.
      EXPECT_NEAR(despues.first, antes.first, Plan()->escala);
      EXPECT_NEAR(despues.second, antes.second, Plan()->escala);
    } else {
      // Keeps the pixel of the plan's origin; a pan must shift it by exactly the given pixels and
      // leave the scale alone.
      const POINT esquina{Px(0), Py(0)};
      ventana->DesplazaVista(p.desplazamiento.x, p.desplazamiento.y);
      EXPECT_DOUBLE_EQ(Plan()->escala, escala);
      EXPECT_EQ(Px(0), esquina.x + p.desplazamiento.x);
      EXPECT_EQ(Py(0), esquina.y + p.desplazamiento.y);
    }
    EXPECT_EQ(ventana->ObtenDireccionY(), Plan()->direccionY);
    // From pixel to plan and back must be exact, at corners, at the centre and at an arbitrary
    // point.
    for (POINT q : {POINT{0, 0}, POINT{17, 199}, POINT{403, 3}, POINT{202, 102}}) {
      const auto [x, y] = Plano(q);
      EXPECT_EQ(ventana->PasaXAPantalla(x), q.x);
      EXPECT_EQ(ventana->PasaYAPantalla(y), q.y);
    }
    // From plan to pixel and back may lose up to one pixel, since pixels are whole numbers; escala
    // is that pixel's size in metres.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{13.37, 7.5}, std::pair{40.0, 20.0}}) {
      const auto [x2, y2] = Plano(POINT{Px(x), Py(y)});
      EXPECT_NEAR(x2, x, Plan()->escala);
      EXPECT_NEAR(y2, y, Plan()->escala);
    }
    // The elements' pixels follow every change of the view.
    const Recinto *r = static_cast<Recinto *>(Plan()->recintos->primero->elemento);
    EXPECT_EQ(r->pixeles[0].x, Px(0));
    EXPECT_EQ(r->pixeles[0].y, Py(0));
  }
}

// A wheel step changes the width by a tenth, 20 m becoming 18 or 22, but by no less than a whole
// metre: 7 m becomes 6, not 6.3. A wheel value of 0 leaves the view as it was.
TEST_F(VenEdicion, ZoomDeLaRuedaPorMetrosEnterosYSusLimites) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
  struct Caso {
    double ancho;
    int32_t rueda;
    double anchoNuevo;
  };
  for (const Caso c : {Caso{20, 120, 18}, Caso{7, 120, 6}, Caso{20, -120, 22}, Caso{20, 0, 20}}) {
    // A height of half the width matches the 400 by 200 pixels, so the fit has nothing to adjust
    // and the widths can be compared directly.
    PonVista(0, c.ancho / 2, c.ancho, 0);
    ventana->ZoomRueda(c.rueda, POINT{202, 102});
    EXPECT_DOUBLE_EQ(Plan()->vistaDerecha - Plan()->vistaIzquierda, c.anchoNuevo)
        << c.ancho << " " << c.rueda;
    EXPECT_DOUBLE_EQ((Plan()->vistaArriba - Plan()->vistaAbajo) * 2, c.anchoNuevo) << "in proportion";
  }
  // A view of 1 m or less cannot lose a whole metre.
  PonVista(0, 0.5, 0.9, 0);
  ventana->ZoomRueda(120, POINT{202, 102});
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha, 0.9);

  // Zooming out stops once the content is 30 pixels wide or less.
  PonVista(0, 200, 400, 0); // 20 m over 400 pixels: 20 pixels
  // At 1 m per pixel the 20 m rectangle takes 20 pixels, below the limit of 30, so the step is
  // refused and the view stays at 400 m.
  ventana->ZoomRueda(-120, POINT{202, 102});
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha, 400.0);
  PonVista(0, 125, 250, 0); // 32 pixels
  // 250 m over 400 pixels is 0.625 m per pixel, which makes the rectangle 32 pixels wide: the step
  // is still allowed and adds a tenth, 25 m.
  ventana->ZoomRueda(-120, POINT{202, 102});
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha - Plan()->vistaIzquierda, 275.0);

  // Zooming in stops once 0.1 m spans 100 pixels or more.
  ventana->resize(2004, 204);
  PonVista(0, 0.1, 1.5, 0); // 0.1 m over 133 pixels
  // The view is only 0.1 m high so that the width decides the scale: 1.5 m over 2000 pixels is
  // 0.00075 m per pixel, against 0.1 m over 200 pixels, 0.0005.
  ventana->ZoomRueda(120, POINT{1000, 102});
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha - Plan()->vistaIzquierda, 1.5);
  PonVista(0, 0.1, 3, 0); // 0.1 m over 66 pixels
  // A tenth of 3 m would be 0.3 m, so the step takes its minimum of one metre and leaves 2 m.
  ventana->ZoomRueda(120, POINT{1000, 102});
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha - Plan()->vistaIzquierda, 2.0);
}

// The step grows with the metres each pixel covers. At 20 m a step of 1 m spans 50 pixels, at 400
// m one of 10 m spans 25, and at 2000 m one of 25 m spans 12.5.
TEST_F(VenEdicion, PasoDeLaReticulaSegunElAncho) {
  ventana->resize(1004, 204);
  struct Caso {
    double metros;
    double paso;
  };
  for (const Caso c : {Caso{20, 1}, Caso{400, 10}, Caso{2000, 25}, Caso{4000, 10025}}) {
    PonVista(0, 1, c.metros, 0);
    EXPECT_DOUBLE_EQ(ventana->ObtenPasoReticula(), c.paso) << c.metros << " m over 1000 pixels";
  }
}

TEST_F(VenEdicion, AjusteEnUnRectanguloConLaYHaciaArriba) {
  PonVista(0, 10, 10, 0);
  RECT pagina{100, 500, 300, 300}; // a page whose y grows upwards
  // The rectangle is changed in place: the caller gets it back without the margin. Its top, 500,
  // is greater than its bottom, 300, and that is what turns the y direction to -1.
  ventana->AjustaVistaRectangulo(&pagina);
  EXPECT_EQ(ventana->ObtenDireccionY(), -1);
  EXPECT_EQ(pagina, (RECT{102, 498, 298, 302})) << "shrunk by the margin";
  EXPECT_GT(Py(10), Py(0)) << "the top of the plan has the larger row";
  EXPECT_EQ(Px(0), 100);
  // Fitting to the client area again brings back the screen's direction, where y grows downwards.
  ventana->AjustaVistaCliente();
  EXPECT_EQ(ventana->ObtenDireccionY(), 1);
  EXPECT_LT(Py(10), Py(0));
}

TEST_F(VenEdicion, LecturaDelPunteroCadaMasDeCienMilisegundos) {
  std::vector<std::pair<std::string, int32_t>> escritos;
  ServiciosEditorPlano s;
  s.hayBarraEstado = [] { return true; };
  // The callback writes into a local vector through a reference, so it must not stay installed
  // after the test ends.
  s.ponTextoBarraEstado = [&](const std::string &t, int32_t panel) { escritos.emplace_back(t, panel); };
  PonServiciosEditorPlano(s);
  PonVista(0, 10, 20, 0);
  // The third argument is the time in milliseconds. The view has 0.05 m per pixel, so 2.5 and 7.25
  // fall on whole pixels and are read back without rounding.
  ventana->FormMouseMove(Px(2.5), Py(7.25), 1000);
  ASSERT_EQ(escritos.size(), 2u);
  EXPECT_EQ(escritos[0], (std::pair<std::string, int32_t>{"x = 2.50", 0}));
  EXPECT_EQ(escritos[1], (std::pair<std::string, int32_t>{"y = 7.25", 1}));
  ventana->FormMouseMove(10, 10, 1100);
  EXPECT_EQ(escritos.size(), 2u) << "exactly 100 ms is too early";
  // The refused call at 1100 did not restart the wait: 1101 is counted from the reading at 1000,
  // so another pair of texts is written.
  ventana->FormMouseMove(10, 10, 1101);
  EXPECT_EQ(escritos.size(), 4u);
  // Empty services stand for an editor without a status bar, and also replace the callbacks that
  // refer to the local vector.
  PonServiciosEditorPlano({});
  ventana->FormMouseMove(10, 10, 5000);
  EXPECT_EQ(escritos.size(), 4u) << "no status bar";
}

TEST_F(VenEdicion, TrazadorSoloConRecintosYPixelesDeLaVentana) {
  // With no enclosure in the plan the result is 2 and no tracer is left; 0 means that one was
  // created.
  EXPECT_EQ(ventana->CreaTrazador(), 2u);
  EXPECT_EQ(ventana->ObtenTrazador(), nullptr);
  Recinto *r = AnnadeRectangulo(RECINTO_AREA, 1, 1, 9, 9);
  PonVista(0, 10, 10, 0);
  ASSERT_EQ(ventana->CreaTrazador(), 0u);
  Trazador *t = ventana->ObtenTrazador();
  ASSERT_NE(t, nullptr);
  // The tracer works on its own 600 by 800 raster. Building it needs another mapping, so the
  // elements' pixels have to be put back to the window's afterwards.
  EXPECT_EQ(t->Ancho(), 600);
  EXPECT_EQ(t->Alto(), 800);
  EXPECT_TRUE(t->EstaEnRecintos(5, 5));
  EXPECT_FALSE(t->EstaEnRecintos(9.5, 5));
  EXPECT_EQ(r->pixeles[0].x, Px(1)) << "the window's mapping is back";
  EXPECT_EQ(r->pixeles[0].y, Py(1));
  ventana->DestruyeTrazador();
  EXPECT_EQ(ventana->ObtenTrazador(), nullptr);
}

// The limits come in the order left, top, right, bottom. The point at (12, -1) extends the
// rectangle's right and bottom sides. The margin is 5 % of the 12 m width, 0.6 m, and is applied
// to the height too.
TEST_F(VenEdicion, LimitesDelPlanoConPuntos) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 5);
  AnnadePunto(PUNTO_SEGURIDAD, 12, -1);
  double r[4];
  ventana->ObtenLimitesPlano(r);
  EXPECT_DOUBLE_EQ(r[0], 0);
  EXPECT_DOUBLE_EQ(r[1], 5);
  EXPECT_DOUBLE_EQ(r[2], 12);
  EXPECT_DOUBLE_EQ(r[3], -1);
  ventana->ObtenVentanaConMargen(r);
  EXPECT_DOUBLE_EQ(r[0], -0.6) << "5 % of the width on every side";
  EXPECT_DOUBLE_EQ(r[1], 5.6);
  EXPECT_DOUBLE_EQ(r[3], -1.6);
}

TEST_F(VenEdicion, ColoresDeNivelesIndicesYReferencias) {
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  o->iluminanciaPlano = 10;
  o->minimoRecorridos = 1;
  o->iluminanciaPuntosSeguridad = 5;
  struct Caso {
    double nivel;
    COLORREF color;
  };
  // COLORREF holds blue, green and red from high to low, so 0x0000FF is red. The first three
  // levels equal the objectives set above; zero and negative levels are black.
  for (const Caso c : {Caso{10, 0x00FFFF}, Caso{1, 0x00FF00}, Caso{5, 0x0000FF}, Caso{20, 0x00C000},
                       Caso{2, 0xC00000}, Caso{0.5, 0xAE83BF}, Caso{0, ColorNegro}, Caso{-3, ColorNegro}})
    EXPECT_EQ(ventana->ColorNivelIsolux(c.nivel), c.color) << c.nivel;
  // Once the plane objective is no longer 10, that level loses its own colour and takes the first
  // indexed one.
  o->iluminanciaPlano = -1;
  EXPECT_EQ(ventana->ColorNivelIsolux(10), ventana->ColorIndice(0));
  EXPECT_EQ(ventana->ColorIndice(13), ventana->ColorIndice(0));
  EXPECT_EQ(ventana->ColorIndice(5), ventana->ColorIndice(4)) << "the fifth and sixth are alike";

  Lista *refs = ListaCrea();
  ListaPonDestructor(refs, LiberaReferenciaCatalogo);
  for (int i = 0; i < 14; ++i) {
    auto *r = new ReferenciaCatalogo;
    r->Referencia = "REF" + std::to_string(i);
    // With REF1 skipped, REF0 takes position 0, REF2 position 1 and REF13 position 12, which wraps
    // round the 12 colours to 0.
    r->Utilizados = i == 1 ? 0 : 1; // the second is not in use and does not count
    ListaAnnade(refs, r);
  }
  PonListaReferencias(refs);
  ReferenciaCatalogo k;
  k.Referencia = "ref13"; // the 13th in use, found without regard to case
  EXPECT_EQ(ventana->ColorReferencia(&k, 1), ColoresReferencia[0]);
  k.Referencia = "REF2";
  EXPECT_EQ(ventana->ColorReferencia(&k, 1), ColoresReferencia[1]);
  EXPECT_EQ(ventana->ColorReferencia(&k, 0), ColorNegro) << "colouring off";
  k.Codigos = "C-1";
  // No entry matches, so the count runs past the 13 references in use and gives position 13.
  EXPECT_EQ(ventana->ColorReferencia(&k, 1), ColoresReferencia[13 % 12])
      << "a code never matches a reference without one";
  EXPECT_EQ(ventana->ColorReferencia(nullptr, 1), ColorNegro);
}

TEST_F(VenEdicion, EjesConMarcasYEtiquetas) {
  struct Caso {
    double desde, hasta; // content in both axes
    std::vector<std::string> etiquetas;
  };
  const Caso casos[] = {
      // With margins -1 .. 21: ticks at 0, 10, 20; no separate origin label.
      {0, 20, {"Y (m.)", "X (m.)", "0.0", "20.0", "0.0", "20.0"}},
      // -12.55 .. 21.55: the first value is -10, so "0.0" is added at the origin.
      {-11, 20, {"Y (m.)", "X (m.)", "-10.0", "20.0", "0.0", "-10.0", "20.0", "0.0"}},
  };
  for (const Caso &c : casos) {
    // Project and plan are emptied for each case, otherwise the first rectangle would still count
    // in the second one's limits.
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    AnnadeRectangulo(RECINTO_AREA, c.desde, c.desde, c.hasta, c.hasta);
    double v[4];
    ventana->ObtenVentanaConMargen(v);
    PonVista(v[0], v[1], v[2], v[3]);
    ASSERT_DOUBLE_EQ(ventana->ObtenPasoReticula(), 10.0);
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    ventana->DibujaEjes(dc, false);
    std::vector<std::string> textos;
    int largas = 0, cortas = 0;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.operacion == "Texto") textos.push_back(l.texto);
      if (l.operacion == "Linea") {
        const int32_t largo =
            std::abs(l.puntos[1].x - l.puntos[0].x) + std::abs(l.puntos[1].y - l.puntos[0].y);
        largas += largo == 16;
        cortas += largo == 8;
      }
    }
    // The calls are recorded in drawing order, so this compares the order of the labels as well as
    // their text.
    EXPECT_EQ(textos, c.etiquetas);
    EXPECT_EQ(largas, 2) << "one long tick at 0 on each axis";
    // From 0 there are short ticks at 10 and 20 on each axis, 4 in all; from -11 there is one more
    // at -10, which makes 6.
    EXPECT_EQ(cortas, c.desde < 0 ? 6 : 4);
    EXPECT_EQ(dc.ObtenPluma(), Pluma{}) << "state restored";
  }
}

TEST_F(VenEdicion, PintaEnElBuferYPresentaSinRepintar) {
  VentanaAreas v(nullptr);
  v.resize(204, 204);
  v.show();
  // Lets the events caused by showing the window run before the paint count is taken.
  QApplication::processEvents();
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  v.ActualizaVista();
  // Taken after ActualizaVista, which also makes Px and Py follow this window and not the
  // fixture's.
  const int antes = v.pinturas;
  QImage imagen = v.grab().toImage();
  EXPECT_EQ(v.pinturas, antes + 1);
  EXPECT_EQ(imagen.pixel(Px(2.5), Py(2.5)) & 0xFFFFFF, 0xFF0000u) << "red in Qt's 0xRRGGBB";
  EXPECT_EQ(imagen.pixel(Px(6), Py(6)) & 0xFFFFFF, 0xC0C0C0u) << "the window's silver";

  // Feedback drawn into the window's context is shown without a repaint.
  DibujaLineaPantalla(v.ObtenContexto(), ColorGris, POINT{Px(6), 0}, POINT{Px(6), 203}, R2_XORPEN);
  v.Presenta();
  imagen = v.grab().toImage();
  EXPECT_EQ(v.pinturas, antes + 1);
  EXPECT_EQ(imagen.pixel(Px(6), Py(6)) & 0xFFFFFF, 0xC0C0C0u ^ 0x828282u);
  // The line lives only in the back buffer, so a full repaint, which starts from the plan, removes
  // it.
  v.Invalida();
  imagen = v.grab().toImage();
  EXPECT_EQ(v.pinturas, antes + 2);
  EXPECT_EQ(imagen.pixel(Px(6), Py(6)) & 0xFFFFFF, 0xC0C0C0u) << "a repaint draws everything again";
}

// A second hint replaces the first without hiding it in between, and hiding twice must do no harm.
TEST_F(VenEdicion, PistaSeMuestraYSeOculta) {
  ventana->MuestraPista("Distancia 3.00 m");
  EXPECT_TRUE(ventana->HayPista());
  ventana->MuestraPista("otra");
  EXPECT_TRUE(ventana->HayPista());
  ventana->OcultaPista();
  EXPECT_FALSE(ventana->HayPista());
  ventana->OcultaPista();
}
