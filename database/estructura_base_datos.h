// The constant schema of the project database: every table of "proyecto.mdb" with its columns in
// their declared order (this order is the column order of every table created from it), from
// which tables are created and every project database is upgraded. Type names are the system's
// ("TEXT", "SINGLE", "DOUBLE", "COUNTER", "BIT", "LONG"; see platform/tipos_jet.h); the size is
// the length in characters of a TEXT column, 0 otherwise. Column lists end with a null name, the
// table list too.
#pragma once

#include <cstdint>

struct EstructuraCampo {
  const char *nombre;
  const char *tipo;
  uint32_t tamano;
  uint8_t noNulo; // 1: NOT NULL
  uint8_t indice; // 1: the column gets an index
};

struct EstructuraTabla {
  const char *nombre;
  const EstructuraCampo *campos;
};

// PLANOS, PRODUCTOS, PRODUCTOSUTILIZADOS, TRAMOSPRODUCTOS1, TRAMOSPRODUCTOSPOLILINEAS,
// CAT_ELEMENTOS, CAT_FICHA_ROTULOS, in this order.
extern const EstructuraTabla EstructuraBaseDatos[];
// Columns of the product grid's temporary table AUXILIAR (not part of the schema above).
extern const EstructuraCampo CamposAuxiliar[];

// The declared definition of a table of the schema (any letter case); null when there is none.
const EstructuraCampo *BuscaEstructuraTabla(const char *tabla);
// The declared size of a TEXT column of a schema table; 0 when the table or column is unknown.
uint32_t ObtenTamanoCampo(const char *tabla, const char *columna);
