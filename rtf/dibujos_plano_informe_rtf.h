// The calls of the RTF report's plan pictures up into the work area's plan windows: each draws
// the current plan into a recording or memory context with the window's report renderer, fitting
// the plan's view into the rectangle given (pixels of the context, {left, top, right, bottom}).
// Start-up points them at the results window, the products window and the active plan window
// (InstalaFuncionesInterfaz); tests fill the table with their own. An empty entry draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tipos_dibujo.h"

class ContextoDispositivo;
struct RejillaCalculo;

struct DibujosPlanoInformeRTF {
  // The shading and the isolux curves of the grid's height, over the framed areas.
  std::function<void(ContextoDispositivo &, RejillaCalculo *, const RECT *)> dibujaSombreado;
  std::function<void(ContextoDispositivo &, RejillaCalculo *, const RECT *)> dibujaIsolux;
  // The plan with its numbered products, then its numbered marker-light runs.
  std::function<void(ContextoDispositivo &, const RECT *)> dibujaProductos;
  // Evacuation route n (1-based) outlined and numbered over the plan.
  std::function<void(ContextoDispositivo &, const RECT *, int32_t)> dibujaRecorrido;
  // The illuminance graph along route n against the objective, framed, in the rectangle.
  std::function<void(ContextoDispositivo &, const RECT &, RejillaCalculo *, int32_t)> dibujaGraficoRecorrido;
  // The numbered point objects over the plan.
  std::function<void(ContextoDispositivo &, const RECT *)> dibujaPuntos;
  // The axes of the active plan window in print sizes, in the view the last drawing fitted.
  std::function<void(ContextoDispositivo &)> dibujaEjes;
  // The active plan window fits the plan into its client area again and repaints.
  std::function<void()> actualizaVista;
};

// Replaces the whole table (a default table empties it).
void PonDibujosPlanoInformeRTF(DibujosPlanoInformeRTF dibujos);
const DibujosPlanoInformeRTF &ObtenDibujosPlanoInformeRTF();

class MapaBits;

// The plan's bitmaps for the chapters' JPEG pictures, width × height pixels, the plan on white
// with a 50-pixel margin and its axes. Start-up points them at the products and results windows;
// empty entries (and a window that does not exist) give no bitmap, which the chapter reports.
struct BitmapsPlanoInformeRTF {
  // The plan with its numbered products and marker-light runs.
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto)> creaBitmapProductos;
  // The plan with the grid's shading and/or isolux curves.
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto, RejillaCalculo *, bool tramas,
                                          bool isolux)>
      creaBitmapResultados;
  // The plan with its numbered point objects (test points left out).
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto)> creaBitmapPuntos;
  // The plan with every evacuation route numbered.
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto)> creaBitmapRecorridos;
  // The signage plan of a category ("EVAC", "FIRE", "INFOR"): the plan, the visibility zones and
  // the pictograms of the category's signs.
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto, const char *categoria)>
      creaBitmapSennalizacion;
  // The signage plan with the category's externally lit and photoluminescent signs numbered as
  // their list numbers them.
  std::function<std::unique_ptr<MapaBits>(int32_t ancho, int32_t alto, const char *categoria)>
      creaBitmapRotulosNumerados;
};

void PonBitmapsPlanoInformeRTF(BitmapsPlanoInformeRTF bitmaps);
const BitmapsPlanoInformeRTF &ObtenBitmapsPlanoInformeRTF();
