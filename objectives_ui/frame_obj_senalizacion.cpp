/*
 * Shows and edits one signage objective: viewing rule, cone angle, distances, heights, illuminance
 * and what must be signalled. The frame owns guardado_ (last accepted), editado_ (working copy),
 * ninguno_ (the "Ninguna" placeholder) and itemPropio_ (an objective offered in the combo although
 * no standard has its name). Data goes from an objective through PonEditado into editado_ and
 * through MuestraValores into the controls; a save operation reads it back through LeeValores and
 * LeeCampos, then hands copies to the project, the plan, the default or the list of standards. A
 * refused value or name stops a save before its target is touched.
 */
#include "objectives_ui/frame_obj_senalizacion.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/comprobar_valores.h"
#include "core/numero_decimal.h"
#include "core/configuracion_general.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/lista_normativas_objetivo.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The configuration's signage standards; null while there is no configuration.
Lista *NormativasSennal() {
  // The list stays the configuration's, so callers only borrow it and must not release it.
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  return config ? config->normativasSennalizacion : nullptr;
}

// The cone's picture and paint box inside their group: the picture's size, and the paint box's
// place (its height and the picture's top follow from the picture's width, as the drawing asks).
constexpr int kAnchoImagenCono = 60;
// With these sizes the paint box is 40 + 0.9 * 60 = 94 high and the picture starts 0.8 * 60 = 48
// below its top. The picture covers the box from 48 to 88, and the rays of the cone use the space
// above.
constexpr int kAltoImagenCono = 40;
constexpr int kIzquierdaCajaCono = 10;
constexpr int kAnchoCajaCono = 140;
constexpr int kArribaCajaCono = 32;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, so points mirrored about zero stay
// mirrored.
int Redondea(double v) { return static_cast<int>(std::lround(v)); }

// Our own picture of a sign seen from the front: a green panel with a white running arrow.
QPixmap DibujaRotulo(int ancho, int alto) {
  // For 60 x 40 the green panel leaves a black border of 2 pixels, the shaft runs from x = 15 to
  // 45 at y = 20, and the head goes back to x = 38 at y = 13 and y = 27. The head's 7 pixels are
  // fixed and do not scale with the picture.
  QPixmap p(ancho, alto);
  p.fill(QColor(0, 0, 0));
  QPainter g(&p);
  g.fillRect(QRect(2, 2, ancho - 4, alto - 4), QColor(0, 140, 70));
  g.setPen(QPen(Qt::white, 3));
  const int y = alto / 2;
  g.drawLine(ancho / 4, y, 3 * ancho / 4, y);
  g.drawLine(3 * ancho / 4, y, 3 * ancho / 4 - 7, y - 7);
  g.drawLine(3 * ancho / 4, y, 3 * ancho / 4 - 7, y + 7);
  return p;
}

// The distances, heights and illuminance that each field shows and reads as they stand.
const CampoValorObjetivo<TFrameObjSenalizacion, ObjetivoSennalizacion> kCamposValorSennal[] = {
    {&TFrameObjSenalizacion::edDistMaxH_Salida_Sennal, &ObjetivoSennalizacion::distanciaSalidaRotulo, 2},
    {&TFrameObjSenalizacion::edDistMaxH_PSeguridad_Sennal,
     &ObjetivoSennalizacion::distanciaPuntoSeguridadRotulo, 2},
    {&TFrameObjSenalizacion::edDistMaxSennales, &ObjetivoSennalizacion::distanciaEntreLuminariasRotulo, 2},
    {&TFrameObjSenalizacion::edAlturaMaxColocacionRotulo, &ObjetivoSennalizacion::alturaMaximaRotulo, 2},
    {&TFrameObjSenalizacion::edAlturaMinColocacionRotulo, &ObjetivoSennalizacion::alturaMinimaRotulo, 2},
    {&TFrameObjSenalizacion::edAlturaMinTechoBordeInferiorRotulo, &ObjetivoSennalizacion::distanciaTecho, 2},
    {&TFrameObjSenalizacion::edLuxMinEnRotulosIlumExt, &ObjetivoSennalizacion::iluminanciaRotuloExterno, 2},
};

// What must be signalled: each check box and its flag.
const std::pair<QCheckBox * TFrameObjSenalizacion::*, uint8_t ObjetivoSennalizacion::*> kSennalizar[] = {
    {&TFrameObjSenalizacion::chbPtosSeguridad, &ObjetivoSennalizacion::sennalizarPuntosSeguridad},
    {&TFrameObjSenalizacion::chbRecorridos, &ObjetivoSennalizacion::sennalizarRecorridos},
    {&TFrameObjSenalizacion::chbSalidasHabituales, &ObjetivoSennalizacion::sennalizarSalidasHabituales},
    {&TFrameObjSenalizacion::chbSalidasEmergencia, &ObjetivoSennalizacion::sennalizarSalidasEmergencia},
    {&TFrameObjSenalizacion::chbSalidasNOSALIDAS, &ObjetivoSennalizacion::sennalizarNoSalidas},
};

} // namespace

