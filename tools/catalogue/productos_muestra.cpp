/*
 * Loads the product list from a tab-separated text file and finds a product in it by reference or
 * code. The reader judges each line on its own, so a bad line is skipped and the rest still load;
 * a file that cannot be opened gives an empty list and reports nothing. The search returns a
 * pointer into the caller's vector, valid only while that vector is left unchanged.
 */
#include "productos_muestra.h"

#include "core/textos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

#include <fstream>

std::optional<int> NumeroRotuloMuestra(const std::string &codigo) {
  // Digits are taken from positions 1 to 9 only, so the value fits in an int. For "C0201" the loop
  // stops at fin 5 and "0201" gives 201.
  size_t fin = 1;
  while (fin < codigo.size() && fin < 10 && codigo[fin] >= '0' && codigo[fin] <= '9') ++fin;
  if (fin == 1) return std::nullopt; // no digit after the first character (or no character at all)
  return static_cast<int>(LeeEnteroPrefijo(std::string_view(codigo).substr(1, fin - 1)));
}

std::vector<ProductoMuestra> LeeProductosMuestra(const std::filesystem::path &fichero,
                                                 std::vector<std::string> *rechazadas) {
  std::vector<ProductoMuestra> productos;
  std::ifstream f(fichero, std::ios::binary);
  std::string linea;
  int numero = 0;
  auto rechaza = [&](const char *motivo) {
    if (rechazadas)
      rechazadas->push_back(
          FormateaC("%s, línea %d: %s", fichero.filename().string().c_str(), numero, motivo));
  };
  while (std::getline(f, linea)) {
    ++numero;
    // The file is opened in binary, so a CRLF line keeps its '\r', which would otherwise end up in
    // the last field.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (linea.empty() || linea[0] == '#') continue;
    const int campos = CuentaCampos(linea.c_str(), "\t");
    if (campos < 8 || campos > 10) {
      rechaza("no tiene de 8 a 10 campos");
      continue;
    }
    // Fields past the end of the line read as empty, so a line of eight fields passes the checks
    // on 9 and 10.
    auto campo = [&](int n) { return n <= campos ? ObtenCampo(linea.c_str(), "\t", n).value_or("") : ""; };
    std::optional<long long> tipo = LeeEntero(campo(1));
    std::optional<double> precio = LeeDouble(campo(8));
    if (!tipo || *tipo < 0 || *tipo > 5 || !precio || campo(2).empty()) {
      rechaza("tipo, referencia o precio no válidos");
      continue;
    }
    std::optional<double> lumenes;
    if (!campo(9).empty()) {
      lumenes = LeeDouble(campo(9));
      if (!lumenes || *lumenes < 0) {
        rechaza("flujo no válido");
        continue;
      }
    }
    if (!campo(6).empty() && !NumeroRotuloMuestra(campo(3))) {
      rechaza("rótulo sin número en su código");
      continue;
    }
    std::string iluminacion = campo(10).empty() ? "INT" : campo(10);
    productos.push_back({static_cast<int>(*tipo), campo(2), campo(3), campo(4), campo(5), campo(6), campo(7),
                         *precio, lumenes, std::move(iluminacion)});
  }
  return productos;
}

// Compares without regard to case; among duplicates the first in file order wins.
const ProductoMuestra *BuscaProductoMuestra(const std::vector<ProductoMuestra> &productos,
                                            const std::string &clave, bool porCodigo) {
  for (const ProductoMuestra &p : productos)
    if (IgualSinMayusculas(porCodigo ? p.codigo : p.referencia, clave)) return &p;
  return nullptr;
}
