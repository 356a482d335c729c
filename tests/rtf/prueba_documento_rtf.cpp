// Whole documents written by the RTF writer, opened by a real word processor (LibreOffice,
// headless) and read back: pages, texts, pictures, accents and the escaped control characters.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "comun/conversion_documentos.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "platform/imagen_jpeg.h"
#include "rtf/rtf.h"
#include "rtf/texto_rtf.h"
#include "rtf_pruebas.h"

namespace fs = std::filesystem;

namespace {
// Converts with LibreOffice, as a user's word processor reads the document.
fs::path Convierte(const fs::path &rtf, const std::string &filtro) {
  // One document goes in as a one-element list, so the first path that comes back is its
  // conversion.
  return ConvierteDocumentos({rtf}, CarpetaPrueba() / "convertido", filtro).front();
}

// Counts the pixels whose three channels each lie less than 60 from the asked colour, which
// absorbs JPEG loss and smoothed edges. For (0, 192, 0) a green of 133 to 251 counts; white paper
// fails on red and blue, black text on green.
int CuentaPixeles(const QImage &pagina, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < pagina.height(); ++y)
    for (int x = 0; x < pagina.width(); ++x) {
      const QRgb p = pagina.pixel(x, y);
      if (std::abs(qRed(p) - r) < 60 && std::abs(qGreen(p) - g) < 60 && std::abs(qBlue(p) - b) < 60) ++n;
    }
  return n;
}

// The order fixes the font numbers, \f0 to \f3, so Arial is \f3. Call it before IniciaDocumento,
// which writes the font table.
void FuentesDelInforme(RTF &r) {
  r.AnnadeFuente("roman", "Tms Rmn");
  r.AnnadeFuente("swiss", "Helv");
  r.AnnadeFuente("decor", "Symbol");
  r.AnnadeFuente("swiss", "Arial");
}

// Margins of 2.5 cm all round, with header and footer 1.2 cm from the paper's edge. A width
// greater than the height makes the page landscape.
void Pagina(RTF &r, double ancho, double alto) {
  r.DefinePagina(ancho, alto, 2.5, 2.5, 2.5, 2.5, 1.2, 1.2, false, false, 1, false, false, false, false, 0, 0,
                 0, 0, 0, 0, 0, 0);
}
} // namespace

