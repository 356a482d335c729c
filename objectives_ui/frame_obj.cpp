/*
 * Shows and edits one lighting objective and stores it in the project, the current plan, the
 * defaults or the list of standards. guardado_ is the last stored state, editado_ the working
 * copy, and the fields may differ from both until LeeCampos reads them. MuestraObjetivo renews
 * both copies and fills the fields; each storing method first calls LeeValores and stops if it
 * refuses. Cancelling rebuilds editado_ from guardado_. The frame owns its copies, and what it
 * hands to a project, plan or configuration is a separate copy.
 */
#include "objectives_ui/frame_obj.h"

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/configuracion_general.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/vector_normal.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/form_sel_obj_predef.h"
#include "objectives_ui/lista_normativas_objetivo.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/form_paleta_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One flag for all instances of the frame; other files read it through
// RellenandoControlesObjetivo.
uint8_t g_rellenando = 0;

// Clears the filling flag on every way out.
struct Rellenando {
  // A flag and not a counter: were two of these nested, the end of the inner one would already
  // clear it for the outer.
  Rellenando() { g_rellenando = 1; }
  ~Rellenando() { g_rellenando = 0; }
};

// No tolerance, so the smallest change in a stored value counts as a change and outdates the
// results that depend on it.
bool EsIgualExacto(double a, double b) { return a == b; }

bool EsNormalVertical(const double normal[3]) {
  const VectorNormal n{normal[0], normal[1], normal[2]};
  return NormalEsVertical(&n);
}

// Works through a VectorNormal and copies the three components back, since the objective keeps its
// normal as a plain array.
void PonNormal(double normal[3], char tipo) {
  VectorNormal n{normal[0], normal[1], normal[2]};
  (void)IniciarNormal(&n, tipo); // a known letter on a real normal: cannot fail
  normal[0] = n.x;
  normal[1] = n.y;
  normal[2] = n.z;
}

// The configuration's lighting standards; null while there is no configuration.
Lista *Normativas() {
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  return config ? config->normativas : nullptr;
}

// The fields that show a value of the objective as it stands; the safety-point surface and the
// second plane's height are shown and read on their own.
const CampoValorObjetivo<TFrameObj, ObjetivoIluminacion> kCamposValor[] = {
    {&TFrameObj::edLxRecorrido, &ObjetivoIluminacion::minimoRecorridos, 2},
    {&TFrameObj::edLxMediosRecorrido, &ObjetivoIluminacion::mediaRecorridos, 2},
    {&TFrameObj::edUnifRecorrido, &ObjetivoIluminacion::uniformidadRecorridos, 1},
    {&TFrameObj::edLxPSeguridad, &ObjetivoIluminacion::iluminanciaPuntosSeguridad, 2},
    {&TFrameObj::edLxPlano, &ObjetivoIluminacion::iluminanciaPlano, 2},
    {&TFrameObj::edUnifPlano, &ObjetivoIluminacion::uniformidadPlano, 1},
    {&TFrameObj::edLumM2, &ObjetivoIluminacion::lumenesM2, 2},
    {&TFrameObj::edAltura1, &ObjetivoIluminacion::alturaPlano, 2},
    {&TFrameObj::edFacMan, &ObjetivoIluminacion::factorMantenimiento, 2},
};

// Two copies of the objective, or none at all (false) when memory runs out.
bool CopiaDosVeces(const ObjetivoIluminacion *objetivo, ObjetivoIluminacion *&una,
                   ObjetivoIluminacion *&otra) {
  // Lets a caller replace two states together: either both copies are ready before anything old is
  // released, or nothing changes.
  una = CopiaObjetivoIluminacion(objetivo);
  otra = CopiaObjetivoIluminacion(objetivo);
  if (una && otra) return true;
  LiberaObjetivoIluminacion(una);
  LiberaObjetivoIluminacion(otra);
  // Cleared so that the caller never sees a pointer that was just released.
  una = otra = nullptr;
  return false;
}

} // namespace

bool RellenandoControlesObjetivo() { return g_rellenando != 0; }

