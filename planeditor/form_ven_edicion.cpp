/*
 * Keeps a plan window's view, pixels and picture in step. The visible area is stored in the plan,
 * not in the window: zoom and pan change its edges and then call ActualizaVista, which fits the
 * view, projects the elements to pixels again and marks the picture as out of date. The next paint
 * event runs FormPaint into the back buffer if a repaint is pending and copies the buffer to the
 * screen. Pixel positions depend on the fit, so ActualizaPixelesPlano has to follow each change of
 * mapping. A current plan must exist before the view operations are called.
 */
#include "planeditor/form_ven_edicion.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/tabla_isolux.h"
#include "calculation/trazador.h"
#include "core/escalera_edicion.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/primitivas_plano.h"
#include "core/protege_manejador.h"
#include "core/puntos_plano.h"
#include "core/referencia_catalogo.h"
#include "core/salidas_plano.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "core/colores_editor.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/datos_mapa_bits.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/texto_sin_caso.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kColorFondoVentana = 0x00C0C0C0; // clSilver
uint32_t gUltimaLectura = 0;

// Each side of b that lies further out than a's replaces it.
void Amplia(double a[4], const double b[4]) {
  // The order is left, top, right, bottom with plan y growing upwards, so the outer top is the
  // larger value and the outer bottom the smaller: tops 10 and 12 give 12, bottoms 0 and -3 give
  // -3.
  a[0] = std::min(a[0], b[0]);
  a[1] = std::max(a[1], b[1]);
  a[2] = std::max(a[2], b[2]);
  a[3] = std::min(a[3], b[3]);
}

} // namespace

// The lowest int32_t has no positive counterpart, so valor must lie above it.
int32_t ValorAbsolutoEntero(int32_t valor) { return valor < 0 ? -valor : valor; }

QCursor CreaCursorGiro(int numero) {
  QPixmap mapa(32, 32);
  mapa.fill(Qt::transparent);
  QPainter p(&mapa);
  p.setRenderHint(QPainter::Antialiasing);
  // The wide white pass lies under the narrow black one and leaves a light rim, so the cursor
  // shows on dark and light ground alike.
  for (int pasada = 0; pasada < 2; ++pasada) {
    p.setPen(QPen(pasada == 0 ? Qt::white : Qt::black, pasada == 0 ? 4 : 2));
    // Qt counts angles in sixteenths of a degree: the arc starts at 30° and spans 300°, leaving a
    // 60° gap on the right.
    p.drawArc(QRect(6, 6, 20, 20), 30 * 16, 300 * 16);
    const QPointF punta[3] = {QPointF(23, 4), QPointF(28, 12), QPointF(19, 12)};
    p.setBrush(pasada == 0 ? Qt::white : Qt::black);
    p.drawPolygon(punta, 3);
  }
  if (numero == 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
  }
  // Painting has to end before the pixmap is handed to the cursor. The hot spot (16, 16) is the
  // centre of the circle.
  p.end();
  return QCursor(mapa, 16, 16);
}

void TFormVenEdicion::PonCursorGiro(int numero) {
  const QCursor cursor = CreaCursorGiro(numero);
  // The window's own cursor remains once the override is restored. Override cursors stack, so the
  // old ones are removed first and a single restore is enough after repeated calls.
  setCursor(cursor);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  QApplication::setOverrideCursor(cursor);
}

TFormVenEdicion::TFormVenEdicion(QWidget *propietario) : QWidget(propietario) {
  setCursor(Qt::CrossCursor);
  // Without tracking, Qt sends moves only while a button is held, and the status bar readout would
  // stop.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent covers the client with the buffer, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (propietario) setGeometry(propietario->rect());
  ancho_ = width();
  alto_ = height();
}

// Defined here, where MapaBits and Trazador are complete types, as their unique_ptr members need
// for deletion.
TFormVenEdicion::~TFormVenEdicion() { OcultaPista(); }

// ---------------------------------------------------------------- virtual operations

void TFormVenEdicion::ActualizaVista() {
  rectangulo_ = RECT{0, 0, width(), height()};
  // A window not yet shown has had no resize event: its size is taken here too.
  ancho_ = width();
  alto_ = height();
  Plano *plano = ObtenPlanoActual();
  // The fit comes before the pixel projection, which uses its result; the repaint request comes
  // last.
  AjustaVistaPlano(plano, rectangulo_.left, rectangulo_.top, rectangulo_.right, rectangulo_.bottom);
  direccionY_ = plano->direccionY;
  ActualizaPixelesPlano(plano);
  Invalida();
}

