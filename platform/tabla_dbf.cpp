/*
 * Decodes a dBASE table held in memory: a fixed header, 32-byte column descriptors, then records
 * of equal length. Lee loads the file and passes its bytes to LeeBytes, which checks the header,
 * builds columns and rows in local variables and moves them into the members only at the end, so a
 * failed parse leaves no columns or rows. Readers then reach a cell through Valor, by index or by
 * a name that BuscaCampo resolves.
 */
#include "platform/tabla_dbf.h"

#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Upper half of the code page, indexed by the byte minus 0x80.
constexpr char16_t kAlto437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
constexpr char16_t kAlto850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Valor returns references, so a cell that does not exist needs an object that outlives the call.
const ValorBaseDatos kNulo;

int PaginaDeControlador(uint8_t controlador) {
  switch (controlador) {
  case 0x01: return 437;
  case 0x02:
  case 0x37:
  case 0x64: return 850; // 0x64 is 852 in some tables; 850 is the close match
  default: return 1252;
  }
}

// Bytes below 0x80 are ASCII and pass unchanged; byte 0x82 takes entry 2 of the table. A page
// other than 1252 or 437 is read with the 850 table.
std::string TextoAUtf8(std::string_view bytes, int pagina) {
  if (pagina == 1252) return Cp1252AUtf8(bytes);
  const char16_t *alto = pagina == 437 ? kAlto437 : kAlto850;
  std::string r;
  for (unsigned char c : bytes) AnnadeUtf8(r, c < 0x80 ? c : alto[c - 0x80]);
  return r;
}

// Zero bytes are trimmed at the end only, blanks at both ends. The result is a view into the same
// bytes.
std::string_view RecortaCampo(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Little-endian. Going through unsigned char keeps bytes from 0x80 up from sign-extending over the
// others. The caller must make sure that p + 3 is inside the view.
uint32_t Lee32(std::string_view b, size_t p) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[p])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}
uint16_t Lee16(std::string_view b, size_t p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[p]) | static_cast<unsigned char>(b[p + 1]) << 8);
}

// The result is false in every case, so a caller can record the reason and fail in one return
// statement.
bool Error(std::string *error, const std::string &m) {
  if (error) *error = m;
  return false;
}
} // namespace

bool TablaDBF::Lee(const std::filesystem::path &fichero, std::string *error) {
  std::ifstream f(fichero, std::ios::binary);
  if (!f) {
    campos_.clear();
    filas_.clear();
    return Error(error, "no se puede abrir " + fichero.string());
  }
  std::ostringstream s;
  s << f.rdbuf();
  return LeeBytes(s.str(), error);
}

