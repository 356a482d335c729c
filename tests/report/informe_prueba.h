// Shared pieces of the printed report's tests: a report on a print job that writes a PDF file of
// the test folder, and that file read back with poppler (words with their boxes, pages as grey
// pictures).
#pragma once

#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
struct OpcionesInforme;
class TFormTrabajo;

bool HayHerramientaPdf(const char *nombre);

#define EXIGE_HERRAMIENTA_PDF(nombre)                                                                        \
  do {                                                                                                       \
    if (!HayHerramientaPdf(nombre)) {                                                                        \
      if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << nombre << " is not installed";                  \
      GTEST_SKIP() << nombre << " is not installed";                                                         \
    }                                                                                                        \
  } while (0)

// One word of `pdftotext -bbox`: its page (from 1), box in millimetres from the page's top-left.
struct PalabraPdf {
  int pagina = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string texto;
};
std::vector<PalabraPdf> LeePalabrasPdf(const std::filesystem::path &pdf);
// The words of the text, in reading order, joined by blanks (a phrase's words follow each other).
std::string TextoPdf(const std::vector<PalabraPdf> &palabras);
// The first word equal to the text on the page (0: any page); null when none.
const PalabraPdf *BuscaPalabra(const std::vector<PalabraPdf> &palabras, const std::string &texto,
                               int pagina = 0);
// `pdftotext -layout` of the file with every run of blanks and line ends made one blank.
std::string TextoSeguidoPdf(const std::filesystem::path &pdf);
int NumPaginasPdf(const std::vector<PalabraPdf> &palabras, const std::filesystem::path &pdf);

// A page as grey values, 10 pixels per millimetre (1 pixel = 1 logical unit of the report).
struct PaginaGris {
  int ancho = 0, alto = 0;
  std::vector<uint8_t> pixeles;
  bool Oscuro(int x, int y) const {
    return x >= 0 && y >= 0 && x < ancho && y < alto && pixeles[y * ancho + x] < 128;
  }
  // {min x, max x} of the dark pixels in the box, {-1, -1} when none.
  std::pair<int, int> ExtensionOscura(int x0, int y0, int x1, int y1) const;
};
PaginaGris LeePaginaPdf(const std::filesystem::path &pdf, int pagina);
// The colour of the darkest pixels under the word: 'r' red, 'k' black, '?' none.
char ColorPalabra(const std::filesystem::path &pdf, const PalabraPdf &palabra);

// A print job on a PDF file of the test folder.
class InformePdf : public ::testing::Test {
protected:
  void SetUp() override;
  std::filesystem::path pdf_;
  std::unique_ptr<TrabajoImpresion> trabajo_;
};

// The report's dialogs answered: the options dialog accepted with `opciones` as they are when it
// shows, the print dialog with printing to `pdf`. Both stay the caller's and must outlive the test.
void AceptaDialogosInforme(const OpcionesInforme &opciones, const std::filesystem::path &pdf);

// The document `imprime` prints on a fresh print job writing `pdf` (document name `documento`),
// read back; `paginas` (when given) the page numbers the report took.
std::vector<PalabraPdf> ImprimePdf(const std::filesystem::path &pdf, const char *documento,
                                   const std::function<void(Informe &)> &imprime, int *paginas = nullptr);

// The work area with its plan windows in a shown panel, so that the report's plan pictures are
// drawn. CierraAreaTrabajo (for the fixture's TearDown) closes it and takes back the editor's
// services and the calculation's and DXF's interface tables it connected.
class AreaTrabajoInforme {
protected:
  AreaTrabajoInforme();
  ~AreaTrabajoInforme();
  void AbreAreaTrabajo();
  // The work area opened on the current plan calculated with the first grid's cell nearest
  // `celda` metres, in its results mode. Fatal failures when the calculation fails.
  void AbreAreaTrabajoCalculada(double celda);
  void CierraAreaTrabajo();

  std::unique_ptr<QWidget> panel;
  TFormTrabajo *trabajo = nullptr;
};
