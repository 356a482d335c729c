// DibujoResultados: the drawings of a plan's calculated results, on any device context: grey
// shading of the grid cells on a logarithmic scale, isolux curves with their labels, routes with
// their numbers, the fills that frame the shading, the luminaire dots, the origin cross and the
// two illuminance sections through a point. The results window draws them on its back buffer;
// the printed and the RTF report draw them on a page, a bitmap or a metafile, which is why they
// live here, free of any window: the colour of an isolux level comes from the caller.
//
// Every drawing is in the pixels of the current plan's view (core/vista_plano.h): the caller
// fits the view first and, when it draws with a temporary view, keeps the plan's own with
// GuardaVistaPlano. Lux and metres; pixels on the context. Main thread only.
#pragma once

#include "core/punto.h"
#include "core/vista_plano.h"
#include "platform/colores.h"
#include "platform/contexto_dispositivo.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <functional>

struct RejillaCalculo;

class DibujoResultados {
public:
  // The colour of the curves of an isolux level in a report.
  using ColorNivel = std::function<COLORREF(double nivel)>;

  // Grey byte of an illuminance on a logarithmic scale from emin (64) to emax (255); 0 below emin
  // (and for a value that is not a number). emin is at least 0.001 lx, emax at least 0.002 lx.
  static uint8_t NivelGris(double emin, double emax, double iluminancia);
  static COLORREF ColorGrisCelda(uint8_t gris);
  // One cell, pen of 2 pixels so that neighbours overlap and no seam shows.
  static void RellenaCelda(ContextoDispositivo &dc, uint8_t gris, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1);
  // Shading of every cell with a node that has a value, from the objective's plane illuminance to
  // 20 lx; cells outside the areas are left to the caller's clip. Nothing for a grid without a
  // usable cell size.
  static void DibujaTramas(ContextoDispositivo &dc, const RejillaCalculo *rejilla);
  static void DibujaTramasFilas(ContextoDispositivo &dc, int32_t hasta, int32_t desde,
                                const RejillaCalculo *rejilla);
  // Isolux curves of every level of the plan's table (and, on screen, of the objective's levels in
  // 0x02FF8000); nothing when the grid's maximum is 0 or there is no table. In reports each level
  // takes colorNivel, 3-pixel pens and no labels.
  static void DibujaIsolux(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *rejilla, bool informe,
                           COLORREF fondo, const ColorNivel &colorNivel);
  static void DibujaCurvasNivel(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *rejilla,
                                bool informe, COLORREF fondo, double nivel);
  // Routes numbered from 1, the current one (clamped to the routes there are) in the selection
  // colour. The number of routes.
  static int32_t DibujaRecorridos(ContextoDispositivo &dc);
  static void DibujaRecintosFondo(ContextoDispositivo &dc);
  static void DibujaObstaculos(ContextoDispositivo &dc);
  static void DibujaPuntosLuminarias(ContextoDispositivo &dc);
  // With the context's current pen.
  static void DibujaOrigen(ContextoDispositivo &dc);

  // ---- Sections through a point, into a graph panel (pixels); axes only on a full paint
  static void DibujaCorteX(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                           const RECT &panel, Punto corte);
  static void DibujaCorteY(ContextoDispositivo &dc, bool ejes, const RejillaCalculo *rejilla,
                           const RECT &panel, Punto corte);

  // ---- Report pictures of the current plan: the printed report's pages, the bitmaps of both
  // reports and the RTF report's metafiles. Each draws with the view given (VistaInforme of the
  // caller's rectangle) under GuardaVistaPlano, so the plan's own view and its elements' pixels
  // are the same afterwards; texts placed above or below a point follow the view's y direction.

  // The current plan's view window fitted into the rectangle (logical units of the caller's
  // device, {left, top, right, bottom}); the plan's own view when there is none.
  static VistaPlano VistaInforme(const RECT *rectangulo);
  // Shading of the measuring plane: the plan's areas framed, the shading clipped to them (cells
  // below the objective stay the page's colour), obstacles, walls and luminaire dots. A clip that
  // comes out empty (areas enclosing no surface) leaves the plan without shading, with no box.
  static void DibujaSombreadoInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla,
                                     const VistaPlano &vista);
  // Isolux curves in the report colours of colorNivel, 3-pixel pens and no labels, over the framed
  // areas, with obstacles, walls and luminaire dots.
  static void DibujaIsoluxInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla, const VistaPlano &vista,
                                  const ColorNivel &colorNivel);
  // The plan with its axes in print sizes and route n (1-based) outlined with its number; the plan
  // alone when there is no route n.
  static void DibujaRecorridoInforme(ContextoDispositivo &dc, const VistaPlano &vista, int32_t recorrido);
  // Every route numbered, in 0x02A00000 when it meets the objectives on the first-height grid, else
  // in 0x02000080.
  static void DibujaRecorridosInforme(ContextoDispositivo &dc, const VistaPlano &vista);
  // The illuminance graph of route n against the objective, framed, in the rectangle; route n
  // becomes the current route and stays so. A route that does not exist gives a graph over 0 to
  // 0.5 m.
  static void DibujaGraficoRecorridoInforme(ContextoDispositivo &dc, const RECT &rectangulo,
                                            RejillaCalculo *rejilla, int32_t recorrido);
  // The numbered point objects (test points left out) over the plan with its axes; nothing at all
  // when the plan has no safety point, extinguisher or electrical panel.
  static void DibujaPuntosInforme(ContextoDispositivo &dc, const VistaPlano &vista);
  // The axes of a plan picture in print sizes over the plan's elements with their margin, in the
  // view given.
  static void DibujaEjesInforme(ContextoDispositivo &dc, const VistaPlano &vista);
};
