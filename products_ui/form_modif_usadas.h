// TFormModifUsadas: the small modal dialog in which the user types how many units of a reference
// the project holds without placing them. Accepted only for one whole number from 0 to
// LimiteNoUbicados: every unplaced unit becomes a record of the project, so the count is bounded
// and the whole text is read (never a prefix of it). Main thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr int32_t LimiteNoUbicados = 99999;

// The count of the text: one whole number 0..LimiteNoUbicados, blanks around it allowed; nothing
// for any other text (signs, decimals, exponents, trailing characters, an empty text). A whole
// number beyond the limit sets `sobreLimite`, so that the user is told the limit rather than that
// the text is no number.
std::optional<int32_t> LeeCantidadNoUbicados(const std::string &texto, bool *sobreLimite = nullptr);
// The message of a count beyond LimiteNoUbicados, in the current language.
std::string TextoLimiteNoUbicados();

class TFormModifUsadas : public QDialog {
  Q_OBJECT

public:
  TFormModifUsadas(QWidget *propietario, int32_t actual, const char *nombre, const char *codigos);

  void TraduceTextos();
  // Valid after result 1.
  double Cantidad() const { return cantidad_; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();

  QLabel *lbTitRef = nullptr, *lbRef = nullptr, *lbTitNum = nullptr;
  QLineEdit *edUsadas = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;

private:
  double cantidad_ = 0.0;
};
