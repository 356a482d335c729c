#include "productos_muestra.h"

#include "core/textos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

#include <fstream>

std::vector<ProductoMuestra> LeeProductosMuestra(const std::filesystem::path &fichero) {
  std::vector<ProductoMuestra> productos;
  std::ifstream f(fichero, std::ios::binary);
  std::string linea;
  while (std::getline(f, linea)) {
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    const int campos = linea.empty() || linea[0] == '#' ? 0 : CuentaCampos(linea.c_str(), "\t");
    if (campos < 8 || campos > 10) continue;
    auto campo = [&](int n) { return n <= campos ? ObtenCampo(linea.c_str(), "\t", n).value_or("") : ""; };
    std::optional<long long> tipo = LeeEntero(campo(1));
    std::optional<double> precio = LeeDouble(campo(8));
    if (!tipo || *tipo < 0 || *tipo > 5 || !precio || campo(2).empty()) continue;
    std::optional<double> lumenes;
    if (!campo(9).empty()) {
      lumenes = LeeDouble(campo(9));
      if (!lumenes || *lumenes < 0) continue;
    }
    std::string iluminacion = campo(10).empty() ? "INT" : campo(10);
    productos.push_back({static_cast<int>(*tipo), campo(2), campo(3), campo(4), campo(5), campo(6), campo(7),
                         *precio, lumenes, std::move(iluminacion)});
  }
  return productos;
}

const ProductoMuestra *BuscaProductoMuestra(const std::vector<ProductoMuestra> &productos,
                                            const std::string &clave, bool porCodigo) {
  for (const ProductoMuestra &p : productos)
    if (IgualSinMayusculas(porCodigo ? p.codigo : p.referencia, clave)) return &p;
  return nullptr;
}
