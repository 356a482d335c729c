/*
 * Builds the work area, keeps one plan window and one palette active per mode, and answers calls
 * coming up from the plan editor, the calculation and the DXF code. Each mode switch runs shared
 * opening steps on the window being left, then its own steps, then shared closing steps on the
 * window being entered; ventanaActiva_ and modo_ carry the state between them. Resizing recomputes
 * one placement rectangle, from which the windows, the status bar and the caption are placed. The
 * upward calls are captureless lambdas that look up the global pointers on every call, so those
 * pointers must be set and cleared together with the work area.
 */
#include "planeditor/form_trabajo.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/vista_plano.h"
#include "core/escalera_edicion.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/puntos_plano.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/exportador_prod.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_ven_edicion.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "planeditor/form_herramientas.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "products_ui/form_distancias.h"
#include "products_ui/form_paleta_productos.h"
#include "planeditor/form_pal_edicion_plano.h"
#include "interfaz/form_paleta_control.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QResizeEvent>

TFormTrabajo *FormTrabajo = nullptr;
TFormVenRecintos *FormVenRecintos = nullptr;
TFormVenProductos *FormVenProductos = nullptr;
TFormVenResultados *FormVenResultados = nullptr;
TFormPaletaControl *FormPalEdicionPlano = nullptr;
TFormPaletaControl *FormPaletaProductos = nullptr;
TFormPaletaControl *FormPaletaResultados = nullptr;

namespace {

// Heights and widths of the layout.
constexpr int32_t kAltoNombrePlano = 20;
constexpr int32_t kAltoBarraEstado = 16;
constexpr int32_t kMargenDerecho = 135;
// Room below the plan windows: a 2-pixel gap, the 16-pixel status bar and 3 pixels left free under
// it, 21 in all. A taller bar needs a larger margin here.
constexpr int32_t kMargenInferior = 21;

uint8_t gInformeRTF = 0;

// The work area's background (the desktop's active border grey) and the plan-name panel's.
const QColor kColorFondo(0xB4, 0xB4, 0xB4);
const QColor kColorNombrePlano(0xEE, 0xEE, 0xEE);
// The prompt's background: red and green full.
const QColor kColorIndicacion(0xFF, 0xFF, 0x00);

// The help picture: a blue disc with a white question mark, drawn into the square given, with
// nothing painted outside the disc (the picture's background is transparent).
void DibujaImagenAyuda(QPainter &p, const QRectF &cuadro) {
  // The caller goes on drawing with its own pen and font after this picture; without the save and
  // restore the prompt text would come out white, bold and in the picture's size.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x10, 0x30, 0x80), 1.0));
  p.setBrush(QColor(0x20, 0x60, 0xD0));
  // The outline is 1 pixel wide and centred on the ellipse's edge, so half a pixel is taken off
  // each side to keep all of it inside the square.
  p.drawEllipse(cuadro.adjusted(0.5, 0.5, -0.5, -0.5));
  QFont f(QStringLiteral("Verdana"));
  f.setBold(true);
  // The question mark takes 80 % of the square, cut to whole pixels and never below 6: a 14-pixel
  // square gives 11.2, so 11.
  f.setPixelSize(std::max(6, static_cast<int>(cuadro.height() * 0.8)));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(cuadro, Qt::AlignCenter, QStringLiteral("?"));
  p.restore();
}

} // namespace

// ---------------------------------------------------------------- status bar

