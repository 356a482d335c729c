// The index page of the printed report: the entries collected in the report's index, in two
// columns per landscape page — project chapters, a "Resumen" group for the other entries without
// a plan, and for each plan a "Plano" heading with its sections — each with its page number.
// Unnumbered; a full left column continues in the right one, a full right column on a new page.
#pragma once

#include <cstdint>

class Informe;

void ImprimeIndice(Informe &informe);

// Column positions of the index: {left, top, right, bottom} of the column, logical units.
struct ColumnaIndice {
  int32_t izquierda = 0;
  int32_t arriba = 0;
  int32_t derecha = 0;
  int32_t abajo = 0;
};
// The column's header ("página nº" over the page numbers, a line 3 mm below it, and on the right
// column the separator at the page's middle); moves the column's top 9 mm down.
void ImprimeCabeceraColumnaIndice(Informe &informe, ColumnaIndice &columna, bool separador);
