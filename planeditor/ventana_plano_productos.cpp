/*
 * Paints the current plan over what the base class's own paint leaves. FormPaint selects the
 * colour palette before the drawing and restores it afterwards; DibujaVentana draws from back to
 * front, so the order of its calls decides what lies over what, and then passes its texts to the
 * host through the editor services. Without a current plan it returns before touching the pen, the
 * status bar or the caption.
 */
#include "planeditor/ventana_plano_productos.h"

#include "calculation/dibujo_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/primitivas_rop.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salidas_plano.h"
#include "core/vista_plano.h"
#include "core/colores_editor.h"
#include "planeditor/form_ven_recintos.h"
#include "core/primitivas_plano.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/formato.h"

VentanaPlanoProductos::VentanaPlanoProductos(QWidget *propietario) : TFormVenEdicion(propietario) {}

void VentanaPlanoProductos::FormPaint() {
  ContextoDispositivo &dc = ObtenContexto();
  TFormVenEdicion::FormPaint();
  ObtenPaletaColores().Selecciona(dc);
  DibujaVentana(dc, RECT{0, 0, width(), height()});
  ObtenPaletaColores().Restaura(dc);
  setFocus();
}

void VentanaPlanoProductos::DibujaVentana(ContextoDispositivo &dc, const RECT &cliente) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The pen in use before is kept and selected again after the origin is drawn, so later drawing
  // on this context does not inherit the white one.
  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
  DibujaLineasReticula(dc, cliente, ObtenAncho(), ObtenAlto());

  if (ListaObtenNumElementos(plano->recintos) > 0) {
    DibujaRecintosTipo(dc, RECINTO_AREA, ColorNegro, true, false);
    DibujaRecintosTipo(dc, RECINTO_PEANA, ColorPedestal, true, false);
    DibujaRecintosTipo(dc, RECINTO_OBSTACULO, ColorObstaculo, true, false);
    DibujaRecintosTipo(dc, RECINTO_PARED, ColorObstaculo, false, false);
    DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, false, false);
    if (ObtenVerPlantillaDXFEditor()) DibujaRecintosTipo(dc, RECINTO_DIBUJO_DXF, ColorGris, false, false);
  }
  if (ObtenGestorSennalizacion().HaySennalizacion()) DibujaSalidas(dc, false);
  // A null list gives a null first node, and the loop does not run.
  for (const NodoLista *n = plano->puntosSeguridad ? plano->puntosSeguridad->primero : nullptr; n;
       n = n->siguiente)
    DibujaPuntoSeguridad(dc, static_cast<const PuntoSeguridad *>(n->elemento), ColorRojo, R2_COPYPEN);

  // Emptied before panel 5 is written; the other order would wipe the text just put there.
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);

  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorBlanco));
  DibujoResultados::DibujaOrigen(dc);
  dc.SeleccionaPluma(anterior);

  PonNombrePlanoActualEditor();
}
