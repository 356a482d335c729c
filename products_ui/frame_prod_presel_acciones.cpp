// The actions of the products grid on the reference of its current row: change the unplaced count,
// delete the reference or every unused one, update its data, view or print its data sheet through
// the catalogue program, its coverage distances, take it for placement, open the catalogue, save
// the list for new projects and substitute it.
#include "products_ui/frame_prod_presel.h"

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/caras_rotulo.h"
#include "core/textos.h"
#include "core/carpetas_configuracion.h"
#include "core/conf_impresora.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/base_intercambio.h"
#include "database/borrado_referencias.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/productos_preseleccionados.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogo_impresion.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "products_ui/dialogo_modal_productos.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_modif_usadas.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_sustituir_ref.h"
#include "products_ui/no_ubicados_proyecto.h"
#include "products_ui/ref_ubicacion.h"
#include "report/impresora_usuario.h"

#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace {

// Fills the last placeholder of the two failure messages below; the folder put before it is the
// temporary one for a failed change, and the user's folder for the catalogue when the preselected
// list cannot be saved.
constexpr const char *kBase = "proyecto.mdb";

// The catalogue program's window exists, or it was opened.
bool CatalogoAbierto() {
  // The window is looked for first, so an open catalogue is not opened again; 0 from
  // AbreCatalogoTrabajo is its success.
  return ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) || AbreCatalogoTrabajo() == 0;
}

} // namespace

// Pairs each action button with its handler and connects them all through one lambda. The table
// copies the button pointers, so the buttons must have been created before this runs.
void TFrameProdPresel::ConectaAcciones() {
  const std::pair<QPushButton *, void (TFrameProdPresel::*)()> acciones[] = {
      {bitbtModifCantidad, &TFrameProdPresel::bitbtModifCantidadClick},
      {bitbtnBorrarProd, &TFrameProdPresel::bitbtnBorrarProdClick},
      {bitbtBorrarNoUsadas, &TFrameProdPresel::bitbtBorrarNoUsadasClick},
      {bitbtActualizarDatos, &TFrameProdPresel::bitbtActualizarDatosClick},
      {bitbtVerFicha, &TFrameProdPresel::bitbtVerFichaClick},
      {bitbtImprimirFicha, &TFrameProdPresel::bitbtImprimirFichaClick},
      {bitbtVerCobertura, &TFrameProdPresel::bitbtVerCoberturaClick},
      {bibtGuardarPreseleccionados, &TFrameProdPresel::bibtGuardarPreseleccionadosClick},
      {bitbtAnadir, &TFrameProdPresel::bitbtAnadirClick},
      {bitbtUbicar, &TFrameProdPresel::bitbtUbicarClick},
      {bitbtSustituir, &TFrameProdPresel::bitbtSustituirClick}};
  for (const auto &[boton, accion] : acciones) {
    // The commands that change the list run inside what the owner wraps them in.
    const bool envuelto = boton == bitbtModifCantidad || boton == bitbtnBorrarProd ||
                          boton == bitbtBorrarNoUsadas || boton == bitbtActualizarDatos;
    // envuelveComando is tested at each click, not at connection, so the owner may set or clear it
    // after the frame is built. The wrapper receives the handler as a callable and decides when it
    // runs.
    connect(boton, &QPushButton::clicked, this, ManejadorProtegido(this, [this, accion, envuelto] {
              if (envuelto && envuelveComando)
                envuelveComando([this, accion] { (this->*accion)(); });
              else
                (this->*accion)();
            }));
  }
}

// Callers show this before SincronizaBaseDatos(true), so the user is told of the failure before
// the database is rebuilt.
void TFrameProdPresel::MuestraFalloBaseDatos() {
  (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(480), ObtenDirTemporal().c_str(), kBase),
                           TextoCadena(21),
                           MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL); // OK only
}

