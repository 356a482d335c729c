/*
 * Draws an eight-step stair profile with its dimension lines on a child widget and lays labels and
 * edits around it. The constructor creates the controls and installs the frame as event filter on
 * pbEscalera; a paint event there is diverted to pbEscaleraPaint, which draws, moves the controls
 * to match and refreshes the texts. All drawing measures come from CalculaGeometriaEsquemaEscalera
 * for the box's current size, so the controls have no meaningful position before the first paint.
 */
#include "objectives_ui/frame_escalera.h"

#include "core/protege_manejador.h"
#include "core/texto_nombrado.h"
#include "interfaz/estilo_interfaz.h"
#include "objectives_ui/edicion_escalera_editor.h"

#include <QEvent>
#include <QPainter>

namespace {

// The two 45-degree ticks of a dimension line's end.
void Marca(QPainter &p, int x, int y) { p.drawLine(x + 5, y - 5, x - 5, y + 5); }

// Sized at once, because the positions set while painting are derived from label widths and
// heights.
QLabel *Etiqueta(QWidget *padre, const char *texto) {
  auto *l = new QLabel(QString::fromUtf8(texto), padre);
  l->adjustSize();
  return l;
}

} // namespace

TFrameEscalera::TFrameEscalera(QWidget *padre, int anchoCaja, int altoCaja) : QWidget(padre) {
  PonFondoPanel(this);
  pbEscalera = new QWidget(this);
  pbEscalera->setGeometry(8, 8, anchoCaja, altoCaja);
  pbEscalera->installEventFilter(this);
  lbNPeldanos = Etiqueta(this, TextoNombrado("ESC_N_PELDANOS", "Nº peldaños"));
  edNPeldanos = new QLineEdit(QStringLiteral("nP"), this);
  edNPeldanos->setAlignment(Qt::AlignCenter);
  lbHuellaValor = Etiqueta(this, "num");
  lbHuella = Etiqueta(this, "m.");
  edDesnivel = new QLineEdit(QStringLiteral("D"), this);
  edDesnivel->setAlignment(Qt::AlignCenter);
  lbDesnivel = Etiqueta(this, "m.");
  lbContraHuellaValor = Etiqueta(this, "num");
  lbContraHuella = Etiqueta(this, "m.");
  // The edits are at least 30 x 18, wide enough for "1234.56" at
  // any screen scale.
  const int anchoEdit =
      std::max(30, edNPeldanos->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 10);
  const int altoEdit = std::max(18, edNPeldanos->fontMetrics().height() + 6);
  edNPeldanos->resize(anchoEdit, altoEdit);
  edDesnivel->resize(anchoEdit, altoEdit);
  // With the default 390 x 220 box the frame starts at 414 x 247 and cannot shrink below 406 x
  // 236, which is the box plus 8 pixels on each side.
  resize(anchoCaja + 24, altoCaja + 27);
  setMinimumSize(anchoCaja + 16, altoCaja + 16);
  TraduceTextos();
}

// Affects the layout too: pbEscaleraPaint tests isReadOnly and shifts two controls by 3 pixels, so
// the positions follow at the next paint.
void TFrameEscalera::PonSoloLectura() {
  for (QLineEdit *e : {edNPeldanos, edDesnivel}) {
    e->setReadOnly(true);
    e->setFrame(false);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kColorFondoPanel);
    e->setPalette(p);
  }
}

