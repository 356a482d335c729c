#include "database/enlace_catalogo.h"

#include "core/gestor_proyectos.h"
#include "core/proyecto.h"

#include "platform/mayusculas.h"

bool EsCatalogoNuevo(const char *nombre) {
  if (!nombre) return false;
  for (const char *antiguo : {"XXX_000", "ESP_000", "EUR_000"})
    if (IgualSinMayusculas(nombre, antiguo)) return false;
  return true;
}

const char *ObtenNombreCatalogoTrabajo() {
  const Proyecto *p = ObtenProyecto();
  return p && p->catalogo ? p->catalogo->nombre.c_str() : nullptr;
}
