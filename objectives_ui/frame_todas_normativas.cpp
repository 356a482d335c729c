/*
 * Maintains the lists of lighting and signage objectives by standard that the general
 * configuration holds. The list widgets carry only names: the current name is looked up in the
 * configuration, and a copy of the entry is kept here and shown by the tab's frame. PonObjetivos
 * fills the tabs and starts each session; afterwards the buttons, ticks and row changes reach one
 * shared method per action, told by a flag which tab it serves. Accepting and deleting change the
 * configuration's list and then refill the widget from it. nuevo_ marks an entry being created,
 * and rellenando_ silences the list handlers during a refill.
 */
#include "objectives_ui/frame_todas_normativas.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/configuracion_general.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/lista_normativas_objetivo.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todos_objs.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The general configuration must exist before the lists are filled, since the pointer is
// dereferenced here.
ConfiguracionGeneral &ConfigGeneral() { return *ObtenConfiguracionGeneral(); }

// The blank objective a lighting list shows when it is empty.
ObjetivoIluminacion *CreaObjetivoIluminacionBlanco() {
  // Starts from a default objective, so the fields not overwritten below keep their default
  // values. The result belongs to the caller and is null when the default could not be created.
  auto *o = CreaObjetivoIluminacionPorDefecto();
  if (!o) return nullptr;
  o->nombre.clear();
  for (double *v :
       {&o->iluminanciaPlano, &o->iluminanciaPuntosSeguridad, &o->minimoRecorridos, &o->uniformidadPlano,
        &o->lumenesM2, &o->alturaPlano, &o->factorMantenimiento, &o->uniformidadRecorridos})
    *v = 0.0;
  o->alturaSegundoPlano = -1.0;
  o->mediaRecorridos = -1.0;
  // A unit vector along the third axis; three zeros would give no direction.
  o->normalPuntosSeguridad[0] = 0.0;
  o->normalPuntosSeguridad[1] = 0.0;
  o->normalPuntosSeguridad[2] = 1.0;
  return o;
}

// The widgets arrive without a parent. The layouts give them to the page, so Qt destroys them with
// it.
QWidget *CreaPagina(QListWidget *lista, QLabel *leyenda, QWidget *marco, QPushButton *nuevo,
                    QPushButton *borrar, QPushButton *guardar, QPushButton *seleccionar) {
  auto *pagina = new QWidget;
  auto *izquierda = new QVBoxLayout;
  izquierda->addWidget(lista, 1);
  auto *fila = new QHBoxLayout;
  auto *marca = new QLabel(QString::fromUtf8("\u2611"));
  fila->addWidget(marca);
  fila->addWidget(leyenda, 1);
  izquierda->addLayout(fila);
  for (QPushButton *b : {nuevo, borrar, guardar, seleccionar}) {
    // Inside a dialog push buttons are auto-default, and Enter could press one of them; these have
    // to be pressed on purpose.
    b->setAutoDefault(false);
    izquierda->addWidget(b);
  }
  guardar->setVisible(false);
  auto *l = new QHBoxLayout(pagina);
  l->setContentsMargins(6, 6, 6, 6);
  l->addLayout(izquierda);
  l->addWidget(marco, 1);
  lista->setMinimumWidth(170);
  lista->setMaximumWidth(230);
  return pagina;
}

// The name of a new or renamed entry (`comprueba`) may be none of the list's (string 970): false,
// with the frame's name marked wrong and focused.
bool NombreLibreEnLista(QWidget *padre, TFrameBaseObjetivo &f, QListWidget *lista, bool comprueba,
                        const std::string &nombre) {
  // An entry that keeps its own name must come with `comprueba` false, because the search would
  // find that same entry in the list and refuse it.
  if (!comprueba || BuscaItemSinCaso(lista, nombre) < 0) return true;
  f.AnulaNombreCorrecto();
  (void)MuestraCajaMensaje(padre, TextoCadena(970), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
  f.edNombre->setFocus();
  return false;
}

} // namespace