void TFormVenEdicion::ObtenLimitesPlano(double rectangulo[4]) {
  const Plano *plano = ObtenPlanoActual();
  CalculaExtensionPlano(plano, rectangulo);
  if (ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    // The box starts from the extents found so far, and Amplia can only widen them, so these extra
    // objects never shrink the result.
    double caja[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CajaPuntos(caja);
    Amplia(rectangulo, caja);
  }
  if (ListaObtenNumElementos(plano->escaleras) > 0) {
    CajaPlano c{rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CajaEscalerasPlano(&c);
    const double caja[4] = {c.izquierda, c.arriba, c.derecha, c.abajo};
    Amplia(rectangulo, caja);
  }
  if (ObtenGestorSennalizacion().HaySennalizacion() && CuentaSalidas(plano) > 0) {
    double caja[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CajaSalidas(caja);
    Amplia(rectangulo, caja);
  }
}

COLORREF TFormVenEdicion::ColorReferencia(const ReferenciaCatalogo *k, uint8_t colorea) {
  if (!k || colorea == 0) return ColorNegro;
  const bool tieneCodigo = k->Codigos.has_value() && !k->Codigos->empty();
  if (!tieneCodigo && k->Referencia.empty()) return ColorNegro;
  // n counts the references in use that come before the match. Unused ones take no colour, so a
  // reference can change colour when an earlier one enters or leaves use. Without a match n ends
  // as the count of all in use.
  int32_t n = 0;
  Lista *referencias = ObtenListaReferencias();
  for (const ReferenciaCatalogo *r : Elementos<const ReferenciaCatalogo>(referencias)) {
    if (r->Utilizados == 0) continue;
    const bool rTieneCodigo = r->Codigos.has_value() && !r->Codigos->empty();
    // A reference with a code matches by code alone; one without matches by name, and only against
    // others without a code.
    const bool coincide = tieneCodigo ? (rTieneCodigo && ComparaSinCaso(*k->Codigos, *r->Codigos) == 0)
                                      : (!rTieneCodigo && ComparaSinCaso(k->Referencia, r->Referencia) == 0);
    if (coincide) break;
    ++n;
  }
  return ColoresReferencia[n % NumColoresReferencia];
}

COLORREF TFormVenEdicion::ColorIndice(int32_t indice) {
  // The remainder of a negative number is negative in C++ and would index before the table, so
  // negative indices take the first colour.
  return ColoresIndice[(indice < 0 ? 0 : indice) % NumColoresIndice];
}

COLORREF TFormVenEdicion::ColorNivelIsolux(double nivel) { return ColorNivelIsoluxPlano(nivel); }

COLORREF TFormVenEdicion::ColorNivelDefecto() { return ColoresIndice[3]; }

void TFormVenEdicion::FormPaint() {
  ContextoDispositivo &dc = ObtenContexto();
  dc.RellenaRectangulo(RECT{0, 0, ancho_, alto_}, CreaBrochaSolida(kColorFondoVentana));
}

// ---------------------------------------------------------------- handlers

void TFormVenEdicion::FormShow() {
  // Here the rectangle is in screen coordinates, while ActualizaVista sets it in client
  // coordinates; which one ObtenRectangulo gives depends on the later call.
  const QPoint esquina = mapToGlobal(QPoint(0, 0));
  rectangulo_ = RECT{esquina.x(), esquina.y(), esquina.x() + width(), esquina.y() + height()};
}

void TFormVenEdicion::FormResize() {
  ancho_ = width();
  alto_ = height();
  // Refits without the virtual ActualizaVista, so a derived window's override does not run on a
  // resize, and rectangulo_ is left as it was.
  AjustaVistaCliente();
  Invalida();
}

void TFormVenEdicion::FormMouseMove(int32_t x, int32_t y, uint32_t tiempo) {
  if (!HayBarraEstadoEditor()) return;
  // Unsigned, so that the message clock's wrap-around still counts forwards.
  if (static_cast<uint32_t>(tiempo - gUltimaLectura) <= 100u) return;
  // Only a reading that is shown restarts the interval. After one at 1000, a move at 1100 is
  // skipped and one at 1101 is shown.
  gUltimaLectura = tiempo;
  const Plano *plano = ObtenPlanoActual();
  PonTextoBarraEstadoEditor(FormateaC("x = %3.2f", PasaXPantallaAPlano(plano, x)), 0);
  PonTextoBarraEstadoEditor(FormateaC("y = %3.2f", PasaYPantallaAPlano(plano, y)), 1);
}

void TFormVenEdicion::ReiniciaLecturaPuntero() { gUltimaLectura = 0; }

bool TFormVenEdicion::FormMouseWheel(int32_t delta, POINT posicion) {
  // The wheel counts as handled even when ZoomRueda refuses the step.
  ZoomRueda(delta, posicion);
  return true;
}

void TFormVenEdicion::ZoomRueda(int32_t delta, POINT posicion) {
  if (delta == 0) return;
  Plano *plano = ObtenPlanoActual();
  const double L = plano->vistaIzquierda, T = plano->vistaArriba;
  const double W = plano->vistaDerecha - L, H = T - plano->vistaAbajo;
  // Both spans are divisors below.
  if (W == 0.0 || H == 0.0) return;
  const double wx = PasaXPantallaAPlano(plano, posicion.x), wy = PasaYPantallaAPlano(plano, posicion.y);
  // The pointer's share of the width from the left and of the height from the top; the new edges
  // are placed so that both shares stay the same.
  const double fx = (wx - L) / W, fy = (T - wy) / H;
  // Whole metres across; the height follows in proportion, so that the fit that follows keeps the
  // point under the pointer in place on both axes.
  double dx = std::ceil(W * 0.1), dy = dx * H / W;
  if (delta < 0) {
    dx = -dx;
    dy = -dy;
  }
  // A step that would leave no width or height is not taken: the view stays usable.
  if (W - dx <= 0.0 || H - dy <= 0.0) return;
  // Zooming in on a view 100 wide and 50 high from left 0, top 50, with the pointer at (25, 30):
  // dx is 10 and dy 5, so the new view runs from 2.5 to 92.5 and from 48 down to 3. The pointer is
  // still a quarter across and 0.4 down.
  const double L2 = wx - (W - dx) * fx, R2 = L2 + (W - dx);
  const double T2 = (H - dy) * fy + wy, B2 = T2 - (H - dy);

  double limites[4];
  ObtenLimitesPlano(limites);
  // p is the content's width in pixels and q that of 0.1 m, both at the scale before the step. A
  // step that starts inside the limit is taken whole, so it may end beyond it.
  const int32_t p = PasaXPlanoAPantalla(plano, limites[2]) - PasaXPlanoAPantalla(plano, limites[0]);
  const int32_t q = PasaXPlanoAPantalla(plano, 0.1) - PasaXPlanoAPantalla(plano, 0.0);
  if (delta < 0 && !(p > 30)) return;
  if (delta > 0 && !(q < 100)) return;
  plano->vistaIzquierda = std::min(L2, R2);
  plano->vistaArriba = std::max(T2, B2);
  plano->vistaDerecha = std::max(L2, R2);
  plano->vistaAbajo = std::min(T2, B2);
  ActualizaVista();
  Invalida();
}

void TFormVenEdicion::DesplazaVista(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  Plano *plano = ObtenPlanoActual();
  // The plan lengths of the pixel offsets, through the plan's own conversions.
  const double mx = PasaXPantallaAPlano(plano, 0) - PasaXPantallaAPlano(plano, dx);
  // At 10 pixels per metre a dx of 50 gives mx = -5: the view moves 5 m left, so the content moves
  // 50 pixels right. Moving opposite edges by the same amount keeps the scale.
  const double my = PasaYPantallaAPlano(plano, 0) - PasaYPantallaAPlano(plano, dy);
  plano->vistaIzquierda += mx;
  plano->vistaDerecha += mx;
  plano->vistaArriba += my;
  plano->vistaAbajo += my;
  ActualizaVista();
}

// ---------------------------------------------------------------- raster

uint32_t TFormVenEdicion::CreaTrazador() {
  if (ObtenNumRecintosPlano() <= 0) return 2;
  Plano *plano = ObtenPlanoActual();
  // Stays 1 unless the raster reports state 0 and is painted. One with another state remains in
  // trazador_, so callers should go by the returned code and not by ObtenTrazador.
  uint32_t resultado = 1;
  try {
    trazador_ =
        std::make_unique<Trazador>(plano, &ObtenContexto(), AnchoTrazadorVentana, AltoTrazadorVentana);
    if (trazador_->ObtenEstado() == 0) {
      trazador_->PintaRecintos();
      resultado = 0;
    }
  } catch (const std::bad_alloc &) {
    // Also drops an earlier raster, which a failed construction would have left in place.
    trazador_.reset();
  }
  // The raster projected the elements into its own mapping: back to this window's.
  ActualizaPixelesPlano(plano);
  return resultado;
}

void TFormVenEdicion::DestruyeTrazador() { trazador_.reset(); }

void TFormVenEdicion::DescartaPlanoAnterior() {
  trazador_.reset();
  Invalida();
}

// ---------------------------------------------------------------- view

void TFormVenEdicion::ObtenVentanaConMargen(double rectangulo[4]) {
  ObtenLimitesPlano(rectangulo);
  AnnadeMargenVentana(rectangulo);
}

void TFormVenEdicion::ObtenVentanaElementosConMargen(double rectangulo[4]) {
  // Unlike ObtenVentanaConMargen, this leaves out the widening by points, stairs and exits done in
  // ObtenLimitesPlano.
  CalculaVentanaElementosConMargen(ObtenPlanoActual(), rectangulo);
}

void TFormVenEdicion::AjustaVistaCliente() {
  RECT r{0, 0, width(), height()};
  // Only the local copy is shrunk by the margin; what matters here is the fit and the y direction.
  AjustaVistaRectangulo(&r);
  ActualizaPixelesPlano(ObtenPlanoActual());
}

void TFormVenEdicion::AjustaVistaRectangulo(RECT *r) {
  if (!r) return;
  Plano *plano = ObtenPlanoActual();
  AjustaVistaPlano(plano, r->left, r->top, r->right, r->bottom);
  // The margin always goes inwards. {0, 0, 200, 100} becomes {2, 2, 198, 98}; with y upwards, {0,
  // 100, 200, 0} gives d = -1 and becomes {2, 98, 198, 2}. The fit above uses the rectangle before
  // shrinking.
  const int32_t d = r->bottom - r->top >= 0 ? 1 : -1;
  direccionY_ = d;
  r->left += 2;
  r->right -= 2;
  r->top += 2 * d;
  r->bottom -= 2 * d;
}

double TFormVenEdicion::ObtenPasoReticula() const {
  return CalculaPasoReticula(ObtenPlanoActual(), pasoReticulaBase_);
}

void TFormVenEdicion::DibujaLineasReticula(ContextoDispositivo &dc, const RECT &r, int32_t ancho,
                                           int32_t alto) const {
  const double s = ObtenPasoReticula();
  // A step above the base is the sign for no grid.
  if (s > ObtenPasoReticulaBase()) return;
  const Plano *plano = ObtenPlanoActual();
  // Lines fall on whole metres, and integer steps gather no rounding error. The step must be at
  // least 1 for the remainder and for the loops to advance.
  const auto paso = static_cast<int64_t>(s);
  int64_t x0 = static_cast<int64_t>(PasaXPantallaAPlano(plano, r.left));
  const auto x1 = static_cast<int64_t>(PasaXPantallaAPlano(plano, r.right));
  // Plan y grows upwards, so the loop runs from the value at the rectangle's bottom to the one at
  // its top.
  int64_t y0 = static_cast<int64_t>(PasaYPantallaAPlano(plano, r.bottom));
  const auto y1 = static_cast<int64_t>(PasaYPantallaAPlano(plano, r.top));
  // The remainder keeps the dividend's sign: from -7 with 10 m the first line is at 0.
  x0 -= x0 % paso;
  y0 -= y0 % paso;
  for (int64_t x = x0; x <= x1; x += paso) {
    const int32_t px = PasaXPlanoAPantalla(plano, static_cast<double>(x));
    dc.MueveA(px, 0);
    dc.LineaA(px, alto);
  }
  for (int64_t y = y0; y <= y1; y += paso) {
    const int32_t py = PasaYPlanoAPantalla(plano, static_cast<double>(y));
    dc.MueveA(0, py);
    dc.LineaA(ancho, py);
  }
}

int32_t TFormVenEdicion::PasaXAPantalla(double x) const { return PasaXPlanoAPantalla(ObtenPlanoActual(), x); }
int32_t TFormVenEdicion::PasaYAPantalla(double y) const { return PasaYPlanoAPantalla(ObtenPlanoActual(), y); }

void TFormVenEdicion::DibujaEjes(ContextoDispositivo &dc, bool imprimiendo) {
  double v[4];
  // Printed axes enclose the elements alone; on screen they enclose all the content that
  // ObtenLimitesPlano finds.
  if (imprimiendo)
    ObtenVentanaElementosConMargen(v);
  else
    ObtenVentanaConMargen(v);
  DibujaEjesPlano(dc, v, ObtenPasoReticula(), pasoReticulaBase_, direccionY_, imprimiendo);
}

// ---------------------------------------------------------------- hint

void TFormVenEdicion::MuestraPista(const std::string &texto) {
  const QPoint cursor = QCursor::pos();
  // Removes the previous hint, so at most one exists.
  OcultaPista();
  pista_ = new QLabel(QString::fromStdString(texto), this, Qt::ToolTip);
  pista_->setWordWrap(true);
  pista_->setMaximumWidth(400);
  pista_->adjustSize();
  // A Qt::ToolTip label is a top-level window, so it is moved in screen coordinates, which
  // QCursor::pos gives. The offset keeps it from lying under the pointer.
  pista_->move(cursor + QPoint(12, 12));
  pista_->show();
}

std::string TFormVenEdicion::ObtenTextoPista() const {
  return pista_ ? pista_->text().toStdString() : std::string();
}

void TFormVenEdicion::OcultaPista() {
  if (!pista_) return;
  pista_->hide();
  delete pista_;
  // HayPista and the next MuestraPista rely on the null pointer.
  pista_ = nullptr;
}

// ---------------------------------------------------------------- painting

void TFormVenEdicion::AseguraBufer() {
  // A window without width or height still gets a buffer of at least one pixel each way.
  const int32_t w = std::max(1, width()), h = std::max(1, height());
  if (!bufer_ || bufer_->Ancho() != w || bufer_->Alto() != h) {
    bufer_ = std::make_unique<MapaBits>(w, h);
    // A new bitmap holds none of the old picture, so it has to be painted in full.
    pinturaPendiente_ = true;
  }
}

ContextoDispositivo &TFormVenEdicion::ObtenContexto() {
  AseguraBufer();
  // A size change replaces the bitmap, so callers should ask for the context again rather than
  // keep the reference.
  return bufer_->Contexto();
}

void TFormVenEdicion::Invalida() {
  pinturaPendiente_ = true;
  update();
}

void TFormVenEdicion::Presenta() { update(); }

void TFormVenEdicion::PintaSiPendiente() {
  AseguraBufer();
  if (!pinturaPendiente_) return;
  // Cleared before drawing, so a failed FormPaint is not tried again at each paint event, and an
  // Invalida called while drawing stays pending.
  pinturaPendiente_ = false;
  FormPaint();
}

void TFormVenEdicion::paintEvent(QPaintEvent *) {
  // A failed drawing leaves the buffer as it is; the error's box does not stack on repaints.
  ProtegeManejador(this, [this] { PintaSiPendiente(); });
  QPainter p(this);
  // PintaSiPendiente creates the buffer before anything is drawn, so it has to run before this
  // access.
  p.drawImage(0, 0, bufer_->Datos().imagen);
}

void TFormVenEdicion::resizeEvent(QResizeEvent *evento) {
  QWidget::resizeEvent(evento);
  ProtegeManejador(this, [this] { FormResize(); });
}

void TFormVenEdicion::showEvent(QShowEvent *evento) {
  QWidget::showEvent(evento);
  ProtegeManejador(this, [this] { FormShow(); });
}

void TFormVenEdicion::mouseMoveEvent(QMouseEvent *evento) {
  const QPoint p = evento->position().toPoint();
  // The timestamp is cut to 32 bits, which suits the unsigned difference in FormMouseMove.
  ProtegeManejador(this, [&] { FormMouseMove(p.x(), p.y(), static_cast<uint32_t>(evento->timestamp())); });
}

void TFormVenEdicion::wheelEvent(QWheelEvent *evento) {
  const QPoint p = evento->position().toPoint();
  bool atendido = false;
  // Only vertical turning counts; a purely horizontal one gives 0, which ZoomRueda ignores.
  ProtegeManejador(this, [&] { atendido = FormMouseWheel(evento->angleDelta().y(), POINT{p.x(), p.y()}); });
  if (atendido) evento->accept();
}
