// A plan's results as the report's per-plan step leaves them, built by hand for the summaries'
// tests of both reports.
#pragma once

struct Resultados;

// Results of the plan `nombre` added to the program's results list (which must exist): the default
// lighting objective, a first plane of 100 m² of which 80 m² meet it and, when `conSennalizacion`,
// the default signage objective with an empty list of category results.
Resultados *ResultadosPlanoPrueba(const char *nombre, bool conSennalizacion);