TFrameTodasNormativas::TFrameTodasNormativas(QWidget *padre) : TFramePestanasObjetivos(padre, 1585) {
  chlstBxPredefinidosIlum = new QListWidget;
  chlstBxPredefinidosIlum->setObjectName(QStringLiteral("chlstBxPredefinidosIlum"));
  chlstBxPredefinidosSennal = new QListWidget;
  chlstBxPredefinidosSennal->setObjectName(QStringLiteral("chlstBxPredefinidosSennal"));
  lbLeyendaIlum = new QLabel;
  lbLeyendaSennal = new QLabel;
  lbLeyendaIlum->setWordWrap(true);
  lbLeyendaSennal->setWordWrap(true);
  FrameObjIlum = new TFrameObj;
  FrameObjSennal = new TFrameObjSenalizacion;
  // The entries take their names from the name field: no standards combo, no default button.
  FrameObjIlum->cbNormativas->setVisible(false);
  FrameObjIlum->lbNormativa->setVisible(false);
  FrameObjIlum->bitbtDefecto->setVisible(false);
  FrameObjSennal->bitbtDefecto->setVisible(false);
  bitbtNuevoIlum = new QPushButton;
  bitbtBorrarIlum = new QPushButton;
  bitbtGuardarPorDefectoIlum = new QPushButton;
  bitbtSeleccionarIlum = new QPushButton;
  bitbtNuevoSennal = new QPushButton;
  bitbtBorrarSennal = new QPushButton;
  bitbtGuardarPorDefectoSennal = new QPushButton;
  bitbtSeleccionarSennal = new QPushButton;
  tbShIluminacion = CreaPagina(chlstBxPredefinidosIlum, lbLeyendaIlum, FrameObjIlum, bitbtNuevoIlum,
                               bitbtBorrarIlum, bitbtGuardarPorDefectoIlum, bitbtSeleccionarIlum);
  tbShSennalizacion = CreaPagina(chlstBxPredefinidosSennal, lbLeyendaSennal, FrameObjSennal, bitbtNuevoSennal,
                                 bitbtBorrarSennal, bitbtGuardarPorDefectoSennal, bitbtSeleccionarSennal);
  bitbtSeleccionarIlum->setVisible(false);
  bitbtSeleccionarSennal->setVisible(false);
  // The tabs and borders come into being here, so this has to precede TraduceTextos at the end,
  // which sets the tabs' texts.
  ColocaPaginas(tbShIluminacion, FrameObjIlum, tbShSennalizacion, FrameObjSennal);

  // The frames own the modify, accept and cancel buttons but leave to this host what involves the
  // list: locking it, checking the name against it and refilling it.
  FrameObjIlum->alPulsarModificar = [this] { FrameObjIlumbitbtModifClick(); };
  FrameObjIlum->alPulsarAceptar = [this] { FrameObjIlumbitbtAceptarClick(); };
  FrameObjIlum->alPulsarCancelar = [this] { FrameObjIlumbitbtCancelarClick(); };
  FrameObjSennal->alPulsarModificar = [this] { FrameObjSennalbitbtModifClick(); };
  FrameObjSennal->alPulsarAceptar = [this] { FrameObjSennalbitbtAceptarClick(); };
  FrameObjSennal->alPulsarCancelar = [this] { FrameObjSennalbitbtCancelarClick(); };
  auto conecta = [this](QPushButton *b, void (TFrameTodasNormativas::*manejador)()) {
    connect(b, &QPushButton::clicked, this,
            ManejadorProtegido(this, [this, manejador] { (this->*manejador)(); }));
  };
  conecta(bitbtNuevoIlum, &TFrameTodasNormativas::bitbtNuevoIlumClick);
  conecta(bitbtNuevoSennal, &TFrameTodasNormativas::bitbtNuevoSennalClick);
  conecta(bitbtBorrarIlum, &TFrameTodasNormativas::bitbtBorrarIlumClick);
  conecta(bitbtBorrarSennal, &TFrameTodasNormativas::bitbtBorrarSennalClick);
  conecta(bitbtSeleccionarIlum, &TFrameTodasNormativas::bitbtSeleccionarIlumClick);
  conecta(bitbtSeleccionarSennal, &TFrameTodasNormativas::bitbtSeleccionarSennalClick);
  // itemChanged is emitted for changes made by code as well as by the user, which is why the
  // methods that set ticks block the list's signals first.
  connect(chlstBxPredefinidosIlum, &QListWidget::itemChanged, this,
          ManejadorProtegido(this, [this](QListWidgetItem *i) { chlstBxPredefinidosIlumClickCheck(i); }));
  connect(chlstBxPredefinidosSennal, &QListWidget::itemChanged, this,
          ManejadorProtegido(this, [this](QListWidgetItem *i) { chlstBxPredefinidosSennalClickCheck(i); }));
  connect(chlstBxPredefinidosIlum, &QListWidget::currentRowChanged, this,
          ManejadorProtegido(this, [this] { chlstBxPredefinidosIlumSeleccion(); }));
  connect(chlstBxPredefinidosSennal, &QListWidget::currentRowChanged, this,
          ManejadorProtegido(this, [this] { chlstBxPredefinidosSennalSeleccion(); }));
  // The filter lets the Delete key act on the lists alone; in the frames' edit fields it keeps its
  // usual meaning.
  chlstBxPredefinidosIlum->installEventFilter(this);
  chlstBxPredefinidosSennal->installEventFilter(this);
  TraduceTextos();
}