BarraEstadoAyuda::BarraEstadoAyuda(QWidget *parent) : QWidget(parent) {
  // Qt no longer clears the background before a paint, which avoids flicker but obliges paintEvent
  // to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// An unchanged text costs no repaint, which matters because tools write coordinates here again and
// again. A changed one is only scheduled with update(), so a caller that keeps the event loop
// waiting has to call repaint() on the bar to make it show.
void BarraEstadoAyuda::PonTexto(int32_t panel, const std::string &texto) {
  if (panel < 0 || panel >= kNumPaneles) return;
  if (textos_[static_cast<size_t>(panel)] == texto) return;
  textos_[static_cast<size_t>(panel)] = texto;
  update();
}

std::string BarraEstadoAyuda::ObtenTexto(int32_t panel) const {
  if (panel < 0 || panel >= kNumPaneles) return std::string();
  return textos_[static_cast<size_t>(panel)];
}

void BarraEstadoAyuda::Borra() {
  for (std::string &t : textos_) t.clear();
  update();
}

// The left edge is the sum of the widths before the panel. Panel 2 spans 200 to 270; panel 5
// starts at 410 and ends at the bar's width, or at 420 when the bar is narrower. The index must
// lie in 0 to 5, as the width table is read with it directly.
RECT BarraEstadoAyuda::RectanguloPanel(int32_t panel) const {
  int32_t izquierda = 0;
  for (int32_t i = 0; i < panel && i < kNumPaneles; ++i) izquierda += kAnchosPaneles[static_cast<size_t>(i)];
  const bool ultimo = panel == kNumPaneles - 1;
  const int32_t derecha =
      ultimo ? std::max(izquierda + kAnchosPaneles[kNumPaneles - 1], static_cast<int32_t>(width()))
             : izquierda + kAnchosPaneles[static_cast<size_t>(panel)];
  return RECT{izquierda, 0, derecha, height()};
}

// The first five widths add up to 410. Panel 4 starts at 340 and gives false, panel 5 starts at
// 410 and gives true, so a change to the width table carries through here without further edits.
bool BarraEstadoAyuda::EsUltimoPanel(const RECT &rectangulo) const {
  int32_t suma = 0;
  for (int32_t i = 0; i < kNumPaneles - 1; ++i) suma += kAnchosPaneles[static_cast<size_t>(i)];
  return rectangulo.left >= suma;
}

void BarraEstadoAyuda::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Covers every pixel, as the opaque-paint attribute set in the constructor demands; it also
  // wipes the previous texts.
  p.fillRect(rect(), kColorFondo);
  QFont fuente(QStringLiteral("Verdana"));
  fuente.setPointSize(8);
  p.setFont(fuente);
  const QFontMetrics metricas(fuente);
  const int32_t alto = height();
  for (int32_t panel = 0; panel < kNumPaneles; ++panel) {
    const RECT r = RectanguloPanel(panel);
    const QRect qr(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The panel's sunken frame, as the bar draws it around every owner-drawn panel.
    p.setPen(QColor(0x80, 0x80, 0x80));
    // QRect::right() is the last pixel inside the rectangle, so for panel 0 it is 99 and the frame
    // ends at 97. The two columns left in the background colour separate neighbouring panels.
    p.drawLine(qr.left(), qr.top(), qr.right() - 2, qr.top());
    p.drawLine(qr.left(), qr.top(), qr.left(), qr.bottom());
    p.setPen(Qt::white);
    p.drawLine(qr.left() + 1, qr.bottom(), qr.right() - 2, qr.bottom());
    p.drawLine(qr.right() - 2, qr.top(), qr.right() - 2, qr.bottom());
    const QString texto = QString::fromStdString(textos_[static_cast<size_t>(panel)]);
    p.save();
    // Set after the frame is drawn, so that a long text is cut at its own panel's edge instead of
    // running into the next one. The restore at the end of the loop body lifts it for the next
    // panel's frame.
    p.setClipRect(qr.adjusted(1, 1, -2, -1));
    p.setPen(Qt::black);
    if (!EsUltimoPanel(r)) {
      // The point given to drawText is the baseline, hence the ascent. Half of the spare height
      // centres the line; when the font is taller than the bar the spare counts as 0 and the text
      // starts at the top.
      p.drawText(QPoint(r.left + 2, r.top + metricas.ascent() + std::max(0, (alto - metricas.height()) / 2)),
                 texto);
    } else if (!texto.isEmpty()) {
      // With the bar's 16 pixels the picture is 14 wide, and the yellow background starts right
      // after it at the panel's left + 14.
      const int32_t lado = alto - 2;
      DibujaImagenAyuda(p, QRectF(r.left, r.top, lado, lado));
      const int32_t x = r.left + lado;
      // The yellow is only as wide as the text plus 2 pixels on each side, so the rest of the
      // panel keeps the grey background.
      const QRect fondo(x, r.top, metricas.horizontalAdvance(texto) + 4, alto);
      p.fillRect(fondo, kColorIndicacion);
      p.drawText(QPoint(x + 2, r.top + metricas.ascent() + std::max(0, (alto - metricas.height()) / 2)),
                 texto);
    }
    p.restore();
  }
}

// ---------------------------------------------------------------- construction

TFormTrabajo::TFormTrabajo(QWidget *parent) : QWidget(parent) {
  // Set before any child exists, so code reached from the children's constructors already finds a
  // work area here. The globals of the windows and palettes follow later, in PublicaVentanas.
  FormTrabajo = this;
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, kColorFondo);
  setPalette(paleta);
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setPixelSize(11);
  setFont(fuente);
  if (parent) {
    setGeometry(0, 0, parent->width(), parent->height());
    // Qt does not resize a child when its parent changes size without a layout; eventFilter
    // watches the parent for that.
    parent->installEventFilter(this);
  } else {
    resize(800, 600);
  }

  pnlNombrePlano_ = new QLabel(this);
  pnlNombrePlano_->setAutoFillBackground(true);
  QPalette paletaNombre = pnlNombrePlano_->palette();
  paletaNombre.setColor(QPalette::Window, kColorNombrePlano);
  paletaNombre.setColor(QPalette::WindowText, Qt::black);
  pnlNombrePlano_->setPalette(paletaNombre);
  QFont fuenteNombre(QStringLiteral("Verdana"));
  fuenteNombre.setPixelSize(13);
  fuenteNombre.setBold(true);
  pnlNombrePlano_->setFont(fuenteNombre);
  pnlNombrePlano_->setAlignment(Qt::AlignCenter);
  pnlNombrePlano_->setTextFormat(Qt::PlainText);
  pnlNombrePlano_->resize(width(), kAltoNombrePlano);

  // The status bar exists before the plan windows, which write to it from their first refit.
  stbarAyuda_ = new BarraEstadoAyuda(this);
  // Needed before the parts are created and placed: ColocaComponentes only reads the rectangle and
  // does not recompute it.
  CalculaRectanguloColocacion();
  venRecintos_ = new TFormVenRecintos(this);
  venProductos_ = new TFormVenProductos(this);
  venResultados_ = new TFormVenResultados(this);
  herramientas_ = new TFormHerramientas(this);
  // The palettes live on the pages of the tools form, so that form has to be created first.
  palEdicionPlano_ = new TFormPalEdicionPlano(herramientas_->ObtenPagina(TFormHerramientas::tbShPlano));
  auto *paletaProductos =
      new TFormPaletaProductos(herramientas_->ObtenPagina(TFormHerramientas::tbShProductos));
  // The member has the base class's type; the local pointer keeps the derived one for the
  // connection below. Window and palette are each given the other, which requires both to exist by
  // now.
  palProductos_ = paletaProductos;
  venProductos_->PonPaleta(palProductos_);
  paletaProductos->ConectaVentanaProductos(venProductos_);
  palResultados_ = new TFormPaletaResultados(herramientas_->ObtenPagina(TFormHerramientas::tbShResultados));
  PublicaVentanas(true);
  ColocaComponentes();
  // The tools form reaches down to the status bar's top; the bar stays whole above it.
  stbarAyuda_->raise();

  // Comes after all windows, palettes and the status bar are created, because the switch shows,
  // hides and refreshes them without null checks.
  ActivaModoPlano();
  BorraBarraEstado();
  verReticula_ = 0;
  verPlantillaDXF_ = 0;
  tomaFoco_ = 1;

  const Proyecto *proyecto = ObtenProyecto();
  const std::string panel = parent ? parent->windowTitle().toStdString() : std::string();
  // Project name and parent title joined by a colon, for instance "Hall : Ground floor". Without a
  // project or a parent that side stays empty and the colon remains.
  PonNombrePlano(FormateaC("%s : %s", proyecto ? proyecto->nombre.c_str() : "", panel.c_str()));
  TraduceTextos();
}

