/*
 * Draws the three mode tabs and turns a tab change into a mode switch of the work area. A click
 * reaches the currentChanged lambda, which turns the page stack and calls the change handler; the
 * handler looks at the current plan and either activates the mode or puts another tab back with a
 * message. Switches made by code go through MuestraPestana, whose flag silences the lambda, so the
 * handler does not start itself again when it corrects the tab. Tab index, stack index and Pestana
 * value are one number, so pages and captions must keep the same order.
 */
#include "planeditor/form_herramientas.h"
#include "core/protege_manejador.h"

#include "core/gestor_proyectos.h"
#include "core/medidas_recinto.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QToolTip>

namespace {

const QColor kGrisPestana(210, 214, 215);

// Placed units of the plan (luminaires and run units); a database failure counts as an error
// value, which lets the results page open.
int32_t CuentaUnidades(const Plano *plano) {
  // No module or no plan gives the same -1 as a failed query; pgCtrlModosChange refuses the
  // results page on an exact 0 only.
  if (!ModuloDatosOLEDB || !plano) return -1;
  try {
    return ModuloDatosOLEDB->CuentaUnidadesPlano(plano->identificador);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

} // namespace

// ---------------------------------------------------------------- tab strip

BarraPestanasModos::BarraPestanasModos(QWidget *parent) : QTabBar(parent) {
  setCursor(Qt::PointingHandCursor);
  // Without tracking, move events come only while a button is held, and the hint would not follow
  // the pointer.
  setMouseTracking(true);
  setExpanding(false);
  setDrawBase(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  QFont fuente(QStringLiteral("Verdana"));
  fuente.setPointSize(8);
  setFont(fuente);
}

QSize BarraPestanasModos::tabSizeHint(int) const {
  // 40 × 15 at the design's font; wider or taller when the caption would not fit (a larger font).
  QFont negrita = font();
  // Measured in bold because the active tab is drawn bold and must not change size when chosen.
  // The widest caption sets the width of all the tabs: 50 pixels give 54, 30 pixels stay at 40.
  negrita.setBold(true);
  const QFontMetrics m(negrita);
  int ancho = kAnchoPestana;
  for (int i = 0; i < count(); ++i) ancho = std::max(ancho, m.horizontalAdvance(tabText(i)) + 4);
  return QSize(ancho, std::max(kAltoPestana, m.height()));
}

QSize BarraPestanasModos::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void BarraPestanasModos::paintEvent(QPaintEvent *) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const bool activa = i == currentIndex();
    p.fillRect(r, activa ? QColor(Qt::black) : kGrisPestana);
    QFont f = font();
    f.setBold(activa);
    f.setUnderline(!activa);
    p.setFont(f);
    p.setPen(activa ? Qt::white : Qt::black);
    p.drawText(r, Qt::AlignCenter, tabText(i));
  }
}

void BarraPestanasModos::mouseMoveEvent(QMouseEvent *evento) {
  QTabBar::mouseMoveEvent(evento);
  const QPoint pos = evento->position().toPoint();
  const int indice = tabAt(pos);
  if (pos.y() > 0 && pos.y() < tabSizeHint(0).height() && indice >= 0) {
    // Comparing first shows the hint again only on entering another tab, not on each pixel moved
    // inside one.
    if (toolTip() != tabToolTip(indice)) {
      QToolTip::hideText();
      setToolTip(tabToolTip(indice));
      QToolTip::showText(evento->globalPosition().toPoint(), toolTip(), this);
    }
  } else {
    // With the hint emptied, coming back to the same tab counts as a change and shows it again.
    setToolTip(QString());
  }
}

// ---------------------------------------------------------------- tools form

TFormHerramientas::TFormHerramientas(TFormTrabajo *areaTrabajo)
    : QWidget(areaTrabajo), areaTrabajo_(areaTrabajo) {
  pgCtrlModos_ = new BarraPestanasModos(this);
  pilaPaginas_ = new QStackedWidget(this);
  for (size_t i = 0; i < paginas_.size(); ++i) {
    paginas_[i] = new QWidget(pilaPaginas_);
    pilaPaginas_->addWidget(paginas_[i]);
    pgCtrlModos_->addTab(QString());
  }
  TraduceTextos();
  Coloca();
  // Connected last: the first addTab makes tab 0 current and emits this signal, which would
  // otherwise run the handler in the middle of construction.
  QObject::connect(pgCtrlModos_, &QTabBar::currentChanged, this, ManejadorProtegido(this, [this](int indice) {
                     if (cambiando_) return;
                     pilaPaginas_->setCurrentIndex(indice);
                     pgCtrlModosChange(indice);
                   }));
}

void TFormHerramientas::Coloca() {
  const RECT &r = areaTrabajo_->ObtenRectanguloColocacion();
  const int32_t altoBarra =
      areaTrabajo_->ObtenBarraEstado() ? areaTrabajo_->ObtenBarraEstado()->height() : 16;
  setGeometry(r.right + 5, 0, kAncho, std::max(0, areaTrabajo_->height() - altoBarra));
  // The strip's height depends on its captions, so TraduceTextos ends by calling Coloca again.
  const int32_t altoPestanas = pgCtrlModos_->sizeHint().height();
  pgCtrlModos_->setGeometry(0, 0, width(), altoPestanas);
  pilaPaginas_->setGeometry(0, altoPestanas, width(), std::max(0, height() - altoPestanas));
  // The palettes fill their pages.
  for (QWidget *pagina : paginas_)
    for (QObject *hijo : pagina->children())
      if (auto *w = qobject_cast<QWidget *>(hijo))
        w->setGeometry(0, 0, pilaPaginas_->width(), pilaPaginas_->height());
}

void TFormHerramientas::TraduceTextos() {
  static constexpr int kCaptions[3] = {855, 857, 859};
  static constexpr int kPistas[3] = {856, 858, 860};
  for (int i = 0; i < 3; ++i) {
    pgCtrlModos_->setTabText(i, QString::fromUtf8(TextoCadena(kCaptions[i])));
    pgCtrlModos_->setTabToolTip(i, QString::fromUtf8(TextoCadena(kPistas[i])));
  }
  Coloca();
}

int32_t TFormHerramientas::ObtenPestanaActiva() const { return pgCtrlModos_->currentIndex(); }

void TFormHerramientas::MuestraPestana(int32_t pestana) {
  // setCurrentIndex emits the signal before it returns, so the flag is needed just for these two
  // calls. The lambda then does nothing, which is why the stack is turned here by hand.
  cambiando_ = true;
  pgCtrlModos_->setCurrentIndex(pestana);
  pilaPaginas_->setCurrentIndex(pestana);
  cambiando_ = false;
}

void TFormHerramientas::SeleccionaPestana(int32_t pestana) {
  MuestraPestana(pestana);
  pgCtrlModosChange(pestana);
}

void TFormHerramientas::SeleccionaPestanaPlano() { SeleccionaPestana(tbShPlano); }

void TFormHerramientas::pgCtrlModosChange(int32_t pestana) {
  Plano *plano = ObtenPlanoActual();
  Lista *recintos = plano ? plano->recintos : nullptr;
  const bool hayArea = ObtenRecintoTipo(recintos, 0, 1) != nullptr;
  switch (pestana) {
  case tbShPlano: areaTrabajo_->ActivaModoPlano(); return;
  case tbShProductos:
    if (!hayArea) {
      // The plan page again, and the mode with it, so that the tab and the window agree.
      if (areaTrabajo_->ObtenModo() != 1) areaTrabajo_->ActivaModoPlano();
      MuestraPestana(tbShPlano);
      MuestraCajaMensaje(this, TextoCadena(853), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    areaTrabajo_->ActivaModoProductos();
    return;
  case tbShResultados:
    if (!hayArea && ObtenRecintoTipo(recintos, 2, 1) == nullptr) {
      if (areaTrabajo_->ObtenModo() != 1) areaTrabajo_->ActivaModoPlano();
      MuestraPestana(tbShPlano);
      MuestraCajaMensaje(this, TextoCadena(852), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (CuentaUnidades(plano) == 0) {
      // MuestraPestana does not run the handler, so the mode has to be switched separately.
      MuestraPestana(tbShProductos);
      areaTrabajo_->ActivaModoProductos();
      MuestraCajaMensaje(this, TextoCadena(854), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    areaTrabajo_->ActivaModoResultados();
    return;
  default: return;
  }
}
