// The plan editor's colours: palette-relative values (high byte 0x02) shared by the three plan
// windows, the stair and signage drawings and both reports, and the two plain colour tables with
// which products are told apart by reference or by index. COLORREF 0x00BBGGRR.
#pragma once

#include "platform/colores.h"

inline constexpr COLORREF ColorGrisClaro = 0x02C0C0C0;   // the element being drawn, XOR outlines
inline constexpr COLORREF ColorNegro = 0x02000000;       // calculation areas, texts, frames
inline constexpr COLORREF ColorObstaculo = 0x02007DFC;   // obstacles (filled), walls (outlined)
inline constexpr COLORREF ColorPedestal = 0x02008000;    // pedestals
inline constexpr COLORREF ColorRecorrido = 0x02FF0000;   // evacuation routes
inline constexpr COLORREF ColorSeleccion = 0x0222FFFF;   // selected objects, rubber bands
inline constexpr COLORREF ColorOrientacion = 0x02FF8000; // the object being oriented
inline constexpr COLORREF ColorBalizas = 0x02E714FA;     // stairs with beacons
inline constexpr COLORREF ColorEscalera = 0x02FF8080;    // stairs
inline constexpr COLORREF ColorRojo = 0x020000FF;        // point objects, values below objective
inline constexpr COLORREF ColorGris = 0x02828282;        // grid, DXF template, rubber-band lines
inline constexpr COLORREF ColorBlanco = 0x02FFFFFF;
// The selection colour as it must be given under R2_XORPEN.
inline constexpr COLORREF ColorSeleccionXOR = 0x0022FFFE;

inline constexpr int NumColoresReferencia = 12;
inline constexpr COLORREF ColoresReferencia[NumColoresReferencia] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000080,
                                                                     0x008000, 0x800000, 0x000040, 0x004000,
                                                                     0x400000, 0x0000C0, 0x00C000, 0xC00000};

// The fifth and sixth entries are the same colour.
inline constexpr int NumColoresIndice = 13;
inline constexpr COLORREF ColoresIndice[NumColoresIndice] = {0x00CCCC, 0x00C000, 0xC00000, 0xAE83BF, 0x808000,
                                                             0x808000, 0x008080, 0xFF00FF, 0xFFFF00, 0x0040FF,
                                                             0x9999FF, 0x99CCFF, 0x00FFCC};