TFrameObj::TFrameObj(QWidget *padre) : TFrameBaseObjetivo(padre) {
  // Kept for the life of the frame as the reference that EditadoEsNinguno compares with.
  ninguno_ = CreaObjetivoIluminacionNinguno();

  gbObjetivos = new QGroupBox(this);
  CreaNormativaYNombre(gbObjetivos);
  cbNormativas->setToolTip(QString::fromUtf8(
      TextoNombrado("NORMA_VALORES_DISTINTOS", "los valores no coinciden con los almacenados en la norma")));

  auto edit = [this](const char *nombre) {
    auto *e = new QLineEdit(gbObjetivos);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaximumWidth(70);
    return e;
  };
  // A label and, after it in the focus order, its field.
  auto etiquetaYCampo = [&](QLabel *&etiqueta, QLineEdit *&campo, const char *nombre) {
    etiqueta = new QLabel(gbObjetivos);
    campo = edit(nombre);
  };
  lbEvacuacion = CreaBandaTitulo(gbObjetivos);
  lbLxRecorrido = new QLabel(gbObjetivos);
  lbLxMinRecorrido = new QLabel(gbObjetivos);
  lbLxMediosRecorrido = new QLabel(gbObjetivos);
  // Qt's default tab order follows creation order, so moving these lines changes how Tab walks
  // through the form.
  edLxRecorrido = edit("edLxRecorrido");
  edLxMediosRecorrido = edit("edLxMediosRecorrido");
  etiquetaYCampo(lbUnifRecorrido, edUnifRecorrido, "edUnifRecorrido");
  etiquetaYCampo(lbLxPSeguridad, edLxPSeguridad, "edLxPSeguridad");
  lbSupPtoSeg = new QLabel(gbObjetivos);
  cbSupPtoSeg = new QComboBox(gbObjetivos);
  cbSupPtoSeg->setObjectName(QStringLiteral("cbSupPtoSeg"));
  lbAntipanico = CreaBandaTitulo(gbObjetivos);
  etiquetaYCampo(lbLxPlano, edLxPlano, "edLxPlano");
  etiquetaYCampo(lbUnifPlano, edUnifPlano, "edUnifPlano");
  etiquetaYCampo(lbLumM2, edLumM2, "edLumM2");
  etiquetaYCampo(lbAltura1, edAltura1, "edAltura1");
  chbAltura2 = new QCheckBox(gbObjetivos);
  chbAltura2->setObjectName(QStringLiteral("chbAltura2"));
  gbAltura2 = new QGroupBox(gbObjetivos);
  lbAltura2 = new QLabel(gbAltura2);
  // A child of gbAltura2 and not of the main group, so enabling or disabling that box also
  // switches this field.
  edAltura2 = new QLineEdit(gbAltura2);
  edAltura2->setObjectName(QStringLiteral("edAltura2"));
  edAltura2->setMaximumWidth(70);
  lbFacMan = new QLabel(gbObjetivos);
  lbFacManValores = new QLabel(QStringLiteral("[0...1]"), gbObjetivos);
  edFacMan = edit("edFacMan");
  for (QLabel *l : {lbLxRecorrido, lbUnifRecorrido, lbLxPSeguridad, lbSupPtoSeg, lbLxPlano, lbUnifPlano,
                    lbLumM2, lbAltura1, lbAltura2, lbFacMan})
    l->setWordWrap(true);

  CreaBotonesEdicion();

  // Layout.
  QGridLayout *g = CreaRejillaGrupo(gbObjetivos);
  // Current grid row; the last widget of each row advances it with fila++, so rows can be added or
  // moved without renumbering.
  int fila = 0;
  g->addWidget(lbNormativa, fila, 0);
  g->addWidget(cbNormativas, fila++, 1, 1, 2);
  g->addWidget(lbNombre, fila, 0);
  g->addWidget(edNombre, fila++, 1, 1, 2);
  g->addWidget(lbEvacuacion, fila++, 0, 1, 3);
  g->addWidget(lbLxRecorrido, fila++, 0, 1, 3);
  auto *recorrido = new QHBoxLayout;
  recorrido->setSpacing(4);
  recorrido->addWidget(lbLxMinRecorrido);
  recorrido->addWidget(edLxRecorrido);
  recorrido->addSpacing(8);
  recorrido->addWidget(lbLxMediosRecorrido);
  recorrido->addWidget(edLxMediosRecorrido);
  recorrido->addStretch(1);
  g->addLayout(recorrido, fila++, 0, 1, 3);
  // The label spans columns 0 and 1 and the field stands in column 2, which lines up the value
  // fields.
  auto fila2 = [&](QLabel *l, QWidget *w) {
    g->addWidget(l, fila, 0, 1, 2);
    g->addWidget(w, fila++, 2);
  };
  fila2(lbUnifRecorrido, edUnifRecorrido);
  fila2(lbLxPSeguridad, edLxPSeguridad);
  fila2(lbSupPtoSeg, cbSupPtoSeg);
  g->addWidget(lbAntipanico, fila++, 0, 1, 3);
  fila2(lbLxPlano, edLxPlano);
  fila2(lbUnifPlano, edUnifPlano);
  fila2(lbLumM2, edLumM2);
  fila2(lbAltura1, edAltura1);
  g->addWidget(chbAltura2, fila++, 0, 1, 3);
  auto *g2 = new QHBoxLayout(gbAltura2);
  g2->setContentsMargins(4, 2, 4, 2);
  g2->addWidget(lbAltura2, 1);
  g2->addWidget(edAltura2);
  g->addWidget(gbAltura2, fila++, 0, 1, 3);
  auto *facman = new QHBoxLayout;
  facman->addWidget(lbFacMan, 1);
  facman->addWidget(lbFacManValores);
  g->addLayout(facman, fila, 0, 1, 2);
  g->addWidget(edFacMan, fila++, 2);
  g->setColumnStretch(1, 1);

  ColocaGrupoYBotones(gbObjetivos);
  // clicked comes from the user and not from setChecked, so filling the form does not run the
  // handler.
  connect(chbAltura2, &QCheckBox::clicked, this, ManejadorProtegido(this, [this] { chbAltura2Click(); }));
  connect(bitbtPredefinidos, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtPredefinidosClick(); }));

  TraduceTextos();
  PonModoEdicion(false);
}

