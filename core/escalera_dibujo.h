// Stairs drawn into any device context in pixels of the current plan's view: section outlines,
// step lines with their numbers, the direction schematic (axis and arrowhead), the contour, its
// vertices, and the rubber bands of stair creation and vertex dragging. Every routine selects its
// own pen, brush and mix mode (R2_COPYPEN or R2_XORPEN: drawing twice erases) and puts the
// context's back before it returns. Step numbers are text, which the mix mode does not touch: the
// exclusive-or feedback of the tools draws stairs without them (contour, schematic, vertices).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/contexto_dispositivo.h"

struct Escalera;

inline constexpr COLORREF ColorEscaleraResaltada = 0x0222FFFF; // selected, in edit, rubber bands
inline constexpr COLORREF ColorEscaleraNormal = 0x02FF8080;    // not selected
inline constexpr COLORREF ColorEscaleraOrientando = 0x02FF8000;
inline constexpr COLORREF ColorPeldannosConBalizas = 0x02E714FA; // a layout of at least one beacon
inline constexpr COLORREF ColorPeldannos = 0x02007DFC;

// Every stair of the current plan by its editing state: the current stair in edit (yellow, XOR),
// others light blue, the one being moved or duplicated as its contour from the drag buffer (the
// areas window's, in pixels; not drawn without one), the one being oriented in azure (XOR), the
// selected ones yellow.
void DibujaEscalerasPlano(ContextoDispositivo &dc, const std::vector<POINT> *arrastre = nullptr);
// Sections, steps with their numbers and the schematic; the stair being oriented as its contour
// and schematic only.
void DibujaEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop);
// The contour as one polyline (2n+1 points, or side 1 alone while it is drawn), from the given
// pixel points or computed. 1 when the stair has no vertices, else 0.
int DibujaContornoEscalera(ContextoDispositivo &dc, const Escalera *escalera,
                           const std::vector<POINT> *puntos, COLORREF color, int rop);
int DibujaContornoEscaleraPuntos(ContextoDispositivo &dc, const Escalera *escalera,
                                 const std::vector<POINT> &puntos, COLORREF color, int rop);
// Contour, schematic and vertex squares.
void DibujaEscaleraEnEdicion(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop);
void DibujaContornosTramos(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop);
// One section's closed outline; an index that names no section draws nothing.
void DibujaContornoTramo(ContextoDispositivo &dc, const Escalera *escalera, int32_t tramo, COLORREF color,
                         int rop);
void DibujaPeldanosEscalera(ContextoDispositivo &dc, const Escalera *escalera, bool numeros, COLORREF color,
                            int rop);
// The c + 1 step lines of a flight of steps (kind 0) and, when asked, the numbers of its steps,
// counted along the stair's direction.
void DibujaPeldanosTramo(ContextoDispositivo &dc, const Escalera *escalera, int32_t tramo, bool numeros,
                         COLORREF color, int rop);
// The axis polyline and the arrowhead (0.3 m, at least 5 pixels) at the end the stair rises to.
void DibujaEsquemaEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop);
void DibujaVerticesEscalera(ContextoDispositivo &dc, const Escalera *escalera, COLORREF color, int rop);
// The 7-pixel square on contour vertex k: filled when it is the selected vertex; always XOR.
void DibujaVerticeEscalera(ContextoDispositivo &dc, const Escalera *escalera, int32_t k, COLORREF color);
// The width line from the last point of side 1 of the current stair towards the cursor pixel;
// the width in metres.
double DibujaAnchoEscaleraEnCreacion(ContextoDispositivo &dc, int32_t x, int32_t y, COLORREF color, int rop);
// With the flag and a selected vertex of the current stair: the lines to its two contour
// neighbours and a filled square on it, yellow, XOR.
void DibujaEdicionVertice(ContextoDispositivo &dc, bool dibuja);