// The painter works on this widget, so the callback draws in the box's own coordinates, with (0,
// 0) at its top left corner. An empty callback draws nothing. The call goes through
// ProtegeManejador, as the connected slots go through ManejadorProtegido.
void CajaConoVision::paintEvent(QPaintEvent *) {
  QPainter g(this);
  if (pinta_) (void)ProtegeManejador(this, [&] { pinta_(g); });
}

// Builds the controls, their layout and the connections, then sets the texts and starts read-only.
// No objective is shown yet: editado_ and the rule combo are filled by the first MuestraObjetivo
// or MuestraNinguno.
TFrameObjSenalizacion::TFrameObjSenalizacion(QWidget *padre) : TFrameBaseObjetivo(padre) {
  // Comes first because TraduceTextos, called at the end of this constructor, writes its name, and
  // PonEditado copies it when there is no objective.
  ninguno_ = CreaObjetivoSennalizacionNinguno();

  gbObjSenal = new QGroupBox(this);
  pnlTitInstalacion = CreaBandaTitulo(gbObjSenal);
  lbTitNormativa = new QLabel(gbObjSenal);
  CreaNormativaYNombre(gbObjSenal);
  lbTitDistVision = new QLabel(gbObjSenal);
  cbDistVision = new QComboBox(gbObjSenal);
  cbDistVision->setObjectName(QStringLiteral("cbDistVision"));
  edDistVision_KTE = new QLineEdit(gbObjSenal);
  edDistVision_KTE->setObjectName(QStringLiteral("edDistVision_KTE"));
  edDistVision_KTE->setMaximumWidth(60);
  lbDistVisionKTE = new QLabel(QStringLiteral("(m.)"), gbObjSenal);

  chbPtosSeguridad = new QCheckBox(gbObjSenal);
  chbRecorridos = new QCheckBox(gbObjSenal);
  chbSalidasHabituales = new QCheckBox(gbObjSenal);
  chbSalidasEmergencia = new QCheckBox(gbObjSenal);
  chbSalidasNOSALIDAS = new QCheckBox(gbObjSenal);

  auto edit = [this](const char *nombre) {
    auto *e = new QLineEdit(gbObjSenal);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaximumWidth(60);
    return e;
  };
  auto etiqueta = [this] {
    auto *l = new QLabel(gbObjSenal);
    l->setWordWrap(true);
    return l;
  };
  // A label and, after it in the focus order, its field.
  auto etiquetaYCampo = [&](QLabel *&l, QLineEdit *&campo, const char *nombre) {
    l = etiqueta();
    campo = edit(nombre);
  };
  etiquetaYCampo(lbDistMaxH_Salida_Sennal, edDistMaxH_Salida_Sennal, "edDistMaxH_Salida_Sennal");
  etiquetaYCampo(lbDistMaxH_PSeguridad_Sennal, edDistMaxH_PSeguridad_Sennal, "edDistMaxH_PSeguridad_Sennal");
  etiquetaYCampo(lbDistMaxSennales, edDistMaxSennales, "edDistMaxSennales");
  etiquetaYCampo(lbAlturaColocacionRotulo, edAlturaMaxColocacionRotulo, "edAlturaMaxColocacionRotulo");
  // The minimum height has no label of its own: it shares the one of the maximum height, which
  // spans both rows in the grid below.
  edAlturaMinColocacionRotulo = edit("edAlturaMinColocacionRotulo");
  etiquetaYCampo(lbAlturaMinTechoBordeInferiorRotulo, edAlturaMinTechoBordeInferiorRotulo,
                 "edAlturaMinTechoBordeInferiorRotulo");
  etiquetaYCampo(lbLuxMinEnRotulosIlumExt, edLuxMinEnRotulosIlumExt, "edLuxMinEnRotulosIlumExt");

  etiquetaYCampo(lbAnguloMaxConoVision, edAnguloMaxConoVision, "edAnguloMaxConoVision");
  gbAnguloVision = new QGroupBox(gbObjSenal);
  // The group has a fixed size because its children are placed by hand, without a layout: 10 * 2 +
  // 140 = 160 wide and 32 + 40 + 54 + 8 = 134 high.
  gbAnguloVision->setFixedSize(kIzquierdaCajaCono * 2 + kAnchoCajaCono,
                               kArribaCajaCono + kAltoImagenCono + Redondea(0.9 * kAnchoImagenCono) + 8);
  pbAnguloMaxConoVision =
      new CajaConoVision(gbAnguloVision, [this](QPainter &g) { pbAnguloMaxConoVisionPaint(g); });
  pbAnguloMaxConoVision->setObjectName(QStringLiteral("pbAnguloMaxConoVision"));
  imgAnguloConoVision = new QLabel(gbAnguloVision);
  imgAnguloConoVision->setPixmap(DibujaRotulo(kAnchoImagenCono, kAltoImagenCono));
  // Centres the picture under the cone: 10 + (140 - 60) / 2 = 50 from the left edge of the group.
  const int izquierdaImagen = kIzquierdaCajaCono + (kAnchoCajaCono - kAnchoImagenCono) / 2;
  pbAnguloMaxConoVision->setGeometry(kIzquierdaCajaCono, kArribaCajaCono, kAnchoCajaCono,
                                     kAltoImagenCono + Redondea(0.9 * kAnchoImagenCono));
  imgAnguloConoVision->setGeometry(izquierdaImagen, kArribaCajaCono + Redondea(0.8 * kAnchoImagenCono),
                                   kAnchoImagenCono, kAltoImagenCono);
  // The picture overlaps the paint box, whose handler fills its whole area with black, so the
  // picture has to stay on top.
  imgAnguloConoVision->raise();

  CreaBotonesEdicion();

  QGridLayout *g = CreaRejillaGrupo(gbObjSenal);
  int fila = 0;
  g->addWidget(lbTitNormativa, fila++, 0, 1, 4);
  g->addWidget(lbNormativa, fila, 0);
  g->addWidget(cbNormativas, fila++, 1, 1, 3);
  g->addWidget(lbNombre, fila, 0);
  g->addWidget(edNombre, fila++, 1, 1, 3);
  g->addWidget(pnlTitInstalacion, fila++, 0, 1, 4);
  auto *vision = new QHBoxLayout;
  vision->addWidget(lbTitDistVision);
  vision->addWidget(cbDistVision, 1);
  vision->addWidget(edDistVision_KTE);
  vision->addWidget(lbDistVisionKTE);
  g->addLayout(vision, fila++, 0, 1, 4);
  for (QCheckBox *c :
       {chbPtosSeguridad, chbRecorridos, chbSalidasHabituales, chbSalidasEmergencia, chbSalidasNOSALIDAS})
    g->addWidget(c, fila++, 0, 1, 4);
  auto linea = [&](QLabel *l, const char *limite, QLineEdit *e) {
    g->addWidget(l, fila, 0, 1, 2);
    g->addWidget(new QLabel(QString::fromLatin1(limite), gbObjSenal), fila, 2);
    g->addWidget(e, fila++, 3);
  };
  linea(lbDistMaxH_Salida_Sennal, "<=", edDistMaxH_Salida_Sennal);
  linea(lbDistMaxH_PSeguridad_Sennal, "<=", edDistMaxH_PSeguridad_Sennal);
  linea(lbDistMaxSennales, "<=", edDistMaxSennales);
  // The label takes two rows but fila does not advance here; the two fields that follow advance
  // it, one row each.
  g->addWidget(lbAlturaColocacionRotulo, fila, 0, 2, 2);
  g->addWidget(new QLabel(QStringLiteral("<="), gbObjSenal), fila, 2);
  g->addWidget(edAlturaMaxColocacionRotulo, fila++, 3);
  g->addWidget(new QLabel(QStringLiteral(">="), gbObjSenal), fila, 2);
  g->addWidget(edAlturaMinColocacionRotulo, fila++, 3);
  linea(lbAlturaMinTechoBordeInferiorRotulo, ">=", edAlturaMinTechoBordeInferiorRotulo);
  linea(lbLuxMinEnRotulosIlumExt, ">=", edLuxMinEnRotulosIlumExt);
  linea(lbAnguloMaxConoVision, "", edAnguloMaxConoVision);
  g->addWidget(gbAnguloVision, fila++, 0, 1, 4, Qt::AlignHCenter);
  g->setColumnStretch(1, 1);

  ColocaGrupoYBotones(gbObjSenal);
  // The combo of standards starts hidden. PonModoEdicion tests isHidden and leaves a hidden combo
  // without enabling or focus.
  cbNormativas->setVisible(false);
  lbNormativa->setVisible(false);
  lbTitNormativa->setVisible(false);
  // activated is emitted for a choice of the user, not when code sets the index, so showing an
  // objective does not move the focus to the fixed distance.
  connect(cbDistVision, qOverload<int>(&QComboBox::activated), this,
          ManejadorProtegido(this, [this] { cbDistVisionChange(); }));
  // textChanged also comes from setText, which is why the code that writes this field blocks its
  // signals.
  connect(edAnguloMaxConoVision, &QLineEdit::textChanged, this,
          ManejadorProtegido(this, [this] { edAnguloMaxConoVisionChange(); }));

  TraduceTextos();
  PonModoEdicion(false);
}

