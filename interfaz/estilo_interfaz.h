// The look the design gives the program's windows, in one place: the panel background
// (RGB 220, 224, 226), the title bands (RGB 198, 198, 198, bold caption), the Verdana 8-point face
// (drawn with the installed metric-compatible face), and the caption-less glyph buttons of the
// dialogs.
#pragma once

#include "interfaz/imagenes_interfaz.h"

#include <QColor>
#include <QFont>

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

inline constexpr QColor kColorFondoPanel(220, 224, 226);
inline constexpr QColor kColorBandaTitulo(198, 198, 198);
// The ink of the glyphs and pictures the program draws itself.
inline constexpr QColor kColorTintaGlifos(40, 48, 56);

// Verdana 8 points (DejaVu Sans on this system).
QFont FuentePrograma();
// Background of panels and windows.
void PonFondoPanel(QWidget *widget, QColor color = kColorFondoPanel);
// A title band: bold caption on grey, left-aligned with a small indent.
QLabel *CreaBandaTitulo(QWidget *padre);
// A glyph button without caption (OK, Cancel): the hint carries its meaning.
QPushButton *CreaBotonGlifo(QWidget *padre, GlifoInterfaz glifo);
// The row of a dialog's buttons (OK, Cancel …), in this order at its right.
QHBoxLayout *CreaFilaBotones(std::initializer_list<QWidget *> botones);
