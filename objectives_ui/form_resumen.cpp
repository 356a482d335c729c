/*
 * Builds and fills a fixed-size dialog whose table sets the signage of a plan against its
 * objective. The frame's constructor creates the labels at computed pixel positions, TraduceTextos
 * gives them their words, and Rellena reads one ResumenSennalizacion and spreads it over the
 * cells. That summary stays in resumen_, because the cone box repaints later, through the frame,
 * from the angle kept there. The dialog's constructor runs the steps in order: frame, button,
 * texts, values. The rows live in filas_ and are addressed by index, so creation, texts and
 * filling must agree on one numbering.
 */
#include "objectives_ui/form_resumen.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/marcas_resultados.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr QColor kColorCeldaResumen(238, 238, 238);
// Columns, in pixels of the frame: parameter, objective (centred on 339), result, mark.
constexpr int kXParametro = 10, kAnchoParametro = 265;
constexpr int kXObjetivo = 304, kAnchoObjetivo = 70;
// The mark takes the place of the objective cell, whose centre is 304 + 70 / 2 = 339, so both
// share one axis.
constexpr int kXMarcaObjetivo = 339 - kLadoMarca / 2;
constexpr int kXResultado = 420, kAnchoResultado = 80;
constexpr int kXCumplido = 540;
constexpr int kAltoFila = 30;
// The sign picture under the cone: w × h.
constexpr int kAnchoRotulo = 70, kAltoRotulo = 32;

// The paint box of the cone, painted by the frame.
class CajaCono : public QWidget {
public:
  CajaCono(TFrameResumSennalizacion_2 *frame) : QWidget(frame), frame_(frame) {}

protected:
  // The painter lives inside the guarded lambda, so it has ended before the event handler returns,
  // as Qt requires of a painter on a widget.
  void paintEvent(QPaintEvent *) override {
    ProtegeManejador(this, [this] {
      QPainter p(this);
      frame_->pbAnguloMaxConoVisionPaint(p);
    });
  }

private:
  TFrameResumSennalizacion_2 *frame_;
};

// Our own sign picture: a green panel with a white arrow and a door.
void DibujaRotulo(QPainter &p, const QRect &r) {
  p.fillRect(r, QColor(0, 140, 70));
  p.setPen(QPen(Qt::white, 2));
  const int y = r.center().y();
  p.drawLine(r.left() + 8, y, r.left() + r.width() / 2, y);
  p.drawLine(r.left() + r.width() / 2 - 6, y - 6, r.left() + r.width() / 2, y);
  p.drawLine(r.left() + r.width() / 2 - 6, y + 6, r.left() + r.width() / 2, y);
  p.drawRect(r.right() - 22, r.top() + 6, 12, r.height() - 12);
}

} // namespace

