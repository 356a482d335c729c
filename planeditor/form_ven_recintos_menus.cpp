// The areas window's popup menus (the single selected element, point object, or the element under
// vertex edit) and its key commands, which act on key release in any tool state.
#include "core/escalera_edicion.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/medidas_recinto.h"
#include "core/vista_plano.h"
#include "core/operaciones_plano.h"
#include "core/gestor_proyectos.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "core/plano_actual.h"
#include "planeditor/form_ed_pto_seguridad.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/glifos_paleta.h"
#include "interfaz/imagenes_interfaz.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <cmath>

namespace {
// The action is created without a caption: TraduceTextos writes it later, so a language change
// need not rebuild the menus. The menu owns the action, and propietario is the connection's
// context object, so Qt drops the handler when that widget is destroyed.
QAction *AnnadeAccionRecintos(QMenu *menu, QWidget *propietario, std::function<void()> manejador) {
  QAction *a = menu->addAction(QString());
  QObject::connect(a, &QAction::triggered, propietario,
                   ManejadorProtegido(propietario, std::move(manejador)));
  return a;
}
} // namespace

// Builds the six menus once, as children of the window, which frees them with itself. The entries
// appear in the order they are added here. The handlers carry no element: each one looks up the
// selection when it runs.
void TFormVenRecintos::CreaMenus() {
  menuRec = new QMenu(this);
  menuRecEditar = AnnadeAccionRecintos(menuRec, this, [this] { menuRecEditarClick(); });
  menuRecMover = AnnadeAccionRecintos(menuRec, this, [this] { menuRecMoverClick(); });
  menuRecCopiar = AnnadeAccionRecintos(menuRec, this, [this] { menuRecCopiarClick(); });
  menuRecBorrar = AnnadeAccionRecintos(menuRec, this, [this] { menuRecBorrarClick(); });
  menuRecBorrar->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  menuPtoSeg = new QMenu(this);
  menuPtoSegEditar = AnnadeAccionRecintos(menuPtoSeg, this, [this] { menuPtoSegEditarClick(); });
  menuPtoSegOrientar = AnnadeAccionRecintos(menuPtoSeg, this, [this] { menuPtoSegOrientarClick(); });
  menuPtoSegHorizontal = AnnadeAccionRecintos(menuPtoSeg, this, [this] { menuPtoSegHorizontalClick(); });
  menuPtoSegVertical = AnnadeAccionRecintos(menuPtoSeg, this, [this] { menuPtoSegVerticalClick(); });
  // The two plane entries are an either-or pair without a QActionGroup. Qt toggles the clicked one
  // by itself, and PulsaBotonDerecho sets both marks again from the point before each opening.
  menuPtoSegHorizontal->setCheckable(true);
  menuPtoSegVertical->setCheckable(true);
  menuPtoSegBorrar = AnnadeAccionRecintos(menuPtoSeg, this, [this] { menuPtoSegBorrarClick(); });
  menuPtoSegBorrar->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  menuRecEdi = new QMenu(this);
  menuRecEdiBorraPunto = AnnadeAccionRecintos(menuRecEdi, this, [this] { menuRecEdiBorraPuntoClick(); });
  menuRecEdiBorraPunto->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  menuRecEdiTerminar = AnnadeAccionRecintos(menuRecEdi, this, [this] { menuRecEdiTerminarClick(); });
  menuEscalera = new QMenu(this);
  menuEscaleraEditarDatos = AnnadeAccionRecintos(menuEscalera, this, [this] { menuEscaleraEditarDatosClick(); });
  menuEscaleraEditarGeometria =
      AnnadeAccionRecintos(menuEscalera, this, [this] { IniciaEdicionGeometriaEscalera(); });
  menuEscaleraOrientar = AnnadeAccionRecintos(menuEscalera, this, [this] { IniciaOrientacionEscalera(); });
  menuEscaleraDuplicar = AnnadeAccionRecintos(menuEscalera, this, [this] { IniciaDuplicacionEscalera(); });
  menuEscaleraBorrar = AnnadeAccionRecintos(menuEscalera, this, [this] { menuEscaleraBorrarClick(); });
  menuEscaleraBorrar->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  menuEscaleraEdi = new QMenu(this);
  menuEscaleraEdiAnadirPunto =
      AnnadeAccionRecintos(menuEscaleraEdi, this, [this] { menuEscaleraEdiAnadirPuntoClick(); });
  menuEscaleraEdiBorrarPto = AnnadeAccionRecintos(menuEscaleraEdi, this, [this] { menuEscaleraEdiBorrarPtoClick(); });
  menuEscaleraEdiBorrarPto->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  menuEscaleraEdiTerminar = AnnadeAccionRecintos(menuEscaleraEdi, this, [this] { TerminaEdicionEscalera(); });
  menuSalida = new QMenu(this);
  menuSalidaEditar = AnnadeAccionRecintos(menuSalida, this, [this] { menuSalidaEditarClick(); });
  menuSalidaDuplicar = AnnadeAccionRecintos(menuSalida, this, [this] { menuSalidaDuplicarClick(); });
  menuSalidaBorrar = AnnadeAccionRecintos(menuSalida, this, [this] { menuSalidaBorrarClick(); });
  menuSalidaBorrar->setIcon(IconoInterfaz(GlifoInterfaz::Borrar));
  // Last, because it writes through the action pointers set above.
  TraduceTextos();
}

