/*
 * Support code for tests of RTF output. DocumentoInformeRTF and EscribeConRTF let a callback write
 * a document to disk and return the bytes of the finished file. CreaWMFColocable and CreaEMF build
 * tiny pictures in memory, a single filled rectangle each, out of little-endian words written by
 * Pon16 and Pon32, and HexImagen gives bytes in hexadecimal form. PaginasPDF converts an RTF to
 * PDF and extracts its text, while PalabrasPDF needs a PDF that already exists.
 */
#include "rtf_pruebas.h"

#include "comun/conversion_documentos.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "rtf/informe_rtf.h"

#include <gtest/gtest.h>

#include <regex>

namespace fs = std::filesystem;

// Runs pdftotext once per page, so page 1 of the PDF is element 0 of the result. Without a page
// count the expectation fails but the test goes on, with an empty vector.
std::vector<std::string> PaginasPDF(const fs::path &rtf, bool maquetado) {
  const fs::path pdf = ConvierteDocumentos({rtf}, CarpetaPrueba() / "convertido").front();
  const std::string info = EjecutaOrden("pdfinfo '" + pdf.string() + "'");
  std::smatch m;
  const bool hay = std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"));
  EXPECT_TRUE(hay) << info;
  std::vector<std::string> paginas;
  // Testing hay first keeps std::stoi from throwing on the empty group of a failed match. The
  // match points into info, which must outlive the loop.
  for (int p = 1; hay && p <= std::stoi(m[1]); ++p)
    paginas.push_back(EjecutaOrden("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) +
                                   (maquetado ? " -layout '" : " '") + pdf.string() + "' -"));
  return paginas;
}

// Line breaks survive; only runs of spaces and tabs shrink to one space.
std::string Compacta(const std::string &texto) {
  return std::regex_replace(texto, std::regex("[ \t]+"), " ");
}

// Overlapping matches count, because the search resumes one character later: "aa" occurs twice in
// "aaa".
size_t Cuenta(const std::string &texto, const std::string &trozo) {
  size_t n = 0;
  for (size_t p = texto.find(trozo); p != std::string::npos; p = texto.find(trozo, p + 1)) ++n;
  return n;
}

namespace {
// Low byte first: 0x020B is stored as 0B 02.
void Pon16(std::string &s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Pon32(std::string &s, uint32_t v) {
  Pon16(s, static_cast<uint16_t>(v & 0xFFFF));
  Pon16(s, static_cast<uint16_t>(v >> 16));
}
} // namespace

std::string DocumentoInformeRTF(const fs::path &fichero, const std::function<void(InformeRTF &)> &escribe) {
  {
    // The inner block destroys the report before the file is read back.
    std::unique_ptr<InformeRTF> informe = CreaInformeRTF(fichero);
    EXPECT_EQ(informe->ObtenEstado(), 0);
    EXPECT_EQ(informe->IniciaDocumento(), 0);
    escribe(*informe);
    EXPECT_EQ(informe->TerminaDocumento(), 0);
    EXPECT_EQ(informe->ObtenEstado(), 0);
  }
  return LeeFicheroPrueba(fichero);
}

std::string EscribeConRTF(const std::function<void(RTF &)> &escribe) {
  const auto ruta = CarpetaPrueba() / "prueba.rtf";
  {
    RTF rtf(ruta);
    rtf.AnnadeFuente("roman", "Tms Rmn");
    rtf.AnnadeFuente("swiss", "Helv");
    rtf.AnnadeFuente("decor", "Symbol");
    rtf.AnnadeFuente("swiss", "Arial");
    escribe(rtf);
  }
  return LeeFicheroPrueba(ruta);
}

std::string HexImagen(const std::string &bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string d;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    d += kHex[b >> 4];
    d += kHex[b & 15];
    // The break follows bytes 16, 32 and so on, counted from zero, so the first line holds 17
    // bytes and later ones 16.
    if (i % 16 == 0 && i != 0) d += '\n';
  }
  return d;
}