TFrameResumSennalizacion_2::TFrameResumSennalizacion_2(QWidget *padre) : QWidget(padre) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  const auto etiqueta = [this](int x, int y, int ancho, int alto) {
    auto *l = new QLabel(this);
    l->setGeometry(x, y, ancho, alto);
    return l;
  };

  // Header band.
  auto *banda = new QWidget(this);
  // Created before the header labels, since later siblings are stacked above earlier ones and the
  // band would otherwise cover the texts.
  banda->setGeometry(0, 6, 617, 26);
  PonFondoPanel(banda, kColorBandaTitulo);
  QFont negrita = font();
  negrita.setBold(true);
  lbTitParam = etiqueta(kXParametro, 6, kAnchoParametro, 26);
  lbTitObjetivo = etiqueta(kXObjetivo - 20, 6, kAnchoObjetivo + 40, 26);
  lbTitSennalizados = etiqueta(kXResultado - 10, 6, kAnchoResultado + 20, 26);
  lbTitCumplir = etiqueta(kXCumplido - 30, 6, 80, 26);
  for (QLabel *l : {lbTitParam, lbTitObjetivo, lbTitSennalizados, lbTitCumplir}) {
    l->setFont(negrita);
    if (l != lbTitParam)
      l->setAlignment(Qt::AlignCenter);
    else
      l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  }

  // Creates the labels of row i with its top at y. Labels not asked for stay null in filas_[i], so
  // code that uses marcaObjetivo or resultado must keep to rows 2 to 6.
  const auto fila = [&](int i, int y, bool conResultado, bool conMarcaObjetivo) {
    Fila &f = filas_[i];
    f.parametro = etiqueta(kXParametro, y, kAnchoParametro, kAltoFila);
    f.parametro->setWordWrap(true);
    f.objetivo = etiqueta(kXObjetivo, y + 5, kAnchoObjetivo, 20);
    f.objetivo->setAlignment(Qt::AlignCenter);
    f.objetivo->setAutoFillBackground(true);
    if (conMarcaObjetivo) f.marcaObjetivo = etiqueta(kXMarcaObjetivo, y + 8, kLadoMarca, kLadoMarca);
    if (conResultado) {
      f.resultado = etiqueta(kXResultado, y + 5, kAnchoResultado, 20);
      f.resultado->setAlignment(Qt::AlignCenter);
      PonFondoPanel(f.resultado, kColorCeldaResumen);
    }
    f.cumplido = etiqueta(kXCumplido + 4, y + 8, kLadoMarca, kLadoMarca);
  };

  int y = 40;
  fila(0, y, false, false);
  y += kAltoFila;
  fila(1, y, false, false);
  // The cone's paint box 22 px below the top of the cone row's label: h + 0.9 w high.
  pbAnguloMaxConoVision_ = new CajaCono(this);
  // With y = 70 here the box starts at 92 and is 32 + 63 = 95 px high, so the next row starts at
  // 70 + 22 + 95 + 8 = 195.
  pbAnguloMaxConoVision_->setGeometry(kXParametro + 90, y + 22, kAnchoRotulo,
                                      kAltoRotulo + static_cast<int>(0.9 * kAnchoRotulo));
  y += 22 + pbAnguloMaxConoVision_->height() + 8;
  for (int i = 2; i <= 6; ++i, y += kAltoFila) fila(i, y, true, true);
  auto *separador1 = new QFrame(this);
  separador1->setFrameShape(QFrame::HLine);
  separador1->setFrameShadow(QFrame::Sunken);
  separador1->setGeometry(0, y + 2, 617, 4);
  y += 10;
  for (int i = 7; i <= 12; ++i, y += kAltoFila) fila(i, y, false, false);
  auto *separador2 = new QFrame(this);
  separador2->setFrameShape(QFrame::HLine);
  separador2->setFrameShadow(QFrame::Sunken);
  separador2->setGeometry(0, y + 2, 617, 4);
  y += 10;
  lbTitPlano = etiqueta(kXParametro, y, 400, 22);
  lbTitPlano->setFont(negrita);
  y += 24;
  for (int i = 0; i < 3; ++i, y += 26) {
    titulosSuperficie_[i] = etiqueta(kXParametro + 20, y, 200, 22);
    superficies_[i] = etiqueta(kXObjetivo - 60, y, 220, 22);
    superficies_[i]->setAlignment(Qt::AlignCenter);
    PonFondoPanel(superficies_[i], kColorCeldaResumen);
  }
  // The last surface row leaves y at 647, which makes the minimum height 653; TFormResumen sizes
  // the frame and places its button from this value.
  setMinimumSize(617, y + 6);
}

