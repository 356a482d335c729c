// Report plan pictures drawn off screen by the plan windows' report renderers.
#include "report/informe_dibujos.h"

#include "core/gestor_proyectos.h"
#include "core/operaciones_plano.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/vista_plano.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_ven_resultados.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "rtf/leyendas_informe.h"

#include <functional>

namespace {

constexpr int32_t kMargen = 50;

// A white bitmap of the size with the program's palette selected, the view fitted as asked, the
// drawing, and the active plan window's own view put back.
std::unique_ptr<MapaBits>
CreaBitmapPlano(int32_t ancho, int32_t alto, bool conMargen,
                const std::function<void(ContextoDispositivo &, const RECT &)> &dibuja) {
  Plano *plano = ObtenPlanoActual();
  // Leaves before the plan's view is touched, so a null result needs nothing put back.
  if (!FormTrabajo || !plano || ancho <= 0 || alto <= 0) return nullptr;
  auto mapa = std::make_unique<MapaBits>(ancho, alto);
  mapa->Rellena(RGB(255, 255, 255));
  ContextoDispositivo &dc = mapa->Contexto();
  PaletaColores &paleta = ObtenPaletaColores();
  (void)paleta.Selecciona(dc); // true colour: nothing to map
  // The margin takes 100 pixels off both dimensions, so a picture with margin must be larger than
  // that. 800 by 600 gives a view from (50, 50) to (750, 550).
  const RECT vista =
      conMargen ? RECT{kMargen, kMargen, ancho - kMargen, alto - kMargen} : RECT{0, 0, ancho, alto};
  // This changes the current plan itself, which the windows on screen use too. The pixel update
  // has to follow the fit and come before the drawing, which relies on the new view.
  AjustaVistaPlano(plano, vista.left, vista.top, vista.right, vista.bottom);
  ActualizaPixelesPlano(plano);
  dibuja(dc, vista);
  paleta.Restaura(dc);
  // Without this the active window would be left with the view fitted to the bitmap.
  if (TFormVenEdicion *activa = FormTrabajo->ObtenVentanaActiva()) activa->ActualizaVista();
  return mapa;
}

} // namespace

std::unique_ptr<MapaBits> CreaBitmapProductos(int32_t ancho, int32_t alto) {
  TFormVenProductos *v = FormTrabajo ? FormTrabajo->ObtenVentanaProductos() : nullptr;
  if (!v) return nullptr;
  // The drawing order decides what covers what: products first, then the runs, the axes on top.
  return CreaBitmapPlano(ancho, alto, true, [v](ContextoDispositivo &dc, const RECT &) {
    v->DibujaPlanoProductosImagen(dc, nullptr);
    v->DibujaTramosProductoInforme(dc, ObtenPlanoActual(), nullptr);
    v->DibujaEjes(dc, true);
  });
}

std::unique_ptr<MapaBits> CreaBitmapResultados(int32_t ancho, int32_t alto, RejillaCalculo *rejilla,
                                               bool sombreado, bool isolux) {
  // Tested before the window is looked up, so no blank bitmap is made when there is nothing to
  // draw.
  if (!sombreado && !isolux) return nullptr;
  TFormVenResultados *v = FormTrabajo ? FormTrabajo->ObtenVentanaResultados() : nullptr;
  if (!v) return nullptr;
  // Capturing by reference is enough here, as CreaBitmapPlano calls the function before it
  // returns. Without a margin `r` is the whole bitmap.
  return CreaBitmapPlano(ancho, alto, false, [&](ContextoDispositivo &dc, const RECT &r) {
    // Shading goes first, since it would cover the curves if drawn after them.
    if (sombreado) v->DibujaSombreadoInforme(dc, rejilla, &r);
    if (isolux) v->DibujaIsoluxInforme(dc, rejilla, &r);
  });
}

std::unique_ptr<MapaBits> CreaBitmapRecorrido(int32_t ancho, int32_t alto) {
  TFormVenResultados *v = FormTrabajo ? FormTrabajo->ObtenVentanaResultados() : nullptr;
  if (!v) return nullptr;
  return CreaBitmapPlano(ancho, alto, true,
                         [v](ContextoDispositivo &dc, const RECT &r) { v->DibujaRecorridosInforme(dc, &r); });
}

std::unique_ptr<MapaBits> CreaBitmapPuntos(int32_t ancho, int32_t alto) {
  TFormVenResultados *v = FormTrabajo ? FormTrabajo->ObtenVentanaResultados() : nullptr;
  if (!v) return nullptr;
  return CreaBitmapPlano(ancho, alto, true,
                         [v](ContextoDispositivo &dc, const RECT &r) { v->DibujaPuntosInforme(dc, &r); });
}

std::unique_ptr<MapaBits> CreaBitmapSennalizacion(int32_t ancho, int32_t alto, const char *categoria) {
  // Signage is drawn by whichever plan window is active, so unlike the results pictures it does
  // not need the results window.
  TFormVenEdicion *v = FormTrabajo ? FormTrabajo->ObtenVentanaActiva() : nullptr;
  if (!v) return nullptr;
  return CreaBitmapPlano(ancho, alto, true, [&](ContextoDispositivo &dc, const RECT &) {
    v->DibujaPlanoSennalizacion(dc, categoria, nullptr);
  });
}

std::unique_ptr<MapaBits> CreaBitmapRotulosNumerados(int32_t ancho, int32_t alto, const char *categoria) {
  TFormVenEdicion *v = FormTrabajo ? FormTrabajo->ObtenVentanaActiva() : nullptr;
  if (!v) return nullptr;
  // Margin and fit are those of CreaBitmapSennalizacion, so for an unchanged plan two pictures of
  // the same size show it at the same place and scale.
  return CreaBitmapPlano(ancho, alto, true, [&](ContextoDispositivo &dc, const RECT &) {
    v->DibujaPlanoRotulosNumeradosCapa(dc, categoria, nullptr);
  });
}
