/*
 * Carries out the product editing of a plan window: hit testing, selection, placing, deleting,
 * orientation, mounting and change of reference. A pointer position is converted to plan
 * coordinates, and changes that last go to the database as well as to the products in memory,
 * followed by a refresh of lighting, lists and view where they are affected. The selected list and
 * the current product point at records of the plan's own list, so a product has to leave both
 * before it is freed. The state field decides which actions may start. The last methods pass the
 * current plan to the shared sign geometry functions.
 */
#include "planeditor/form_ven_productos.h"

#include "calculation/cuerpo_producto.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador.h"
#include "core/avisos_usuario.h"
#include "core/caras_rotulo.h"
#include "core/colores_editor.h"
#include "core/gestor_productos.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/redondeo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/punto.h"
#include "core/puntos_plano.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/servicios_interfaz.h"

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <cstring>

namespace {

// The screen cursor back to the default: no application-wide cursor left in force.
void RestableceCursorPantalla() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// The plan may have no product list until its first product is placed, so the list is created here
// on demand. Requires a current plan: the pointer is used unchecked.
Lista *ProductosPlano() {
  Plano *plano = ObtenPlanoActual();
  if (!plano->productos) plano->productos = CreaListaProductosColocados();
  return plano->productos;
}

} // namespace

// Without a current plan the view window is left as it is; the selection list is created in either
// case, because the other methods add to it and count it.
TFormVenProductos::TFormVenProductos(QWidget *propietario) : TFormVenEdicion(propietario) {
  if (Plano *plano = ObtenPlanoActual()) {
    double ventana[4];
    ObtenVentanaConMargen(ventana);
    PonVentanaPlano(plano, ventana);
  }
  seleccion_ = ListaCrea();
  VaciaSeleccionPuntos();
  VaciaSeleccionTramosProducto();
  PonCursorCruz();
  CreaMenus();
  if (HayBarraEstadoEditor()) BorraBarraEstadoEditor();
}

// Only the list's nodes are destroyed, since the products in it are still held by the plan. The
// pointer is then cleared, which the null checks in the selection methods rely on.
TFormVenProductos::~TFormVenProductos() {
  if (HayBarraEstadoEditor()) BorraBarraEstadoEditor();
  ListaDestruyeNodos(seleccion_);
  seleccion_ = nullptr;
  LiberaSeleccionTramosProducto();
}

void TFormVenProductos::ActualizaVista() { TFormVenEdicion::ActualizaVista(); }

// A single selected product does not count as a multiple selection: 1 gives 0, while 2 gives 2.
int32_t TFormVenProductos::CuentaSeleccionMultiple() const {
  const int32_t n = seleccion_ ? ListaObtenNumElementos(seleccion_) : 0;
  return n >= 2 ? n : 0;
}

// Products and product segments are added up; a negative segment count is taken as 0, so it cannot
// lower the total. The current product is not counted unless it is also in the selection.
int32_t TFormVenProductos::CuentaElementosSeleccionados() const {
  const int32_t productos = seleccion_ ? ListaObtenNumElementos(seleccion_) : 0;
  const int32_t tramos = ObtenSeleccionTramosProducto() ? ObtenNumTramosProductoSeleccionados() : 0;
  return productos + std::max<int32_t>(tramos, 0);
}

// ---------------------------------------------------------------- helpers

void TFormVenProductos::HazActual(ProductoColocado *producto) {
  // The copy is taken by value at this moment, so later edits of the product do not reach it and
  // RestauraCopiaActual can go back to it. A null product leaves the old copy in place, but
  // without a current product it is not used.
  actual_ = producto;
  if (producto) copiaActual_ = *producto;
}

// Writes back the whole record, not just the last field edited.
void TFormVenProductos::RestauraCopiaActual() {
  if (actual_) *actual_ = copiaActual_;
}

// Both calculation grids are marked stale, while the values of the points are calculated again at
// once. Needed after any change that alters the light on the plan, such as a new angle or a
// deleted luminaire.
void TFormVenProductos::RefrescaIluminacion() {
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)CalculaIluminanciaPuntos(); // each point keeps its own value or -1.0; nothing to undo here
}

void TFormVenProductos::RefrescaPaleta() {
  if (paleta_) paleta_->Actualiza();
}

