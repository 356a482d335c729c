// The three legends of the reports' plan pictures.
#include "rtf/leyendas_informe.h"
#include "rtf/dibujos_plano_informe_rtf.h"

#include "calculation/dibujo_resultados.h"
#include "calculation/tabla_isolux.h"
#include "core/colores_editor.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/tabla_cadenas.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/texto_sin_caso.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// All offsets in the three legends are multiples of this, so the layout keeps its proportions in
// any mapping mode.
constexpr int32_t kPaso = 10; // logical units per layout step
constexpr double kTopeEscala = 20.0;
constexpr double kPisoEscala = 0.001;
constexpr double kMarcas[] = {0.0, 0.01, 0.1, 0.2, 0.5, 1.0, 3.0, 5.0, 7.5, 10.0, 15.0, 20.0};

// Multiplying a vertical offset by this moves it from the top edge into the rectangle whichever
// way y grows. A rectangle of zero height counts as y down.
int32_t SentidoVertical(const RECT &r) { return r.bottom - r.top >= 0 ? 1 : -1; }

void LineaLeyenda(ContextoDispositivo &dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  dc.MueveA(x0, y0);
  dc.LineaA(x1, y1);
}

} // namespace

// Interpolates between the logarithms of the ends. On a scale from 0.02 to 20 laid over 0 to 400,
// 0.2 is one decade of three, 133.3, and gives 133. The negated comparison also sends a NaN to the
// low end. Ends that meet or cross cause no division by zero, because a value that passes the
// first test then passes the second too.
int32_t CalculaPosicionLogaritmica(double v, double bajo, double alto, int32_t a, int32_t b) {
  bajo = std::max(bajo, kPisoEscala);
  alto = std::max(alto, 0.002);
  if (!(v >= bajo)) return a;
  if (v >= alto) return b;
  const double p = a + (std::log(v) - std::log(bajo)) / (std::log(alto) - std::log(bajo)) * (b - a);
  return static_cast<int32_t>(std::trunc(p));
}

double InicioEscalaIluminancia(double objetivo) { return std::max(objetivo, kPisoEscala); }

