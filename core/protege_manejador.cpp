#include "core/protege_manejador.h"

#include <exception>
#include <string>

#include "core/tabla_cadenas.h"

namespace {
constexpr const char *kTextoErrorInesperado = "Error inesperado";

void MuestraError(HVentana propietario, const char *texto) noexcept {
  try {
    MuestraCajaMensaje(propietario, texto && *texto ? texto : kTextoErrorInesperado, TextoCadena(21),
                       MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing can be shown (no memory for the box): the handler is still stopped, not the program.
  }
}
} // namespace

bool ProtegeManejador(HVentana propietario, const std::function<void()> &manejador) {
  try {
    if (manejador) manejador();
    return true;
  } catch (const std::exception &e) {
    // ErrorBaseDatos is a std::exception: its message names the failed database step.
    MuestraError(propietario, e.what());
  } catch (...) {
    MuestraError(propietario, kTextoErrorInesperado);
  }
  return false;
}
