#include "maquetado_pdf.h"

#include "comun/conversion_documentos.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "platform/mapa_bits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

double Numero(const std::string &texto, const char *atributo) {
  const std::regex r(std::string(atributo) + "=\"(-?[0-9.]+)\"");
  std::smatch m;
  return std::regex_search(texto, m, r) ? std::stod(m[1]) : 0.0;
}

// The pictures of each page, as pdftohtml finds them (in points at zoom 1).
std::vector<std::vector<CajaPDF>> ImagenesPorPagina(const fs::path &pdf, int paginas) {
  const fs::path carpeta = CarpetaPrueba() / ("imagenes-" + pdf.stem().string());
  fs::create_directories(carpeta);
  EjecutaOrden("pdftohtml -q -xml -zoom 1 -nodrm " + Comillas(pdf) + " " + Comillas(carpeta / "pdf"));
  const std::string xml = LeeFicheroPrueba(carpeta / "pdf.xml");
  std::vector<std::vector<CajaPDF>> imagenes(static_cast<size_t>(paginas));
  static const std::regex etiqueta("<(page|image)\\b[^>]*>");
  int pagina = 0;
  for (std::sregex_iterator i(xml.begin(), xml.end(), etiqueta), fin; i != fin; ++i) {
    const std::string e = (*i)[0];
    if ((*i)[1] == "page") {
      pagina = static_cast<int>(Numero(e, "number"));
      continue;
    }
    if (pagina < 1 || pagina > paginas) continue;
    CajaPDF c;
    c.x0 = Numero(e, "left");
    c.y0 = Numero(e, "top");
    c.x1 = c.x0 + Numero(e, "width");
    c.y1 = c.y0 + Numero(e, "height");
    imagenes[static_cast<size_t>(pagina - 1)].push_back(c);
  }
  return imagenes;
}

// The page frame: on the page drawn at 36 pixels an inch without smoothing, the outermost rows and
// columns dark along at least half the page. None when a side has no such line.
std::optional<CajaPDF> MarcoPagina(const fs::path &pdf, int pagina, double ancho, double alto) {
  const fs::path png = CarpetaPrueba() / ("marco-" + std::to_string(pagina));
  EjecutaOrden("pdftoppm -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) +
               " -r 36 -aa no -aaVector no -png -singlefile " + Comillas(pdf) + " " + Comillas(png));
  const std::unique_ptr<MapaBits> mapa = MapaBits::CargaFichero(png.string() + ".png");
  if (!mapa) return std::nullopt;
  const int32_t w = mapa->Ancho(), h = mapa->Alto();
  const auto Oscuro = [&](int32_t x, int32_t y) { return (mapa->LeePixel(x, y) & 0xFF) < 128; };
  std::vector<int32_t> filas, columnas;
  for (int32_t y = 0; y < h; ++y) {
    int32_t n = 0;
    for (int32_t x = 0; x < w; ++x) n += Oscuro(x, y);
    if (n * 2 >= w) filas.push_back(y);
  }
  for (int32_t x = 0; x < w; ++x) {
    int32_t n = 0;
    for (int32_t y = 0; y < h; ++y) n += Oscuro(x, y);
    if (n * 2 >= h) columnas.push_back(x);
  }
  // The sides lie in the outer quarter of the page.
  const auto Primera = [](const std::vector<int32_t> &v, int32_t hasta) -> std::optional<int32_t> {
    if (v.empty() || v.front() > hasta) return std::nullopt;
    return v.front();
  };
  const auto Ultima = [](const std::vector<int32_t> &v, int32_t desde) -> std::optional<int32_t> {
    if (v.empty() || v.back() < desde) return std::nullopt;
    return v.back();
  };
  const auto arriba = Primera(filas, h / 4), abajo = Ultima(filas, h - h / 4);
  const auto izquierda = Primera(columnas, w / 4), derecha = Ultima(columnas, w - w / 4);
  if (!arriba || !abajo || !izquierda || !derecha) return std::nullopt;
  const double sx = ancho / w, sy = alto / h;
  return CajaPDF{*izquierda * sx, *arriba * sy, (*derecha + 1) * sx, (*abajo + 1) * sy};
}

bool Dentro(const CajaPDF &fuera, double x, double y) {
  return x > fuera.x0 && x < fuera.x1 && y > fuera.y0 && y < fuera.y1;
}

double Solape(const CajaPDF &a, const CajaPDF &b) {
  const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0.0;
}

CajaPDF Caja(const PalabraPDF &p) { return {p.x0, p.y0, p.x1, p.y1}; }

// The first word of the first place where the page's words read `texto` (its words in a row).
const PalabraPDF *Busca(const PaginaMaquetada &p, const std::string &texto) {
  std::vector<std::string> buscadas;
  std::istringstream s(texto);
  for (std::string w; s >> w;) buscadas.push_back(w);
  if (buscadas.empty()) return nullptr;
  for (size_t i = 0; i + buscadas.size() <= p.palabras.size(); ++i) {
    size_t k = 0;
    while (k < buscadas.size() && p.palabras[i + k].texto == buscadas[k]) ++k;
    if (k == buscadas.size()) return &p.palabras[i];
  }
  return nullptr;
}

} // namespace

