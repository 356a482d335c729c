/*
 * Manages the configuration's list of lighting standards: browsing, creating, editing, deleting,
 * choosing one and ticking the default. PonNormativas fills the list and shows an entry, of which
 * mostrado_ is a private copy; framObj edits copies of its own, and its three buttons call back
 * into this frame. While an edit is open the list and its buttons are disabled, and accepting or
 * cancelling enables them again. Changes to the list are followed by a full refill, so rows and
 * items must not be kept across them.
 */
#include "objectives_ui/frame_lst_normativas.h"

#include "core/configuracion_general.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/lista_normativas_objetivo.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_todos_objs.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The configuration has to exist before the list is filled or an entry is looked up.
ConfiguracionGeneral &Config() { return *ObtenConfiguracionGeneral(); }

// The blank entry of an empty list or of Nuevo: every value 0, no second plane, factor 1 for Nuevo.
ObjetivoIluminacion *CreaBlanco(double factor) {
  // Starting from the default objective leaves the fields not cleared here, such as the
  // safety-point normal, with its values.
  auto *o = CreaObjetivoIluminacionPorDefecto();
  if (!o) return nullptr;
  o->nombre.clear();
  for (double *v :
       {&o->iluminanciaPlano, &o->iluminanciaPuntosSeguridad, &o->minimoRecorridos, &o->uniformidadPlano,
        &o->lumenesM2, &o->alturaPlano, &o->uniformidadRecorridos, &o->mediaRecorridos})
    *v = 0.0;
  o->factorMantenimiento = factor;
  // -1 is the mark for no second plane; TFrameObj then leaves the box for the second height
  // unticked and its field empty.
  o->alturaSegundoPlano = -1.0;
  return o;
}

} // namespace

TFrameLstNormativas::TFrameLstNormativas(QWidget *padre) : QWidget(padre) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  lbTitulo = CreaBandaTitulo(this);
  chlstBxPredefinidos = new QListWidget(this);
  chlstBxPredefinidos->setObjectName(QStringLiteral("chlstBxPredefinidos"));
  chlstBxPredefinidos->setMinimumWidth(170);
  chlstBxPredefinidos->setMaximumWidth(230);
  lbLeyenda = new QLabel(this);
  lbLeyenda->setWordWrap(true);
  framObj = new TFrameObj(this);
  // The list takes over the choice of standard here, so the combo, its label and the default
  // button of the objective frame are hidden.
  framObj->cbNormativas->setVisible(false);
  framObj->lbNormativa->setVisible(false);
  framObj->bitbtDefecto->setVisible(false);
  bitbtSeleccionar = new QPushButton(this);
  bitbtNuevo = new QPushButton(this);
  bitbtBorrar = new QPushButton(this);
  bitbtGuardarPorDefecto = new QPushButton(this);
  bitbtGuardarPorDefecto->setVisible(false);
  shBorde = CreaBordeEdicion(this);

  auto *izquierda = new QVBoxLayout;
  izquierda->addWidget(chlstBxPredefinidos, 1);
  auto *leyenda = new QHBoxLayout;
  leyenda->addWidget(new QLabel(QString::fromUtf8("\u2611"), this));
  leyenda->addWidget(lbLeyenda, 1);
  izquierda->addLayout(leyenda);
  for (QPushButton *b : {bitbtSeleccionar, bitbtNuevo, bitbtBorrar, bitbtGuardarPorDefecto}) {
    // In a dialog, Enter pressed in a field would otherwise click one of these buttons.
    b->setAutoDefault(false);
    izquierda->addWidget(b);
  }
  auto *cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(6, 6, 6, 6);
  cuerpo->addLayout(izquierda);
  cuerpo->addWidget(framObj, 1);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(lbTitulo);
  todo->addLayout(cuerpo, 1);

  framObj->alPulsarModificar = [this] { framObjbitbtModifClick(); };
  framObj->alPulsarAceptar = [this] { framObjbitbtAceptarClick(); };
  framObj->alPulsarCancelar = [this] { framObjbitbtCancelarClick(); };
  connect(bitbtSeleccionar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtSeleccionarClick(); }));
  connect(bitbtNuevo, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtNuevoClick(); }));
  connect(bitbtBorrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtBorrarClick(); }));
  // itemChanged also fires when code changes a tick or a text, which is why the handler and
  // Rellena work with signals blocked.
  connect(chlstBxPredefinidos, &QListWidget::itemChanged, this,
          ManejadorProtegido(this, [this](QListWidgetItem *i) { chlstBxPredefinidosClickCheck(i); }));
  connect(chlstBxPredefinidos, &QListWidget::currentRowChanged, this, ManejadorProtegido(this, [this] {
            if (rellenando_ || !chlstBxPredefinidos->currentItem()) return;
            MuestraEntrada(chlstBxPredefinidos->currentItem()->text().toStdString());
          }));
  TraduceTextos();
}

