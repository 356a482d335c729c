/*
 * Puts a lighting and a signage objective frame on two tabs and, once the host calls
 * EnlazaBotonesProyecto, makes their buttons act on the project's objectives. A press runs a
 * callback set on the frame, which calls the frame's own handler, shows or hides the edit border
 * and then tells the host. The constructor enters each instance in one shared list and the
 * destructor takes it out. RefrescaObjetivosProyecto walks that list and reloads the bound
 * instances, so one call reaches several hosts.
 */
#include "objectives_ui/frame_todos_objs.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "interfaz/estilo_interfaz.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// The frames alive, so that the lists of standards can refresh those bound to the project.
std::vector<TFrameTodosObjs *> &Instancias() {
  // Created on first use and returned by reference, so that the constructor and the destructor
  // change the same list. The pointers are not owned.
  static std::vector<TFrameTodosObjs *> instancias;
  return instancias;
}

// A tab page holding one frame, with room for the border around it.
QWidget *CreaPagina(QWidget *marco) {
  auto *pagina = new QWidget;
  auto *l = new QVBoxLayout(pagina);
  l->setContentsMargins(4, 4, 4, 4);
  // Adding the frame to the layout makes it a child of the page, which then deletes it. The
  // stretch below takes the spare height.
  l->addWidget(marco);
  l->addStretch(1);
  return pagina;
}

} // namespace

TFrameTodosObjs::TFrameTodosObjs(QWidget *padre) : TFramePestanasObjetivos(padre, 1436) {
  FrameObjIlum = new TFrameObj;
  FrameObjSenal = new TFrameObjSenalizacion;
  tbShIluminacion = CreaPagina(FrameObjIlum);
  tbShSenalizacion = CreaPagina(FrameObjSenal);
  ColocaPaginas(tbShIluminacion, FrameObjIlum, tbShSenalizacion, FrameObjSenal);
  // In this frame both frames take the name from their standards combo.
  FrameObjSenal->cbNormativas->setVisible(true);
  FrameObjSenal->lbTitNormativa->setVisible(true);
  FrameObjSenal->lbNormativa->setVisible(true);
  FrameObjSenal->edNombre->setVisible(false);
  FrameObjSenal->lbNombre->setVisible(false);
  FrameObjIlum->edNombre->setVisible(false);
  FrameObjIlum->lbNombre->setVisible(false);
  TraduceTextos();
  Instancias().push_back(this);
}

// Without this, the next refresh would call through a pointer to a destroyed frame.
TFrameTodosObjs::~TFrameTodosObjs() { std::erase(Instancias(), this); }

void TFrameTodosObjs::RefrescaObjetivosProyecto() {
  for (TFrameTodosObjs *f : Instancias()) {
    // Frames that never went through EnlazaBotonesProyecto, such as those showing a plan's
    // objectives, keep their contents. The host callback below must not create or destroy an
    // instance, because the loop is walking the shared list.
    if (!f->deProyecto_) continue;
    f->MuestraObjetivosProyecto();
    if (f->alCambiarEdicion_) f->alCambiarEdicion_();
  }
}

void TFrameTodosObjs::TraduceTextos() {
  TraduceTituloYPestanas(1431);
  FrameObjIlum->TraduceTextos();
  FrameObjSenal->TraduceTextos();
}

bool TFrameTodosObjs::EsPestanaVisible(int indice) const { return pgCtrlObjetivos->isTabVisible(indice); }

void TFrameTodosObjs::ActualizaPestanaSennalizacion() {
  PonPestanaSennalizacionVisible(ObtenGestorSennalizacion().HaySennalizacion());
  pgCtrlObjetivos->update();
}

void TFrameTodosObjs::PonTamanoLetra(int puntos) { pgCtrlObjetivos->PonTamanoLetra(puntos); }

void TFrameTodosObjs::MuestraBorde() { MuestraBordeDe(PestanaActiva() == kPestanaIluminacion); }

void TFrameTodosObjs::MuestraObjetivosProyecto() {
  Proyecto *p = ObtenProyecto();
  // With no lighting objective the frame keeps what it showed before, while the signage objective
  // is handed on even when null.
  if (p->objetivo) FrameObjIlum->MuestraObjetivo(p->objetivo, MODO_OBJETIVO_PROYECTO);
  FrameObjIlum->PonModoEdicion(false);
  FrameObjSenal->MuestraObjetivo(p->objetivoSennalizacion, MODO_OBJETIVO_PROYECTO);
  FrameObjSenal->PonModoEdicion(false);
  OcultaBordes();
}

void TFrameTodosObjs::EnlazaBotonesProyecto(std::function<void()> alCambiarEdicion,
                                            std::function<void()> alGuardar) {
  deProyecto_ = true;
  alCambiarEdicion_ = alCambiarEdicion;
  // Calling an empty std::function throws, so both callbacks are wrapped and may be left out by
  // the host.
  auto avisa = [alCambiarEdicion] {
    if (alCambiarEdicion) alCambiarEdicion();
  };
  auto guardado = [alGuardar] {
    if (alGuardar) alGuardar();
  };
  for (TFrameBaseObjetivo *marco :
       {static_cast<TFrameBaseObjetivo *>(FrameObjIlum), static_cast<TFrameBaseObjetivo *>(FrameObjSenal)}) {
    marco->alPulsarModificar = [this, marco, avisa] {
      marco->bitbtModifClick();
      MuestraBorde();
      avisa();
    };
    marco->alPulsarAceptar = [this, marco, avisa, guardado] {
      // Saving comes first: on a refused value the frame stays in edit mode with its border, and
      // the host is told nothing.
      if (marco->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return;
      marco->bitbtAceptarClick();
      OcultaBordes();
      avisa();
      guardado();
    };
    marco->alPulsarCancelar = [this, marco, avisa] {
      marco->bitbtCancelarClick();
      OcultaBordes();
      avisa();
    };
  }
}