TFrameTodasNormativas::~TFrameTodasNormativas() {
  // Only the two copies are freed by hand; the widgets are children and go with this one.
  LiberaObjetivoIluminacion(mostradoIlum_);
  LiberaObjetivoSennalizacion(mostradoSennal_);
}

void TFrameTodasNormativas::TraduceTextos() {
  TraduceTituloYPestanas(1580);
  for (QLabel *l : {lbLeyendaIlum, lbLeyendaSennal}) l->setText(TextoQ(965));
  for (QListWidget *l : {chlstBxPredefinidosIlum, chlstBxPredefinidosSennal}) l->setToolTip(TextoQ(973));
  for (QPushButton *b : {bitbtNuevoIlum, bitbtNuevoSennal}) b->setText(TextoQ(966));
  for (QPushButton *b : {bitbtBorrarIlum, bitbtBorrarSennal}) b->setText(TextoQ(967));
  for (QPushButton *b : {bitbtGuardarPorDefectoIlum, bitbtGuardarPorDefectoSennal}) b->setText(TextoQ(968));
  // The text of these buttons depends on the mode, so it is set here for a change of language and
  // again whenever a new mode arrives.
  PonTextosSeleccionar(bitbtSeleccionarIlum, modoIlum_);
  PonTextosSeleccionar(bitbtSeleccionarSennal, modoSennal_);
  FrameObjIlum->TraduceTextos();
  FrameObjSennal->TraduceTextos();
}

void TFrameTodasNormativas::PonObjetivos(const char *nombreIluminacion, uint8_t modoIluminacion,
                                         uint8_t modoSennalizacion, const char *nombreSennalizacion) {
  nuevo_ = 0;
  // A choice left from an earlier session must not pass for one made in this one.
  seleccionada_.reset();
  const bool sennalizacion = ObtenGestorSennalizacion().HaySennalizacion();
  PonPestanaSennalizacionVisible(sennalizacion);
  // Without signage the tab is hidden and its list is left as it was; lighting is filled in either
  // case.
  if (sennalizacion) PonNormativasSennalizacion(nombreSennalizacion, modoSennalizacion);
  PonNormativasIluminacion(nombreIluminacion, modoIluminacion);
}

void TFrameTodasNormativas::RellenaListaIluminacion(const std::string &nombre) {
  // The ticks set during the refill would otherwise reach Marca, which would save the shown entry
  // as the default. rellenando_ guards the same handlers a second time.
  const QSignalBlocker bloqueo(chlstBxPredefinidosIlum);
  rellenando_ = true;
  chlstBxPredefinidosIlum->clear();
  for (ObjetivoIluminacion *o : Elementos<ObjetivoIluminacion>(ConfigGeneral().normativas))
    if (o) AnnadeItemOrdenado(chlstBxPredefinidosIlum, o->nombre);
  // Without a default objective an empty name is passed here, whereas the signage list passes the
  // name of "Ninguna", which is an item of its own there.
  MarcaYSelecciona(chlstBxPredefinidosIlum, nombre,
                   ConfigGeneral().objetivo ? ConfigGeneral().objetivo->nombre : std::string());
  rellenando_ = false;
}