// These four copies are the frame's own and never share an object, so each is released once. The
// widgets go with their Qt parents.
TFrameObjSenalizacion::~TFrameObjSenalizacion() {
  LiberaObjetivoSennalizacion(editado_);
  LiberaObjetivoSennalizacion(ninguno_);
  LiberaObjetivoSennalizacion(guardado_);
  LiberaObjetivoSennalizacion(itemPropio_);
}

// The position of each text is the value stored in regla, so the order and the number of texts are
// part of the data: a new rule also needs the limit of 6 in MuestraValores changed. The selection
// is a parameter because clear() loses the current one.
void TFrameObjSenalizacion::RellenaReglas(int seleccion) {
  const QSignalBlocker bloqueo(cbDistVision);
  cbDistVision->clear();
  cbDistVision->addItems(
      {TextoQ(1400), TextoQ(1421), TextoQ(1422), TextoQ(1423), TextoQ(1424), TextoQ(1425), TextoQ(1426)});
  cbDistVision->setCurrentIndex(seleccion);
}

void TFrameObjSenalizacion::TraduceTextos() {
  gbObjSenal->setTitle(TextoQ(1401));
  bitbtPredefinidos->setText(TextoQ(989));
  pnlTitInstalacion->setText(TextoQ(1402));
  lbTitNormativa->setText(TextoQ(1403));
  lbNormativa->setText(TextoQ(1404));
  lbNombre->setText(TextoQ(1405));
  lbTitDistVision->setText(TextoQ(1406));
  edDistVision_KTE->setToolTip(TextoQ(1407));
  lbDistVisionKTE->setToolTip(TextoQ(1407));
  lbAnguloMaxConoVision->setText(TextoQ(1408));
  chbRecorridos->setText(TextoQ(1409));
  chbSalidasHabituales->setText(TextoQ(1410));
  chbSalidasEmergencia->setText(TextoQ(1411));
  chbSalidasNOSALIDAS->setText(TextoQ(1412));
  chbPtosSeguridad->setText(TextoQ(1413));
  lbDistMaxH_Salida_Sennal->setText(TextoQ(1414));
  lbDistMaxH_PSeguridad_Sennal->setText(TextoQ(1415));
  lbDistMaxSennales->setText(TextoQ(1416));
  lbAlturaColocacionRotulo->setText(TextoQ(1417));
  lbAlturaMinTechoBordeInferiorRotulo->setText(TextoQ(1418));
  lbLuxMinEnRotulosIlumExt->setText(TextoQ(1419));
  bitbtDefecto->setText(TextoQ(1420));
  TraduceTextosBotones();
  // The combo is still empty when the constructor gets here, and then it is left for
  // MuestraValores to fill. Later calls rebuild it in the new language and keep the chosen rule.
  if (cbDistVision->count() > 0) RellenaReglas(cbDistVision->currentIndex());
  // The placeholder's item takes the new language's "Ninguna".
  const std::string ninguna = NombreNinguno();
  for (int i = 0; i < cbNormativas->count(); ++i)
    if (cbNormativas->itemData(i).toInt() == 2) cbNormativas->setItemText(i, QString::fromStdString(ninguna));
  // The placeholder's name must follow the language too, as copies of it become the working copy
  // and their name is shown in edNombre.
  if (ninguno_) ninguno_->nombre = ninguna;
}

