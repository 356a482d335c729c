// Point objects and exits of the current plan: rounding, picks in pixels, illuminance checks,
// selections, signage gating, and the exit triangles drawn on a bitmap.
#include "comun/vista_plano_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A fresh project whose current plan shows 0.1 m per pixel with (0, 0) at pixel (100, 200).
class PlanoActual : public ::testing::Test {
protected:
  // Project, plan and selections outlive a single test, so all are reset here. The view is set
  // after ReiniciaPlanoActual because it belongs to the plan just reset. With it, x maps to 100 +
  // 10x and y to 200 - 10y, so plan y grows upwards while pixel y grows downwards.
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    AjustaVentanaPlanoPrueba(Plan(), 0, 20, 20, 0, 404, 204);
    VaciaSeleccionPuntos();
    VaciaSeleccionSalidas();
  }
  Plano *Plan() { return ObtenPlanoActual(); }
  // Creates a point and inserts it in the current plan. Inserted points are left to the plan; a
  // point that is created but never inserted has to be freed by the test.
  PuntoSeguridad *Punto_(int16_t tipo, double x, double y) {
    PuntoSeguridad *p = CreaPuntoSeguridadEnPunto(tipo, x, y);
    EXPECT_EQ(InsertaPuntoSeguridadPlanoActual(p), 0);
    return p;
  }
  // Switches signage on or off for the project. The catalogue information is filled in first in
  // both cases, so the indicator is the only difference between them.
  void Sennalizacion(bool activa) {
    Proyecto *proyecto = ObtenProyecto();
    PonInfoCatalogoProyecto(proyecto, "ESP_100", "", "EUR", 2, 0, 1);
    PonIndicadorSennalizacionProyecto(proyecto, activa ? 1 : 0);
  }
};

// Coordinates are kept to two decimals, on creation and after each move or copy. The height of use
// comes from the plan's point height, except for test points, which take the height of the
// objective's plane.
TEST_F(PlanoActual, PuntosRedondeadosYAlturaDeUso) {
  Plan()->alturaPuntos = 1.2;
  ObtenObjetivoPlanoActual()->alturaPlano = 0.85;
  PuntoSeguridad *p = CreaPuntoSeguridadEnPunto(PUNTO_SEGURIDAD, 1.234, 5.676);
  EXPECT_DOUBLE_EQ(p->x, 1.23);
  EXPECT_DOUBLE_EQ(p->y, 5.68);
  EXPECT_DOUBLE_EQ(p->alturaUso, 1.2);
  EXPECT_EQ(p->iluminanciaRequerida, -1.0);
  EXPECT_EQ(p->iluminanciaCalculada, -1.0);
  PuntoSeguridad *prueba = CreaPuntoSeguridadEnPunto(PUNTO_PRUEBA, 0, 0);
  EXPECT_DOUBLE_EQ(prueba->alturaUso, 0.85);
  LiberaPuntoSeguridad(prueba);
  ASSERT_EQ(InsertaPuntoSeguridadPlanoActual(p), 0);

  SeleccionaSoloPunto(p);
  // 1.23 + 0.004 gives 1.234, which rounds back to 1.23, so a move this small has no effect.
  MuevePuntoSeleccionado(0.004, 0.0);
  EXPECT_DOUBLE_EQ(p->x, 1.23); // rounded after the move
  p->iluminanciaCalculada = 7;
  // 1.23 + 1.006 gives 2.236, rounded to 2.24. The copy starts with -1 as its calculated
  // illuminance, since the value 7 belonged to the other position. It is returned without being
  // inserted, so the test frees it.
  PuntoSeguridad *copia = CopiaPuntoSeleccionadoDesplazado(1.006, 0);
  ASSERT_NE(copia, nullptr);
  EXPECT_DOUBLE_EQ(copia->x, 2.24);
  EXPECT_EQ(copia->iluminanciaCalculada, -1.0);
  LiberaPuntoSeguridad(copia);

  // Two selected: neither move nor copy.
  PuntoSeguridad *q = Punto_(PUNTO_EXTINTOR, 3, 3);
  // Adds q to the selection that already holds p. Move and copy work on exactly one selected
  // point, so with two they do nothing.
  AlternaSeleccionPunto(q);
  MuevePuntoSeleccionado(1, 1);
  EXPECT_DOUBLE_EQ(q->x, 3);
  EXPECT_EQ(CopiaPuntoSeleccionadoDesplazado(1, 1), nullptr);
}

