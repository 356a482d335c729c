// A message box whose text is formatted printf-style (numbers in the C locale), owned by the
// window that has the focus. The text has no length limit; user texts go in as values (%s),
// never as the pattern.
#pragma once

#include <cstdint>

int MuestraMensajeFormato(uint16_t tipo, const char *titulo, const char *formato, ...)
    __attribute__((format(printf, 3, 4)));
