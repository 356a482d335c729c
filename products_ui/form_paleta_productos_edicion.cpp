// The placement palette's controls that edit the products selected in the products window as
// well as the current reference: height and position on Enter, ceiling or wall, the central
// supply, the generic sign label, the sign dialog, the change of reference through the products
// list window and the placed-product editor; and the palette's commands that the products
// window's menus call. The edits themselves are products_ui/edicion_seleccion's.
#include "core/caras_rotulo.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "products_ui/edicion_seleccion.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/servicios_interfaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string>

namespace {

void EnfocaVentana() {
  if (FormVenProductos) FormVenProductos->setFocus();
}

void RepintaYEnfoca() {
  if (!FormVenProductos) return;
  FormVenProductos->Invalida();
  FormVenProductos->setFocus();
}

// Enter in one of the three edits: the selection and the reference take the value.
void EditaCampo(CampoEdicion campo, QLineEdit *edicion, int tecla, QWidget *propietario) {
  if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
  const ResultadoEdicionCampo r = EditaCampoSeleccion(campo, edicion->text(), propietario);
  if (!r.numero) {
    edicion->setFocus();
    edicion->selectAll();
    return;
  }
  // The height edit always hands the focus back; x and y only after the misplaced message.
  if (campo == CampoEdicion::Altura || !r.malColocadas.empty()) EnfocaVentana();
}

} // namespace

void TFormPaletaProductos::ConectaEdicion() {
  for (QLineEdit *e : {EdAltura, edX, edY}) e->installEventFilter(this);
  connect(rbTecho, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTechoClick(); }));
  connect(rbPared, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbParedClick(); }));
  connect(chbCentralizada, &QCheckBox::clicked, this,
          ManejadorProtegido(this, [this] { chbCentralizadaClick(); }));
  connect(ChBRotulo, &QCheckBox::clicked, this, ManejadorProtegido(this, [this] { ChBRotuloClick(); }));
  connect(bitbtRotulo, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtRotuloClick(); }));
  connect(btCambiarRef, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { btCambiarRefClick(); }));

  if (FormVenProductos) ConectaVentanaProductos(FormVenProductos);
}

void TFormPaletaProductos::ConectaVentanaProductos(TFormVenProductos *ventana) {
  if (!ventana) return;
  ventana->PonUnidadesTramoNuevo(ObtenUnidadesTramo());
  // The products window's menus reach these commands of the palette; the view commands (coverage,
  // emission) are the view options' own and are kept as they are.
  TFormVenProductos::AccionesPaletaProductos acciones = ventana->ObtenAccionesPaleta();
  // Each dialog and edit reports its own outcome.
  acciones.editaProducto = [this] { (void)EditaProductoSeleccionado(); };
  acciones.editaTramo = [this] { (void)EditaTramo(); };
  acciones.verFicha = [this] { bitbtVerFichaClick(); };
  acciones.distanciasActivo = [this] { return BtDistanciaCobertura->isEnabled(); };
  acciones.eligeReferencia = [this] { BtMasClick(); };
  acciones.rotuloActivo = [this] { return bitbtRotulo->isEnabled(); };
  acciones.mueveRotulo = [this] { (void)MueveRotuloProductos(); };
  acciones.ponCentralizada = [this](bool conectada) {
    (void)CambiaCentralizadaSeleccion(conectada, this);
    EnfocaVentana();
  };
  ventana->PonAccionesPaleta(std::move(acciones));
}

bool TFormPaletaProductos::FiltraTeclasEdicion(QObject *objeto, QEvent *evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  const int tecla = static_cast<QKeyEvent *>(evento)->key();
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (objeto == EdAltura)
    (void)ProtegeManejador(this, [this, tecla] { EdAlturaKeyDown(tecla); }); // reported by the guard
  else if (objeto == edX)
    (void)ProtegeManejador(this, [this, tecla] { edXKeyDown(tecla); }); // reported by the guard
  else if (objeto == edY)
    (void)ProtegeManejador(this, [this, tecla] { edYKeyDown(tecla); }); // reported by the guard
  else
    return false;
  return enter;
}