// True means that there is a warning and the product must not be placed there; false lets it
// through. A missing tracer, a state of 0 or a state without a text all give false, and the
// warning text is written only when true is returned.
bool TFormVenProductos::CompruebaColocacion(const ProductoColocado *producto, std::string *aviso) const {
  const Trazador *trazador = ObtenTrazador();
  if (!trazador || !producto) return false;
  // Passed on to the enclosure test: set for products that take part in the calculation and for
  // those that carry signs.
  const bool comprueba = EsProductoCalculable(producto) || producto->numRotulos > 0;
  const int32_t estado = trazador->EstaFueraDeRecintos(producto->x, producto->y, comprueba);
  if (estado == 0) return false;
  const std::optional<std::string> texto = TextoAvisoColocacionProducto(producto->z, 0.0, estado);
  if (!texto) return false;
  if (aviso) *aviso = *texto;
  return true;
}

void TFormVenProductos::MuestraErrorBaseDatos(const char *titulo, bool aviso) {
  if (aviso) EmiteAviso();
  (void)MuestraCajaMensaje(this, TextoFalloBaseDatosTemporal(ObtenDirTemporal()), titulo,
                           MB_OK | MB_ICONEXCLAMATION); // an OK box: nothing to choose
}

// Attention to catalogue messages is switched off around the reread request and on again
// afterwards, so the order of these three calls matters.
void TFormVenProductos::AvisaListasYCatalogo() {
  ActualizaGridsPrincipal();
  PonAtiendeMensajesCatalogo(0);
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
}

// Also ends a drag: the application-wide cursor set by PonCursorArrastre would otherwise hide the
// cross.
void TFormVenProductos::PonCursorCruz() {
  setCursor(Qt::CrossCursor);
  RestableceCursorPantalla();
}

// An application cursor overrides that of every widget, so the drag shape stays when the pointer
// leaves the window. Qt stacks these cursors; emptying the stack first keeps repeated calls from
// piling them up.
void TFormVenProductos::PonCursorArrastre() {
  setCursor(Qt::DragMoveCursor);
  RestableceCursorPantalla();
  QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

// ---------------------------------------------------------------- hit test and selection

double TFormVenProductos::DistanciaPixelesProducto(int32_t x, int32_t y, const ProductoColocado *p) const {
  // Measured on the screen rather than in metres, so the reach of a click is the same at any zoom.
  const Plano *plano = ObtenPlanoActual();
  const double dx = PasaXPlanoAPantalla(plano, p->x) - x, dy = PasaYPlanoAPantalla(plano, p->y) - y;
  return std::sqrt(dx * dx + dy * dy);
}

// Takes the nearest product, the first in the list on a tie, and accepts it only within 15 pixels,
// limit included. An offset of 9 and 12 pixels gives exactly 15 and is a hit; with 16 and nothing
// nearer the result is null.
ProductoColocado *TFormVenProductos::BuscaProductoEnPixel(int32_t x, int32_t y) const {
  ProductoColocado *mejor = nullptr;
  double distancia = 0.0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(ObtenPlanoActual()->productos)) {
    const double d = DistanciaPixelesProducto(x, y, p);
    if (!mejor || d < distancia) {
      mejor = p;
      distancia = d;
    }
  }
  return mejor && distancia <= 15.0 ? mejor : nullptr;
}

// Compares identifiers without regard to case, not pointers, so another record with the same
// identifier also counts as selected. The methods that add and remove work on the pointer itself.
bool TFormVenProductos::EstaSeleccionado(const ProductoColocado *producto) const {
  if (!producto || !seleccion_) return false;
  for (const ProductoColocado *p : Elementos<const ProductoColocado>(seleccion_))
    if (ComparaSinCaso(p->idColocado, producto->idColocado) == 0) return true;
  return false;
}

// The result tells whether the product is in the selection afterwards: 1 when it was added, 0 when
// it was taken out or could not be added. The deletion loop uses it to remove a product known to
// be selected.
int32_t TFormVenProductos::AlternaSeleccionProducto(ProductoColocado *producto) {
  if (!seleccion_ || !producto) return 0;
  if (ListaBorraElemento(seleccion_, producto)) return 0;
  return ListaAnnade(seleccion_, producto) == LISTA_OK ? 1 : 0;
}