TFrameObj::~TFrameObj() {
  LiberaObjetivoIluminacion(editado_);
  LiberaObjetivoIluminacion(ninguno_);
  LiberaObjetivoIluminacion(guardado_);
  LiberaObjetivoIluminacion(itemPropio_);
}

void TFrameObj::TraduceTextos() {
  gbObjetivos->setTitle(TextoQ(1669));
  lbNormativa->setText(TextoQ(1183));
  lbNombre->setText(TextoQ(975));
  lbEvacuacion->setText(TextoQ(976));
  lbLxRecorrido->setText(TextoQ(977));
  lbLxMinRecorrido->setText(TextoQ(1830));
  lbLxMediosRecorrido->setText(TextoQ(1831));
  lbUnifRecorrido->setText(TextoQ(978));
  lbLxPSeguridad->setText(TextoQ(979));
  lbSupPtoSeg->setText(TextoQ(1300));
  lbSupPtoSeg->setToolTip(TextoQ(1301));
  cbSupPtoSeg->setToolTip(TextoQ(1301));
  lbAntipanico->setText(TextoQ(980));
  lbLxPlano->setText(TextoQ(981));
  lbUnifPlano->setText(TextoQ(982));
  lbLumM2->setText(TextoQ(983));
  lbAltura1->setText(TextoQ(984));
  chbAltura2->setText(TextoQ(985));
  lbAltura2->setText(TextoQ(986));
  lbFacMan->setText(TextoQ(987));
  bitbtDefecto->setText(TextoQ(988));
  bitbtPredefinidos->setText(TextoQ(989));
  TraduceTextosBotones();
  // Refilling the combo would lose the choice, so the index is put back with signals blocked.
  // During construction the combo is still empty, the index is -1 and nothing gets selected.
  const int indice = cbSupPtoSeg->currentIndex();
  const QSignalBlocker bloqueo(cbSupPtoSeg);
  cbSupPtoSeg->clear();
  cbSupPtoSeg->addItems({TextoQ(1302), TextoQ(1303)});
  cbSupPtoSeg->setCurrentIndex(indice);
}

// Starts the frame on a new objective. The caller keeps its object, as the frame takes two copies;
// when they cannot be made, the previous objective stays in place and on show.
void TFrameObj::MuestraObjetivo(const ObjetivoIluminacion *objetivo, uint8_t modo) {
  if (!objetivo) return;
  modo_ = modo;
  ObjetivoIluminacion *guardado = nullptr, *editado = nullptr;
  if (!CopiaDosVeces(objetivo, guardado, editado)) return;
  LiberaObjetivoIluminacion(guardado_);
  LiberaObjetivoIluminacion(editado_);
  guardado_ = guardado;
  editado_ = editado;
  MuestraValores(editado_);
}