void DibujaLeyenda(ContextoDispositivo &dc, const RECT &r, bool titulo) {
  const int32_t d = SentidoVertical(r), u = kPaso;
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  // Without an objective the -1 is raised to the scale's floor of 0.001.
  const double lo = InicioEscalaIluminancia(objetivo ? objetivo->iluminanciaPlano : -1.0);
  // The scale leaves five steps free on each side, for the centred first label and for the unit: a
  // rectangle 800 units wide gives a scale of 700 that starts 50 from the left.
  const int32_t w =
      static_cast<int32_t>(std::trunc(std::abs(static_cast<double>(r.right) - r.left) - 10 * u));
  const int32_t x0 = r.left + 5 * u;
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  // Steps by which everything below the title moves down: 0 without a title, 5 with one.
  int32_t o = 0;
  if (titulo) {
    TipoFuente fuenteTitulo("Arial", 30, 0);
    fuenteTitulo.PonSubrayado(1);
    fuenteTitulo.Selecciona(&dc);
    const uint32_t alineacion = dc.PonAlineacionTexto(TA_LEFT | TA_TOP);
    dc.DibujaTexto(r.left, r.top, TextoCadena(361));
    dc.PonAlineacionTexto(alineacion);
    // The title's font is given back before the label font is selected, so that the label font's
    // own Restaura returns to the font the caller had.
    fuenteTitulo.Restaura();
    o = 5;
  }
  TipoFuente fuente("Arial", 28, 0);
  fuente.Selecciona(&dc);
  // The grey scale: each step from its position to the scale's right end, the next one over it.
  const Pluma pluma = dc.ObtenPluma();
  const Brocha brocha = dc.ObtenBrocha();
  const int32_t arriba = r.top + d * o * u, abajo = r.top + d * (o + 5) * u;
  // Steps of 0.01 lx must run upwards, because each rectangle reaches the right end and the next
  // one covers all but its own strip. That leaves no gaps where several values round to one
  // position. The value is computed from the index, so rounding errors do not add up over the
  // nearly two thousand steps.
  for (int i = 0;; ++i) {
    const double v = lo + 0.01 * i;
    if (v > kTopeEscala) break;
    const COLORREF gris = DibujoResultados::ColorGrisCelda(DibujoResultados::NivelGris(lo, kTopeEscala, v));
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, gris));
    dc.SeleccionaBrocha(CreaBrochaSolida(gris));
    dc.Rectangulo(x0 + CalculaPosicionLogaritmica(v, lo, kTopeEscala, 0, w), arriba, x0 + w, abajo);
  }
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
  // Ticks with their labels under them: the scale's start, then the round values far enough.
  const uint32_t alineacion = dc.PonAlineacionTexto(TA_CENTER | TA_TOP);
  // The tick runs from two steps outside the band up through its whole height, and the label
  // starts two steps beyond the tick.
  const auto marca = [&](int32_t x, const std::string &texto) {
    LineaLeyenda(dc, x, r.top + d * (o + 7) * u, x, r.top + d * o * u);
    dc.DibujaTexto(x, r.top + d * (o + 9) * u, texto);
  };
  // This is 0 for a start below 20 lx. An objective of 20 or more lands on the right end, and then
  // no round value follows it.
  const int32_t p0 = CalculaPosicionLogaritmica(lo, lo, kTopeEscala, 0, w);
  marca(x0 + p0, FormateaC(lo >= 10 ? "%.0lf" : "%.2lf", lo));
  for (double t : kMarcas) {
    if (!(t > lo)) continue;
    const int32_t p = CalculaPosicionLogaritmica(t, lo, kTopeEscala, 0, w);
    // A tick within 20 units of the first one would print over its label. With a scale of 700 from
    // 0.45 lx, the mark 0.5 falls at 19 and is left out.
    if (p - p0 < 2 * u) continue;
    marca(x0 + p, FormateaC(t >= 10 ? "%.0lf" : t >= 0.1 ? "%.1lf" : "%.2lf", t));
  }
  dc.PonAlineacionTexto(TA_LEFT | TA_TOP);
  dc.DibujaTexto(x0 + w + 3 * u, r.top + d * (o + 9) * u, "lx.");
  dc.PonAlineacionTexto(alineacion);
  // The band's outline over the whole width.
  dc.MueveA(r.left, abajo);
  dc.LineaA(r.right - 1, abajo);
  dc.LineaA(r.right - 1, arriba);
  dc.LineaA(r.left, arriba);
  dc.LineaA(r.left, abajo);
  fuente.Restaura();
  dc.PonModoFondo(modoFondo);
}

