// What the plan editors (point, exit, DXF layers) ask of the work area's active plan window: a
// refreshed view, a repaint, and whether a plan point lies outside the plan's calculation areas and
// pedestals, with the window's tracer (one made for the question and dropped after it when the
// window holds none). Without a work area nothing is refreshed and nothing lies outside.
#pragma once

#include <cstdint>

class QWidget;

// TFormVenEdicion::ActualizaVista of the active plan window.
void ActualizaVistaVentanaActiva();
// The active plan window repaints (whole client).
void InvalidaVentanaActiva();
// Trazador::EstaFueraDeRecintos with checking on: 1 outside, 0 inside or nothing to check against
// (no work area, a plan without elements, no tracer could be made).
int32_t EstadoFueraDeRecintos(double x, double y);
// The active plan window and the work area as owners of the warnings; null without a work area.
QWidget *ObtenVentanaActivaPlano();
QWidget *ObtenAreaTrabajo();
