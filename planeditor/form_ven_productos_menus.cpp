// The popup menus of the products window: one per product class (calculable, non-calculable and
// centrally supplied luminaires, marker lights, place-only items, unknown products), the point
// object's, the marker-light run's and the run-edit menu. A right press shows the menu of the item
// under the cursor only when that item is already the single selection; the luminaire menus take
// their checks from the current product's mounting and supply and the palette's boxes.
#include "planeditor/form_ven_productos.h"

#include "core/edicion_tramo_producto.h"
#include "core/escalera.h"
#include "core/escalera_edicion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "objectives_ui/form_ed_escalera.h"
#include "platform/caja_mensaje.h"
#include "planeditor/form_ed_pto_seguridad.h"
#include "interfaz/imagenes_interfaz.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <cctype>
#include <string>

namespace {

// The action starts without text, which TraduceTextosMenus fills in later. It belongs to the menu,
// while the connection has the window as its context and so ends when the window is destroyed.
QAction *AnnadeAccion(QMenu *menu, QWidget *propietario, std::function<void()> manejador) {
  QAction *a = menu->addAction(QString());
  QObject::connect(a, &QAction::triggered, propietario,
                   ManejadorProtegido(propietario, std::move(manejador)));
  return a;
}

void PonTexto(QAction *a, int cadena) {
  if (a) a->setText(QString::fromStdString(TextoCadena(cadena)));
}

// Compares two codes without regard to case. A null matches nothing, not even another null. The
// loop stops at the shorter text, and the final comparison then requires both to end there, so
// "AB" and "abc" differ.
bool MismoTexto(const char *a, const char *b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// π/2 within 0.1 degree, both bounds excluded.
constexpr double kAlfaParedMin = 1.5690509975424183;
constexpr double kAlfaParedMax = 1.5725416560464056;

} // namespace

// Builds all the menus as children of the window and ends by giving them their texts. The order of
// the AnnadeAccion calls is the order of the items on screen. Checks, enabled states and the show
// or hide wording are left to the moment a menu opens.
void TFormVenProductos::CreaMenus() {
  // Makes a handler from a pointer to one of the palette's callbacks. The callback is looked up
  // when the item is chosen, not now, so the palette may set or replace it after the menus exist.
  // An empty one does nothing.
  auto llama = [this](std::function<void()> TFormVenProductos::AccionesPaletaProductos::*campo) {
    return [this, campo] {
      if (accionesPaleta_.*campo) (accionesPaleta_.*campo)();
    };
  };
  using A = AccionesPaletaProductos;
  auto borra = [this] { BorraElementosSeleccionados(); };
  auto duplica = [this] { IniciaColocacionIndependiente(); };
  auto techo = [this] { ColocaEnTecho(); };
  auto pared = [this] { ColocaEnPared(); };
  auto orienta = [this] { IniciaOrientacion(); };
  // Reads the palette's present state and sets the opposite. Both callbacks are needed, so with
  // either one missing the item has no effect.
  auto cobertura = [this] {
    if (accionesPaleta_.ponCoberturaVisible && accionesPaleta_.coberturaVisible)
      accionesPaleta_.ponCoberturaVisible(!accionesPaleta_.coberturaVisible());
  };
  auto emision = [this] {
    if (accionesPaleta_.ponEmisionVisible && accionesPaleta_.emisionVisible)
      accionesPaleta_.ponEmisionVisible(!accionesPaleta_.emisionVisible());
  };
  const QIcon iconoBorrar = IconoInterfaz(GlifoInterfaz::Borrar);

  menLumCalc = new QMenu(this);
  menLumCalcEditar = AnnadeAccion(menLumCalc, this, llama(&A::editaProducto));
  menLumCalcTecho = AnnadeAccion(menLumCalc, this, techo);
  menuLumCalcPared = AnnadeAccion(menLumCalc, this, pared);
  menuLumCalcOrientar = AnnadeAccion(menLumCalc, this, orienta);
  menuLumCalcVerFicha = AnnadeAccion(menLumCalc, this, llama(&A::verFicha));
  menuLumCalcVerDistCober = AnnadeAccion(menLumCalc, this, [this] { VerDistanciasCobertura(); });
  menuLumCalcCoberGraf = AnnadeAccion(menLumCalc, this, cobertura);
  menuLumCalcSuprimir = AnnadeAccion(menLumCalc, this, borra);
  menuLumCalcDuplicar = AnnadeAccion(menLumCalc, this, duplica);
  menuLumCalcMoverRot = AnnadeAccion(menLumCalc, this, llama(&A::mueveRotulo));
  menuLumCalcEmision = AnnadeAccion(menLumCalc, this, emision);
  // The item starts hidden. PreparaMenuLuminaria keeps its text and enabled state up to date but
  // does not show it.
  menuLumCalcEmision->setVisible(false);

  // This menu has no coverage distances, coverage graph or emission items, which is why
  // PreparaMenuLuminaria stops early for type 3.
  menuLumNOCalc = new QMenu(this);
  menuLumNOCalcEditar = AnnadeAccion(menuLumNOCalc, this, llama(&A::editaProducto));
  menuLumNOCalcTecho = AnnadeAccion(menuLumNOCalc, this, techo);
  menuLumNOCalcPared = AnnadeAccion(menuLumNOCalc, this, pared);
  menuLumNOCalcOrientar = AnnadeAccion(menuLumNOCalc, this, orienta);
  menuLumNOCalcVerFicha = AnnadeAccion(menuLumNOCalc, this, llama(&A::verFicha));
  menuLumNOCalcSuprimir = AnnadeAccion(menuLumNOCalc, this, borra);
  menuLumNOCalcDuplicar = AnnadeAccion(menuLumNOCalc, this, duplica);
  menuLumNOCalcMoverRot = AnnadeAccion(menuLumNOCalc, this, llama(&A::mueveRotulo));

  menuBaliza = new QMenu(this);
  menuBalizaEditar = AnnadeAccion(menuBaliza, this, llama(&A::editaProducto));
  menuBalizaVerFicha = AnnadeAccion(menuBaliza, this, llama(&A::verFicha));
  menuBalizaSuprimir = AnnadeAccion(menuBaliza, this, borra);
  MenuBalizaDuplicar = AnnadeAccion(menuBaliza, this, duplica);

  menuSoloUbicable = new QMenu(this);
  menuSoloUbicableEditar = AnnadeAccion(menuSoloUbicable, this, llama(&A::editaProducto));
  menuSoloUbicableVerFicha = AnnadeAccion(menuSoloUbicable, this, llama(&A::verFicha));
  menuSoloUbicableSuprimir = AnnadeAccion(menuSoloUbicable, this, borra);
  menuSoloUbicableDuplicar = AnnadeAccion(menuSoloUbicable, this, duplica);

  menuLumCentralizable = new QMenu(this);
  menuLumCentralizableEditar = AnnadeAccion(menuLumCentralizable, this, llama(&A::editaProducto));
  menuLumcentralizableTecho = AnnadeAccion(menuLumCentralizable, this, techo);
  menuLumCentralizablePared = AnnadeAccion(menuLumCentralizable, this, pared);
  menuLumCentralizableOrientar = AnnadeAccion(menuLumCentralizable, this, orienta);
  // The palette is refreshed after the change so that it shows the product's new supply. The check
  // that Qt flips on the click is set again from the product the next time the menu opens.
  menuLumCentralizableConectada = AnnadeAccion(menuLumCentralizable, this, [this] {
    CambiaCentralizadaProductoActual();
    RefrescaPaleta();
  });
  menuLumCentralizableVerFicha = AnnadeAccion(menuLumCentralizable, this, llama(&A::verFicha));
  menuLumCentralizableVerDistCober =
      AnnadeAccion(menuLumCentralizable, this, [this] { VerDistanciasCobertura(); });
  menuLumCentralizableCoberGraf = AnnadeAccion(menuLumCentralizable, this, cobertura);
  menuLumCentralizableSuprimir = AnnadeAccion(menuLumCentralizable, this, borra);
  menuLumCentralizableDuplicar = AnnadeAccion(menuLumCentralizable, this, duplica);
  menuLumCentralizableMoverRot = AnnadeAccion(menuLumCentralizable, this, llama(&A::mueveRotulo));
  menuLumCentralizableEmision = AnnadeAccion(menuLumCentralizable, this, emision);
  menuLumCentralizableEmision->setVisible(false);

  menuDpDesconocido = new QMenu(this);
  menuDpDesconocidoEditar = AnnadeAccion(menuDpDesconocido, this, llama(&A::editaProducto));
  menuDpDesconocidoVerFicha = AnnadeAccion(menuDpDesconocido, this, llama(&A::verFicha));
  menuDpDesconocidoSuprimir = AnnadeAccion(menuDpDesconocido, this, borra);
  menuDpDesconocidoDuplicar = AnnadeAccion(menuDpDesconocido, this, duplica);

  menuPtoSeg = new QMenu(this);
  menuPtoSegEditar = AnnadeAccion(menuPtoSeg, this, [this] { menuPtoSegEditarClick(); });
  menuPtoSegOrientar = AnnadeAccion(menuPtoSeg, this, [this] { menuPtoSegOrientarClick(); });
  menuPtoSegHorizontal = AnnadeAccion(menuPtoSeg, this, [this] { menuPtoSegHorizontalClick(); });
  menuPtoSegVertical = AnnadeAccion(menuPtoSeg, this, [this] { menuPtoSegVerticalClick(); });
  // The two items are not in an exclusive group. It is PulsaBotonDerecho that sets one and clears
  // the other each time the menu is shown.
  menuPtoSegHorizontal->setCheckable(true);
  menuPtoSegVertical->setCheckable(true);
  menuPtoSegBorrar = AnnadeAccion(menuPtoSeg, this, [this] { menuPtoSegBorrarClick(); });

  menuTramo = new QMenu(this);
  menuTramoEditarDatos = AnnadeAccion(menuTramo, this, llama(&A::editaTramo));
  menuTramoEditarForma = AnnadeAccion(menuTramo, this, [this] { IniciaEdicionFormaTramo(); });
  menuTramoVerFicha = AnnadeAccion(menuTramo, this, llama(&A::verFicha));
  menuTramoDuplicar = AnnadeAccion(menuTramo, this, [this] { IniciaDuplicacionTramo(); });
  menuTramoSuprimir = AnnadeAccion(menuTramo, this, borra);

  menuTramoEdi = new QMenu(this);
  // The new vertex goes where the right button was pressed, as kept in puntoMenu_, and not where
  // the menu item was clicked. The member is read when the item is chosen.
  menuTramoEdiAnadirPto = AnnadeAccion(menuTramoEdi, this, [this] { AnnadeVerticeTramoEnPixel(puntoMenu_); });
  menuTramoEdiBorrarPto = AnnadeAccion(menuTramoEdi, this, [this] { BorraVerticeTramoEnEdicion(); });
  menuTramoEdiTerminar = AnnadeAccion(menuTramoEdi, this, [this] { TerminaEdicionTramo(); });

  menuEscalera = new QMenu(this);
  menuEscaleraEditarDatos = AnnadeAccion(menuEscalera, this, [this] { menuEscaleraEditarDatosClick(); });
  menuEscaleraBorrar = AnnadeAccion(menuEscalera, this, [this] { menuEscaleraBorrarClick(); });

  for (QAction *a :
       {menuLumCalcSuprimir, menuLumNOCalcSuprimir, menuBalizaSuprimir, menuSoloUbicableSuprimir,
        menuLumCentralizableSuprimir, menuDpDesconocidoSuprimir, menuPtoSegBorrar, menuTramoSuprimir,
        menuEscaleraBorrar})
    a->setIcon(iconoBorrar);
  // Only checkable actions display a check, so without this the states set by PreparaMenuLuminaria
  // would not be seen.
  for (QAction *a : {menLumCalcTecho, menuLumCalcPared, menuLumNOCalcTecho, menuLumNOCalcPared,
                     menuLumcentralizableTecho, menuLumCentralizablePared, menuLumCentralizableConectada})
    a->setCheckable(true);
  // This comes last because the texts are put on actions that must already exist.
  TraduceTextosMenus();
}

// Puts the texts of the current language on all the items. It can be run again whenever the
// language changes, as it touches nothing but the texts.
void TFormVenProductos::TraduceTextosMenus() {
  // This is the first menu CreaMenus makes, so a null here means that there are no items to
  // translate yet.
  if (!menLumCalc) return;
  PonTexto(menLumCalcEditar, 1027);
  PonTexto(menLumCalcTecho, 1028);
  PonTexto(menuLumCalcPared, 1029);
  PonTexto(menuLumCalcOrientar, 1030);
  PonTexto(menuLumCalcVerFicha, 1031);
  PonTexto(menuLumCalcVerDistCober, 1032);
  // Only a starting text: before the menu is shown, PreparaMenuLuminaria replaces it with string
  // 1132 or 1133, depending on whether the coverage is visible. The centrally supplied menu does
  // the same with 1134 and 1135.
  PonTexto(menuLumCalcCoberGraf, 1033);
  PonTexto(menuLumCalcSuprimir, 1034);
  PonTexto(menuLumCalcDuplicar, 1035);
  PonTexto(menuLumCalcMoverRot, 1222);
  PonTexto(menuLumCalcEmision, 1231);
  PonTexto(menuLumNOCalcEditar, 1036);
  PonTexto(menuLumNOCalcTecho, 1037);
  PonTexto(menuLumNOCalcPared, 1038);
  PonTexto(menuLumNOCalcOrientar, 1039);
  PonTexto(menuLumNOCalcVerFicha, 1040);
  PonTexto(menuLumNOCalcSuprimir, 1041);
  PonTexto(menuLumNOCalcDuplicar, 1042);
  PonTexto(menuLumNOCalcMoverRot, 1223);
  PonTexto(menuBalizaEditar, 1043);
  PonTexto(menuBalizaVerFicha, 1044);
  PonTexto(menuBalizaSuprimir, 1045);
  PonTexto(MenuBalizaDuplicar, 1123);
  PonTexto(menuSoloUbicableEditar, 1046);
  PonTexto(menuSoloUbicableVerFicha, 1047);
  PonTexto(menuSoloUbicableSuprimir, 1048);
  PonTexto(menuSoloUbicableDuplicar, 1049);
  PonTexto(menuLumCentralizableEditar, 1050);
  PonTexto(menuLumcentralizableTecho, 1051);
  PonTexto(menuLumCentralizablePared, 1052);
  PonTexto(menuLumCentralizableOrientar, 1053);
  PonTexto(menuLumCentralizableConectada, 1054);
  PonTexto(menuLumCentralizableVerFicha, 1055);
  PonTexto(menuLumCentralizableVerDistCober, 1056);
  PonTexto(menuLumCentralizableCoberGraf, 1057);
  PonTexto(menuLumCentralizableSuprimir, 1058);
  PonTexto(menuLumCentralizableDuplicar, 1059);
  PonTexto(menuLumCentralizableMoverRot, 1224);
  PonTexto(menuLumCentralizableEmision, 1233);
  PonTexto(menuDpDesconocidoEditar, 1060);
  PonTexto(menuDpDesconocidoVerFicha, 1061);
  PonTexto(menuDpDesconocidoSuprimir, 1062);
  PonTexto(menuDpDesconocidoDuplicar, 1063);
  PonTexto(menuPtoSegEditar, 1064);
  PonTexto(menuPtoSegOrientar, 1312);
  PonTexto(menuPtoSegHorizontal, 1313);
  PonTexto(menuPtoSegVertical, 1314);
  PonTexto(menuPtoSegBorrar, 1065);
  PonTexto(menuTramoEditarDatos, 1124);
  PonTexto(menuTramoEditarForma, 1125);
  PonTexto(menuTramoVerFicha, 1126);
  PonTexto(menuTramoDuplicar, 1127);
  PonTexto(menuTramoSuprimir, 1128);
  PonTexto(menuTramoEdiAnadirPto, 1129);
  PonTexto(menuTramoEdiBorrarPto, 1130);
  PonTexto(menuTramoEdiTerminar, 1131);
  // The stair items read as the run's (the same Spanish wording), so they follow the language too.
  PonTexto(menuEscaleraEditarDatos, 1124);
  PonTexto(menuEscaleraBorrar, 1128);
}

// Brings a luminaire menu up to date with the current product and the palette just before it is
// shown. It expects type 0, 3 or 5; any type other than 0 and 3 would pick the centrally supplied
// menu's mounting items.
void TFormVenProductos::PreparaMenuLuminaria(int32_t tipo) {
  const bool central = tipo == 5;
  QAction *techo = tipo == 0 ? menLumCalcTecho : tipo == 3 ? menuLumNOCalcTecho : menuLumcentralizableTecho;
  QAction *pared = tipo == 0 ? menuLumCalcPared : tipo == 3 ? menuLumNOCalcPared : menuLumCentralizablePared;
  QAction *rotulo = tipo == 0   ? menuLumCalcMoverRot
                    : tipo == 3 ? menuLumNOCalcMoverRot
                                : menuLumCentralizableMoverRot;
  // Without a current product the angle is -1, which fails both tests below, so neither mounting
  // is checked.
  const double alfa = actual_ ? actual_->alfa : -1.0;
  // Ceiling needs an angle of exactly 0, whereas wall allows a small margin around a right angle.
  // An angle of 1.5700 checks the wall item and 1.5690 does not; a product tilted between the two
  // mountings shows no check.
  techo->setChecked(alfa == 0.0);
  pared->setChecked(alfa > kAlfaParedMin && alfa < kAlfaParedMax);
  // The item is enabled only if the palette has supplied the query and it answers yes. An unset
  // callback therefore disables it instead of being called.
  rotulo->setEnabled(accionesPaleta_.rotuloActivo && accionesPaleta_.rotuloActivo());
  if (tipo == 3) return;
  QAction *distancias = central ? menuLumCentralizableVerDistCober : menuLumCalcVerDistCober;
  QAction *coberGraf = central ? menuLumCentralizableCoberGraf : menuLumCalcCoberGraf;
  QAction *emision = central ? menuLumCentralizableEmision : menuLumCalcEmision;
  // Enabled as the palette's "Dist. Cobertura" button is.
  distancias->setEnabled(accionesPaleta_.distanciasCobertura && accionesPaleta_.distanciasActivo &&
                         accionesPaleta_.distanciasActivo());
  const bool coberturaActiva = accionesPaleta_.coberturaActiva && accionesPaleta_.coberturaActiva();
  // Visible counts only while the coverage is active. When it is inactive the item is disabled and
  // carries the text of the hidden state, whatever the palette's box says.
  const bool coberturaVisible =
      coberturaActiva && accionesPaleta_.coberturaVisible && accionesPaleta_.coberturaVisible();
  coberGraf->setEnabled(coberturaActiva);
  PonTexto(coberGraf, coberturaVisible ? (central ? 1135 : 1133) : (central ? 1134 : 1132));
  const bool emisionActiva = accionesPaleta_.emisionActiva && accionesPaleta_.emisionActiva();
  // Follows the coverage rule. For a centrally supplied luminaire the text is 1234 if the emission
  // is active and visible and 1233 otherwise; for type 0 the pair is 1232 and 1231.
  const bool emisionVisible =
      emisionActiva && accionesPaleta_.emisionVisible && accionesPaleta_.emisionVisible();
  emision->setEnabled(emisionActiva);
  PonTexto(emision, emisionVisible ? (central ? 1234 : 1232) : (central ? 1233 : 1231));
  if (central) menuLumCentralizableConectada->setChecked(actual_ && actual_->centralizada != 0);
}

// Finds what lies under the cursor, checks it against the selection and opens the matching menu.
// At rest or with a multiple selection the candidates are products, runs, points and stairs;
// during a run edit it is only the run being edited. In the remaining states no menu opens.
void TFormVenProductos::PulsaBotonDerecho(uint32_t, int32_t x, int32_t y) {
  // Cleared before any early return, so a press that opens nothing does not leave the previous
  // menu recorded.
  menuMostrado_ = nullptr;
  if (ObtenEstadoZoom() != 0) return;
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  const Punto p{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  QMenu *menu = nullptr;
  if (estado_ == EstadoVenProductos::Reposo || estado_ == EstadoVenProductos::SeleccionMultiple) {
    // The searches go from product to run to point to stair, and each is made only if the earlier
    // ones found nothing. A product lying on a run therefore hides the run from this press.
    ProductoColocado *producto = BuscaProductoEnPixel(x, y);
    char tramo[kTamCodigoTramoProducto] = {};
    PuntoSeguridad *punto = nullptr;
    Escalera *escalera = nullptr;
    // A result other than 0 means no run was found. The buffer is emptied then, because the tests
    // below take a non-empty code as a hit.
    if (!producto && BuscaTramoProductoEnPunto(plano, p, tramo) != 0) tramo[0] = '\0';
    if (!producto && !tramo[0]) punto = BuscaPuntoEnPixel(x, y);
    if (!producto && !tramo[0] && !punto) escalera = BuscaEscaleraEnPunto(plano, p);
    // Products and runs need this count to be 1. Points and stairs need it to be 0, so their menus
    // do not open while a product or run is selected too.
    const int32_t n = CuentaElementosSeleccionados();
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    // The product under the cursor must be the current one, either as the same record or as
    // another record with the same identifier, ignoring case.
    if (n == 1 && producto && actual_ &&
        (producto == actual_ || MismoTexto(producto->idColocado, actual_->idColocado))) {
      // The class is the low byte alone: a type of 0x0105 counts as 5 and opens the centrally
      // supplied menu. Values without a case of their own get the menu for unknown products.
      const int32_t tipo = producto->tipo & 0xFF;
      switch (tipo) {
      case 0: menu = menLumCalc; break;
      case 1: menu = menuSoloUbicable; break;
      case 3: menu = menuLumNOCalc; break;
      case 4: menu = menuBaliza; break;
      case 5: menu = menuLumCentralizable; break;
      default: menu = menuDpDesconocido; break;
      }
      // Only these three menus have mounting checks and palette-dependent items to update; the
      // others open as they were built.
      if (tipo == 0 || tipo == 3 || tipo == 5) PreparaMenuLuminaria(tipo);
    } else if (n == 1 && !producto && tramo[0] && MismoTexto(tramo, primero)) {
      menu = menuTramo;
    } else if (n == 0 && punto && punto == ObtenPuntoSeleccionadoUnico()) {
      // The checks are worked out from the point on each press, as its orientation may have
      // changed since the menu last opened.
      const bool vertical = EsNormalPuntoVertical(punto);
      menuPtoSegVertical->setChecked(vertical);
      menuPtoSegHorizontal->setChecked(!vertical);
      menu = menuPtoSeg;
    } else if (n == 0 && !punto && escalera) {
      // The stair menu opens only if the one under the cursor heads the list of selected stairs.
      Lista *escaleras = ObtenListaEscalerasSeleccionadas();
      if (escaleras && ListaObtenPrimero(escaleras) == escalera) menu = menuEscalera;
    }
  } else if (estado_ == EstadoVenProductos::EdicionTramo) {
    if (EsTramoEnEdicionEnPixel(x, y)) {
      (void)SeleccionaVerticeTramoProductoEnEdicion(POINT{x, y}); // none under the cursor: none selected
      // Removing needs a vertex under the cursor, whereas adding and finishing work anywhere on
      // the run, so only this item is disabled.
      menuTramoEdiBorrarPto->setEnabled(HayVerticeSeleccionadoTramoProducto());
      menu = menuTramoEdi;
      // The press may have changed the selected vertex, so the window is repainted even if no item
      // is then chosen.
      Invalida();
    }
  }
  if (!menu) return;
  // Both members are set before the menu opens, because popup returns at once and the chosen
  // action runs later, when x and y are gone.
  menuMostrado_ = menu;
  puntoMenu_ = POINT{x, y};
  // popup expects screen coordinates, while the press arrives in those of the window.
  menu->popup(mapToGlobal(QPoint(x, y)));
}

// Edits the only selected point and then deselects it, whether the dialog was accepted or
// cancelled. The pointer is taken beforehand, and the dialog, which is given just its parent
// window, has been destroyed by the time the selection changes.
void TFormVenProductos::menuPtoSegEditarClick() {
  PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico();
  {
    TFormEdPtoSeguridad editor(this);
    // exec returns 1 when the dialog is accepted; a cancelled edit does not mark the plan as
    // modified.
    if (editor.exec() == 1) (void)MarcaPlanoModificado(); // the recovery copy's failure is harmless
  }
  if (punto) (void)DeseleccionaPunto(punto); // 0 when it was no longer selected
  Invalida();
}

void TFormVenProductos::menuPtoSegBorrarClick() {
  // Any answer but Yes, closing the box included, leaves the points and the selection untouched.
  if (MuestraCajaMensaje(this, TextoCadena(836), TextoCadena(307), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  // The plan is marked as modified only if the deletion reports that it removed something.
  if (BorraPuntosSeleccionados()) (void)MarcaPlanoModificado(); // the recovery copy's failure is harmless
  Invalida();
}

// Edits the first of the selected stairs. A missing or empty list skips the editor and just
// repaints. Unlike the point's editor, it does not deselect the stair afterwards.
void TFormVenProductos::menuEscaleraEditarDatosClick() {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  if (Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr)
    (void)EditaDatosEscalera(e, this); // accepted or not, the window shows what the plan holds
  Invalida();
}

// Deletes the selected stairs at once: no confirmation is asked here, as it is for points.
void TFormVenProductos::menuEscaleraBorrarClick() {
  // The deletion marks the plan and invalidates the grids itself.
  (void)BorraEscalerasSeleccionadas(); // the count is of no use here
  Invalida();
}