void DibujaLeyendaIsolux(ContextoDispositivo &dc, const RECT &r, Plano *plano, bool titulo) {
  const TablaIsolux niveles = ObtenTablaIsolux(plano);
  // The table ends at its first level that is not positive. An empty one returns here, before the
  // context is changed, so there is nothing to give back.
  if (!niveles || niveles[0] <= 0.0) return;
  const int32_t d = SentidoVertical(r), u = kPaso;
  const COLORREF defecto = ColoresIndice[3];
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  int32_t y = r.top;
  if (titulo) {
    TipoFuente fuenteTitulo("Arial", 30, 0);
    fuenteTitulo.PonSubrayado(1);
    fuenteTitulo.Selecciona(&dc);
    const uint32_t alineacion = dc.PonAlineacionTexto(TA_LEFT | TA_TOP);
    dc.DibujaTexto(r.left, r.top, "Leyenda Isolux");
    dc.PonAlineacionTexto(alineacion);
    fuenteTitulo.Restaura();
    y += d * 5 * u;
  }
  TipoFuente fuente("Arial", 28, 0);
  fuente.Selecciona(&dc);
  int32_t x = r.left;
  bool primera = true;
  // The first entry moves down three steps from the title or top edge; later ones stay on that
  // line, ten steps further right. From a left edge of 0 the samples start at 0, 100 and 200 and
  // their texts at 50, 150 and 250.
  const auto entrada = [&](COLORREF color, int32_t grosor, const std::string &texto) {
    if (primera) {
      y += d * 3 * u;
      primera = false;
    } else {
      x += 10 * u;
    }
    const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, grosor, color));
    LineaLeyenda(dc, x, y, x + 3 * u, y);
    dc.SeleccionaPluma(anterior);
    (void)EscribeTextoAlineado(dc, x + 5 * u, y, texto.c_str(), x + 11 * u, 0); // a short level
  };
  bool otros = false;
  for (int i = 0; niveles[i] > 0.0; ++i) {
    const COLORREF color = ColorNivelIsoluxPlano(niveles[i]);
    // The top byte is masked off so that two colours compare by their red, green and blue alone.
    if ((color & 0xFFFFFF) == (defecto & 0xFFFFFF)) {
      otros = true;
      continue;
    }
    entrada(color, 3, FormateaC("%.1lf", niveles[i]));
  }
  // However many levels share the default colour, they get one common entry after the others, with
  // a thinner line.
  if (otros) entrada(defecto, 2, TextoCadena(1735));
  (void)EscribeTextoAlineado(dc, x + 10 * u, y, "lx.", r.right, 6); // the unit fits
  fuente.Restaura();
  dc.PonModoFondo(modoFondo);
}

void DibujaLeyendaSalidas(ContextoDispositivo &dc, const RECT &r, const Plano *plano, const char *categoria) {
  const bool salidas = !categoria || ComparaSinCaso(categoria, "EVAC") == 0;
  const bool puntos = !categoria || ComparaSinCaso(categoria, "FIRE") == 0;
  if (!salidas && !puntos) return;
  const int32_t d = SentidoVertical(r), b = r.bottom;
  TipoFuente fuente("Arial", 26, 0);
  fuente.Selecciona(&dc);
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  int32_t x = r.left;
  // Writes the text at x and moves x past it. The width is measured with the legend's font, which
  // must therefore be selected already.
  const auto texto = [&](int cadena) {
    const std::string t = FormateaC(" %s ", TextoCadena(cadena));
    (void)EscribeTextoAlineado(dc, x, b, t.c_str(), r.right, 0); // one line up to the right edge
    x += ObtenAnchoTexto(dc, t.c_str());
  };
  const Pluma pluma = dc.ObtenPluma();
  const Brocha brocha = dc.ObtenBrocha();
  if (salidas) {
    constexpr int16_t tipos[] = {SALIDA_HABITUAL, SALIDA_EMERGENCIA, SALIDA_NO_ES_SALIDA};
    constexpr int cadenas[] = {1513, 1514, 1515};
    for (int i = 0; i < 3; ++i) {
      // A type the plan has none of takes no room on the line.
      if (CuentaSalidasTipo(plano, tipos[i]) <= 0) continue;
      // A sample exit with just its type set is enough to ask for the colour, so the legend and
      // other users of ColorSalida agree.
      Salida muestra{};
      muestra.tipo = tipos[i];
      const COLORREF color = ColorSalida(&muestra);
      dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, color));
      dc.SeleccionaBrocha(CreaBrochaSolida(color));
      const int mezcla = dc.PonModoMezcla(R2_COPYPEN);
      // The base lies on the bottom line and the apex 30 units above it: d turns the height the
      // right way for y up or y down.
      const POINT triangulo[3] = {{x, b}, {x + 30, b}, {x + 15, b - d * 30}};
      dc.Poligono(triangulo, 3);
      dc.PonModoMezcla(mezcla);
      x += 30;
      texto(cadenas[i]);
    }
  }
  if (puntos) {
    // The gap before the next entry: 30 after the exits, nothing at the start of the line, and 12
    // once a square has been drawn. It is added before the type is looked for.
    int32_t g = salidas ? 30 : 0;
    constexpr int16_t tipos[] = {0, 2};
    constexpr int cadenas[] = {1516, 1517};
    for (int i = 0; i < 2; ++i) {
      x += g;
      if (!HayPuntoDeTipo(tipos[i])) continue;
      const int32_t s = 12;
      const POINT cuadro[4] = {{x, b}, {x + s, b}, {x + s, b - d * s}, {x, b - d * s}};
      // Type 0 is a filled square; the other type is an outline, closed by repeating its first
      // corner, with a diagonal.
      if (tipos[i] == 0) {
        dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, 0x020000FF));
        dc.SeleccionaBrocha(CreaBrochaSolida(0x020000FF));
        dc.Poligono(cuadro, 4);
      } else {
        dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, 0x020000FF));
        const POINT contorno[5] = {cuadro[0], cuadro[1], cuadro[2], cuadro[3], cuadro[0]};
        dc.Polilinea(contorno, 5);
        // The diagonal depends on the mapping mode: it starts at the bottom left in MM_TEXT and at
        // the bottom right in MM_LOMETRIC. Other modes get the bare outline.
        if (dc.ObtenModoMapeo() == MM_TEXT)
          LineaLeyenda(dc, x, b, x + s, b - d * s);
        else if (dc.ObtenModoMapeo() == MM_LOMETRIC)
          LineaLeyenda(dc, x + s, b, x, b - d * s);
      }
      g = s;
      // One and a half sides: the square's 12 units and 6 of space before its text.
      x += static_cast<int32_t>(1.5 * s);
      texto(cadenas[i]);
    }
  }
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
  dc.PonModoFondo(modoFondo);
  fuente.Restaura();
}