bool TFrameObjSenalizacion::PonEditado(const ObjetivoSennalizacion *o) {
  // The new copy is made before the old one is released, so a failed copy keeps the previous
  // working copy and o may even be editado_ itself. A null o stands for the placeholder.
  ObjetivoSennalizacion *copia = CopiaObjetivoSennalizacion(o ? o : ninguno_);
  if (!copia) return false;
  LiberaObjetivoSennalizacion(editado_);
  editado_ = copia;
  return true;
}

// guardado_ keeps only what the caller passed. For a plan without an objective of its own that
// follows the project, the project's objective goes to the working copy while guardado_ stays
// null.
void TFrameObjSenalizacion::MuestraObjetivo(const ObjetivoSennalizacion *objetivo, uint8_t modo) {
  modo_ = modo;
  LiberaObjetivoSennalizacion(guardado_);
  guardado_ = objetivo ? CopiaObjetivoSennalizacion(objetivo) : nullptr;
  const ObjetivoSennalizacion *base = guardado_;
  if (!base && modo == MODO_OBJETIVO_PLANO && ObtenPlanoActual()->sigueObjetivoSennalizacionProyecto)
    base = ObtenProyecto()->objetivoSennalizacion;
  if (!PonEditado(base)) return;
  MuestraValores(editado_);
}

// Unlike MuestraObjetivo with null, this never takes the project's objective: a plan that follows
// the project also gets the placeholder.
void TFrameObjSenalizacion::MuestraNinguno(uint8_t modo) {
  modo_ = modo;
  LiberaObjetivoSennalizacion(guardado_);
  guardado_ = nullptr;
  if (PonEditado(nullptr)) MuestraValores(editado_);
}