std::vector<fs::path> ConvierteConLibreOffice(const std::vector<fs::path> &rtfs, const fs::path &carpeta) {
  return ConvierteDocumentos(rtfs, carpeta);
}

std::vector<PaginaMaquetada> LeeMaquetado(const fs::path &pdf) {
  std::vector<PaginaMaquetada> paginas;
  const std::string html = EjecutaOrden("pdftotext -bbox " + Comillas(pdf) + " -");
  static const std::regex etiqueta("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                                   "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (std::sregex_iterator i(html.begin(), html.end(), etiqueta), fin; i != fin; ++i) {
    if ((*i)[1].matched) {
      PaginaMaquetada p;
      p.numero = static_cast<int>(paginas.size()) + 1;
      p.ancho = std::stod((*i)[1]);
      p.alto = std::stod((*i)[2]);
      paginas.push_back(std::move(p));
      continue;
    }
    if (paginas.empty()) continue;
    PaginaMaquetada &p = paginas.back();
    p.palabras.push_back(
        {(*i)[7], std::stod((*i)[3]), std::stod((*i)[4]), std::stod((*i)[5]), std::stod((*i)[6])});
    p.texto += (p.texto.empty() ? "" : " ") + std::string((*i)[7]);
  }
  const std::vector<std::vector<CajaPDF>> imagenes = ImagenesPorPagina(pdf, static_cast<int>(paginas.size()));
  for (PaginaMaquetada &p : paginas) {
    p.imagenes = imagenes[static_cast<size_t>(p.numero - 1)];
    p.marco = MarcoPagina(pdf, p.numero, p.ancho, p.alto);
  }
  return paginas;
}

std::vector<std::string> FallosMaquetado(const std::vector<PaginaMaquetada> &paginas,
                                         const ReglasMaquetado &reglas) {
  std::vector<std::string> fallos;
  for (const PaginaMaquetada &p : paginas) {
    const auto Fallo = [&](const std::string &que) {
      std::ostringstream s;
      s << "page " << p.numero << ": " << que;
      fallos.push_back(s.str());
    };
    const auto Tiene = [&](const std::vector<std::string> &textos) {
      for (const std::string &t : textos)
        if (p.texto.find(t) != std::string::npos) return true;
      return false;
    };
    if (!p.marco) Fallo("the page frame is not whole");
    for (size_t i = 0; i < p.palabras.size(); ++i) {
      const PalabraPDF &w = p.palabras[i];
      const double cx = (w.x0 + w.x1) / 2, cy = (w.y0 + w.y1) / 2;
      if (p.marco && (w.x0 < p.marco->x0 - 1 || w.x1 > p.marco->x1 + 1 || w.y0 < p.marco->y0 - 1 ||
                      w.y1 > p.marco->y1 + 1))
        Fallo("\"" + w.texto + "\" out of the page frame");
      for (const CajaPDF &c : p.imagenes)
        if (Dentro({c.x0 + 1, c.y0 + 1, c.x1 - 1, c.y1 - 1}, cx, cy)) {
          Fallo("\"" + w.texto + "\" over a picture");
          break;
        }
      for (size_t j = i + 1; j < p.palabras.size(); ++j) {
        const PalabraPDF &v = p.palabras[j];
        const double menor = std::min(Caja(w).Ancho() * Caja(w).Alto(), Caja(v).Ancho() * Caja(v).Alto());
        if (menor > 0 && Solape(Caja(w), Caja(v)) > 0.25 * menor)
          Fallo("\"" + w.texto + "\" and \"" + v.texto + "\" over each other");
      }
    }
    // The plan picture and its legend.
    const CajaPDF *plano = nullptr;
    for (const CajaPDF &c : p.imagenes)
      if (c.Ancho() * c.Alto() >= p.ancho * p.alto / 6 && (!plano || c.y0 < plano->y0)) plano = &c;
    bool titulo = false;
    for (const auto &[con, sin] : reglas.titulosConPlano)
      titulo = titulo || (p.texto.find(con) != std::string::npos && !Tiene(sin));
    if (titulo && !plano) Fallo("no plan picture on the page of its title");
    if (plano && !titulo) Fallo("a plan picture away from the page of its title");
    if (plano && Tiene(reglas.titulosConLeyenda)) {
      bool leyenda = false;
      for (const CajaPDF &c : p.imagenes)
        leyenda = leyenda || (&c != plano && c.y0 >= plano->y1 - 1 && c.y1 <= p.alto);
      if (!leyenda) Fallo("no legend under the plan picture");
    }
    for (const auto &[izquierda, derecha] : reglas.columnasNiveladas) {
      const PalabraPDF *a = Busca(p, izquierda), *b = Busca(p, derecha);
      if (a && b && std::fabs(a->y0 - b->y0) > 2.0) {
        std::ostringstream s;
        s << "the columns start at different heights: \"" << izquierda << "\" at " << a->y0 << ", \""
          << derecha << "\" at " << b->y0;
        Fallo(s.str());
      }
    }
  }
  return fallos;
}