int32_t TFormVenProductos::AnnadeSeleccionProducto(ProductoColocado *producto) {
  if (!seleccion_ || !producto || ListaContiene(seleccion_, producto)) return 0;
  return ListaAnnade(seleccion_, producto) == LISTA_OK ? 1 : 0;
}

// A new empty list replaces the old one, so the pointer stays usable by callers that add or count
// right afterwards.
void TFormVenProductos::VaciaSeleccionProductos() {
  if (!seleccion_) return;
  ListaDestruyeNodos(seleccion_);
  seleccion_ = ListaCrea();
}

// Drops the three kinds of selection together: the product list, the current product and the
// segments. Nothing is deleted from the plan.
void TFormVenProductos::VaciaSeleccion() {
  VaciaSeleccionProductos();
  actual_ = nullptr;
  VaciaSeleccionTramosProducto();
}

// The rectangle is left, top, right, bottom in plan coordinates, where y grows upwards, so r[1] is
// the larger y. With {0, 10, 5, 2} the point (3, 4) is inside and (3, 1) is not. Edges count as
// inside, and corners given the other way round match nothing.
bool TFormVenProductos::EstaEnRectangulo(const double *r, const ProductoColocado *p) {
  if (!r || !p) return false;
  return r[0] <= p->x && p->x <= r[2] && r[3] <= p->y && p->y <= r[1];
}

// Starts a new selection and forgets the current product, whereas AnnadeSeleccionEnRectangulo
// keeps what was already selected.
void TFormVenProductos::SeleccionaEnRectangulo(const double *rectangulo) {
  if (!rectangulo) return;
  VaciaSeleccionProductos();
  actual_ = nullptr;
  AnnadeSeleccionEnRectangulo(rectangulo);
}

void TFormVenProductos::AnnadeSeleccionEnRectangulo(const double *rectangulo) {
  if (!rectangulo) return;
  for (ProductoColocado *p : Elementos<ProductoColocado>(ObtenPlanoActual()->productos))
    if (EstaEnRectangulo(rectangulo, p)) (void)AnnadeSeleccionProducto(p); // 0 only when already in
}

// ---------------------------------------------------------------- placing

ProductoColocado *TFormVenProductos::ReferenciaDeColocacion() {
  // Null means that placing cannot go on now. That is also the answer after the chooser has been
  // called, so the caller stops and placing has to be started again. A reference that is no longer
  // found is emptied and the palette refreshed to match.
  ProductoColocado *ref = RefUbicacion::ObtenProducto();
  // Without a reference the placement palette's chooser is the way to one.
  if (!ref) {
    if (accionesPaleta_.eligeReferencia) accionesPaleta_.eligeReferencia();
    return nullptr;
  }
  if (!BuscaReferencia(ref->codigoReferencia, ref->referencia)) {
    RefUbicacion::Vacia();
    RefrescaPaleta();
    return nullptr;
  }
  return ref;
}

// Placing starts only from rest. A multiple selection is first brought back to rest here, while
// any other state makes the call do nothing. The pointer position is read at the start, before the
// chooser or a repaint can intervene.
void TFormVenProductos::IniciaColocacionIndependiente() {
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  if (estado_ == EstadoVenProductos::SeleccionMultiple) {
    if (ListaObtenNumElementos(seleccion_) >= 2) VaciaSeleccionProductos();
    estado_ = EstadoVenProductos::Reposo;
    BorraBarraEstadoEditor();
    Invalida();
  }
  if (estado_ != EstadoVenProductos::Reposo) return;
  ProductoColocado *ref = ReferenciaDeColocacion();
  if (!ref) return;
  const Plano *plano = ObtenPlanoActual();
  ref->x = PasaXPantallaAPlano(plano, cursor.x());
  ref->y = PasaYPantallaAPlano(plano, cursor.y());
  // With a current product, the line to the pointer starts from it. Both ends are kept in metres
  // and in pixels, and the hint shows the distance: from (1, 1) to (4, 5) it reads "5.00 m.".
  if (actual_) {
    anclaX_ = actual_->x;
    anclaY_ = actual_->y;
    pixelAncla_ = POINT{PasaXPlanoAPantalla(plano, anclaX_), PasaYPlanoAPantalla(plano, anclaY_)};
    actualX_ = ref->x;
    actualY_ = ref->y;
    pixelActual_ = POINT{cursor.x(), cursor.y()};
    MuestraPista(FormateaC("%.2lf m.", std::hypot(actualX_ - anclaX_, actualY_ - anclaY_)));
  }
  estado_ = EstadoVenProductos::Colocando;
  // The coverage ellipses that follow the pointer are the reference's.
  MuestraCoberturaProducto(ref);
  // The reference has just been given a new position, so visibility zones worked out before no
  // longer apply.
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(ref);
  PonTextoBarraEstadoEditor(TextoCadena(69), 5);
  setFocus();
  // The duplicate line is drawn by the repaint, in the same XOR the moves erase it with.
  Invalida();
}