// The connection is dropped first because both branches replace or copy the database files, and it
// is opened again before the catalogue program is told to reread. Handlers call it once for each
// attempted change, with fallo telling whether that change failed.
void TFrameProdPresel::SincronizaBaseDatos(bool fallo) {
  (void)DesconectaBaseDatos(); // always 0
  if (!fallo) {
    // The work folder's copy lags one change behind when it cannot be written; the next
    // successful change brings it level.
    (void)CopiaBaseDatosDesdeDirTrabajo();
    // The references are reloaded only over a working connection, and the data module may be null.
    if (ConectaBaseDatosActual() == 0 && ModuloDatosOLEDB)
      (void)ModuloDatosOLEDB->CargaReferencias(); // the list keeps the old references on failure
  } else {
    // Rebuilt from the project's work folder: the failed change is gone with it.
    (void)RegeneraBaseIntercambio(); // reports its own failures
    (void)ConectaBaseDatosActual();  // as above
  }
  // Attention to the catalogue's messages is off only while the reread request is sent. The
  // closing call with 1 must stay paired with this one, or they would remain unattended.
  PonAtiendeMensajesCatalogo(0);
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
}

// Asks for a new unplaced count, applies it to the database and then to the project's records, and
// refreshes every open frame. A cancelled dialog or an unchanged count ends it before anything is
// touched.
void TFrameProdPresel::bitbtModifCantidadClick() {
  ObtenRefActivaGrid();
  const FilaProdPresel *fila = FilaActual();
  if (!fila || !refActiva_) return;
  // Copies, because the dialog and ActualizaTodas can change the rows and the active reference
  // while this handler still needs the original one.
  const std::optional<std::string> nombre = refActiva_, codigos = codActivos_;
  const int32_t viejo = static_cast<int32_t>(fila->noUbicados);
  // Starting from the old count makes a cancelled dialog the same case as an unchanged one: only a
  // result of 1 reads the dialog's quantity.
  int32_t nuevo = viejo;
  {
    TFormModifUsadas dialogo(this, viejo, TextoONulo(nombre), TextoONulo(codigos));
    if (EjecutaDialogoProductos(dialogo) == 1) nuevo = static_cast<int32_t>(dialogo.Cantidad());
  }
  if (nuevo == viejo) return;
  // The catalogue program is told to close the database before the change. From here on every path
  // must reach SincronizaBaseDatos, which sends the matching reread request.
  EnviaCierraBaseExportacion();
  // The database call takes the difference and the project call takes the absolute count: going
  // from 3 to 5 passes 2 to ModificaNoUbicados and 5 to AjustaNoUbicadosReferencia.
  const int32_t delta = nuevo - viejo;
  (void)GuardaPlanoActual(); // the plan reports its own failure
  // A missing data module, a non-zero result and a thrown ErrorBaseDatos all end as the same
  // failure, so the exception never skips the resynchronisation below.
  bool fallo = true;
  try {
    fallo = !ModuloDatosOLEDB ||
            ModuloDatosOLEDB->ModificaNoUbicados(TextoONulo(nombre), TextoONulo(codigos), delta) != 0;
  } catch (const ErrorBaseDatos &) {
    fallo = true;
  }
  // The project's records are adjusted only once the database has taken the change, so a failed
  // one leaves the project as it was and not marked as modified.
  if (fallo) {
    MuestraFalloBaseDatos();
    SincronizaBaseDatos(true);
  } else {
    SincronizaBaseDatos(false);
    // Each unplaced unit is one record of the project.
    if (AjustaNoUbicadosReferencia(TextoONulo(nombre), TextoONulo(codigos), std::max(0, nuevo)) != 0)
      (void)MuestraCajaMensaje(this, TextoCadena(480), TextoCadena(21),
                               MB_OK | MB_ICONEXCLAMATION); // OK only
    if (Proyecto *p = ObtenProyecto()) p->modificado = 1;
  }
  ActualizaTodas();
  // Put back from the copies after the refresh, so that PonRefActivaGrid returns to the row that
  // was edited.
  refActiva_ = nombre;
  codActivos_ = codigos;
  PonRefActivaGrid();
  dbgProductos->setFocus();
}

