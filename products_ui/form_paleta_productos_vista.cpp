// The products palette's view switches (coverage, emission, sign vision areas by category, the DXF
// template) that decide what the products window draws, and its tool buttons (coverage
// distances, DXF layers, zoom, the plan's objectives, the products placed on the plan, export).
#include "products_ui/form_paleta_productos.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/form_obj_todos.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"
#include "planeditor/form_dxf.h"
#include "interfaz/servicios_interfaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>

#include <strings.h>

namespace {

// The products window of the work area that holds the palette (the program's one otherwise).
TFormVenProductos *VentanaDeLaPaleta(QWidget *paleta) {
  // The climb starts at the palette itself and passes over a work area that has no products window
  // yet, going on to its parents. When none is found the result is the global FormVenProductos,
  // which may be null, so the caller must check it.
  for (QWidget *w = paleta; w; w = w->parentWidget())
    if (auto *t = dynamic_cast<TFormTrabajo *>(w); t && t->ObtenVentanaProductos())
      return t->ObtenVentanaProductos();
  return FormVenProductos;
}

// Last step of nearly every handler below: the click has left the keyboard focus on the palette,
// and the products window needs it back for its own keys. Does nothing while there is no products
// window.
void EnfocaVentanaProductos() {
  if (FormVenProductos) FormVenProductos->setFocus();
}

} // namespace

void TFormPaletaProductos::ConectaVista() {
  // Taking QAbstractButton lets check boxes and push buttons share one helper. The inner lambda
  // copies accion because the parameter is gone once conecta returns. The signal is clicked, which
  // setChecked does not emit, so code that changes a box must call its handler itself when it
  // wants the effects.
  auto conecta = [this](QAbstractButton *b, void (TFormPaletaProductos::*accion)()) {
    connect(b, &QAbstractButton::clicked, this,
            ManejadorProtegido(this, [this, accion] { (this->*accion)(); }));
  };
  conecta(ChBCobertura, &TFormPaletaProductos::ChBCoberturaClick);
  conecta(BtDistanciaCobertura, &TFormPaletaProductos::BtDistanciaCoberturaClick);
  conecta(chBEmision, &TFormPaletaProductos::chBEmisionClick);
  conecta(chBDistVision, &TFormPaletaProductos::chBDistVisionClick);
  // One handler serves the three categories: it needs no sender, because each box's state is read
  // separately through EsVisibleAreaVisionRotulos.
  for (QCheckBox *c : {chBSennalEvac, chBSennalFire, chBSennalInfor})
    conecta(c, &TFormPaletaProductos::chBSennalClick);
  conecta(chbPlantillaDXF, &TFormPaletaProductos::chbPlantillaDXFClick);
  conecta(btVerDXF, &TFormPaletaProductos::btVerDXFClick);
  conecta(bitbtLupaMas, &TFormPaletaProductos::bitbtLupaMasClick);
  conecta(bitbtLupaIgual, &TFormPaletaProductos::bitbtLupaIgualClick);
  conecta(BtObjetivos, &TFormPaletaProductos::BtObjetivosClick);
  conecta(bitbtUbicadosPlano, &TFormPaletaProductos::bitbtUbicadosPlanoClick);
  conecta(bitbtExportProd, &TFormPaletaProductos::bitbtExportProdClick);
  ChBCobertura->setChecked(false);
  chBEmision->setChecked(false);

  // What the products window reads from the palette while it draws and from its menus.
  if (TFormVenProductos *ventana = VentanaDeLaPaleta(this)) {
    // Starts from the actions already installed, replaces only the view ones and puts the whole
    // set back. ConectaVentanaProductos does the same with its own commands, so neither wipes out
    // the other's, whichever runs first.
    TFormVenProductos::AccionesPaletaProductos a = ventana->ObtenAccionesPaleta();
    a.distanciasCobertura = [] { MuestraDistanciasCoberturaPaleta(); };
    // These callbacks look the palette up on each call instead of capturing this, so with no
    // palette the questions answer false and the commands do nothing.
    a.coberturaActiva = [] {
      return ObtenPaletaProductos() && ObtenPaletaProductos()->ChBCobertura->isEnabled();
    };
    a.coberturaVisible = [] {
      return ObtenPaletaProductos() && ObtenPaletaProductos()->EsVisibleCobertura();
    };
    a.ponCoberturaVisible = [](bool v) {
      if (TFormPaletaProductos *p = ObtenPaletaProductos()) {
        // The box must change before the handler runs, since ChBCoberturaClick takes the new state
        // from it; setChecked alone would leave the window's coverage as it was.
        p->ChBCobertura->setChecked(v);
        p->ChBCoberturaClick();
      }
    };
    a.emisionActiva = [] { return ObtenPaletaProductos() && ObtenPaletaProductos()->EsActivaEmision(); };
    a.emisionVisible = [] { return ObtenPaletaProductos() && ObtenPaletaProductos()->EsVisibleEmision(); };
    a.ponEmisionVisible = [](bool v) {
      if (TFormPaletaProductos *p = ObtenPaletaProductos()) {
        p->chBEmision->setChecked(v);
        p->chBEmisionClick();
      }
    };
    a.areaVisionVisible = [] {
      return ObtenPaletaProductos() && ObtenPaletaProductos()->EsVisibleAreaVision();
    };
    a.areaVisionRotulosVisible = [](const char *categoria) {
      return ObtenPaletaProductos() && ObtenPaletaProductos()->EsVisibleAreaVisionRotulos(categoria);
    };
    ventana->PonAccionesPaleta(std::move(a));
  }
}

