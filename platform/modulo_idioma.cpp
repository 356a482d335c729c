/*
 * Turns module text into three tables (numbered strings, named texts, picture names) and answers
 * lookups from them. Both ways of building a module, from given text or from the embedded
 * resources, go through AnnadeTexto, which keeps the first entry for a key. The views that lookups
 * return point into the tables, so they last only as long as the module. Pictures are stored by
 * name and their bytes read at each request.
 */
#include "platform/modulo_idioma.h"

#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/recursos.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {
enum Seccion {
  kCadenas = 0,
  kTextos = 1,
  kImagenes = 2,
  kDesconocida = 3
};

// Appends to `bytes`; after a read error it returns false with the part already read left there,
// so callers must discard it.
bool LeeFichero(const fs::path &ruta, std::string &bytes) {
  FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
} // namespace

std::string DesescapaTextoModulo(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    // A backslash that ends the text has no partner and is copied as it is.
    if (t[i] != '\\' || i + 1 == t.size()) {
      r += t[i];
      continue;
    }
    switch (t[i + 1]) {
    case 'n': r += '\n'; break;
    case 't': r += '\t'; break;
    case 'r': r += '\r'; break;
    case '"': r += '"'; break;
    case '\\': r += '\\'; break;
    // The `continue` belongs to the loop and skips the extra step below, so the character after
    // the backslash is handled on its own turn.
    default: r += '\\'; continue; // not an escape: the backslash stands for itself
    }
    ++i;
  }
  return r;
}

void ModuloIdioma::AnnadeTexto(std::string_view bytes, int seccion) {
  // Left in place, the mark would hide a '#' or '[' at the start of the first line.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::string texto = TextoExternoAUtf8(bytes);
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t nl = texto.find('\n', pos);
    std::string_view linea =
        std::string_view(texto).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // Moved on before any `continue` below, so that a skipped line cannot stall the loop.
    pos = nl == std::string::npos ? texto.size() : nl + 1;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (linea.empty() || linea.front() == '#') continue;
    // The whole line must match: "[textos] " with a trailing space opens an unknown section, whose
    // lines are ignored up to the next header.
    if (linea.front() == '[') {
      if (linea == "[cadenas]")
        seccion = kCadenas;
      else if (linea == "[textos]")
        seccion = kTextos;
      else if (linea == "[imagenes]")
        seccion = kImagenes;
      else
        seccion = kDesconocida;
      continue;
    }
    const size_t tab = linea.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    const std::string_view clave = linea.substr(0, tab);
    std::string_view valor = linea.substr(tab + 1);
    if (seccion == kCadenas) {
      valor = valor.substr(0, valor.find('\t')); // the note column
      auto n = LeeEntero(clave);
      // Checked before the narrowing: 4294967297 would otherwise wrap round to 1.
      if (!n || *n <= 0 || *n > 0xFFFFFFFFll) continue;
      cadenas_.try_emplace(static_cast<uint32_t>(*n), DesescapaTextoModulo(valor));
    } else if (seccion == kTextos) {
      textos_.try_emplace(std::string(clave), DesescapaTextoModulo(valor));
    } else if (seccion == kImagenes) {
      // File names are stored raw: a backslash in one is not read as an escape.
      imagenes_.try_emplace(std::string(clave), std::string(valor));
    }
  }
}

std::unique_ptr<ModuloIdioma> ModuloIdioma::CreaDesdeTexto(std::string_view texto) {
  auto m = std::unique_ptr<ModuloIdioma>(new ModuloIdioma);
  m->AnnadeTexto(texto, kCadenas);
  return m;
}

std::unique_ptr<ModuloIdioma> ModuloIdioma::CargaFichero(const fs::path &ruta) {
  std::string bytes;
  std::error_code ec;
  if (!fs::is_regular_file(ruta, ec) || !LeeFichero(ruta, bytes)) return nullptr;
  auto m = CreaDesdeTexto(bytes);
  // LeeImagen looks for the pictures in this path's folder.
  m->ruta_ = ruta;
  return m;
}

const ModuloIdioma *ModuloIdioma::Programa() {
  // Built on the first call only; later calls get the same module.
  static const std::unique_ptr<ModuloIdioma> programa = [] {
    auto m = std::unique_ptr<ModuloIdioma>(new ModuloIdioma);
    m->incorporado_ = true;
    m->AnnadeTexto(ObtenRecursoIncorporado("textos/cadenas-es.tsv"), kCadenas);
    m->AnnadeTexto(ObtenRecursoIncorporado("textos/textos-es.tsv"), kTextos);
    m->AnnadeTexto(ObtenRecursoIncorporado("textos/imagenes-es.tsv"), kImagenes);
    return m;
  }();
  return programa.get();
}

std::string_view ModuloIdioma::BuscaCadena(uint32_t numero) const {
  auto it = cadenas_.find(numero);
  return it == cadenas_.end() ? std::string_view() : std::string_view(it->second);
}

std::optional<std::string_view> ModuloIdioma::BuscaTexto(std::string_view nombre) const {
  auto it = textos_.find(std::string(nombre));
  if (it == textos_.end()) return std::nullopt;
  return std::string_view(it->second);
}

std::optional<std::string> ModuloIdioma::LeeImagen(std::string_view nombre) const {
  auto it = imagenes_.find(std::string(nombre));
  if (it == imagenes_.end()) return std::nullopt;
  if (incorporado_) {
    if (!ExisteRecursoIncorporado(it->second)) return std::nullopt;
    return std::string(ObtenRecursoIncorporado(it->second));
  }
  // A picture name may not leave the module's folder.
  const fs::path relativo = fs::path(it->second).lexically_normal();
  // Normalising moves any ".." left over to the front ("a/../../b.emf" becomes "../b.emf"), so the
  // first component is enough to check.
  if (relativo.is_absolute() || relativo.empty() || *relativo.begin() == "..") return std::nullopt;
  std::string bytes;
  if (!LeeFichero(ruta_.parent_path() / relativo, bytes)) return std::nullopt;
  return bytes;
}
