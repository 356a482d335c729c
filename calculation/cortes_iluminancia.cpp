// The two illuminance sections of the results window's sections mode: the grid's mean illuminance
// along the horizontal and the vertical line through the section point, each as a curve in its own
// graph panel, sampled every cell size over the plan's extents (not the grid's bounds) and scaled
// to the grid's maximum. While the cross is dragged only the curve area and the curve are redrawn;
// the axes of the last full paint stay around them.
#include "calculation/dibujo_resultados.h"

#include "calculation/rejilla_calculo.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "platform/formato.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr COLORREF kFondoCorte = 0x02C0C0C0;

// A section along x (a horizontal cut) or along y.
void DibujaCorte(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla, const RECT &panel,
                 bool alongX, Punto corte) {
  if (!EsRejillaValida(rejilla)) {
    dc.GuardaEstado();
    dc.SeleccionaFuente(Fuente{.cara = "Verdana"});
    dc.PonColorTexto(ColorBlanco);
    dc.PonColorFondo(kFondoCorte);
    dc.PonAlineacionTexto(TA_TOP | TA_CENTER);
    dc.DibujaTexto((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2, TextoCadena(61));
    dc.RestauraEstado(-1);
    return;
  }
  const Plano *plano = ObtenPlanoActual();
  const RECT g{panel.left + 46, panel.top + 8, panel.right - 8, panel.bottom - 35};
  double ext[4];
  CalculaExtensionPlano(plano, ext);
  // The walk runs from `desde` to `hasta` of the extents; the cut is snapped to a pixel of the view.
  const double desde = alongX ? ext[0] : ext[3], hasta = alongX ? ext[2] : ext[1];
  const double fijo = alongX ? PasaYPantallaAPlano(plano, PasaYPlanoAPantalla(plano, corte.y))
                             : PasaXPantallaAPlano(plano, PasaXPlanoAPantalla(plano, corte.x));
  CeldaRejilla celda{0, 0, 0, 0, 0, 0};
  ValorRejillaEnPunto(rejilla, 0, 0, &celda);
  const double c = celda.tamCelda;
  const double maximo = rejilla->resultados.maximo;
  const double ancho = g.right - g.left, alto = g.bottom - g.top, rango = hasta - desde;
  DibujaRectanguloRelleno3D(dc, g.left, g.top, g.right, g.bottom, kFondoCorte, true);

  auto fila = [&](double e) { return maximo > 0 ? static_cast<int32_t>(std::trunc(alto * e / maximo)) : 0; };
  auto columna = [&](double v) { return static_cast<int32_t>(std::trunc((v - desde) * ancho / rango)); };

  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, ColorSeleccion));
  if (c >= 1e-7) {
    bool primero = true;
    for (double v = desde; v <= hasta; v += c) {
      const double e = alongX ? ValorRejillaEnPunto(rejilla, v, fijo, nullptr)
                              : ValorRejillaEnPunto(rejilla, fijo, v, nullptr);
      const int32_t px = g.left + columna(v), py = g.bottom - fila(e);
      if (primero)
        dc.MueveA(px, py);
      else
        dc.LineaA(px, py);
      primero = false;
    }
  }

  if (ejes) {
    const Fuente fuente{.alto = 12, .cara = "Verdana"};
    dc.GuardaEstado();
    dc.SeleccionaFuente(fuente);
    dc.PonColorTexto(ColorNegro);
    dc.PonColorFondo(kFondoCorte);
    dc.PonModoFondo(TRANSPARENT);
    dc.PonAlineacionTexto(TA_LEFT | TA_TOP);
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, ColorNegro));
    // A twentieth of the range, rounded to hundredths as it reads on the labels; wider when the
    // labels would overlap.
    double a = 0.0;
    std::sscanf(FormateaC("%.2lf", 0.05 * rango).c_str(), "%lf", &a);
    const double w = dc.ObtenExtensionTexto(FormateaC("%.2lf", 999.99)).cx;
    const double b = rango * w / ancho;
    const double pasoX = b >= a ? b : a;
    if (pasoX > 0) {
      for (double v = desde; v <= hasta; v += pasoX) {
        const int32_t px = g.left + columna(v);
        const std::string etiqueta = FormateaC("%.2lf", v);
        dc.DibujaTexto(px - dc.ObtenExtensionTexto(etiqueta).cx / 2, g.bottom + 8, etiqueta);
        dc.MueveA(px, g.bottom - 4);
        dc.LineaA(px, g.bottom + 4);
      }
    }
    dc.PonAlineacionTexto(TA_RIGHT | TA_TOP);
    double pasoY = 2.0 * 12.0 * maximo / alto;
    if (!(pasoY >= 1.0)) pasoY = 1.0;
    pasoY = std::floor(pasoY);
    // A maximum of 0 or less still gets its one tick at the bottom.
    for (double v = 0; v <= (maximo > 0 ? maximo : 0.0); v += pasoY) {
      const int32_t py = g.bottom - fila(v);
      dc.MueveA(g.left + 4, py);
      dc.LineaA(g.left - 4, py);
      const std::string etiqueta = FormateaC("%.0lf", v);
      dc.DibujaTexto(g.left - 4, py - dc.ObtenExtensionTexto(etiqueta).cy / 2, etiqueta);
    }
    dc.PonAlineacionTexto(TA_RIGHT | TA_BOTTOM);
    dc.DibujaTexto(panel.right - 4, panel.bottom - 4, "(m.)");
    dc.PonAlineacionTexto(TA_LEFT | TA_TOP);
    dc.DibujaTexto(panel.left + 4, panel.top + 4, "(lx.)");
    dc.RestauraEstado(-1);
  }
  dc.SeleccionaPluma(anterior);
}

} // namespace

void DibujoResultados::DibujaCorteX(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                                    const RECT &panel, Punto corte) {
  DibujaCorte(dc, ejes, rejilla, panel, true, corte);
}

void DibujoResultados::DibujaCorteY(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                                    const RECT &panel, Punto corte) {
  DibujaCorte(dc, ejes, rejilla, panel, false, corte);
}