void TFrameTodasNormativas::RellenaListaSennalizacion(const std::string &nombre) {
  const QSignalBlocker bloqueo(chlstBxPredefinidosSennal);
  rellenando_ = true;
  chlstBxPredefinidosSennal->clear();
  for (ObjetivoSennalizacion *o : Elementos<ObjetivoSennalizacion>(ConfigGeneral().normativasSennalizacion))
    if (o) AnnadeItemOrdenado(chlstBxPredefinidosSennal, o->nombre.value_or(""));
  // "Ninguna" comes after the entries.
  auto *ninguna = new QListWidgetItem(QString::fromStdString(NombreNinguno()));
  ninguna->setFlags(ninguna->flags() | Qt::ItemIsUserCheckable);
  ninguna->setCheckState(Qt::Unchecked);
  // addItem appends, while the entries above go in through the ordered insertion; added before
  // them, "Ninguna" could end up among the names.
  chlstBxPredefinidosSennal->addItem(ninguna);
  const std::string defecto = ConfigGeneral().objetivoSennalizacion
                                  ? ConfigGeneral().objetivoSennalizacion->nombre.value_or("")
                                  : NombreNinguno();
  MarcaYSelecciona(chlstBxPredefinidosSennal, nombre, defecto);
  rellenando_ = false;
}

void TFrameTodasNormativas::MuestraEntradaIluminacion(const std::string &nombre) {
  const ObjetivoIluminacion *entrada = BuscaObjetivoIluminacion(ConfigGeneral().normativas, nombre.c_str());
  // The copy is made before the old one is freed, so that a name not found, or a failed copy,
  // leaves both the frame and mostradoIlum_ untouched. The blank objective is used only when the
  // list has no items at all.
  ObjetivoIluminacion *copia = entrada ? CopiaObjetivoIluminacion(entrada) : nullptr;
  if (!copia && chlstBxPredefinidosIlum->count() == 0) copia = CreaObjetivoIluminacionBlanco();
  if (!copia) return; // an unknown name keeps the entry shown
  LiberaObjetivoIluminacion(mostradoIlum_);
  mostradoIlum_ = copia;
  FrameObjIlum->MuestraObjetivo(mostradoIlum_, modoIlum_);
  FrameObjIlum->PonModoEdicion(false);
}

void TFrameTodasNormativas::MuestraEntradaSennalizacion(const std::string &nombre) {
  const ObjetivoSennalizacion *entrada =
      BuscaObjetivoSennalizacion(ConfigGeneral().normativasSennalizacion, nombre.c_str());
  LiberaObjetivoSennalizacion(mostradoSennal_);
  // Unlike lighting, a name without an entry is a normal case here: "Ninguna" is an item of the
  // widget but not of the configuration's list. The frame then gets null and chooses what to show
  // according to the mode.
  mostradoSennal_ = entrada ? CopiaObjetivoSennalizacion(entrada) : nullptr;
  FrameObjSennal->MuestraObjetivo(mostradoSennal_, modoSennal_);
  FrameObjSennal->PonModoEdicion(false);
}

void TFrameTodasNormativas::PonNormativasIluminacion(const char *nombre, uint8_t modo) {
  modoIlum_ = modo;
  RellenaListaIluminacion(nombre ? nombre : "");
  PonTextosSeleccionar(bitbtSeleccionarIlum, modo);
  // The entry shown follows the row that really became current, not the name asked for, so list
  // and frame agree even when that name is unknown. An empty list has no current item, and the
  // empty name then leads to the blank objective.
  QListWidgetItem *actual = chlstBxPredefinidosIlum->currentItem();
  MuestraEntradaIluminacion(actual ? actual->text().toStdString() : std::string());
}

void TFrameTodasNormativas::PonNormativasSennalizacion(const char *nombre, uint8_t modo) {
  modoSennal_ = modo;
  RellenaListaSennalizacion(nombre ? nombre : "");
  PonTextosSeleccionar(bitbtSeleccionarSennal, modo);
  QListWidgetItem *actual = chlstBxPredefinidosSennal->currentItem();
  MuestraEntradaSennalizacion(actual ? actual->text().toStdString() : std::string());
}

