// The modal editor of one object of the plan (an exit, a point object) and the pieces its forms
// share: the rows of their position group box and the reading of a typed decimal.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Every edit acts on the form's working copy of the object. Return and Enter run every check and
// accept when none fails; Escape, Cancel or closing the window leave the object untouched
// (modal result 2).
class TFormEditorObjeto : public QDialog {
  Q_OBJECT

public:
  using QDialog::QDialog;

  // The form's checks in their order; true as soon as one fails.
  virtual bool ValidaDatos() = 0;
  // Puts the copy in the object (modal result 1).
  virtual void bitbtAceptarClick() = 0;
  void bitbtCancelarClick();

  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  // Creates OK and Cancel, wired to their handlers; the row that holds them at its right.
  QHBoxLayout *CreaBotones();
  void keyPressEvent(QKeyEvent *evento) override;
  void reject() override;

  // 1 once a check has refused its text; Return and Enter clear it before checking again.
  uint8_t error_ = 0;
};

// Puts a row "label, edit, m." at `fila` of the group box's grid, all three in the program's face
// and not bold (the group box's title is).
void AnnadeFilaMetros(QGridLayout *rejilla, int fila, QLabel *etiqueta, QLineEdit *edit);

// The edit's text with its decimal commas made points (written back into the edit), read as a
// number; none when it holds no number.
std::optional<double> LeeDecimalEdit(QLineEdit *edit);