TEST_F(PlanoActual, PuntoEscogidoHastaDiezPixeles) {
  // (0, 0) is pixel (100, 200); 1 m is 10 pixels.
  PuntoSeguridad *a = Punto_(PUNTO_SEGURIDAD, 0, 0);
  PuntoSeguridad *b = Punto_(PUNTO_SEGURIDAD, 0, 0);
  EXPECT_EQ(PasaXPlanoAPantalla(Plan(), 0), 100);
  EXPECT_EQ(PasaYPlanoAPantalla(Plan(), 0), 200);
  EXPECT_EQ(BuscaPuntoEnPixel(110, 200), a); // exactly 10, first of equals
  // 6 pixels across and 8 down make exactly 10, which shows that the distance is measured in a
  // straight line and the limit itself is included.
  EXPECT_EQ(BuscaPuntoEnPixel(106, 208), a); // exactly 10 on a diagonal
  EXPECT_EQ(BuscaPuntoEnPixel(111, 200), nullptr);
  EXPECT_NEAR(DistanciaPixelAPuntoSeguridad(110, 201, a), std::hypot(10, 1), 1e-12);
  EXPECT_EQ(BuscaPuntoEnPixel(110, 201), nullptr); // 10.05 pixels
  (void)b;
  // A null point gives -1, a value no real distance can take.
  EXPECT_EQ(DistanciaPixelAPuntoSeguridad(0, 0, nullptr), -1.0);
}