// Works in steps that can each be undone: check the position, duplicate the reference, insert the
// row, then add the copy to the plan. Null is returned if any step fails, and the copy is freed,
// so on success the caller receives a product that the plan already holds.
ProductoColocado *TFormVenProductos::AnnadeProductoColocado(int32_t x, int32_t y) {
  ProductoColocado *ref = RefUbicacion::ObtenProducto();
  if (!ref) return nullptr;
  Plano *plano = ObtenPlanoActual();
  ref->x = PasaXPantallaAPlano(plano, x);
  ref->y = PasaYPantallaAPlano(plano, y);
  std::string aviso;
  if (CompruebaColocacion(ref, &aviso)) {
    (void)MuestraCajaMensaje(this, aviso, TextoCadena(67), MB_OK | MB_ICONEXCLAMATION); // OK only
    return nullptr;
  }
  Lista *productos = ProductosPlano();
  ProductoColocado *copia = DuplicaProductoColocado(productos, ref);
  if (!copia) return nullptr;
  if (!ModuloDatosOLEDB || ModuloDatosOLEDB->InsertaLuminariaColocada(copia, plano) != 0) {
    EmiteAviso();
    (void)MuestraCajaMensaje(this, TextoCadena(75), TextoCadena(67), MB_OK | MB_ICONEXCLAMATION); // OK only
    LiberaProductoColocado(copia);
    return nullptr;
  }
  (void)ListaObtenUltimo(productos); // the new product goes at the end of the plan's list
  if (InsertaLuminariaPlanoActual(copia) != LISTA_OK) {
    // The row must not outlive the product it stands for.
    (void)ModuloDatosOLEDB->BorraLuminariaColocada(copia,
                                                   plano); // best effort: the insert is reported failed
    LiberaProductoColocado(copia);
    return nullptr;
  }
  return copia;
}

// ---------------------------------------------------------------- deleting

int32_t TFormVenProductos::BorraProductoColocado(ProductoColocado *producto) {
  // Removes the row first and the list entry only if that worked, so a refused deletion leaves the
  // plan as it was. The record itself is not freed; that is left to the caller, which still reads
  // it. A null product, or one not in the plan, counts as done.
  if (!producto) return BORRA_PRODUCTO_OK;
  Plano *plano = ObtenPlanoActual();
  Lista *productos = plano->productos;
  if (!productos || !ListaContiene(productos, producto)) return BORRA_PRODUCTO_OK;
  int32_t resultado = BORRA_PRODUCTO_OK;
  if (!ModuloDatosOLEDB || ModuloDatosOLEDB->BorraLuminariaColocada(producto, plano) != 0) {
    MuestraErrorBaseDatos(TextoCadena(21), true);
    resultado = BORRA_PRODUCTO_FALLO;
  } else {
    (void)ListaBorraElemento(productos, producto); // known to be in the list
  }
  plano->numProductos = static_cast<uint16_t>(ListaObtenNumElementos(productos));
  return resultado;
}

