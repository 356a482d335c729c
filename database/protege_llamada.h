// Where a database failure becomes a status code. The connection and query objects raise
// ErrorBaseDatos on every provider failure; an operation whose contract is a status code runs its
// database steps through Protege, and the failure counts as that step's failure code. This is the
// one place the conversion happens.
//
// Only the database error is caught: any other exception (no memory, a fault of the program) is
// not a database result and goes on to the caller, up to the handler of the form that started the
// operation (ProtegeManejador), where it is shown.
#pragma once

#include "platform/error_base_datos.h"

// f() returns the step's code; a database failure inside it gives `fallo` (-1 unless told).
template <typename F>
[[nodiscard]] int Protege(F &&f, int fallo = -1) {
  try {
    return f();
  } catch (const ErrorBaseDatos &) {
    return fallo;
  }
}
