// TFormConfigInforme_2: the report options dialog that both report drivers (printed and RTF) show
// before a report. Mode 0 is the project report, 1 the report of one plan. MuestraOpciones sets
// the caption and reloads the stored options (INFORME.CFG); in plan mode "Listado de Planos"
// (word 2) is ticked. Accepting saves the options into the program-wide record and the file
// (modal result mrOk); cancelling leaves them (mrCancel).
//
// The dialog's check boxes for each option come with the dialog's own work; until then it shows
// the stored options' caption and the two buttons, and accepting keeps the stored options as they
// are (with word 2 in plan mode).
//
// Tests answer the dialog through a hook instead of the user.
#pragma once

#include "core/opciones_informe.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
};

class TFormConfigInforme_2 : public QDialog {
  Q_OBJECT

public:
  TFormConfigInforme_2(int modo, QWidget *propietario);

  void MuestraOpciones();
  // Shows the dialog modally (or asks the test hook): mrOk after Aceptar, with the options saved;
  // mrCancel otherwise.
  int Ejecuta();
  int ObtenModo() const { return modo_; }
  OpcionesInforme &Opciones() { return opciones_; }

  QLabel *lbTitulo = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

private:
  int modo_;
  OpcionesInforme opciones_{};
};

// Test hook: answers the dialog (it may change the options); true accepts.
using GanchoConfigInforme = std::function<bool(TFormConfigInforme_2 &)>;
void PonGanchoConfigInforme(GanchoConfigInforme gancho);
