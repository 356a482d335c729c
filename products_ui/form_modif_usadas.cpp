/*
 * Asks for a number of units in a small dialog and accepts only a whole number from zero to
 * LimiteNoUbicados. The text goes through LeeCantidadNoUbicados, which also tells a number that is
 * too large from a text that is no number, so that the right message can be shown. A valid value
 * is stored in cantidad_ before the dialog closes with 1; a bad one leaves the dialog open. Cancel
 * and Escape close with 2 and leave cantidad_ untouched.
 */
#include "products_ui/form_modif_usadas.h"

#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "interfaz/estilo_interfaz.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "products_ui/iconos_productos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cctype>

// Spaces at both ends are skipped and the rest must be digits: " 120 " runs through 1, 12 and 120,
// and "007" gives 7. A sign, a decimal point or an inner space gives nullopt. The flag may be
// null; it becomes true only for an all-digit text above the limit.
std::optional<int32_t> LeeCantidadNoUbicados(const std::string &texto, bool *sobreLimite) {
  if (sobreLimite) *sobreLimite = false;
  size_t i = 0, fin = texto.size();
  while (i < fin && std::isspace(static_cast<unsigned char>(texto[i]))) ++i;
  while (fin > i && std::isspace(static_cast<unsigned char>(texto[fin - 1]))) --fin;
  // An empty or blank text is no number and leaves the flag false.
  if (i == fin) return std::nullopt;
  // Accumulation stops once the limit is passed, so the 64-bit value cannot overflow however many
  // digits are typed.
  int64_t valor = 0;
  bool excede = false;
  for (; i < fin; ++i) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    if (!std::isdigit(c)) return std::nullopt;
    // Past the limit the digits are still read to the end: a text with a letter is no number.
    if (!excede) valor = valor * 10 + (c - '0');
    excede = excede || valor > LimiteNoUbicados;
  }
  if (excede) {
    if (sobreLimite) *sobreLimite = true;
    return std::nullopt;
  }
  return static_cast<int32_t>(valor);
}

std::string TextoLimiteNoUbicados() {
  // A translated text must keep the single %d, which receives the limit.
  return FormateaC(TextoNombrado("NO_UBICADOS_LIMITE",
                                 "Valor incorrecto.\nEl número máximo de unidades sin ubicar es %d."),
                   LimiteNoUbicados);
}

// The last parameter is unnamed and ignored. The current quantity is shown as given, without a
// check against the limit, and a null name shows as empty.
TFormModifUsadas::TFormModifUsadas(QWidget *propietario, int32_t actual, const char *nombre, const char *)
    : QDialog(propietario) {
  setFixedSize(406, 114);
  PonFondoPanel(this);
  setFont(QFont(QStringLiteral("Verdana"), 8));
  QFont negrita = font();
  negrita.setBold(true);
  lbTitRef = new QLabel(this);
  lbTitRef->setFont(negrita);
  lbTitRef->setGeometry(10, 10, 85, 18);
  lbRef = new QLabel(this);
  lbRef->setWordWrap(true);
  lbRef->setGeometry(96, 10, 305, 25);
  lbRef->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbTitNum = new QLabel(this);
  lbTitNum->setFont(negrita);
  lbTitNum->setGeometry(10, 46, 150, 18);
  edUsadas = new QLineEdit(this);
  edUsadas->setObjectName(QStringLiteral("edUsadas"));
  edUsadas->setGeometry(164, 44, 48, 20);
  bitbtAceptar = new QPushButton(this);
  bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
  bitbtAceptar->setGeometry(290, 76, 48, 30);
  bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bitbtAceptar->setDefault(true);
  bitbtCancelar = new QPushButton(this);
  bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
  bitbtCancelar->setGeometry(346, 76, 48, 30);
  bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  TraduceTextos();
  lbRef->setText(QString::fromUtf8(nombre ? nombre : ""));
  edUsadas->setText(QString::number(actual));
  if (propietario) {
    // A dialog is moved in screen coordinates, hence the mapping. With the owner's centre at (800,
    // 500), the 406 by 114 dialog goes to (597, 443).
    const QPoint centro = propietario->mapToGlobal(propietario->rect().center());
    move(centro.x() - width() / 2, centro.y() - height() / 2);
  }
}

void TFormModifUsadas::TraduceTextos() {
  setWindowTitle(QString::fromUtf8(TextoCadena(775)));
  lbTitRef->setText(QString::fromUtf8(TextoCadena(776)));
  lbTitNum->setText(QString::fromUtf8(TextoCadena(777)));
  bitbtAceptar->setToolTip(QString::fromUtf8(TextoCadena(486)));
  bitbtCancelar->setToolTip(QString::fromUtf8(TextoCadena(488)));
}

void TFormModifUsadas::bitbtAceptarClick() {
  bool sobreLimite = false;
  // The flag is read after a failure to choose between the limit message and the general one.
  if (const std::optional<int32_t> n = LeeCantidadNoUbicados(edUsadas->text().toStdString(), &sobreLimite)) {
    cantidad_ = *n;
    done(1);
    return;
  }
  (void)MuestraCajaMensaje(this, sobreLimite ? TextoLimiteNoUbicados() : std::string(TextoCadena(774)),
                           TextoCadena(67), MB_OK | MB_ICONEXCLAMATION); // OK only
  // Focus returns to the edit, with the rejected text still there to be corrected.
  edUsadas->setFocus();
}

void TFormModifUsadas::bitbtCancelarClick() { done(2); }

void TFormModifUsadas::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    (void)ProtegeManejador(this, [this] { bitbtAceptarClick(); }); // reported by the guard
    // Passing Enter on to QDialog would also click the default button and run the acceptance a
    // second time.
    return;
  }
  // QDialog would close here with 0; holding the key back lets the release close with 2, as Cancel
  // does.
  if (evento->key() == Qt::Key_Escape) return; // handled on release
  QDialog::keyPressEvent(evento);
}

void TFormModifUsadas::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    (void)ProtegeManejador(this, [this] { bitbtCancelarClick(); }); // reported by the guard
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