// framObj works on its own copies, so releasing this one does not touch what it holds.
TFrameLstNormativas::~TFrameLstNormativas() { LiberaObjetivoIluminacion(mostrado_); }

void TFrameLstNormativas::TraduceTextos() {
  lbTitulo->setText(TextoQ(960));
  lbLeyenda->setText(TextoQ(965));
  chlstBxPredefinidos->setToolTip(TextoQ(973));
  bitbtNuevo->setText(TextoQ(966));
  bitbtBorrar->setText(TextoQ(967));
  bitbtGuardarPorDefecto->setText(TextoQ(968));
  // The wording depends on modo_, so PonNormativas translates again after changing the mode.
  PonTextosSeleccionar(bitbtSeleccionar, modo_);
  framObj->TraduceTextos();
}

// Refills the list, handing on both the name to select and the name of the default objective,
// empty when there is none. The selection made here shows no entry, as signals are blocked; the
// caller has to call MuestraEntrada.
void TFrameLstNormativas::Rellena(const std::string &nombre) {
  const QSignalBlocker bloqueo(chlstBxPredefinidos);
  rellenando_ = true;
  chlstBxPredefinidos->clear();
  for (ObjetivoIluminacion *o : Elementos<ObjetivoIluminacion>(Config().normativas))
    if (o) AnnadeItemOrdenado(chlstBxPredefinidos, o->nombre);
  MarcaYSelecciona(chlstBxPredefinidos, nombre,
                   Config().objetivo ? Config().objetivo->nombre : std::string());
  rellenando_ = false;
}

// Replaces the shown entry by a copy of the named one. An unknown name leaves the present entry on
// show, unless the list is empty, when a blank with factor 0 is shown.
void TFrameLstNormativas::MuestraEntrada(const std::string &nombre) {
  const ObjetivoIluminacion *entrada = BuscaObjetivoIluminacion(Config().normativas, nombre.c_str());
  ObjetivoIluminacion *copia = entrada ? CopiaObjetivoIluminacion(entrada) : nullptr;
  if (!copia && chlstBxPredefinidos->count() == 0) copia = CreaBlanco(0.0);
  if (!copia) return;
  // Released only once the replacement exists, so a failed copy leaves the old entry intact.
  LiberaObjetivoIluminacion(mostrado_);
  mostrado_ = copia;
  framObj->MuestraObjetivo(mostrado_, modo_);
  framObj->PonModoEdicion(false);
}

void TFrameLstNormativas::PonNormativas(const char *nombre, uint8_t modo) {
  // Set first, because both the texts and the objective frame below use it.
  modo_ = modo;
  Rellena(nombre ? nombre : "");
  TraduceTextos();
  QListWidgetItem *actual = chlstBxPredefinidos->currentItem();
  MuestraEntrada(actual ? actual->text().toStdString() : std::string());
}

// Locking the list keeps the current row and mostrado_ on the entry being edited until the edit
// ends.
void TFrameLstNormativas::HabilitaLista(bool habilitada) {
  for (QWidget *w : std::initializer_list<QWidget *>{chlstBxPredefinidos, bitbtSeleccionar, bitbtBorrar,
                                                     bitbtGuardarPorDefecto, bitbtNuevo})
    w->setEnabled(habilitada);
}

void TFrameLstNormativas::framObjbitbtModifClick() {
  HabilitaLista(false);
  framObj->PonModoEdicion(true);
  MuestraBordeEdicion(shBorde, framObj);
  // PonModoEdicion has just put the focus on the first value field; this moves it to the name.
  framObj->edNombre->setFocus();
}

