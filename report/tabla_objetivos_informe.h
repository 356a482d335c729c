// The objectives-against-results table of the printed report's results pages: one-line cells
// between millimetre offsets from the table's left edge, the bold column titles over a rule, and a
// result's number in black when it meets its objective, red when it misses, with its unit after it
// in the colour there was.
#pragma once

#include "core/escritor_texto.h"
#include "core/tabla_cadenas.h"
#include "core/tipo_fuente.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"

#include <cstdint>
#include <string>

class TablaObjetivosInforme {
public:
  // A column's edges, in millimetres from the table's left edge.
  struct Columna {
    int desde, hasta;
  };
  TablaObjetivosInforme(ContextoDispositivo &dc, int32_t izquierda, int32_t unidadesMm, Columna objetivo,
                        Columna resultado)
      : dc_(dc), izquierda_(izquierda), u_(unidadesMm), objetivo_(objetivo), resultado_(resultado) {}

  int32_t X(int mm) const { return izquierda_ + mm * u_; }
  void Escribe(int desde, int hasta, const std::string &texto, int32_t y) const {
    (void)EscribeTextoAlineado(dc_, X(desde), y, texto.c_str(), X(hasta), 0); // cells hold one line
  }
  // The objective's value in its column by `formato`, "----" when it is negative.
  void Objetivo(double valor, const char *formato, int32_t y) const {
    Escribe(objetivo_.desde, objetivo_.hasta, valor < 0 ? std::string("----") : FormateaC(formato, valor), y);
  }
  // The number in the result column, black when `cumple`, red otherwise; then the unit, if any.
  void Resultado(const std::string &numero, const char *unidad, bool cumple, int32_t y) const {
    const COLORREF anterior = dc_.PonColorTexto(cumple ? kNegro : kRojo);
    Escribe(resultado_.desde, resultado_.hasta, numero, y);
    dc_.PonColorTexto(anterior);
    if (unidad)
      (void)EscribeTextoAlineado(dc_, X(resultado_.desde) + ObtenAnchoTexto(dc_, numero.c_str()), y, unidad,
                                 X(resultado_.hasta), 0);
  }
  // The objective's and the result's column titles at `y`, bold in `fuente` (the font selected),
  // and the rule 3 mm under them from the left edge to `derecha`. The rule's height.
  int32_t Cabecera(TipoFuente &fuente, int32_t y, int32_t derecha) const {
    fuente.PonPeso(700);
    Escribe(objetivo_.desde, objetivo_.hasta, TextoCadena(364), y);
    Escribe(resultado_.desde, resultado_.hasta, TextoCadena(365), y);
    fuente.PonPeso(400);
    const int32_t regla = y - 3 * u_;
    dc_.MueveA(izquierda_, regla);
    dc_.LineaA(derecha, regla);
    return regla;
  }

private:
  static constexpr COLORREF kNegro = 0x02000000;
  static constexpr COLORREF kRojo = 0x020000FF;
  ContextoDispositivo &dc_;
  int32_t izquierda_, u_;
  Columna objetivo_, resultado_;
};
