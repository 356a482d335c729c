// Pens, brushes and fonts of a device context, as plain values: selecting one into a context
// copies it, so there are no handles to delete. Pen widths and font heights are in logical units of
// the context they are used in.
//
// Font heights follow the system's rule: a negative height is the character height (the em), a
// positive height the cell height (ascent + descent), 0 a default of 12 points. Faces map to the
// installed metric-compatible fonts (Arial → Liberation Sans, Times New Roman → Liberation Serif,
// Verdana and MS Sans Serif → DejaVu Sans); the letters of a "Symbol" font are drawn as the Greek
// letters they stand for.
#pragma once

#include "platform/colores.h"
#include "platform/tipos_dibujo.h"

#include <cstdint>
#include <string>

struct Pluma {
  int estilo = PS_SOLID;
  int32_t ancho = 0; // 0 = one device pixel whatever the map mode
  COLORREF color = 0;
  friend bool operator==(const Pluma &, const Pluma &) = default;
};

struct Brocha {
  int estilo = BS_SOLID;
  COLORREF color = 0x00FFFFFF;
  int trama = HS_HORIZONTAL; // hatch of a BS_HATCHED brush
  friend bool operator==(const Brocha &, const Brocha &) = default;
};

Pluma CreaPluma(int estilo, int32_t ancho, COLORREF color);
Brocha CreaBrochaSolida(COLORREF color);
Brocha CreaBrochaNula();
Brocha CreaBrochaTrama(int trama, COLORREF color);

struct Fuente {
  int32_t alto = 0;
  int32_t ancho = 0;        // average character width; 0 = the face's own proportion
  int32_t escapamiento = 0; // angle of the baseline in tenths of a degree, counter-clockwise
  int32_t orientacion = 0;
  int32_t peso = FW_NORMAL;
  bool cursiva = false;
  bool subrayado = false;
  bool tachado = false;
  uint8_t juego = 0; // character set byte (2 = symbol)
  std::string cara = "Arial";
  friend bool operator==(const Fuente &, const Fuente &) = default;
};

// The installed face drawn for a face name (compared without regard to letter case); unknown
// faces are drawn with Liberation Sans.
std::string ObtenCaraInstalada(const std::string &cara);

// True for the "Symbol" face (or the symbol character set), whose Latin letters are Greek.
bool EsFuenteSimbolos(const Fuente &fuente);

// The UTF-8 text with the Latin letters of a Symbol font replaced by their Greek letters
// (a → α, b → β, g → γ …); other characters stay.
std::string TraduceTextoSimbolos(const std::string &texto);
