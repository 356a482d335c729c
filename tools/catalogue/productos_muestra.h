// The stand-in catalogue's own sample products, read from DATOS/CATALOGO/productos-muestra.tsv
// (one product a line, tab-separated: type, reference, code, description, photometric file, sign
// category, pictogram, price, and optionally the emergency luminous flux in lumens and the sign's
// lighting kind; '#' starts a comment line).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ProductoMuestra {
  int tipo = 0; // 0 luminaire, 1 place-only, 3 luminaire not calculated, 4 marker light, 5 central supply
  std::string referencia;
  std::string codigo;
  std::string descripcion;
  std::string fotometria;
  std::string categoria; // EVAC, FIRE, INFOR for signs; empty otherwise
  std::string pictograma;
  double precio = 0.0;
  std::optional<double> lumenes;   // emergency luminous flux; none for products that give no light
  std::string iluminacion = "INT"; // a sign's lighting kind: INT, EXT, EXTPROPIA or FOT
};

// The number a sign's code gives its sign element and data sheet: the digits after the code's
// first letter ("C0201" gives 201); nothing for a code without them (an empty code included).
std::optional<int> NumeroRotuloMuestra(const std::string &codigo);

// Lines that do not hold eight to ten fields with a known type, a price and (when given) a flux
// that is a number of at least 0 are skipped, and so is a sign (a line with a sign category) whose
// code gives no sign number; a lighting kind left empty is "INT". Each line skipped, comments and
// blank lines apart, is named in `rechazadas` when given: "<file>, línea <n>: <why>".
std::vector<ProductoMuestra> LeeProductosMuestra(const std::filesystem::path &fichero,
                                                 std::vector<std::string> *rechazadas = nullptr);
const ProductoMuestra *BuscaProductoMuestra(const std::vector<ProductoMuestra> &productos,
                                            const std::string &referencia, bool porCodigo);
