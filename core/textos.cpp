/*
 * Splits, trims and edits short texts, either in place or into a new string. Separators and blanks
 * are ASCII in the usual calls, so searching byte by byte cannot hit the middle of a UTF-8
 * character; upper-casing is the one operation that decodes code points. Absent results are
 * nullopt, which keeps them apart from an empty text.
 */
#include "core/textos.h"

#include "platform/codificacion.h"
#include "platform/mayusculas.h"

#include <cstring>
#include <string_view>

namespace {
bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
} // namespace

int CuentaCampos(const char *texto, const char *separador) {
  if (!texto || !*texto) return 0;
  if (!separador || !*separador) return 1;
  const std::string_view t = texto, s = separador;
  int n = 1;
  // The search resumes after the whole separator, so matches do not overlap: "a,,b" with "," gives
  // 3 fields, the middle one empty.
  for (size_t pos = t.find(s); pos != std::string_view::npos; pos = t.find(s, pos + s.size())) ++n;
  return n;
}

std::optional<std::string> ObtenCampo(const char *texto, const char *separador, int n) {
  if (!texto || n < 1) return std::nullopt;
  const std::string_view t = texto;
  if (!separador || !*separador) {
    if (n == 1) return std::string(t);
    return std::nullopt;
  }
  const std::string_view s = separador;
  size_t inicio = 0;
  // Skips n - 1 separators; running out of them means that the field does not exist. For "a,,b",
  // field 2 is the empty text and field 4 is nullopt.
  for (int campo = 1; campo < n; ++campo) {
    size_t pos = t.find(s, inicio);
    if (pos == std::string_view::npos) return std::nullopt;
    inicio = pos + s.size();
  }
  size_t fin = t.find(s, inicio);
  return std::string(t.substr(inicio, fin == std::string_view::npos ? std::string_view::npos : fin - inicio));
}

std::optional<std::string> QuitaCaracter(const char *texto, char c) {
  if (!texto) return std::nullopt;
  std::string r;
  for (const char *p = texto; *p; ++p)
    if (*p != c) r += *p;
  return r;
}

void ReemplazaCaracter(char *texto, char de, char a) {
  // Writing a 0 would cut the text short, and the terminator itself is not a character to replace.
  if (!texto || !de || !a) return;
  for (char *p = texto; *p; ++p)
    if (*p == de) *p = a;
}

void ReemplazaCaracter(std::string &texto, char de, char a) {
  if (!de || !a) return;
  for (char &c : texto)
    if (c == de) c = a;
}

std::string NombreFicheroDeRuta(const char *ruta) {
  if (!ruta) return {};
  const char *barra = std::strrchr(ruta, '/');
  return barra ? std::string(barra + 1) : std::string(ruta);
}

void QuitaBlancosFinales(char *texto) {
  if (!texto || !*texto) return;
  size_t n = std::strlen(texto);
  while (n > 1 && EsBlanco(texto[n - 1])) --n;
  texto[n] = '\0';
}

void QuitaBlancosFinales(std::string &texto) {
  // Stopping at 1 keeps the first character even when it is blank: three spaces become one, and an
  // empty text stays empty.
  size_t n = texto.size();
  while (n > 1 && EsBlanco(texto[n - 1])) --n;
  texto.resize(n);
}

int PasaAMayusculas(char *texto) {
  if (!texto) return -1;
  const size_t largo = std::strlen(texto);
  const std::string_view t(texto, largo);
  for (size_t i = 0; i < largo;) {
    const size_t inicio = i;
    const char32_t cp = SiguienteCodigoUtf8(t, i);
    std::string mayuscula;
    AnnadeUtf8(mayuscula, MayusculaCodigo(cp));
    // The buffer cannot grow or shrink, so a capital is written only when it fills exactly the
    // bytes just read. 0xFFFD, the replacement character, is left alone so that undecodable bytes
    // are not overwritten.
    if (cp != 0xFFFD && mayuscula.size() == i - inicio)
      std::memcpy(texto + inicio, mayuscula.data(), mayuscula.size());
  }
  return 0;
}

std::optional<std::string> QuitaBlancos(const char *texto) {
  if (!texto) return std::nullopt;
  std::string_view t = texto;
  while (!t.empty() && EsBlanco(t.front())) t.remove_prefix(1);
  while (!t.empty() && EsBlanco(t.back())) t.remove_suffix(1);
  return std::string(t);
}
