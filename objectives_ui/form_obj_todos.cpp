/*
 * Shows the lighting and signage objectives in two tabs and lets each be edited in place. The
 * constructor fills both frames in read mode and hooks their Modificar, Aceptar and Cancelar
 * callbacks to handlers that all end in ModificaMarco, AceptaMarco or CancelaMarco. The border
 * drawn around a tab is also the record of which frame is in edit: MarcoEnEdicion reads it, and
 * Enter and Escape act on its answer. Closing goes through done with 2, while 1 is reserved for
 * both objectives having been stored.
 */
#include "objectives_ui/form_obj_todos.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/protege_manejador.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todos_objs.h"
#include "interfaz/estilo_interfaz.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormObjTodos::TFormObjTodos(QWidget *propietario, uint8_t modoSennalizacion,
                             const ObjetivoSennalizacion *objetivoSennalizacion, uint8_t modoIluminacion,
                             const ObjetivoIluminacion *objetivoIluminacion)
    : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Only the lighting mode is kept. bitbtAceptarClick uses it to choose the kind of save for both
  // frames.
  modo_ = modoIluminacion;
  FrameTodosObjs1 = new TFrameTodosObjs(this);
  FrameTodosObjs1->pnlTitulo->setVisible(false);
  TFrameObj *ilum = FrameTodosObjs1->FrameObjIlum;
  TFrameObjSenalizacion *senal = FrameTodosObjs1->FrameObjSenal;
  // The names come from the standards combos.
  ilum->edNombre->setVisible(false);
  ilum->lbNombre->setVisible(false);
  senal->edNombre->setVisible(false);
  senal->lbNormativa->setVisible(false);
  senal->lbNombre->setVisible(false); // nothing to name without its field

  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  bitbtAceptar->setVisible(false);
  bitbtCancelar->setVisible(false);
  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
  // A QDialog makes its buttons auto-default, and such a button clicks itself on Enter when it has
  // the focus. Switched off, Enter reaches keyPressEvent, which may have a tab to accept instead
  // of closing.
  bitbtCerrar->setAutoDefault(false);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(bitbtAceptar);
  botones->addWidget(bitbtCancelar);
  botones->addWidget(bitbtCerrar);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(4, 4, 4, 4);
  todo->addWidget(FrameTodosObjs1, 1);
  todo->addLayout(botones);

  if (ObtenGestorSennalizacion().HaySennalizacion()) {
    FrameTodosObjs1->pgCtrlObjetivos->setTabVisible(TFrameTodosObjs::kPestanaSennalizacion, true);
    senal->MuestraObjetivo(objetivoSennalizacion, modoSennalizacion);
    senal->PonModoEdicion(false);
  } else {
    FrameTodosObjs1->pgCtrlObjetivos->setTabVisible(TFrameTodosObjs::kPestanaSennalizacion, false);
  }
  ilum->MuestraObjetivo(objetivoIluminacion, modoIluminacion);
  ilum->PonModoEdicion(false);
  FrameTodosObjs1->PonTamanoLetra(10);
  FrameTodosObjs1->pgCtrlObjetivos->setCurrentIndex(TFrameTodosObjs::kPestanaIluminacion);

  // The callbacks are set once the frames are filled, so filling them cannot run these handlers.
  // The frames are owned by this dialog through its child widget, so the captured pointer lasts as
  // long as they do.
  ilum->alPulsarModificar = [this] { FrameObjIlumbitbtModifClick(); };
  ilum->alPulsarAceptar = [this] { FrameObjIlumbitbtAceptarClick(); };
  ilum->alPulsarCancelar = [this] { FrameObjIlumbitbtCancelarClick(); };
  senal->alPulsarModificar = [this] { FrameObjSenalbitbtModifClick(); };
  senal->alPulsarAceptar = [this] { FrameObjSenalbitbtAceptarClick(); };
  senal->alPulsarCancelar = [this] { FrameObjSenalbitbtCancelarClick(); };
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));

  // Must come before the width is measured below, because the texts decide how much room the
  // content needs.
  TraduceTextos();
  // The pages' minimum width follows the width of the page being edited, so that Modificar widened
  // the dialog, which then stayed wide with its lower part empty. The dialog keeps the width its
  // content needs when it opens, whatever the tab's state.
  const int ancho = std::max(320, minimumSizeHint().width());
  QStackedWidget *paginas = FrameTodosObjs1->paginas;
  // Ignored makes the layout disregard the pages' width hint, so this has to follow the
  // measurement of ancho, which still counts them. A hint of 290 gives 320, one of 410 stays 410.
  paginas->setSizePolicy(QSizePolicy::Ignored, paginas->sizePolicy().verticalPolicy());
  setMinimumWidth(ancho);
  resize(ancho, 696);
}