// Fills the controls and leaves guardado_ and editado_ alone, so it can also show a default or a
// standard that has not been accepted. Null leaves the controls as they were.
void TFrameObjSenalizacion::MuestraValores(const ObjetivoSennalizacion *o) {
  if (!o) return;
  edNombre->setText(QString::fromStdString(o->nombre.value_or("")));
  RellenaNormativas(o);
  // A stored rule above the last item is shown as the last one: 9 becomes 6. Without the limit the
  // combo would have no selection.
  RellenaReglas(static_cast<int>(std::min<uint32_t>(o->regla, 6)));
  PonTextoCampo(edDistVision_KTE, EsIgual(o->distanciaVisionFija, -1.0)
                                      ? std::string()
                                      : FormateaDecimales(o->distanciaVisionFija, 2));
  // Depends on the combo's index, so it must come after RellenaReglas.
  edDistVision_KTE->setVisible(cbDistVision->currentIndex() == REGLA_FIJA);
  lbDistVisionKTE->setVisible(cbDistVision->currentIndex() == REGLA_FIJA);
  {
    // Without the blocker the change of text would run the handler of the angle; the single
    // update() after the block repaints the cone instead.
    const QSignalBlocker bloqueo(edAnguloMaxConoVision);
    PonTextoCampo(edAnguloMaxConoVision, TextoAnguloCono(o->anguloCono));
  }
  pbAnguloMaxConoVision->update();
  for (const auto &[casilla, marca] : kSennalizar) (this->*casilla)->setChecked(o->*marca != 0);
  // The table kCamposValorSennal drives showing, reading, colouring and the read-only state, so a
  // field added there gets all four.
  MuestraCamposValor(kCamposValorSennal, *this, *o);
}

// Rebuilds the combo; the item data tells what an item is: 0 a standard, 1 the objective's own
// entry, 2 the placeholder. With standards A and B, an objective "Mio" gives A, B, Mio (1) and
// Ninguna (2); an objective "A" gives A, B and Ninguna (2); one already named as the placeholder
// adds a single item of kind 2.
void TFrameObjSenalizacion::RellenaNormativas(const ObjetivoSennalizacion *o) {
  const QSignalBlocker bloqueo(cbNormativas);
  cbNormativas->clear();
  cbNormativas->setCurrentIndex(-1);
  Lista *normas = NormativasSennal();
  ObjetivoSennalizacion *propio = nullptr;
  std::vector<std::pair<std::string, int>> items;
  for (ObjetivoSennalizacion *n : Elementos<ObjetivoSennalizacion>(normas))
    if (n) items.emplace_back(n->nombre.value_or(""), 0);
  const std::string nombre = o ? o->nombre.value_or("") : std::string();
  if (o && !BuscaObjetivoSennalizacion(normas, nombre.c_str())) {
    // A copy, because o belongs to the caller and the item must outlive this call.
    propio = CopiaObjetivoSennalizacion(o);
    items.emplace_back(nombre, EsNombreNinguno(nombre) ? 2 : 1);
  }
  if (!EsNombreNinguno(nombre)) items.emplace_back(NombreNinguno(), 2);
  // Released only after propio has been copied, since o may point to the old itemPropio_.
  LiberaObjetivoSennalizacion(itemPropio_);
  itemPropio_ = propio;
  AnnadeItemsOrdenados(cbNormativas, items);
  // The placeholder's item gets no hint: only a standard that exists.
  SeleccionaNormativa(
      o ? &nombre : nullptr,
      o && BuscaObjetivoSennalizacion(normas, nombre.c_str()) && !CoincideConNormativa(nombre), 1427);
}

// Returns a borrowed pointer into the frame or the list of standards. One to itemPropio_ stops
// being valid at the next RellenaNormativas.
const ObjetivoSennalizacion *TFrameObjSenalizacion::ObjetivoItem(int indice) const {
  if (indice < 0 || indice >= cbNormativas->count()) return nullptr;
  switch (cbNormativas->itemData(indice).toInt()) {
  case 1: return itemPropio_;
  // An own entry named as the placeholder may carry other values than ninguno_, so it goes first.
  case 2: return itemPropio_ && EsNombreNinguno(itemPropio_->nombre.value_or("")) ? itemPropio_ : ninguno_;
  default: break;
  }
  return BuscaObjetivoSennalizacion(NormativasSennal(), cbNormativas->itemText(indice).toStdString().c_str());
}

// Compares with editado_, not with the controls, so whoever changes both must set the working copy
// before showing it. An empty name, or one that is neither a standard nor the placeholder, has
// nothing to differ from and gives true.
bool TFrameObjSenalizacion::CoincideConNormativa(const std::string &nombre) const {
  if (nombre.empty()) return true;
  if (const ObjetivoSennalizacion *n = BuscaObjetivoSennalizacion(NormativasSennal(), nombre.c_str()))
    return ComparaObjetivosSennalizacion(n, editado_);
  if (EsNombreNinguno(nombre)) return ComparaObjetivosSennalizacion(ninguno_, editado_);
  return true;
}

