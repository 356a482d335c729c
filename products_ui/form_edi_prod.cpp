/*
 * Edits one placed product in its fields and in a sign frame where the mouse can turn it.
 * MuestraDatosProducto fills everything from the product; leaving an angle field checks it and
 * sends a scratch copy to the frame through ActualizaDatosRotulos, while a mouse release in the
 * frame comes back to the beta field through SigueBetaFrame. conPictogramas_ selects which of two
 * frames takes part, and nombreSustituta_ with codigoSustituta_, when set, stand in for the
 * product's own reference. The product itself changes only in BitBtnAceptarClick, which saves it
 * and puts the old values back if saving fails.
 */
#include "products_ui/form_edi_prod.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/avisos_usuario.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/numero_decimal.h"
#include "core/producto_colocado.h"
#include "core/protege_manejador.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "products_ui/form_gest_rotulo.h"
#include "products_ui/form_info_angulos.h"
#include "products_ui/frame_gest_rotulo.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

namespace {

// Products keep angles in radians and the fields show degrees. The factors are each other's
// reciprocal to the digits given: 90 in a field becomes 90 * 0.01745329 = 1.5708 rad.
constexpr double kGradosPorRadianProducto = 57.2957795131;
constexpr double kRadianesPorGradoProducto = 0.01745329251993791;

// The number the edit holds, read as every typed number is (a comma as a full stop); false, and
// nothing written, for any other text.
bool LeeNumero(const QLineEdit *edit, double *valor) {
  const std::optional<double> v = LeeNumeroCampo(edit->text().toStdString());
  if (v) *valor = *v;
  return v.has_value();
}

QString Formato(const char *patron, double valor) { return QString::fromStdString(FormateaC(patron, valor)); }

// Searches with local copies, so callers can pass a product's constant fields and nothing the
// search does to its arguments reaches the product.
ReferenciaCatalogo *BuscaReferenciaDe(const std::optional<std::string> &codigo,
                                      const std::optional<std::string> &nombre) {
  std::optional<std::string> c = codigo, n = nombre;
  return BuscaReferencia(c, n);
}

// A missing entry or no working catalogue counts as foreign, which shows the name in red and can
// disable the data sheet.
bool EsDelCatalogoTrabajo(const ReferenciaCatalogo *r) {
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  return r && trabajo && IgualSinMayusculas(r->Catalogo, trabajo);
}

// The schematic of a product type: a small drawing of the body seen from the side.
QPixmap EsquemaTipo(int tipo) {
  // The same 50 by 18 pixels as the fixed size of imgProducto, so the drawing fills the label
  // without scaling.
  QPixmap imagen(50, 18);
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  p.setPen(Qt::black);
  // MuestraDatosProducto passes -1 when the catalogue has no entry for the reference, and that
  // ends in the default drawing.
  switch (tipo) {
  case 0:
  case 3:
  case 5: // ESQUEMALUMINARIA: a luminaire body with its diffuser
    p.setBrush(QColor(255, 255, 34));
    p.drawRect(8, 4, 34, 9);
    p.drawLine(12, 13, 38, 13);
    break;
  case 1: // ESQUEMASOLOUBICABLE: a cross
    p.drawLine(18, 2, 32, 16);
    p.drawLine(18, 16, 32, 2);
    break;
  case 4: // ESQUEMABALIZA: a disc
    p.setBrush(QColor(255, 255, 34));
    p.drawEllipse(18, 2, 14, 14);
    break;
  default: // ESQUEMADESCONOCIDO: a square with a question mark
    p.drawRect(17, 1, 16, 16);
    p.drawText(QRect(17, 1, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    break;
  }
  return imagen;
}

} // namespace

// producto may be null; ObtenProductoEditado then supplies the current product of the products
// window.
TFormEdiProd::TFormEdiProd(QWidget *propietario, ProductoColocado *producto)
    : QDialog(propietario), producto_(producto) {
  QFont fuente(QStringLiteral("Verdana"), 8);
  fuente.setBold(true);
  setFont(fuente);
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  gbReferencia = new QGroupBox(this);
  imgProducto = new QLabel(gbReferencia);
  imgProducto->setFixedSize(50, 18);
  lbRef = new QLabel(gbReferencia);
  lbRef->setWordWrap(true);
  btCambiarRef = new QPushButton(gbReferencia);
  // Replacing the reference needs the products list window, which this editor does not open.
  btCambiarRef->setEnabled(false);
  bitbtFicha = new QPushButton(QStringLiteral("i"), gbReferencia);
  bitbtFicha->setFixedSize(28, 26);
  auto *ref = new QGridLayout(gbReferencia);
  ref->addWidget(imgProducto, 0, 0);
  ref->addWidget(lbRef, 0, 1, 1, 2);
  ref->addWidget(btCambiarRef, 1, 1);
  ref->addWidget(bitbtFicha, 1, 2, Qt::AlignRight);
  ref->setColumnStretch(1, 1);

  // Makes one row: title, edit, unit. The event filter is what lets eventFilter see the field lose
  // the focus and check it. The widgets start as children of the dialog, and the grid hands them
  // to its group box when they are added.
  const auto campo = [this](QGridLayout *rejilla, int fila, const QString &titulo, QLineEdit **edit,
                            const QString &unidad, QLabel **etiqueta = nullptr) {
    auto *l = new QLabel(titulo, this);
    if (etiqueta) *etiqueta = l;
    *edit = new QLineEdit(this);
    (*edit)->setMaximumWidth(90);
    (*edit)->installEventFilter(this);
    rejilla->addWidget(l, fila, 0, Qt::AlignRight);
    rejilla->addWidget(*edit, fila, 1);
    rejilla->addWidget(new QLabel(unidad, this), fila, 2);
  };
  gbPosicion = new QGroupBox(this);
  auto *pos = new QGridLayout(gbPosicion);
  QLabel *lbZTitulo = nullptr;
  campo(pos, 0, QStringLiteral("x :"), &edX, QStringLiteral("m."));
  campo(pos, 1, QStringLiteral("y :"), &edY, QStringLiteral("m."));
  campo(pos, 2, Texto(595), &edZ, QStringLiteral("m."), &lbZTitulo);
  gbOrientacion = new QGroupBox(this);
  auto *ori = new QGridLayout(gbOrientacion);
  // Greek letters for gamma, alpha and beta.
  campo(ori, 0, QStringLiteral("γ :"), &edGamma, QStringLiteral("º"));
  campo(ori, 1, QStringLiteral("α (0 - 90) :"), &edAlfa, QStringLiteral("º"));
  campo(ori, 2, QStringLiteral("β :"), &edBeta, QStringLiteral("º"));
  spbtAyuda = new QToolButton(gbOrientacion);
  spbtAyuda->setText(QStringLiteral("?"));
  spbtAyuda->setCursor(Qt::WhatsThisCursor);
  ori->addWidget(spbtAyuda, 0, 3);

  chbCentralizada = new QCheckBox(this);
  chbTramo = new QCheckBox(this);
  chbRotulo = new QCheckBox(this);

  gbMoverRotulo = new QGroupBox(this);
  gbMoverRotulo->setFixedSize(353, 375);
  // Tracking delivers mouse moves with no button pressed; without it the explanation would not
  // appear on merely pointing at the icon.
  gbMoverRotulo->setMouseTracking(true);
  gbMoverRotulo->installEventFilter(this);
  imgRotAyuda = new QLabel(gbMoverRotulo);
  imgRotAyuda->setFixedSize(20, 20);
  imgRotAyuda->setAlignment(Qt::AlignCenter);
  imgRotAyuda->setText(QStringLiteral("?"));
  imgRotAyuda->setStyleSheet(
      QStringLiteral("background: rgb(0, 0, 160); color: white; border-radius: 10px;"));
  // Inside the 353 wide box the icon spans x 327 to 346, six pixels short of the right edge.
  imgRotAyuda->move(353 - 26, 2);
  imgRotAyuda->setMouseTracking(true);
  imgRotAyuda->installEventFilter(this);
  frameGestRotulo = new TFrameGestRotulo(gbMoverRotulo);
  frameGestPictRotulo1 = new TFrameGestPictRotulo(gbMoverRotulo);
  // Both frames take the same rectangle, so just one may be visible at a time;
  // MuestraDatosProducto sees to that.
  frameGestRotulo->setGeometry(8, 26, 337, 337);
  frameGestPictRotulo1->setGeometry(8, 26, 337, 337);
  lbExplicacion = new QLabel(gbMoverRotulo);
  lbExplicacion->setWordWrap(true);
  // It covers y 330 to 363, over the lower part of the frames, which end at 362. That is why it
  // starts hidden and is raised whenever it is shown.
  lbExplicacion->setGeometry(8, 330, 337, 34);
  lbExplicacion->setStyleSheet(QStringLiteral("background: rgb(255, 255, 225); color: black;"));
  lbExplicacion->setMouseTracking(true);
  lbExplicacion->installEventFilter(this);
  lbExplicacion->hide();
  imgRotAyuda->raise();
  // The release comes to the dialog first, which passes it to the frame and then reads the new
  // beta; connecting the frame alone would leave edBeta behind.
  frameGestRotulo->alSoltarRaton = [this](Qt::MouseButton b, int32_t x, int32_t y) {
    frameGestRotulopbLuminariaMouseUp(b, x, y);
  };
  frameGestPictRotulo1->alSoltarRaton = [this](Qt::MouseButton b, int32_t x, int32_t y) {
    frameGestPictRotulo1pbLuminariaMouseUp(b, x, y);
  };

  BitBtnAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  BitBtnCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  // Auto-default would make Enter click whichever of these buttons has the focus, Cancel included;
  // keyPressEvent treats Enter as accepting.
  BitBtnAceptar->setAutoDefault(false);
  BitBtnCancelar->setAutoDefault(false);

  auto *casillas = new QVBoxLayout;
  casillas->addWidget(chbCentralizada);
  casillas->addWidget(chbTramo);
  casillas->addWidget(chbRotulo);
  casillas->addStretch(1);
  auto *medio = new QHBoxLayout;
  medio->addWidget(gbPosicion);
  medio->addWidget(gbOrientacion);
  auto *bajo = new QHBoxLayout;
  bajo->addLayout(casillas);
  bajo->addWidget(gbMoverRotulo);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BitBtnAceptar);
  botones->addWidget(BitBtnCancelar);
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(gbReferencia);
  todo->addLayout(medio);
  todo->addLayout(bajo);
  todo->addLayout(botones);
  resize(469, 721);

  connect(BitBtnAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { BitBtnAceptarClick(); }));
  connect(BitBtnCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { BitBtnCancelarClick(); }));
  connect(bitbtFicha, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtFichaClick(); }));
  connect(spbtAyuda, &QToolButton::clicked, this, ManejadorProtegido(this, [this] { spbtAyudaClick(); }));
  connect(chbRotulo, &QCheckBox::clicked, this, ManejadorProtegido(this, [this] { chbRotuloClick(); }));
  // Last, because it writes captions and product data into the widgets and frames made above.
  FormCreate();
}

