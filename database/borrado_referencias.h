// Deleting references from the project database of the data module (the exchange database while a
// project is open), each in one transaction: nothing is half-deleted.
#pragma once

// The PRODUCTOS row of the reference: by its codes (with the CAT_ELEMENTOS rows of those codes), or,
// for a reference without codes, the rows of that name that have no codes. True when committed.
[[nodiscard]] bool BorraReferenciaBaseDatos(const char *codigos, const char *nombre);
// Every PRODUCTOS row with Utilizados 0 and the CAT_ELEMENTOS rows of their codes. True when
// committed.
[[nodiscard]] bool BorraReferenciasNoUsadasBaseDatos();
