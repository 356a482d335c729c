// A print job: start document, start and end page, end or abort document, as the printed report
// and the product lists drive it. The pages are drawn through the job's device context into a
// PDF file without a name; ending the document hands the file to the chosen printer (the system's print
// spooler, `lp`) or moves it to the chosen output file. Aborting deletes it and prints nothing;
// a document without pages prints nothing either.
//
// Device units are pixels of the job's resolution; the printable area is the whole paper, so the
// 0.1 mm map mode puts the origin at the paper's top-left corner. Map mode and the rest of the
// context's state carry over from page to page.
#pragma once

#include "platform/contexto_dispositivo.h"
#include "platform/fichero_seguro.h"

#include <filesystem>
#include <memory>
#include <string>

class DestinoPagina;

class TrabajoImpresion {
public:
  TrabajoImpresion();
  ~TrabajoImpresion(); // aborts a document still open
  TrabajoImpresion(const TrabajoImpresion &) = delete;
  TrabajoImpresion &operator=(const TrabajoImpresion &) = delete;

  // Where the document goes: a printer by name, or a PDF file (the last one set wins).
  void PonImpresora(const std::string &nombre);
  void PonFicheroSalida(const std::filesystem::path &ruta);
  // What the output file does with a file already at its name (default: replaces it, never a
  // read-only one); NOMBRE_LIBRE takes a free name beside it instead.
  void PonSustitucion(FicheroEntero::Sustitucion sustitucion) { sustitucion_ = sustitucion; }
  // Paper in 0.1 mm (default A4, 2100 × 2970) and landscape; resolution in pixels per inch
  // (default 600). Set before IniciaDocumento.
  void PonPapel(int32_t ancho, int32_t alto, bool apaisado);
  void PonResolucion(int32_t ppp);
  // The orientation of the pages still to come (ResetDC with a changed device mode): allowed
  // before the document and between its pages, not inside a page. The device's size (HORZSIZE,
  // VERTSIZE …) follows at once. True when the orientation changed; false when it already was the
  // one asked for, or a page is open.
  bool PonOrientacion(bool apaisado);
  bool EsApaisado() const;
  // The paper as set (0.1 mm, portrait width and height).
  int32_t ObtenAnchoPapel() const;
  int32_t ObtenAltoPapel() const;

  // The context of the pages; its capabilities are valid before the document starts.
  ContextoDispositivo &Contexto();

  bool IniciaDocumento(const std::string &nombre); // false when a document is open or no temp file
  bool IniciaPagina();                             // false outside a document or inside a page
  bool TerminaPagina();
  // Closes the document and delivers it; false when delivery failed (the temporary file is
  // removed in every case). The output file takes its name only once whole and on the disk.
  bool TerminaDocumento();
  void AbortaDocumento();

  bool HayDocumento() const;
  // Tests: every job's next IniciaDocumento fails as when its temporary file cannot be made.
  static void SimulaFalloIniciaDocumento(bool falla);
  int NumPaginas() const;
  const std::string &ObtenUltimoError() const { return error_; }
  // The system's reason of the last failure to write the output file, when it was one.
  const std::error_code &ObtenCausaError() const { return causa_; }
  // The output file the last document went into (a free name beside the one set, with
  // NOMBRE_LIBRE); empty when none.
  const std::filesystem::path &ObtenFicheroEntregado() const { return entregado_; }

private:
  std::unique_ptr<DestinoPagina> destino_;
  std::unique_ptr<ContextoDispositivo> contexto_;
  std::string impresora_;
  std::filesystem::path salida_;
  std::string error_;
  std::error_code causa_;
  std::filesystem::path entregado_;
  FicheroEntero::Sustitucion sustitucion_ = FicheroEntero::Sustitucion::REEMPLAZA;
};