// While an entry is edited its list and buttons are off, so the entry cannot be changed, deleted
// or ticked under the edit. The other tab's list needs no lock, because the tab change is refused
// meanwhile.
void TFrameTodasNormativas::HabilitaLista(bool iluminacion, bool habilitada) {
  if (iluminacion) {
    for (QWidget *w :
         std::initializer_list<QWidget *>{chlstBxPredefinidosIlum, bitbtSeleccionarIlum, bitbtBorrarIlum,
                                          bitbtGuardarPorDefectoIlum, bitbtNuevoIlum})
      w->setEnabled(habilitada);
  } else {
    for (QWidget *w :
         std::initializer_list<QWidget *>{chlstBxPredefinidosSennal, bitbtSeleccionarSennal,
                                          bitbtBorrarSennal, bitbtGuardarPorDefectoSennal, bitbtNuevoSennal})
      w->setEnabled(habilitada);
  }
}

TFrameBaseObjetivo *TFrameTodasNormativas::MarcoDe(bool iluminacion) const {
  // Two returns rather than a conditional expression: the frames are different derived classes,
  // and ?: finds no common type for their pointers.
  if (iluminacion) return FrameObjIlum;
  return FrameObjSennal;
}

QListWidget *TFrameTodasNormativas::ListaDe(bool iluminacion) const {
  return iluminacion ? chlstBxPredefinidosIlum : chlstBxPredefinidosSennal;
}

void TFrameTodasNormativas::RellenaLista(bool iluminacion, const std::string &nombre) {
  if (iluminacion)
    RellenaListaIluminacion(nombre);
  else
    RellenaListaSennalizacion(nombre);
}

void TFrameTodasNormativas::MuestraEntrada(bool iluminacion, const std::string &nombre) {
  if (iluminacion)
    MuestraEntradaIluminacion(nombre);
  else
    MuestraEntradaSennalizacion(nombre);
}

void TFrameTodasNormativas::Modifica(bool iluminacion) {
  // The lock set here lasts until Acepta succeeds or Cancela runs.
  HabilitaLista(iluminacion, false);
  MarcoDe(iluminacion)->PonModoEdicion(true);
  MuestraBordeDe(iluminacion);
  MarcoDe(iluminacion)->edNombre->setFocus();
}

void TFrameTodasNormativas::Acepta(bool iluminacion) {
  TFrameBaseObjetivo *f = MarcoDe(iluminacion);
  // Each refusal from here on returns with the frame still editing and the list still locked, so
  // the user can correct the values and accept again. Nothing is put in the list before all the
  // checks have passed.
  if (f->LeeValores() != GUARDA_OBJETIVO_OK) return;
  if (!f->CompruebaNombre()) return;
  const std::string nombre = f->NombreEditado().value_or("");
  // On the signage tab the "Ninguna" item takes part: no standard may be called so.
  std::string anterior;
  // `anterior` is the name of the entry shown before the edit. For a new entry it is still that of
  // the entry shown earlier, since the New buttons do not touch mostradoIlum_ or mostradoSennal_.
  if (iluminacion)
    anterior = mostradoIlum_ ? mostradoIlum_->nombre : std::string();
  else
    anterior = mostradoSennal_ ? mostradoSennal_->nombre.value_or("") : NombreNinguno();
  // Changing "Norma A" to "NORMA A" is equal without case, so the list is not searched; changing
  // it to "Norma B" is refused if that name is there. A new entry is searched for in any case:
  // named like the entry shown before it, it would otherwise pass as unchanged.
  if (!NombreLibreEnLista(this, *f, ListaDe(iluminacion), nuevo_ || ComparaSinCaso(nombre, anterior) != 0,
                          nombre))
    return;
  if (f->GuardaObjetivoLista() != GUARDA_OBJETIVO_OK) return;
  nuevo_ = 0;
  // The widget is rebuilt from the configuration because a rename can move the entry in the order.
  // Showing the entry again then replaces the kept copy, which still has the old values, and ends
  // the editing state.
  RellenaLista(iluminacion, nombre);
  MuestraEntrada(iluminacion, nombre);
  OcultaBordes();
  HabilitaLista(iluminacion, true);
  TFrameTodosObjs::RefrescaObjetivosProyecto();
  ListaDe(iluminacion)->setFocus();
}

