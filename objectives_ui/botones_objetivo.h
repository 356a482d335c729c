// What the lighting and signage objective frames share around their edit buttons (bitbtModif,
// bitbtAceptar, bitbtCancelar, bitbtDefecto, bitbtPredefinidos) and their standards combo
// (cbNormativas): the buttons row, the hosts' handlers in place of the frame's own, the buttons of
// the editing and read-only states, the closed combo's colour and the save of the frame's mode.
// `Frame` is TFrameObj or TFrameObjSenalizacion.
#pragma once

#include "core/protege_manejador.h"
#include "objectives_ui/valores_objetivos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>

// The row under the frame: the default values and the predefined objectives on the left,
// Modificar, Aceptar and Cancelar on the right.
template <class Frame>
QHBoxLayout *CreaFilaBotonesObjetivo(Frame &f) {
  auto *botones = new QHBoxLayout;
  botones->setContentsMargins(0, 0, 0, 0);
  botones->addWidget(f.bitbtDefecto);
  botones->addWidget(f.bitbtPredefinidos);
  botones->addStretch(1);
  botones->addWidget(f.bitbtModif);
  botones->addWidget(f.bitbtAceptar);
  botones->addWidget(f.bitbtCancelar);
  return botones;
}

// Modificar, Aceptar and Cancelar run the host's handler (alPulsarModificar, alPulsarAceptar,
// alPulsarCancelar) while it is set, otherwise the frame's own.
template <class Frame>
void ConectaBotonesEdicionObjetivo(Frame &f) {
  QObject::connect(f.bitbtModif, &QPushButton::clicked, &f, ManejadorProtegido(&f, [&f] {
                     f.alPulsarModificar ? f.alPulsarModificar() : f.bitbtModifClick();
                   }));
  QObject::connect(f.bitbtAceptar, &QPushButton::clicked, &f, ManejadorProtegido(&f, [&f] {
                     f.alPulsarAceptar ? f.alPulsarAceptar() : f.bitbtAceptarClick();
                   }));
  QObject::connect(f.bitbtCancelar, &QPushButton::clicked, &f, ManejadorProtegido(&f, [&f] {
                     f.alPulsarCancelar ? f.alPulsarCancelar() : f.bitbtCancelarClick();
                   }));
}

// Editing: Aceptar and Cancelar shown, the default values and the predefined objectives usable;
// read-only: Modificar shown instead.
template <class Frame>
void MuestraBotonesEdicionObjetivo(Frame &f, bool editando) {
  f.bitbtAceptar->setVisible(editando);
  f.bitbtAceptar->setEnabled(editando);
  f.bitbtCancelar->setVisible(editando);
  f.bitbtCancelar->setEnabled(editando);
  f.bitbtModif->setVisible(!editando);
  f.bitbtModif->setEnabled(!editando);
  f.bitbtDefecto->setEnabled(editando);
  f.bitbtPredefinidos->setEnabled(editando);
}

// The closed combo shows its selected item in that item's colour.
template <class Frame>
void ActualizaColorComboObjetivo(const Frame &f) {
  QPalette p = f.cbNormativas->palette();
  p.setColor(QPalette::Text, f.ColorItemNormativa(f.cbNormativas->currentIndex(), false));
  p.setColor(QPalette::ButtonText, f.ColorItemNormativa(f.cbNormativas->currentIndex(), false));
  f.cbNormativas->setPalette(p);
}

// The save operation of the frame's mode: plan, project or new projects.
template <class Frame>
[[nodiscard]] int GuardaObjetivoSegunModo(Frame &f) {
  switch (f.ObtenModo()) {
  case MODO_OBJETIVO_PLANO: return f.GuardaObjetivoPlano();
  case MODO_OBJETIVO_PROYECTO: return f.GuardaObjetivoProyecto();
  default: return f.GuardaObjetivoDefecto();
  }
}
