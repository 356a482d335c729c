/*
 * Shows a private copy of a placed product, zoomed in a black box, and lets the user drag a sign
 * from one of its faces to another. PonProducto takes the copy and rebuilds huecos_, the face
 * slots in box pixels, through the subclass's CreaHuecosRotulo. The mouse handlers look faces up
 * in those slots and take estadoArrastre_ from rest to selected to moving; the release validates
 * the target, then moves the sign or offers a half turn. The edits here change copia_ and pass it
 * back to PonProducto, so slots and picture follow. Drawing and slot building borrow the current
 * plan's view and give it back.
 */
#include "products_ui/frame_gest_rotulo.h"

#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/hueco_rotulo.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/punto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/vista_plano.h"
#include "database/enlace_catalogo.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/colores.h"
#include "platform/contexto_dispositivo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "interfaz/textos_interfaz.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One bit per face, so a set of faces fits in a mask. The position in this table is also the index
// into huecos_ and into the face angles.
constexpr uint8_t kBitsCara[5] = {1, 2, 4, 8, 16};
// Half the side of the zoomed square, metres.
constexpr double kSemiLadoZoom = 0.35;

bool EsParOpuesto(uint8_t desde, int32_t hasta) {
  const auto en = [](int32_t cara, int32_t a, int32_t b) { return cara == a || cara == b; };
  // The opposite pairs are 2 with 4 and 8 with 16. From 2 to 4 is true, from 2 to 8 false, and a
  // target mask of two faces, such as 8 + 16 = 24, matches neither pair.
  return (en(desde, 2, 4) && en(hasta, 2, 4)) || (en(desde, 8, 16) && en(hasta, 8, 16));
}

} // namespace

// ---------------------------------------------------------------- paint box

void CajaDibujoRotulo::paintEvent(QPaintEvent *) {
  // Exceptions must not escape from a Qt event handler, so the hooks run inside the guard. Without
  // a hook the event has no effect.
  if (alPintar) ProtegeManejador(this, [this] { alPintar(); });
}
void CajaDibujoRotulo::mousePressEvent(QMouseEvent *evento) {
  // Qt owns the event, so a hook must not keep the pointer after it returns.
  if (alPulsar) ProtegeManejador(this, [this, evento] { alPulsar(evento); });
}
void CajaDibujoRotulo::mouseMoveEvent(QMouseEvent *evento) {
  if (alMover) ProtegeManejador(this, [this, evento] { alMover(evento); });
}
void CajaDibujoRotulo::mouseReleaseEvent(QMouseEvent *evento) {
  if (alSoltar) ProtegeManejador(this, [this, evento] { alSoltar(evento); });
}

// ---------------------------------------------------------------- frame

TFrameRotuloBase::TFrameRotuloBase(QWidget *propietario) : QWidget(propietario) {
  resize(437, 345);
  pnl = new QWidget(this);
  pnl->setAutoFillBackground(true);
  QPalette paleta = pnl->palette();
  paleta.setColor(QPalette::Window, Qt::black);
  pnl->setPalette(paleta);
  pbLuminaria = new CajaDibujoRotulo(pnl);
  // The note is in no layout: it floats over the paint box and MuestraNota places it by hand.
  lbNota = new QLabel(pnl);
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setPointSize(8);
  lbNota->setFont(fuente);
  // Font colour 14868700 (BGR) on black.
  lbNota->setStyleSheet(QStringLiteral("color: rgb(220, 224, 226); background: black;"));
  lbNota->hide();
  auto *exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(pnl);
  auto *interior = new QVBoxLayout(pnl);
  interior->setContentsMargins(0, 0, 0, 0);
  interior->addWidget(pbLuminaria);

  pbLuminaria->alPintar = [this] { pbLuminariaPaint(); };
  pbLuminaria->alPulsar = [this](QMouseEvent *e) {
    pbLuminariaMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
  };
  pbLuminaria->alMover = [this](QMouseEvent *e) {
    pbLuminariaMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  };
  pbLuminaria->alSoltar = [this](QMouseEvent *e) {
    const QPoint p = e->position().toPoint();
    // alSoltarRaton takes the place of the normal release. The drag state goes back to rest in
    // pbLuminariaMouseUp, so the hook has to get there for the drag to end.
    if (alSoltarRaton)
      alSoltarRaton(e->button(), p.x(), p.y());
    else
      pbLuminariaMouseUp(e->button(), p.x(), p.y());
  };
}