void TFrameResumSennalizacion_2::TraduceTextos() {
  lbTitParam->setText(Texto(1640));
  lbTitObjetivo->setText(Texto(1641));
  lbTitSennalizados->setText(Texto(1642));
  lbTitCumplir->setText(Texto(1643));
  // Vision distance, cone, the five "Señalizar" rows (routes, habitual, emergency, type 2, points),
  // then exit, point, between signs, height, ceiling, lux.
  const int textos[kNumFilas] = {1644, 1645, 1646, 1647, 1648, 1649, 1650,
                                 1651, 1652, 1653, 1654, 1655, 1656};
  for (int i = 0; i < kNumFilas; ++i) filas_[i].parametro->setText(Texto(textos[i]));
  lbTitPlano->setText(Texto(1658));
  for (int i = 0; i < 3; ++i) titulosSuperficie_[i]->setText(Texto(1659 + i));
}

void TFrameResumSennalizacion_2::PonMarca(QLabel *etiqueta, MarcaSennal marca) {
  if (etiqueta) etiqueta->setPixmap(DibujaMarca(marca));
}

// A cell reading "--" takes the frame's background (it looks empty) and, when asked, the hint 1657.
void TFrameResumSennalizacion_2::PonCeldaObjetivo(QLabel *celda, const std::string &texto, bool conHint) {
  celda->setText(QString::fromStdString(texto));
  const bool vacio = texto == "--";
  PonFondoPanel(celda, vacio ? kColorFondoPanel : kColorCeldaResumen);
  // Set in both cases, so that refilling a cell that now has a value clears its old hint.
  celda->setToolTip(vacio && conHint ? Texto(1657) : QString());
}

void TFrameResumSennalizacion_2::Rellena() {
  // Kept in the member, not just in a local, because the paint box reads the angle at each later
  // repaint.
  resumen_ = LeeResumenSennalizacion();
  const ResumenSennalizacion &r = resumen_;

  // Vision distance: the cell sized to its text with a blank each side, centred on x = 339.
  Fila &vision = filas_[0];
  const QString textoVision = QString::fromStdString(" " + r.distanciaVision + " ");
  // The blanks only widen the measure; the text shown is set without them. A measure of 56 gives a
  // width of 60 and a left edge of 339 - 30 = 309.
  const int ancho = QFontMetrics(vision.objetivo->font()).horizontalAdvance(textoVision) + 4;
  vision.objetivo->setGeometry(339 - ancho / 2, vision.objetivo->y(), ancho, vision.objetivo->height());
  PonCeldaObjetivo(vision.objetivo, r.distanciaVision, false);
  // The cone cell keeps its colour; the hint only when the angle is not set.
  filas_[1].objetivo->setText(QString::fromStdString(r.anguloCono));
  PonFondoPanel(filas_[1].objetivo, kColorCeldaResumen);
  filas_[1].objetivo->setToolTip(r.anguloCono == "--" ? Texto(1657) : QString());
  pbAnguloMaxConoVision_->update();

  for (int i = 0; i < 5; ++i) {
    Fila &f = filas_[2 + i];
    const FilaSennalizar &s = r.filas[i];
    // These rows state their objective with a mark at the same place, so the text cell would
    // overlap it.
    f.objetivo->hide();
    f.resultado->setText(QString::fromStdString(s.resultado));
    QPalette p = f.resultado->palette();
    // Black is set explicitly, so a cell that was red at an earlier fill does not stay red;
    // starting from the cell's own palette keeps its other colours.
    p.setColor(QPalette::WindowText, s.rojo ? QColor(255, 0, 0) : QColor(Qt::black));
    f.resultado->setPalette(p);
    f.marcaObjetivoActual = s.objetivo;
    f.cumplidoActual = s.cumplido;
    PonMarca(f.marcaObjetivo, s.objetivo);
    PonMarca(f.cumplido, s.cumplido);
  }

  // Exit, point, between signs (not judged), height, ceiling, lux.
  const int filasComprobacion[5] = {7, 8, 10, 11, 12};
  // Row 9 is skipped, so index and row part ways from k = 2: objetivos[2] and cumplidos[2] belong
  // to row 10, the height.
  for (int k = 0; k < 5; ++k) {
    Fila &f = filas_[filasComprobacion[k]];
    PonCeldaObjetivo(f.objetivo, r.objetivos[k], true);
    f.cumplidoActual = r.cumplidos[k];
    PonMarca(f.cumplido, r.cumplidos[k]);
  }
  Fila &altura = filas_[10];
  altura.objetivo->setGeometry(r.geometriaAltura.izquierda, altura.objetivo->y(), r.geometriaAltura.ancho,
                               altura.objetivo->height());
  // The distance between signs is listed but never judged: its objective as set, a dash.
  Fila &entre = filas_[9];
  PonCeldaObjetivo(entre.objetivo, r.distanciaEntreRotulos, true);
  entre.cumplidoActual = MarcaSennal::GuionNegro;
  PonMarca(entre.cumplido, MarcaSennal::GuionNegro);

  for (int i = 0; i < 3; ++i) superficies_[i]->setText(QString::fromStdString(r.superficies[i]));
}

