/*
 * Turns what the user does with a products grid into a dialog result: done(1) once a reference is
 * chosen, done(2) on leaving without one. The constructor builds and wires the widgets, then
 * configures and fills the grid, and after that publishes the window in FormProdPresel. Both
 * results pass through the overridden done, which is where the closing work sits. The chosen
 * reference stays in the embedded frame, and the getters forward to it.
 */
#include "products_ui/form_prod_presel.h"

#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "database/presupuesto.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "products_ui/form_distancias.h"
#include "products_ui/frame_prod_presel.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TFormProdPresel *FormProdPresel = nullptr;

namespace {} // namespace

TFormProdPresel::TFormProdPresel(QWidget *propietario, bool filtrar, bool luminarias, bool balizas,
                                 bool soloUbicables, const char *idPlano, bool coberturaPlano)
    : QDialog(propietario) {
  PonFondoPanel(this, QColor(206, 211, 214));
  setFont(QFont(QStringLiteral("Verdana"), 8));
  resize(1012, 335);

  FrameProdPresel1 = new TFrameProdPresel(this);
  FrameProdPresel1->setObjectName(QStringLiteral("FrameProdPresel1"));
  bitbtExportarPresu = new QPushButton(this);
  bitbtExportarPresu->setObjectName(QStringLiteral("bitbtExportarPresu"));
  bitbtExportarPresu->setFixedSize(30, 30);
  bitbtExportarPresu->setText(QStringLiteral("€"));
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
  // Without auto-default, Enter on this focused button is not a click; it travels up to
  // keyPressEvent, which closes with 2 as well.
  bitbtCerrar->setAutoDefault(false);
  QFont negrita = bitbtCerrar->font();
  negrita.setBold(true);
  bitbtCerrar->setFont(negrita);

  auto *raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(3, 3, 3, 6);
  raiz->addWidget(FrameProdPresel1, 1);
  auto *abajo = new QHBoxLayout;
  abajo->addWidget(bitbtExportarPresu);
  abajo->addStretch();
  abajo->addWidget(bitbtCerrar);
  raiz->addLayout(abajo);

  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
  connect(bitbtExportarPresu, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtExportarPresuClick(); }));
  connect(FrameProdPresel1->bitbtUbicar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { FrameProdPresel1bitbtUbicarClick(); }));
  connect(FrameProdPresel1, &TFrameProdPresel::FilaElegida, this,
          ManejadorProtegido(this, [this] { FrameProdPresel1dbgProductosDblClick(); }));

  // Wider, within the screen, when the grid's columns do not fit: every reference whole and every
  // column in sight.
  FrameProdPresel1->alFaltarAncho = [this](int exceso) {
    // frameGeometry().width() - width() is what the window borders take. With 1012 px, exceso 200
    // and 16 px of borders, a 1920 px screen gives min(1212, 1904) = 1212, and an 1100 px screen
    // gives 1084.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect();
    const int ancho = pantalla.isValid() ? std::min(width() + exceso, pantalla.width() - (frameGeometry().width() - width()))
                                         : width() + exceso;
    // A zero or negative exceso, or a window already at the screen's limit, changes nothing, so
    // this hook does not shrink the window.
    if (ancho <= width()) return;
    resize(ancho, height());
    // right() is left + width - 1, hence the + 1: with right 1919 and a frame of 1228 the window
    // moves to x = 692 and ends exactly at 1919. The max keeps the left edge on the screen.
    if (pantalla.isValid() && frameGeometry().right() > pantalla.right())
      move(std::max(pantalla.left(), pantalla.right() - frameGeometry().width() + 1), y());
  };
  // The filter must be set before RellenaGrid runs, and alFaltarAncho is already in place for the
  // column fitting in TraduceTextos.
  FrameProdPresel1->Configura(filtrar, luminarias, balizas, soloUbicables, idPlano, coberturaPlano);
  FrameProdPresel1->RellenaGrid();
  FormProdPresel = this;
  TraduceTextos();
}