// If a newer work area has taken over FormTrabajo, the globals belong to it and are left alone.
// Otherwise they are cleared here, before the QWidget base destructor deletes the child windows,
// so they do not point at windows being destroyed.
TFormTrabajo::~TFormTrabajo() {
  if (FormTrabajo != this) return;
  FormTrabajo = nullptr;
  PublicaVentanas(false);
}

void TFormTrabajo::PublicaVentanas(bool publica) {
  FormVenRecintos = publica ? venRecintos_ : nullptr;
  FormVenProductos = publica ? venProductos_ : nullptr;
  FormVenResultados = publica ? venResultados_ : nullptr;
  FormPalEdicionPlano = publica ? palEdicionPlano_ : nullptr;
  FormPaletaProductos = publica ? palProductos_ : nullptr;
  FormPaletaResultados = publica ? palResultados_ : nullptr;
}

// A client of 1000 by 700 gives left 0, top 20, right 865, bottom 679. In a very small client
// right or bottom can fall below left or top; ColocaComponentes limits the resulting sizes to 0.
void TFormTrabajo::CalculaRectanguloColocacion() {
  rectanguloColocacion_.left = 0;
  rectanguloColocacion_.top = kAltoNombrePlano;
  rectanguloColocacion_.right = width() - kMargenDerecho;
  rectanguloColocacion_.bottom = height() - kMargenInferior;
}

