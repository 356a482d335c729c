// The areas window's tool starts that the work area and the palette call, and the move of the
// plan's origin.
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/escalera_edicion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/puntos_plano.h"
#include "core/recinto_en_curso.h"
#include "core/seleccion_recintos.h"
#include "core/vista_plano.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/herramientas_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/error_base_datos.h"
#include "interfaz/form_paleta_control.h"

void TFormVenRecintos::DeseleccionaTodo() {
  DejaOrientacionPunto();
  // While a polygon is being drawn the palette shows FIN; its click finishes the element.
  switch (estado_) {
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::PoligonoSiguientes:
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes: TerminaElemento(); break;
  default: break;
  }
  VaciaSeleccionPuntos();
  LimpiaSeleccion();
  VaciaSeleccionEscaleras();
  OcultaPista();
  Invalida();
}

void TFormVenRecintos::IniciaCreacionElemento(uint8_t tipo, uint8_t forma) {
  DeseleccionaTodo();
  PonTipoElemento(static_cast<int16_t>(tipo));
  forma_ = forma;
  switch (forma) {
  case 0: PonEstado(EstadoVenRecintos::RectanguloPrimerPunto); break;
  case 1: PonEstado(EstadoVenRecintos::CirculoCentro); break;
  case 2: PonEstado(EstadoVenRecintos::PoligonoPrimerVertice); break;
  default: break;
  }
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::IniciaColocacionPunto(uint8_t tipo) {
  DeseleccionaTodo();
  PonTipoPunto(static_cast<int16_t>(tipo));
  PonEstado(EstadoVenRecintos::ColocacionPunto);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
}

void TFormVenRecintos::IniciaColocacionSalida(uint8_t tipo) {
  DeseleccionaTodo();
  PonTipoSalida(static_cast<int16_t>(tipo));
  PonEstado(EstadoVenRecintos::ColocacionSalida);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::IniciaCambioOrigen() {
  DeseleccionaTodo();
  PonEstado(EstadoVenRecintos::NuevoOrigen);
  Invalida();
  ActualizaPaleta();
}

void TFormVenRecintos::IniciaCambioEscala() {
  DeseleccionaTodo();
  PonEstado(EstadoVenRecintos::EscalaPrimerPunto);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
}

void TFormVenRecintos::IniciaZoomVentana() {
  PonEstadoZoom(1);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(TextoCadena(1010), 5);
}

void TFormVenRecintos::IniciaZoomReduccion() {
  PonEstadoZoom(3);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(TextoCadena(1010), 5);
}

void TFormVenRecintos::MuestraPlanoCompleto() {
  double v[4];
  ObtenVentanaConMargen(v);
  PonVentanaPlano(ObtenPlanoActual(), v);
  ActualizaVista();
}

void TFormVenRecintos::IniciaMover() {
  const bool recinto = ObtenSeleccionUnica() != nullptr, punto = ObtenPuntoSeleccionadoUnico() != nullptr;
  if (recinto == punto) return;
  DejaOrientacionPunto();
  copia_ = false;
  PonEstado(EstadoVenRecintos::MoverEspera);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
}

void TFormVenRecintos::IniciaCopiar() {
  const bool recinto = ObtenSeleccionUnica() != nullptr, punto = ObtenPuntoSeleccionadoUnico() != nullptr;
  if (recinto == punto) return;
  DejaOrientacionPunto();
  copia_ = true;
  PonEstado(EstadoVenRecintos::MoverEspera);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
}

void TFormVenRecintos::TerminaElemento() {
  switch (estado_) {
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::PoligonoSiguientes:
    if (TerminaPoligono() != 0)
      (void)MuestraCajaMensaje(this, TextoCadena(38), TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
    break;
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes: TerminaContornoEscalera(); break;
  default: break;
  }
}

int32_t TFormVenRecintos::TerminaPoligono() {
  bool recalcula = false;
  if (estado_ == EstadoVenRecintos::PoligonoSiguientes) {
    Recinto *r = TerminaRecintoEnCurso();
    if (!r) return -1;
    r->cerrado = (tipoElemento_ == RECINTO_RECORRIDO || tipoElemento_ == RECINTO_PARED) ? 0 : 1;
    if (r->tipo == RECINTO_RECORRIDO && LongitudRecinto(r) == 0.0) {
      LiberaRecinto(r);
    } else if (InsertaRecintoPlanoActual(r) != LISTA_OK) {
      LiberaRecinto(r); // the plan stays as it was; the tool ends normally
    } else {
      (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the element
      if (r->tipo != RECINTO_RECORRIDO) {
        InvalidaRejilla(ObtenRejillaCalculo(1));
        InvalidaRejilla(ObtenRejillaCalculo(2));
        recalcula = true;
      }
      if (r->tipo == RECINTO_AREA) AplicaReglaOrigen();
    }
  }
  estado_ = EstadoVenRecintos::Reposo;
  midiendo_ = false;
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor("x = 0.00", 0);
  PonTextoBarraEstadoEditor("y = 0.00", 1);
  if (recalcula) (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  ActualizaPaleta();
  Invalida();
  return 0;
}

void TFormVenRecintos::AplicaReglaOrigen() {
  Plano *plano = ObtenPlanoActual();
  Punto esquina{0, 0};
  EsquinaInferiorRecintos(plano, &esquina);
  if (esquina.x == 0.0 && esquina.y == 0.0) return;
  DesplazaOrigen(esquina);
}

void TFormVenRecintos::DesplazaOrigen(Punto p) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The runs and the placed luminaires live in the database and move first, so that a failure
  // leaves the plan, its runs and its luminaires where they were, all of them in one frame; the
  // memory the plan's elements need for it is had before any of them moves.
  if (!PreparaTrasladoPlano(plano, p.x, p.y)) {
    (void)MuestraCajaMensaje(this, TextoCadena(20), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    return;
  }
  const std::string fallo = TextoFalloBaseDatosTemporal(ObtenDirTrabajo());
  if (DesplazaTramosProductoPlano(plano->identificador, p.x, p.y) != 0) {
    (void)MuestraCajaMensaje(this, fallo, TextoCadena(21), MB_OK | MB_ICONERROR); // OK only
    return;
  }
  if (ModuloDatosOLEDB) {
    bool movidas = false;
    try {
      movidas = ModuloDatosOLEDB->DesplazaLuminariasPlano(plano, p.x, p.y) == 0;
    } catch (const ErrorBaseDatos &) {
      movidas = false;
    }
    if (!movidas) {
      (void)DesplazaTramosProductoPlano(plano->identificador, -p.x, -p.y); // back; the box says it failed
      (void)MuestraCajaMensaje(this, fallo, TextoCadena(21), MB_OK | MB_ICONERROR); // OK only
      return;
    }
  }
  (void)TrasladaPlano(plano, p.x, p.y); // prepared above: it cannot fail
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  (void)MarcaPlanoModificado();     // the recovery copy's failure does not undo the move
  ActualizaPixelesPlano(plano);
  Invalida();
}