// Deletes the current row's reference from the database after a confirmation. A luminous reference
// still in use is refused: with 2 units used the user gets a message and nothing changes. A
// non-luminous one with 2 used can go, and its 2 unplaced records are then taken out of the
// project.
void TFrameProdPresel::bitbtnBorrarProdClick() {
  // Closed before any check, so the coverage dialog goes away even when the deletion is then
  // refused or declined.
  CierraFormDistanciasVisible();
  ObtenRefActivaGrid();
  const FilaProdPresel *fila = FilaActual();
  if (!fila || !refActiva_) return;
  const std::optional<std::string> nombre = refActiva_, codigos = codActivos_;
  const bool luminosa = EsReferenciaLuminosa(TextoONulo(codigos), TextoONulo(nombre));
  // Read now, while the row pointer is known to be good; the value is needed again after the
  // message boxes and the database work.
  const int32_t usadas = static_cast<int32_t>(fila->utilizados);
  if (luminosa && usadas != 0) {
    (void)MuestraCajaMensaje(this, TextoCadena(557), TextoCadena(21),
                             MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL); // OK only
    dbgProductos->setFocus();
    return;
  }
  if (MuestraCajaMensaje(this, TextoCadena(770), TextoCadena(22), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    dbgProductos->setFocus();
    return;
  }
  EnviaCierraBaseExportacion();
  (void)GuardaPlanoActual(); // the plan reports its own failure
  // This call returns true on success, unlike ModificaNoUbicados, where 0 is success.
  if (!BorraReferenciaBaseDatos(TextoONulo(codigos), TextoONulo(nombre))) {
    MuestraFalloBaseDatos();
    SincronizaBaseDatos(true);
  } else {
    // Only the unplaced records of this reference go: by codes, or by name among those without.
    if (!luminosa && usadas > 0)
      (void)QuitaNoUbicadosReferencia(TextoONulo(nombre), TextoONulo(codigos), usadas);
    if (Proyecto *p = ObtenProyecto()) p->modificado = 1;
    SincronizaBaseDatos(false);
  }
  ActualizaTodas();
  dbgProductos->setFocus();
}

// Deletes every reference with no used units in one database operation, after one confirmation.
// With none to delete it returns without a message.
void TFrameProdPresel::bitbtBorrarNoUsadasClick() {
  bool hayNoUsadas = false;
  // Goes through all the frame's rows, not just those shown, so unused references count even while
  // the grid hides them.
  for (const FilaProdPresel &f : filas_)
    if (f.utilizados == 0.0) hayNoUsadas = true;
  if (!hayNoUsadas) return;
  CierraFormDistanciasVisible();
  if (MuestraCajaMensaje(this, TextoCadena(556), TextoCadena(22), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The active reference is kept only if its row survives. A row with 0 used is about to
  // disappear, so the reference and codes are cleared rather than left naming a deleted product.
  const FilaProdPresel *fila = FilaActual();
  if (fila && fila->utilizados != 0.0) {
    ObtenRefActivaGrid();
  } else {
    refActiva_.reset();
    codActivos_.reset();
  }
  EnviaCierraBaseExportacion();
  (void)GuardaPlanoActual(); // the plan reports its own failure
  if (!BorraReferenciasNoUsadasBaseDatos()) {
    MuestraFalloBaseDatos();
    SincronizaBaseDatos(true);
  } else {
    SincronizaBaseDatos(false);
  }
  ActualizaTodas();
  dbgProductos->setFocus();
}

// Asks the catalogue program to update the current reference, so its window must exist first; if
// it cannot be opened, nothing else happens.
void TFrameProdPresel::bitbtActualizarDatosClick() {
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo())) {
    if (AbreCatalogoTrabajo() != 0) return;
    // Minimised only when this click opened it; a window the user already had open is left as it
    // is.
    MinimizaVentanaEntradaQorve();
  }
  ObtenRefActivaGrid();
  const FilaProdPresel *fila = FilaActual();
  if (!fila || !refActiva_) return;
  // Only a reference in use needs the confirmation; one with 0 used units is sent straight away.
  if (fila->utilizados != 0.0 &&
      MuestraCajaMensaje(this, TextoCadena(350), TextoCadena(76), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  (void)GuardaPlanoActual(); // the plan reports its own failure
  const int r = EnviaActualizaReferencia(TextoONulo(codActivos_), TextoONulo(refActiva_), ObtenNombreCatalogoTrabajo());
  // Given up, the catalogue leaves the lists; only slow, it stays.
  if (!DiceActualizaReferenciaNoEnviada(this, r, MB_OK) && r == ENVIO_CATALOGO_NO_DISPONIBLE) ActualizaTodas();
  dbgProductos->setFocus();
}

// Works straight from the current row and leaves refActiva_ and codActivos_ untouched, so viewing
// a sheet does not change the active reference.
void TFrameProdPresel::bitbtVerFichaClick() {
  if (!CatalogoAbierto()) return;
  const FilaProdPresel *fila = FilaActual();
  if (!fila) return;
  (void)CompruebaRotulosReferencia(TextoONulo(fila->codigos), fila->referencia.c_str()); // warns by itself
  EnviaVerFicha(TextoONulo(fila->codigos), fila->referencia.c_str());
}

// Lets the user choose a printer, remembers the choice and asks the catalogue program to print the
// sheet. The catalogue must be open before the dialog is offered.
void TFrameProdPresel::bitbtImprimirFichaClick() {
  if (!CatalogoAbierto()) return;
  const FilaProdPresel *fila = FilaActual();
  if (!fila) return;
  // Copied before the print dialog, as the row pointer may no longer hold if the rows are
  // refreshed while it is open.
  const std::string nombre = fila->referencia;
  const std::optional<std::string> codigos = fila->codigos;
  EleccionImpresora eleccion;
  ConfImpresora guardada;
  // The remembered printer only preselects the dialog's choice; without one, or without device
  // names in it, the choice keeps its initial state.
  if (LeeImpresoraUsuario(guardada))
    if (const NombresDispositivo *n = guardada.ObtenDevNames()) eleccion.impresora = n->dispositivo;
  if (!MuestraDialogoImpresion(this, PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC, eleccion)) {
    // A false result also covers a plain cancel, which ends silently. Only a printer that was not
    // found gives a message, and the stored choice is forgotten so that the next attempt does not
    // start from it again.
    if (ObtenErrorDialogoImpresion() == PDERR_PRINTERNOTFOUND) {
      (void)MuestraCajaMensaje(this, TextoCadena(331), TextoCadena(21), MB_OK | MB_TOPMOST); // OK only
      OlvidaImpresoraUsuario();
    }
    return;
  }
  GuardaImpresoraUsuario(eleccion); // the sheet prints when the choice cannot be kept
  (void)CompruebaRotulosReferencia(TextoONulo(codigos), nombre.c_str()); // warns by itself
  EnviaImprimeFicha(TextoONulo(codigos), nombre.c_str());
}

// Does nothing unless the coverage dialog is visible, so moving through the grid never opens it.
void TFrameProdPresel::SigueDistanciasCobertura() {
  const FilaProdPresel *fila = FilaActual();
  if (!fila || !FormDistancias || !FormDistancias->isVisible()) return;
  if (EsReferenciaCalculable(TextoONulo(fila->codigos), fila->referencia.c_str()) != 0) {
    bitbtVerCoberturaClick();
    // Focus goes back to the grid so that the arrow keys keep moving through the rows after the
    // dialog is updated.
    dbgProductos->setFocus();
    return;
  }
  // Released before the message, so the previous reference's distances are not left on screen
  // beside it.
  LiberaFormDistancias();
  (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(710), fila->referencia.c_str()), TextoCadena(22),
                           MB_OK | MB_ICONINFORMATION); // OK only
}

// Also run by SigueDistanciasCobertura to move the visible dialog to a new row; it takes the
// reference from the grid each time.
void TFrameProdPresel::bitbtVerCoberturaClick() {
  ObtenRefActivaGrid();
  if (!refActiva_) return;
  MuestraDistanciasCoberturaGrid(TextoONulo(codActivos_), TextoONulo(refActiva_),
                                 configuracion_.coberturaPlano, this);
}

// Saves the list for new projects; any result other than 0 is a failure, and the message then
// names the folder and file concerned.
void TFrameProdPresel::bibtGuardarPreseleccionadosClick() {
  ObtenRefActivaGrid();
  if (GuardaProductosPreseleccionados() != 0) {
    const char *usuario = ObtenCarpetaUsuario();
    const char *catalogo = ObtenNombreCatalogoTrabajo();
    // Null parts become empty text, since a null pointer must not reach %s.
    const std::string carpeta = FormateaC("%s\\%s", usuario ? usuario : "", catalogo ? catalogo : "");
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(512), carpeta.c_str(), kBase), TextoCadena(21),
                             MB_OK | MB_ICONEXCLAMATION); // OK only
    return;
  }
  ActualizaTodas();
  PonRefActivaGrid();
}