// Each refusal returns with the edit still open and nuevo_ unchanged, so the user can correct the
// fields and accept again.
void TFrameLstNormativas::framObjbitbtAceptarClick() {
  const std::string nombre = framObj->edNombre->text().toStdString();
  if (nombre.empty()) {
    (void)MuestraCajaMensaje(this, TextoCadena(969), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    framObj->edNombre->setFocus();
    return;
  }
  const std::string anterior = mostrado_ ? mostrado_->nombre : std::string();
  // Keeping the name, or changing only its case, skips the search, which would find the entry
  // itself. Renaming "Norma A" to "norma a" passes; renaming it to an existing "Norma B" is
  // refused. A new entry is always searched for.
  if ((nuevo_ || ComparaSinCaso(nombre, anterior) != 0) &&
      BuscaItemSinCaso(chlstBxPredefinidos, nombre) >= 0) {
    (void)MuestraCajaMensaje(this, TextoCadena(970), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    framObj->edNombre->setFocus();
    return;
  }
  if (framObj->GuardaObjetivoLista() != GUARDA_OBJETIVO_OK) return;
  nuevo_ = 0;
  Rellena(nombre);
  // Renews mostrado_ and the saved copy inside framObj, so the next edit compares against the name
  // just stored.
  MuestraEntrada(nombre);
  shBorde->setVisible(false);
  HabilitaLista(true);
  TFrameTodosObjs::RefrescaObjetivosProyecto();
  chlstBxPredefinidos->setFocus();
}

// The list needs no undoing, since the edit lived only in framObj's fields and working copy.
void TFrameLstNormativas::framObjbitbtCancelarClick() {
  nuevo_ = 0;
  framObj->bitbtCancelarClick();
  shBorde->setVisible(false);
  HabilitaLista(true);
  EnfocaListaNormativas(chlstBxPredefinidos);
}

void TFrameLstNormativas::bitbtNuevoClick() {
  nuevo_ = 1;
  {
    const QSignalBlocker bloqueo(chlstBxPredefinidos);
    // No existing row may stand as current while a new entry is typed.
    chlstBxPredefinidos->setCurrentRow(-1);
  }
  if (ObjetivoIluminacion *blanco = CreaBlanco(1.0)) {
    LiberaObjetivoIluminacion(mostrado_);
    mostrado_ = blanco;
    framObj->MuestraObjetivo(mostrado_, modo_);
  }
  framObjbitbtModifClick();
}

void TFrameLstNormativas::bitbtBorrarClick() {
  QListWidgetItem *item = chlstBxPredefinidos->currentItem();
  if (!item) return;
  // Copied now, because the refill below destroys the item.
  const std::string texto = item->text().toStdString();
  if (ConfirmaBorraNormativa(this, item)) {
    const int fila = chlstBxPredefinidos->currentRow();
    // The row above is selected after the deletion: deleting row 3 selects the former row 2, while
    // deleting row 0 passes an empty name.
    const std::string elegir =
        fila > 0 ? chlstBxPredefinidos->item(fila - 1)->text().toStdString() : std::string();
    Lista *normas = Config().normativas;
    if (ObjetivoIluminacion *o = BuscaObjetivoIluminacion(normas, texto.c_str())) {
      if (QuitaDeListaNormativas(normas, o, texto, kListaNormativasIluminacion))
        AvisaFicheroDefinicionNoGuardado(this, ObtenFicheroListaNormativas());
    }
    PonNormativas(elegir.c_str(), modo_);
    TFrameTodosObjs::RefrescaObjetivosProyecto();
  }
  chlstBxPredefinidos->setFocus();
}

void TFrameLstNormativas::bitbtSeleccionarClick() {
  QListWidgetItem *item = chlstBxPredefinidos->currentItem();
  if (!item) {
    chlstBxPredefinidos->setFocus();
  } else {
    // Stored as a copy, so the pointer given by ObtenNormativaSeleccionada does not depend on the
    // list item. It lasts until the next choice or the end of this frame.
    seleccionada_ = item->text().toStdString();
  }
  if (alSeleccionar) alSeleccionar();
}

void TFrameLstNormativas::chlstBxPredefinidosClickCheck(QListWidgetItem *item) {
  if (rellenando_ || !item) return;
  const QSignalBlocker bloqueo(chlstBxPredefinidos);
  // Ticking a row need not make it current. GuardaObjetivoDefecto reads framObj's fields, so the
  // ticked entry has to be shown first, and by hand, as signals are blocked.
  if (chlstBxPredefinidos->currentItem() != item) {
    chlstBxPredefinidos->setCurrentItem(item);
    MuestraEntrada(item->text().toStdString());
  }
  for (int i = 0; i < chlstBxPredefinidos->count(); ++i)
    chlstBxPredefinidos->item(i)->setCheckState(Qt::Unchecked);
  (void)framObj->GuardaObjetivoDefecto(); // the shown entry holds accepted values: it cannot be refused
  // Ticked after all were cleared, so exactly one tick remains even when the user clicked the one
  // already set.
  item->setCheckState(Qt::Checked);
}
