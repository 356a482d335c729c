// The plan pictures of the reports: the current plan drawn off screen into a new bitmap by the
// plan windows' report renderers (the products window for the situation plan, the results window
// for shading, isolux curves, routes and points, the active plan window for signage), each with
// the plan's view fitted into the bitmap and the active plan window's own view put back
// afterwards. The caller owns the bitmap; null when the work area or its window is missing.
#pragma once

#include <cstdint>
#include <memory>

#include "rtf/leyendas_informe.h"

class MapaBits;
class RejillaCalculo;

// The plan with its numbered products (no exits), the numbered marker-light runs and the axes in
// print size, fitted with a 50-pixel margin.
std::unique_ptr<MapaBits> CreaBitmapProductos(int32_t ancho, int32_t alto);
// Shading and/or isolux curves of the grid over the whole bitmap; null at once with both flags off.
std::unique_ptr<MapaBits> CreaBitmapResultados(int32_t ancho, int32_t alto, RejillaCalculo *rejilla,
                                               bool sombreado, bool isolux);
// Every evacuation route numbered, with a 50-pixel margin.
std::unique_ptr<MapaBits> CreaBitmapRecorrido(int32_t ancho, int32_t alto);
// The numbered safety points and electrical panels, with a 50-pixel margin.
std::unique_ptr<MapaBits> CreaBitmapPuntos(int32_t ancho, int32_t alto);
// The signage plan and the numbered externally lit signs of a category ("EVAC", "FIRE", "INFOR").
std::unique_ptr<MapaBits> CreaBitmapSennalizacion(int32_t ancho, int32_t alto, const char *categoria);
std::unique_ptr<MapaBits> CreaBitmapRotulosNumerados(int32_t ancho, int32_t alto, const char *categoria);
// The legends as pictures (CreaBitmapLeyenda, CreaBitmapLeyendaIsolux, CreaBitmapLeyendaSalidas)
// are shared with the RTF report and live with the legends.