std::string CreaWMFColocable(int16_t ancho, int16_t alto, uint32_t colorref) {
  std::string registros;
  const auto registro = [&](uint16_t funcion, std::initializer_list<uint16_t> parametros) {
    // Sizes are in 16-bit words: two for the size itself, one for the function, then the
    // parameters. WMF stores these in reverse, hence height before width.
    Pon32(registros, static_cast<uint32_t>(3 + parametros.size()));
    Pon16(registros, funcion);
    for (uint16_t p : parametros) Pon16(registros, p);
  };
  registro(0x020B, {0, 0});                                                      // SetWindowOrg
  registro(0x020C, {static_cast<uint16_t>(alto), static_cast<uint16_t>(ancho)}); // SetWindowExt
  registro(0x02FC, {0, static_cast<uint16_t>(colorref & 0xFFFF), static_cast<uint16_t>(colorref >> 16),
                    0});                                                               // CreateBrushIndirect
  registro(0x012D, {0});                                                               // SelectObject
  registro(0x041B, {static_cast<uint16_t>(alto), static_cast<uint16_t>(ancho), 0, 0}); // Rectangle
  registro(0x0000, {});                                                                // EOF
  std::string wmf;
  const uint16_t cabecera[11] = {
      0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(ancho), static_cast<uint16_t>(alto), 1000, 0, 0, 0};
  uint16_t suma = 0;
  // The checksum is the XOR of the ten words before it.
  for (int i = 0; i < 10; ++i) suma ^= cabecera[i];
  for (int i = 0; i < 10; ++i) Pon16(wmf, cabecera[i]);
  Pon16(wmf, suma);
  Pon16(wmf, 1); // in memory
  Pon16(wmf, 9); // header words
  Pon16(wmf, 0x0300);
  // Total in words without the 22-byte placeable header: (18 + 62) / 2 = 40.
  Pon32(wmf, static_cast<uint32_t>((18 + registros.size()) / 2));
  Pon16(wmf, 1); // objects
  Pon32(wmf, 7); // largest record
  Pon16(wmf, 0);
  return wmf + registros;
}

std::string CreaEMF(int32_t ancho, int32_t alto, uint32_t colorref) {
  std::string registros;
  Pon32(registros, 39);
  Pon32(registros, 24);
  // EMF handle 0 is reserved, so the brush is 1 and the header declares two handles.
  Pon32(registros, 1); // CreateBrushIndirect
  Pon32(registros, 0);
  Pon32(registros, colorref);
  Pon32(registros, 0);
  Pon32(registros, 37);
  Pon32(registros, 12);
  Pon32(registros, 1); // SelectObject
  Pon32(registros, 43);
  Pon32(registros, 24); // Rectangle
  Pon32(registros, 0);
  Pon32(registros, 0);
  Pon32(registros, static_cast<uint32_t>(ancho));
  Pon32(registros, static_cast<uint32_t>(alto));
  Pon32(registros, 14);
  Pon32(registros, 20); // EOF
  Pon32(registros, 0);
  Pon32(registros, 16);
  Pon32(registros, 20);
  std::string emf;
  Pon32(emf, 1);
  Pon32(emf, 88);
  for (int32_t v : {0, 0, ancho - 1, alto - 1}) Pon32(emf, static_cast<uint32_t>(v));
  // 1024 × 768 pixels over 320 × 240 mm: 31.25 hundredths of a millimetre a pixel.
  for (int32_t v : {0, 0, ancho * 3125 / 100, alto * 3125 / 100}) Pon32(emf, static_cast<uint32_t>(v));
  Pon32(emf, 0x464D4520);
  Pon32(emf, 0x10000);
  // 88 header bytes plus 24 + 12 + 24 + 20 of records make 168; the header itself counts as the
  // fifth record.
  Pon32(emf, static_cast<uint32_t>(88 + registros.size()));
  Pon32(emf, 5); // records
  Pon16(emf, 2); // handles
  Pon16(emf, 0);
  Pon32(emf, 0);
  Pon32(emf, 0);
  Pon32(emf, 0); // description, palette
  Pon32(emf, 1024);
  Pon32(emf, 768);
  Pon32(emf, 320);
  Pon32(emf, 240);
  return emf + registros;
}

std::vector<PalabraPDF> PalabrasPDF(const fs::path &pdf, int pagina) {
  const std::string n = std::to_string(pagina);
  const std::string html = EjecutaOrden("pdftotext -bbox -f " + n + " -l " + n + " '" + pdf.string() + "' -");
  // Group 5 is taken as it stands, so entities such as &amp; stay escaped.
  static const std::regex palabra(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<PalabraPDF> v;
  for (std::sregex_iterator i(html.begin(), html.end(), palabra), fin; i != fin; ++i)
    v.push_back({(*i)[5], std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4])});
  return v;
}