void TFrameTodasNormativas::Cancela(bool iluminacion) {
  // Left set, this would make the next edit of an existing entry count as new, and accepting it
  // under its own name would be refused as taken.
  nuevo_ = 0;
  MarcoDe(iluminacion)->bitbtCancelarClick();
  OcultaBordes();
  HabilitaLista(iluminacion, true);
  EnfocaListaNormativas(ListaDe(iluminacion));
}

void TFrameTodasNormativas::FrameObjIlumbitbtModifClick() { Modifica(true); }

void TFrameTodasNormativas::FrameObjSennalbitbtModifClick() { Modifica(false); }

void TFrameTodasNormativas::FrameObjIlumbitbtAceptarClick() { Acepta(true); }

void TFrameTodasNormativas::FrameObjSennalbitbtAceptarClick() { Acepta(false); }

void TFrameTodasNormativas::FrameObjIlumbitbtCancelarClick() { Cancela(true); }

void TFrameTodasNormativas::FrameObjSennalbitbtCancelarClick() { Cancela(false); }

void TFrameTodasNormativas::bitbtNuevoIlumClick() {
  nuevo_ = 1;
  {
    const QSignalBlocker bloqueo(chlstBxPredefinidosIlum);
    // The new entry has no row until it is accepted, so no row stays current while the frame shows
    // something that is not in the list.
    chlstBxPredefinidosIlum->setCurrentRow(-1);
  }
  FrameObjIlum->MuestraObjetivo(FrameObjIlum->ObtenObjetivoNinguno(), modoIlum_);
  FrameObjIlumbitbtModifClick();
}

void TFrameTodasNormativas::bitbtNuevoSennalClick() {
  nuevo_ = 1;
  {
    const QSignalBlocker bloqueo(chlstBxPredefinidosSennal);
    chlstBxPredefinidosSennal->setCurrentRow(-1);
  }
  // The kept copy of the frame is dropped as well, so nothing of the entry shown before remains in
  // it as the objective being edited.
  FrameObjSennal->MuestraNinguno(modoSennal_);
  FrameObjSennalbitbtModifClick();
}

void TFrameTodasNormativas::Borra(bool iluminacion) {
  QListWidget *lista = ListaDe(iluminacion);
  QListWidgetItem *item = lista->currentItem();
  if (!item) return;
  // The name is copied now because refilling the list destroys the item.
  const std::string texto = item->text().toStdString();
  if (ConfirmaBorraNormativa(this, item)) {
    const int fila = lista->currentRow();
    // Read before the refill as well. With A, B, C, deleting C (row 2) selects B afterwards;
    // deleting A (row 0) passes an empty name further down and names no entry to select.
    const std::string siguiente =
        fila > 0 ? lista->item(fila - 1)->text().toStdString() : lista->item(0)->text().toStdString();
    bool noGuardado = false;
    if (iluminacion) {
      Lista *normas = ConfigGeneral().normativas;
      // A list that cannot be written keeps the deletion in memory all the same.
      if (ObjetivoIluminacion *o = BuscaObjetivoIluminacion(normas, texto.c_str()))
        noGuardado = QuitaDeListaNormativas(normas, o, texto, kListaNormativasIluminacion);
    } else {
      Lista *normas = ConfigGeneral().normativasSennalizacion;
      // A name without an entry in the configuration, such as "Ninguna", finds nothing here, and
      // nothing is removed.
      if (ObjetivoSennalizacion *o = BuscaObjetivoSennalizacion(normas, texto.c_str()))
        noGuardado = QuitaDeListaNormativas(normas, o, texto, kListaNormativasSennalizacion);
    }
    // The warning does not stop the method: the entry has already left the list in memory, so the
    // widget is refilled all the same.
    if (noGuardado)
      AvisaFicheroDefinicionNoGuardado(this, iluminacion ? ObtenFicheroListaNormativas()
                                                         : ObtenFicheroListaNormativasSennalizacion());
    const std::string elegir = fila == 0 ? std::string() : siguiente;
    if (iluminacion)
      PonNormativasIluminacion(elegir.c_str(), modoIlum_);
    else
      PonNormativasSennalizacion(elegir.c_str(), modoSennal_);
    TFrameTodosObjs::RefrescaObjetivosProyecto();
  }
  // The focus returns to the list also when the deletion was not confirmed, so that the keyboard
  // can go on from there.
  lista->setFocus();
}