void TFrameProdPresel::bitbtAnadirClick() {
  (void)AbreCatalogoTrabajo();   // reports its own failure
  (void)ActivaVentanaCatalogo(); // nothing to do when it is not there
}

// Leaves the row's reference and codes in refActiva_ and codActivos_, from where
// ObtenReferenciaActiva and ObtenCodigosActivos hand them out. A reference that is not luminous
// returns early and leaves the earlier values in place.
void TFrameProdPresel::bitbtUbicarClick() {
  const FilaProdPresel *fila = FilaActual();
  if (!fila) return;
  if (!EsReferenciaLuminosa(TextoONulo(fila->codigos), fila->referencia.c_str())) return;
  refActiva_ = fila->referencia;
  codActivos_ = fila->codigos;
  (void)CompruebaRotulosReferencia(TextoONulo(codActivos_), TextoONulo(refActiva_)); // warns by itself
}

void TFrameProdPresel::dbgProductosDblClick(const QModelIndex &indice) {
  if (!indice.isValid() || indice.row() < 0) return;
  // The unplaced count's column opens the quantity dialog instead of taking the reference for
  // placement. With that button disabled, a double click there is treated like one on any other
  // column.
  if (bitbtModifCantidad->isEnabled() && indice.column() == COL_NOUBICADOS) {
    bitbtModifCantidadClick();
    return;
  }
  // isHidden tells whether the button itself was hidden, whatever the state of its parents, so a
  // frame configured without placement ignores the double click.
  if (!bitbtUbicar->isHidden() && bitbtUbicar->isEnabled()) bitbtUbicarClick();
}