// Goes through the selected products, then the current product, then the selected segments. The
// first failure stops everything after it, but what was deleted before stays deleted and is still
// refreshed at the end.
void TFormVenProductos::BorraElementosSeleccionados() {
  if (estado_ == EstadoVenProductos::MoviendoProductos) return;
  const int32_t n = CuentaElementosSeleccionados();
  if (n > 0 && MuestraCajaMensaje(this, TextoCadena(n == 1 ? 655 : 654), TextoCadena(22),
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  bool borrado = false, calculable = false, fallo = false;
  // The record is still read after it has left the plan, to learn whether the lighting changes, so
  // freeing it comes last. The current product is cleared before that, or it would point at freed
  // memory.
  auto borraUno = [&](ProductoColocado *p) {
    if (BorraProductoColocado(p) != BORRA_PRODUCTO_OK) {
      fallo = true;
      return;
    }
    borrado = true;
    calculable = calculable || EsProductoCalculable(p);
    if (p == actual_) actual_ = nullptr;
    LiberaProductoColocado(p);
  };
  if (ListaObtenNumElementos(seleccion_) >= 2 && estado_ == EstadoVenProductos::SeleccionMultiple) {
    // Each product leaves the selection before it is freed, so the list never holds a dead pointer
    // and the loop shortens it by one on each pass. A failure puts the product back and ends the
    // loop.
    while (!fallo && ListaObtenNumElementos(seleccion_) > 0) {
      auto *p = static_cast<ProductoColocado *>(ListaObtenPrimero(seleccion_));
      (void)AlternaSeleccionProducto(p); // in the selection: taken out
      borraUno(p);
      // A refused product stays in the plan and in the selection.
      if (fallo) (void)AnnadeSeleccionProducto(p);
    }
  }
  // When the current product was among those just deleted, borraUno has already cleared it and
  // this step is skipped.
  if (!fallo && actual_) {
    ProductoColocado *p = actual_;
    (void)ListaBorraElemento(seleccion_, p); // null when it was not selected
    borraUno(p);
    if (fallo) (void)AnnadeSeleccionProducto(p);
  }
  const Plano *plano = ObtenPlanoActual();
  // The first selected segment is asked for each time, and taking it out of the selection after
  // its deletion is what moves the loop on.
  while (!fallo && ObtenSeleccionTramosProducto() && ObtenNumTramosProductoSeleccionados() > 0) {
    char codigo[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(codigo);
    if (BorraTramoProducto(plano->identificador, codigo) != 0) {
      MuestraErrorBaseDatos(TextoCadena(21), false);
      fallo = true;
      break;
    }
    borrado = true;
    (void)AlternaSeleccionTramoProducto(codigo); // selected: taken out
  }
  // With nothing deleted, the state, the selection and the plan's modified mark stay untouched.
  if (!borrado) return;
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
  if (calculable) RefrescaIluminacion();
  VuelveAReposo();
  RefrescaPaleta();
  BorraBarraEstadoEditor();
  AvisaListasYCatalogo();
  Invalida();
}

// ---------------------------------------------------------------- orientation and mounting

void TFormVenProductos::IniciaOrientacion() {
  // Only luminaires can be oriented; for other products a message is shown and the state does not
  // change. OrientaProducto then turns the product as the pointer moves.
  if (!actual_) return;
  if (EsReferenciaLuminaria(actual_->codigoReferencia ? actual_->codigoReferencia->c_str() : nullptr,
                            actual_->referencia ? actual_->referencia->c_str() : nullptr)) {
    estado_ = EstadoVenProductos::OrientacionEspera;
    PonTextoBarraEstadoEditor(TextoCadena(70), 5);
    PonCursorGiro(2);
    RefrescaPaleta();
    OcultaPista();
    Invalida();
  } else {
    (void)MuestraCajaMensaje(this, TextoCadena(478), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    PonTextoBarraEstadoEditor(TextoCadena(72), 5);
  }
}

void TFormVenProductos::OrientaProducto(ContextoDispositivo &dc, const ProductoColocado *pivote, int32_t x,
                                        int32_t y, bool fino) {
  // Drawing twice in XOR restores the pixels, so the first call erases the product at its old
  // angle and the last one shows it at the new one. The product must therefore already be on
  // screen in this colour, and gamma must not change before the first call. Only the record in
  // memory is turned here; no row is written.
  if (!actual_ || !pivote) return;
  DibujaProducto(dc, actual_, ColorOrientacion, R2_XORPEN, 0, 0);
  const Plano *plano = ObtenPlanoActual();
  const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
  double angulo = 0.0;
  // A pointer exactly on the pivot has no direction and gives 0. Otherwise, a pointer one metre
  // right of and one metre above the pivot gives 45 degrees. The angle is then rounded to
  // multiples of 5 degrees, or of 1 in fine mode, and stored in radians.
  if (!(px == pivote->x && py == pivote->y)) angulo = std::atan2(py - pivote->y, px - pivote->x);
  const double grados = RedondeaMultiplo(angulo * 57.2957795131, fino ? 1.0 : 5.0);
  actual_->gamma = grados * 0.0174532925199379;
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
  DibujaProducto(dc, actual_, ColorOrientacion, R2_XORPEN, 0, 0);
  PonTextoBarraEstadoEditor(FormateaC("%s (%.0lf º)", TextoCadena(70), actual_->gamma * 57.2957795131), 5);
}

int32_t TFormVenProductos::ColocaProductoEnPared(ProductoColocado *p) { return GiraProducto(p, AlfaPared); }

int32_t TFormVenProductos::ColocaProductoEnTecho(ProductoColocado *p) { return GiraProducto(p, 0.0); }

// Success also covers products with nothing to do, that is, those already at this angle or that
// are not luminaires. Failure means a null product or a refused update, in which case the old
// angle is back in the record.
int32_t TFormVenProductos::GiraProducto(ProductoColocado *p, double alfa) {
  if (!p) return COLOCA_PRODUCTO_FALLO;
  const bool luminaria = EsReferenciaLuminaria(p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr,
                                               p->referencia ? p->referencia->c_str() : nullptr);
  int32_t resultado = COLOCA_PRODUCTO_OK;
  if (luminaria && p->alfa != alfa) {
    const double anterior = p->alfa;
    p->alfa = alfa;
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);
    // The update takes the record itself, so the angle is set before the call and put back if it
    // fails. Here 1 means success, unlike the insert and delete calls, where it is 0.
    if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(p, ObtenPlanoActual()) != 1) {
      p->alfa = anterior;
      MuestraErrorBaseDatos(TextoCadena(21), false);
      resultado = COLOCA_PRODUCTO_FALLO;
    } else {
      RefrescaIluminacion();
      ObtenPlanoActual()->modificado = 1;
    }
  }
  Invalida();
  return resultado;
}

// Does nothing without a current product or when it is already on the wall. A wall product also
// needs a direction, so the method ends by starting the orientation.
void TFormVenProductos::ColocaEnPared() {
  if (!actual_ || actual_->alfa == AlfaPared) return;
  const double anterior = actual_->alfa;
  actual_->alfa = AlfaPared;
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
  if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(actual_, ObtenPlanoActual()) != 1) {
    actual_->alfa = anterior;
    MuestraErrorBaseDatos(TextoCadena(21), false);
  }
  RefrescaIluminacion();
  ObtenPlanoActual()->modificado = 1;
  RefUbicacion::PonDesdeProducto(actual_);
  MuestraCoberturaProducto(actual_);
  IniciaOrientacion();
  Invalida();
}

// The ceiling is angle 0. Unlike wall mounting, no orientation follows and the cross cursor comes
// back.
void TFormVenProductos::ColocaEnTecho() {
  if (!actual_ || actual_->alfa == 0.0) return;
  actual_->alfa = 0.0;
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(actual_);
  if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(actual_, ObtenPlanoActual()) != 1) {
    MuestraErrorBaseDatos(TextoCadena(21), false);
    RestauraCopiaActual();
  } else {
    RefrescaIluminacion();
    ObtenPlanoActual()->modificado = 1;
  }
  RefUbicacion::PonDesdeProducto(actual_);
  MuestraCoberturaProducto(actual_);
  PonCursorCruz();
  Invalida();
}