bool TFormPaletaProductos::EsVisibleCobertura() const { return ChBCobertura->isChecked(); }
bool TFormPaletaProductos::EsVisibleEmision() const { return chBEmision->isChecked(); }
bool TFormPaletaProductos::EsActivaEmision() const { return chBEmision->isEnabled(); }

bool TFormPaletaProductos::EsVisibleAreaVision() const {
  // The box can keep its tick while there is no signage, so the tick alone does not decide.
  return ObtenGestorSennalizacion().HaySennalizacion() && chBDistVision->isChecked();
}

bool TFormPaletaProductos::EsVisibleAreaVisionRotulos(const char *categoria) const {
  // The null test also protects strcasecmp, which must not be given a null pointer.
  if (!categoria || !EsVisibleAreaVision()) return false;
  // The whole text has to match apart from letter case: "evac" answers with the EVAC box, while
  // "EVAC1" falls through to false.
  if (strcasecmp(categoria, "EVAC") == 0) return chBSennalEvac->isChecked();
  if (strcasecmp(categoria, "FIRE") == 0) return chBSennalFire->isChecked();
  if (strcasecmp(categoria, "INFOR") == 0) return chBSennalInfor->isChecked();
  return false;
}

// Only enables or disables; the ticks of the three categories are kept for when the areas are
// shown again. It has to be called again after a change in the signage or in chBDistVision.
void TFormPaletaProductos::ActualizaAreasVision() {
  gbSennalizacion->setEnabled(EsVisibleAreaVision());
  for (QCheckBox *c : {chBSennalEvac, chBSennalFire, chBSennalInfor})
    c->setEnabled(gbSennalizacion->isEnabled());
}

void TFormPaletaProductos::ActivaPlantillaDXF() { chbPlantillaDXF->setEnabled(true); }
// Sets the tick only: chbPlantillaDXFClick does not run, so neither the work area's template flag
// nor btVerDXF changes here.
void TFormPaletaProductos::MarcaPlantillaDXF(bool marcada) { chbPlantillaDXF->setChecked(marcada); }

void TFormPaletaProductos::MarcaBotonExportar() {
  // Unlike the dialog handlers below, this leaves the button marked on return.
  bitbtExportProd->setEnabled(true);
  MarcaBoton(bitbtExportProd);
}

