// The printer the user chose last in a print dialog (the printed report's or a product sheet's),
// kept in the user INI as one ConfImpresora value, so that the next dialog starts from it.
#pragma once

#include "platform/dialogo_impresion.h"

class ConfImpresora;

// Where the choice is kept in the user INI.
inline constexpr const char *kSeccionImpresora = "QORVE";
inline constexpr const char *kClaveImpresora = "IMPRESORA";

// The kept choice read into `guardada`; false without a user INI or without a readable value.
bool LeeImpresoraUsuario(ConfImpresora &guardada);
// The accepted choice kept for the next time: the printer (or the output file), paper,
// orientation and copies. A convenience: nothing is said when it cannot be written.
void GuardaImpresoraUsuario(const EleccionImpresora &eleccion);
// The kept printer forgotten, after the dialog found it gone (when the INI cannot be written the
// next print asks the same way).
void OlvidaImpresoraUsuario();
