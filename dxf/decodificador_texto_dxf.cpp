/*
 * Converts DXF text in two stages: the bytes are decoded by the file's encoding, then the Unicode
 * escapes are replaced. The setters only record state that Decodifica consults on each call, so
 * the header values must be set before the texts that depend on them. UTF-8, by version or
 * byte-order mark, takes precedence over the code page.
 */
#include "dxf/decodificador_texto_dxf.h"

#include "platform/codificacion.h"
#include "platform/pagina_codigos.h"

#include <cctype>
#include <optional>

namespace {

std::string Mayusculas(std::string_view t) {
  std::string r(t);
  for (char &c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool EsDigitos(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

std::string NombrePaginaCodigosDXF(std::string_view dwgcodepage) {
  // Trailing blanks are common in hand-edited headers.
  while (!dwgcodepage.empty() && (dwgcodepage.back() == ' ' || dwgcodepage.back() == '\t'))
    dwgcodepage.remove_suffix(1);
  const std::string n = Mayusculas(dwgcodepage);
  const std::string_view v(n);
  // The digits carry over, so "dos932" gives "CP932"; a prefix without digits, such as "ANSI_",
  // falls through to CP1252.
  if (v.starts_with("ANSI_") && EsDigitos(v.substr(5))) return "CP" + std::string(v.substr(5));
  if (v.starts_with("DOS") && EsDigitos(v.substr(3))) return "CP" + std::string(v.substr(3));
  if (v.starts_with("ISO8859-") && EsDigitos(v.substr(8))) return "ISO-8859-" + std::string(v.substr(8));
  if (v == "MAC-ROMAN") return "MACINTOSH";
  if (v == "BIG5" || v == "GB2312" || v == "JOHAB") return n;
  if (v == "KSC5601") return "CP949";
  return "CP1252";
}

std::string SustituyeEscapesUnicodeDXF(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    // The length test guarantees four characters after the plus sign. For \U+00E9 the loop builds
    // 233 and seven characters are consumed.
    if (t[i] == '\\' && i + 7 <= t.size() && (t[i + 1] == 'U' || t[i + 1] == 'u') && t[i + 2] == '+') {
      int cp = 0;
      bool valido = true;
      for (size_t k = i + 3; k < i + 7; ++k) {
        int h = ValorHex(t[k]);
        if (h < 0) {
          valido = false;
          break;
        }
        cp = cp * 16 + h;
      }
      if (valido) {
        const bool malo = cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF);
        AnnadeUtf8(r, malo ? U'\uFFFD' : static_cast<char32_t>(cp));
        i += 7;
        continue;
      }
    }
    // A malformed escape loses nothing: its backslash is copied and the scan resumes at the next
    // character.
    r.push_back(t[i]);
    ++i;
  }
  return r;
}

void DecodificadorTextoDXF::PonVersion(std::string_view acadver) {
  // "AC1021" and later store UTF-8.
  utf8_ = false;
  // Exactly four digits reach stoi, so it cannot throw; an unrecognised version leaves utf8_
  // false.
  if (acadver.size() >= 6 && (acadver[0] == 'A' || acadver[0] == 'a') &&
      (acadver[1] == 'C' || acadver[1] == 'c') && EsDigitos(acadver.substr(2, 4))) {
    const int numero = std::stoi(std::string(acadver.substr(2, 4)));
    utf8_ = numero >= 1021;
  }
}

void DecodificadorTextoDXF::PonPaginaCodigos(std::string_view dwgcodepage) {
  pagina_ = NombrePaginaCodigosDXF(dwgcodepage);
}

std::string DecodificadorTextoDXF::Decodifica(std::string_view bruto) const {
  bool simple = true;
  for (char c : bruto)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
      simple = false;
      break;
    }
  if (simple) return std::string(bruto);

  std::string texto;
  if (EsUtf8()) {
    texto = TextoExternoAUtf8(bruto);
  } else if (pagina_ == "CP1252") {
    texto = Cp1252AUtf8(bruto);
  } else {
    std::optional<std::string> convertido = PaginaCodigosAUtf8(pagina_, bruto);
    // A code page that cannot be converted falls back to Windows-1252.
    texto = convertido ? std::move(*convertido) : Cp1252AUtf8(bruto);
  }
  // Escapes are sought only after decoding, because in code pages such as CP932 the backslash byte
  // can be the second half of a character.
  if (texto.find('\\') == std::string::npos) return texto;
  return SustituyeEscapesUnicodeDXF(texto);
}
