// Fault injection at the database seam: every provider call of the connection and query objects
// (open, prepare and run a statement, transaction steps, listing) counts as one call, and a test
// can make the Nth call from now fail with an ErrorBaseDatos, to check that every operation leaves
// a clean state behind. Off unless a test sets it.
#pragma once

// The Nth database call from now fails (1 = the next one); 0 switches the fault off.
void PonFalloBaseDatos(int llamada);
// True once the planned fault has been raised (reset by PonFalloBaseDatos).
bool FalloBaseDatosProducido();
// Counts one call; throws ErrorBaseDatos when it is the planned one. Used by the database layer.
void CuentaLlamadaBaseDatos();
