/*
 * Screens a name byte by byte; the unsigned cast keeps bytes above 0x7F acceptable.
 */
#include "database/nombre_fichero_catalogo.h"

bool EsNombreFicheroSimple(std::string_view nombre) {
  if (nombre.empty() || nombre == "." || nombre == "..") return false;
  for (char c : nombre)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
