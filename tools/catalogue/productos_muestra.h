// The stand-in catalogue's own sample products, read from DATOS/CATALOGO/productos-muestra.tsv
// (one product a line, tab-separated: type, reference, code, description, photometric file, sign
// category, pictogram, price; '#' starts a comment line).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProductoMuestra {
  int tipo = 0;
  std::string referencia;
  std::string codigo;
  std::string descripcion;
  std::string fotometria;
  std::string categoria; // EVAC, FIRE, INFOR for signs; empty otherwise
  std::string pictograma;
  double precio = 0.0;
};

// Lines that do not hold eight fields with a known type and a price are skipped.
std::vector<ProductoMuestra> LeeProductosMuestra(const std::filesystem::path &fichero);
const ProductoMuestra *BuscaProductoMuestra(const std::vector<ProductoMuestra> &productos,
                                            const std::string &referencia, bool porCodigo);