void TFormPaletaProductos::EdAlturaKeyDown(int tecla) {
  EditaCampo(CampoEdicion::Altura, EdAltura, tecla, this);
}
void TFormPaletaProductos::edXKeyDown(int tecla) { EditaCampo(CampoEdicion::X, edX, tecla, this); }
void TFormPaletaProductos::edYKeyDown(int tecla) { EditaCampo(CampoEdicion::Y, edY, tecla, this); }

void TFormPaletaProductos::rbTechoClick() {
  if (!gbOrientacion->isEnabled()) return;
  ColocaSeleccionMontaje(false);
  EnfocaVentana();
}

void TFormPaletaProductos::rbParedClick() {
  if (!gbOrientacion->isEnabled()) return;
  ColocaSeleccionMontaje(true);
  EnfocaVentana();
}

void TFormPaletaProductos::chbCentralizadaClick() {
  if (!chbCentralizada->isEnabled()) return;
  (void)CambiaCentralizadaSeleccion(chbCentralizada->isChecked(), this); // failures shown there
  EnfocaVentana();
}

void TFormPaletaProductos::ChBRotuloClick() {
  if (!ChBRotulo->isEnabled()) return;
  (void)CambiaRotuloGenericoSeleccion(ChBRotulo->isChecked(), this); // failures shown there
  RedibujaCoberturaProducto(RefUbicacion::ObtenProducto());
  EnfocaVentana();
}

void TFormPaletaProductos::bitbtRotuloClick() {
  Lista *seleccion = FormVenProductos ? FormVenProductos->ObtenSeleccionProductos() : nullptr;
  if (ListaObtenNumElementos(seleccion) > 0 && !EsSeleccionEditableRotulos(seleccion)) return;
  (void)MueveRotuloProductos(); // the dialog reports its own outcome
}

int TFormPaletaProductos::MueveRotuloProductos() { return ::MueveRotuloProductos(this); }

int TFormPaletaProductos::EditaProductoSeleccionado() { return ::EditaProductoSeleccionado(this); }

void TFormPaletaProductos::btCambiarRefClick() {
  if (!FormVenProductos || FormVenProductos->CuentaElementosSeleccionados() == 0) return;
  MarcaBoton(btCambiarRef);
  std::optional<std::string> nombre, codigo;
  {
    const bool tramos = ObtenNumTramosProductoSeleccionados() > 0;
    TFormProdPresel lista(this, true, !tramos, tramos, true, "", false);
    lista.setWindowTitle(QString::fromUtf8(TextoCadena(526)));
    TFrameProdPresel *f = lista.FrameProdPresel1;
    for (QWidget *w :
         std::initializer_list<QWidget *>{f->lbPrecioTotal, f->lbPrecioTotalTitulo, lista.bitbtExportarPresu,
                                          f->bibtGuardarPreseleccionados, f->bitbtSustituir})
      w->hide();
    if (QWidget *principal = VentanaPrincipal()) CentraVentana(&lista, principal);
    if (lista.exec() == 1) {
      if (lista.ObtenReferencia()) nombre = lista.ObtenReferencia();
      if (lista.ObtenCodigos()) codigo = lista.ObtenCodigos();
    }
  }
  QuitaMarcaBoton();
  if (nombre)
    (void)CambiaReferenciaSeleccionada(codigo ? codigo->c_str() : nullptr, nombre->c_str(),
                                       this); // No keeps the selection
  RepintaYEnfoca();
}

void TFormPaletaProductos::PonPosicionX(double x) {
  edX->setText(QString::fromStdString(FormateaC("%.2lf", x)));
}
void TFormPaletaProductos::PonPosicionY(double y) {
  edY->setText(QString::fromStdString(FormateaC("%.2lf", y)));
}