TEST(DocumentoRTF, LibreOfficeAbreUnInformeCompleto) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo", "pdftoppm");
  const fs::path ruta = CarpetaPrueba() / "informe.rtf";
  MetarchivoRTF wmf = *LeeMetarchivoRTF(CreaWMFColocable(1000, 500, 0x0000FF)); // red
  MetarchivoRTF emf = *LeeMetarchivoRTF(CreaEMF(200, 100, 0xFF0000));           // blue
  // Pixels are ARGB words, so this is opaque green 192, the value counted at the end; the metafile
  // colours above put red in the low byte instead.
  std::vector<uint32_t> verde(160 * 80, 0xFF00C000);
  ImagenJPEG jpeg;
  ASSERT_TRUE(CodificaPixelesEnJPEG(verde.data(), 160, 80, jpeg));
  {
    // The block destroys the writer before LibreOffice opens the file, so the converter reads a
    // finished document.
    RTF r(ruta);
    FuentesDelInforme(r);
    r.IniciaDocumento(1.0, "ANSI");
    r.PonTabuladorDefecto(1.0);
    Pagina(r, 21, 29.7);
    // Header and footer take the font current when they are defined, so it is chosen before them.
    r.SeleccionaFuente("Arial");
    r.ObtenFuenteActual()->PonTamanno(10);
    // The page number follows the right-hand text, whose trailing space keeps "Página 1" apart.
    // The second border flag, width and colour (true, 10, 1) draw a line under the header.
    r.DefineCabeceraPagina("Informe ORBEL", nullptr, "Página ", 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr,
                           0, 0, true, "Derecha", false, true, false, false, 0, 10, 0, 0, 0, 1, 0, 0);
    r.DefinePiePagina(nullptr, "Pie de página", nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0,
                      false, nullptr, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0);
    r.ObtenFuenteActual()->PonNegrita(true);
    r.EscribeParrafo("Iluminación de emergencia y señalización", 0, 0, 0, 0.3, "Centro");
    r.ObtenFuenteActual()->PonNegrita(false);
    // FormateaNotaPie returns RTF code and writes nothing itself; it must be joined to the text
    // that carries the mark. It copies the current font codes, so size and bold are settled first.
    const std::string conNota =
        "Importe total 12,50 € según catálogo" + r.FormateaNotaPie("Nota al pie número uno");
    r.EscribeParrafo(conNota.c_str(), 0, 0, 0, 0.3, "Justificado");
    r.AnnadeColumnaTabla("Arriba", "Izquierda", 5);
    r.AnnadeColumnaTabla("Centro", "Derecha", 3);
    // Columns must exist before the table starts, or IniciaTabla returns 3. The 1 is the number of
    // heading rows.
    ASSERT_EQ(r.IniciaTabla(1, "Centro"), 0);
    r.EscribeCeldaCabecera(1, "Referencia");
    r.EscribeCeldaCabecera(2, "Unidades");
    r.EscribeCelda(1, "Luminaria Ñandú");
    r.EscribeCelda(2, "3");
    // Writing the last column closes the row, so going back to column 1 opens the next one.
    r.EscribeCelda(1, "Baliza de señalización");
    r.EscribeCelda(2, "12");
    r.BorraColumnasTabla();
    r.TerminaTabla();
    // Boxes are left, right, top, bottom in cm: three of 4 × 2 side by side. The pictures are
    // twice as wide as high too, so fitting them leaves no gap.
    r.EscribeImagenWMF(&wmf, 0, 4, 10, 12);
    r.EscribeImagenEMF(&emf, 5, 9, 10, 12);
    r.EscribeFormaJPEGAjustada(jpeg, 10, 14, 10, 12, 0, 0, 0, 0, false, true);
    // The reader anchors frames and shapes to the paragraph that follows them.
    r.EscribeParrafo("Fin de la primera sección", 0, 0, 0, 0, "Izquierda");
    // The break resets the section's settings, so page size and columns are defined after it.
    r.EscribeNuevaSeccion();
    Pagina(r, 29.7, 21);
    r.DefineColumnas(2, 1);
    r.SeleccionaFuente("Arial");
    r.EscribeParrafo("Sección apaisada, columna uno", 0, 0, 0, 0, "Izquierda");
    r.EscribeSaltoColumna();
    r.EscribeParrafo("Columna dos", 0, 0, 0, 0, "Izquierda");
    // Closes the outer brace opened by IniciaDocumento; without it the RTF group stays open.
    r.CierraGrupo();
    ASSERT_EQ(r.ObtenEstado(), 0);
  }
  const fs::path pdf = Convierte(ruta, "pdf");
  ASSERT_TRUE(fs::exists(pdf));

  // With a page range pdfinfo prints a size line for each page, which the two expressions below
  // need.
  const std::string info = EjecutaOrden("pdfinfo -f 1 -l 2 " + pdf.string());
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page +1 size: +([0-9.]+) x ([0-9.]+))"))) << info;
  EXPECT_LT(std::stod(m[1]), std::stod(m[2])) << "first page portrait";
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page +2 size: +([0-9.]+) x ([0-9.]+))"))) << info;
  EXPECT_GT(std::stod(m[1]), std::stod(m[2])) << "second page landscape";

  const std::string pagina1 = EjecutaOrden("pdftotext -f 1 -l 1 -layout " + pdf.string() + " -");
  for (const char *texto : {"Iluminación de emergencia y señalización", "12,50 € según catálogo",
                            "Nota al pie número uno", "Referencia", "Unidades", "Luminaria Ñandú",
                            "Baliza de señalización", "Pie de página", "Fin de la primera sección"})
    EXPECT_NE(pagina1.find(texto), std::string::npos) << texto << "\n" << pagina1;
  EXPECT_TRUE(std::regex_search(pagina1, std::regex(R"(Informe ORBEL +Página 1)"))) << pagina1;
  const std::string pagina2 = EjecutaOrden("pdftotext -f 2 -l 2 -layout " + pdf.string() + " -");
  // Two columns: the second text starts right of the first column.
  const size_t dos = pagina2.find("Columna dos");
  ASSERT_NE(dos, std::string::npos) << pagina2;
  // Bytes from the start of the line to the second text, compared with the bytes of the first.
  // When no line break precedes it, npos + 1 wraps to 0, the start of the text.
  EXPECT_GT(dos - (pagina2.rfind('\n', dos) + 1), std::string("Sección apaisada, columna uno").size())
      << pagina2;
  EXPECT_NE(pagina2.find("Sección apaisada, columna uno"), std::string::npos) << pagina2;

  EjecutaOrden("pdftoppm -r 100 -f 1 -l 1 -png " + pdf.string() + " " + (CarpetaPrueba() / "p").string());
  QImage imagen(QString::fromStdString((CarpetaPrueba() / "p-1.png").string()));
  ASSERT_FALSE(imagen.isNull());
  // The three pictures fill 4 × 2 cm: over 10000 pixels at 100 dpi (the WMF at its size thanks to
  // its goal size in twips).
  EXPECT_GT(CuentaPixeles(imagen, 255, 0, 0), 8000) << "WMF picture";
  EXPECT_GT(CuentaPixeles(imagen, 0, 0, 255), 8000) << "EMF picture";
  EXPECT_GT(CuentaPixeles(imagen, 0, 192, 0), 8000) << "JPEG picture";
}

TEST(DocumentoRTF, LlavesYBarrasDelUsuarioSalenTalCual) {
  EXIGE_PROGRAMAS("soffice");
  const fs::path ruta = CarpetaPrueba() / "llaves.rtf";
  // Raw, these braces would open a group, and "\par" would be read as a paragraph end. The
  // reference below closes a brace before it opens one, which would end the enclosing group early.
  const std::string proyecto = "Proyecto {Nave 3} \\ almacén \\par";
  const std::string referencia = "Ref}{A\\B";
  {
    RTF r(ruta);
    FuentesDelInforme(r);
    r.IniciaDocumento(1.0, "ANSI");
    r.SeleccionaFuente("Arial");
    // EscribeParrafo passes RTF codes through, as the footnote above needs, so user text has to be
    // escaped by the caller.
    r.EscribeParrafo(EscapaTextoRTF(proyecto).c_str(), 0, 0, 0, 0, "Izquierda");
    r.AnnadeColumnaTabla("Arriba", "Izquierda", 6);
    r.IniciaTabla(1, "Izquierda");
    r.EscribeCelda(1, EscapaTextoRTF(referencia).c_str());
    r.TerminaTabla();
    r.EscribeParrafo("Fin", 0, 0, 0, 0, "Izquierda");
    r.CierraGrupo();
    ASSERT_EQ(r.ObtenEstado(), 0);
  }
  // Plain text in UTF-8 lets the result be compared byte for byte with the source strings, accents
  // included.
  const fs::path txt = Convierte(ruta, "txt:Text (encoded):UTF8");
  const std::string texto = LeeFicheroPrueba(txt);
  EXPECT_NE(texto.find(proyecto), std::string::npos) << texto;
  EXPECT_NE(texto.find(referencia), std::string::npos) << texto;
  EXPECT_NE(texto.find("Fin"), std::string::npos) << texto;
}
