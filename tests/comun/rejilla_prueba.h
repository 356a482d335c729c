// Grids with known values for the tests of what reads a calculated grid (the isolux curves, the
// results window, the report drawings): every node filled from a formula as the grid calculation
// stores it.
#pragma once

#include "calculation/rejilla_calculo.h"

#include <cstdint>
#include <functional>

class MapaBits;

using IluminanciaPrueba = std::function<double(double x, double y)>;

// Fills every node of `g`, already dimensioned, from `lux` as the grid calculation stores it
// (hundredths of a lux, truncated; a negative value leaves the node without value; node 0 doubles
// as the absent node and keeps none), takes the results' extremes from the nodes and marks the grid
// valid.
void LlenaNodosRejilla(RejillaCalculo *g, const IluminanciaPrueba &lux);

// The program's first grid laid over [0, lado]² at the table size of `indice`, filled from `lux`
// (LlenaNodosRejilla) with its isolux cache prepared. Fatal failures when it cannot.
void LlenaPrimeraRejilla(int32_t indice, double lado, const IluminanciaPrueba &lux);

// The grid's shading as the RTF report records it: an enhanced metafile of 1500 × 1000 units with
// the plan fitted into the rectangle 50 units in from its frame, played over the whole of
// `jugado` painted white first. Fatal failures when the metafile cannot be made.
void GrabaYJuegaSombreado(RejillaCalculo *rejilla, MapaBits &jugado);