// Fills the controls only and leaves editado_ alone. That lets the default or a chosen standard be
// displayed without becoming the working copy until the fields are read.
void TFrameObj::MuestraValores(const ObjetivoIluminacion *o) {
  if (!o) return;
  const Rellenando rellenando;
  MuestraCamposValor(kCamposValor, *this, *o);
  {
    const QSignalBlocker bloqueo(cbSupPtoSeg);
    cbSupPtoSeg->clear();
    cbSupPtoSeg->addItems({TextoQ(1302), TextoQ(1303)});
    // Index 1 stands for a vertical surface and 0 for a horizontal one; LeeCampos relies on the
    // same order.
    cbSupPtoSeg->setCurrentIndex(EsNormalVertical(o->normalPuntosSeguridad) ? 1 : 0);
  }
  // A height of 1.5 ticks the box and fills the field; the mark -1 unticks it and leaves the field
  // empty.
  const bool segundo = o->alturaSegundoPlano != -1.0;
  chbAltura2->setChecked(segundo);
  PonTextoCampo(edAltura2, segundo ? TextoValor(o->alturaSegundoPlano, 2) : std::string());
  gbAltura2->setEnabled(false);
  PonColorAltura2();
  edNombre->setText(QString::fromStdString(o->nombre));
  RellenaNormativas(o);
}

// Rebuilds the combo from the standards. An objective whose name is not among them gets an extra
// item, backed by a copy in itemPropio_, so that it can still be selected.
void TFrameObj::RellenaNormativas(const ObjetivoIluminacion *o) {
  const QSignalBlocker bloqueo(cbNormativas);
  cbNormativas->clear();
  cbNormativas->setCurrentIndex(-1);
  // The combo has already been emptied, so no item refers to the old copy when it goes. Whoever
  // calls this must not pass itemPropio_ itself.
  LiberaObjetivoIluminacion(itemPropio_);
  itemPropio_ = nullptr;
  Lista *normas = Normativas();
  // The second value is kept as item data: 0 is looked up in the standards, 1 means itemPropio_.
  std::vector<std::pair<std::string, int>> items; // name, kind of item
  for (ObjetivoIluminacion *n : Elementos<ObjetivoIluminacion>(normas))
    if (n) items.emplace_back(n->nombre, 0);
  if (o && !BuscaObjetivoIluminacion(normas, o->nombre.c_str())) {
    itemPropio_ = CopiaObjetivoIluminacion(o);
    items.emplace_back(o->nombre, 1);
  }
  AnnadeItemsOrdenados(cbNormativas, items);
  // CoincideConNormativa is false only for a standard that exists.
  SeleccionaNormativa(o ? &o->nombre : nullptr, o && !CoincideConNormativa(o->nombre), 1266);
}

// The result is borrowed from the list of standards or from itemPropio_; copy it before anything
// refills the combo.
const ObjetivoIluminacion *TFrameObj::ObjetivoItem(int indice) const {
  if (indice < 0 || indice >= cbNormativas->count()) return nullptr;
  if (cbNormativas->itemData(indice).toInt() == 1) return itemPropio_;
  // Looked up by name, because the items are sorted and a row number says nothing about the
  // position in the list.
  return BuscaObjetivoIluminacion(Normativas(), cbNormativas->itemText(indice).toStdString().c_str());
}

// Compares the working copy with the standard of that name. With nothing to compare, such as an
// empty name, an unknown standard or no working copy, it answers true, so no mismatch is reported.
bool TFrameObj::CoincideConNormativa(const std::string &nombre) const {
  if (nombre.empty()) return true;
  const ObjetivoIluminacion *n = BuscaObjetivoIluminacion(Normativas(), nombre.c_str());
  if (!n || !editado_) return true;
  return ComparaObjetivosIluminacion(n, editado_) == 1;
}

// Gives the name in the working copy, not the text being typed; there is none until an objective
// has been shown.
std::optional<std::string> TFrameObj::NombreEditado() const {
  if (!editado_) return std::nullopt;
  return editado_->nombre;
}

bool TFrameObj::EditadoEsNinguno() const { return ComparaObjetivosIluminacion(editado_, ninguno_) == 1; }