bool TablaDBF::LeeBytes(std::string_view b, std::string *error) {
  campos_.clear();
  filas_.clear();
  pagina_ = 1252;
  // 32 header bytes and at least one more, which makes the fixed offsets read below valid.
  if (b.size() < 33) return Error(error, "fichero dBASE demasiado corto");
  const uint32_t numRegistros = Lee32(b, 4);
  const uint16_t cabecera = Lee16(b, 8);
  const uint16_t tamRegistro = Lee16(b, 10);
  if (cabecera < 33 || cabecera > b.size() || tamRegistro < 1)
    return Error(error, "cabecera dBASE no válida");
  const int pagina = PaginaDeControlador(static_cast<uint8_t>(b[29]));

  std::vector<CampoDBF> campos;
  size_t suma = 1; // the deletion flag
  // Ends at the 0x0D mark or when no whole descriptor fits before the header's end. With a header
  // of 97 bytes, descriptors at 32 and 64 are read and 96 is refused, since 96 + 32 exceeds 97.
  for (size_t p = 32; p + 32 <= cabecera && b[p] != '\x0D'; p += 32) {
    CampoDBF c;
    std::string_view nombre = b.substr(p, 11);
    // The name ends at its first zero byte; whatever follows within the 11 bytes is ignored.
    // Without a zero byte all 11 count.
    nombre = nombre.substr(0, std::min(nombre.find('\0'), nombre.size()));
    c.nombre = TextoAUtf8(RecortaCampo(nombre), pagina);
    c.tipo = b[p + 11];
    c.longitud = static_cast<uint8_t>(b[p + 16]);
    c.decimales = static_cast<uint8_t>(b[p + 17]);
    suma += c.longitud;
    campos.push_back(std::move(c));
  }
  // Guarantees that the cuts below stay inside the record: columns of 10 and 5 bytes need records
  // of at least 16, flag included. A longer record is accepted and its tail ignored.
  if (campos.empty() || suma > tamRegistro) return Error(error, "campos dBASE no válidos");
  // A file cut short keeps only its complete records.
  const uint64_t presentes = (b.size() - cabecera) / tamRegistro;
  // With a header of 65 bytes, records of 20 and a file of 110, (110 - 65) / 20 gives 2 records
  // even if the header announces 5.
  const uint64_t n = std::min<uint64_t>(numRegistros, presentes);

  std::vector<std::vector<ValorBaseDatos>> filas;
  for (uint64_t r = 0; r < n; ++r) {
    const std::string_view reg = b.substr(cabecera + r * tamRegistro, tamRegistro);
    // Skipped records take no row, so a row index is not the record's number in the file.
    if (reg[0] == '*') continue;
    std::vector<ValorBaseDatos> fila;
    size_t p = 1;
    for (const CampoDBF &c : campos) {
      const std::string_view bruto = reg.substr(p, c.longitud);
      p += c.longitud;
      const std::string_view v = RecortaCampo(bruto);
      switch (c.tipo) {
      case 'C': {
        // Starts from the raw bytes because leading blanks belong to the text; RecortaCampo would
        // drop them.
        std::string_view t = bruto;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
        fila.emplace_back(TextoAUtf8(t, pagina));
        break;
      }
      case 'N':
      case 'F': {
        // Below 9e15 a double holds whole numbers exactly, so the conversion to int64_t loses
        // nothing. "12" in a column without decimals becomes the integer 12; "12.00" in a column
        // with two stays a double.
        const auto d = LeeDouble(v);
        if (!d)
          fila.emplace_back();
        else if (c.decimales == 0 && std::fabs(*d) < 9e15 && *d == std::trunc(*d))
          fila.emplace_back(static_cast<int64_t>(*d));
        else
          fila.emplace_back(*d);
        break;
      }
      case 'L':
        // A first character other than T, t, Y or y, once blanks and '?' are excluded, counts as
        // no.
        if (v.empty() || v[0] == '?')
          fila.emplace_back();
        else
          fila.emplace_back(std::string("TtYy").find(v[0]) != std::string::npos ? -1 : 0);
        break;
      // The text is kept as it stands, without checking that it is a date.
      case 'D':
        if (v.empty())
          fila.emplace_back();
        else
          fila.emplace_back(std::string(v));
        break;
      // A null still takes the column's place, so that indices in the row match those in campos_.
      default: fila.emplace_back(); break;
      }
    }
    filas.push_back(std::move(fila));
  }
  campos_ = std::move(campos);
  filas_ = std::move(filas);
  pagina_ = pagina;
  return true;
}

int TablaDBF::BuscaCampo(std::string_view nombre) const {
  // When names repeat, the first column wins.
  for (size_t i = 0; i < campos_.size(); ++i)
    if (IgualSinMayusculas(campos_[i].nombre, nombre)) return static_cast<int>(i);
  return -1;
}

const ValorBaseDatos &TablaDBF::Valor(int fila, int campo) const {
  if (fila < 0 || fila >= ObtenNumFilas() || campo < 0 || campo >= static_cast<int>(campos_.size()))
    return kNulo;
  return filas_[static_cast<size_t>(fila)][static_cast<size_t>(campo)];
}

// An unknown name gives -1, which the other overload turns into null. The name is searched on each
// call, so a loop over many rows does better to get the index once.
const ValorBaseDatos &TablaDBF::Valor(int fila, std::string_view nombre) const {
  return Valor(fila, BuscaCampo(nombre));
}