// A product that fails does not stop the rest; GiraProducto has already shown its message and put
// its angle back.
void TFormVenProductos::ColocaSeleccionEnPared() {
  int32_t hechos = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_))
    if (ColocaProductoEnPared(p) == COLOCA_PRODUCTO_OK) ++hechos;
  if (hechos) {
    RefrescaIluminacion();
    ObtenPlanoActual()->modificado = 1;
  }
  Invalida();
}

void TFormVenProductos::ColocaSeleccionEnTecho() {
  int32_t hechos = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_))
    if (ColocaProductoEnTecho(p) == COLOCA_PRODUCTO_OK) ++hechos;
  if (hechos) {
    RefrescaIluminacion();
    ObtenPlanoActual()->modificado = 1;
  }
  Invalida();
}

// ---------------------------------------------------------------- change of reference

int32_t TFormVenProductos::CambiaReferenciaProducto(ProductoColocado *producto, const char *codigo,
                                                    const char *nombre) {
  // The reference must exist in the list before anything is touched. A null product passes after
  // that check and only marks the plan as modified. Lighting and lists are not refreshed here,
  // which lets CambiaReferenciaSeleccion do it once for the whole group.
  if (!BuscaReferenciaSinCambiar(ObtenListaReferencias(), codigo, nombre)) return CAMBIA_REFERENCIA_FALLO;
  if (producto) {
    if (!ModuloDatosOLEDB ||
        ModuloDatosOLEDB->CambiaReferenciaLuminaria(producto, codigo, nombre, ObtenPlanoActual()) != 1) {
      MuestraErrorBaseDatos(TextoCadena(49), false);
      return CAMBIA_REFERENCIA_FALLO;
    }
    // The record's texts and sign table are new: the kept copy must not bring back the old ones.
    if (producto == actual_) copiaActual_ = *actual_;
  }
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
  return CAMBIA_REFERENCIA_OK;
}