// Asked anew by each handler, not stored: without a product of its own the dialog works on
// whatever is current in the products window, and callers must cope with null.
ProductoColocado *TFormEdiProd::ObtenProductoEditado() const {
  if (producto_) return producto_;
  return FormVenProductos ? FormVenProductos->ObtenProductoActual() : nullptr;
}

// The casts give both branches one type, since the conditional operator cannot join pointers to
// two sibling classes.
TFrameRotuloBase *TFormEdiProd::ObtenFrameEnUso() const {
  return conPictogramas_ ? static_cast<TFrameRotuloBase *>(frameGestPictRotulo1)
                         : static_cast<TFrameRotuloBase *>(frameGestRotulo);
}

void TFormEdiProd::FormCreate() {
  setWindowTitle(Texto(588));
  gbReferencia->setTitle(Texto(589));
  btCambiarRef->setText(Texto(590));
  bitbtFicha->setToolTip(Texto(598));
  gbPosicion->setTitle(Texto(594));
  gbOrientacion->setTitle(Texto(596));
  spbtAyuda->setToolTip(Texto(599));
  chbCentralizada->setText(Texto(592));
  chbTramo->setText(Texto(593));
  chbRotulo->setText(Texto(591));
  gbMoverRotulo->setToolTip(Texto(1244));
  lbExplicacion->setText(Texto(1248));
  BitBtnAceptar->setToolTip(Texto(486));
  BitBtnCancelar->setToolTip(Texto(488));
  MuestraDatosProducto();
}

