// Small window services the logic folders reach without Qt: the window that has the focus (owner
// of formatted message boxes) and the centring of a window on another or on the screen.
#pragma once

#include "platform/caja_mensaje.h"
#include "platform/tipos_dibujo.h"

// The active window of the program, or null.
HVentana ObtenVentanaConFoco();

// Moves the window (keeping its size) so that it is centred on the reference window, or on the
// screen when there is none: left = ref left + (ref width - width) / 2, divisions truncated
// toward zero. A window not shown yet is laid out first, so that the size centred is the size it
// opens with. The window then stays wholly on the reference's screen (its available area, without
// the desktop's panels): moved in from an edge it would cross, or to the area's top left corner
// when it is larger than the area. A null window does nothing.
void CentraVentana(HVentana ventana, HVentana referencia);

// The window's frame rectangle on the screen; {0,0,0,0} for null.
RECT ObtenRectanguloVentana(HVentana ventana);