TFrameRotuloBase::~TFrameRotuloBase() {
  // The frame owns its copy; the product given to PonProducto stays with the caller.
  if (copia_) LiberaProductoColocado(copia_);
}

void TFrameRotuloBase::AjustaVistaZoom() {
  Plano *plano = ObtenPlanoActual();
  if (!plano || !copia_) return;
  // Left, top, right, bottom, with y growing upwards: a product at (10, 5) gives 9.65, 5.35,
  // 10.35, 4.65. This changes the current plan's own view, so callers hold a GuardaVistaPlano
  // around it.
  const double ventana[4] = {copia_->x - kSemiLadoZoom, copia_->y + kSemiLadoZoom, copia_->x + kSemiLadoZoom,
                             copia_->y - kSemiLadoZoom};
  PonVentanaPlano(plano, ventana);
  AjustaVistaPlano(plano, 0, 0, pbLuminaria->width(), pbLuminaria->height());
}

void TFrameRotuloBase::PonProducto(const ProductoColocado *producto) {
  // The copy may be the one being replaced: copy first, then free.
  ProductoColocado *nueva = producto ? CopiaProductoColocado(producto) : nullptr;
  if (copia_) LiberaProductoColocado(copia_);
  copia_ = nueva;
  // The builders skip faces that cannot carry a sign, so an old slot left here would still answer
  // to the mouse.
  for (auto &h : huecos_) h.reset();
  // A product without signs gets no slots, so no face is found under the mouse and no drag can
  // start.
  if (copia_ && copia_->numRotulos > 0) {
    // The plan's own view comes back whatever way the slots were built.
    GuardaVistaPlano guarda(ObtenPlanoActual());
    // The zoom comes first because the slots are worked out in pixels of the plan's current view.
    AjustaVistaZoom();
    CreaHuecosRotulo();
  }
  OcultaNota();
  pbLuminaria->update();
}

int32_t TFrameRotuloBase::ObtenPosicionRotulo() const { return copia_ ? copia_->carasConRotulo : 0; }
int32_t TFrameRotuloBase::ObtenCarasFijasRotulo() const { return copia_ ? copia_->carasFijas : 0; }
// The table belongs with the current copy; ask again after PonProducto instead of keeping the
// pointer.
TablaCarasRotulo *TFrameRotuloBase::ObtenTablaCarasRotulo() const {
  return copia_ ? copia_->tablaRotulos : nullptr;
}
double TFrameRotuloBase::ObtenAnguloBeta() const { return copia_ ? copia_->beta : 0.0; }
int32_t TFrameRotuloBase::ObtenLadoMenorDibujo() const {
  return std::min(pbLuminaria->width(), pbLuminaria->height());
}

int32_t TFrameRotuloBase::ObtenCarasEnPunto(int32_t x, int32_t y) const {
  // Slots can overlap. Their bits differ, so adding them builds a mask: a point in faces 2 and 8
  // gives 10. No face gives -1, which callers must rule out before testing bits.
  int32_t caras = 0;
  for (const auto &h : huecos_)
    if (h && h->ContienePunto(x, y)) caras += h->ObtenCara();
  return caras ? caras : -1;
}

uint8_t TFrameRotuloBase::ObtenCaraEnPunto(int32_t x, int32_t y, bool conRotulo) const {
  const int32_t caras = ObtenCarasEnPunto(x, y);
  if (caras < 0) return kSinCara;
  // The lowest matching face wins. With mask 10 and a sign just on face 8, conRotulo true returns
  // 8 and false returns 2.
  for (uint8_t bit : kBitsCara)
    if ((caras & bit) && TieneRotuloCara(bit, copia_) == conRotulo) return bit;
  return kSinCara;
}

const HuecoRotulo *TFrameRotuloBase::ObtenHuecoCara(int32_t cara) const {
  // Expects a single face: a mask such as 10 gives null, as does a face without a slot. The slot
  // stays owned by huecos_ and goes at the next PonProducto.
  for (int i = 0; i < 5; ++i)
    if (cara == kBitsCara[i]) return huecos_[static_cast<size_t>(i)].get();
  return nullptr;
}

