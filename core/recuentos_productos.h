// What the product manager counts and measures on a plan: the units of each reference used on the
// current plan (placements plus the units of its marker-light runs), the signs placed on a plan or
// in the project, the bounding box and the greatest mounting height of a plan's products.
// Metres.
#pragma once

#include <cstdint>

struct Lista;
struct Plano;

// A new list with one copy of every reference of the program-wide list, in order, each with
// Utilizados set to its units on the current plan: one per placed product and Unidades per
// marker-light run of the plan in the project database (runs are left out when the database
// cannot be read). The caller destroys it with ListaDestruye, which frees only the copies (their
// element lists stay with the listed references). Null when out of memory.
Lista *ObtenProductosUtilizadosPlano();

// Faces, over the products of the plan that have a sign table, whose sign code is not negative
// and names a sheet of the program-wide list whose TipoIluminacion equals the kind and whose
// Ambito equals the scope (any letter case; a null or empty kind or scope matches every sheet).
// -1 for a null plan; 0 for a plan without products.
int32_t CuentaRotulosPlano(const Plano *plano, const char *tipoIluminacion, const char *ambito);
// CuentaRotulosPlano with an empty kind; -1 when the plan or the scope is null.
int32_t CuentaRotulosPlanoAmbito(const Plano *plano, const char *ambito);
// CuentaRotulosPlano; -1 when any argument is null.
int32_t CuentaRotulosPlanoAmbitoIluminacion(const Plano *plano, const char *tipoIluminacion,
                                            const char *ambito);

// Without a plan: the sum of NumRotulos over the used references (Utilizados >= 1) whose
// NumRotulos is not negative, once per reference. With the plan being edited (its identifier
// equals the current plan's, any letter case): the sum of the sign counts of the current plan's
// products. With another plan: the same sum over that plan's own products. Negative sign counts
// add nothing.
int32_t CuentaNumRotulosUbicados(const Plano *plano);

// {min x, max y, max x, min y} of the current plan's products; left untouched when the plan has
// none or the output is null.
void CalculaLimitesProductosPlano(double limites[4]);
// The greatest mounting height (z) of the plan's products, starting from 0.0; 0.0 for a null plan
// or product list.
double ObtenAlturaMaximaProductos(const Plano *plano);
