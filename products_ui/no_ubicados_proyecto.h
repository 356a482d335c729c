// The units of a reference that the project holds without placing them: besides the counts of
// its PRODUCTOS row, one ProductoColocado record each in the project's list of project-level
// products. A record belongs to a reference with codes when its code equals them (any letter
// case); to a reference without codes when its name equals the name (any letter case) and it has
// no code. Main thread only.
#pragma once

#include <cstdint>

struct ProductoColocado;

// The record belongs to the reference (codes null or empty: matched by name among the records
// without a code).
bool EsNoUbicadoDeReferencia(const ProductoColocado *producto, const char *nombre, const char *codigos);
// The project's records of the reference.
int32_t CuentaNoUbicadosReferencia(const char *nombre, const char *codigos);
// Removes up to `cuantos` records of the reference, the first ones from the start of the list,
// and frees them; the number removed.
int32_t QuitaNoUbicadosReferencia(const char *nombre, const char *codigos, int32_t cuantos);
// Brings the project's records of the reference to `cantidad`: removes the surplus from the start
// of the list, or appends new records of the reference's name, code and type. 0, -1 when a record
// could not be made or inserted (those appended before stay).
int AjustaNoUbicadosReferencia(const char *nombre, const char *codigos, int32_t cantidad);