void TFrameResumSennalizacion_2::pbAnguloMaxConoVisionPaint(QPainter &p) {
  const int w = kAnchoRotulo, h = kAltoRotulo;
  p.fillRect(QRect(0, 0, pbAnguloMaxConoVision_->width(), pbAnguloMaxConoVision_->height()), Qt::black);
  const int arribaRotulo = static_cast<int>(0.8 * w);
  DibujaRotulo(p, QRect(0, arribaRotulo, w, h));
  const double radio = 0.8 * w;
  // The rays start on the sign's vertical axis, a quarter of the way down it: (35, 56 + 8) = (35,
  // 64). With a radius of 56 the middle ray ends at y = 8.
  const double ax = w / 2.0, ay = arribaRotulo + h / 4.0;
  const double semi = SemiAnguloCono(resumen_.anguloConoRadianes);
  // Steps 0 to 5, mirrored about the vertical, give rays from the axis out to semi on each side;
  // at i = 0 both lines coincide, which makes eleven directions when semi is not zero.
  const double paso = semi / 5.0;
  const COLORREF c = GestorSennalizacion::ObtenColorCategoria("EVAC");
  // A COLORREF holds red in its lowest byte, then green, then blue, so the bytes are picked apart
  // for QColor's order.
  p.setPen(QPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), 1));
  for (int i = 0; i <= 5; ++i) {
    const double dx = radio * std::sin(i * paso), dy = radio * std::cos(i * paso);
    p.drawLine(QPointF(ax, ay), QPointF(ax + dx, ay - dy));
    p.drawLine(QPointF(ax, ay), QPointF(ax - dx, ay - dy));
  }
}

TFormResumen::TFormResumen(QWidget *propietario, int modo) : QDialog(propietario) {
  (void)modo; // the only mode there is: the signage summary
  setFont(FuentePrograma());
  PonFondoPanel(this);
  FrameResumSennalizacion = new TFrameResumSennalizacion_2(this);
  FrameResumSennalizacion->move(0, 0);
  FrameResumSennalizacion->resize(617, FrameResumSennalizacion->minimumHeight());
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setDefault(true);
  const int y = FrameResumSennalizacion->minimumHeight() + 10;
  bitbtCerrar->setGeometry((617 - 100) / 2, y, 100, 28);
  // With the frame 653 px high the button stands at y = 663 and asks for 703; the floor of 749
  // then decides the height.
  setFixedSize(617, std::max(749, y + 40));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
  TraduceTextos();
  FrameResumSennalizacion->Rellena();
}

void TFormResumen::TraduceTextos() {
  setWindowTitle(Texto(1630));
  FrameResumSennalizacion->TraduceTextos();
  bitbtCerrar->setText(Texto(487));
  bitbtCerrar->setToolTip(Texto(487));
}

// Ends exec() with QDialog::Rejected, the same result as Escape, so the caller cannot tell the two
// apart.
void TFormResumen::bitbtCerrarClick() { reject(); }