void TFormEdiProd::MuestraEsquema(int tipo) { imgProducto->setPixmap(EsquemaTipo(tipo)); }

void TFormEdiProd::MuestraDatosProducto() {
  ProductoColocado *p = ObtenProductoEditado();
  if (!p) return;
  const ReferenciaCatalogo *r = BuscaReferenciaDe(p->codigoReferencia, p->referencia);
  lbRef->setText(QString::fromStdString(p->referencia.value_or("")));
  const bool deTrabajo = EsDelCatalogoTrabajo(r);
  QPalette paleta = lbRef->palette();
  paleta.setColor(QPalette::WindowText, deTrabajo ? Qt::black : QColor(255, 0, 0));
  lbRef->setPalette(paleta);
  lbRef->setToolTip(deTrabajo ? QString() : Texto(1100));
  MuestraEsquema(r ? r->TipoDpOrbel : -1);
  chbTramo->setEnabled(false);
  chbTramo->setChecked(false);
  chbRotulo->setChecked(p->numRotulos != 0);
  // The user may add or remove the sign only when the product carries exactly one and its
  // reference declares none. With a reference that declares 1 the box stays ticked and locked.
  chbRotulo->setEnabled(p->numRotulos == 1 && r && ObtenNumRotulosReferencia(r) == 0);

  // Decided before ObtenFrameEnUso is called, since that reads conPictogramas_; in the other order
  // the product could go to the hidden frame.
  conPictogramas_ = ObtenGestorSennalizacion().HaySennalizacion();
  frameGestPictRotulo1->setVisible(conPictogramas_);
  frameGestRotulo->setVisible(!conPictogramas_);
  ObtenFrameEnUso()->PonProducto(p);
  imgRotAyuda->setVisible(chbRotulo->isChecked());
  gbMoverRotulo->setTitle(chbRotulo->isChecked() ? Texto(1243) : QString());

  chbCentralizada->setChecked(p->centralizada != 0);
  chbCentralizada->setEnabled(r && r->TipoDpOrbel == 5);
  // Accepting reads these texts back, so the stored value is the rounded one: x = 1.236 shows as
  // 1.24, and 1.24 is saved even if the field was not touched.
  edX->setText(Formato("%4.2lf", p->x));
  edY->setText(Formato("%4.2lf", p->y));
  edZ->setText(Formato("%4.2lf", p->z));
  const char *codigo = p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr;
  const bool luminaria = EsReferenciaLuminaria(codigo, p->referencia ? p->referencia->c_str() : nullptr);
  if (luminaria) {
    edAlfa->setText(Formato("%4.1lf", p->alfa * kGradosPorRadianProducto));
    edBeta->setText(Formato("%4.1lf", p->beta * kGradosPorRadianProducto));
    edGamma->setText(Formato("%4.1lf", p->gamma * kGradosPorRadianProducto));
    gbOrientacion->setToolTip(QString());
  } else {
    // A product that is not a luminaire has no angles to edit: the fields hold a fixed text and
    // are disabled, so both eventFilter and BitBtnAceptarClick look at isEnabled before checking
    // them.
    for (QLineEdit *e : {edAlfa, edBeta, edGamma}) e->setText(QString::fromLatin1(kAnguloNoOrientable));
    gbOrientacion->setToolTip(Texto(597));
  }
  for (QLineEdit *e : {edAlfa, edBeta, edGamma}) e->setEnabled(luminaria);

  // The link is refreshed before its state is read. Then there are three cases: no catalogue,
  // button off; a new-style one, on only for its own references; otherwise on, even for a
  // reference that was not found.
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  if (!EsCatalogoDisponible())
    bitbtFicha->setEnabled(false);
  else if (EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()))
    bitbtFicha->setEnabled(deTrabajo);
  else
    bitbtFicha->setEnabled(true);
}

