// The XY graph drawn on the recording back end: the plot inset by the margin, the curve through
// its samples with the parts at or below the minimum level in the second colour, the arrow head,
// the minimum-level line, the ticks and labels of both axes, the titles and the average label.
#include "core/graf_xy.h"

#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kCurva = 0x02A00000, kBajo = 0x02000080, kRojo = 0x020000FF;

double Doble(double x) { return 2.0 * x; }

// y = 2x with no value (-1) from 4 to 6 and again at the last sample.
double DobleConHueco(double x) { return (x >= 3.5 && x < 6.5) || x > 9.25 ? -1.0 : 2.0 * x; }

bool Igual(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

struct Dibujo {
  DestinoRegistro registro;
  ContextoDispositivo dc{registro};

  std::vector<LlamadaDibujo> Lineas(COLORREF color) const {
    std::vector<LlamadaDibujo> r;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Linea" && l.color == color) r.push_back(l);
    return r;
  }
  const LlamadaDibujo *Texto(const std::string &t, uint32_t alineacion) const {
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Texto" && l.texto == t && l.estado.alineacionTexto == alineacion) return &l;
    return nullptr;
  }
  bool HayLinea(COLORREF color, POINT a, POINT b) const {
    for (const LlamadaDibujo &l : Lineas(color))
      if (Igual(l.puntos[0], a) && Igual(l.puntos[1], b)) return true;
    return false;
  }
};

// y = 2x over x 0..10 and y 0..20 in 460 × 260 pixels: the plot is (30, 30)-(430, 230), so
// x = k lies at column 30 + 40k and y at row 230 - 10y.
TEST(GrafXY, CurvaNivelMinimoYFlechaEnSuSitio) {
  GrafXY g(0, 0, 10, 20, Doble, false);
  g.PonPasoX(1.0);
  g.PonNivelMinimo(5.0);
  Dibujo d;
  g.Dibuja(d.dc, 0, 0, 460, 260, false);

  EXPECT_EQ(g.ObtenMargen(), 30);
  const RECT p = GrafXY::ObtenRectanguloGrafico();
  EXPECT_EQ(p.left, 30);
  EXPECT_EQ(p.top, 30);
  EXPECT_EQ(p.right, 430);
  EXPECT_EQ(p.bottom, 230);
  EXPECT_EQ(g.XADispositivo(10), 430);
  EXPECT_EQ(g.YADispositivo(20), 30);

  // Samples up to 2 (y ≤ 5) in the below-minimum colour, from 3 on in the curve colour.
  EXPECT_TRUE(d.HayLinea(kBajo, POINT{30, 230}, POINT{70, 210}));
  EXPECT_TRUE(d.HayLinea(kBajo, POINT{70, 210}, POINT{110, 190}));
  EXPECT_TRUE(d.HayLinea(kCurva, POINT{110, 190}, POINT{150, 170}));
  EXPECT_TRUE(d.HayLinea(kCurva, POINT{350, 70}, POINT{390, 50}));
  // The curve stops half a unit before the end of the range: x = 9.5.
  EXPECT_TRUE(d.HayLinea(kCurva, POINT{390, 50}, POINT{410, 40}));
  for (const LlamadaDibujo &l : d.Lineas(kCurva)) EXPECT_LE(l.puntos[1].x, 410);
  // Arrow head: 12 pixels back at ±30° from the direction of the last segment.
  EXPECT_TRUE(d.HayLinea(kCurva, POINT{410, 40}, POINT{399, 40}));
  EXPECT_TRUE(d.HayLinea(kCurva, POINT{410, 40}, POINT{404, 50}));
  // The minimum level across the whole plot.
  EXPECT_TRUE(d.HayLinea(kBajo, POINT{30, 180}, POINT{430, 180}));
}

TEST(GrafXY, EjesConMarcasYEtiquetas) {
  GrafXY g(0, 0, 10, 20, Doble, false);
  g.PonTitulos("Título", "(m)", "(lx)");
  Dibujo d;
  d.dc.SeleccionaFuente(Fuente{.alto = 12, .cara = "Verdana"});
  const SIZE etiqueta = d.dc.ObtenExtensionTexto("99.9");
  ASSERT_LE(etiqueta.cx, 40) << "a label fits between whole units of 40 pixels";
  g.Dibuja(d.dc, 0, 0, 460, 260, false);

  // x: a tick and a label at every whole unit, below the plot.
  for (int k = 0; k <= 10; ++k) {
    const std::string t = std::to_string(k) + ".0";
    const LlamadaDibujo *l = d.Texto(t, TA_TOP | TA_CENTER);
    ASSERT_NE(l, nullptr) << t;
    EXPECT_EQ(l->puntos[0].x, 30 + 40 * k);
    EXPECT_EQ(l->puntos[0].y, 238);
    EXPECT_TRUE(d.HayLinea(0x02000000, POINT{30 + 40 * k, 222}, POINT{30 + 40 * k, 230})) << k;
  }
  // y: labels left of the plot from 0 to at most 20 in whole steps, each at least twice a label
  // height apart and with its tick.
  std::vector<double> valores;
  for (const LlamadaDibujo &l : d.registro.Llamadas()) {
    if (l.operacion != "Texto" || l.estado.alineacionTexto != (TA_RIGHT | TA_BOTTOM)) continue;
    const double v = std::stod(l.texto);
    valores.push_back(v);
    const int32_t fila = 230 - static_cast<int32_t>(10 * v);
    EXPECT_EQ(l.puntos[0].x, 22);
    EXPECT_EQ(l.puntos[0].y, fila + 6);
    EXPECT_TRUE(d.HayLinea(0x02000000, POINT{30, fila}, POINT{38, fila})) << v;
  }
  ASSERT_GE(valores.size(), 2u);
  EXPECT_EQ(valores.front(), 0.0);
  EXPECT_LE(valores.back(), 20.0);
  const double paso = valores[1] - valores[0];
  EXPECT_EQ(paso, static_cast<int>(paso));
  EXPECT_GE(paso * 10, 2 * etiqueta.cy);
  EXPECT_GT(valores.back() + paso, 20.0) << "the ticks run up to the top of the range";

  // Titles over the plot, the x-axis title right of it on the x axis.
  const LlamadaDibujo *t = d.Texto("- Título -", TA_BOTTOM | TA_CENTER);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->puntos[0].x, 230);
  EXPECT_EQ(t->puntos[0].y, 24);
  EXPECT_EQ(t->estado.fuente.alto, 18);
  const LlamadaDibujo *tx = d.Texto("(m)", TA_BASELINE | TA_CENTER);
  ASSERT_NE(tx, nullptr);
  EXPECT_EQ(tx->puntos[0].x, 445);
  EXPECT_EQ(tx->puntos[0].y, 230);
  const LlamadaDibujo *ty = d.Texto("(lx)", TA_BOTTOM | TA_CENTER);
  ASSERT_NE(ty, nullptr);
  EXPECT_EQ(ty->puntos[0].x, 30);
  EXPECT_EQ(ty->puntos[0].y, 24);
}

