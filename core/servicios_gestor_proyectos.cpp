/*
 * Holds the single table of project-manager services, replaced whole and read by const reference.
 */
#include "core/servicios_gestor_proyectos.h"

#include <utility>

namespace {
ServiciosGestorProyectos g_servicios;
}

void PonServiciosGestorProyectos(ServiciosGestorProyectos servicios) { g_servicios = std::move(servicios); }
const ServiciosGestorProyectos &ObtenServiciosGestorProyectos() { return g_servicios; }
