// The rows of a products grid (TFrameProdPresel): one row per PRODUCTOS row of the project
// database with its counts (the project's, or one plan's placed products, run units and stair
// beacons), emergency lumens, coverage area, unit price and line total. Each grid keeps its own
// rows, so two open grids never rebuild each other's list; the total price walks those rows.
// Also the rules the grid applies to a row: which catalogue it belongs to, the button states, the
// display texts and the order. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FilaProdPresel {
  std::optional<std::string> calculable; // "SI", "NO", "SINO"
  std::optional<std::string> catalogo;
  std::optional<double> cobertura; // m², -1 when the reference gives no emergency lighting
  std::optional<std::string> codigos;
  std::optional<double> lumenEmerg;
  double noUbicados = 0.0;
  std::optional<double> precio;
  std::string referencia;
  std::optional<double> tipo;
  std::optional<double> total;
  double utilizados = 0.0;
};

struct ConfiguracionProdPresel {
  bool filtrar = false, luminarias = false, balizas = false, soloUbicables = false;
  std::string idPlano; // empty: the project's counts
  bool coberturaPlano = false;
};

// The grid's columns, by field name.
enum ColumnaProdPresel : int {
  COL_UTILIZADOS,
  COL_NOUBICADOS,
  COL_REFERENCIA,
  COL_BMILUMINACION,
  COL_BMPRODUCTO,
  COL_LUMENEMERG,
  COL_COBERTURA,
  COL_PRICE,
  COL_TOTAL,
  NUM_COLUMNAS_PRODPRESEL
};
const char *NombreColumnaProdPresel(int columna);
// The column of a field name (any letter case); -1 when none.
int BuscaColumnaProdPresel(const std::string &nombre);

// Reads the rows from the project database of the data module; empty without a module or when
// the database cannot be read.
std::vector<FilaProdPresel> ConstruyeFilasProdPresel(const ConfiguracionProdPresel &configuracion);
// The key of the coverage (and of the lighting objective in use): the plan id with plan coverage
// on, the current plan's id when the frame has none, empty with plan coverage off.
std::string ClaveCoberturaProdPresel(const ConfiguracionProdPresel &configuracion);
// The stair beacons of a reference on the plan (the current plan when its id matches): the sum
// of the beacon counts of its stairs whose layout uses the reference; -1 when the plan is not
// loaded.
int32_t CuentaBalizasEscalerasReferencia(const char *idPlano, const char *codigos, const char *nombre);

// The rows the grid shows: the used ones only when ocultarNoUtilizados, ordered by the column
// (numbers by value, texts without regard to case, nulls first when ascending).
std::vector<const FilaProdPresel *> FilasVisiblesProdPresel(const std::vector<FilaProdPresel> &filas,
                                                            bool ocultarNoUtilizados, int columnaOrden,
                                                            bool ascendente);

// A legacy working catalogue takes every row; a new-style one the rows of its own name.
bool EsFilaCatalogoTrabajo(const FilaProdPresel &fila);
// Drawn in red: a new-style working catalogue and a row of another catalogue.
bool EsFilaOtroCatalogo(const FilaProdPresel &fila);
// 0 without prices; else the sum of the totals of the working catalogue's rows.
double CalculaPrecioTotalFilas(const std::vector<FilaProdPresel> &filas);
// New-style working catalogue: a row of another catalogue; legacy: the mixed-prices flag.
bool HayReferenciasOtroCatalogoFilas(const std::vector<FilaProdPresel> &filas);

struct EstadoBotonesProdPresel {
  bool ubicar = false, modifCantidad = false, sustituir = false, verCobertura = false, verFicha = false,
       imprimirFicha = false, actualizarDatos = false, borrarProd = false, borrarNoUsadas = false;
};
// The enabled buttons for the current row (null: no records). exigeDisponible: a row belongs to
// the working catalogue only while that catalogue is available (after a move of the grid).
EstadoBotonesProdPresel CalculaEstadoBotonesProdPresel(const FilaProdPresel *fila, bool exigeDisponible);

// The text of a cell ("--" for the coverage of a reference without emergency lighting; empty for
// the icon columns and null values).
std::string TextoCeldaProdPresel(const FilaProdPresel &fila, int columna);
// "0." followed by one "0" per decimal of the currency: the one format of prices and totals.
std::string FormatoPrecioProdPresel(uint16_t decimales);
std::string FormatoTotalProdPresel(uint16_t decimales);
// An amount of money as the grid and its footer show it: the working catalogue's decimals, always.
std::string TextoImporteProdPresel(double importe);
// The caption of the total price label: the amount and the currency's symbol, or string 259
// without prices.
std::string TextoPrecioTotal(double total);
// The coverage title: string 934 with the routes' minimum of the objective in use, decimal comma.
std::string TituloCoberturaProdPresel(const std::string &claveCobertura);
