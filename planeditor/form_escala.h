// TFormEscala: asks for the real length (metres) of the segment just drawn with the scale tool.
// The plan window opens it modally with the measured length; after result 1 it reads
// ObtenFactorEscala (typed / measured) and rescales the plan. Result 2 on Cancel or Escape.
// A length must be a finite decimal number greater than 0: a factor 0 would collapse the plan
// to a point, so 0 is refused as any other bad text, with 1269.
#pragma once

#include <QDialog>
#include <QPoint>

#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

// The typed length when the text is one finite decimal number > 0 (a comma read as a point).
std::optional<double> LeeLongitudEscala(std::string_view texto);

class TFormEscala : public QDialog {
  Q_OBJECT

public:
  // The measured length is shown with "%.2lf".
  TFormEscala(QWidget *propietario, QPoint extremo1, QPoint extremo2, double longitudMedida);

  void TraduceTextos();
  double ObtenFactorEscala() const { return longitud_ / longitudMedida_; }
  double ObtenLongitud() const { return longitud_; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();

  QLabel *lbTexto = nullptr;
  QLineEdit *edLongitud = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;
  void showEvent(QShowEvent *evento) override;

private:
  QPoint extremo1_, extremo2_; // ends of the drawn segment in pixels; kept for the caller
  double longitudMedida_;
  double longitud_;
};
