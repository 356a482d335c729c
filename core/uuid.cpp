/*
 * Copies a freshly generated UUID text into a zeroed fixed-size field, so it ends in zeros.
 */
#include "core/uuid.h"

#include <cstring>
#include <string>

#include "platform/uuid.h"

int GeneraUuid(char identificador[kTamIdentificador]) {
  std::string texto = GeneraTextoUuid();
  std::memset(identificador, 0, kTamIdentificador);
  std::memcpy(identificador, texto.data(), 36);
  return 0;
}
