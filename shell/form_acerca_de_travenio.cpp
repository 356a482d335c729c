/*
 * Builds a modal information box with a framed picture on the left and the legend, address and
 * contact details on the right. The constructor makes the labels, installs the dialog as event
 * filter on the two links, fills in the translated texts and then settles the size. A mouse
 * release on a link reaches eventFilter, which calls the click method that hands the address to
 * the desktop; the box stays open meanwhile. The ways of closing it share result 1.
 */
#include "shell/form_acerca_de_travenio.h"
#include "core/protege_manejador.h"

#include "core/tabla_cadenas.h"
#include "platform/escritorio.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {} // namespace

// kWeb and kMail serve twice, as the label's text and as the target that is opened, so a change
// here alters both.
const char *const TFormAcercaDeTravenio::kTelefono = "+34 910 000 000";
const char *const TFormAcercaDeTravenio::kFax = "+34 910 000 001";
const char *const TFormAcercaDeTravenio::kWeb = "https://www.travenio.example";
const char *const TFormAcercaDeTravenio::kMail = "info@travenio.example";

TFormAcercaDeTravenio::TFormAcercaDeTravenio(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto *bisel = new QFrame(this);
  bisel->setFrameShape(QFrame::Panel);
  bisel->setFrameShadow(QFrame::Sunken);
  bisel->setLineWidth(2);
  Image1 = new QLabel(bisel);
  Image1->setPixmap(ImagenFabricante(QSize(300, 180)));
  Image1->setAlignment(Qt::AlignCenter);
  auto *enBisel = new QVBoxLayout(bisel);
  enBisel->setContentsMargins(4, 4, 4, 4);
  enBisel->addWidget(Image1);

  // These labels get the dialog as parent, which owns and deletes them; the layouts further down
  // just place them.
  auto centrada = [this] {
    auto *l = new QLabel(this);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  lbLeyenda = centrada();
  QFont grande = lbLeyenda->font();
  grande.setBold(true);
  grande.setPointSize(10);
  lbLeyenda->setFont(grande);
  lbDireccion1 = centrada();
  lbDireccion2 = centrada();
  lbDireccion3 = centrada();
  // Copied from the dialog's font, already set to FuentePrograma above, so the bold titles match
  // the plain labels in face and size.
  QFont negrita = font();
  negrita.setBold(true);
  auto titulo = [&] {
    auto *l = new QLabel(this);
    l->setFont(negrita);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  lbTitTel = titulo();
  lbTitFax = titulo();
  lbTitWeb = titulo();
  lbTitMail = titulo();
  lbTel = new QLabel(QString::fromLatin1(kTelefono), this);
  lbFax = new QLabel(QString::fromLatin1(kFax), this);
  lbWeb = new QLabel(QString::fromLatin1(kWeb), this);
  lbMail = new QLabel(QString::fromLatin1(kMail), this);
  // A QLabel with plain text has no clicked signal, so the two links get their look here and their
  // clicks through eventFilter.
  for (QLabel *enlace : {lbWeb, lbMail}) {
    QFont f = enlace->font();
    f.setUnderline(true);
    enlace->setFont(f);
    enlace->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    enlace->setCursor(Qt::PointingHandCursor);
    enlace->installEventFilter(this);
  }
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setFont(negrita);
  bitbtCerrar->setAutoDefault(false);
  bitbtCerrar->setMinimumWidth(90);

  auto *datos = new QGridLayout;
  datos->setHorizontalSpacing(6);
  int fila = 0;
  // Each title shares a row with its value: fila goes from 0 for the telephone to 3 for the mail.
  for (auto [t, v] :
       {std::pair{lbTitTel, lbTel}, {lbTitFax, lbFax}, {lbTitWeb, lbWeb}, {lbTitMail, lbMail}}) {
    datos->addWidget(t, fila, 0);
    datos->addWidget(v, fila, 1, Qt::AlignLeft);
    ++fila;
  }
  datos->setColumnStretch(1, 1);
  auto *derecha = new QVBoxLayout;
  derecha->addWidget(lbLeyenda);
  derecha->addSpacing(8);
  derecha->addWidget(lbDireccion1);
  derecha->addWidget(lbDireccion2);
  derecha->addWidget(lbDireccion3);
  derecha->addSpacing(12);
  derecha->addLayout(datos);
  derecha->addStretch(1);
  auto *arriba = new QHBoxLayout;
  arriba->addWidget(bisel, 0, Qt::AlignTop);
  arriba->addSpacing(12);
  arriba->addLayout(derecha, 1);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(14, 14, 14, 10);
  todo->addLayout(arriba, 1);
  todo->addWidget(bitbtCerrar, 0, Qt::AlignRight);
  setMinimumSize(641, 344);
  // Must come before resize, whose size hint depends on these texts.
  TraduceTextos();
  resize(std::max(sizeHint().width(), 641), std::max(sizeHint().height(), 344));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
}

// Leaves the four contact values alone, since they read the same in every language.
void TFormAcercaDeTravenio::TraduceTextos() {
  setWindowTitle(Texto(841));
  lbLeyenda->setText(Texto(842));
  lbDireccion1->setText(Texto(843));
  lbDireccion2->setText(Texto(844));
  lbDireccion3->setText(Texto(845));
  lbTitTel->setText(Texto(846));
  lbTitFax->setText(Texto(847));
  lbTitWeb->setText(Texto(848));
  lbWeb->setToolTip(Texto(849));
  lbTitMail->setText(Texto(850));
  lbMail->setToolTip(Texto(851));
  bitbtCerrar->setText(Texto(487));
  bitbtCerrar->setToolTip(Texto(487));
}

void TFormAcercaDeTravenio::bitbtCerrarClick() { done(1); }

void TFormAcercaDeTravenio::lbWebClick() { AbreEnEscritorio(parentWidget(), kWeb); }

void TFormAcercaDeTravenio::lbMailClick() {
  // The mailto: scheme makes the desktop start its mail program instead of opening a page.
  std::string direccion = "mailto:";
  AbreEnEscritorio(parentWidget(), direccion += kMail);
}

// Turns a mouse release over a link into a call of its click method. Returning true ends the
// handling of that event; other events, the mouse press included, go on to QDialog.
bool TFormAcercaDeTravenio::eventFilter(QObject *objeto, QEvent *evento) {
  if (evento->type() == QEvent::MouseButtonRelease) {
    if (objeto == lbWeb) {
      lbWebClick();
      return true;
    }
    if (objeto == lbMail) {
      lbMailClick();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

// Keeps the title bar's close request at result 1 instead of QDialog's usual 0.
void TFormAcercaDeTravenio::reject() { done(1); }

void TFormAcercaDeTravenio::keyPressEvent(QKeyEvent *evento) {
  // The close button is not a default button, so QDialog would ignore Enter.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  if (evento->key() == Qt::Key_Escape) return; // closes on its release
  QDialog::keyPressEvent(evento);
}

void TFormAcercaDeTravenio::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    done(1);
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