// No value means there is no working copy; an objective without a name gives an empty string
// instead.
std::optional<std::string> TFrameObjSenalizacion::NombreEditado() const {
  if (!editado_) return std::nullopt;
  return editado_->nombre.value_or("");
}

bool TFrameObjSenalizacion::EditadoEsNinguno() const {
  return ComparaObjetivosSennalizacion(editado_, ninguno_);
}

void TFrameObjSenalizacion::ColoreaCampos(bool editando) {
  for (QWidget *w : std::initializer_list<QWidget *>{cbNormativas, edNombre, cbDistVision, edDistVision_KTE,
                                                     edAnguloMaxConoVision})
    PonColorCampo(w, editando);
  for (const auto &c : kCamposValorSennal) PonColorCampo(this->*c.campo, editando);
}

// Text fields become read-only, while combos and check boxes, which have no such state in Qt, are
// disabled. The focus goes last, because a disabled combo cannot take it.
void TFrameObjSenalizacion::PonModoEdicion(bool editando) {
  if (!cbNormativas->isHidden()) cbNormativas->setEnabled(editando);
  edNombre->setReadOnly(!editando);
  cbDistVision->setEnabled(editando);
  for (const auto &c : kSennalizar) (this->*c.first)->setEnabled(editando);
  edDistVision_KTE->setReadOnly(!editando);
  edAnguloMaxConoVision->setReadOnly(!editando);
  for (const auto &c : kCamposValorSennal) (this->*c.campo)->setReadOnly(!editando);
  ColoreaCampos(editando);
  MuestraBotonesEdicion(editando);
  if (editando && !cbNormativas->isHidden()) cbNormativas->setFocus();
}

// The distance must be visible before it can take the focus. Its text survives a change to another
// rule, but LeeCampos then ignores it.
void TFrameObjSenalizacion::cbDistVisionChange() {
  const bool fija = cbDistVision->currentIndex() == REGLA_FIJA;
  edDistVision_KTE->setVisible(fija);
  lbDistVisionKTE->setVisible(fija);
  if (fija) edDistVision_KTE->setFocus();
}

int TFrameObjSenalizacion::CompruebaValores() {
  std::vector<QLineEdit *> campos;
  // A hidden distance is not checked, so a wrong text left there cannot block a save under another
  // rule. isHidden looks at the field's own state, whether or not the frame itself is on screen.
  if (!edDistVision_KTE->isHidden()) campos.push_back(edDistVision_KTE);
  // The fields are listed by hand, not taken from kCamposValorSennal: a new field has to be added
  // here too or its text goes unchecked.
  campos.insert(campos.end(), {edAnguloMaxConoVision, edDistMaxH_Salida_Sennal, edDistMaxH_PSeguridad_Sennal,
                               edDistMaxSennales, edAlturaMaxColocacionRotulo, edAlturaMinColocacionRotulo,
                               edAlturaMinTechoBordeInferiorRotulo, edLuxMinEnRotulosIlumExt});
  // The function returns the number of the message for a refused text, or 0 to accept it. An angle
  // of 200 gives 1428; exactly 180 passes this test and goes on to the general one.
  return CompruebaCampos(campos, [this](QLineEdit *e, const std::string &texto) {
    // An angle of the cone above 180 degrees, however large, gets the cone's own message.
    if (e == edAnguloMaxConoVision) {
      const std::optional<double> grados = LeeNumeroDecimal(texto);
      if (grados && *grados > 180.0) return 1428;
    }
    if (!EsTextoValorAceptable(texto, true)) return 1430;
    return 0;
  });
}

void TFrameObjSenalizacion::LeeCampos(const std::string &nombre) {
  (void)PonNombreObjetivoSennalizacion(editado_, nombre.c_str()); // the working copy exists: cannot fail
  // A combo without selection has index -1, which would turn into a huge unsigned rule; it is
  // stored as 0.
  editado_->regla = static_cast<uint32_t>(std::max(0, cbDistVision->currentIndex()));
  // Under the other rules the distance is stored as not set, whatever text the hidden field still
  // holds.
  editado_->distanciaVisionFija =
      editado_->regla == REGLA_FIJA ? LeeTextoValor(edDistVision_KTE->text().toStdString()) : -1.0;
  // The angle has its own pair of conversions, LeeAnguloCono here and TextoAnguloCono when shown,
  // so it is not in the table of plain values.
  editado_->anguloCono = LeeAnguloCono(edAnguloMaxConoVision->text().toStdString());
  for (const auto &[casilla, marca] : kSennalizar) editado_->*marca = (this->*casilla)->isChecked() ? 1 : 0;
  LeeCamposValor(kCamposValorSennal, *this, *editado_);
}