void TFrameRotuloBase::MuestraNota(int cadena, uint8_t caraNombre) {
  QString texto = Texto(cadena);
  if (NotasConNombre() && caraNombre != kSinCara) {
    const CaraRotulo *cara = copia_ ? ObtenCaraRotulo(copia_, ObtenIndiceCara(caraNombre)) : nullptr;
    // With a sign table, the face's own name is shown, or nothing if it has none; without a table,
    // the text for an unidentified sign.
    const QString nombre =
        copia_ && copia_->tablaRotulos
            ? QString::fromStdString(cara ? cara->nombreRotulo.value_or("") : "")
            : QString::fromUtf8(TextoNombrado("ROTULO_NO_IDENTIFICADO", "(No identificado)"));
    texto = texto + QLatin1Char(' ') + nombre;
  }
  lbNota->setText(texto);
  lbNota->adjustSize();
  // Label and box share the parent pnl, so the box's position is added. In a box 345 px high at
  // the origin the note sits at (8, 325).
  lbNota->move(pbLuminaria->x() + 8, pbLuminaria->y() + pbLuminaria->height() - 20);
  lbNota->show();
  // The box is a sibling and could otherwise cover the note.
  lbNota->raise();
  lbNota->update();
}

void TFrameRotuloBase::OcultaNota() { lbNota->hide(); }

void TFrameRotuloBase::pbLuminariaPaint() {
  // The picture is composed in a bitmap and copied in one step, which avoids flicker. The minimum
  // of 1 keeps the bitmap from having a zero side.
  const int ancho = std::max(1, pbLuminaria->width()), alto = std::max(1, pbLuminaria->height());
  MapaBits mapa(ancho, alto);
  ContextoDispositivo &dc = mapa.Contexto();
  dc.RellenaRectangulo(RECT{0, 0, ancho, alto}, CreaBrochaSolida(RGB(0, 0, 0)));
  if (copia_ && FormVenProductos) {
    GuardaVistaPlano guarda(ObtenPlanoActual());
    AjustaVistaZoom();
    // The product with its faces, the empty ones that may carry a sign included, over its
    // emission vectors; the sign being dragged shows on the face it left.
    if (EsProductoCalculable(copia_)) {
      FormVenProductos->PonLadoMenorMarco(ObtenLadoMenorDibujo());
      FormVenProductos->DibujaCoberturaProducto(dc, copia_, 0x02FFFF80, R2_COPYPEN, true);
    }
    FormVenProductos->PonCaraArrastradaMarco(estadoArrastre_ != ARRASTRE_REPOSO && caraSeleccionada_ != kSinCara
                                                 ? caraSeleccionada_
                                                 : 0);
    FormVenProductos->DibujaProducto(dc, copia_, 0x0222FFFF, R2_COPYPEN, 0, 1);
    // FormVenProductos is a shared window, so the dragged face is cleared before its next drawing.
    FormVenProductos->PonCaraArrastradaMarco(0);
  }
  QPainter pintor(pbLuminaria);
  pintor.drawImage(0, 0, mapa.Datos().imagen);
}

void TFrameRotuloBase::pbLuminariaMouseDown(Qt::MouseButton boton, int32_t x, int32_t y) {
  if (boton != Qt::LeftButton) return;
  // A drag can start just on a face that carries a sign; elsewhere the press leaves the state at
  // rest.
  const uint8_t cara = ObtenCaraEnPunto(x, y, true);
  if (cara == kSinCara) return;
  // Not moving yet: a press and release without a move in between leaves the sign where it is,
  // because the release acts on ARRASTRE_MOVIENDO alone.
  estadoArrastre_ = ARRASTRE_SELECCIONADO;
  caraSeleccionada_ = cara;
  MuestraNota(1256, cara);
  pbLuminaria->update();
}

