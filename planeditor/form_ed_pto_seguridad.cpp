/*
 * Edits a point through a private copy. A field's exit check parses the text, stores the value in
 * the copy and calls MuestraDatos, which recalculates the illuminance and rewrites the widgets
 * from the copy; the two combo boxes follow the same path. The constructor fills the widgets
 * before it connects the handlers. ValidaDatos repeats the position and minimum checks, and
 * bitbtAceptarClick is the step that writes to the real point.
 */
#include "planeditor/form_ed_pto_seguridad.h"

#include "calculation/iluminancia_puntos.h"
#include "core/avisos_usuario.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/protege_manejador.h"
#include "core/puntos_plano.h"
#include "core/tabla_cadenas.h"
#include "core/vector_normal.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "interfaz/estilo_interfaz.h"
#include "planeditor/piezas_editor.h"
#include "interfaz/validacion_salida.h"
#include "planeditor/ventana_activa_plano.h"
#include "interfaz/textos_interfaz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The copy holds the angle in radians and the field shows degrees: 90 typed is stored as 90 *
// 0.0174532925199 = 1.570796, which times 57.2957795131 shows as 90.0 again.
constexpr double kGradosPorRadian = 57.2957795131;
constexpr double kRadianesPorGrado = 0.0174532925199;

// The program's face, not bold even inside a bold group box.
QFont Normal() {
  QFont f = FuentePrograma();
  f.setBold(false);
  return f;
}

QFont Negrita() {
  QFont f = FuentePrograma();
  f.setBold(true);
  return f;
}

// The objective's normal of safety points, vertical or not.
bool EsNormalObjetivoVertical() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  // Without an objective the answer is false, so cbSupPtoSegChange then works as if the
  // objective's normal were not vertical.
  if (!o) return false;
  const VectorNormal n{o->normalPuntosSeguridad[0], o->normalPuntosSeguridad[1], o->normalPuntosSeguridad[2]};
  return NormalEsVertical(&n);
}

// The minimum's placeholder or an empty text: no minimum of the point's own.
bool EsTextoSinMinimo(const QString &texto) {
  // The placeholder written by MuestraDatos is padded with spaces, so it matches only after
  // trimming.
  const QString t = texto.trimmed();
  return t.isEmpty() || t == QStringLiteral("---");
}

} // namespace