void TFormPaletaProductos::ChBCoberturaClick() {
  if (FormVenProductos) FormVenProductos->ActualizaDistanciasCobertura(ChBCobertura->isChecked());
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::BtDistanciaCoberturaClick() { MuestraDistanciasCoberturaPaleta(); }

void TFormPaletaProductos::chBEmisionClick() {
  if (FormVenProductos) FormVenProductos->ActualizaVista();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::chBDistVisionClick() {
  // The category boxes are brought into line before the window refreshes its view.
  ActualizaAreasVision();
  if (FormVenProductos) FormVenProductos->ActualizaVista();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::chBSennalClick() {
  if (FormVenProductos) FormVenProductos->ActualizaVista();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::chbPlantillaDXFClick() {
  // The work area gets the flag before the view is refreshed, so the refresh already finds the new
  // value.
  if (FormTrabajo) FormTrabajo->PonVerPlantillaDXF(chbPlantillaDXF->isChecked() ? 1 : 0);
  btVerDXF->setEnabled(chbPlantillaDXF->isChecked());
  if (FormVenProductos) FormVenProductos->ActualizaVista();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::btVerDXFClick() {
  MarcaBoton(btVerDXF);
  {
    // The inner block destroys the dialog before the button's mark is removed and the focus goes
    // back to the window.
    TFormDXF capas(this);
    if (FormVenProductos) {
      const QPoint abajoDerecha = FormVenProductos->mapToGlobal(FormVenProductos->rect().bottomRight());
      // Places the dialog inside the window's bottom right corner, in screen coordinates. With the
      // corner at (1200, 800) and a dialog of 300x200, it moves to x = 1200 - 300 - 15 = 885 and y
      // = 800 - 28 - 200 = 572.
      capas.move(abajoDerecha.x() - capas.width() - 15, abajoDerecha.y() - 28 - capas.height());
    }
    capas.MuestraCapas(ObtenPlanoActual(), true, false, false, true);
    (void)capas.exec(); // the layers dialog applies its own changes
  }
  QuitaMarcaBoton();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::bitbtLupaMasClick() {
  if (FormVenProductos) FormVenProductos->IniciaZoomVentana();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::bitbtLupaIgualClick() {
  if (FormVenProductos) FormVenProductos->MuestraPlanoCompleto();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::BtObjetivosClick() {
  MarcaBoton(BtObjetivos);
  {
    const Plano *plano = ObtenPlanoActual();
    // With no current plan both objectives go in as null.
    TFormObjTodos objetivos(this, 0, plano ? plano->objetivoSennalizacion : nullptr, 0,
                            plano ? plano->objetivo : nullptr);
    if (QWidget *principal = VentanaPrincipal()) CentraVentana(&objetivos, principal);
    (void)objetivos.exec(); // the dialog saves what the user accepts
  }
  QuitaMarcaBoton();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::bitbtUbicadosPlanoClick() {
  MarcaBoton(bitbtUbicadosPlano);
  {
    const Plano *plano = ObtenPlanoActual();
    TFormProdPresel lista(this, true, true, false, false, plano ? plano->identificador : "", true);
    TFrameProdPresel *f = lista.FrameProdPresel1;
    // Ticked and then hidden, so the user cannot untick it; this comes before RellenaGrid so that
    // the grid is filled with the box already set.
    f->checkOcultarNoUtilizados->setChecked(true);
    f->checkOcultarNoUtilizados->hide();
    for (QWidget *w :
         std::initializer_list<QWidget *>{f->bitbtAnadir, f->bitbtUbicar, f->bitbtActualizarDatos,
                                          f->bitbtModifCantidad, f->bitbtnBorrarProd, f->bitbtBorrarNoUsadas,
                                          f->bibtGuardarPreseleccionados, lista.bitbtExportarPresu})
      w->hide();
    f->cbCatalogos->setEnabled(false);
    f->RellenaGrid();
    lista.setWindowTitle(
        QString::fromStdString(FormateaC(TextoCadena(527), plano ? plano->nombre.c_str() : "")));
    if (QWidget *principal = VentanaPrincipal()) CentraVentana(&lista, principal);
    (void)lista.exec(); // a list to look at: nothing is chosen
  }
  QuitaMarcaBoton();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::bitbtExportProdClick() {
  // The export itself is the products window's tool (its states 17 to 19).
  if (FormVenProductos) FormVenProductos->IniciaExportacionProductos();
  EnfocaVentanaProductos();
}

void TFormPaletaProductos::Button1Click() {
  // repaint draws at once instead of queuing the update, and is skipped when the window has no
  // current product.
  if (FormVenProductos && FormVenProductos->HayProductoActual()) FormVenProductos->repaint();
}