TEST_F(PlanoActual, RequisitosDeIluminanciaRedondeadosAlCentesimo) {
  struct Caso {
    double requerida, objetivo, calculada;
    bool cumple;
  };
  const Caso casos[] = {
      {5.0, 1.0, 4.996, true},  {5.0, 1.0, 4.994, false}, {-1.0, 5.0, 4.994, false},
      {-1.0, 5.0, 4.996, true}, {-1.0, -1.0, 0.0, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(testing::Message() << c.requerida << " " << c.objetivo << " " << c.calculada);
    ObtenObjetivoPlanoActual()->iluminanciaPuntosSeguridad = c.objetivo;
    PuntoSeguridad *p = Punto_(PUNTO_SEGURIDAD, 0, 0);
    p->iluminanciaRequerida = c.requerida;
    p->iluminanciaCalculada = c.calculada;
    EXPECT_EQ(CompruebaAlturasUsoPuntos(), c.cumple);
    EXPECT_EQ(CuentaPuntosConIluminanciaSuficiente(), c.cumple ? 1 : 0);
    // Removes this round's point, so that the next count and check see only their own.
    SeleccionaSoloPunto(p);
    EXPECT_TRUE(BorraPuntosSeleccionados());
  }
  // Only test points: nothing to check.
  PuntoSeguridad *t = Punto_(PUNTO_PRUEBA, 0, 0);
  t->iluminanciaCalculada = 0.0;
  t->iluminanciaRequerida = 5.0;
  // Despite its name, the function gives the lowest calculated illuminance, as the 3.5 further
  // down shows. Test points are skipped, and -1 means that no other point exists.
  EXPECT_EQ(AlturaUsoMinimaPuntos(), -1.0);
  EXPECT_TRUE(CompruebaAlturasUsoPuntos());
  EXPECT_EQ(CuentaPuntosConIluminanciaSuficiente(), 0);
  PuntoSeguridad *s = Punto_(PUNTO_CUADRO_ELECTRICO, 0, 0);
  s->iluminanciaCalculada = 3.5;
  EXPECT_EQ(AlturaUsoMinimaPuntos(), 3.5);
  EXPECT_EQ(CuentaPuntosSinTest(Plan()->puntosSeguridad), 1);
}

// Boxes are given as left, top, right, bottom with y growing upwards, so the second value is the
// largest y and the fourth the smallest.
TEST_F(PlanoActual, SeleccionCajaYBorradoDePuntos) {
  double caja[4] = {7, 7, 7, 7};
  CajaPuntos(caja);
  EXPECT_EQ(caja[0], 7); // no points: untouched
  EXPECT_FALSE(BorraPuntosSeleccionados());
  ASSERT_NE(ObtenSeleccionPuntos(), nullptr);
  PuntoSeguridad *a = Punto_(PUNTO_SEGURIDAD, 1, 2);
  Punto_(PUNTO_EXTINTOR, 4, -1);
  Punto_(PUNTO_SEGURIDAD, 9, 9);
  // The points (1, 2), (4, -1) and (9, 9) give left 1, top 9, right 9 and bottom -1.
  CajaPuntos(caja);
  EXPECT_EQ(caja[0], 1);
  EXPECT_EQ(caja[1], 9);
  EXPECT_EQ(caja[2], 9);
  EXPECT_EQ(caja[3], -1);
  const double rect[4] = {1, 2, 4, -1}; // borders included
  // Points (1, 2) and (4, -1) lie exactly on corners of the rectangle and are both taken; (9, 9)
  // is outside.
  EXPECT_EQ(SeleccionaSoloPuntosEnRectangulo(rect), 2);
  // Returns how many points were newly selected, so repeating the same rectangle gives 0.
  EXPECT_EQ(SeleccionaPuntosEnRectangulo(rect), 0);
  EXPECT_TRUE(HayPuntoDeTipo(PUNTO_EXTINTOR));
  EXPECT_FALSE(HayPuntoDeTipo(PUNTO_PRUEBA));
  EXPECT_TRUE(BorraPuntosSeleccionados());
  EXPECT_EQ(ListaObtenNumElementos(Plan()->puntosSeguridad), 1);
  EXPECT_FALSE(ListaContienePunto(a, ObtenSeleccionPuntos()));
  EXPECT_EQ(EsPuntoSeguridadEnRectangulo(rect, nullptr), -1);
}

// At map coordinates (millimetres, some 4e9 north) the boxes are those of the objects themselves.
TEST_F(PlanoActual, CajasEnCoordenadasDeMapa) {
  Sennalizacion(true);
  // These y values exceed 2147483647, the largest signed 32-bit integer, so a box that passed
  // through such integers would come out wrong. The first point supplies left and top, the second
  // right and bottom.
  Punto_(PUNTO_SEGURIDAD, 500010000.0, 4000020000.0);
  Punto_(PUNTO_EXTINTOR, 500040000.0, 4000005000.0);
  ASSERT_EQ(InsertaSalidaPlanoActual(CreaSalida(SALIDA_EMERGENCIA, 500000000.0, 4000030000.0)), 0);
  ASSERT_EQ(InsertaSalidaPlanoActual(CreaSalida(SALIDA_HABITUAL, 500050000.0, 4000000000.0)), 0);
  double puntos[4] = {}, salidas[4] = {};
  CajaPuntos(puntos);
  CajaSalidas(salidas);
  EXPECT_EQ(std::vector<double>(puntos, puntos + 4),
            (std::vector<double>{500010000.0, 4000020000.0, 500040000.0, 4000005000.0}));
  EXPECT_EQ(std::vector<double>(salidas, salidas + 4),
            (std::vector<double>{500000000.0, 4000030000.0, 500050000.0, 4000000000.0}));
}

TEST_F(PlanoActual, NormalDelPunto) {
  PuntoSeguridad *p = Punto_(PUNTO_SEGURIDAD, 0, 0);
  double x, y, z;
  EXPECT_FALSE(EsNormalPuntoDefinida(p));
  // A point without a normal of its own answers with the one from the plan's objective; after
  // IniciaNormalPunto it has its own.
  ASSERT_EQ(ObtenNormalPunto(p, &x, &y, &z), 0); // the objective's
  EXPECT_EQ(z, ObtenObjetivoPlanoActual()->normalPuntosSeguridad[2]);
  EXPECT_EQ(IniciaNormalPunto(p, 'v'), 0);
  EXPECT_TRUE(EsNormalPuntoDefinida(p));
  EXPECT_TRUE(EsNormalPuntoVertical(p));
  EXPECT_EQ(IniciaNormalPunto(nullptr, 'h'), -1);
  EXPECT_EQ(ObtenNormalPunto(nullptr, &x, &y, &z), -1);
}

// Exits can be inserted while signage is off, but they can be neither picked nor selected until it
// is on.
TEST_F(PlanoActual, SalidasSoloConSennalizacion) {
  Salida *a = CreaSalida(SALIDA_EMERGENCIA, 0, 0);
  Salida *b = CreaSalida(SALIDA_HABITUAL, 1.0, 0);
  ASSERT_EQ(InsertaSalidaPlanoActual(a), 0);
  ASSERT_EQ(InsertaSalidaPlanoActual(b), 0);
  const double todo[4] = {-5, 5, 5, -5};
  // From x = 0.4, exit a is 4 pixels away and exit b 6, so a is the nearer one.
  const Punto clic{0.4, 0};

  Sennalizacion(false);
  EXPECT_EQ(SeleccionaSoloSalidasEnRectangulo(todo), 0);
  EXPECT_EQ(BuscaSalidaEnPunto(Plan(), &clic), nullptr);

  Sennalizacion(true);
  // 1.5 m is 15 pixels; strictly closer is needed.
  EXPECT_EQ(BuscaSalidaEnPunto(Plan(), &clic), a);
  const Punto medio{0.5, 0};
  EXPECT_EQ(BuscaSalidaEnPunto(Plan(), &medio), a); // equal distance: earlier in the list
  // justo lies exactly 15 pixels from a and is refused; casi, at 14.9 pixels, is accepted. This
  // limit excludes its own value, unlike the 10 pixels for points.
  const Punto justo{-1.5, 0}, casi{-1.49, 0};
  EXPECT_EQ(BuscaSalidaEnPunto(Plan(), &justo), nullptr);
  EXPECT_EQ(BuscaSalidaEnPunto(Plan(), &casi), a);

  EXPECT_EQ(SeleccionaSoloSalidasEnRectangulo(todo), 2);
  PonSalidaActual(a);
  // Emptying the selection returns how many exits it held and also clears the current exit. The
  // selection list itself remains, only empty.
  EXPECT_EQ(VaciaSeleccionSalidas(), 2);
  EXPECT_FALSE(EsSalidaActual(a));
  EXPECT_FALSE(BorraSalidasSeleccionadas());
  EXPECT_NE(ObtenSeleccionSalidas(), nullptr);

  double caja[4] = {};
  CajaSalidas(caja);
  EXPECT_EQ(caja[2], 1.0);
  EXPECT_EQ(CuentaSalidasTipo(Plan(), SALIDA_HABITUAL), 1);
  AlternaSeleccionSalida(a);
  AlternaSeleccionSalida(b);
  EXPECT_TRUE(BorraSalidasSeleccionadas());
  // Without exits the plan has no list any more.
  EXPECT_EQ(CuentaSalidas(Plan()), -1);
  // Counting by type gives 0 when the plan has no list, whereas CuentaSalidas gives -1, so callers
  // must not treat the two results alike.
  EXPECT_EQ(CuentaSalidasTipo(Plan(), SALIDA_HABITUAL), 0);
  double intacta[4] = {3, 3, 3, 3};
  CajaSalidas(intacta);
  EXPECT_EQ(intacta[0], 3);
}

// The editor is supplied as a callback whose result decides the outcome: 1 accepts and marks the
// plan as modified, while the 2 used here leaves it unmarked.
TEST_F(PlanoActual, EditarSalidaPorElEditor) {
  Salida *s = CreaSalida(SALIDA_HABITUAL, 0, 0);
  ASSERT_EQ(InsertaSalidaPlanoActual(s), 0);
  Plan()->modificado = 0;
  int respuesta = 2;
  PonAccionesSalidas({[&](Salida *e) {
    if (respuesta == 1) e->tipo = SALIDA_EMERGENCIA;
    return respuesta;
  }});
  EXPECT_FALSE(EditaSalida(s));
  EXPECT_EQ(Plan()->modificado, 0);
  respuesta = 1;
  EXPECT_TRUE(EditaSalida(s));
  EXPECT_EQ(s->tipo, SALIDA_EMERGENCIA);
  EXPECT_EQ(Plan()->modificado, 1);
  EXPECT_FALSE(EditaSalida(nullptr));
  // The callback holds references to this test's local variables, so it is removed before they go
  // out of scope.
  PonAccionesSalidas({});
}

// Counts the pixels that have exactly this colour; each comparison adds 0 or 1.
int Cuenta(const MapaBits &m, COLORREF color) {
  int n = 0;
  for (int y = 0; y < m.Alto(); ++y)
    for (int x = 0; x < m.Ancho(); ++x) n += m.LeePixel(x, y) == ColorRGB(color);
  return n;
}

TEST_F(PlanoActual, TriangulosDeLasSalidasEnSusColores) {
  // Exit at pixel (150, 150): 5 m right and 5 m up from (0, 0) at (100, 200).
  Salida *s = CreaSalida(SALIDA_EMERGENCIA, 5, 5);
  ASSERT_EQ(InsertaSalidaPlanoActual(s), 0);
  struct Caso {
    bool estilo;
    int32_t tamano;
    COLORREF contorno;
  };
  for (const auto &c : {Caso{false, 14, RGB(0, 0, 0)}, Caso{true, 30, RGB(255, 255, 255)}}) {
    SCOPED_TRACE(c.tamano);
    MapaBits mapa(300, 300);
    ContextoDispositivo &dc = mapa.Contexto();
    dc.RellenaRectangulo({0, 0, 300, 300}, CreaBrochaSolida(RGB(128, 128, 128)));
    POINT p[4];
    // Fills a closed outline: apex, left base, right base and the apex again. For size 14, h is 7
    // and the corners are (150, 143), (143, 157) and (157, 157).
    CalculaSimboloSalida(p, 4, TamanoCuadroSalida(c.estilo), s);
    const int h = c.tamano / 2;
    EXPECT_EQ(p[0].x, 150);
    EXPECT_EQ(p[0].y, 150 - h);
    EXPECT_EQ(p[1].x, 150 - h);
    EXPECT_EQ(p[1].y, 150 + h);
    EXPECT_EQ(p[2].x, 150 + h);
    EXPECT_EQ(p[3].y, p[0].y);
    DibujaSalidas(dc, c.estilo);
    // Blue inside, the outline colour along the base, background outside the triangle.
    EXPECT_EQ(mapa.LeePixel(150, 150 + h / 2), RGB(0, 0, 255));
    EXPECT_EQ(mapa.LeePixel(150, 150 + h), ColorRGB(c.contorno));
    EXPECT_EQ(mapa.LeePixel(150 - h + 1, 150 - h + 1), RGB(128, 128, 128));
    // The triangle covers about half of its square, 98 of 196 pixels for size 14, so a quarter
    // leaves room for the outline.
    EXPECT_GT(Cuenta(mapa, RGB(0, 0, 255)), c.tamano * c.tamano / 4);
    // Green is the colour of the other type of exit, so none may appear here.
    EXPECT_EQ(Cuenta(mapa, RGB(0, 200, 0)), 0);
  }

  // Selected: selection colour, no outline; the dragged one in XOR twice restores the bitmap.
  MapaBits mapa(300, 300);
  ContextoDispositivo &dc = mapa.Contexto();
  dc.RellenaRectangulo({0, 0, 300, 300}, CreaBrochaSolida(RGB(128, 128, 128)));
  Salida *otra = CreaSalida(SALIDA_HABITUAL, 10, 5); // pixel (200, 150)
  ASSERT_EQ(InsertaSalidaPlanoActual(otra), 0);
  AlternaSeleccionSalida(s);
  DibujaSalidas(dc, false);
  EXPECT_EQ(mapa.LeePixel(150, 153), RGB(255, 255, 34));
  EXPECT_EQ(mapa.LeePixel(200, 153), RGB(0, 200, 0));
  // Only the unselected exit has an outline along its base.
  EXPECT_EQ(mapa.LeePixel(150, 157), RGB(128, 128, 128));
  EXPECT_EQ(mapa.LeePixel(200, 157), RGB(0, 0, 0));

  MapaBits limpio(300, 300);
  limpio.Contexto().RellenaRectangulo({0, 0, 300, 300}, CreaBrochaSolida(RGB(128, 128, 128)));
  // The current exit is the one being dragged: it is drawn at the points of arrastre instead of at
  // its own place, while the other exits are drawn as usual.
  PonSalidaActual(s);
  POINT arrastre[4] = {{50, 40}, {40, 60}, {60, 60}, {50, 40}};
  DibujaSalidas(limpio.Contexto(), false, arrastre);
  // (50, 55) lies inside the dragged triangle, whose apex is at (50, 40) and whose base is at y =
  // 60. Its colour depends on the background because of the XOR, so the check is only that it
  // changed.
  EXPECT_NE(limpio.LeePixel(50, 55), RGB(128, 128, 128));
  EXPECT_EQ(limpio.LeePixel(150, 153), RGB(128, 128, 128)); // not drawn in place while dragged
  EXPECT_EQ(limpio.LeePixel(200, 153), RGB(0, 200, 0));     // copy-drawn as every unselected exit
  DibujaSalidas(limpio.Contexto(), false, arrastre);
  EXPECT_EQ(limpio.LeePixel(50, 55), RGB(128, 128, 128));
}

} // namespace
