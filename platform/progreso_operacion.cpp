#include "platform/progreso_operacion.h"

#include "platform/form_barra_progreso.h"
#include "platform/ventanas.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include <memory>

namespace {
std::unique_ptr<TFormBarraProgeso> g_form;
RegistroProgresoOperacion g_registro;

void Repinta() { g_form->repaint(); }
} // namespace

void MuestraProgresoOperacion(int32_t maximo, const std::string &texto) {
  CierraProgresoOperacion();
  g_registro = {};
  g_registro.textos.push_back(texto);
  g_registro.maximo = maximo;
  g_registro.posicion = 0;
  // Without a widget application (a command-line run) there is no form to show.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  g_form = std::make_unique<TFormBarraProgeso>();
  g_form->ProgressBar1->setRange(0, maximo < 0 ? 0 : maximo);
  g_form->ProgressBar1->setValue(0);
  g_form->PonPaso(1);
  g_form->Label1->setText(QString::fromStdString(texto));
  CentraVentana(static_cast<QWidget *>(g_form.get()), ObtenVentanaConFoco());
  g_form->show();
  Repinta();
}

void PonTextoProgresoOperacion(const std::string &texto) {
  if (!g_form) return;
  g_form->Label1->setText(QString::fromStdString(texto));
  g_registro.textos.push_back(texto);
  Repinta();
}

void AvanzaProgresoOperacion() {
  if (!g_form) return;
  g_form->StepIt();
  g_registro.posicion = g_form->ProgressBar1->value();
  Repinta();
}

void PonPosicionProgresoOperacion(int32_t posicion) {
  if (!g_form) return;
  g_form->ProgressBar1->setValue(posicion);
  g_registro.posicion = g_form->ProgressBar1->value();
  Repinta();
}

void CierraProgresoOperacion() { g_form.reset(); }

const RegistroProgresoOperacion &ObtenRegistroProgresoOperacion() { return g_registro; }