int32_t TFormVenProductos::CambiaReferenciaSeleccion(const char *codigo, const char *nombre) {
  if (!BuscaReferenciaSinCambiar(ObtenListaReferencias(), codigo, nombre)) return CAMBIA_REFERENCIA_FALLO;
  int32_t resultado = CAMBIA_REFERENCIA_OK, cambiados = 0;
  const int32_t n = ListaObtenNumElementos(seleccion_);
  // List positions start at 1. The loop stops at the first failure without undoing earlier
  // changes: if the second of three fails, the first keeps its new reference, the third keeps its
  // old one, and the refresh below still runs.
  for (int32_t i = 1; i <= n && resultado == CAMBIA_REFERENCIA_OK; ++i) {
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(seleccion_, i));
    if (CambiaReferenciaProducto(p, codigo, nombre) != CAMBIA_REFERENCIA_OK)
      resultado = CAMBIA_REFERENCIA_FALLO;
    else
      ++cambiados;
  }
  if (cambiados > 0) {
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    RefrescaIluminacion();
    AvisaListasYCatalogo();
  }
  return resultado;
}

// ---------------------------------------------------------------- geometry of the calculation

void TFormVenProductos::CalculaAngulosCaras(ProductoColocado *producto, double angulos[6]) {
  ::CalculaAngulosCaras(producto, angulos);
}

// The leading :: selects the free function; without it the name would resolve to this method,
// which would call itself without end.
void TFormVenProductos::OrdenaCarasPorAngulo(const double angulos[6], int32_t caras[6], double ordenados[6]) {
  ::OrdenaCarasPorAngulo(angulos, caras, ordenados);
}

bool TFormVenProductos::CalculaPoligonoRotulo(ProductoColocado *producto, Punto poligono[5],
                                              int32_t monocromo, int32_t cara) {
  return ::CalculaPoligonoRotulo(ObtenPlanoActual(), producto, poligono, monocromo, cara);
}

bool TFormVenProductos::CalculaColocacionPictograma(ProductoColocado *producto, int32_t cara,
                                                    ColocacionPictograma *c, int32_t monocromo) {
  return ::CalculaColocacionPictograma(ObtenPlanoActual(), producto, cara, c, monocromo);
}

// Splits the placement of a sign into separate values, each output being optional. When the
// calculation fails, none of them is written. Note that largo receives the placement's ancho, and
// ancho its alto.
bool TFormVenProductos::CalculaPanelRotulo(ProductoColocado *producto, int32_t cara, int32_t *anclaje,
                                           Punto *esquina, double *largo, double *ancho, double *direccion,
                                           int32_t monocromo) const {
  ColocacionPictograma c;
  if (!::CalculaColocacionPictograma(ObtenPlanoActual(), producto, cara, &c, monocromo)) return false;
  if (anclaje) *anclaje = c.anclaje;
  if (esquina) *esquina = Punto{c.esquinaX, c.esquinaY};
  if (largo) *largo = c.ancho;
  if (ancho) *ancho = c.alto;
  if (direccion) *direccion = c.rotacion;
  return true;
}
