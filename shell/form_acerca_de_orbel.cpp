/*
 * Builds the about box in code and closes it with the same result whichever way the user leaves
 * it. The constructor creates the widgets, lays them out, calls TraduceTextos to fill in the texts
 * and then settles the size. The button, Enter, Escape and the window's own close request end in
 * done(1), so a caller cannot tell them apart.
 */
#include "shell/form_acerca_de_orbel.h"
#include "core/protege_manejador.h"

#include "core/carpetas_configuracion.h"
#include "core/tabla_cadenas.h"
#include "core/version_programa.h"
#include "platform/formato.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {} // namespace

TFormAcercaDeOrbel::TFormAcercaDeOrbel(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Image1 = new QLabel(this);
  Image1->setPixmap(LogoProducto(EsConfiguracionKemro(), QSize(150, 40)));
  Image1->setAlignment(Qt::AlignCenter);
  lbTitVersion = new QLabel(this);
  QFont negrita = lbTitVersion->font();
  negrita.setBold(true);
  lbTitVersion->setFont(negrita);
  lbVersion = new QLabel(this);
  lbDesarrollo = new QLabel(this);
  lbDesarrollo2 = new QLabel(this);
  for (QLabel *l : {lbDesarrollo, lbDesarrollo2}) l->setWordWrap(true);
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setFont(negrita);
  // With no auto-default button QDialog finds nothing to press on Enter, so keyPressEvent closes
  // the box itself.
  bitbtCerrar->setAutoDefault(false);
  bitbtCerrar->setMinimumWidth(90);

  auto *version = new QHBoxLayout;
  version->addWidget(lbTitVersion);
  version->addWidget(lbVersion);
  version->addStretch(1);
  auto *rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(12, 12, 12, 10);
  rejilla->addWidget(Image1, 0, 0, 1, 2);
  rejilla->addLayout(version, 1, 0, 1, 2);
  rejilla->addWidget(lbDesarrollo, 2, 0, 1, 2);
  rejilla->addWidget(lbDesarrollo2, 3, 0, 1, 2);
  rejilla->addWidget(bitbtCerrar, 4, 1, Qt::AlignRight);
  rejilla->setRowStretch(3, 1);
  setMinimumSize(320, 164);
  TraduceTextos();
  // Measured after TraduceTextos, because the size hint depends on the texts; longer translations
  // enlarge the box beyond 320 x 164.
  resize(std::max(sizeHint().width(), 320), std::max(sizeHint().height(), 164));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
}

void TFormAcercaDeOrbel::TraduceTextos() {
  setWindowTitle(Texto(837));
  lbTitVersion->setText(Texto(838));
  lbVersion->setText(QString::fromStdString(FormateaC(TextoCadena(103), VersionPrograma)));
  lbDesarrollo->setText(Texto(839));
  lbDesarrollo2->setText(Texto(840));
  bitbtCerrar->setText(Texto(487));
}

void TFormAcercaDeOrbel::bitbtCerrarClick() { done(1); }

// QDialog calls this when the window is closed from its title bar; without the override the result
// would be 0.
void TFormAcercaDeOrbel::reject() { done(1); }

void TFormAcercaDeOrbel::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  // Escape closes on its release, not here.
  if (evento->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(evento);
}

void TFormAcercaDeOrbel::keyReleaseEvent(QKeyEvent *evento) {
  // keyPressEvent swallows the Escape press, so QDialog does not reject the box before this
  // release arrives.
  if (evento->key() == Qt::Key_Escape) {
    done(1);
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
