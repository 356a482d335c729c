// TFormEdiSalida: the modal editor of one exit of the current plan: its kind (habitual exit,
// emergency exit, not an exit) and its position (metres). Every edit acts on a working copy; OK
// puts the whole copy in the exit (modal result 1) and warns, without undoing, when the exit lies
// outside the plan's calculation areas; Cancel or Escape leave the exit untouched (result 2).
// Opened by EditaSalida through the exits' table, which marks the plan modified on result 1.
#pragma once

#include "core/salida.h"
#include "planeditor/piezas_editor.h"

#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFormEdiSalida : public TFormEditorObjeto {
  Q_OBJECT

public:
  TFormEdiSalida(QWidget *propietario, Salida *salida);
  ~TFormEdiSalida() override;

  void Inicia();
  void MuestraDatos();
  void RellenaTipos();
  void TraduceTextos();
  // The x check, then the y check; true as soon as one fails.
  bool ValidaDatos() override;

  void cbTipoChange();
  // Each check: true when the text was taken.
  bool edXExit();
  bool edYExit();
  void bitbtAceptarClick() override;

  const Salida &ObtenCopia() const { return *copia_; }

  QLabel *lbTipo = nullptr;
  QComboBox *cbTipo = nullptr;
  QGroupBox *gbPosicion = nullptr;
  QLabel *lbX = nullptr, *lbY = nullptr;
  QLineEdit *edX = nullptr, *edY = nullptr;

private:
  bool CompruebaCoordenada(QLineEdit *edit, double &destino);

  Salida *salida_;
  std::unique_ptr<Salida, void (*)(Salida *)> copia_;
};