void TFrameObj::PonColorAltura2() { PonColorCampo(edAltura2, gbAltura2->isEnabled()); }

void TFrameObj::ColoreaCampos(bool editando) {
  PonColorCampo(cbNormativas, editando);
  PonColorCampo(edNombre, editando);
  // The field of the second height is left out of the table and coloured by whether its box is
  // enabled, not by the editing state.
  for (const auto &c : kCamposValor) PonColorCampo(this->*c.campo, editando);
  PonColorAltura2();
}

void TFrameObj::PonModoEdicion(bool editando) {
  // A host that hides the combo, as TFrameLstNormativas does, keeps it out of the switching
  // between modes.
  if (!cbNormativas->isHidden()) cbNormativas->setEnabled(editando);
  if (!edNombre->isHidden()) edNombre->setReadOnly(!editando);
  for (const auto &c : kCamposValor) (this->*c.campo)->setReadOnly(!editando);
  cbSupPtoSeg->setEnabled(editando);
  chbAltura2->setEnabled(editando);
  // Set before ColoreaCampos, which takes the colour of the second height from this state. The box
  // opens only when editing and ticked.
  gbAltura2->setEnabled(editando && chbAltura2->isChecked());
  ColoreaCampos(editando);
  MuestraBotonesEdicion(editando);
  if (editando) edLxRecorrido->setFocus();
}

// Looks at the text of each field without storing anything. The second height is checked as well,
// even while its box is unticked.
int TFrameObj::CompruebaValores() {
  // Only the height of the measuring plane may not be left empty.
  return CompruebaCampos({edLxRecorrido, edLxMediosRecorrido, edUnifRecorrido, edLxPSeguridad, edLxPlano,
                          edUnifPlano, edLumM2, edAltura1, edAltura2, edFacMan},
                         [this](QLineEdit *e, const std::string &texto) {
                           // The result is the number of the message, or 0 when the text is
                           // accepted. An empty edLumM2 passes, while an empty edAltura1 gives
                           // 990.
                           return EsTextoValorAceptable(texto, e != edAltura1) ? 0 : 990;
                         });
}

// Moves the fields into the working copy, which must exist. Values typed by the user reach
// editado_ only through here.
void TFrameObj::LeeCampos(const std::string &nombre) {
  (void)PonNombreObjetivoIluminacion(editado_, nombre.c_str()); // the working copy exists: cannot fail
  LeeCamposValor(kCamposValor, *this, *editado_);
  // Any index other than 1, including no selection, is stored as horizontal.
  PonNormal(editado_->normalPuntosSeguridad, cbSupPtoSeg->currentIndex() == 1 ? 'v' : 'h');
  // Unticking wins over whatever text is left in the field: with "1.50" still in it, the stored
  // height is -1.
  editado_->alturaSegundoPlano =
      chbAltura2->isChecked() ? LeeTextoValor(edAltura2->text().toStdString()) : -1.0;
}

// Stores the fields as the project's objective and brings the current plan into line. Everything
// that can refuse comes before the first change, so a refusal leaves the project untouched.
int TFrameObj::GuardaObjetivoProyecto() {
  if (LeeValores() != GUARDA_OBJETIVO_OK) return GUARDA_OBJETIVO_RECHAZADO;
  // A refused name stores nothing, and the host must not leave editing as if it had.
  if (!CompruebaNombre()) return GUARDA_OBJETIVO_RECHAZADO;
  ObjetivoIluminacion *guardado = nullptr, *proyecto = nullptr;
  if (!CopiaDosVeces(editado_, guardado, proyecto)) return GUARDA_OBJETIVO_RECHAZADO;
  LiberaObjetivoIluminacion(guardado_);
  guardado_ = guardado;
  RellenaNormativas(editado_);
  Proyecto *p = ObtenProyecto();
  LiberaObjetivoIluminacion(p->objetivo);
  // The project takes ownership of this copy; guardado_ holds the other one.
  p->objetivo = proyecto;
  p->modificado = 1;
  // Has to follow the replacement of the project's objective. On 1 both grids are invalidated and
  // the points computed again, so no results of the former objective remain.
  if (SincronizaObjetivoPlano(ObtenPlanoActual()) == 1) {
    InvalidaRejilla(ObtenRejillaCalculo(1));
    InvalidaRejilla(ObtenRejillaCalculo(2));
    (void)CalculaIluminanciaPuntos(); // points without results show as not computed
    (void)MarcaPlanoModificado();     // the recovery copy is a convenience
  }
  return GUARDA_OBJETIVO_OK;
}