void TFrameTodasNormativas::bitbtBorrarIlumClick() { Borra(true); }

void TFrameTodasNormativas::bitbtBorrarSennalClick() { Borra(false); }

// Only notes the name. Both tabs write to the same seleccionada_, so the last choice wins, and it
// stays until PonObjetivos clears it. Without a current item an earlier choice is kept and the
// list gets the focus.
void TFrameTodasNormativas::Selecciona(bool iluminacion) {
  if (QListWidgetItem *item = ListaDe(iluminacion)->currentItem())
    seleccionada_ = item->text().toStdString();
  else
    ListaDe(iluminacion)->setFocus();
}

void TFrameTodasNormativas::bitbtSeleccionarIlumClick() { Selecciona(true); }

void TFrameTodasNormativas::bitbtSeleccionarSennalClick() { Selecciona(false); }

// Makes the check boxes behave as one exclusive choice and stores the ticked entry as the default.
// Clearing the box that is already ticked comes here too and ticks it again, so the user cannot
// leave the list without a default.
void TFrameTodasNormativas::Marca(bool iluminacion, QListWidgetItem *item) {
  if (rellenando_ || !item) return;
  QListWidget *lista = ListaDe(iluminacion);
  // Each setCheckState below would otherwise emit itemChanged and enter this method again.
  const QSignalBlocker bloqueo(lista);
  // The ticked entry is the one shown: the frame shows it before its values are saved.
  if (lista->currentItem() != item) {
    lista->setCurrentItem(item);
    // With the signals blocked, the change of row does not reach MuestraSeleccion, so the entry
    // has to be shown from here. Without this call the values of the previous entry would be saved
    // as the default.
    MuestraEntrada(iluminacion, item->text().toStdString());
  }
  // With A ticked and B clicked, both are cleared here and only B is ticked at the end.
  for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Unchecked);
  (void)MarcoDe(iluminacion)->GuardaObjetivoDefecto(); // the shown entry holds accepted values: never refused
  item->setCheckState(Qt::Checked);
}

void TFrameTodasNormativas::chlstBxPredefinidosIlumClickCheck(QListWidgetItem *item) { Marca(true, item); }

void TFrameTodasNormativas::chlstBxPredefinidosSennalClickCheck(QListWidgetItem *item) { Marca(false, item); }

void TFrameTodasNormativas::MuestraSeleccion(bool iluminacion) {
  // With no current row, as while a new entry is being created, the frame keeps what it shows.
  if (rellenando_ || ListaDe(iluminacion)->count() == 0) return;
  if (QListWidgetItem *item = ListaDe(iluminacion)->currentItem())
    MuestraEntrada(iluminacion, item->text().toStdString());
}

void TFrameTodasNormativas::chlstBxPredefinidosIlumSeleccion() { MuestraSeleccion(true); }

void TFrameTodasNormativas::chlstBxPredefinidosSennalSeleccion() { MuestraSeleccion(false); }

bool TFrameTodasNormativas::eventFilter(QObject *objeto, QEvent *evento) {
  // The type is tested first because the cast to QKeyEvent is valid only for key events.
  if (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
    if (objeto == chlstBxPredefinidosIlum)
      (void)ProtegeManejador(this, [this] { bitbtBorrarIlumClick(); });
    else if (objeto == chlstBxPredefinidosSennal)
      (void)ProtegeManejador(this, [this] { bitbtBorrarSennalClick(); });
  }
  // The key is not consumed: the event goes on to the list after the deletion has been handled.
  return QWidget::eventFilter(objeto, evento);
}
