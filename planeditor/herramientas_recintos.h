// Small helpers the areas window's tool units share (form_ven_recintos_herramientas.cpp holds them).
#pragma once

#include "core/punto.h"

#include <cstdint>

// The active palette refreshes itself / drops its button mark (nothing without a work area).
void ActualizaPaleta();
void QuitaMarcaPaleta();
// Both calculation grids invalidated.
void InvalidaRejillas();
// The plan point (metres) of a client pixel through the current plan's view.
Punto PuntoPlano(int32_t x, int32_t y);