// On unreadable text it shows the field's own message, returns the focus with the text selected
// and gives false. A good angle also refreshes the sign preview; a good coordinate does not, but
// the next refresh reads it too.
bool TFormEdiProd::CompruebaCampo(QLineEdit *edit, int cadena, bool esAngulo) {
  double valor = 0;
  if (!LeeNumero(edit, &valor)) {
    (void)MuestraCajaMensaje(this, TextoCadena(cadena), TextoCadena(21),
                             MB_OK | MB_ICONEXCLAMATION); // an OK box: nothing to choose
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  if (esAngulo) ActualizaDatosRotulos();
  return true;
}

bool TFormEdiProd::edXExit() { return CompruebaCampo(edX, 573, false); }
bool TFormEdiProd::edYExit() { return CompruebaCampo(edY, 574, false); }
bool TFormEdiProd::edZExit() { return CompruebaCampo(edZ, 576, false); }
bool TFormEdiProd::edGammaExit() { return CompruebaCampo(edGamma, 1245, true); }
bool TFormEdiProd::edAlfaExit() { return CompruebaCampo(edAlfa, 1247, true); }
bool TFormEdiProd::edBetaExit() { return CompruebaCampo(edBeta, 1246, true); }

void TFormEdiProd::chbRotuloClick() {
  if (!chbRotulo->isEnabled()) return;
  imgRotAyuda->setVisible(chbRotulo->isChecked());
  gbMoverRotulo->setTitle(chbRotulo->isChecked() ? Texto(1243) : QString());
  ActualizaDatosRotulos();
}

// Previews the fields on a copy, so cancelling has nothing to undo. Does nothing while the sign
// box is not visible, as during construction.
void TFormEdiProd::ActualizaDatosRotulos() {
  ProductoColocado *actual = ObtenProductoEditado();
  if (!actual || !gbMoverRotulo->isVisible()) return;
  ProductoColocado *copia = CopiaProductoColocado(actual);
  if (!copia) return;
  if (nombreSustituta_) {
    copia->referencia = nombreSustituta_;
    copia->codigoReferencia = codigoSustituta_;
  }
  // A field that cannot be read leaves the product's own value in the copy, so a half-typed number
  // does not spoil the preview.
  double v = 0;
  if (LeeNumero(edX, &v)) copia->x = v;
  if (LeeNumero(edY, &v)) copia->y = v;
  if (LeeNumero(edZ, &v)) copia->z = v;
  if (LeeNumero(edAlfa, &v)) copia->alfa = v * kRadianesPorGradoProducto;
  if (LeeNumero(edBeta, &v)) copia->beta = v * kRadianesPorGradoProducto;
  if (LeeNumero(edGamma, &v)) copia->gamma = v * kRadianesPorGradoProducto;
  TFrameRotuloBase *frame = ObtenFrameEnUso();
  // The face choices made in the frame are not in the product yet; they are carried into the copy
  // so that handing it back to the frame does not lose them.
  copia->carasConRotulo = static_cast<uint16_t>(frame->ObtenPosicionRotulo());
  copia->carasFijas = static_cast<uint16_t>(frame->ObtenCarasFijasRotulo());
  if (copia->tablaRotulos) LiberaTablaCarasRotulo(copia->tablaRotulos);
  // The frame's table is duplicated because the copy is released at the end together with its
  // table, and the frame goes on using its own.
  copia->tablaRotulos = CopiaTablaCarasRotulo(frame->ObtenTablaCarasRotulo());
  const ReferenciaCatalogo *r = BuscaReferenciaDe(copia->codigoReferencia, copia->referencia);
  if (r) copia->tipo = static_cast<uint16_t>(r->TipoDpOrbel);
  if (nombreSustituta_ && r) {
    copia->carasPosibles = ObtenPosiblePosicionRotulo(r);
    // A substitute that names no possible face while the product has one sign gets the value 1, so
    // the sign still has somewhere to go.
    if (copia->carasPosibles == 0 && copia->numRotulos == 1) copia->carasPosibles = 1;
    copia->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(r);
    copia->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(r);
  }
  // The same condition that enables chbRotulo: only an optional sign follows the tick, and the
  // faces are then fitted to the new count.
  if (copia->numRotulos == 1 && r && ObtenNumRotulosReferencia(r) == 0) {
    copia->numRotulos = chbRotulo->isChecked() ? 1 : 0;
    (void)AjustaCarasRotulos(copia); // the preview shows whatever fitting gives
  }
  // The copy is freed right after this, so PonProducto has to take what it needs during the call.
  frame->PonProducto(copia);
  LiberaProductoColocado(copia);
}

void TFormEdiProd::SigueBetaFrame() {
  const double betaFrame = ObtenFrameEnUso()->ObtenAnguloBeta();
  double grados = 0;
  // Rewrites the field only when it is unreadable or differs from the frame. With "45.0" in the
  // field and the frame turned to 0.7941 rad, the text becomes "45.5".
  if (!LeeNumero(edBeta, &grados) || grados * kRadianesPorGradoProducto != betaFrame) {
    edBeta->setText(Formato("%4.1lf", betaFrame * kGradosPorRadianProducto));
    edBeta->update();
  }
}

void TFormEdiProd::frameGestRotulopbLuminariaMouseUp(Qt::MouseButton boton, int x, int y) {
  // The frame must handle the release before its beta is read, or the field would get the angle
  // from before the turn.
  frameGestRotulo->pbLuminariaMouseUp(boton, x, y);
  SigueBetaFrame();
}

void TFormEdiProd::frameGestPictRotulo1pbLuminariaMouseUp(Qt::MouseButton boton, int x, int y) {
  frameGestPictRotulo1->pbLuminariaMouseUp(boton, x, y);
  SigueBetaFrame();
}

void TFormEdiProd::BitBtnAceptarClick() {
  ProductoColocado *p = ObtenProductoEditado();
  if (!p) return;
  // Code and name are taken from the same source: a substitute without a code gives no code, not
  // the old product's.
  const std::optional<std::string> codigo = nombreSustituta_ ? codigoSustituta_ : p->codigoReferencia;
  const std::optional<std::string> nombre = nombreSustituta_ ? nombreSustituta_ : p->referencia;
  const ReferenciaCatalogo *r = BuscaReferenciaDe(codigo, nombre);
  if (!r) return; // the dialog stays open, nothing changed
  // A value the fields refuse (its message shown, the field focused) keeps the dialog open with
  // nothing changed, as leaving the field does.
  if (!edXExit() || !edYExit() || !edZExit()) return;
  // Disabled angle fields hold no number to check, and checking them would keep such a product
  // from ever being accepted.
  if ((edGamma->isEnabled() && !edGammaExit()) || (edAlfa->isEnabled() && !edAlfaExit()) ||
      (edBeta->isEnabled() && !edBetaExit()))
    return;
  // Taken before the first write to the product, as it is what a failed save restores; without a
  // copy nothing is changed.
  ProductoColocado *guardada = CopiaProductoColocado(p);
  if (!guardada) return;

  double v = 0;
  if (LeeNumero(edX, &v)) p->x = v;
  if (LeeNumero(edY, &v)) p->y = v;
  if (LeeNumero(edZ, &v)) p->z = v;
  if (LeeNumero(edAlfa, &v)) p->alfa = v * kRadianesPorGradoProducto;
  if (LeeNumero(edBeta, &v)) p->beta = v * kRadianesPorGradoProducto;
  if (LeeNumero(edGamma, &v)) p->gamma = v * kRadianesPorGradoProducto;
  if (chbRotulo->isChecked()) {
    // A reference that declares signs sets the count; one that declares 0 leaves the count as it
    // is. So an optional sign keeps its 1 when ticked and drops to 0 when not.
    const int32_t n = ObtenNumRotulosReferencia(r);
    if (n != 0) p->numRotulos = static_cast<int16_t>(n);
  } else {
    p->numRotulos = 0;
  }
  TFrameRotuloBase *frame = ObtenFrameEnUso();
  p->carasConRotulo = p->numRotulos != 0 ? static_cast<uint16_t>(frame->ObtenPosicionRotulo()) : 0;
  if (conPictogramas_ || UsaTablasSennalizacionCatalogo()) {
    // Copied before the product's table is freed, so the order holds even if the frame were
    // showing that very table.
    TablaCarasRotulo *tabla = CopiaTablaCarasRotulo(frame->ObtenTablaCarasRotulo());
    if (p->tablaRotulos) LiberaTablaCarasRotulo(p->tablaRotulos);
    p->tablaRotulos = tabla;
  }
  p->carasFijas = static_cast<uint16_t>(frame->ObtenCarasFijasRotulo());
  const uint8_t posibles = ObtenPosiblePosicionRotulo(r);
  // No possible faces for a product that has signs keeps the earlier value: 0 with one sign
  // changes nothing, 0 without signs stores 0.
  if (!(posibles == 0 && p->numRotulos > 0)) p->carasPosibles = posibles;
  p->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(r);
  p->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(r);
  p->centralizada = chbCentralizada->isChecked() ? 1 : 0;
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);

  // The two ways of saving report success differently: CambiaReferenciaProducto with 0,
  // ActualizaLuminariaColocada with 1. Only a failure of the second shows the database message
  // here.
  bool fallo = false, falloBase = false;
  if (nombreSustituta_) {
    fallo = !FormVenProductos ||
            FormVenProductos->CambiaReferenciaProducto(
                p, codigoSustituta_ ? codigoSustituta_->c_str() : nullptr, nombreSustituta_->c_str()) != 0;
  } else {
    falloBase = !ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(p, ObtenPlanoActual()) != 1;
    fallo = falloBase;
  }
  if (fallo) {
    // Every value back from the kept copy; the copy's table becomes the product's.
    if (p->tablaRotulos) LiberaTablaCarasRotulo(p->tablaRotulos);
    *p = *guardada;
    // The assignment above copied the pointer as well; clearing it here stops the release of the
    // copy from freeing the table the product now uses.
    guardada->tablaRotulos = nullptr;
    LiberaProductoColocado(guardada);
    // Clears the result without closing: the dialog stays open with the user's entries still in
    // the fields.
    setResult(0);
    if (falloBase)
      (void)MuestraCajaMensaje(this, TextoFalloBaseDatosTemporal(ObtenDirTemporal()), TextoCadena(21),
                               MB_OK | MB_ICONEXCLAMATION); // an OK box
    return;
  }
  LiberaProductoColocado(guardada);
  done(1);
  if (FormVenProductos) {
    FormVenProductos->ActualizaVista();
    if (const Trazador *trazador = FormVenProductos->ObtenTrazador()) {
      // The position check is asked for products that take part in the calculation or carry signs.
      // By now the product is saved and the dialog closed, so a warning informs and does not undo
      // the placement.
      const bool comprueba = EsProductoCalculable(p) || p->numRotulos > 0;
      const int32_t estado = trazador->EstaFueraDeRecintos(p->x, p->y, comprueba);
      if (estado == 1) {
        const std::optional<std::string> aviso = ObtenAvisoColocacionProducto(p, 1, p->z);
        if (aviso)
          (void)MuestraCajaMensaje(FormVenProductos, *aviso, TextoCadena(67),
                                   MB_OK | MB_ICONEXCLAMATION); // an OK box
      }
    }
  }
}