// Common first half of saving to the project and to the plan: values, then name, and only then is
// guardado_ replaced, so a refusal leaves the accepted objective as it was. An objective equal to
// the placeholder is kept as null, meaning no objective.
bool TFrameObjSenalizacion::LeeYGuarda() {
  if (LeeValores() != GUARDA_OBJETIVO_OK) return false;
  // A refused name stores nothing, and the host must not leave editing as if it had.
  if (!CompruebaNombre()) return false;
  LiberaObjetivoSennalizacion(guardado_);
  guardado_ = nullptr;
  if (!ComparaObjetivosSennalizacion(editado_, ninguno_)) {
    guardado_ = CopiaObjetivoSennalizacion(editado_);
    RellenaNormativas(editado_);
  }
  return true;
}

// The caller owns the result. Project and plan get separate copies, so releasing theirs does not
// affect guardado_.
ObjetivoSennalizacion *TFrameObjSenalizacion::CopiaGuardado() const {
  return guardado_ ? CopiaObjetivoSennalizacion(guardado_) : nullptr;
}

// Replaces the project's objective, possibly with null, and then brings the current plan into
// line. The plan's visibility zones are released, and the plan marked as modified, only when that
// call returns 1.
int TFrameObjSenalizacion::GuardaObjetivoProyecto() {
  if (!LeeYGuarda()) return GUARDA_OBJETIVO_RECHAZADO;
  Proyecto *p = ObtenProyecto();
  LiberaObjetivoSennalizacion(p->objetivoSennalizacion);
  p->objetivoSennalizacion = CopiaGuardado();
  p->modificado = 1;
  if (SincronizaObjetivoSennalizacionPlano(ObtenPlanoActual()) == 1) {
    ObtenGestorSennalizacion().LiberaZonasVisibilidadPlano(ObtenPlanoActual());
    (void)MarcaPlanoModificado(); // the recovery copy is a convenience
  }
  return GUARDA_OBJETIVO_OK;
}

int TFrameObjSenalizacion::GuardaObjetivoPlano() {
  if (!LeeYGuarda()) return GUARDA_OBJETIVO_RECHAZADO;
  Plano *plano = ObtenPlanoActual();
  LiberaObjetivoSennalizacion(plano->objetivoSennalizacion);
  plano->objetivoSennalizacion = CopiaGuardado();
  ObtenGestorSennalizacion().LiberaZonasVisibilidadPlano(plano);
  // There may be no work form or no active window, and then there is nothing to redraw.
  if (FormTrabajo && FormTrabajo->ObtenVentanaActiva()) FormTrabajo->ObtenVentanaActiva()->Invalida();
  // From now on the plan has its own choice. Even when it stored null, MuestraObjetivo no longer
  // falls back to the project's objective.
  plano->sigueObjetivoSennalizacionProyecto = 0;
  (void)MarcaPlanoModificado(); // the recovery copy is a convenience
  return GUARDA_OBJETIVO_OK;
}

int TFrameObjSenalizacion::GuardaObjetivoDefecto() {
  if (LeeValores() != GUARDA_OBJETIVO_OK) return GUARDA_OBJETIVO_RECHAZADO;
  // The default is removed (null) only when both the values match the placeholder and the name is
  // the placeholder's. A default with a name of its own is kept even if it sets nothing else.
  const bool conObjetivo =
      !ComparaObjetivosSennalizacion(editado_, ninguno_) || !EsNombreNinguno(editado_->nombre.value_or(""));
  // The default in memory changes even when its file cannot be written or deleted.
  if (GuardaObjetivoSennalizacionDefecto(conObjetivo ? editado_ : nullptr) != GUARDA_OBJETIVO_DEFECTO_OK)
    AvisaFicheroDefinicionNoGuardado(this, ObtenFicheroObjetivoSennalizacion());
  // The configuration holds its own copy of the default, which is renewed here so that both agree.
  // This happens after a failed write too, and the result is still OK because the user has already
  // been warned.
  if (ConfiguracionGeneral *config = ObtenConfiguracionGeneral()) {
    LiberaObjetivoSennalizacion(config->objetivoSennalizacion);
    config->objetivoSennalizacion = CopiaObjetivoSennalizacionDefecto();
  }
  return GUARDA_OBJETIVO_OK;
}