// Stores the fields as the current plan's own objective. It compares them with the last stored
// state and discards only the results that the changed values affect.
int TFrameObj::GuardaObjetivoPlano() {
  if (LeeValores() != GUARDA_OBJETIVO_OK || !CompruebaNombre()) return GUARDA_OBJETIVO_RECHAZADO;
  ObjetivoIluminacion *guardado = nullptr, *delPlano = nullptr;
  if (!CopiaDosVeces(editado_, guardado, delPlano)) return GUARDA_OBJETIVO_RECHAZADO;
  RellenaNormativas(editado_);
  RejillaCalculo *r1 = ObtenRejillaCalculo(1);
  RejillaCalculo *r2 = ObtenRejillaCalculo(2);
  // Without a stored state this equals editado_, so none of the comparisons below finds a change.
  const ObjetivoIluminacion antes = guardado_ ? *guardado_ : *editado_;
  bool cambiaAltura = false, cambiaIluminancia = false, cambiaFactor = false;
  // Going from 0 to 0.85 invalidates the first grid and gives it the new height; the second grid
  // is left as it was.
  if (!EsIgualExacto(antes.alturaPlano, editado_->alturaPlano)) {
    cambiaAltura = true;
    InvalidaRejilla(r1);
    if (r1) r1->alturaPlano = editado_->alturaPlano;
  }
  if (!EsIgualExacto(antes.alturaSegundoPlano, editado_->alturaSegundoPlano)) {
    cambiaAltura = true;
    InvalidaRejilla(r2);
    // Removing the second plane makes the first grid's results those of the plan, but only if they
    // still hold. When the first height changed as well, the grid was invalidated just above and
    // this is skipped.
    if (editado_->alturaSegundoPlano == -1.0 && EsRejillaValida(r1))
      PonResultadosPlanoActual(ObtenResultadosRejilla(r1));
    if (r2) r2->alturaPlano = editado_->alturaSegundoPlano;
  }
  // The maintenance factor touches both planes, so neither grid can be kept.
  if (!EsIgualExacto(antes.factorMantenimiento, editado_->factorMantenimiento)) {
    cambiaFactor = true;
    InvalidaRejilla(r1);
    InvalidaRejilla(r2);
  }
  // A new target illuminance does not invalidate the grids; only their uniformity is worked out
  // again below.
  if (!EsIgualExacto(antes.iluminanciaPlano, editado_->iluminanciaPlano)) cambiaIluminancia = true;

  LiberaObjetivoIluminacion(guardado_);
  guardado_ = guardado;
  Plano *plano = ObtenPlanoActual();
  LiberaObjetivoIluminacion(plano->objetivo);
  // The plan takes ownership here, ahead of the recalculations, so they run with the new objective
  // in place.
  plano->objetivo = delPlano;
  if (cambiaIluminancia) {
    CalculaUniformidadRejilla(r1);
    // The second grid and the joint uniformity count only when there is a second plane.
    if (guardado_->alturaSegundoPlano != -1.0) {
      CalculaUniformidadRejilla(r2);
      CalculaUniformidadPlano();
    }
  }
  if (cambiaFactor) (void)CalculaIluminanciaPuntos(); // points without results show as not computed
  if (cambiaAltura && FormTrabajo && FormTrabajo->ObtenModo() == 3)
    if (TFormPaletaControl *paleta = FormTrabajo->ObtenPaletaActiva()) paleta->Actualiza();
  // The plan now has an objective of its own, so it no longer follows the project's.
  plano->sigueObjetivoProyecto = 0;
  (void)MarcaPlanoModificado(); // the recovery copy is a convenience
  if (FormTrabajo && FormTrabajo->ObtenVentanaActiva()) FormTrabajo->ObtenVentanaActiva()->Invalida();
  return GUARDA_OBJETIVO_OK;
}

