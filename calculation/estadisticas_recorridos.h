// Illuminance along the evacuation routes of the current plan: each route (an element of type 3,
// numbered 1..N in list order) is sampled every cell size c along its polyline from its start,
// plus its end point (ceil(L / c) + 1 samples), each sample the value of the grid node nearest to
// it; samples without value are ignored. From them: per route and over all routes the minimum,
// maximum, mean, uniformity (maximum / minimum) and the share of samples reaching the objective,
// and the number of routes meeting each route objective of the current plan. Lux, metres.
// Objective comparisons are made after rounding both sides to 0.01.
//
// A route without any sample value (lying outside every calculation area) has no statistics: its
// minimum, maximum, mean and uniformity are -1.0 ("not available"), its percentage 0.0, and it
// meets no objective that is set.
//
// The current route is the route whose graph the results window shows; the window sets it and
// ValorRecorridoADistancia reads it. The statistics never touch it.
//
// Callers: the grid calculation (all-routes values into the grid's results), the results table,
// the reports and the per-plan summary; all pass the first-height grid.
#pragma once

#include <cstdint>

struct RejillaCalculo;

// The route shown by the results window, 1-based; 0 at start-up.
int32_t ObtenRecorridoActual();
void PonRecorridoActual(int32_t recorrido);

// The value of the first-height grid's node nearest to the point at distance d along the current
// route; -1.0 when that node has no value, or when the route or the point does not exist.
double ValorRecorridoADistancia(double distancia);

// Per route n: -1.0 when the grid is not valid or route n does not exist.
double CalculaMinimoRecorrido(RejillaCalculo *rejilla, int32_t recorrido);
double CalculaMaximoRecorrido(RejillaCalculo *rejilla, int32_t recorrido);
double CalculaMediaRecorrido(RejillaCalculo *rejilla, int32_t recorrido);
// Maximum / minimum; 1.0 when both are 0, 999.0 when only the minimum is 0.
double CalculaUniformidadRecorrido(RejillaCalculo *rejilla, int32_t recorrido);
// Percentage of the samples whose value reaches the objective's minimum on routes.
double CalculaPorcentajeCumpleRecorrido(RejillaCalculo *rejilla, int32_t recorrido);

// Over all routes: -1.0 when the plan has no route or the grid is not valid.
// Lowest sample of all routes; -1.0 when no route has a sample value.
double CalculaMinimoRecorridos(RejillaCalculo *rejilla);
// Lowest route mean (compared rounded; the first of equals kept); a route without sample values
// makes it -1.0.
double CalculaMinimaMediaRecorridos(RejillaCalculo *rejilla);
// The percentage over the samples of all routes together; 0.0 when there is none.
double CalculaPorcentajeCumpleRecorridos(RejillaCalculo *rejilla);
// Highest route uniformity; -1.0 when no route has a sample value.
double CalculaMaximaUniformidadRecorridos(RejillaCalculo *rejilla);

// Routes meeting one objective; 0 without routes or with an invalid grid. An objective that is not
// set (-1.0) is met by every route.
int32_t CuentaRecorridosCumplenMinimo(RejillaCalculo *rejilla);
int32_t CuentaRecorridosCumplenUniformidad(RejillaCalculo *rejilla);
int32_t CuentaRecorridosCumplenMedia(RejillaCalculo *rejilla);

// Route n meets every route objective that is set; false for an invalid grid, a missing route or
// a route without sample values.
bool RecorridoCumpleObjetivos(RejillaCalculo *rejilla, int32_t recorrido);
