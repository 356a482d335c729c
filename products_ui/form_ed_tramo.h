// TFormEdTramo: the modal dialog in which the user edits the selected marker-light runs: their
// reference (chosen among the marker lights of the products list), their number of marker lights
// and an optional note that the report prints in its products list. It works on the current
// placement reference (the product of the run the user selected) and the palette's run units;
// nothing is written before Aceptar, which gives every selected run the reference, the quantity
// (rounded down) and the note, or removes their notes. Result 1 accepted (also after a database
// failure message), 2 cancelled. Main thread only.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ReferenciaCatalogo;

class TFormEdTramo : public QDialog {
  Q_OBJECT

public:
  static constexpr int kLongitudNota = 255;

  explicit TFormEdTramo(QWidget *propietario);
  ~TFormEdTramo() override;

  void TraduceTextos();
  // Fills the dialog from the current reference, the palette's units and the first selected
  // run's note; nothing without a products palette.
  void CargaTramo();
  // The reference the dialog works on (null until filled; the code null when it has none).
  const char *ObtenNombreRef() const;
  const char *ObtenCodRef() const;

  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void bitbtCambiarClick();
  void bitbtFichaClick();
  void chbNotaClick();

  QGroupBox *gbRef = nullptr, *gbNota = nullptr;
  QLabel *imgProducto = nullptr, *lbRef = nullptr, *lbTitCant = nullptr, *lbTitTexto = nullptr;
  QPushButton *bitbtCambiar = nullptr, *bitbtFicha = nullptr;
  QLineEdit *edCantidad = nullptr, *edNota = nullptr;
  QCheckBox *chbNota = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;

private:
  // The name label in black, or in red with the hint "Descatalogada" when the entry is missing or
  // of another catalogue than the working one; the data-sheet button as the catalogue allows.
  void MuestraReferencia(const ReferenciaCatalogo *entrada);
  // The schematic of the entry's type (luminaire, place-only item, marker light); none for a
  // missing entry or another type, which keep the picture shown.
  void MuestraEsquema(const ReferenciaCatalogo *entrada);

  std::optional<std::string> nombreRef_, codRef_;
};
