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

// The page drawn as a reader shows it (smoothed), at 72 pixels an inch: a pixel a point.
std::shared_ptr<const MapaBits> DibujoPagina(const fs::path &pdf, int pagina) {
  const fs::path png = CarpetaPrueba() / ("dibujo-" + std::to_string(pagina));
  EjecutaOrden("pdftoppm -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) +
               " -r 72 -png -singlefile " + Comillas(pdf) + " " + Comillas(png));
  return MapaBits::CargaFichero(png.string() + ".png");
}

// The grey of a pixel (0 black, 255 white); white outside the page.
int Gris(const MapaBits &m, int x, int y) {
  if (x < 0 || y < 0 || x >= m.Ancho() || y >= m.Alto()) return 255;
  const COLORREF c = m.LeePixel(x, y);
  return static_cast<int>(((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3);
}

// Pixels of the box drawn (not white).
int Tinta(const MapaBits &m, const CajaPDF &c) {
  int n = 0;
  for (auto y = static_cast<int>(c.y0); y < static_cast<int>(std::ceil(c.y1)); ++y)
    for (auto x = static_cast<int>(c.x0); x < static_cast<int>(std::ceil(c.x1)); ++x)
      n += Gris(m, x, y) < 220;
  return n;
}

// Whether a dark line runs under the word: a row at its foot dark along most of its width.
bool Subrayada(const MapaBits &m, const PalabraPDF &w) {
  const auto x0 = static_cast<int>(w.x0) + 1, x1 = static_cast<int>(w.x1) - 1;
  if (x1 <= x0) return false;
  for (auto y = static_cast<int>(w.y1) - 3; y <= static_cast<int>(w.y1) + 4; ++y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += Gris(m, x, y) < 160;
    if (n * 10 >= (x1 - x0) * 6) return true;
  }
  return false;
}

// A line drawn down one column of pixels, from row y0 to row y1 (past its end).
struct LineaDibujada {
  int x = 0, y0 = 0, y1 = 0;
  int Largo() const { return y1 - y0; }
};

// The longest run of dark pixels down one of the columns from x0 to x1, outside the pictures
// (whose drawings may hold lines of their own).
LineaDibujada LineaVertical(const MapaBits &m, int x0, int x1, const std::vector<CajaPDF> &imagenes) {
  LineaDibujada mayor;
  for (int x = x0; x <= x1; ++x)
    for (int y = 0, n = 0; y < m.Alto(); ++y) {
      bool enImagen = false;
      for (const CajaPDF &c : imagenes)
        enImagen = enImagen || (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1);
      n = !enImagen && Gris(m, x, y) < 160 ? n + 1 : 0;
      if (n > mayor.Largo()) mayor = {x, y + 1 - n, y + 1};
    }
  return mayor;
}

bool SoloCifras(const std::string &t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The index of the first word of each place where the page's words read `texto`.
std::vector<size_t> BuscaTodas(const PaginaMaquetada &p, const std::string &texto) {
  std::vector<std::string> buscadas;
  std::istringstream s(texto);
  for (std::string w; s >> w;) buscadas.push_back(w);
  std::vector<size_t> sitios;
  if (buscadas.empty()) return sitios;
  for (size_t i = 0; i + buscadas.size() <= p.palabras.size(); ++i) {
    size_t k = 0;
    while (k < buscadas.size() && p.palabras[i + k].texto == buscadas[k]) ++k;
    if (k == buscadas.size()) sitios.push_back(i);
  }
  return sitios;
}

size_t CuentaPalabras(const std::string &texto) {
  std::istringstream s(texto);
  size_t n = 0;
  for (std::string w; s >> w;) ++n;
  return n;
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

// What the page drawn shows wrong: words cut away, a column rule over a word or missing from a
// page of two columns, the header's plan line, the title block, underlines.
template <typename F>
void FallosDibujo(const PaginaMaquetada &p, const ReglasMaquetado &reglas, const F &Fallo) {
  const MapaBits &m = *p.dibujo;
  const double margen = reglas.margenSuperior / 2.54 * 72.0; // the top margin, in points
  const auto Tiene = [&](const std::vector<std::string> &textos) {
    for (const std::string &t : textos)
      if (p.texto.find(t) != std::string::npos) return true;
    return false;
  };
  // Every word drawn: a text cut at the edge of the picture it belongs to is not.
  for (const PalabraPDF &w : p.palabras)
    if (Tinta(m, Caja(w)) == 0)
      Fallo("\"" + w.texto + "\" is not drawn (cut away at the edge of its picture)");

  // The title block's words: above the top margin, large.
  std::vector<const PalabraPDF *> titulo, numeros;
  for (const PalabraPDF &w : p.palabras)
    if (w.y0 < margen - 10 && w.y1 - w.y0 >= 12) (SoloCifras(w.texto) ? numeros : titulo).push_back(&w);
  std::string textoTitulo;
  for (const PalabraPDF *w : titulo) textoTitulo += (textoTitulo.empty() ? "" : " ") + w->texto;

  // The rule between two text columns: a line down the middle of the body, at least a third of the
  // page high (the summaries' starts low), in the gap between the columns (over no word). Every
  // page of a chapter set in two columns has it, whether or not its right column holds anything.
  const double medio = p.ancho / 2;
  const LineaDibujada linea =
      LineaVertical(m, static_cast<int>(medio) - 20, static_cast<int>(medio) + 20, p.imagenes);
  const bool regla = linea.Largo() >= p.alto / 3;
  if (regla)
    for (const PalabraPDF &w : p.palabras)
      if (w.x0 < linea.x + 1 && w.x1 > linea.x && w.y0 < linea.y1 && w.y1 > linea.y0)
        Fallo("the column rule runs over \"" + w.texto + "\"");
  for (const auto &[izquierda, derecha] : reglas.columnasNiveladas)
    if (!regla && Busca(p, izquierda) && Busca(p, derecha)) Fallo("no rule between the two columns");
  for (const auto &[enTitulo, enPagina] : reglas.titulosConRegla)
    if (!regla && textoTitulo.find(enTitulo) != std::string::npos &&
        (enPagina.empty() || p.texto.find(enPagina) != std::string::npos))
      Fallo("no rule between the two columns of \"" + textoTitulo + "\"");

  // The header's plan line just below the top margin, at the left.
  if (!reglas.etiquetaPlano.empty()) {
    bool lineaProyecto = false;
    for (const PalabraPDF &w : p.palabras)
      lineaProyecto = lineaProyecto || (w.texto == "Proyecto" && w.y1 < margen);
    std::optional<std::string> plano; // the words after the label
    const size_t n = CuentaPalabras(reglas.etiquetaPlano);
    for (size_t i : BuscaTodas(p, reglas.etiquetaPlano)) {
      const PalabraPDF &w = p.palabras[i];
      if (w.y0 < margen - 2 || w.y0 > margen + 28 || w.x0 > p.ancho / 4) continue;
      plano = "";
      for (size_t k = i + n; k < p.palabras.size() && std::fabs(p.palabras[k].y0 - w.y0) < 2; ++k)
        *plano += (plano->empty() ? "" : " ") + p.palabras[k].texto;
    }
    if (Tiene(reglas.paginasProyecto)) {
      if (plano)
        Fallo("a plan line \"" + reglas.etiquetaPlano + " " + *plano + "\" on a page of the project");
    } else if (lineaProyecto && plano != reglas.plano) {
      Fallo("the header's plan line reads \"" +
            (plano ? reglas.etiquetaPlano + " " + *plano : std::string()) + "\", not \"" +
            reglas.etiquetaPlano + " " + reglas.plano + "\"");
    }
  }

  // The title block: the title's lines right-aligned, one line where it fits (300 points), the
  // number much larger than the title.
  if (!titulo.empty()) {
    std::vector<std::vector<const PalabraPDF *>> lineas;
    for (const PalabraPDF *w : titulo) {
      if (lineas.empty() || std::fabs(lineas.back().front()->y0 - w->y0) > 3) lineas.emplace_back();
      lineas.back().push_back(w);
    }
    std::string texto;
    double ancho = 0, alto = 0, fin = 0;
    for (const PalabraPDF *w : titulo) {
      texto += (texto.empty() ? "" : " ") + w->texto;
      ancho += w->x1 - w->x0 + 4;
      alto = std::max(alto, w->y1 - w->y0);
      fin = std::max(fin, w->x1);
    }
    for (const auto &l : lineas)
      if (std::fabs(l.back()->x1 - fin) > 3) Fallo("the title \"" + texto + "\" is not right-aligned");
    if (lineas.size() > 1 && ancho <= 300)
      Fallo("the title \"" + texto + "\" wraps where one line would fit");
    if (!numeros.empty()) {
      const PalabraPDF &n = *numeros.front();
      if (n.y1 - n.y0 < 1.8 * alto) Fallo("the chapter number " + n.texto + " is not large");
      if (fin < n.x0 - 40 || fin > n.x0) Fallo("the title \"" + texto + "\" does not end at its number");
    } else if (p.marco && (fin < p.marco->x1 - 40 || fin > p.marco->x1)) {
      Fallo("the title \"" + texto + "\" does not end at the right of the page");
    }
  }

  for (const std::string &t : reglas.subrayados)
    for (size_t i : BuscaTodas(p, t))
      for (size_t k = i; k < i + CuentaPalabras(t); ++k)
        if (!Subrayada(m, p.palabras[k])) {
          Fallo("\"" + t + "\" is not underlined");
          break;
        }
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
    p.dibujo = DibujoPagina(pdf, p.numero);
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
    if (p.dibujo) FallosDibujo(p, reglas, Fallo);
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