TEST(GrafXY, RangosPorDebajoDeLaUnidad) {
  auto etiquetasY = [](const Dibujo &d) {
    std::vector<std::string> y;
    for (const LlamadaDibujo &l : d.registro.Llamadas())
      if (l.operacion == "Texto" && l.estado.alineacionTexto == (TA_RIGHT | TA_BOTTOM)) y.push_back(l.texto);
    return y;
  };
  // No whole number inside x 0..0.8: x ticks every quarter of the exact range.
  GrafXY g(0, 0, 0.8, 3, nullptr, false);
  Dibujo d;
  g.Dibuja(d.dc, 0, 0, 460, 260, false);
  for (const char *t : {"0.0", "0.2", "0.4", "0.6", "0.8"})
    EXPECT_NE(d.Texto(t, TA_TOP | TA_CENTER), nullptr) << t;
  EXPECT_EQ(d.Texto("1.0", TA_TOP | TA_CENTER), nullptr);
  // Without a function: frame, axes and labels only.
  EXPECT_TRUE(d.Lineas(kBajo).empty());
  EXPECT_TRUE(d.Lineas(kCurva).empty());
  // y 0..0.6 holds only the whole number 0: ticks at 0 and at the top of the range.
  GrafXY h(0, 0, 10, 0.6, nullptr, false);
  Dibujo e;
  h.Dibuja(e.dc, 0, 0, 460, 260, false);
  EXPECT_EQ(etiquetasY(e), (std::vector<std::string>{"0.0", "0.6"}));
}

