// The plan windows' signage drawings for the reports (the signage plane of one category and the
// plan of numbered signs), the pictograms of a category, the measuring plane of a point object
// and the pixels of a marker-light run. Categories are "EVAC", "FIRE" and "INFOR"; a null
// category draws nothing of its own. Pixels of the current plan's view.
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/primitivas_plano.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/referencias_producto.h"
#include "core/salidas_plano.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_ven_edicion.h"
#include "planeditor/pixeles_tramo.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/texto_sin_caso.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

void TFormVenEdicion::DibujaZonasRotulosProducto(ProductoColocado *producto, int rop) {
  GestorSennalizacion &g = ObtenGestorSennalizacion();
  if (!producto || !g.HaySennalizacion()) return;
  g.DibujaZonasVisibilidadLuminaria(ObtenContexto(), ObtenPlanoActual(), producto, 0, rop);
  Presenta();
}

void TFormVenEdicion::DibujaZonasRotulosCapa(ContextoDispositivo &dc, const char *categoria,
                                             int32_t monocromo) {
  if (!categoria) return;
  Plano *plano = ObtenPlanoActual();
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos))
    (void)ObtenGestorSennalizacion().DibujaZonasVisibilidadCategoria(
        dc, plano, p, categoria, monocromo,
        R2_COPYPEN); // a face without sheet: the others drawn
}

void TFormVenEdicion::DibujaPictogramasCapa(ContextoDispositivo &dc, const char *categoria,
                                            int32_t monocromo) {
  if (!categoria) return;
  for (ProductoColocado *p : Elementos<ProductoColocado>(ObtenPlanoActual()->productos))
    (void)ObtenGestorSennalizacion().DibujaPictogramasLuminaria(dc, p, categoria,
                                                                monocromo); // a face without sheet: skipped
}

void TFormVenEdicion::DibujaBasePlanoSennalizacion(ContextoDispositivo &dc, RECT *rectangulo) {
  Plano *plano = ObtenPlanoActual();
  if (rectangulo) {
    AjustaVistaPlano(plano, rectangulo->left, rectangulo->top, rectangulo->right, rectangulo->bottom);
    ActualizaPixelesPlano(plano);
    direccionY_ = plano->direccionY;
  }
  DibujaMarcoRecintos(dc);
  DibujaRecintosTipo(dc, RECINTO_OBSTACULO, ColorNegro, true, false);
  DibujaRecintosTipo(dc, RECINTO_PARED, ColorNegro, false, false);
}

void TFormVenEdicion::DibujaPlanoSennalizacion(ContextoDispositivo &dc, const char *categoria,
                                               RECT *rectangulo) {
  DibujaBasePlanoSennalizacion(dc, rectangulo);
  DibujaZonasRotulosCapa(dc, categoria, 1);
  DibujaPictogramasCapa(dc, categoria, 1);
  if (!categoria) return;
  if (ComparaSinCaso(categoria, "EVAC") == 0) {
    DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, false, false);
    DibujaSalidas(dc, true);
  } else if (ComparaSinCaso(categoria, "FIRE") == 0) {
    DibujaPuntosNumerados(dc, 0x020000FF, false, false, 0x02A00000, 0x020000FF, direccionY_);
  }
}

void TFormVenEdicion::DibujaPlanoRotulosNumerados(ContextoDispositivo &dc, const char *categoria,
                                                  RECT *rectangulo, const void *selector) {
  DibujaBasePlanoSennalizacion(dc, rectangulo);
  DibujaRotulosNumerados(dc, categoria, selector);
}

void TFormVenEdicion::DibujaPlanoRotulosNumeradosCapa(ContextoDispositivo &dc, const char *categoria,
                                                      RECT *rectangulo) {
  DibujaBasePlanoSennalizacion(dc, rectangulo);
  DibujaRotulosNumeradosCapa(dc, categoria);
}

void TFormVenEdicion::DibujaRotulosNumerados(ContextoDispositivo &dc, const char *categoria,
                                             const void *selector) {
  if (categoria && selector) DibujaRotulosNumeradosCapa(dc, categoria);
}

void TFormVenEdicion::DibujaRotulosNumeradosCapa(ContextoDispositivo &dc, const char *categoria) {
  if (!categoria || !ModuloDatosOLEDB) return;
  Plano *plano = ObtenPlanoActual();
  // The numbering follows the products' x, then y, as the database orders them.
  std::vector<std::string> ids;
  try {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND "
             "(TDpOrbel IS NULL OR TDpOrbel <> 4) ORDER BY CoordenadaX, CoordenadaY");
    q.AnnadeParametro(std::string(plano->identificador));
    for (q.Abre(); !q.EsFin(); q.Siguiente()) ids.push_back(q.Campo("IdColocado").ComoTexto());
  } catch (const ErrorBaseDatos &) {
    return; // no query: nothing drawn
  }
  int32_t contador = 0;
  for (const std::string &id : ids)
    if (ProductoColocado *p = BuscaProductoColocado(id.c_str(), plano->productos))
      (void)ObtenGestorSennalizacion().NumeraRotulosExternos(dc, p, categoria,
                                                             &contador); // a face without sheet: skipped
}

int32_t TFormVenEdicion::ObtenPixelesTramoProducto(const char *codigo, POINT *pixeles) {
  if (!codigo || !pixeles || !ModuloDatosOLEDB) return -1;
  const std::optional<std::vector<POINT>> leidos = LeePixelesTramo(ObtenPlanoActual(), codigo);
  if (!leidos) return -1;
  std::copy(leidos->begin(), leidos->end(), pixeles);
  return static_cast<int32_t>(leidos->size());
}

void TFormVenEdicion::PonPlanoHorizontalPunto(PuntoSeguridad *punto) { PonPlanoPunto(punto, 'h'); }
void TFormVenEdicion::PonPlanoVerticalPunto(PuntoSeguridad *punto) { PonPlanoPunto(punto, 'v'); }

void TFormVenEdicion::PonPlanoPunto(PuntoSeguridad *punto, char tipo) {
  if (!punto) return;
  (void)IniciaNormalPunto(punto, tipo); // 'h' and 'v' are always known
  (void)MarcaPlanoModificado();         // the recovery copy's failure does not undo the change
  (void)CalculaIluminanciaPunto(punto); // a point that cannot be calculated keeps -1
  Invalida();
}