// Needs the actions made by CreaMenus. It replaces nothing but captions, so it can run again after
// a change of language.
void TFormVenRecintos::TraduceTextos() {
  auto pon = [](QAction *a, int cadena) { a->setText(QString::fromStdString(TextoCadena(cadena))); };
  pon(menuRecEditar, 1012);
  pon(menuRecMover, 1013);
  pon(menuRecCopiar, 1014);
  pon(menuRecBorrar, 1015);
  pon(menuPtoSegEditar, 1018);
  pon(menuPtoSegOrientar, 1305);
  pon(menuPtoSegHorizontal, 1306);
  pon(menuPtoSegVertical, 1307);
  pon(menuPtoSegBorrar, 1019);
  pon(menuRecEdiBorraPunto, 1016);
  pon(menuRecEdiTerminar, 1017);
  pon(menuEscaleraEditarDatos, 1124);
  pon(menuEscaleraEditarGeometria, 1125);
  pon(menuEscaleraOrientar, 1030); // "Orientar (O)", the same caption as the other menus'
  pon(menuEscaleraDuplicar, 1127);
  pon(menuEscaleraBorrar, 1128);
  pon(menuEscaleraEdiAnadirPunto, 1129);
  pon(menuEscaleraEdiBorrarPto, 1130);
  pon(menuEscaleraEdiTerminar, 1131);
  pon(menuSalidaEditar, 1460);
  pon(menuSalidaDuplicar, 1461);
  pon(menuSalidaBorrar, 1462);
}

