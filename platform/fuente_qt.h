// Fonts of a device context as Qt fonts. The Qt font is sized in logical units (its pixel size is
// the character height in logical units) and without hinting, so that its metrics scale exactly
// and a text measures the same on every device; the back ends scale it to device pixels.
#pragma once

#include "platform/objetos_graficos.h"

#include <QFont>

// The Qt font of a font whose character height (em) is `alto` logical units.
QFont CreaFuenteQt(const Fuente &fuente, int32_t alto, bool suavizado);
// Cell height (ascent + descent) per unit of character height of the face drawn for the font.
double ObtenProporcionCelda(const Fuente &fuente);
// The text as drawn: the letters of a Symbol font become Greek.
QString TextoDibujado(const Fuente &fuente, const std::string &texto);
