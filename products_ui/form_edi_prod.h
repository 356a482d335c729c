// TFormEdiProd: the modal editor of one product placed on the current plan: position and mounting
// height, the three orientation angles, the centrally-supplied flag, whether it carries a sign and
// on which faces (the embedded sign frame, with a live preview), and the data sheet of its
// reference. The product is written only by OK, through the database; a failed store gives the
// product back every value it had.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFrameGestPictRotulo;
class TFrameGestRotulo;
class TFrameRotuloBase;
struct ProductoColocado;

class TFormEdiProd : public QDialog {
  Q_OBJECT

public:
  // Edits `producto`, or the products plan window's current product when null.
  explicit TFormEdiProd(QWidget *propietario, ProductoColocado *producto = nullptr);

  void FormCreate();
  void MuestraDatosProducto();
  void ActualizaDatosRotulos();
  // The field checks on leaving an edit; false (after the message) when the text is no number.
  bool edXExit();
  bool edYExit();
  bool edZExit();
  bool edGammaExit();
  bool edAlfaExit();
  bool edBetaExit();
  void chbRotuloClick();
  void bitbtFichaClick();
  void spbtAyudaClick();
  void BitBtnAceptarClick();
  void BitBtnCancelarClick();
  // The frame's mouse-up, then the beta edit follows the frame's beta.
  void frameGestRotulopbLuminariaMouseUp(Qt::MouseButton boton, int x, int y);
  void frameGestPictRotulo1pbLuminariaMouseUp(Qt::MouseButton boton, int x, int y);
  TFrameRotuloBase *ObtenFrameEnUso() const;
  ProductoColocado *ObtenProductoEditado() const;

  QGroupBox *gbReferencia = nullptr, *gbPosicion = nullptr, *gbOrientacion = nullptr,
            *gbMoverRotulo = nullptr;
  QLabel *imgProducto = nullptr, *lbRef = nullptr, *imgRotAyuda = nullptr, *lbExplicacion = nullptr;
  QPushButton *btCambiarRef = nullptr, *bitbtFicha = nullptr, *BitBtnAceptar = nullptr,
              *BitBtnCancelar = nullptr;
  QLineEdit *edX = nullptr, *edY = nullptr, *edZ = nullptr, *edGamma = nullptr, *edAlfa = nullptr,
            *edBeta = nullptr;
  QToolButton *spbtAyuda = nullptr;
  QCheckBox *chbCentralizada = nullptr, *chbTramo = nullptr, *chbRotulo = nullptr;
  TFrameGestRotulo *frameGestRotulo = nullptr;
  TFrameGestPictRotulo *frameGestPictRotulo1 = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;

private:
  bool CompruebaCampo(QLineEdit *edit, int cadena, bool esAngulo);
  void SigueBetaFrame();
  void MuestraEsquema(int tipo);

  ProductoColocado *producto_ = nullptr;
  // The replacement reference, until OK.
  std::optional<std::string> nombreSustituta_, codigoSustituta_;
  bool conPictogramas_ = false;
};

// "  ------  ": the angle of a reference that is not orientable.
inline constexpr const char *kAnguloNoOrientable = "  ------  ";
