// How the stand-in catalogue puts products into the open project: rows of the exchange database
// that the program names in its user INI (QORVE, FICHEROEXPORT), then the reload broadcast
// "ReleeCatalogo" that makes the program read them again.
#pragma once

#include "productos_muestra.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The exchange database and the program's working folder, as the program's user INI gives them
// (the private temporary folder when it names none).
std::filesystem::path BaseIntercambioCatalogo();
std::filesystem::path CarpetaTrabajoCatalogo();

// Writes the products' rows of the catalogue into the database in one transaction. A product keeps
// its row: the row of its code, else a code-less row of its reference (which takes the code), is
// rewritten in place, so that the placed products and runs tied to it stay tied (and its counts of
// used and unplaced units stay); a row is added only for a product the database lacks. For each
// product, whether its row was added; nothing when the database is missing or cannot be written
// (then nothing of it is written).
std::optional<std::vector<bool>>
EscribeProductosIntercambio(const std::filesystem::path &base, const std::string &catalogo,
                            const std::vector<const ProductoMuestra *> &productos);

// A product the project uses, as the exchange database counts it (its Utilizados): the lines of
// the budget and the data sheets.
struct ProductoUtilizado {
  std::string referencia, codigo;
  // The units and the price as the database stores them, digit for digit (the columns are single
  // precision, which would round 16,777,217 units to 16,777,216): the budget counts them exactly.
  std::string unidades, precioExacto;
  double precio = 0;
  int tipo = 0;
  std::string fotometria;
  std::optional<double> lumenes;
};
// The products the project uses, by reference; nothing when the database cannot be read.
std::optional<std::vector<ProductoUtilizado>> LeeProductosUtilizados(const std::filesystem::path &base);

// What choosing products in the catalogue's window did.
struct EleccionCatalogo {
  bool escrita = false;                // the exchange database holds them
  std::vector<std::string> nuevas;     // references added to the project
  std::vector<std::string> existentes; // references it already held (their data rewritten)
};

// The user's choice: the products written into the exchange database, then "ReleeCatalogo"
// broadcast to every window (the program's hidden window reloads its references and refreshes its
// product lists). Nothing is broadcast when the database could not be written.
EleccionCatalogo AnadeProductosProyecto(const std::string &catalogo,
                                        const std::vector<const ProductoMuestra *> &productos);
