// TFormSelObjPredef: the modal dialog that lists the lighting standards so that one can be copied
// into the objective being edited. Seleccionar closes it with OK (1) and the chosen name is read
// with framNormativas->ObtenNormativaSeleccionada(); Cerrar closes with 2.
#pragma once

#include "objectives_ui/frame_lst_normativas.h"

#include <QDialog>

#include <cstdint>

class QPushButton;

class TFormSelObjPredef : public QDialog {
  Q_OBJECT

public:
  TFormSelObjPredef(QWidget *propietario, uint8_t modo, const char *nombre);
  void TraduceTextos();

  TFrameLstNormativas *framNormativas = nullptr;
  QPushButton *bitbtCerrar = nullptr;

private:
  uint8_t modo_ = 0;
};