// Stores the working copy as a standard. The entry is looked up by the name in guardado_, not by
// the typed one, so renaming "A" to "B" still finds entry "A". Without an accepted objective there
// is no existing entry.
int TFrameObjSenalizacion::GuardaObjetivoLista() {
  if (LeeValores() != GUARDA_OBJETIVO_OK || !CompruebaNombre()) return GUARDA_OBJETIVO_RECHAZADO;
  ConfiguracionGeneral *config = ObtenConfiguracionGeneral();
  if (!config) return GUARDA_OBJETIVO_RECHAZADO;
  const std::string nombreGuardado = guardado_ ? guardado_->nombre.value_or("") : std::string();
  ObjetivoSennalizacion *existente =
      guardado_ ? BuscaObjetivoSennalizacion(config->normativasSennalizacion, nombreGuardado.c_str())
                : nullptr;
  const std::string nombre = editado_->nombre.value_or("");
  if (!existente && EsNombreNinguno(nombre)) return GUARDA_OBJETIVO_OK; // "Ninguna" is never a standard
  // When the edited standard is also the default, the default is updated with it; names are
  // compared without case. This comes before the list is changed, while the old name still
  // identifies the default, and existente stays valid because only the default is replaced.
  if (existente && config->objetivoSennalizacion &&
      ComparaSinCaso(config->objetivoSennalizacion->nombre.value_or(""), nombreGuardado) == 0)
    (void)GuardaObjetivoDefecto(); // reads the same values again: cannot be refused now
  return GuardaEnListaNormativas(this, config->normativasSennalizacion, existente, nombreGuardado, editado_,
                                 kListaNormativasSennalizacion);
}

// Drops what was typed by copying guardado_ again. Editing ends even if that copy fails.
void TFrameObjSenalizacion::bitbtCancelarClick() {
  if (PonEditado(guardado_)) MuestraValores(editado_);
  PonModoEdicion(false);
}

// Changes only the controls. The working copy takes these values when a save reads the fields, so
// cancelling still discards them.
void TFrameObjSenalizacion::bitbtDefectoClick() {
  const ObjetivoSennalizacion *defecto = ObtenObjetivoSennalizacionDefecto();
  MuestraValores(defecto ? defecto : ninguno_);
}

// Shows the chosen item and then reads the controls back, so that editado_ takes its values.
// Choosing a standard refills the combo without the previous own entry, which therefore disappears
// from it.
void TFrameObjSenalizacion::cbNormativasChange() {
  const ObjetivoSennalizacion *o = ObjetivoItem(cbNormativas->currentIndex());
  if (!o) return;
  // Refilling releases itemPropio_, which may be the very object o points to.
  ObjetivoSennalizacion *copia = CopiaObjetivoSennalizacion(o); // the combo is refilled below
  if (!copia) return;
  MuestraValores(copia);
  LiberaObjetivoSennalizacion(copia);
  (void)LeeValores(); // values of a standard or the placeholder: a refusal keeps the old copy
}

void TFrameObjSenalizacion::edAnguloMaxConoVisionChange() { pbAnguloMaxConoVision->update(); }

// Draws the cone as a fan of rays from a point on the picture, using the text as typed, before it
// is accepted.
void TFrameObjSenalizacion::pbAnguloMaxConoVisionPaint(QPainter &g) {
  const COLORREF evac = GestorSennalizacion::ObtenColorCategoria("EVAC");
  g.setPen(QPen(QColor(GetRValue(evac), GetGValue(evac), GetBValue(evac)), 1));
  const QRect img = imgAnguloConoVision->geometry();
  const QRect pb = pbAnguloMaxConoVision->geometry();
  // Both rectangles are relative to the group, so subtracting the box's corner gives the box's
  // coordinates: x = 50 + 30 - 10 = 70 and y = 80 + 10 - 32 = 58.
  const int x = Redondea(img.left() + 0.5 * img.width() - pb.left());
  const int y = Redondea(img.top() + 0.25 * img.height() - pb.top());
  g.fillRect(pbAnguloMaxConoVision->rect(), Qt::black);
  // The radius is 0.8 * 60 = 48, so the vertical ray ends at y = 10 and horizontal ones would end
  // at x = 22 and 118, inside the box of 140.
  const double r = Redondea(0.8 * img.width());
  const std::string texto = CambiaComaPorPunto(edAnguloMaxConoVision->text().toStdString());
  if (texto != edAnguloMaxConoVision->text().toStdString()) {
    // Writing the text back would otherwise emit textChanged and ask for another repaint from
    // inside this one.
    const QSignalBlocker bloqueo(edAnguloMaxConoVision);
    edAnguloMaxConoVision->setText(QString::fromStdString(texto));
  }
  // Half the opening of the cone. A text that is not an acceptable value draws the widest fan, a
  // half angle of 90 degrees.
  double h = PI_MEDIOS;
  if (EsTextoValorAceptable(texto, false)) h = LeeTextoValor(texto) * kRadianesPorGrado / 2.0;
  // Five equal steps from the vertical to the edge on each side. For 60 degrees the half angle is
  // 30 and the step 6; the last ray on the right ends at x = 70 + 24 = 94, y = 58 - 42 = 16.
  // Subtracting the cosine points the fan upwards, as y grows downwards.
  const double paso = h / 5.0;
  for (int lado : {1, -1})
    for (int i = 0; i <= 5; ++i)
      g.drawLine(x, y, Redondea(x + lado * std::sin(i * paso) * r), Redondea(y - std::cos(i * paso) * r));
}
