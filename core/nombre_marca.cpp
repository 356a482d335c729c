#include "core/nombre_marca.h"

#include "core/carpetas_configuracion.h"
#include "platform/mayusculas.h"

std::string ObtenNombreMarca(const char *nombre) {
  if (nombre && IgualSinMayusculas(nombre, "Kemro")) return nombre;
  if (nombre && IgualSinMayusculas(nombre, "Travenio")) return "Travenio";
  return EsConfiguracionKemro() ? "Kemro" : "Travenio";
}
