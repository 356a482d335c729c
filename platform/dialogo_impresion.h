// The print dialog (PrintDlg): the user chooses the printer (a CUPS queue) or a PDF file, the
// paper and the orientation, starting from a choice kept from the last time. When the kept
// printer no longer exists the dialog is not shown and the call fails with
// PDERR_PRINTERNOTFOUND, so that the caller can forget it. Tests answer the dialog through a hook
// and see what it was asked.
#pragma once

#include "platform/caja_mensaje.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Flags of the dialog.
enum : uint32_t {
  PD_NOSELECTION = 0x00000004,
  PD_NOPAGENUMS = 0x00000008,
  PD_RETURNDC = 0x00000100,
};
// Extended error of the last failed dialog.
enum : uint32_t {
  PDERR_NINGUNO = 0,
  PDERR_PRINTERNOTFOUND = 0x100B,
};

// The choice: in (the kept one, or empty for the system's default printer) and out.
struct EleccionImpresora {
  std::string impresora;         // queue name; empty: the system's default printer
  std::filesystem::path fichero; // print to this PDF file instead, when not empty
  int32_t anchoPapel = 2100;     // 0.1 mm, portrait
  int32_t altoPapel = 2970;
  bool apaisado = false;
  int32_t copias = 1;
};

// True when the user accepted; false after Cancel or a failure (ObtenErrorDialogoImpresion).
bool MuestraDialogoImpresion(HVentana propietario, uint32_t indicadores, EleccionImpresora &eleccion);
// CommDlgExtendedError of the last call: PDERR_NINGUNO after an accepted dialog or a cancel.
uint32_t ObtenErrorDialogoImpresion();
// The printers the spooler knows (queue names).
std::vector<std::string> ObtenImpresorasDisponibles();

// Test hook: answers the dialog instead of the user. It gets the choice the caller passed (to
// change) and sets *error for a failure; its result is the dialog's.
using GanchoDialogoImpresion =
    std::function<bool(EleccionImpresora &eleccion, uint32_t indicadores, uint32_t *error)>;
void PonGanchoDialogoImpresion(GanchoDialogoImpresion gancho);
