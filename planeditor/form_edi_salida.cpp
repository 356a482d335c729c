/*
 * Edits the kind and the position of an exit through a private copy. The constructor loads the
 * widgets from the copy and then connects the handlers, which write accepted values back into it:
 * the combo box through cbTipoChange, the two fields through CompruebaCoordenada.
 * bitbtAceptarClick assigns the copy to the exit, repaints the plan and only then checks the
 * placement. Unlike the combo box, a coordinate field can be refused, and ValidaDatos tells
 * whether one was.
 */
#include "planeditor/form_edi_salida.h"

#include "core/avisos_usuario.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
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

namespace {

// MuestraDatos uses the exit's kind as the index here, so the order must agree with the kinds that
// cbTipoChange assigns: habitual, emergency, not an exit.
constexpr int kTextosTipo[3] = {1490, 1491, 1492};

QLabel *EtiquetaNegrita(QWidget *padre) {
  auto *l = new QLabel(padre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

} // namespace

TFormEdiSalida::TFormEdiSalida(QWidget *propietario, Salida *salida)
    : TFormEditorObjeto(propietario), salida_(salida), copia_(CopiaSalida(salida), &LiberaSalida) {
  // If no copy was obtained, a new habitual exit takes its place, so the methods can use copia_
  // without checking it. reset keeps LiberaSalida as the deleter.
  if (!copia_) copia_.reset(CreaSalida(SALIDA_HABITUAL, 0, 0));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lbTipo = EtiquetaNegrita(this);
  cbTipo = new QComboBox(this);
  gbPosicion = new QGroupBox(this);
  QFont negrita = gbPosicion->font();
  negrita.setBold(true);
  gbPosicion->setFont(negrita);
  lbX = new QLabel(QStringLiteral("x :"), gbPosicion);
  lbY = new QLabel(QStringLiteral("y :"), gbPosicion);
  edX = new QLineEdit(gbPosicion);
  edY = new QLineEdit(gbPosicion);
  edX->setObjectName(QStringLiteral("edX"));
  edY->setObjectName(QStringLiteral("edY"));
  QHBoxLayout *botones = CreaBotones();

  auto *rejilla = new QGridLayout(gbPosicion);
  AnnadeFilaMetros(rejilla, 0, lbX, edX);
  AnnadeFilaMetros(rejilla, 1, lbY, edY);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(10, 10, 10, 10);
  todo->addWidget(lbTipo);
  todo->addWidget(cbTipo);
  todo->addSpacing(6);
  todo->addWidget(gbPosicion);
  todo->addStretch(1);
  todo->addLayout(botones);

  // The widgets are loaded before any handler is connected, so this first filling cannot be taken
  // for an edit.
  Inicia();
  resize(std::max(236, sizeHint().width()), std::max(235, sizeHint().height()));

  connect(cbTipo, &QComboBox::activated, this, ManejadorProtegido(this, [this] { cbTipoChange(); }));
  ValidacionAlSalir::Instala(edX, [this] { return edXExit(); }, {bitbtCancelar});
  ValidacionAlSalir::Instala(edY, [this] { return edYExit(); }, {bitbtCancelar});
}

TFormEdiSalida::~TFormEdiSalida() = default;

void TFormEdiSalida::Inicia() {
  MuestraDatos();
  TraduceTextos();
}

// Refilling the box loses the kind that was selected, so the caller has to select one afterwards,
// as MuestraDatos does.
void TFormEdiSalida::RellenaTipos() {
  const QSignalBlocker bloqueo(cbTipo);
  cbTipo->clear();
  for (int t : kTextosTipo) cbTipo->addItem(Texto(t));
}

void TFormEdiSalida::MuestraDatos() {
  RellenaTipos();
  // A kind outside 0 to 2 is shown as the third text, so a 7 appears as not an exit. Only the
  // display is adjusted; the copy keeps its value until the user picks a kind.
  const int tipo = copia_->tipo >= 0 && copia_->tipo <= 2 ? copia_->tipo : 2;
  {
    const QSignalBlocker bloqueo(cbTipo);
    cbTipo->setCurrentIndex(cbTipo->findText(Texto(kTextosTipo[tipo])));
  }
  edX->setText(QString::fromStdString(FormateaC("%.2lf", copia_->x)));
  edY->setText(QString::fromStdString(FormateaC("%.2lf", copia_->y)));
}

void TFormEdiSalida::TraduceTextos() {
  setWindowTitle(Texto(1495));
  lbTipo->setText(Texto(1496));
  gbPosicion->setTitle(Texto(1497));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

void TFormEdiSalida::cbTipoChange() {
  if (cbTipo->currentIndex() < 0) return;
  const std::string texto = cbTipo->currentText().toStdString();
  // The kind is recognised by its text, ignoring case, so the box must hold the texts of the
  // language in use. A text that matches neither of the first two counts as not an exit.
  if (IgualSinMayusculas(texto, TextoCadena(1490)))
    copia_->tipo = SALIDA_HABITUAL;
  else if (IgualSinMayusculas(texto, TextoCadena(1491)))
    copia_->tipo = SALIDA_EMERGENCIA;
  else
    copia_->tipo = SALIDA_NO_ES_SALIDA;
}

// destino is a coordinate of the copy and is written only when the text can be read, so a refused
// text leaves the last good value in place. Zero and negative coordinates are accepted.
bool TFormEdiSalida::CompruebaCoordenada(QLineEdit *edit, double &destino) {
  if (const std::optional<double> v = LeeDecimalEdit(edit)) {
    destino = *v; // as typed: the edit is not reformatted
    return true;
  }
  error_ = 1;
  MuestraCajaMensaje(this, TextoCadena(1493), TextoCadena(21), MB_OK | MB_ICONWARNING);
  edit->setFocus();
  return false;
}

bool TFormEdiSalida::edXExit() { return CompruebaCoordenada(edX, copia_->x); }
bool TFormEdiSalida::edYExit() { return CompruebaCoordenada(edY, copia_->y); }

// While x is refused y is not checked, so two messages do not follow each other.
bool TFormEdiSalida::ValidaDatos() { return !edXExit() || !edYExit(); }

void TFormEdiSalida::bitbtAceptarClick() {
  // The exit must be updated before the view is refreshed, or the plan would be redrawn with the
  // old position.
  if (salida_) *salida_ = *copia_;
  ActualizaVistaVentanaActiva();
  done(1);
  // Without an exit the dialog still closes with result 1, but there is no position to check.
  if (!salida_) return;
  const std::optional<std::string> aviso =
      TextoAvisoColocacionSalida(salida_->tipo, EstadoFueraDeRecintos(salida_->x, salida_->y));
  if (aviso) MuestraCajaMensaje(ObtenVentanaActivaPlano(), *aviso, TextoCadena(26), MB_OK | MB_ICONWARNING);
}
