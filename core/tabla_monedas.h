// The currency table: for a currency code (key MONEDA of the working catalogue) its symbol, its
// number of decimals and its names, used wherever amounts are formatted. Seven built-in rows;
// each can be replaced by string 280 + row of the current language module, a text of six
// comma-separated fields: code, symbol, decimals, singular, plural, long name. Program-wide;
// main thread only. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ModuloIdioma;

struct Moneda {
  std::string codigo;
  std::string simbolo;
  int32_t decimales = 0;
  std::string singular;
  std::string plural;
  std::string nombreLargo;
};

inline constexpr int NUM_MONEDAS = 7;
// String number of the override of row 0; row n is this + n.
inline constexpr int CADENA_PRIMERA_MONEDA = 280;
// Largest number of decimals an override may give (more would break every formatted amount).
inline constexpr int32_t MAXIMO_DECIMALES_MONEDA = 9;

// Puts the built-in rows in place (start-up, before the language).
void IniciaTablaMonedas();
// Applies the module's override of every row (after the string table, on every language load).
// A row whose text is empty or missing stays as it is. A null module changes nothing.
void CargaTextosMonedas(const ModuloIdioma *modulo);
// Applies one override text (cut to 255 bytes) to a row: field n replaces column n when the
// field exists; missing fields keep their columns; decimals that are not a whole number from 0 to
// MAXIMO_DECIMALES_MONEDA keep theirs. Rows outside 0..NUM_MONEDAS-1 are ignored.
void AplicaTextoMoneda(int fila, std::string_view texto);

// The symbol of the first row whose code equals the code (letter case ignored); the code itself
// when no row matches.
std::string SimboloMoneda(std::string_view codigo);
// The decimals of that row; 0 when no row matches.
int32_t DecimalesMoneda(std::string_view codigo);
// The row of that code, or null.
const Moneda *BuscaMoneda(std::string_view codigo);
// Row n (0..NUM_MONEDAS-1), or null.
const Moneda *ObtenMoneda(int fila);

// Releases what the language modules put in the table: the built-in rows are back (shutdown).
void LiberaTablaMonedas();