void TFormTrabajo::ColocaComponentes() {
  const RECT &r = rectanguloColocacion_;
  const QRect colocacion(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
  for (QWidget *ventana : {static_cast<QWidget *>(venRecintos_), static_cast<QWidget *>(venProductos_),
                           static_cast<QWidget *>(venResultados_)})
    if (ventana) ventana->setGeometry(colocacion);
  // The null checks from here on let a resize arrive while the constructor has not yet created
  // every part.
  if (herramientas_) herramientas_->Coloca();
  // For a height of 700 the placement bottom is 679, so the bar covers rows 681 to 696. It is
  // wider than the placement rectangle and runs on under the tools strip, which is why the
  // constructor raises it above the tools form.
  if (stbarAyuda_) stbarAyuda_->setGeometry(r.left, r.bottom + 2, std::max(0, width() - 5), kAltoBarraEstado);
  if (pnlNombrePlano_)
    pnlNombrePlano_->setGeometry(r.left, 0, std::max(0, r.right - r.left), kAltoNombrePlano);
}

TFormPaletaControl *TFormTrabajo::ObtenPaletaActiva() const {
  return herramientas_ ? herramientas_->ObtenPaletaActiva() : nullptr;
}

// ---------------------------------------------------------------- modes

void TFormTrabajo::IniciaCambioModo(int32_t modo) {
  modo_ = modo;
  Plano *plano = ObtenPlanoActual();
  if (plano) ObtenGestorSennalizacion().LiberaZonasVisibilidadPlano(plano);
  // ventanaActiva_ is still the window of the mode being left, so each switch must call this
  // before assigning the new one. It is null only on the first switch, made by the constructor.
  if (ventanaActiva_) ventanaActiva_->DestruyeTrazador();
}

// Must run last in a switch: it takes the palette from modo_ and gives the focus to
// ventanaActiva_, so both have to describe the new mode already.
void TFormTrabajo::TerminaCambioModo() {
  TFormPaletaControl *paleta = modo_ == 1 ? palEdicionPlano_ : modo_ == 2 ? palProductos_ : palResultados_;
  herramientas_->PonPaletaActiva(paleta);
  paleta->Actualiza();
  if (modo_ != 3) paleta->QuitaMarcaBoton();
  BorraBarraEstado();
  // Tabs count from 0 and modes from 1: mode 3 shows tab 2.
  herramientas_->MuestraPestana(modo_ - 1);
  ventanaActiva_->setFocus(Qt::OtherFocusReason);
}

// Nothing is skipped when plan mode is already on; the commands that start a tool rely on this
// call and get the areas window's tool reset each time. Unlike the other two switches, it asks for
// no tracer.
void TFormTrabajo::ActivaModoPlano() {
  IniciaCambioModo(1);
  delete ExportadorActual;
  venRecintos_->ReiniciaHerramienta();
  venRecintos_->show();
  venProductos_->hide();
  venResultados_->hide();
  ventanaActiva_ = venRecintos_;
  if (ObtenPlanoActual()) ventanaActiva_->ActualizaVista();
  palEdicionPlano_->show();
  palProductos_->hide();
  LiberaFormDistancias(); // an open coverage dialog does not outlive the mode it was opened in
  palResultados_->hide();
  TerminaCambioModo();
}

// The tracer is requested before the view is refreshed, and only with a current plan, so the
// refresh can already use it. The selections are left as they are, whereas the switch to results
// empties them.
void TFormTrabajo::ActivaModoProductos() {
  IniciaCambioModo(2);
  // The products window returns to idle, which deletes a pending export.
  venProductos_->VuelveAReposo();
  ventanaActiva_ = venProductos_;
  if (ObtenPlanoActual()) {
    (void)ventanaActiva_->CreaTrazador(); // without a raster the window draws the plan all the same
    ventanaActiva_->ActualizaVista();
  }
  venRecintos_->hide();
  venResultados_->hide();
  venProductos_->show();
  palEdicionPlano_->hide();
  palProductos_->show();
  LiberaFormDistancias();
  palResultados_->hide();
  TerminaCambioModo();
}

void TFormTrabajo::ActivaModoResultados() {
  IniciaCambioModo(3);
  ventanaActiva_ = venResultados_;
  // The products window's selection (products and runs), the point objects', stairs' and exits'.
  venProductos_->VaciaSeleccion();
  VaciaSeleccionPuntos();
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
  VaciaSeleccionSalidas();
  if (ObtenPlanoActual()) {
    (void)ventanaActiva_->CreaTrazador(); // the calculation builds its own raster when none is held
    ventanaActiva_->ActualizaVista();
  }
  venRecintos_->hide();
  venProductos_->hide();
  venResultados_->show();
  palEdicionPlano_->hide();
  palProductos_->hide();
  LiberaFormDistancias();
  delete ExportadorActual;
  palResultados_->show();
  TerminaCambioModo();
}

// ---------------------------------------------------------------- status bar, flags, caption

void TFormTrabajo::BorraBarraEstado() { stbarAyuda_->Borra(); }

void TFormTrabajo::PonTextoBarraEstado(const std::string &texto, int32_t panel) {
  stbarAyuda_->PonTexto(panel, texto);
}

std::string TFormTrabajo::ObtenTextoBarraEstado(int32_t panel) const {
  return stbarAyuda_->ObtenTexto(panel);
}

// Only the low byte is kept: 0x100 turns the flag off and 0x101 stores 1. Nothing is repainted
// here; the caller has to refresh the view.
void TFormTrabajo::PonVerReticula(uint32_t ver) { verReticula_ = ver & 0xFFu; }

void TFormTrabajo::PonVerPlantillaDXF(uint32_t ver) { verPlantillaDXF_ = ver & 0xFFu; }

void TFormTrabajo::PonNombrePlano(const std::string &texto) {
  const QString q = QString::fromStdString(texto);
  // Setting the same text again would cause a needless repaint. When it does change, the tooltip
  // takes the same text, so a name too long for the panel can still be read.
  if (pnlNombrePlano_->text() == q) return;
  pnlNombrePlano_->setText(q);
  pnlNombrePlano_->setToolTip(q);
}

std::string TFormTrabajo::ObtenNombrePlano() const { return pnlNombrePlano_->text().toStdString(); }

void TFormTrabajo::TraduceTextos() {
  herramientas_->TraduceTextos();
  // The areas window's menus are translated here; its prompts and caption come from the string
  // table at every repaint.
  venRecintos_->TraduceTextos();
  venRecintos_->Invalida();
  palEdicionPlano_->TraduceTextos();
  // The products window's popup menus take the new language's captions.
  venProductos_->TraduceTextos();
  palProductos_->TraduceTextos();
  venResultados_->TraduceTextos();
  palResultados_->TraduceTextos();
}

// ---------------------------------------------------------------- commands

void TFormTrabajo::BorraElementosSeleccionados() {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The four counts are taken before anything is deleted; they decide on the question, on which
  // deletions run and, as a total, on the final refresh.
  const int32_t elementos = CuentaSeleccion();
  const int32_t puntos = CuentaPuntosSeleccionados();
  const int32_t salidas = CuentaSalidasSeleccionadas();
  const int32_t escaleras = CuentaEscalerasSeleccionadas();
  // Summed in 64 bits, so that four 32-bit counts cannot overflow.
  const int64_t total = static_cast<int64_t>(elementos) + puntos + salidas + escaleras;
  // A single object goes without a question; from two on, any answer other than OK returns with
  // nothing deleted.
  if (total > 1 && MuestraCajaMensaje(this, TextoCadena(327), TextoCadena(26),
                                      MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST) != IDOK)
    return;

  if (salidas > 0) (void)BorraSalidasSeleccionadas(); // false only when none was selected
  // The stairs give back their beacons, mark the plan and invalidate the grids themselves.
  if (escaleras > 0) (void)BorraEscalerasSeleccionadas(); // the count is of no use here
  if (puntos > 0) (void)BorraPuntosSeleccionados();

  bool areaOPedestal = false;
  if (elementos > 0) {
    // The kinds are gathered before BorraSeleccion, since the list and its elements cannot be
    // relied on afterwards. Deleting only a kind 1 element sets cambiaLuz alone; a kind 0 or 2
    // element sets both flags; a kind 3 element sets neither.
    bool cambiaLuz = false;
    if (const Lista *seleccion = ObtenSeleccion()) {
      for (const NodoLista *n = seleccion->primero; n; n = n->siguiente) {
        const auto *r = static_cast<const Recinto *>(n->elemento);
        if (r->tipo == 0 || r->tipo == 2) areaOPedestal = true;
        if (r->tipo == 0 || r->tipo == 1 || r->tipo == 2 || r->tipo == 4) cambiaLuz = true;
      }
    }
    (void)BorraSeleccion(plano); // 0 when the selection held nothing of this plan
    if (cambiaLuz) {
      // Both calculation grids were worked out with the deleted elements, so they are invalidated
      // before the point values are calculated again.
      InvalidaRejilla(ObtenRejillaCalculo(1));
      InvalidaRejilla(ObtenRejillaCalculo(2));
      (void)CalculaIluminanciaPuntos(); // the points keep -1 when they cannot be calculated
    }
  }

  // The origin moves only in plan mode, after a kind 0 or 2 element was deleted, and while an
  // element of kind 0 is still there. This runs after the deletion so that the corner comes from
  // what remains, and before the refresh below so that the view shows the new origin.
  if (ListaObtenNumElementos(plano->recintos) > 0 && areaOPedestal && modo_ == 1 &&
      ObtenRecintoTipo(plano->recintos, 0, 1) != nullptr) {
    Punto esquina{0, 0};
    EsquinaInferiorRecintos(plano, &esquina);
    venRecintos_->DesplazaOrigen(esquina);
  }

  // One modified mark and one refresh serve all the kinds deleted above; with nothing selected the
  // plan stays unmarked.
  if (total > 0) {
    (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the deletion
    ventanaActiva_->ActualizaVista();
  }
}

void TFormTrabajo::IniciaRecorridoEvacuacion() {
  ActivaModoPlano();
  venRecintos_->IniciaCreacionRecorrido();
}

// The check comes before the mode switch, so a refusal leaves the mode, the running tool and the
// selections as they were. A missing plan is refused with the same message as a plan without an
// element of kind 0.
void TFormTrabajo::IniciaColocacionPunto(int16_t tipo, int cadenaError) {
  Plano *plano = ObtenPlanoActual();
  if (!plano || ObtenRecintoTipo(plano->recintos, 0, 1) == nullptr) {
    MuestraCajaMensaje(this, TextoCadena(cadenaError), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ActivaModoPlano();
  venRecintos_->IniciaColocacionPunto(static_cast<uint8_t>(tipo));
}

void TFormTrabajo::IniciaColocacionPuntoSeguridad() { IniciaColocacionPunto(0, 627); }
void TFormTrabajo::IniciaColocacionCuadroElectrico() { IniciaColocacionPunto(2, 628); }
void TFormTrabajo::IniciaColocacionPuntoTest() { IniciaColocacionPunto(3, 629); }

// ---------------------------------------------------------------- painting and resizing

void TFormTrabajo::FormPaint() {
  // Each paint of the work area hands the focus to the plan window if it is visible, so that its
  // keys keep working. The hasFocus test avoids asking again when it already has it.
  if (tomaFoco_ && ventanaActiva_ && ventanaActiva_->isVisible() && !ventanaActiva_->hasFocus())
    ventanaActiva_->setFocus(Qt::OtherFocusReason);
}

// The order matters: the rectangle first, then the parts placed from it, and only then the active
// window's own refit, which needs its new size. Without a plan that last step is skipped.
void TFormTrabajo::FormResize() {
  CalculaRectanguloColocacion();
  ColocaComponentes();
  if (ventanaActiva_ && ObtenPlanoActual()) ventanaActiva_->FormResize();
}

// Only watches: the event is passed on to the base class and still reaches the parent. A parent
// with a layout sizes this form itself, so setting the geometry here as well would work against
// it. The new geometry leads to resizeEvent and so to FormResize.
bool TFormTrabajo::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == parentWidget() && evento->type() == QEvent::Resize && !parentWidget()->layout())
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
  return QWidget::eventFilter(objeto, evento);
}

void TFormTrabajo::paintEvent(QPaintEvent *evento) {
  QWidget::paintEvent(evento);
  FormPaint();
}

void TFormTrabajo::resizeEvent(QResizeEvent *evento) {
  QWidget::resizeEvent(evento);
  FormResize();
}

// ---------------------------------------------------------------- program-wide

uint8_t EsInformeRTF() { return gInformeRTF; }
void PonInformeRTF(uint8_t rtf) { gInformeRTF = rtf; }

// With either pointer null nothing is copied, and the destination comes back as it was given, null
// included.
RECT *CopiaRectangulo(RECT *destino, const RECT *origen) {
  if (destino && origen) *destino = *origen;
  return destino;
}

// ---------------------------------------------------------------- the tables of upward calls

void ConectaAreaTrabajo() {
  // Each of the three tables is fetched, changed in part and stored again, which keeps the entries
  // set by others. The lambdas read FormTrabajo when called, not now, so this may run before a
  // work area exists and stays valid when one is replaced.
  ServiciosEditorPlano s = ObtenServiciosEditorPlano();
  s.hayBarraEstado = [] { return FormTrabajo != nullptr; };
  s.ponTextoBarraEstado = [](const std::string &texto, int32_t panel) {
    if (FormTrabajo) FormTrabajo->PonTextoBarraEstado(texto, panel);
  };
  s.borraBarraEstado = [] {
    if (FormTrabajo) FormTrabajo->BorraBarraEstado();
  };
  // Without a work area both flags read as 0, that is, grid and template off.
  s.obtenVerReticula = [] { return FormTrabajo ? FormTrabajo->ObtenVerReticula() : 0u; };
  s.obtenVerPlantillaDXF = [] { return FormTrabajo ? FormTrabajo->ObtenVerPlantillaDXF() : 0u; };
  s.ponNombrePlano = [](const std::string &texto) {
    if (FormTrabajo) FormTrabajo->PonNombrePlano(texto);
  };
  s.invalidaVentanaResultados = [] {
    if (FormTrabajo) {
      FormTrabajo->ObtenVentanaResultados()->Invalida();
      FormTrabajo->ObtenVentanaResultados()->update();
    }
  };
  PonServiciosEditorPlano(std::move(s));

  FuncionesInterfazCalculo c = ObtenFuncionesInterfazCalculo();
  c.hayAreaTrabajo = [] { return FormTrabajo != nullptr; };
  c.obtenTrazadorActivo = []() -> Trazador * {
    // Null tells the calculation that there is no tracer to borrow, be it for want of a work area,
    // an active window or a raster in it.
    if (!FormTrabajo || !FormTrabajo->ObtenVentanaActiva()) return nullptr;
    return FormTrabajo->ObtenVentanaActiva()->ObtenTrazador();
  };
  // Through the plan windows' table, so that one place says where the status bar is; the
  // calculation keeps the event loop waiting, so the bar is painted at once.
  c.ponTextoBarraEstado = [](const char *texto, int32_t panel) {
    // A null text is written as an empty one, since a std::string must not be built from a null
    // pointer.
    PonTextoBarraEstadoEditor(texto ? texto : "", panel);
    if (FormTrabajo) FormTrabajo->ObtenBarraEstado()->repaint();
  };
  c.borraBarraEstado = [] {
    BorraBarraEstadoEditor();
    if (FormTrabajo) FormTrabajo->ObtenBarraEstado()->repaint();
  };
  c.dibujaFilasResultados = [](int32_t filaInicial, int32_t filaFinal) {
    if (FormTrabajo) FormTrabajo->ObtenVentanaResultados()->DibujaResultados(filaInicial, filaFinal);
  };
  c.dibujaPictogramaRotulo = [](ContextoDispositivo &dc, int32_t bitCara, int32_t monocromo,
                                ProductoColocado *producto) {
    // Tests the products window's own global, which is set later than FormTrabajo during
    // construction; without that window nothing is drawn.
    if (FormVenProductos)
      FormVenProductos->DibujaPictogramaRotulo(dc, bitCara, 0, monocromo, R2_COPYPEN, producto);
  };
  c.dibujaRotuloNumerado = [](ContextoDispositivo &dc, int32_t bitCara, int32_t *contador,
                              ProductoColocado *producto) {
    DibujaRotuloNumerado(dc, bitCara, contador, producto);
  };
  PonFuncionesInterfazCalculo(c);

  FuncionesInterfazDXF d = ObtenFuncionesInterfazDXF();
  // 0 stands for no work area and cannot be confused with a mode, as those run from 1 to 3.
  d.obtenModo = [] { return FormTrabajo ? FormTrabajo->ObtenModo() : 0; };
  d.ponVerPlantillaDXF = [](bool ver) {
    if (FormTrabajo) FormTrabajo->PonVerPlantillaDXF(ver ? 1u : 0u);
  };
  d.ponVerReticula = [](bool ver) {
    if (!FormTrabajo) return;
    FormTrabajo->PonVerReticula(ver ? 1u : 0u);
    // The plan-edit palette's grid box follows the flag.
    if (TFormPaletaControl *paleta = FormTrabajo->ObtenPaletaEdicionPlano()) paleta->Actualiza();
  };
  d.ajustaVentanaPlano = [](const double rectangulo[4]) {
    Plano *plano = ObtenPlanoActual();
    // Without a work area, a plan or a rectangle the view stays as it is. Otherwise the window is
    // stored in the plan first, so that the refresh of the active window draws with it.
    if (!FormTrabajo || !plano || !rectangulo) return;
    PonVentanaPlano(plano, rectangulo);
    FormTrabajo->ObtenVentanaActiva()->ActualizaVista();
  };
  d.activaModoResultados = [] {
    if (FormTrabajo) FormTrabajo->ActivaModoResultados();
  };
  PonFuncionesInterfazDXF(d);
}