// copia_ starts as a copy of the selected point or, with none selected, as a fresh
// PUNTO_SEGURIDAD, so the other methods use it without a null check. It is owned here and freed by
// LiberaPuntoSeguridad, whereas punto_ is only borrowed. punto_ must stay declared before copia_
// in the class, because members are initialised in that order and copia_ reads it.
TFormEdPtoSeguridad::TFormEdPtoSeguridad(QWidget *propietario)
    : TFormEditorObjeto(propietario), punto_(ObtenPuntoSeleccionadoUnico()),
      copia_(punto_ ? CopiaPuntoSeguridad(punto_) : CreaPuntoSeguridad(PUNTO_SEGURIDAD, 0, 0, 0, nullptr),
             &LiberaPuntoSeguridad) {
  // The copy starts from the point's last result, which is what stays on display if the
  // calculation in MuestraDatos fails.
  if (punto_) copia_->iluminanciaCalculada = punto_->iluminanciaCalculada;
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lbTipo = new QLabel(this);
  lbTipo->setFont(Negrita());
  cbTipo = new QComboBox(this);
  gbPosicion = new QGroupBox(this);
  gbPosicion->setFont(Negrita());
  auto *rejillaPos = new QGridLayout(gbPosicion);
  int fila = 0;
  // The tuples carry the addresses of the member pointers, so the loop stores each new label and
  // edit in its field while fila runs through rows 0, 1 and 2.
  for (auto [etiqueta, edit, texto] :
       {std::tuple{&lbX, &edX, "x :"}, std::tuple{&lbY, &edY, "y :"}, std::tuple{&lbH, &edH, "h :"}}) {
    *etiqueta = new QLabel(QString::fromUtf8(texto), gbPosicion);
    *edit = new QLineEdit(gbPosicion);
    AnnadeFilaMetros(rejillaPos, fila++, *etiqueta, *edit);
  }
  gbOrientacion = new QGroupBox(this);
  gbOrientacion->setFont(Negrita());
  cbSupPtoSeg = new QComboBox(gbOrientacion);
  lbGammaTitulo = new QLabel(QStringLiteral("g :"), gbOrientacion);
  edGamma = new QLineEdit(gbOrientacion);
  lbGradosGamma = new QLabel(QStringLiteral("º"), gbOrientacion);
  for (QWidget *w : {static_cast<QWidget *>(cbSupPtoSeg), static_cast<QWidget *>(lbGammaTitulo),
                     static_cast<QWidget *>(edGamma), static_cast<QWidget *>(lbGradosGamma)})
    w->setFont(Normal());
  auto *rejillaOri = new QGridLayout(gbOrientacion);
  rejillaOri->addWidget(cbSupPtoSeg, 0, 0, 1, 3);
  rejillaOri->addWidget(lbGammaTitulo, 1, 0);
  rejillaOri->addWidget(edGamma, 1, 1);
  rejillaOri->addWidget(lbGradosGamma, 1, 2);

  lbLuxMinTit = new QLabel(this);
  edLxMin = new QLineEdit(this);
  lbLxObtenidos = new QLabel(this);
  edLxObtenidos = new QLineEdit(this);
  edLxObtenidos->setReadOnly(true);
  edLxObtenidos->setFocusPolicy(Qt::NoFocus);
  {
    QPalette p = edLxObtenidos->palette();
    p.setColor(QPalette::Base, QColor(227, 227, 227)); // light 3-D face
    edLxObtenidos->setPalette(p);
  }
  edX->setObjectName(QStringLiteral("edX"));
  edY->setObjectName(QStringLiteral("edY"));
  edH->setObjectName(QStringLiteral("edH"));
  edLxMin->setObjectName(QStringLiteral("edLxMin"));
  edGamma->setObjectName(QStringLiteral("edGamma"));
  QHBoxLayout *botones = CreaBotones();

  auto *izquierda = new QVBoxLayout;
  izquierda->addWidget(lbTipo);
  izquierda->addWidget(cbTipo);
  izquierda->addWidget(gbPosicion);
  auto *derecha = new QVBoxLayout;
  derecha->addWidget(gbOrientacion);
  auto *luxes = new QGridLayout;
  luxes->addWidget(lbLuxMinTit, 0, 0);
  luxes->addWidget(edLxMin, 0, 1);
  luxes->addWidget(lbLxObtenidos, 1, 0);
  luxes->addWidget(edLxObtenidos, 1, 1);
  derecha->addLayout(luxes);
  derecha->addStretch(1);
  auto *columnas = new QHBoxLayout;
  columnas->addLayout(izquierda, 1);
  columnas->addLayout(derecha, 1);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(10, 10, 10, 10);
  todo->addLayout(columnas);
  todo->addStretch(1);
  todo->addLayout(botones);

  // The order matters: TraduceTextos fills the combo boxes and MuestraDatos then selects a row in
  // them. An index set on an empty box would be lost.
  TraduceTextos();
  MuestraDatos();
  resize(std::max(393, sizeHint().width()), std::max(264, sizeHint().height()));

  // activated is emitted for a choice by the user, not for setCurrentIndex, so the selections made
  // in MuestraDatos do not come back into these handlers.
  connect(cbTipo, &QComboBox::activated, this, ManejadorProtegido(this, [this] { cbTipoChange(); }));
  connect(cbSupPtoSeg, &QComboBox::activated, this,
          ManejadorProtegido(this, [this] { cbSupPtoSegChange(); }));
  ValidacionAlSalir::Instala(edX, [this] { return edXExit(); }, {bitbtCancelar});
  ValidacionAlSalir::Instala(edY, [this] { return edYExit(); }, {bitbtCancelar});
  ValidacionAlSalir::Instala(edH, [this] { return edHExit(); }, {bitbtCancelar});
  ValidacionAlSalir::Instala(edLxMin, [this] { return edLxMinExit(); }, {bitbtCancelar});
  ValidacionAlSalir::Instala(
      edGamma, [this] { return edGammaExit(); }, {bitbtCancelar}, true);
}

TFormEdPtoSeguridad::~TFormEdPtoSeguridad() = default;