void TFrameRotuloBase::pbLuminariaMouseMove(int32_t x, int32_t y) {
  const int32_t caras = ObtenCarasEnPunto(x, y);
  switch (estadoArrastre_) {
  case ARRASTRE_SELECCIONADO:
    pbLuminaria->setCursor(caras > 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // The first move starts the real drag. The repaint is asked for here and not on later moves,
    // since just the cursor and the note change after this.
    estadoArrastre_ = ARRASTRE_MOVIENDO;
    MuestraNota(1253, caraSeleccionada_);
    pbLuminaria->update();
    break;
  case ARRASTRE_MOVIENDO: {
    // A drop needs one clear target, so a point where two faces overlap shows the forbidden
    // cursor.
    const bool una = caras > 0 && CuentaCarasMascara(caras) == 1;
    pbLuminaria->setCursor(una ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    MuestraNota(1253, caraSeleccionada_);
    break;
  }
  default:
    if (caras < 0) {
      OcultaNota();
    } else {
      // With no drag in course, the note tells a face that has a sign from one that is merely free
      // to take it.
      const uint8_t conRotulo = ObtenCaraEnPunto(x, y, true);
      if (conRotulo == kSinCara)
        MuestraNota(1255, kSinCara);
      else
        MuestraNota(1254, conRotulo);
    }
    break;
  }
}

void TFrameRotuloBase::PreguntaGiro() {
  const int respuesta =
      MuestraCajaMensaje(this, TextoCadena(1252), TextoCadena(307), MB_YESNOCANCEL | MB_ICONQUESTION);
  // The copy is tested after the question because the message box runs its own event loop, in
  // which the copy may change.
  if (respuesta != IDYES || !copia_) return;
  const double pi = std::numbers::pi;
  double beta = copia_->beta;
  // Adds half a turn and keeps an angle from 0 to 2 pi in that range: 1.0 becomes 4.14 and 3.5
  // becomes 0.36. EsIgual treats a value just under pi as pi, and the tiny remainder, perhaps
  // negative, is then set to exactly 0.
  beta = (beta > pi || EsIgual(beta, pi)) ? beta - pi : beta + pi;
  if (EsIgual(beta, 0.0)) beta = 0.0;
  copia_->beta = beta;
  PonProducto(copia_);
}

void TFrameRotuloBase::pbLuminariaMouseUp(Qt::MouseButton, int32_t x, int32_t y) {
  const int32_t destino = ObtenCarasEnPunto(x, y);
  if (estadoArrastre_ == ARRASTRE_MOVIENDO && destino > 0 && copia_) {
    // Taken before the state is reset below. The calls that follow replace copia_, so no pointer
    // into the old copy may be used after them.
    const uint8_t origen = caraSeleccionada_;
    switch (ValidaMovimientoRotulo(copia_, origen, destino)) {
    case MOVIMIENTO_ROTULO_PERMITIDO: MueveRotulo(origen, static_cast<uint8_t>(destino)); break;
    case MOVIMIENTO_ROTULO_PROHIBIDO:
      // Between opposite faces, turning the product by half a turn brings the sign to the other
      // side, so that is offered when the move itself is forbidden.
      if (EsParOpuesto(origen, destino)) PreguntaGiro();
      break;
    default: break;
    }
  }
  // Runs for a refused or missed drop as well, so no release handled here leaves a drag half done.
  estadoArrastre_ = ARRASTRE_REPOSO;
  caraSeleccionada_ = kSinCara;
  pbLuminaria->unsetCursor();
  OcultaNota();
  pbLuminaria->update();
}

void TFrameRotuloBase::IntercambiaRotulos(uint8_t desde, uint8_t hasta) {
  if (!copia_) return;
  // Signs and fixed marks are read before the first removal, which would change the answers.
  const bool desdeCon = TieneRotuloCara(desde, copia_), hastaCon = TieneRotuloCara(hasta, copia_);
  const bool desdeFijo = EsRotuloFijoCara(copia_, desde), hastaFijo = EsRotuloFijoCara(copia_, hasta);
  const int iDesde = ObtenIndiceCara(desde), iHasta = ObtenIndiceCara(hasta);
  // An index outside the table ends here, before the copy has been touched.
  if (iDesde >= kNumCarasRotulo || iHasta >= kNumCarasRotulo) return;
  // The removals below empty the entries, so the signs are put back from this copy of the table,
  // which is freed at the end.
  TablaCarasRotulo *tabla = CopiaTablaCarasRotulo(copia_->tablaRotulos);
  QuitaRotuloCara(copia_, iDesde);
  if (hastaCon) QuitaRotuloCara(copia_, iHasta);
  const auto pon = [&](int indiceFuente, int indiceDestino, bool fijo) {
    const CaraRotulo *fuente = tabla ? &tabla->caras[indiceFuente] : nullptr;
    // Without a table the code is -1. If setting the sign leaves the new entry without a name, the
    // old name is carried over.
    PonRotuloCara(copia_, fuente ? fuente->codigoRotulo : -1, indiceDestino, fijo ? 1 : 0);
    CaraRotulo *nueva = ObtenCaraRotulo(copia_, indiceDestino);
    if (nueva && !nueva->nombreRotulo && fuente) nueva->nombreRotulo = fuente->nombreRotulo;
  };
  // The fixed mark travels with its sign: with a fixed A on face 2 and a loose B on face 4, B ends
  // loose on 2 and A fixed on 4. An empty target makes this a plain move.
  if (hastaCon) pon(iHasta, iDesde, hastaFijo);
  if (desdeCon) pon(iDesde, iHasta, desdeFijo);
  if (tabla) LiberaTablaCarasRotulo(tabla);
  PonProducto(copia_);
}

// ---------------------------------------------------------------- twins

void TFrameGestPictRotulo::CreaHuecosRotulo() {
  // The panel geometry comes from the products window; without it there are no slots and so
  // nothing to drag.
  if (!FormVenProductos || !copia_) return;
  for (int i = 0; i < 5; ++i) {
    const uint8_t bit = kBitsCara[i];
    if (!EsCaraPosibleRotulo(bit, copia_)) continue;
    int32_t anclaje = 0;
    Punto esquina{0, 0};
    double largo = 0, ancho = 0, direccion = 0;
    // A face whose panel cannot be worked out keeps an empty slot and does not react to the mouse.
    if (!FormVenProductos->CalculaPanelRotulo(copia_, bit, &anclaje, &esquina, &largo, &ancho, &direccion, 0))
      continue;
    huecos_[static_cast<size_t>(i)] = std::make_unique<HuecoRotulo>(bit, esquina, largo, ancho, direccion);
  }
}

void TFrameGestRotulo::CreaHuecosRotulo() {
  if (!copia_) return;
  double angulos[6] = {};
  // Static helpers, so these slots do not need the products window to be open.
  TFormVenProductos::CalculaAngulosCaras(copia_, angulos);
  const Plano *plano = ObtenPlanoActual();
  for (int i = 0; i < 5; ++i) {
    const uint8_t bit = kBitsCara[i];
    if (!EsCaraPosibleRotulo(bit, copia_)) continue;
    Punto contorno[5];
    if (!TFormVenProductos::CalculaPoligonoRotulo(copia_, contorno, 1, bit)) continue;
    POINT pixeles[5];
    for (int k = 0; k < 5; ++k)
      pixeles[k] = {PasaXPlanoAPantalla(plano, contorno[k].x), PasaYPlanoAPantalla(plano, contorno[k].y)};
    // The slot takes degrees: an angle of pi / 2 is passed as 90.
    huecos_[static_cast<size_t>(i)] =
        std::make_unique<HuecoRotulo>(pixeles, bit, angulos[i] * 180.0 / std::numbers::pi);
  }
}

void TFrameGestRotulo::MueveRotulo(uint8_t desde, uint8_t hasta) {
  // With catalogue sign tables the entries change places; otherwise a sign is no more than a bit
  // in the mask, and that bit is moved.
  if (UsaTablasSennalizacionCatalogo())
    IntercambiaRotulos(desde, hasta);
  else
    MueveRotuloNumero(desde, hasta);
}

void TFrameGestRotulo::MueveRotuloNumero(uint8_t desde, uint8_t hasta) {
  // No swap in this mode: the source must carry a sign and the target must be free, or nothing
  // happens.
  if (!copia_ || !TieneRotuloCara(desde, copia_) || TieneRotuloCara(hasta, copia_)) return;
  if (CuentaCarasMascara(hasta) != 1) return;
  // Clears the old face and sets the new one: with signs on 2 and 8 the mask is 10, and moving 2
  // to 4 gives 8 | 4 = 12.
  copia_->carasConRotulo = static_cast<uint16_t>((copia_->carasConRotulo & ~desde) | hasta);
  PonProducto(copia_);
}