TEST(GrafXY, EtiquetaDeLaMediaComparadaAlCentesimo) {
  struct Caso {
    double referencia, medida;
    bool impresion;
    const char *texto; // null: no label
    COLORREF color;
  } casos[] = {
      {10.0, 9.996, false, "10.00 lx promedio ", kCurva}, // both 10.00 once rounded
      {10.0, 9.99, false, "9.99 lx promedio ", kRojo},
      {-1.0, 2.5, false, "2.50 lx promedio ", kCurva}, // no reference: never red
      {10.0, -1.0, false, " ", kRojo},                 // nothing measured: a blank
      {10.0, 9.99, true, nullptr, 0},                  // the printed graph has no label
  };
  for (const Caso &c : casos) {
    GrafXY g(0, 0, 10, 20, Doble, c.impresion);
    g.PonLineaMedia(c.referencia, c.medida, "lx promedio");
    Dibujo d;
    g.Dibuja(d.dc, 0, 0, 460, 260, false);
    const RECT p = GrafXY::ObtenRectanguloGrafico();
    const LlamadaDibujo *l = nullptr;
    for (const LlamadaDibujo &x : d.registro.Llamadas())
      if (x.operacion == "Texto" && x.estado.fuente.alto == 16) l = &x;
    if (!c.texto) {
      EXPECT_EQ(l, nullptr);
      EXPECT_EQ(g.ObtenMargen(), 40);
      continue;
    }
    ASSERT_NE(l, nullptr) << c.medida;
    EXPECT_EQ(l->texto, c.texto);
    EXPECT_EQ(l->estado.colorTexto, c.color) << c.medida;
    EXPECT_EQ(l->estado.alineacionTexto, TA_RIGHT | TA_TOP);
    EXPECT_TRUE(Igual(l->puntos[0], POINT{p.right, p.top}));
  }
}

TEST(GrafXY, RangoSinAnchuraNoDibujaCurvaNiSeBloquea) {
  GrafXY g(0, 0, 0, 0, Doble, false);
  g.PonNivelMinimo(1.0);
  Dibujo d;
  g.Dibuja(d.dc, 0, 0, 460, 260, false);
  EXPECT_TRUE(d.Lineas(kBajo).empty());
  EXPECT_EQ(g.XADispositivo(5), 30);
  EXPECT_EQ(g.YADispositivo(5), 230);
  // A rectangle without width: the per-pixel step is not a number; the graph still ends.
  GrafXY h(0, 0, 10, 20, Doble, false);
  Dibujo e;
  h.Dibuja(e.dc, 100, 0, 100, 260, false);
  EXPECT_LE(e.Lineas(kCurva).size(), 3u) << "the last segment and the arrow head at most";
}

// The function's values below the limit have no value: the curve breaks around them (nothing is
// drawn towards the values below), goes on from the next value, and a curve that ends without value
// has no arrow head.
TEST(GrafXY, SinValorDejaHuecoEnLaCurva) {
  const struct {
    bool conLimite;
    bool hueco;
  } casos[] = {{true, true}, {false, false}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.conLimite);
    GrafXY g(0, 0, 10, 20, DobleConHueco, false);
    g.PonPasoX(1.0);
    g.PonNivelMinimo(5.0);
    if (c.conLimite) g.PonSinValorBajo(0.0);
    Dibujo d;
    g.Dibuja(d.dc, 0, 0, 460, 260, false);
    // Around the gap: x = 3 is the last point before it, x = 7 the first after it.
    EXPECT_EQ(d.HayLinea(kBajo, POINT{150, 170}, POINT{190, 240}), !c.hueco);
    EXPECT_EQ(d.HayLinea(kCurva, POINT{270, 240}, POINT{310, 90}), !c.hueco);
    EXPECT_TRUE(d.HayLinea(kCurva, POINT{110, 190}, POINT{150, 170}));
    EXPECT_TRUE(d.HayLinea(kCurva, POINT{310, 90}, POINT{350, 70}));
    int32_t masBajo = 0;
    for (COLORREF color : {kCurva, kBajo})
      for (const LlamadaDibujo &l : d.Lineas(color))
        for (const POINT &p : l.puntos) masBajo = std::max(masBajo, p.y);
    // Row 240 is y = -1, under the plot's bottom (230); the minimum level's line is at 180.
    EXPECT_EQ(masBajo > 230, !c.hueco);
    // The curve ends at x = 9 (the sample at 9.5 has no value): nothing starts from there, no
    // arrow head either. Drawn through, the last segment starts there.
    bool desdeElFinal = false;
    for (COLORREF color : {kCurva, kBajo})
      for (const LlamadaDibujo &l : d.Lineas(color)) desdeElFinal |= Igual(l.puntos[0], POINT{390, 50});
    EXPECT_EQ(desdeElFinal, !c.hueco);
  }
}

} // namespace
