// The drawing of the current plan's geometry and point objects on any device context: the plan
// windows, the results rendering, both reports and the DXF export call these. Everything is drawn
// in pixels of the current plan's view (core/vista_plano.h), so the caller fits the view into its
// rectangle first; elements are drawn from their pixel arrays, which ActualizaPixelesPlano keeps
// in step with that view. Every function puts back the pens, brushes, fonts, mix mode and text
// settings it changes. A missing element list, point object or output draws nothing.
//
// Sizes of symbols are pixels; lengths handed to the plan are metres; angles radians.
#pragma once

#include "platform/colores.h"
#include "platform/contexto_dispositivo.h"
#include "platform/region.h"

#include <cstdint>
#include <optional>

struct Lista;
struct Recinto;
struct PuntoSeguridad;

// ---- Elements

// Every element of the type in list order: filled as a polygon region, or outlined (2 pixels, 1 for
// DXF drawing elements) with the first point repeated when closed. Routes also get their arrowhead,
// filled or not. Elements without points are skipped, and so are DXF drawing elements of a hidden
// layer and, with `omiteAjenas`, those of any layer but the program's own.
void DibujaRecintosTipo(ContextoDispositivo &dc, int16_t tipo, COLORREF color, bool relleno,
                        bool omiteAjenas);
// One element the same way, with its own mix mode and pen width for the outline.
void DibujaRecinto(ContextoDispositivo &dc, const Recinto *recinto, COLORREF color, bool relleno, int rop,
                   int32_t grosor);
// The closed outline of every calculation area and pedestal, black, 2 pixels.
void DibujaContornoRecintos(ContextoDispositivo &dc);
// The base of a plan picture: the areas and pedestals framed 2 × 2 in black; nothing without
// elements. Removes the context's clipping.
void DibujaMarcoRecintos(ContextoDispositivo &dc);
// The union of the polygon regions (even-odd) of the areas and pedestals, from their pixel arrays
// taken as device units; none when there is no such element.
std::optional<Region> CreaRegionRecintos();
// Clips the context to CreaRegionRecintos; the new clip's kind, or COMPLEXREGION (3) with the clip
// untouched when there is no region.
int RecortaRecintos(ContextoDispositivo &dc);
// Converts the first point-count pixels of every element between the context's logical and device
// units, so that a region made from them can clip a context with another map mode.
void PasaRecintosADispositivo(const ContextoDispositivo &dc);
void PasaRecintosALogico(const ContextoDispositivo &dc);

// The arrowhead of a route at its last point: two barbs of `tam` pixels at 30° on either side of
// the last segment (the nearest earlier point that differs from the last one), pointing back along
// it; +x when no point differs. Writes (barb, tip, barb); false (nothing written) for fewer than 2
// points.
bool CalculaFlechaRecorrido(int32_t tam, POINT flecha[3], const Recinto *recinto);
// The same arrowhead in plan metres, written over the first three Punto of the list (barb at
// a - 30°, tip, barb at a + 30°); false when the route has fewer than 2 points or the list fewer
// than 3.
bool CalculaFlechaRecorridoPlano(const Recinto *recinto, Lista *puntos, double longitud);

// ---- Point objects

// Pixel size of a kind's symbol: 6 electrical panel, 12 test point, 4 otherwise.
int32_t TamSimboloTipoPunto(int16_t tipo);
// The symbol's square in pixels (5 points, the first repeated), turned by the point's orientation.
void CalculaContornoPunto(POINT contorno[5], int32_t tam, const PuntoSeguridad *punto);
// The measuring-plane marker: a line of sin(tilt) × 3 size pixels turned by the orientation.
void DibujaNormalPunto(ContextoDispositivo &dc, COLORREF color, int rop, int32_t tam,
                       const PuntoSeguridad *punto);
// The square filled under the mix mode.
void DibujaSimboloPunto(ContextoDispositivo &dc, COLORREF color, int rop, const PuntoSeguridad *punto,
                        int32_t tam);
// The square outlined, with its diagonal only in the pixel and 0.1 mm map modes.
void DibujaSimboloCuadro(ContextoDispositivo &dc, COLORREF color, int rop, const PuntoSeguridad *punto,
                         int32_t tam);
// Symbol, marker and label.
void DibujaPuntoSeguridad(ContextoDispositivo &dc, const PuntoSeguridad *punto, COLORREF color, int rop);
// The colour of a point's computed value: at requirement for a test point, else by its own
// requirement or, without one, the plan objective's (both rounded to 0.01 lux); at requirement
// when there is no requirement at all.
COLORREF ColorValorPunto(const PuntoSeguridad *punto, COLORREF colorBajo, COLORREF colorCumple);
// Symbol, marker, label and the computed illuminance "%.2lf" on an opaque background.
void DibujaPuntoSeguridadValor(ContextoDispositivo &dc, const PuntoSeguridad *punto, COLORREF color,
                               COLORREF colorBajo, COLORREF colorCumple, COLORREF colorFondo, int rop);
// The point in the selection colour under the mix mode (XOR while a point is dragged).
void DibujaPuntoSeguridadROP(ContextoDispositivo &dc, const PuntoSeguridad *punto, int rop);
// The plan's point objects other than test points, numbered from 1 in list order, with their value
// and number when asked; `direccionY` is the drawing window's y direction (texts placed above and
// below the symbol stay so on devices whose y grows upwards).
void DibujaPuntosNumerados(ContextoDispositivo &dc, COLORREF color, bool verValor, bool verNumero,
                           COLORREF colorCumple, COLORREF colorBajo, int32_t direccionY);
// The orientation feedback of a point object (XOR, white): up, the turned direction, and when
// turned the arc between them with an arrowhead. Drawing it twice erases it.
void DibujaGiroPunto(ContextoDispositivo &dc, const PuntoSeguridad *punto);

// ---- Other

// A 1-pixel line between two pixels under the mix mode.
void DibujaLineaPantalla(ContextoDispositivo &dc, COLORREF color, POINT p1, POINT p2, int rop);
// The axes of a plan picture along the left and bottom of the window {left, top, right, bottom}
// (metres): a tick at every multiple of the step (8 pixels at 0, else 4; none when the step is
// above the base step), the values of the first and last tick and 0.0 when between them, and the
// titles "Y (m.)" and "X (m.)"; Arial of height 20 when printing, else 12. `direccionY` is the
// drawing's y direction, so that labels keep their side on devices whose y grows upwards.
void DibujaEjesPlano(ContextoDispositivo &dc, const double ventana[4], double paso, double pasoBase,
                     int32_t direccionY, bool imprimiendo);
// The element extents widened by the point objects' box and the placed products' box.
void CalculaExtensionTotal(double rectangulo[4]);
