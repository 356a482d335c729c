// The legends of the reports' plan pictures, drawn straight into any device context (a page in
// 0.1 mm with y up, a bitmap in pixels with y down, a metafile): the illuminance legend (the grey
// scale of the shading from the plan's anti-panic objective to 20 lx), the isolux legend (a line
// sample and the level of every coloured curve) and the legend of exits, safety points and
// electrical panels. The vertical direction comes from the rectangle {left, top, right, bottom}
// (down when bottom >= top), and a layout step is 10 logical units: 1 mm on a page, 10 pixels in
// a bitmap. Each sets a transparent background and leaves the context's font as it found it.
#pragma once

#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <memory>

class ContextoDispositivo;
class MapaBits;
struct Plano;

// The position of v on a logarithmic scale from `bajo` (at a) to `alto` (at b): a below the low
// end, b at or above the high end, truncated toward zero between. The ends are kept at least
// 0.001 and 0.002.
int32_t CalculaPosicionLogaritmica(double v, double bajo, double alto, int32_t a, int32_t b);
// The low end of the illuminance scale for an objective: the objective, never below the log
// scale's floor of 0.001 lx (an unset objective of -1 starts there too), as the shading does.
double InicioEscalaIluminancia(double objetivo);
// The illuminance legend of the current plan's objective; "Leyenda:" above it with the title flag.
void DibujaLeyenda(ContextoDispositivo &dc, const RECT &rect, bool titulo);
// The isolux legend of the plan: one entry per level with a colour of its own, then "otros" for
// the levels that have the default colour, then "lx."; nothing for an empty level table.
void DibujaLeyendaIsolux(ContextoDispositivo &dc, const RECT &rect, Plano *plano, bool titulo);
// Exits (category null or "EVAC") and safety points and electrical panels (null or "FIRE") that
// the plan holds, on the rectangle's bottom line; another category draws nothing.
void DibujaLeyendaSalidas(ContextoDispositivo &dc, const RECT &rect, const Plano *plano,
                          const char *categoria);

// The legends as pictures on white, for both reports: the illuminance legend over the whole
// bitmap; the plan's isolux legend (the plan's view fitted to the bitmap, then the active plan
// window's own view given back); the exits legend 5 pixels above the bottom edge (the view left
// alone). Null for a size without width or height, and the isolux legend for a null plan.
std::unique_ptr<MapaBits> CreaBitmapLeyenda(int32_t ancho, int32_t alto, bool titulo);
std::unique_ptr<MapaBits> CreaBitmapLeyendaIsolux(int32_t ancho, int32_t alto, Plano *plano, bool titulo);
std::unique_ptr<MapaBits> CreaBitmapLeyendaSalidas(int32_t ancho, int32_t alto, const Plano *plano,
                                                   const char *categoria);
