/*
 * Holds the project database's schema as constant arrays and answers lookups on it by name. Each
 * table's columns form their own array, and EstructuraBaseDatos ties the table names to those
 * arrays. BuscaEstructuraTabla walks that list to reach a column array; ObtenTamanoCampo calls it
 * and then walks the columns. Both loops stop only at a match or at a null name, so every array
 * must keep its closing entry.
 */
#include "database/estructura_base_datos.h"

#include "platform/mayusculas.h"

namespace {
// Each row gives name, type, size, NOT NULL mark and index mark, so {"IdPlano", "TEXT", 36, 1, 1}
// is a 36-character text column that is NOT NULL and indexed.
constexpr EstructuraCampo kPlanos[] = {
    {"Descripcion", "TEXT", 255, 0, 0},     {"IdPlano", "TEXT", 36, 1, 1},
    {"NombreFichPlano", "TEXT", 255, 0, 0}, {"NombrePlano", "TEXT", 255, 0, 0},
    {"Observaciones", "TEXT", 255, 0, 0},   {nullptr, nullptr, 0, 0, 0}};

// CodProd is the one indexed column, and no column is marked NOT NULL, not even this counter.
constexpr EstructuraCampo kProductos[] = {{"Catalogo", "TEXT", 255, 0, 0},
                                          {"Cobertura", "SINGLE", 0, 0, 0},
                                          {"Codigos", "TEXT", 255, 0, 0},
                                          {"CodProd", "COUNTER", 0, 0, 1},
                                          {"Colocacion", "TEXT", 255, 0, 0},
                                          {"DistanciaAmarreEmision", "SINGLE", 0, 0, 0},
                                          {"FactorFlujoAccNoRotulo", "SINGLE", 0, 0, 0},
                                          {"FactorFlujoAccRotulo", "SINGLE", 0, 0, 0},
                                          {"FactorIntensidadAccRotulo", "SINGLE", 0, 0, 0},
                                          {"Fabricante", "TEXT", 255, 0, 0},
                                          {"FichNarel", "TEXT", 255, 0, 0},
                                          {"FichNarelP", "TEXT", 255, 0, 0},
                                          {"GiroMedidasBeta", "SINGLE", 0, 0, 0},
                                          {"GiroMedidasPhy", "SINGLE", 0, 0, 0},
                                          {"GiroMedidasTheta", "SINGLE", 0, 0, 0},
                                          {"LT", "SINGLE", 0, 0, 0},
                                          {"LTP", "SINGLE", 0, 0, 0},
                                          {"Lumenemerg", "SINGLE", 0, 0, 0},
                                          {"LumenP", "SINGLE", 0, 0, 0},
                                          {"NoUbicados", "SINGLE", 0, 0, 0},
                                          {"NumRotulos", "SINGLE", 0, 0, 0},
                                          {"ObligadaPosicionRotuloEmerg", "SINGLE", 0, 0, 0},
                                          {"ObligadaPosicionRotuloPRed", "SINGLE", 0, 0, 0},
                                          {"PosiblePosicionRotulo", "SINGLE", 0, 0, 0},
                                          {"Precio", "SINGLE", 0, 0, 0},
                                          {"Price", "SINGLE", 0, 0, 0},
                                          {"Referencia", "TEXT", 255, 0, 0},
                                          {"TipoDpOrbel", "SINGLE", 0, 0, 0},
                                          {"Utilizados", "SINGLE", 0, 0, 0},
                                          {nullptr, nullptr, 0, 0, 0}};

// CodProd is a SINGLE here but a COUNTER in kProductos. IdPlano keeps the 36 characters it has in
// kPlanos, without the NOT NULL and index marks; only IdColocado carries both.
constexpr EstructuraCampo kProductosUtilizados[] = {{"Alfa", "DOUBLE", 0, 0, 0},
                                                    {"Beta", "DOUBLE", 0, 0, 0},
                                                    {"Centralizada", "BIT", 0, 0, 0},
                                                    {"CodRef", "TEXT", 255, 0, 0},
                                                    {"CodProd", "SINGLE", 0, 0, 0},
                                                    {"CoordenadaX", "DOUBLE", 0, 0, 0},
                                                    {"CoordenadaY", "DOUBLE", 0, 0, 0},
                                                    {"CoordenadaZ", "DOUBLE", 0, 0, 0},
                                                    {"Gamma", "DOUBLE", 0, 0, 0},
                                                    {"IdColocado", "TEXT", 36, 1, 1},
                                                    {"IdPlano", "TEXT", 36, 0, 0},
                                                    {"NumSerie", "LONG", 0, 0, 0},
                                                    {"ObligadaPosicionRotuloEmerg", "SINGLE", 0, 0, 0},
                                                    {"ObligadaPosicionRotuloPRed", "SINGLE", 0, 0, 0},
                                                    {"PosiblePosicionRotulo", "SINGLE", 0, 0, 0},
                                                    {"PosicionRotulo", "SINGLE", 0, 0, 0},
                                                    {"Ref", "TEXT", 255, 0, 0},
                                                    {"Rotulo", "SINGLE", 0, 0, 0},
                                                    {"TDpOrbel", "SINGLE", 0, 0, 0},
                                                    {nullptr, nullptr, 0, 0, 0}};

// CodTramoProducto is declared exactly as in kTramosPolilineas. Change both together, or a code
// could fit one table and not the other.
constexpr EstructuraCampo kTramosProductos[] = {
    {"CodPlano", "TEXT", 36, 0, 0},  {"codRef", "TEXT", 255, 0, 0},    {"CodTramoProducto", "TEXT", 36, 1, 1},
    {"Etiqueta", "TEXT", 255, 0, 0}, {"nombreRef", "TEXT", 255, 0, 0}, {"TDpOrbel", "SINGLE", 0, 0, 0},
    {"Unidades", "SINGLE", 0, 0, 0}, {"xCoordEti", "DOUBLE", 0, 0, 0}, {"yCoordEti", "DOUBLE", 0, 0, 0},
    {"Z", "DOUBLE", 0, 0, 0},        {nullptr, nullptr, 0, 0, 0}};

// The row format has no mark for uniqueness, so the index on CodTramoProducto does not say that a
// code appears once.
constexpr EstructuraCampo kTramosPolilineas[] = {{"CodTramoProducto", "TEXT", 36, 1, 1},
                                                 {"Orden", "SINGLE", 0, 0, 0},
                                                 {"X", "DOUBLE", 0, 0, 0},
                                                 {"Y", "DOUBLE", 0, 0, 0},
                                                 {"Z", "DOUBLE", 0, 0, 0},
                                                 {nullptr, nullptr, 0, 0, 0}};

// No column is indexed or NOT NULL. Text sizes vary here (50, 100 and 255), so take a limit from
// ObtenTamanoCampo rather than assume 255.
constexpr EstructuraCampo kCatElementos[] = {
    {"CaraElto", "DOUBLE", 0, 0, 0},    {"CodArticulo", "TEXT", 100, 0, 0},
    {"CodConjunto", "TEXT", 255, 0, 0}, {"EsCaraEltoFija", "BIT", 0, 0, 0},
    {"CodElto", "DOUBLE", 0, 0, 0},     {"TipoElto", "TEXT", 50, 0, 0},
    {"RefArticulo", "TEXT", 100, 0, 0}, {nullptr, nullptr, 0, 0, 0}};

constexpr EstructuraCampo kCatFichaRotulos[] = {
    {"Altura", "SINGLE", 0, 0, 0},         {"AlturaTecnica", "SINGLE", 0, 0, 0},
    {"Ambito", "TEXT", 10, 0, 0},          {"Anchura", "SINGLE", 0, 0, 0},
    {"AnchuraTecnica", "SINGLE", 0, 0, 0}, {"CodRotulo", "DOUBLE", 0, 0, 0},
    {"Color", "TEXT", 10, 0, 0},           {"Descripcion", "TEXT", 255, 0, 0},
    {"Nombre", "TEXT", 255, 0, 0},         {"Pictograma", "TEXT", 255, 0, 0},
    {"TipoIluminacion", "TEXT", 10, 0, 0}, {nullptr, nullptr, 0, 0, 0}};
} // namespace

// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this source file. Its users see no array bound, so a new table must go
// before the null entry.
const EstructuraTabla EstructuraBaseDatos[] = {{"PLANOS", kPlanos},
                                               {"PRODUCTOS", kProductos},
                                               {"PRODUCTOSUTILIZADOS", kProductosUtilizados},
                                               {"TRAMOSPRODUCTOS1", kTramosProductos},
                                               {"TRAMOSPRODUCTOSPOLILINEAS", kTramosPolilineas},
                                               {"CAT_ELEMENTOS", kCatElementos},
                                               {"CAT_FICHA_ROTULOS", kCatFichaRotulos},
                                               {nullptr, nullptr}};

// Nine of the eleven columns repeat name, type and size from kProductos; Calculable and Total are
// found only here. Referencia is NOT NULL and indexed, unlike in kProductos. This list is not in
// EstructuraBaseDatos, so the two lookups below do not find it.
const EstructuraCampo CamposAuxiliar[] = {
    {"Calculable", "TEXT", 255, 0, 0}, {"Catalogo", "TEXT", 255, 0, 0},   {"Cobertura", "SINGLE", 0, 0, 0},
    {"Codigos", "TEXT", 255, 0, 0},    {"Lumenemerg", "SINGLE", 0, 0, 0}, {"NoUbicados", "SINGLE", 0, 0, 0},
    {"Price", "SINGLE", 0, 0, 0},      {"Referencia", "TEXT", 255, 1, 1}, {"TipoDpOrbel", "SINGLE", 0, 0, 0},
    {"Total", "SINGLE", 0, 0, 0},      {"Utilizados", "SINGLE", 0, 0, 0}, {nullptr, nullptr, 0, 0, 0}};

// The result points at the first row of a static array: walk it up to the null name and never free
// it.
const EstructuraCampo *BuscaEstructuraTabla(const char *tabla) {
  if (!tabla) return nullptr;
  for (const EstructuraTabla *t = EstructuraBaseDatos; t->nombre; ++t)
    if (IgualSinMayusculas(t->nombre, tabla)) return t->campos;
  return nullptr;
}

// The size comes from the first column whose name matches in any letter case: "planos" with
// "idplano" gives 36. A known numeric column such as Precio in PRODUCTOS also gives 0, so 0 does
// not prove that the column is missing.
uint32_t ObtenTamanoCampo(const char *tabla, const char *columna) {
  const EstructuraCampo *c = BuscaEstructuraTabla(tabla);
  // This test must come before the loop, which reads through c at once.
  if (!c || !columna) return 0;
  for (; c->nombre; ++c)
    if (IgualSinMayusculas(c->nombre, columna)) return c->tamano;
  return 0;
}
