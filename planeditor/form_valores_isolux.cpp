/*
 * Edits a working copy of the levels, niveles_, which the constructor fills from the plan's
 * current table. The add, delete and default handlers change that copy and redraw the list through
 * RellenaLista. AplicaValores alone writes to the plan: Accept runs it and closes with 1, while
 * Enter runs it and leaves the dialog open. Cancel and the release of Escape close with 2 and do
 * not take back what an earlier Enter already stored.
 */
#include "planeditor/form_valores_isolux.h"

#include "calculation/cache_isolux.h"
#include "calculation/rejilla_calculo.h"
#include "core/config_calculo.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "planeditor/servicios_editor_plano.h"
#include "calculation/tabla_isolux.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "interfaz/textos_interfaz.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {} // namespace

TFormValoresIsolux::TFormValoresIsolux(QWidget *propietario, Plano *plano)
    : QDialog(propietario), plano_(plano) {
  setWindowTitle(QStringLiteral("Valores Isolux"));
  rbDefecto = new QRadioButton(this);
  rbPersonalizar = new QRadioButton(this);
  lbNuevo = new QLabel(this);
  edValor = new QLineEdit(this);
  lbListaValores = new QLabel(this);
  lbValores = new QListWidget(this);
  bitbtAceptar = new QPushButton(this);
  bitbtCancelar = new QPushButton(this);
  bitbtAnadir = new QPushButton(this);
  bitbtBorrar = new QPushButton(this);
  bitbtBorrarTodos = new QPushButton(this);
  // A focused auto-default button would click itself on Enter. With the property off, the key goes
  // on to keyPressEvent, which applies the list.
  for (QPushButton *b : {bitbtAceptar, bitbtCancelar, bitbtAnadir, bitbtBorrar, bitbtBorrarTodos})
    b->setAutoDefault(false);
  auto *rejilla = new QGridLayout(this);
  rejilla->addWidget(rbDefecto, 0, 0);
  rejilla->addWidget(rbPersonalizar, 0, 1);
  rejilla->addWidget(lbNuevo, 1, 0);
  rejilla->addWidget(edValor, 1, 1);
  rejilla->addWidget(bitbtAnadir, 1, 2);
  rejilla->addWidget(lbListaValores, 2, 0);
  rejilla->addWidget(lbValores, 3, 0, 1, 2);
  rejilla->addWidget(bitbtBorrar, 3, 2);
  rejilla->addWidget(bitbtBorrarTodos, 4, 2);
  rejilla->addWidget(bitbtAceptar, 5, 1);
  rejilla->addWidget(bitbtCancelar, 5, 2);
  TraduceTextos();

  connect(rbDefecto, &QRadioButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { rbDefectoClick(); }); });
  connect(rbPersonalizar, &QRadioButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { rbPersonalizarClick(); }); });
  connect(bitbtAnadir, &QPushButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { bitbtAnadirClick(); }); });
  connect(bitbtBorrar, &QPushButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { bitbtBorrarClick(); }); });
  connect(bitbtBorrarTodos, &QPushButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { bitbtBorrarTodosClick(); }); });
  connect(bitbtAceptar, &QPushButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { bitbtAceptarClick(); }); });
  connect(bitbtCancelar, &QPushButton::clicked, this,
          [this] { ProtegeManejador(this, [this] { bitbtCancelarClick(); }); });
  // The filter lets the dialog see Enter in the edit box and Delete in the list before those
  // widgets handle them.
  edValor->installEventFilter(this);
  lbValores->installEventFilter(this);

  // Checking a radio button from here runs no click handler (clicked is only the user's).
  const bool propia = plano_ && ObtenValoresIsolux(plano_) != nullptr;
  (propia ? rbPersonalizar : rbDefecto)->setChecked(true);
  // Since setChecked runs no click handler, the editing controls have to be set to match here.
  ActivaEdicion(propia);
  edValor->clear();
  // The table ends at its first value that is not above zero; a null table leaves the list empty.
  if (TablaIsolux tabla = ObtenTablaIsolux(plano_))
    for (int i = 0; tabla[i] > 0; ++i) AnadeValorIsolux(niveles_, tabla[i]);
  RellenaLista();
}

TFormValoresIsolux::~TFormValoresIsolux() = default;

