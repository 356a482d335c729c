// Helpers of the RTF tests: a writer on a file of the test's folder whose bytes are read back
// once the writer is gone, and small metafiles built byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>
#include <functional>
#include <string>

#include "rtf/rtf.h"

class InformeRTF;

// A document of the report of the brand the program runs as, with the chapters `escribe` writes:
// the bytes the file holds once the report is gone. The report starts and ends the document and
// keeps a clean status throughout.
std::string DocumentoInformeRTF(const std::filesystem::path &fichero,
                                const std::function<void(InformeRTF &)> &escribe);

// Runs `escribe` on a fresh RTF writer (the report's four fonts added) and returns the bytes the
// file holds after the writer has been destroyed.
std::string EscribeConRTF(const std::function<void(RTF &)> &escribe);

// The writer's hex dump of picture bytes (first line 17 bytes, then 16 a line).
std::string HexImagen(const std::string &bytes);

// A placeable Windows metafile (bounds 0, 0, ancho, alto) of one filled rectangle of that size.
std::string CreaWMFColocable(int16_t ancho, int16_t alto, uint32_t colorref);
// An enhanced metafile of one filled rectangle, ancho × alto pixels, frame in 0.01 mm.
std::string CreaEMF(int32_t ancho, int32_t alto, uint32_t colorref);

// The document as a PDF made by LibreOffice (a profile of the test's own, so that parallel runs
// do not share one): the text of each page as pdftotext lays it out, or (maquetado false) in
// reading order, one text column after the other.
std::vector<std::string> PaginasPDF(const std::filesystem::path &rtf, bool maquetado = true);
// Collapses runs of blanks, so that a row's cells read as one line.
std::string Compacta(const std::string &texto);
// Occurrences of `trozo` in `texto` (overlapping ones too).
size_t Cuenta(const std::string &texto, const std::string &trozo);

// Where each word of a page lies, in points from the page's top left corner, as pdftotext -bbox
// gives it.
struct PalabraPDF {
  std::string texto;
  double x0, y0, x1, y1;
};
std::vector<PalabraPDF> PalabrasPDF(const std::filesystem::path &pdf, int pagina);
