/*
 * Empties the selections that borrow from a plan before its records go away, and destroys them all
 * on request. For the current plan they are emptied without looking; for another plan, only when
 * they share an element with its lists.
 */
#include "core/selecciones_plano.h"

#include "core/edicion_tramo_producto.h"
#include "core/escalera_edicion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_plano.h"
#include "core/recinto_en_curso.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tramos_producto.h"

#include <unordered_set>

namespace {

// Whether a selection holds any element of the plan's list.
bool TomaDe(const Lista *seleccion, const Lista *delPlano) {
  if (!seleccion || seleccion->numElementos == 0 || !delPlano) return false;
  // Collecting the selected pointers first means each list is walked once, rather than the
  // selection again for every plan element.
  std::unordered_set<const void *> elegidos;
  for (const NodoLista *n = seleccion->primero; n; n = n->siguiente) elegidos.insert(n->elemento);
  for (const NodoLista *n = delPlano->primero; n; n = n->siguiente)
    if (elegidos.count(n->elemento)) return true;
  return false;
}

// The exit being dragged is kept apart from the selection list, so it needs its own search.
bool TieneSalidaActual(const Lista *salidas) {
  for (const NodoLista *n = salidas ? salidas->primero : nullptr; n; n = n->siguiente)
    if (EsSalidaActual(static_cast<const Salida *>(n->elemento))) return true;
  return false;
}

} // namespace

void VaciaSeleccionesDePlano(const Plano *plano) {
  if (!plano) return;
  const bool actual = plano == ObtenPlanoActual();
  if (ObtenSeleccion() && (actual || TomaDe(ObtenSeleccion(), plano->recintos))) LimpiaSeleccion();
  if (ObtenSeleccionPuntos() && (actual || TomaDe(ObtenSeleccionPuntos(), plano->puntosSeguridad)))
    VaciaSeleccionPuntos();
  if (actual || TomaDe(ObtenSeleccionSalidas(), plano->salidas) || TieneSalidaActual(plano->salidas)) {
    // VaciaSeleccionSalidas would create a list where none exists, so without one only the dragged
    // exit is cleared.
    if (ObtenSeleccionSalidas())
      VaciaSeleccionSalidas();
    else
      PonSalidaActual(nullptr);
  }
  VaciaEdicionEscalerasDePlano(plano);
  // Marker-light runs are selected by codes of the current plan, so another plan leaves them
  // alone.
  if (!actual) return;
  if (ObtenSeleccionTramosProducto()) VaciaSeleccionTramosProducto();
  TerminaEdicionTramoProducto();
}

void LiberaSeleccionesPlano() {
  LiberaSeleccion();
  LiberaSeleccionPuntos();
  LiberaSeleccionSalidas();
  LiberaSeleccionTramosProducto();
  TerminaEdicionTramoProducto();
  DescartaRecintoEnCurso();
  LiberaEdicionEscaleras();
}
