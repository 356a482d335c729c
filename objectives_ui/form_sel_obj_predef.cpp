/*
 * Hosts the list of standards as a picker: the list frame is filled for the given mode and name,
 * its objective panel is kept out of editing, and either its selection callback or the button ends
 * the dialog with a distinct code.
 */
#include "objectives_ui/form_sel_obj_predef.h"

#include "core/protege_manejador.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/frame_obj.h"
#include "interfaz/estilo_interfaz.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelObjPredef::TFormSelObjPredef(QWidget *propietario, uint8_t modo, const char *nombre)
    : QDialog(propietario), modo_(modo) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  framNormativas = new TFrameLstNormativas(this);
  bitbtCerrar = new QPushButton(this);
  // QDialog could otherwise let Enter press this button and close the list without a choice.
  bitbtCerrar->setAutoDefault(false);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(bitbtCerrar);
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(framNormativas, 1);
  todo->addLayout(botones);
  framNormativas->PonNormativas(nombre, modo);
  framNormativas->framObj->PonModoEdicion(false);
  framNormativas->alSeleccionar = [this] { done(1); };
  // Escape ends the dialog with 0, so a caller has to test for 1, not for "other than 2".
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { done(2); }));
  TraduceTextos();
  resize(620, 560);
}

void TFormSelObjPredef::TraduceTextos() {
  setWindowTitle(TextoQ(modo_ == MODO_OBJETIVO_PLANO ? 1074 : modo_ == MODO_OBJETIVO_PROYECTO ? 1073 : 1075));
  framNormativas->TraduceTextos();
  bitbtCerrar->setText(TextoQ(487));
}
