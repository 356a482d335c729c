// The areas window's tool starts that the work area and the palette call, and the move of the
// plan's origin.
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"
#include "shell/form_paleta_control.h"

void TFormVenRecintos::IniciaCreacionElemento(uint8_t tipo, uint8_t forma) {
  PonTipoElemento(static_cast<int16_t>(tipo));
  switch (forma) {
  case 0: PonEstado(EstadoVenRecintos::RectanguloPrimerPunto); break;
  case 1: PonEstado(EstadoVenRecintos::CirculoCentro); break;
  case 2: PonEstado(EstadoVenRecintos::PoligonoPrimerVertice); break;
  default: break;
  }
  if (FormTrabajo && FormTrabajo->ObtenPaletaActiva()) FormTrabajo->ObtenPaletaActiva()->Actualiza();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::IniciaColocacionPunto(uint8_t tipo) {
  PonTipoPunto(static_cast<int16_t>(tipo));
  PonEstado(EstadoVenRecintos::ColocacionPunto);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
}

void TFormVenRecintos::DesplazaOrigen(Punto p) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The placed luminaires live in the database: they move first, so that a database failure
  // leaves the runs and the plan where they were, all of them still in one frame.
  if (ModuloDatosOLEDB) {
    try {
      if (ModuloDatosOLEDB->DesplazaLuminariasPlano(plano, p.x, p.y) != 0) return;
    } catch (const ErrorBaseDatos &e) {
      MuestraCajaMensaje(this, e.what(), TextoCadena(21), MB_OK | MB_ICONERROR);
      return;
    }
  }
  (void)DesplazaTramosProductoPlano(plano->identificador, p.x, p.y); // always 0
  TrasladaPlano(plano, p.x, p.y);
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  (void)MarcaPlanoModificado();     // the recovery copy's failure does not undo the move
  ActualizaPixelesPlano(plano);
  Invalida();
}