// Replaces the current reference with the one chosen in the dialog, then brings the lighting, the
// placement palette, the drawing and the grids up to date. The outcome is kept in fallo and told
// last, so all those steps run after a failure too.
void TFrameProdPresel::bitbtSustituirClick() {
  ObtenRefActivaGrid();
  if (!refActiva_) return;
  const std::optional<std::string> nombre = refActiva_, codigos = codActivos_;
  // An empty plan id means that the substitution covers the whole project; the final message names
  // the plan or the project accordingly.
  const bool enPlano = !configuracion_.idPlano.empty();
  std::optional<std::string> nombreNuevo, codigosNuevos;
  int resultado = 0;
  {
    TFormSustituirRef dialogo(this, configuracion_.idPlano.c_str(), TextoONulo(codigos), TextoONulo(nombre),
                              configuracion_.coberturaPlano);
    dialogo.move(mapToGlobal(QPoint(20, 20)));
    resultado = EjecutaDialogoProductos(dialogo);
    // Copied while the dialog still exists, because it is destroyed at the end of this block.
    if (dialogo.ObtenReferenciaNueva()) nombreNuevo = dialogo.ObtenReferenciaNueva();
    if (dialogo.ObtenCodigosNuevos()) codigosNuevos = dialogo.ObtenCodigosNuevos();
  }
  if (resultado != 1) return;
  const int fallo = SustituyeReferencia(enPlano, TextoONulo(codigos), TextoONulo(nombre),
                                        TextoONulo(codigosNuevos), TextoONulo(nombreNuevo));
  // Either reference being calculable is enough: replacing a calculable one with another that is
  // not also changes the light, by taking some away.
  if (EsReferenciaCalculable(TextoONulo(codigos), TextoONulo(nombre)) != 0 ||
      EsReferenciaCalculable(TextoONulo(codigosNuevos), TextoONulo(nombreNuevo)) != 0) {
    // Both calculation grids are invalidated before the points are calculated again, since their
    // results came from the old reference.
    InvalidaRejilla(ObtenRejillaCalculo(0));
    InvalidaRejilla(ObtenRejillaCalculo(1));
    (void)CalculaIluminanciaPuntos(); // the points keep no value when it fails
  }
  // The placement reference is renewed only for a single selected element, which is either a
  // product or, when the product list does not hold exactly one, a segment.
  if (FormVenProductos && FormVenProductos->CuentaElementosSeleccionados() == 1) {
    Lista *seleccion = FormVenProductos->ObtenSeleccionProductos();
    if (ListaObtenNumElementos(seleccion) == 1) {
      ProductoColocado *p = nullptr;
      // The list has exactly one element here, so the loop leaves p on it.
      for (ProductoColocado *q : Elementos<ProductoColocado>(seleccion)) p = q;
      RefUbicacion::PonDesdeProducto(p);
      if (RefUbicacion::ObtenPaleta()) RefUbicacion::ObtenPaleta()->Actualiza();
      TFormPaletaProductos *paleta = ObtenPaletaProductos();
      // The distances are shown again only if the product is calculable and the palette is already
      // showing coverage.
      if (p && EsProductoCalculable(p) && paleta && paleta->EsVisibleCobertura())
        FormVenProductos->MuestraDistanciasCobertura(
            TextoONulo(p->referencia), TextoONulo(p->codigoReferencia),
            static_cast<uint8_t>(p->carasConRotulo), p->numRotulos, 0.0, p->beta, p->alfa, p->z);
    } else {
      // Zeroed, so the code is an empty string if no segment is written into it.
      char codigo[kTamCodigoTramoProducto] = {};
      ObtenPrimerTramoProductoSeleccionado(codigo);
      RefUbicacion::PonDesdeTramo(codigo);
      if (RefUbicacion::ObtenPaleta()) RefUbicacion::ObtenPaleta()->Actualiza();
    }
  }
  if (FormTrabajo && FormTrabajo->ObtenVentanaActiva()) FormTrabajo->ObtenVentanaActiva()->update();
  ActualizaTodas();
  const Plano *plano = ObtenPlanoActual();
  const Proyecto *proyecto = ObtenProyecto();
  const std::string donde =
      enPlano ? (plano ? plano->nombre : std::string()) : (proyecto ? proyecto->nombre : std::string());
  const char *viejo = TextoONulo(nombre) ? TextoONulo(nombre) : "";
  const char *nuevo = TextoONulo(nombreNuevo) ? TextoONulo(nombreNuevo) : "";
  if (fallo != 0)
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1217), viejo, nuevo, donde.c_str()), TextoCadena(21),
                             MB_OK | MB_ICONSTOP); // OK only
  else
    (void)MuestraCajaMensaje(this, FormateaC(TextoCadena(1218), viejo, nuevo, donde.c_str()), "ORBEL",
                             MB_OK); // OK only
}