// Stores the fields as the default objective. Unlike the other storing methods it does not call
// CompruebaNombre.
int TFrameObj::GuardaObjetivoDefecto() {
  if (LeeValores() != GUARDA_OBJETIVO_OK) return GUARDA_OBJETIVO_RECHAZADO;
  // The default in memory becomes the new one even when its file cannot be written.
  if (GuardaObjetivoIluminacionDefecto(editado_) != 0)
    AvisaFicheroDefinicionNoGuardado(this, ObtenFicheroObjetivosDefecto());
  if (ConfiguracionGeneral *config = ObtenConfiguracionGeneral()) {
    // The configuration receives its own copy of the new default; if that copy fails, it keeps the
    // former objective.
    if (ObjetivoIluminacion *copia = CopiaObjetivoIluminacionDefecto()) {
      LiberaObjetivoIluminacion(config->objetivo);
      config->objetivo = copia;
    }
  }
  return GUARDA_OBJETIVO_OK;
}

// Stores the fields in the list of standards, over the existing entry or as a new one. guardado_
// is not renewed here; TFrameLstNormativas does that by showing the stored entry again.
int TFrameObj::GuardaObjetivoLista() {
  if (LeeValores() != GUARDA_OBJETIVO_OK || !CompruebaNombre()) return GUARDA_OBJETIVO_RECHAZADO;
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  if (!config) return GUARDA_OBJETIVO_RECHAZADO;
  const std::string nombreGuardado = guardado_ ? guardado_->nombre : std::string();
  // Searched under the stored name, not the typed one, so a rename changes the entry: with "Norma
  // A" renamed to "Norma B", the search is still for "Norma A".
  ObjetivoIluminacion *existente =
      guardado_ ? BuscaObjetivoIluminacion(config->normativas, nombreGuardado.c_str()) : nullptr;
  // When the entry being changed is also the default, the default is stored with the new values
  // too, so the two do not drift apart.
  if (existente && config->objetivo && ComparaSinCaso(config->objetivo->nombre, nombreGuardado) == 0)
    (void)GuardaObjetivoDefecto(); // reads the same values again: cannot be refused now
  return GuardaEnListaNormativas(this, config->normativas, existente, nombreGuardado, editado_,
                                 kListaNormativasIluminacion);
}

// Drops the edit by rebuilding the working copy from the last stored state. The old working copy
// is released only after the new one exists, and stays in use if copying fails.
void TFrameObj::bitbtCancelarClick() {
  if (guardado_) {
    if (ObjetivoIluminacion *copia = CopiaObjetivoIluminacion(guardado_)) {
      LiberaObjetivoIluminacion(editado_);
      editado_ = copia;
    }
  }
  MuestraValores(editado_);
  PonModoEdicion(false);
}

void TFrameObj::chbAltura2Click() {
  // MuestraValores sets the tick itself while the flag is on, and that must not move the focus or
  // open the field.
  if (RellenandoControlesObjetivo()) return;
  gbAltura2->setEnabled(chbAltura2->isChecked());
  PonColorAltura2();
  if (gbAltura2->isEnabled()) edAltura2->setFocus();
}

// Only the fields change; until they are read, cancelling still brings back the stored objective.
void TFrameObj::bitbtDefectoClick() { MuestraValores(ObtenObjetivoIluminacionDefecto()); }

void TFrameObj::bitbtPredefinidosClick() {
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  const std::string defecto = config && config->objetivo ? config->objetivo->nombre : std::string();
  TFormSelObjPredef dialogo(this, modo_, defecto.c_str());
  // 1 is the accepted result of a Qt dialog; any other leaves the fields as they were.
  if (dialogo.exec() == 1) {
    // The name belongs to the frame inside the dialog, so it is used while dialogo is still alive.
    // A standard no longer found under it changes nothing.
    if (const char *nombre = dialogo.framNormativas->ObtenNormativaSeleccionada()) {
      if (const ObjetivoIluminacion *n = BuscaObjetivoIluminacion(Normativas(), nombre)) MuestraValores(n);
    }
  }
}

// Picking an item replaces the working copy at once, but guardado_ stays, so cancelling undoes the
// choice. With no item selected nothing happens.
void TFrameObj::cbNormativasChange() {
  const ObjetivoIluminacion *o = ObjetivoItem(cbNormativas->currentIndex());
  if (!o) return;
  // The copy comes first because the item may be itemPropio_, which MuestraValores releases when
  // it refills the combo.
  ObjetivoIluminacion *copia = CopiaObjetivoIluminacion(o);
  if (!copia) return;
  LiberaObjetivoIluminacion(editado_);
  editado_ = copia;
  MuestraValores(editado_);
}
