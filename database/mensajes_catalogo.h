// The 24 registered messages of the catalogue protocol, in registration order. The names are the
// protocol shared with the catalogue program and are used exactly as written; their numbers are
// registered once at program start and used by the link's senders, the hidden message window and
// the stand-in catalogue program alike.
#pragma once

#include <cstdint>

enum MensajeCatalogo : int {
  MC_RELEE_CATALOGO,
  MC_VER_FICHA_CATALOGO,
  MC_IMPRIME_FICHA_CATALOGO,
  MC_EXPORTA_FICHA_RTF,
  MC_CIERRA_QORVE,
  MC_CIERRA_BASE_EXPORTACION,
  MC_IMPRIME_PRESUPUESTO,
  MC_EXPORTA_PRESUPUESTO,
  MC_PRESUPUESTO_RTF_OK,
  MC_PRESUPUESTO_RTF_ERROR,
  MC_ACTUALIZA_REFERENCIA,
  MC_BASE_ACTUALIZADA,
  MC_BASE_NO_ACTUALIZADA,
  MC_REFERENCIA_NO_ACTUALIZADA,
  MC_REFERENCIA_ACTUALIZADA,
  MC_CIERRA_CATALOGO,
  MC_ABRE_VENTANA_QORVE,
  MC_CIERRA_VENTANA_QORVE,
  MC_ACTUALIZA_REFERENCIA_CODIGO,
  MC_REFERENCIA_NO_ACTUALIZADA_CODIGO,
  MC_VER_FICHA_CODIGO,
  MC_IMPRIME_FICHA_CODIGO,
  MC_EXPORTA_FICHA_RTF_CODIGO,
  // From the catalogue program, before it answers a request for a document (the data sheets, the
  // printed budget) that it could not make whole and in place: the text names the file (its path
  // when it fits, else its name cut to fit), lParam the reason (a system error number, or one of
  // CausaDocumentoCatalogo). Whatever the request's answer then, the document was not made.
  MC_DOCUMENTO_NO_CREADO,
  NUM_MENSAJES_CATALOGO
};

// The documents the catalogue program makes for the reports (the data sheets, the printed budget)
// go where the report went: the printed report's on the printer, or beside the PDF file, chosen
// in the print dialog and kept in the user INI (section QORVE, key IMPRESORA); the RTF report's
// beside the RTF document, whose path the RTF report keeps in the user INI under this key.
inline constexpr const char *kSeccionInformeRTFCatalogo = "QORVE";
inline constexpr const char *kClaveInformeRTFCatalogo = "INFORMERTF";
// The report whose replacing the user has just confirmed (its path; empty when the last report
// went to a new file or to a printer). A document named after a report replaces the file at its
// name only for that report; for any other the catalogue program takes a free name beside it.
inline constexpr const char *kClaveInformeSustituidoCatalogo = "INFORMESUSTITUIDO";
// The open project's folder, which the catalogue program proposes for a budget exported on its own.
inline constexpr const char *kClaveCarpetaProyectoCatalogo = "CARPETAPROYECTO";

extern const char *const NombresMensajesCatalogo[NUM_MENSAJES_CATALOGO];
// The registered numbers; 0 before RegistraMensajesCatalogo.
extern uint32_t MensajesCatalogo[NUM_MENSAJES_CATALOGO];

// The stand-in catalogue program's answer to a request for a document made whole and in its place
// (a document not made it answers 0, after MC_DOCUMENTO_NO_CREADO). The answer is the catalogue
// program's own: the link takes any answer as made, unless MC_DOCUMENTO_NO_CREADO came first; no
// answer at all (the program ended or did not answer in time) is a document not made.
inline constexpr int64_t DOCUMENTO_CATALOGO_HECHO = 1;
// Reasons of MC_DOCUMENTO_NO_CREADO that are not system errors.
enum CausaDocumentoCatalogo : int64_t {
  CAUSA_DOCUMENTO_SOLO_LECTURA = -1, // a read-only file at the name: kept, nothing written
  CAUSA_DOCUMENTO_SIN_PRODUCTOS = -2, // the project uses no product of the catalogue
  CAUSA_DOCUMENTO_IMPORTES = -3,     // a unit count, price or amount beyond what the budget counts
};

// Registers the 24 messages in the order of the table.
void RegistraMensajesCatalogo();
// The protocol message of a registered number; -1 when it is none of them.
int BuscaMensajeCatalogo(uint32_t numero);
