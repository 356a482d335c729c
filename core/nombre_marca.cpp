/*
 * Picks the brand text for reports, comparing the given name with both brands before falling back
 * to the running one.
 */
#include "core/nombre_marca.h"

#include "core/carpetas_configuracion.h"
#include "platform/mayusculas.h"

std::string ObtenNombreMarca(const char *nombre) {
  const char *marca = EsConfiguracionKemro() ? "Kemro" : "Travenio";
  if (!nombre) return marca;
  if (IgualSinMayusculas(nombre, "Kemro")) return nombre;
  if (IgualSinMayusculas(nombre, "Travenio")) return "Travenio";
  return marca;
}
