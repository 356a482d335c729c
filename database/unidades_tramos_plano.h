// The units of the marker-light runs of one plan, read from TRAMOSPRODUCTOS1 of the project
// database (one entry per run row). The product manager adds them to the placements when it counts
// the units of each reference on a plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UnidadesTramo {
  int32_t unidades = 0;              // a null Unidades counts as 0
  std::optional<std::string> codRef; // null: a reference without a code
  std::optional<std::string> nombreRef;
};

// Fills `tramos` (emptied first) with the rows whose CodPlano is the plan identifier, the
// identifier bound as a parameter. 0 ok; -1 the query failed or a null argument; -3 there is no
// data module to query.
int ObtenUnidadesTramosPlano(const char *idPlano, std::vector<UnidadesTramo> &tramos);