void TFormEdiProd::BitBtnCancelarClick() { done(2); }
// Closing by the title bar comes here, so it gives 2, as the cancel button does.
void TFormEdiProd::reject() { done(2); }

void TFormEdiProd::bitbtFichaClick() {
  ProductoColocado *p = ObtenProductoEditado();
  bool envia = true;
  // Opens the catalogue only when its window is missing. Whether or not the request could be sent,
  // the dialog then closes with 7, without storing the edits.
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo())) envia = AbreCatalogoTrabajo() == ABRE_CATALOGO_OK;
  if (envia && p) {
    const std::optional<std::string> &codigo = nombreSustituta_ ? codigoSustituta_ : p->codigoReferencia;
    const std::optional<std::string> &nombre = nombreSustituta_ ? nombreSustituta_ : p->referencia;
    EnviaVerFicha(codigo ? codigo->c_str() : nullptr, nombre ? nombre->c_str() : nullptr);
  }
  done(7);
}

void TFormEdiProd::spbtAyudaClick() {
  TFormInfoAngulos ayuda(this);
  // Places the help a quarter of the way into this window: at (100, 100) with a frame of 480 by
  // 740 it goes to (220, 285).
  ayuda.move(frameGeometry().topLeft() + QPoint(frameGeometry().width() / 4, frameGeometry().height() / 4));
  ayuda.exec();
}

