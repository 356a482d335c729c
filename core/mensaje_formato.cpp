/*
 * Expands a printf-style pattern and returns the message box's answer; a null pattern or title is
 * shown as empty text.
 */
#include "core/mensaje_formato.h"

#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"

#include <cstdarg>

int MuestraMensajeFormato(uint16_t tipo, const char *titulo, const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  const std::string texto = formato ? FormateaCV(formato, args) : std::string();
  va_end(args);
  return MuestraCajaMensaje(ObtenVentanaConFoco(), texto, titulo ? titulo : "", tipo);
}