void TFormValoresIsolux::TraduceTextos() {
  // The form's own caption stays when the string table has no text for it.
  if (*TextoCadena(723)) setWindowTitle(Texto(723));
  rbDefecto->setText(Texto(724));
  rbPersonalizar->setText(Texto(725));
  lbNuevo->setText(Texto(726));
  lbListaValores->setText(Texto(727));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtAceptar->setText(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
  bitbtCancelar->setText(Texto(488));
  bitbtAnadir->setToolTip(Texto(729));
  // The captions of the add and delete buttons are fixed signs, so their translated meaning
  // appears only in the hint.
  bitbtAnadir->setText(QStringLiteral("+"));
  bitbtBorrar->setToolTip(Texto(730));
  bitbtBorrar->setText(QStringLiteral("-"));
  bitbtBorrarTodos->setText(Texto(728));
  bitbtBorrarTodos->setToolTip(Texto(731));
}

// The list itself stays enabled with the default levels, which is why the Delete key needs its own
// check in eventFilter.
void TFormValoresIsolux::ActivaEdicion(bool activa) {
  for (QWidget *w : std::initializer_list<QWidget *>{edValor, bitbtAnadir, bitbtBorrar, bitbtBorrarTodos})
    w->setEnabled(activa);
}

// Clearing the list also loses the current row, so a caller that wants a selection must set it
// afterwards. The two-decimal text matters beyond display: bitbtBorrarClick reads the level back
// from it.
void TFormValoresIsolux::RellenaLista() {
  lbValores->clear();
  for (double v : niveles_) lbValores->addItem(QString::fromStdString(FormateaDecimales(v, 2)));
}

// Replaces the edited levels with the default ones in the working copy only; the plan changes when
// AplicaValores runs.
void TFormValoresIsolux::rbDefectoClick() {
  if (!rbDefecto->isChecked()) return;
  niveles_.clear();
  for (TablaIsolux t = ObtenTablaIsoluxDefecto(); *t > 0; ++t) AnadeValorIsolux(niveles_, *t);
  RellenaLista();
  ActivaEdicion(false);
}

// The levels already listed stay as the starting point of the custom list, so switching from the
// defaults lets the user adjust them.
void TFormValoresIsolux::rbPersonalizarClick() {
  if (!rbPersonalizar->isChecked()) return;
  ActivaEdicion(true);
  edValor->setFocus();
}

void TFormValoresIsolux::bitbtAnadirClick() {
  const EntradaIsolux e = AnalizaEntradaIsolux(edValor->text().toStdString());
  if (e.vacia) return;
  // Rounding is only announced, with the number as it was read; the entry then goes on to be added
  // if it gave a value.
  if (e.redondeo)
    MuestraCajaMensaje(this, FormateaC(TextoCadena(732), e.leido), "ORBEL", MB_OK | MB_ICONINFORMATION);
  if (e.valor) {
    AnadeValorIsolux(niveles_, *e.valor);
    RellenaLista();
    edValor->clear();
    edValor->setFocus();
  } else {
    MuestraCajaMensaje(this, TextoCadena(733), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    // The rejected text stays, selected, so that typing replaces it.
    edValor->setFocus();
    edValor->selectAll();
  }
}

void TFormValoresIsolux::bitbtBorrarClick() {
  const int fila = lbValores->currentRow();
  if (fila < 0 || !lbValores->currentItem()) return;
  const double v = LeeDoublePrefijo(lbValores->currentItem()->text().toStdString());
  // The comparison is exact: a level is found only if its two-decimal text reads back as the same
  // double. Otherwise nothing is erased and the list is just redrawn.
  const auto donde = std::find(niveles_.begin(), niveles_.end(), v);
  if (donde != niveles_.end()) niveles_.erase(donde);
  RellenaLista();
  const int n = lbValores->count();
  // The row that moved up into the gap becomes current, or the new last one. Deleting row 1 of
  // four selects row 1 again; deleting row 3 leaves three rows and selects row 2.
  lbValores->setCurrentRow(n == 0 ? -1 : std::min(fila, n - 1));
}

void TFormValoresIsolux::bitbtBorrarTodosClick() {
  if (niveles_.empty()) return;
  // Any answer other than yes keeps the levels.
  if (MuestraCajaMensaje(this, TextoCadena(734), "ORBEL", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  niveles_.clear();
  RellenaLista();
  edValor->setFocus();
}

void TFormValoresIsolux::AplicaValores() {
  if (!plano_) return;
  std::string texto;
  const bool propia = rbPersonalizar->isChecked();
  if (propia) texto = TextoValoresIsolux(niveles_);
  // The old custom table goes first in both modes; with the default levels none is created in its
  // place.
  LiberaTablaIsoluxPersonalizada();
  // The plan keeps the text only if a table could be made from it. A non-zero result stores null,
  // just as choosing the defaults does.
  if (propia && CreaTablaIsoluxPersonalizada(texto.c_str()) == 0)
    PonValoresIsolux(plano_, texto.c_str());
  else
    PonValoresIsolux(plano_, nullptr);
  // Both caches are emptied because they belong to the previous levels. The second is prepared
  // again only with two calculation heights, so it may stay empty.
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  for (RejillaCalculo *g : {g1, g2})
    if (g) VaciaCacheIsolux(g->cacheIsolux);
  if (g1 && EsRejillaValida(g1)) PreparaCacheIsolux(g1);
  if (g2 && ObtenNumAlturasCalculo() == 2 && EsRejillaValida(g2)) PreparaCacheIsolux(g2);
  InvalidaVentanaResultadosEditor();
  plano_->modificado = 1;
}

void TFormValoresIsolux::bitbtAceptarClick() {
  AplicaValores();
  done(1);
}

void TFormValoresIsolux::bitbtCancelarClick() { done(2); }

// The focus follows the mode: ready to type a level, or on Accept when the edit box is disabled.
void TFormValoresIsolux::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  if (rbPersonalizar->isChecked())
    edValor->setFocus();
  else
    bitbtAceptar->setFocus();
}

bool TFormValoresIsolux::eventFilter(QObject *objeto, QEvent *evento) {
  if (evento->type() == QEvent::KeyPress) {
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (objeto == edValor && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
      ProtegeManejador(this, [this] {
        bitbtAnadirClick();
        // The same key reaches the form's key preview: the list is applied, the dialog stays.
        AplicaValores();
      });
      // Consuming the key keeps it from reaching keyPressEvent as well, which would apply the list
      // a second time.
      return true;
    }
    if (objeto == lbValores && tecla->key() == Qt::Key_Delete && rbPersonalizar->isChecked()) {
      ProtegeManejador(this, [this] { bitbtBorrarClick(); });
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void TFormValoresIsolux::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    ProtegeManejador(this, [this] { AplicaValores(); });
    return;
  }
  // Passing the key to QDialog would reject the dialog at once, with result 0 instead of 2.
  if (evento->key() == Qt::Key_Escape) return; // closes on release
  QDialog::keyPressEvent(evento);
}

void TFormValoresIsolux::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    ProtegeManejador(this, [this] { bitbtCancelarClick(); });
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