bool TFormEdiProd::eventFilter(QObject *objeto, QEvent *evento) {
  bool resultado = false;
  // Events are watched and not consumed: resultado stays false, so the answer is that of QDialog
  // and the field or label still gets its event.
  ProtegeManejador(this, [&] {
    if (evento->type() == QEvent::FocusOut) {
      if (objeto == edX) (void)edXExit(); // the message has been shown
      if (objeto == edY) (void)edYExit();
      if (objeto == edZ) (void)edZExit();
      if (objeto == edGamma && edGamma->isEnabled()) (void)edGammaExit();
      if (objeto == edAlfa && edAlfa->isEnabled()) (void)edAlfaExit();
      if (objeto == edBeta && edBeta->isEnabled()) (void)edBetaExit();
    } else if (evento->type() == QEvent::MouseMove) {
      const QPoint punto = static_cast<QMouseEvent *>(evento)->position().toPoint();
      // Pointing at the explanation itself also keeps it up; it disappears when the mouse moves
      // over the box outside the icon.
      if (objeto == imgRotAyuda || objeto == lbExplicacion) {
        lbExplicacion->show();
        lbExplicacion->raise();
        static_cast<QWidget *>(objeto)->setCursor(Qt::WhatsThisCursor);
      } else if (objeto == gbMoverRotulo) {
        // QRect ends one pixel before x + width, so the icon at 327 reaches 346; the adjustment
        // lets 347 count as well. An icon hidden for lack of a sign shows no help.
        const QRect icono = imgRotAyuda->geometry().adjusted(0, 0, 1, 1); // edges included
        const bool dentro = imgRotAyuda->isVisible() && icono.contains(punto);
        lbExplicacion->setVisible(dentro);
        if (dentro) lbExplicacion->raise();
        if (dentro)
          gbMoverRotulo->setCursor(Qt::WhatsThisCursor);
        else
          gbMoverRotulo->unsetCursor();
      }
    }
  });
  return resultado || QDialog::eventFilter(objeto, evento);
}

void TFormEdiProd::keyPressEvent(QKeyEvent *evento) {
  // Enter does not take the focus from the field being typed in, so its check on leaving has not
  // run; BitBtnAceptarClick therefore checks the fields again itself.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    ProtegeManejador(this, [this] { BitBtnAceptarClick(); });
    return;
  }
  if (evento->key() == Qt::Key_Escape) return; // cancelled on release
  QDialog::keyPressEvent(evento);
}

void TFormEdiProd::keyReleaseEvent(QKeyEvent *evento) {
  // The press was swallowed in keyPressEvent, so QDialog does not reject on it and this release is
  // what closes the dialog.
  if (evento->key() == Qt::Key_Escape) {
    ProtegeManejador(this, [this] { BitBtnCancelarClick(); });
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