// Chooses the menu for what lies under the press. The tests run in a fixed order (point object,
// stair, area, exit), and each asks that the element found is also the single selected one of its
// kind. When none applies, the press works as a deselection and no menu opens.
void TFormVenRecintos::PulsaBotonDerecho(bool, int32_t x, int32_t y) {
  // Cleared before the early returns, so that a press which opens nothing does not leave the
  // previous menu recorded as shown.
  menuMostrado_ = nullptr;
  if (ObtenEstadoZoom() != 0) return;
  // In the remaining tool states the press does nothing here, so a tool in progress is not
  // disturbed by a menu.
  if (estado_ != EstadoVenRecintos::Reposo && estado_ != EstadoVenRecintos::EdicionVertices &&
      estado_ != EstadoVenRecintos::EdicionEscalera)
    return;
  // Kept in window pixels because popup() returns at once and the entry runs later, when the
  // pointer has moved onto the menu.
  puntoMenu_ = POINT{x, y};
  const Plano *plano = ObtenPlanoActual();
  const Punto p{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  PuntoSeguridad *punto = BuscaPuntoEnPixel(x, y);
  Recinto *recinto = BuscaRecintoCercano(plano, &p);
  QMenu *menu = nullptr;
  // A point that is under the press but is not the single selected one falls through to the next
  // tests, so a selected stair or area beneath it can still give its menu.
  if (punto && punto == ObtenPuntoSeleccionadoUnico()) {
    const bool vertical = EsNormalPuntoVertical(punto);
    menuPtoSegVertical->setChecked(vertical);
    menuPtoSegHorizontal->setChecked(!vertical);
    menu = menuPtoSeg;
  } else if (Escalera *escalera = BuscaEscaleraEnPunto(plano, p);
             escalera && CuentaEscalerasSeleccionadas() == 1 && EsEscaleraSeleccionada(escalera)) {
    // During a stair edit the press itself picks the vertex, and the delete entry is enabled
    // according to that pick. The menu therefore refers to the vertex under the pointer, not to
    // one chosen earlier.
    if (estado_ == EstadoVenRecintos::EdicionEscalera) {
      (void)SeleccionaVerticeEscaleraActual(POINT{x, y}); // none found clears the selection
      menuEscaleraEdiBorrarPto->setEnabled(HayVerticeSeleccionado());
      menu = menuEscaleraEdi;
    } else {
      menu = menuEscalera;
    }
  } else if (recinto && recinto == ObtenSeleccionUnica()) {
    // Unlike the stair, no vertex is picked here: the entry depends on the vertex the area's edit
    // already holds.
    if (estado_ == EstadoVenRecintos::EdicionVertices) {
      menuRecEdiBorraPunto->setEnabled(ObtenVerticeRecinto() != nullptr);
      menu = menuRecEdi;
    } else {
      menu = menuRec;
    }
  } else if (Salida *salida = BuscaSalidaEnPunto(plano, &p);
             salida && CuentaSalidasSeleccionadas() == 1 && EsSalidaSeleccionada(salida)) {
    // "Duplicar" shows the palette's glyph of the exit's type: another of that type is placed.
    const GlifoPaleta glifo = salida->tipo == SALIDA_EMERGENCIA ? GlifoPaleta::SalidaEmergencia
                              : salida->tipo == SALIDA_NO_ES_SALIDA ? GlifoPaleta::NoSalida
                                                                 : GlifoPaleta::SalidaHabitual;
    // Set at each opening, since one menu serves exits of different types.
    menuSalidaDuplicar->setIcon(IconoPaleta(glifo));
    menu = menuSalida;
  }
  if (!menu) {
    // Nothing selected under the press: every selection goes and the tool with it.
    if (estado_ == EstadoVenRecintos::EdicionVertices) TerminaEdicionRecinto();
    // At most one of the two edits is ended: TerminaEdicionRecinto leaves the state at Reposo, so
    // this test then fails.
    if (estado_ == EstadoVenRecintos::EdicionEscalera) TerminaEdicionEscalera();
    VaciaSelecciones();
    estado_ = EstadoVenRecintos::Reposo;
    BorraBarraEstadoEditor();
    if (FormTrabajo && FormTrabajo->ObtenPaletaActiva()) FormTrabajo->ObtenPaletaActiva()->QuitaMarcaBoton();
  }
  Invalida();
  if (menu) {
    menuMostrado_ = menu;
    // popup() wants screen coordinates, while the press came in window ones.
    menu->popup(mapToGlobal(QPoint(x, y)));
  }
}

// With no single selection this passes null, which IniciaEdicionRecinto accepts: it clears
// recintoEdicion_ and leaves the state as it was.
void TFormVenRecintos::menuRecEditarClick() { IniciaEdicionRecinto(ObtenSeleccionUnica()); }
void TFormVenRecintos::menuRecMoverClick() { IniciaMover(); }
void TFormVenRecintos::menuRecCopiarClick() { IniciaCopiar(); }
// Goes through the Delete key's branch, so the menu and the keyboard stay one path.
void TFormVenRecintos::menuRecBorrarClick() { FormKeyUp(Qt::Key_Delete, false); }

void TFormVenRecintos::menuPtoSegEditarClick() { EditaPuntoSeleccionado(); }

// A result of 1 marks the plan modified; with another result the mark is left alone. The window
// repaints in both cases.
void TFormVenRecintos::EditaPuntoSeleccionado() {
  TFormEdPtoSeguridad editor(this);
  if (editor.exec() == 1) (void)MarcaPlanoModificado(); // the recovery copy's failure is harmless
  Invalida();
}

// Makes the same two calls as the Delete key. Without a work form nothing is deleted and just the
// status bar is cleared.
void TFormVenRecintos::menuPtoSegBorrarClick() {
  if (FormTrabajo) FormTrabajo->BorraElementosSeleccionados();
  BorraBarraEstadoEditor();
}

void TFormVenRecintos::menuSalidaEditarClick() {
  // The exit is looked up at the click rather than remembered from the opening of the menu, so no
  // pointer is held while the menu is up.
  if (Salida *salida = ObtenPrimeraSalidaSeleccionada())
    (void)EditaSalida(salida); // it marks the plan modified itself when accepted
  Invalida();
}

// The selected exit is read for its type and nothing else: this starts placing a new exit, as the
// H, G and N keys do with a fixed type.
void TFormVenRecintos::menuSalidaDuplicarClick() {
  const Salida *salida = ObtenPrimeraSalidaSeleccionada();
  if (!salida) return;
  IniciaColocacionSalida(static_cast<uint8_t>(salida->tipo));
}

void TFormVenRecintos::menuSalidaBorrarClick() {
  if (FormTrabajo) FormTrabajo->BorraElementosSeleccionados();
  BorraBarraEstadoEditor();
}

// If fewer than two points remain after the deletion, BorraVerticeRecinto also frees the element
// and ends the edit.
void TFormVenRecintos::menuRecEdiBorraPuntoClick() { (void)BorraVerticeRecinto(); } // nothing when none

void TFormVenRecintos::menuRecEdiTerminarClick() {
  // The edit's element survives this step as far as the ending is concerned: TerminaEdicionRecinto
  // takes it from recintoEdicion_, not from the selection.
  LimpiaSeleccion();
  TerminaEdicionRecinto();
}

// Moves both edges of each axis by the same amount, so the scale holds: a view from 0 to 40 m
// moved by 4 goes from 4 to 44. The pixel data of the plan is brought up to date before the
// repaint.
void TFormVenRecintos::DesplazaVistaMetros(double dx, double dy) {
  Plano *plano = ObtenPlanoActual();
  plano->vistaIzquierda += dx;
  plano->vistaDerecha += dx;
  plano->vistaArriba += dy;
  plano->vistaAbajo += dy;
  ActualizaPixelesPlano(plano);
  Invalida();
}

void TFormVenRecintos::FormKeyUp(int tecla, bool mayusculas) {
  const Plano *plano = ObtenPlanoActual();
  // Whole metres, at least 1 for any view with a width: the view keeps its size.
  const double dx = std::ceil(0.1 * (plano->vistaDerecha - plano->vistaIzquierda));
  // The vertical step is worked out apart from the horizontal one: a view 37 m high moves by
  // ceil(3.7) = 4 m, one 5 m high by ceil(0.5) = 1 m.
  const double dy = std::ceil(0.1 * (plano->vistaArriba - plano->vistaAbajo));
  switch (tecla) {
  // Esc acts as a right-button release. A key has no position of its own, so the pointer's is
  // taken and mapped to the window.
  case Qt::Key_Escape: {
    const QPoint c = mapFromGlobal(QCursor::pos());
    SueltaBotonDerecho(mayusculas, c.x(), c.y());
    break;
  }
  case Qt::Key_Left: DesplazaVistaMetros(-dx, 0); break;
  case Qt::Key_Right: DesplazaVistaMetros(dx, 0); break;
  case Qt::Key_Up: DesplazaVistaMetros(0, dy); break;
  case Qt::Key_Down: DesplazaVistaMetros(0, -dy); break;
  case Qt::Key_Delete:
    if (FormTrabajo) FormTrabajo->BorraElementosSeleccionados();
    BorraBarraEstadoEditor();
    break;
  case Qt::Key_C: IniciaCopiar(); break;
  // Turns the single selected point if there is one, and otherwise tries the stair.
  case Qt::Key_O: IniciaOrientacion(); break;
  case Qt::Key_D:
  case Qt::Key_M: IniciaMover(); break;
  case Qt::Key_P: IniciaCreacionPared(); break;
  case Qt::Key_R:
    if (FormTrabajo) FormTrabajo->IniciaRecorridoEvacuacion();
    break;
  case Qt::Key_S:
    if (FormTrabajo) FormTrabajo->IniciaColocacionPuntoSeguridad();
    break;
  case Qt::Key_E:
    if (FormTrabajo) FormTrabajo->IniciaColocacionCuadroElectrico();
    break;
  case Qt::Key_T:
    if (FormTrabajo) FormTrabajo->IniciaColocacionPuntoTest();
    break;
  // The argument is the exit type, the same value that menuSalidaDuplicarClick takes from an
  // existing exit.
  case Qt::Key_H: IniciaColocacionSalida(0); break;
  case Qt::Key_G: IniciaColocacionSalida(1); break;
  case Qt::Key_N: IniciaColocacionSalida(2); break;
  // Shift turns the window zoom into the reducing one.
  case Qt::Key_Z:
    if (mayusculas)
      IniciaZoomReduccion();
    else
      IniciaZoomVentana();
    break;
  default: break;
  }
}