void TFormObjTodos::TraduceTextos() {
  setWindowTitle(TextoQ(999));
  FrameTodosObjs1->TraduceTextos();
  bitbtCerrar->setText(TextoQ(487));
  bitbtAceptar->setToolTip(TextoQ(155));
  bitbtCancelar->setToolTip(TextoQ(156));
}

// The border goes up after the frame enters edit; from then on Enter and Escape belong to this
// frame.
void TFormObjTodos::ModificaMarco(TFrameBaseObjetivo *marco) {
  marco->bitbtModifClick();
  FrameTodosObjs1->MuestraBorde();
}

// Saves before leaving edit. If the save is refused, the border stays, so Enter tries again and
// Escape still cancels.
void TFormObjTodos::AceptaMarco(TFrameBaseObjetivo *marco) {
  if (marco->GuardaObjetivoModo() != GUARDA_OBJETIVO_OK) return; // still editing
  marco->bitbtAceptarClick();
  FrameTodosObjs1->OcultaBordes();
}

void TFormObjTodos::CancelaMarco(TFrameBaseObjetivo *marco) {
  marco->bitbtCancelarClick();
  FrameTodosObjs1->OcultaBordes();
}

TFrameBaseObjetivo *TFormObjTodos::MarcoEnEdicion() const {
  if (FrameTodosObjs1->BordeIluminacionVisible()) return FrameTodosObjs1->FrameObjIlum;
  if (FrameTodosObjs1->BordeSennalizacionVisible()) return FrameTodosObjs1->FrameObjSenal;
  return nullptr;
}

void TFormObjTodos::FrameObjIlumbitbtModifClick() { ModificaMarco(FrameTodosObjs1->FrameObjIlum); }

void TFormObjTodos::FrameObjIlumbitbtAceptarClick() { AceptaMarco(FrameTodosObjs1->FrameObjIlum); }

void TFormObjTodos::FrameObjIlumbitbtCancelarClick() { CancelaMarco(FrameTodosObjs1->FrameObjIlum); }

void TFormObjTodos::FrameObjSenalbitbtModifClick() { ModificaMarco(FrameTodosObjs1->FrameObjSenal); }

void TFormObjTodos::FrameObjSenalbitbtAceptarClick() { AceptaMarco(FrameTodosObjs1->FrameObjSenal); }

void TFormObjTodos::FrameObjSenalbitbtCancelarClick() { CancelaMarco(FrameTodosObjs1->FrameObjSenal); }

// Calls done and not reject: reject is overridden and comes back here when no tab is in edit,
// which would recurse without end. The 2 differs from QDialog's Rejected (0) and Accepted (1).
void TFormObjTodos::bitbtCerrarClick() { done(2); }

// The signage save is tried once the lighting save is OK. Any other answer leaves the dialog open.
void TFormObjTodos::bitbtAceptarClick() {
  TFrameObj *ilum = FrameTodosObjs1->FrameObjIlum;
  TFrameObjSenalizacion *senal = FrameTodosObjs1->FrameObjSenal;
  if (modo_ == MODO_OBJETIVO_PROYECTO) {
    if (ilum->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return;
    if (senal->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return;
  } else {
    if (ilum->GuardaObjetivoPlano() != GUARDA_OBJETIVO_OK) return;
    if (senal->GuardaObjetivoPlano() != GUARDA_OBJETIVO_OK) return;
  }
  done(1);
}

void TFormObjTodos::bitbtCancelarClick() { done(2); }

// QDialog also comes here when the window's close button is pressed, so with a tab in edit the
// first close cancels the edit and the dialog stays open.
void TFormObjTodos::reject() {
  // Escape cancels the tab in edit; with none it closes.
  (void)ProtegeManejador(this, [this] {
    if (TFrameBaseObjetivo *marco = MarcoEnEdicion())
      CancelaMarco(marco);
    else
      bitbtCerrarClick();
  });
}

// Takes both the main Enter key and the keypad's before QDialog can pass them to a default button.
// Other keys go on to QDialog, which turns Escape into reject.
void TFormObjTodos::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    (void)ProtegeManejador(this, [this] {
      if (TFrameBaseObjetivo *marco = MarcoEnEdicion())
        AceptaMarco(marco);
      else
        bitbtCerrarClick();
    });
    return;
  }
  QDialog::keyPressEvent(evento);
}
