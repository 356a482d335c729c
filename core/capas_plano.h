// What happens to a plan's imported DXF layers: a layer dropped with everything drawn on it, or
// its drawing turned into walls of the user's own (so that the calculation takes it as obstacles).
#pragma once

#include <string>
#include <vector>

struct Plano;

// Removes the named layer (letter case aside) from the plan's layer list and every element drawn on
// it from the element list, freeing both. 0, also when the layer is absent (nothing changes).
int BorraCapaDXF(Plano *plano, const char *nombre);
// Every element drawn on the named layers becomes a wall (type 4) with no layer; then the layers
// are removed and freed. Names of absent layers are passed over. False, nothing changed, when
// memory is short for the walls' point lists: all the layers are converted or none.
[[nodiscard]] bool ConvierteCapasEnObstaculos(Plano *plano, const std::vector<std::string> &nombres);
// The same for one layer: true, nothing changed, when it is absent.
bool ConvierteCapaEnObstaculos(Plano *plano, const char *nombre);
