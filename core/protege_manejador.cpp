#include "core/protege_manejador.h"

#include <exception>
#include <string>

#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "platform/mensajes_pendientes.h"

namespace {
const char *TextoErrorInesperado() noexcept { return TextoNombrado("ERROR_INESPERADO", "Error inesperado"); }
bool g_mostrandoError = false;

void MuestraError(HVentana propietario, const char *texto) noexcept {
  // The box runs its own event loop: a handler that fails again meanwhile (a paint, a timer) is
  // stopped without a second box on top of the first.
  if (g_mostrandoError) return;
  g_mostrandoError = true;
  try {
    MuestraCajaMensaje(propietario, texto && *texto ? texto : TextoErrorInesperado(), TextoCadena(21),
                       MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing can be shown (no memory for the box): the handler is still stopped, not the program.
  }
  g_mostrandoError = false;
}
} // namespace

bool ProtegeManejador(HVentana propietario, const std::function<void()> &manejador) {
  // Every handler is a command: no other starts from the windows open now until it ends.
  ComandoEnCurso comando;
  try {
    if (manejador) manejador();
    return true;
  } catch (const std::exception &e) {
    // ErrorBaseDatos is a std::exception: its message names the failed database step.
    MuestraError(propietario, e.what());
  } catch (...) {
    MuestraError(propietario, TextoErrorInesperado());
  }
  return false;
}
