#include "calculation/gestor_sennalizacion.h"

#include "core/gestor_proyectos.h"
#include "core/proyecto.h"

bool GestorSennalizacion::HaySennalizacion() const
{
  const Proyecto *proyecto = ObtenProyecto();
  return proyecto && proyecto->sennalizacion && proyecto->sennalizacion->activo && proyecto->catalogo &&
         proyecto->catalogo->usaTablasSennalizacion;
}

GestorSennalizacion &ObtenGestorSennalizacion()
{
  static GestorSennalizacion gestor;
  return gestor;
}
