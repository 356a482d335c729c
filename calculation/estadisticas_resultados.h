// The statistics that the results table and the reports read from the calculation results but
// that depend on more than the grid: the route figures (minimum on routes, lowest route mean,
// highest route uniformity) measured anew on the first grid, and the lowest illuminance obtained
// at the plan's point objects. Called before the results table is shown and before a report takes
// its snapshot of a plan, so that neither ever shows stale or "not available" values that a
// calculation made since could give. Lux; -1.0 where a value is not available.
#pragma once

// Refreshes them on the program's grids and the current plan's results: the three route values
// into the first grid's results, the plan's results and (two heights) the second grid's; the point
// value into the first grid's only. Returns the percentage of route samples that reach the
// objective's minimum on routes as CalculaPorcentajeCumpleRecorridos gives it (0.0 without route
// samples, -1.0 without routes or a valid first grid). 0.0, and nothing written, when the grids do
// not exist.
double ActualizaEstadisticasResultados();
