// The program-wide selections that borrow from a plan: the element selection, the point-object
// selection, the exit selection with the exit being dragged (pointers into the plan's lists), and
// the marker-light run selection with the run being edited (codes of the current plan's runs), and
// the stair editing state (core/escalera_edicion.h).
// Freeing or replacing a plan's contents goes through LiberaContenidoPlano, which empties here
// every selection that borrows from that plan, so that none is left pointing into freed records.
// Main thread only.
#pragma once

struct Plano;

// Empties (without destroying) each selection holding an element, point object or exit of the
// plan; for the current plan every selection above, the run selection and the run being edited
// too. A selection that does not exist is not created. Null is ignored.
void VaciaSeleccionesDePlano(const Plano *plano);
// Destroys every selection above and the element being drawn: none exists afterwards, as at start.
void LiberaSeleccionesPlano();