bool TFrameEscalera::eventFilter(QObject *objeto, QEvent *evento) {
  // Qt lets a painter open on a widget only while that widget's paint event is being handled, so
  // the drawing has to run from here. Returning true keeps the event from the box itself.
  if (objeto == pbEscalera && evento->type() == QEvent::Paint) {
    (void)ProtegeManejador(this, [this] { pbEscaleraPaint(); });
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

void TFrameEscalera::pbEscaleraPaint() {
  const int W = pbEscalera->width();
  const int H = pbEscalera->height();
  // The controls are children of the frame, not of the box, so box coordinates need this offset
  // before any move.
  const int L = pbEscalera->x();
  const int T = pbEscalera->y();
  const GeometriaEsquemaEscalera g = CalculaGeometriaEsquemaEscalera(W, H);
  const int w = g.w, h = g.h, x0 = g.x0, y0 = g.y0, xd = g.xd, xr = g.xr, yt = g.yt;
  QPainter p(pbEscalera);
  p.fillRect(0, 0, W, H, kColorFondoPanel);
  // The profile.
  p.setPen(QPen(Qt::black, 2));
  // Each turn goes up one riser and along one tread; y grows downwards, so climbing subtracts.
  // After i = 7 the pen is at (x0 + 8w, y0 - 8h).
  QPoint actual(x0, y0);
  for (int i = 0; i < 8; ++i) {
    const QPoint arriba(x0 + i * w, y0 - (i + 1) * h);
    const QPoint huella(x0 + (i + 1) * w, y0 - (i + 1) * h);
    p.drawLine(actual, arriba);
    p.drawLine(arriba, huella);
    actual = huella;
  }
  // Closes the outline: down one riser at the back, along the underside, which falls 7h over 7w
  // and so runs parallel to the steps, and back along the floor to the start.
  p.drawLine(actual, QPoint(x0 + 8 * w, y0 - 7 * h));
  p.drawLine(QPoint(x0 + 8 * w, y0 - 7 * h), QPoint(x0 + w, y0));
  p.drawLine(QPoint(x0 + w, y0), QPoint(x0, y0));
  // Dimension lines.
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(x0, y0, xd + 5, y0);
  // The vertical line passes both measured levels by 5 pixels, and the ticks sit exactly on the
  // levels.
  p.drawLine(xd, y0 + 5, xd, y0 - 8 * h - 5);
  p.drawLine(xd + 5, y0 - 8 * h, x0 + 8 * w, y0 - 8 * h);
  Marca(p, xd, y0 - 8 * h);
  Marca(p, xd, y0);
  p.drawLine(x0, y0, xr - 5, y0);
  p.drawLine(xr, y0 + 5, xr, y0 - h - 5);
  p.drawLine(xr - 5, y0 - h, x0, y0 - h);
  Marca(p, xr, y0 - h);
  Marca(p, xr, y0);
  // The tread is measured on the top step, between x0 + 7w and x0 + 8w.
  p.drawLine(x0 + 7 * w, y0 - 8 * h, x0 + 7 * w, yt - 5);
  p.drawLine(x0 + 7 * w, yt, x0 + 8 * w + 5, yt);
  p.drawLine(x0 + 8 * w, yt - 5, x0 + 8 * w, y0 - 8 * h + 5);
  Marca(p, x0 + 7 * w, yt);
  Marca(p, x0 + 8 * w, yt);
  p.end();
  // The controls.
  for (QLabel *l : {lbHuellaValor, lbContraHuellaValor}) l->adjustSize();
  // With h = 20 this is 80, halfway up the total height, and the edit and its unit are centred on
  // that level.
  const int mitadAltura = (8 * h) / 2;
  edDesnivel->move(L + xd - edDesnivel->width() / 2, T + y0 - mitadAltura - edDesnivel->height() / 2);
  lbDesnivel->move(edDesnivel->x() + edDesnivel->width() + 5,
                   T + y0 - mitadAltura - lbDesnivel->height() / 2 - (edDesnivel->isReadOnly() ? 3 : 0));
  // Placed from right to left so that the unit ends 8 pixels before xr. With L = 8, xr = 60 and
  // widths 30 and 12, the value starts at 13 and the unit at 48, ending at 60.
  lbContraHuellaValor->move(L + xr - 8 - lbContraHuellaValor->width() - lbContraHuella->width() - 5,
                            T + y0 - h / 2 - lbContraHuellaValor->height() / 2);
  lbContraHuella->move(lbContraHuellaValor->x() + lbContraHuellaValor->width() + 5,
                       T + y0 - h / 2 - lbContraHuella->height() / 2);
  lbHuellaValor->move(L + x0 + 7 * w + w / 2 - lbHuella->width() / 2, T + yt - 8 - lbHuellaValor->height());
  lbHuella->move(lbHuellaValor->x() + lbHuellaValor->width() + 5,
                 lbHuellaValor->y() + lbHuellaValor->height() / 2 - lbHuella->height() / 2);
  lbNPeldanos->move(L + x0, T + y0 - 8 * h);
  edNPeldanos->move(L + x0 + lbNPeldanos->width() + 5, lbNPeldanos->y() + lbNPeldanos->height() / 2 -
                                                           edNPeldanos->height() / 2 +
                                                           (edNPeldanos->isReadOnly() ? 3 : 0));
  // Runs at each paint, so changed translations appear without a separate call.
  TraduceTextos();
}

void TFrameEscalera::TraduceTextos() {
  lbNPeldanos->setText(QString::fromUtf8(TextoNombrado("ESC_N_PELDANOS", "Nº peldaños")));
  lbNPeldanos->setToolTip(QString::fromUtf8(TextoNombrado("ESC_N_DE_PELDANOS", "Nº de peldaños")));
  for (QWidget *c : {static_cast<QWidget *>(lbHuellaValor), static_cast<QWidget *>(lbHuella)})
    c->setToolTip(QString::fromUtf8(TextoNombrado("ESC_HUELLA", "Huella (m)")));
  // The casts give the braced list one element type, since a QLineEdit pointer and a QLabel
  // pointer would not deduce together.
  for (QWidget *c : {static_cast<QWidget *>(edDesnivel), static_cast<QWidget *>(lbDesnivel)})
    c->setToolTip(QString::fromUtf8(TextoNombrado("ESC_DESNIVEL", "Desnivel (m)")));
  for (QWidget *c : {static_cast<QWidget *>(lbContraHuellaValor), static_cast<QWidget *>(lbContraHuella)})
    c->setToolTip(QString::fromUtf8(TextoNombrado("ESC_CONTRAHUELLA", "ContraHuella (m)")));
}