namespace {

std::unique_ptr<MapaBits> BitmapBlancoLeyenda(int32_t ancho, int32_t alto) {
  if (ancho <= 0 || alto <= 0) return nullptr;
  auto mapa = std::make_unique<MapaBits>(ancho, alto);
  mapa->Rellena(RGB(255, 255, 255));
  return mapa;
}

} // namespace

std::unique_ptr<MapaBits> CreaBitmapLeyenda(int32_t ancho, int32_t alto, bool titulo) {
  std::unique_ptr<MapaBits> mapa = BitmapBlancoLeyenda(ancho, alto);
  if (mapa) DibujaLeyenda(mapa->Contexto(), RECT{0, 0, ancho, alto}, titulo);
  return mapa;
}

std::unique_ptr<MapaBits> CreaBitmapLeyendaIsolux(int32_t ancho, int32_t alto, Plano *plano, bool titulo) {
  if (!plano) return nullptr;
  // The bitmap is made before the plan's view is touched, so a size without width or height
  // returns with the view unchanged.
  std::unique_ptr<MapaBits> mapa = BitmapBlancoLeyenda(ancho, alto);
  if (!mapa) return nullptr;
  AjustaVistaPlano(plano, 0, 0, ancho, alto);
  ActualizaPixelesPlano(plano);
  DibujaLeyendaIsolux(mapa->Contexto(), RECT{0, 0, ancho, alto}, plano, titulo);
  // Gives the view back after the fit above; the callback is optional and is skipped when none is
  // set.
  if (const auto &actualiza = ObtenDibujosPlanoInformeRTF().actualizaVista) actualiza();
  return mapa;
}

std::unique_ptr<MapaBits> CreaBitmapLeyendaSalidas(int32_t ancho, int32_t alto, const Plano *plano,
                                                   const char *categoria) {
  std::unique_ptr<MapaBits> mapa = BitmapBlancoLeyenda(ancho, alto);
  if (mapa) DibujaLeyendaSalidas(mapa->Contexto(), RECT{0, 0, ancho, alto - 5}, plano, categoria);
  return mapa;
}