void TFormEdPtoSeguridad::TraduceTextos() {
  lbTipo->setText(Texto(830));
  {
    const QSignalBlocker bloqueo(cbTipo);
    // clear() loses the current row, so the index is saved and put back once the texts are in the
    // new language.
    const int actual = cbTipo->currentIndex();
    cbTipo->clear();
    // The order of these texts must match the case numbers in cbTipoChange and the indexes chosen
    // in MuestraDatos: 0 safety point, 1 electrical panel, 2 test point.
    for (int t : {409, 472, 410}) cbTipo->addItem(Texto(t));
    cbTipo->setCurrentIndex(actual);
  }
  gbPosicion->setTitle(Texto(831));
  gbOrientacion->setTitle(Texto(1315));
  gbOrientacion->setToolTip(Texto(1316));
  {
    const QSignalBlocker bloqueo(cbSupPtoSeg);
    const int actual = cbSupPtoSeg->currentIndex();
    cbSupPtoSeg->clear();
    // Row 0 stands for a normal that is not vertical and row 1 for a vertical one; MuestraDatos
    // and cbSupPtoSegChange rely on this order.
    cbSupPtoSeg->addItem(Texto(1320));
    cbSupPtoSeg->addItem(Texto(1321));
    cbSupPtoSeg->setCurrentIndex(actual);
  }
  cbSupPtoSeg->setToolTip(Texto(1304));
  lbGammaTitulo->setToolTip(Texto(1317));
  edGamma->setToolTip(Texto(1318));
  lbLuxMinTit->setText(Texto(832));
  lbLxObtenidos->setText(Texto(833));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// Brings the whole dialog into line with the copy. It overwrites the text of every input field, so
// a typed value has to be taken into the copy before this runs or it is replaced by the old one.
void TFormEdPtoSeguridad::MuestraDatos() {
  PuntoSeguridad *c = copia_.get();
  setWindowTitle(Texto(c->tipo == PUNTO_CUADRO_ELECTRICO ? 477 : c->tipo == PUNTO_PRUEBA ? 408 : 407));
  {
    const QSignalBlocker bloqueo(cbTipo);
    // A kind other than these falls to row 0 in the display only; the copy's tipo does not change
    // here.
    cbTipo->setCurrentIndex(c->tipo == PUNTO_CUADRO_ELECTRICO ? 1 : c->tipo == PUNTO_PRUEBA ? 2 : 0);
  }
  edX->setText(QString::fromStdString(FormateaC("%.2lf", c->x)));
  edY->setText(QString::fromStdString(FormateaC("%.2lf", c->y)));
  edH->setText(QString::fromStdString(FormateaC("%.2lf", c->alturaUso)));
  {
    const QSignalBlocker bloqueo(cbSupPtoSeg);
    cbSupPtoSeg->setCurrentIndex(EsNormalPuntoVertical(c) ? 1 : 0);
  }
  edGamma->setText(QString::fromStdString(FormateaC("%4.1lf", c->orientacion * kGradosPorRadian)));

  // A failure of the calculation has been told by it; the point keeps its value.
  (void)CalculaIluminanciaPunto(c);

  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  std::string minimo = kSinMinimoPunto;
  // The verdict stays true when no minimum applies, so a test point's result shows in black.
  veredicto_ = true;
  if (c->tipo != PUNTO_PRUEBA) {
    // A negative value means that no minimum was found, while 0 counts as a real one. The point's
    // own minimum wins over the objective's: with -1 in the point and 5 in the objective the field
    // shows 5.00, and an obtained 3.2 turns the verdict false and the text red.
    double requerido = -1.0;
    if (c->iluminanciaRequerida >= 0)
      requerido = c->iluminanciaRequerida;
    else if (o && o->iluminanciaPuntosSeguridad >= 0)
      requerido = o->iluminanciaPuntosSeguridad;
    if (requerido >= 0) {
      minimo = FormateaC("%.2lf", requerido);
      veredicto_ = EsMayorOIgual(c->iluminanciaCalculada, requerido);
    }
  }
  edLxMin->setText(QString::fromStdString(minimo));
  edLxMin->setEnabled(c->tipo != PUNTO_PRUEBA);

  // Exactly -1.0 marks a missing result and is shown as dashes instead of a number.
  edLxObtenidos->setText(c->iluminanciaCalculada == -1.0
                             ? QStringLiteral(" -- ")
                             : QString::fromStdString(FormateaC("%.2lf", c->iluminanciaCalculada)));
  QPalette p = edLxObtenidos->palette();
  p.setColor(QPalette::Text, veredicto_ ? QColor(0, 0, 0) : QColor(255, 0, 0));
  edLxObtenidos->setPalette(p);
}

// Returns false in every case, so a check can report the problem and fail in one statement. The
// focus is set after the message, which leaves the user in the refused field.
bool TFormEdPtoSeguridad::Rechaza(QLineEdit *edit, int cadena) {
  MuestraCajaMensaje(this, TextoCadena(cadena), TextoCadena(21), MB_OK | MB_ICONWARNING);
  edit->setFocus();
  return false;
}

bool TFormEdPtoSeguridad::edXExit() {
  const std::optional<double> v = LeeDecimalEdit(edX);
  // A refused text leaves the copy's coordinate as it was; the y and h checks work the same way.
  if (!v) {
    error_ = 1;
    return Rechaza(edX, 1066);
  }
  copia_->x = *v;
  MuestraDatos();
  return true;
}

bool TFormEdPtoSeguridad::edYExit() {
  const std::optional<double> v = LeeDecimalEdit(edY);
  if (!v) {
    error_ = 1;
    return Rechaza(edY, 1066);
  }
  copia_->y = *v;
  MuestraDatos();
  return true;
}

bool TFormEdPtoSeguridad::edHExit() {
  const std::optional<double> v = LeeDecimalEdit(edH);
  // Zero is accepted as a height, a negative number is not.
  if (!v || *v < 0) {
    error_ = 1;
    return Rechaza(edH, 1067);
  }
  copia_->alturaUso = *v;
  MuestraDatos();
  return true;
}

bool TFormEdPtoSeguridad::edLxMinExit() {
  // The field is disabled for a test point, so its text is accepted without being read.
  if (copia_->tipo == PUNTO_PRUEBA) return true;
  if (EsTextoSinMinimo(edLxMin->text())) {
    copia_->iluminanciaRequerida = -1.0; // no minimum of its own: the objective's applies
    MuestraDatos();
    return true;
  }
  const std::optional<double> v = LeeDecimalEdit(edLxMin);
  if (!v || *v < 0) {
    error_ = 1;
    return Rechaza(edLxMin, 1067);
  }
  // With 5 in the objective, typing 5 stores -1 and the point's minimum moves along if the
  // objective changes later; typing 6 stores 6 and stays fixed. Without an objective the typed
  // value is stored.
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  // The objective's own value: the point follows the objective.
  copia_->iluminanciaRequerida = o && *v == o->iluminanciaPuntosSeguridad ? -1.0 : *v;
  MuestraDatos();
  return true;
}

bool TFormEdPtoSeguridad::edGammaExit() {
  const std::optional<double> v = LeeDecimalEdit(edGamma);
  if (!v) {
    Rechaza(edGamma, 1319);
    // The refused text is selected so that the next key typed replaces it.
    edGamma->selectAll();
    return false;
  }
  copia_->orientacion = *v * kRadianesPorGrado;
  MuestraDatos();
  return true;
}

// The || stops at the first failing check, so the user gets one message at a time. Checks that
// pass also store their values in the copy.
bool TFormEdPtoSeguridad::ValidaDatos() { return !edXExit() || !edYExit() || !edHExit() || !edLxMinExit(); }

void TFormEdPtoSeguridad::cbTipoChange() {
  switch (cbTipo->currentIndex()) {
  case 0: copia_->tipo = PUNTO_SEGURIDAD; break;
  case 1: copia_->tipo = PUNTO_CUADRO_ELECTRICO; break;
  case 2:
    copia_->tipo = PUNTO_PRUEBA;
    // The minimum is cleared for good: changing back to another kind starts from the objective's
    // minimum, not from the point's former one.
    copia_->iluminanciaRequerida = -1.0;
    break;
  default: return;
  }
  MuestraDatos();
}

// Passes 'o' when the chosen row agrees with the objective's normal and a specific letter when it
// departs from it. With a vertical objective row 0 gives 'h' and row 1 gives 'o'; otherwise row 0
// gives 'o' and row 1 gives 'v'.
void TFormEdPtoSeguridad::cbSupPtoSegChange() {
  const bool objetivoVertical = EsNormalObjetivoVertical();
  char normal = 'o';
  if (cbSupPtoSeg->currentIndex() == 0)
    normal = objetivoVertical ? 'h' : 'o';
  else if (cbSupPtoSeg->currentIndex() == 1)
    normal = objetivoVertical ? 'o' : 'v';
  (void)IniciaNormalPunto(copia_.get(), normal); // the copy is never null
  MuestraDatos();
}

void TFormEdPtoSeguridad::bitbtAceptarClick() {
  if (!punto_) {
    done(2);
    return;
  }
  // Every field of the copy, but the point keeps its name (the copy carries none).
  std::optional<std::string> etiqueta = std::move(punto_->etiqueta);
  *punto_ = *copia_;
  // The label was moved out before the assignment, which would have overwritten it, and can only
  // return afterwards.
  punto_->etiqueta = std::move(etiqueta);
  (void)CalculaIluminanciaPunto(punto_); // a failure has been told by the calculation
  ActualizaVistaVentanaActiva();
  // The dialog closes before the warning appears, so the message takes the work area as its owner
  // and not this hidden dialog. By then the point already holds the new values.
  done(1);
  const std::optional<std::string> aviso = TextoAvisoColocacionPunto(
      punto_->tipo, punto_->alturaUso, 0.0, EstadoFueraDeRecintos(punto_->x, punto_->y));
  if (aviso) MuestraCajaMensaje(ObtenAreaTrabajo(), *aviso, TextoCadena(26), MB_OK | MB_ICONWARNING);
}

// Texts and values are refreshed from the copy when the dialog is shown, in the same order as in
// the constructor. The owner may be a child widget, so the dialog is centred on its top-level
// window, and without an owner it is not centred.
void TFormEdPtoSeguridad::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  TraduceTextos();
  MuestraDatos();
  if (QWidget *principal = parentWidget() ? parentWidget()->window() : nullptr)
    CentraVentana(this, principal);
}