TFormProdPresel::~TFormProdPresel() {
  // A newer window may have taken over the global pointer; it is cleared just when it still points
  // here.
  if (FormProdPresel == this) FormProdPresel = nullptr;
}

void TFormProdPresel::TraduceTextos() {
  FrameProdPresel1->TraduceTextos();
  bitbtExportarPresu->setToolTip(Texto(769));
  bitbtCerrar->setText(Texto(487));
  bitbtCerrar->setToolTip(Texto(487));
  // Last, once the frame has its new texts.
  FrameProdPresel1->GridAjustaAnchuraColumnas();
}

// The frame is a child of this dialog, so the opener must read both values before destroying it.
const char *TFormProdPresel::ObtenReferencia() const { return FrameProdPresel1->ObtenReferenciaActiva(); }
const char *TFormProdPresel::ObtenCodigos() const { return FrameProdPresel1->ObtenCodigosActivos(); }

void TFormProdPresel::FrameProdPresel1bitbtUbicarClick() {
  FrameProdPresel1->ObtenRefActivaGrid();
  done(1);
}

void TFormProdPresel::FrameProdPresel1dbgProductosDblClick() {
  FrameProdPresel1->ObtenRefActivaGrid();
  // A double click in the COL_NOUBICADOS column, while the quantity can be modified, is not a
  // choice: the grids are refreshed and the window stays open.
  if (FrameProdPresel1->bitbtModifCantidad->isEnabled() &&
      FrameProdPresel1->dbgProductos->currentIndex().column() == COL_NOUBICADOS) {
    TFrameProdPresel::ActualizaTodas();
    return;
  }
  // isHidden() tells whether the button itself was hidden, which is how a window that does not
  // place products can refuse the double click. A null active reference does not close either.
  if (!FrameProdPresel1->bitbtUbicar->isHidden() && FrameProdPresel1->bitbtUbicar->isEnabled() &&
      FrameProdPresel1->ObtenReferenciaActiva())
    done(1);
}

void TFormProdPresel::done(int resultado) {
  CierraFormDistanciasVisible();
  QDialog::done(resultado);
}

void TFormProdPresel::CierraSinEleccion() {
  done(2);
  // Focus moves after done(2), because the modal dialog blocks the window behind it while it is
  // shown.
  if (FormVenProductos) FormVenProductos->setFocus();
}

void TFormProdPresel::bitbtCerrarClick() { CierraSinEleccion(); }

void TFormProdPresel::bitbtExportarPresuClick() {
  const int8_t formato = EligeFormatoPresupuesto(this);
  switch (formato) {
  case 0:
  case 1: ExportaPresupuestoCatalogo(static_cast<uint8_t>(formato), 0); break;
  case 2: ExportaPresupuestoRTF(); break;
  // The format is signed, so a negative answer lands here too and nothing is exported.
  default: break;
  }
}

void TFormProdPresel::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  (void)ProtegeManejador(this, [this] {
    // Repeated at every show, so a text change made since construction is picked up.
    TraduceTextos();
    TFrameProdPresel::ActualizaTodas();
  }); // a failure was reported by the guard
}

void TFormProdPresel::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    (void)ProtegeManejador(this, [this] { CierraSinEleccion(); }); // reported by the guard
    return;
  }
  // Swallowed here because QDialog would call reject on the press, and the release could then
  // reach the window that gets the focus next.
  if (evento->key() == Qt::Key_Escape) return; // closes on release
  QDialog::keyPressEvent(evento);
}

void TFormProdPresel::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    (void)ProtegeManejador(this, [this] { CierraSinEleccion(); }); // reported by the guard
    return;
  }
  QDialog::keyReleaseEvent(evento);
}

// QDialog routes the title bar's close button here; the base version would end with 0 instead of
// 2.
void TFormProdPresel::reject() { CierraSinEleccion(); }
