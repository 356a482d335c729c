// The 23 registered messages of the catalogue protocol, in registration order. The names are the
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
  NUM_MENSAJES_CATALOGO
};

// The documents the catalogue program makes for the reports (the data sheets, the printed budget)
// go where the report went: the printed report's on the printer, or beside the PDF file, chosen
// in the print dialog and kept in the user INI (section QORVE, key IMPRESORA); the RTF report's
// beside the RTF document, whose path the RTF report keeps in the user INI under this key.
inline constexpr const char *kSeccionInformeRTFCatalogo = "QORVE";
inline constexpr const char *kClaveInformeRTFCatalogo = "INFORMERTF";

extern const char *const NombresMensajesCatalogo[NUM_MENSAJES_CATALOGO];
// The registered numbers; 0 before RegistraMensajesCatalogo.
extern uint32_t MensajesCatalogo[NUM_MENSAJES_CATALOGO];

// Registers the 23 messages in the order of the table.
void RegistraMensajesCatalogo();
// The protocol message of a registered number; -1 when it is none of them.
int BuscaMensajeCatalogo(uint32_t numero);
