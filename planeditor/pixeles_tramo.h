// The vertices of a marker-light run, read from TRAMOSPRODUCTOSPOLILINEAS in Orden order, as
// pixels of the plan's current view: what the products window draws and drags, the report's plan
// picture draws and the edit window hands out.
#pragma once

#include "platform/tipos_dibujo.h"

#include <optional>
#include <vector>

struct Plano;

// None without a plan, a code or the database, or when the read failed; a run without vertices
// gives an empty list.
std::optional<std::vector<POINT>> LeePixelesTramo(const Plano *plano, const char *codigo);
