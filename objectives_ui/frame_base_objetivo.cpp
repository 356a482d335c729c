/*
 * Supplies the behaviour that objective frames share, leaving the objective itself to derived
 * classes through virtual calls. A derived constructor must create the combo, name field and
 * buttons before ColocaGrupoYBotones, which lays them out and connects them. The visibility of
 * Aceptar doubles as the editing flag, and the visibility of the combo decides where a name is
 * read from. Reading goes through LeeValores: a working copy must exist, the values must pass, and
 * only then does LeeCampos write. The outcomes of the value and name checks stay in members for
 * later queries.
 */
#include "objectives_ui/frame_base_objetivo.h"

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "interfaz/estilo_interfaz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

TFrameBaseObjetivo::TFrameBaseObjetivo(QWidget *padre) : QWidget(padre) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
}

void TFrameBaseObjetivo::CreaNormativaYNombre(QWidget *grupo) {
  cbNormativas = new QComboBox(grupo);
  cbNormativas->setObjectName(QStringLiteral("cbNormativas"));
  // The colour is asked for through a callback, not stored, so it follows changes in the working
  // copy.
  cbNormativas->setItemDelegate(new DelegadoItemNormativa(
      cbNormativas, [this](int i, bool enfocado) { return ColorItemNormativa(i, enfocado); }));
  edNombre = new QLineEdit(grupo);
  edNombre->setObjectName(QStringLiteral("edNombre"));
  lbNormativa = new QLabel(grupo);
  lbNombre = new QLabel(grupo);
}

void TFrameBaseObjetivo::CreaBotonesEdicion() {
  bitbtModif = new QPushButton(this);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  bitbtDefecto = new QPushButton(this);
  bitbtPredefinidos = new QPushButton(this);
  const std::pair<QPushButton *, const char *> nombres[] = {{bitbtModif, "bitbtModif"},
                                                            {bitbtAceptar, "bitbtAceptar"},
                                                            {bitbtCancelar, "bitbtCancelar"},
                                                            {bitbtDefecto, "bitbtDefecto"},
                                                            {bitbtPredefinidos, "bitbtPredefinidos"}};
  for (const auto &[boton, nombre] : nombres) {
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setAutoDefault(false);
  }
}

QGridLayout *TFrameBaseObjetivo::CreaRejillaGrupo(QGroupBox *grupo) {
  auto *g = new QGridLayout(grupo);
  g->setContentsMargins(6, 6, 6, 6);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  return g;
}

void TFrameBaseObjetivo::ColocaGrupoYBotones(QGroupBox *grupo) {
  auto *botones = new QHBoxLayout;
  botones->setContentsMargins(0, 0, 0, 0);
  botones->addWidget(bitbtDefecto);
  botones->addWidget(bitbtPredefinidos);
  botones->addStretch(1);
  botones->addWidget(bitbtModif);
  botones->addWidget(bitbtAceptar);
  botones->addWidget(bitbtCancelar);

  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(2, 2, 2, 2);
  todo->setSpacing(4);
  todo->addWidget(grupo);
  todo->addLayout(botones);
  todo->addStretch(1);

  bitbtAceptar->setVisible(false);
  bitbtCancelar->setVisible(false);
  bitbtPredefinidos->setVisible(false);

  // delAnfitrion refers to the frame's own member, not to a copy, so a host handler assigned after
  // construction is still found at the click; while it is empty the frame's handler runs. Passing
  // a temporary here would leave the button with a dangling reference.
  auto conecta = [this](QPushButton *boton, const std::function<void()> &delAnfitrion,
                        void (TFrameBaseObjetivo::*propio)()) {
    connect(boton, &QPushButton::clicked, this, ManejadorProtegido(this, [this, &delAnfitrion, propio] {
              delAnfitrion ? delAnfitrion() : (this->*propio)();
            }));
  };
  conecta(bitbtModif, alPulsarModificar, &TFrameBaseObjetivo::bitbtModifClick);
  conecta(bitbtAceptar, alPulsarAceptar, &TFrameBaseObjetivo::bitbtAceptarClick);
  conecta(bitbtCancelar, alPulsarCancelar, &TFrameBaseObjetivo::bitbtCancelarClick);
  connect(bitbtDefecto, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtDefectoClick(); }));
  // activated fires only on a choice by the user, so setCurrentIndex in SeleccionaNormativa does
  // not set off cbNormativasChange.
  connect(cbNormativas, qOverload<int>(&QComboBox::activated), this,
          ManejadorProtegido(this, [this] { cbNormativasChange(); }));
}

void TFrameBaseObjetivo::TraduceTextosBotones() {
  bitbtModif->setText(TextoQ(918));
  bitbtModif->setToolTip(TextoQ(918));
  bitbtCancelar->setToolTip(TextoQ(488));
  bitbtAceptar->setToolTip(TextoQ(486));
}

// isHidden tells the button's own state; isVisible would also be false while a parent is not
// shown, and the frame would then seem read-only.
bool TFrameBaseObjetivo::EstaEditando() const { return !bitbtAceptar->isHidden(); }

void TFrameBaseObjetivo::MuestraBotonesEdicion(bool editando) {
  for (QPushButton *b : {bitbtAceptar, bitbtCancelar}) {
    b->setVisible(editando);
    b->setEnabled(editando);
  }
  bitbtModif->setVisible(!editando);
  bitbtModif->setEnabled(!editando);
  for (QPushButton *b : {bitbtDefecto, bitbtPredefinidos}) b->setEnabled(editando);
}

