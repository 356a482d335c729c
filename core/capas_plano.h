// What happens to a plan's imported DXF layers: a layer dropped with everything drawn on it, or
// its drawing turned into walls of the user's own (so that the calculation takes it as obstacles).
#pragma once

struct Plano;

// Removes the named layer (case-sensitive) from the plan's layer list and every element drawn on
// it from the element list, freeing both. 0, also when the layer is absent (nothing changes).
int BorraCapaDXF(Plano *plano, const char *nombre);
// Every element drawn on the named layer becomes a wall (type 4) with no layer; then the layer is
// removed and freed. Nothing happens when the layer is absent, or when memory is short for the
// walls' point lists.
void ConvierteCapaEnObstaculos(Plano *plano, const char *nombre);
