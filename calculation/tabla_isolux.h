// The isolux levels of a plan: the default table (0.5, 1, 2, 5, 10, 20 lux) or the plan's own,
// kept as a level text in its calculation settings ("%.2lf" values joined by "," and ended by
// ",0.00"; "0.00" alone is an empty list; no text means the default levels). A table is an array
// of lux values ended by the first entry ≤ 0. Also the level list the isolux levels dialog edits:
// ascending, each rounded to 0.01, no two equal. No Qt here. Main thread only.
#pragma once

#include "platform/colores.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Plano;

using TablaIsolux = const double *;

// Builds the custom table from a level text: 0 ok, -1 for a null text, 1 out of memory. A field
// that does not read as a number reads 0 and ends the table there.
int32_t CreaTablaIsoluxPersonalizada(const char *texto);
void LiberaTablaIsoluxPersonalizada();
// The plan's own table when it has a level text (rebuilt when the custom table was made from
// another text, so that it always belongs to this plan), else the default table; null only when
// memory ran out.
TablaIsolux ObtenTablaIsolux(Plano *plano);
TablaIsolux ObtenTablaIsoluxDefecto();
// Index of the first level of the current plan's table exactly equal to the value; -1 when none.
int32_t IndiceNivelIsolux(double nivel);
// The colour of a level's curves in the reports: black for a level of 0 or less; yellow, green or
// red for the current plan objective's plane, route and safety-point illuminance; the first three
// index colours for 10, 20 and 2 lux; else the fourth.
COLORREF ColorNivelIsoluxPlano(double nivel);

// ---- The dialog's level list
// Adds the value rounded to 0.01 in order; false when an equal level is already there.
bool AnadeValorIsolux(std::vector<double> &niveles, double valor);
// The level text of a list: "%.2lf" of each joined by ",", then ",0.00"; "0.00" for none.
std::string TextoValoresIsolux(const std::vector<double> &niveles);
// What a typed entry says: a "," read as "."; `redondeo` when more than two decimals that are not
// all 0 will be cut; the value when one number greater than 0 reads from its start.
struct EntradaIsolux {
  bool vacia = false;
  bool redondeo = false;
  double leido = 0.0;          // the number read (0 when none)
  std::optional<double> valor; // set when it is acceptable
};
EntradaIsolux AnalizaEntradaIsolux(std::string texto);
