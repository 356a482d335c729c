// The documents the stand-in catalogue makes for the program's reports: the data sheets of
// products, printed one page each as the catalogue's window shows them (the picture square with the
// pictogram and the photometric curve, the reference, the description and the data lines) or
// written as one RTF document; and the broken-down budget of the printed report, printed with its
// pages numbered on from the report's.
//
// A printed document goes where the program's last print went, as its print dialog left it in the
// program's user INI (QORVE, IMPRESORA): to that printer (the spooler's default when none is
// named), or, when the report was kept as a PDF file, into a PDF file beside that one and named
// after it ("informe.pdf" gives "informe - Fichas Técnicas.pdf"), so that the annex is found next
// to the report. The RTF sheets go beside the RTF report the program names in its user INI (QORVE,
// INFORMERTF): "informe.rtf" gives "informe - Fichas Técnicas.rtf".
//
// Every document file is written whole or not at all (FicheroEntero): a failure or a kill leaves
// the previous file as it was and no temporary behind. A file already at a document's name is
// replaced only when the user has just confirmed replacing the report the document is named
// after (the program's INFORMESUSTITUIDO), and never when it is read-only; otherwise the document
// takes a free name beside it ("informe - Fichas Técnicas (2).pdf").
#pragma once

#include "presupuesto_catalogo.h"
#include "productos_muestra.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The catalogue a document is made for and the language of its own texts.
struct CatalogoDocumento {
  std::string nombre;      // "EUR_710"
  std::string descripcion; // as in its INI section
  bool ingles = false;
};

// A product's sheet with the files of its pictures (empty when the catalogue lacks them).
struct FichaDocumento {
  ProductoMuestra producto;
  std::filesystem::path fotometria, pictograma;
};

// Where a printed document goes.
struct DestinoImpresionCatalogo {
  std::string impresora;         // the spooler's queue; empty: its default printer
  std::filesystem::path fichero; // a PDF file instead, when not empty
  bool reemplaza = false;         // the file at its name is replaced (else a free name is taken)
  int32_t anchoPapel = 2100;     // 0.1 mm, portrait
  int32_t altoPapel = 2970;
};
// The program's last print choice; the spooler's default printer on A4 when it kept none.
DestinoImpresionCatalogo LeeDestinoImpresionPrograma();
// The RTF report the program wrote last (its user INI); empty when it names none.
std::filesystem::path LeeInformeRTFPrograma();
// Whether the user has just confirmed replacing that report (the program's user INI).
bool InformeSustituidoPrograma(const std::filesystem::path &informe);

// A file beside `documento`, named after it: "<its name without extension> - <que><extension>".
std::filesystem::path RutaJuntoA(const std::filesystem::path &documento, const std::string &que,
                                 const char *extension);
// The annex's name in the language: "Fichas Técnicas" or "Data Sheets"; the budget's "Presupuesto"
// or "Budget".
std::string NombreFichasTecnicas(bool ingles);
std::string NombrePresupuesto(bool ingles);

// What became of a document: done, and where it went (the file, or the printer's name); when not
// done, why (a system error number or a CausaDocumentoCatalogo, and a text for the window).
struct ResultadoDocumento {
  bool hecho = false;
  std::string destino;
  std::string error;
  int64_t causa = 0;
};

// Why a document was not made (a result's `causa`) in the program's language, as the program says
// it (its own sentences, English from its language module beside this program): a system error or
// a read-only file kept. Empty for another cause, or in English when that module is missing.
std::string TextoCausaDocumento(int64_t causa, bool ingles);

// One page per sheet, in the given order, to the destination (its file as given). Nothing is
// printed for an empty list.
ResultadoDocumento ImprimeFichas(const CatalogoDocumento &catalogo, const std::vector<FichaDocumento> &fichas,
                                 const DestinoImpresionCatalogo &destino);
// One RTF document of the sheets, one page each, with their pictures; `reemplaza` as the printed
// destination's.
ResultadoDocumento ExportaFichasRTF(const CatalogoDocumento &catalogo,
                                    const std::vector<FichaDocumento> &fichas,
                                    const std::filesystem::path &fichero, bool reemplaza);

// Called in the middle of every document (its first page made, nothing of it yet under its name):
// a test holds the catalogue there, to stop it, end it or keep it busy. Empty: nothing.
void PonPausaDocumentos(std::function<void()> pausa);

// Writes a document whole or not at all through `escribe`, which writes into the path it is given
// and says whether it wrote everything: the result names the file it took, or why it failed.
ResultadoDocumento EscribeDocumentoEntero(const std::filesystem::path &fichero, bool reemplaza,
                                          const std::function<bool(const std::filesystem::path &)> &escribe);
// True when the file at `ruta` ends as a whole RTF document does (its last group closed), so that
// bytes lost when the writer closed it are seen.
bool RTFCompleto(const std::filesystem::path &ruta);

// The budget's pages: the project's name, its lines with units, unit price and amount (each
// with its description, `descripciones` in the lines' order, when given), the generic sign labels
// when any and the total, the figures as the budget counted them; the first page numbered
// `primeraPagina`.
ResultadoDocumento ImprimePresupuesto(const CatalogoDocumento &catalogo,
                                      const PresupuestoCatalogo &presupuesto,
                                      const std::vector<std::string> &descripciones, int primeraPagina,
                                      const DestinoImpresionCatalogo &destino);