void TFrameBaseObjetivo::ActualizaColorCombo() {
  QPalette p = cbNormativas->palette();
  p.setColor(QPalette::Text, ColorItemNormativa(cbNormativas->currentIndex(), false));
  p.setColor(QPalette::ButtonText, ColorItemNormativa(cbNormativas->currentIndex(), false));
  cbNormativas->setPalette(p);
}

QColor TFrameBaseObjetivo::ColorItemNormativa(int indice, bool enfocado) const {
  if (enfocado) return Qt::white;
  const std::optional<std::string> editado = NombreEditado();
  if (indice < 0 || indice >= cbNormativas->count() || !editado) return Qt::black;
  const std::string texto = cbNormativas->itemText(indice).toStdString();
  // Red needs both conditions: an item with another name stays black however much its values
  // differ from the working copy.
  if (ComparaSinCaso(texto, *editado) == 0 && !CoincideConNormativa(texto)) return Qt::red;
  return Qt::black;
}

// A null nombre leaves the combo's selection as it is and just clears the hint, so no hint from an
// earlier objective survives. The colour comes last because it is worked out from the current
// index.
void TFrameBaseObjetivo::SeleccionaNormativa(const std::string *nombre, bool difiere, int cadenaAviso) {
  hintNormativa_.clear();
  if (nombre) {
    cbNormativas->setCurrentIndex(BuscaItemExacto(cbNormativas, *nombre));
    if (difiere) {
      const char *de = "";
      if (modo_ == MODO_OBJETIVO_PLANO)
        de = ObtenPlanoActual()->nombre.c_str();
      else if (modo_ == MODO_OBJETIVO_PROYECTO)
        de = ObtenProyecto()->nombre.c_str();
      hintNormativa_ = QString::fromStdString(FormateaC(TextoCadena(cadenaAviso), nombre->c_str(), de));
    }
  }
  cbNormativas->setToolTip(hintNormativa_);
  setToolTip(hintNormativa_);
  ActualizaColorCombo();
}

void TFrameBaseObjetivo::MuestraAvisoOrbel(const std::string &texto) {
  (void)MuestraCajaMensaje(this, texto, "ORBEL", MB_OK | MB_ICONEXCLAMATION);
}

// Stops at the first refusal: fields before it already have their commas replaced, later ones are
// untouched. For "0,75" the field shows "0.75" and rechazo gets that text. An empty list passes.
int TFrameBaseObjetivo::CompruebaCampos(const std::vector<QLineEdit *> &campos, const RechazoCampo &rechazo) {
  valoresCorrectos_ = 1;
  for (QLineEdit *e : campos) {
    const std::string texto = CambiaComaPorPunto(e->text().toStdString());
    if (texto != e->text().toStdString()) e->setText(QString::fromStdString(texto));
    if (const int cadena = rechazo(e, texto)) {
      MuestraAvisoOrbel(TextoCadena(cadena));
      valoresCorrectos_ = 0;
      e->setFocus();
      return GUARDA_OBJETIVO_RECHAZADO;
    }
  }
  return GUARDA_OBJETIVO_OK;
}

// LeeCampos is not reached unless a working copy exists and the check passes, as it relies on
// both. The combo is recoloured afterwards because the values just read may now differ from the
// standard, or match it again.
int TFrameBaseObjetivo::LeeValores() {
  if (!NombreEditado()) return GUARDA_OBJETIVO_RECHAZADO;
  if (CompruebaValores() != GUARDA_OBJETIVO_OK) return GUARDA_OBJETIVO_RECHAZADO;
  LeeCampos(!cbNormativas->isHidden() ? cbNormativas->currentText().toStdString()
                                      : edNombre->text().toStdString());
  ActualizaColorCombo();
  return GUARDA_OBJETIVO_OK;
}

bool TFrameBaseObjetivo::CompruebaNombre() {
  const std::optional<std::string> nombre = NombreEditado();
  // A missing working copy is refused like an empty name. In the new-projects mode "Ninguna"
  // passes only while the values are the placeholder's own; in other modes that test is skipped.
  bool correcto = nombre && !nombre->empty();
  if (correcto && modo_ == MODO_OBJETIVO_NUEVOS && EsNombreNinguno(*nombre) && !EditadoEsNinguno())
    correcto = false;
  if (!correcto) {
    MuestraAvisoOrbel(FormateaC(TextoCadena(1429), TextoCadena(1400)));
    (!cbNormativas->isHidden() ? static_cast<QWidget *>(cbNormativas) : edNombre)->setFocus();
  }
  nombreCorrecto_ = correcto ? 1 : 0;
  return correcto;
}

int TFrameBaseObjetivo::GuardaObjetivoModo() {
  switch (modo_) {
  case MODO_OBJETIVO_PLANO: return GuardaObjetivoPlano();
  case MODO_OBJETIVO_PROYECTO: return GuardaObjetivoProyecto();
  // Any mode other than plan and project is saved as the defaults.
  default: return GuardaObjetivoDefecto();
  }
}

void TFrameBaseObjetivo::bitbtModifClick() { PonModoEdicion(true); }

// No check or save is called at this level; that is left to the derived PonModoEdicion or to a
// host's alPulsarAceptar.
void TFrameBaseObjetivo::bitbtAceptarClick() { PonModoEdicion(false); }
