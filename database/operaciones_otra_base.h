// Single product-table operations on a database file other than the one the data module is set
// to (a preselection database, another project's): the module switches to the file for the call
// and is left as it was found, same file and same open state.
//
// Results: 0 done, -3 the operation failed, -1 a required key missing (nothing touched), -2
// switching to the file or back failed. LeeUtilizadosReferenciaBase returns the count instead of 0.
#pragma once

#include <cstdint>

// Utilizados = valor on the file's rows of the reference (name or code required).
int PonUtilizadosBase(const char *fichero, const char *nombre, const char *codigo, int32_t valor);
// Units held at project level (file and name required).
int ModificaNoUbicadosBase(const char *fichero, const char *nombre, const char *codigo, int32_t cantidad);
// Utilizados of the reference in the file (file and, name or code, required).
int LeeUtilizadosReferenciaBase(const char *fichero, const char *nombre, const char *codigo);
// Deletes the file's catalogue rows nothing uses, all or nothing (one transaction).
int PurgaProductosNoUsadosBase(const char *fichero);
