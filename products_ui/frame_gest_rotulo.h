// The sign-face frames: one placed product seen from above, enlarged to a 0.7 m square around it,
// with a slot on each face that may carry a sign; the user drags a sign from one face to another.
// A move the catalogue forbids between two opposite faces (2 and 4, or 8 and 16) is offered as a
// half turn of the device (question 1252). The frames work on their own deep copy of the product;
// the host reads the masks, the face table and beta back when it accepts.
//
// TFrameGestPictRotulo (signage on): each slot is the pictogram panel of the face, the notes name
// the sign. TFrameGestRotulo (signage off): each slot is the face's sign-label outline grown 6
// pixels, the notes carry no names, and without sign tables in the catalogue a move only carries
// the face bit (a count of signs).
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class HuecoRotulo;
class QLabel;
class QMouseEvent;
struct ProductoColocado;
struct TablaCarasRotulo;

// The paint box of the frames: forwards paint and mouse events to its frame.
class CajaDibujoRotulo : public QWidget {
public:
  explicit CajaDibujoRotulo(QWidget *padre) : QWidget(padre) { setMouseTracking(true); }
  std::function<void()> alPintar;
  std::function<void(QMouseEvent *)> alPulsar, alMover, alSoltar;

protected:
  void paintEvent(QPaintEvent *evento) override;
  void mousePressEvent(QMouseEvent *evento) override;
  void mouseMoveEvent(QMouseEvent *evento) override;
  void mouseReleaseEvent(QMouseEvent *evento) override;
};

class TFrameRotuloBase : public QWidget {
  Q_OBJECT

public:
  // Drag states.
  enum : uint8_t {
    ARRASTRE_REPOSO = 0,
    ARRASTRE_SELECCIONADO = 1,
    ARRASTRE_MOVIENDO = 2,
  };
  static constexpr uint8_t kSinCara = 255;

  explicit TFrameRotuloBase(QWidget *propietario);
  ~TFrameRotuloBase() override;

  // Replaces the copy by a deep copy of the product (null: no copy), rebuilds the slots when it
  // carries signs, hides the note and repaints.
  void PonProducto(const ProductoColocado *producto);
  int32_t ObtenPosicionRotulo() const;
  int32_t ObtenCarasFijasRotulo() const;
  // The copy's face table, owned by the frame (callers copy it); null without one.
  TablaCarasRotulo *ObtenTablaCarasRotulo() const;
  double ObtenAnguloBeta() const;
  const ProductoColocado *ObtenProducto() const { return copia_; }
  uint8_t ObtenEstadoArrastre() const { return estadoArrastre_; }
  uint8_t ObtenRotuloSeleccionado() const { return caraSeleccionada_; }
  // The smaller of the drawing's width and height in pixels.
  int32_t ObtenLadoMenorDibujo() const;

  // Hit tests in the paint box's pixels: the sum of the face bits whose slot holds the pixel, -1
  // when none; the first face bit (1, 2, 4, 8, 16) at the pixel whose has-a-sign state is the one
  // asked, 255 when none; the slot of a single face bit, null otherwise.
  int32_t ObtenCarasEnPunto(int32_t x, int32_t y) const;
  uint8_t ObtenCaraEnPunto(int32_t x, int32_t y, bool conRotulo) const;
  const HuecoRotulo *ObtenHuecoCara(int32_t cara) const;

  // Exchanges the signs of the two faces (code, name and fixed flag follow the sign).
  void IntercambiaRotulos(uint8_t desde, uint8_t hasta);

  // The paint box's handlers, in its pixels.
  void pbLuminariaPaint();
  void pbLuminariaMouseDown(Qt::MouseButton boton, int32_t x, int32_t y);
  void pbLuminariaMouseMove(int32_t x, int32_t y);
  void pbLuminariaMouseUp(Qt::MouseButton boton, int32_t x, int32_t y);

  // A host may take the paint box's mouse-up: it must call pbLuminariaMouseUp first.
  std::function<void(Qt::MouseButton, int32_t, int32_t)> alSoltarRaton;

  QWidget *pnl = nullptr;
  CajaDibujoRotulo *pbLuminaria = nullptr;
  QLabel *lbNota = nullptr;

protected:
  virtual void CreaHuecosRotulo() = 0;
  // Whether the notes carry the sign's name.
  virtual bool NotasConNombre() const = 0;
  // The move of a sign when the catalogue allows it.
  virtual void MueveRotulo(uint8_t desde, uint8_t hasta) = 0;
  // Fits the current plan's view to the 0.7 m square around the copy, in the paint box.
  void AjustaVistaZoom();
  void MuestraNota(int cadena, uint8_t caraNombre);
  void OcultaNota();
  // Half a turn of the device on Yes to question 1252.
  void PreguntaGiro();

  ProductoColocado *copia_ = nullptr;
  std::array<std::unique_ptr<HuecoRotulo>, 5> huecos_;

private:
  uint8_t estadoArrastre_ = ARRASTRE_REPOSO;
  uint8_t caraSeleccionada_ = kSinCara;
};

class TFrameGestPictRotulo : public TFrameRotuloBase {
  Q_OBJECT

public:
  explicit TFrameGestPictRotulo(QWidget *propietario) : TFrameRotuloBase(propietario) {}

protected:
  void CreaHuecosRotulo() override;
  bool NotasConNombre() const override { return true; }
  void MueveRotulo(uint8_t desde, uint8_t hasta) override { IntercambiaRotulos(desde, hasta); }
};

class TFrameGestRotulo : public TFrameRotuloBase {
  Q_OBJECT

public:
  explicit TFrameGestRotulo(QWidget *propietario) : TFrameRotuloBase(propietario) {}
  // The count move: the origin's bit leaves the signed mask and the target's enters it, only when
  // the origin carries a sign and the target does not.
  void MueveRotuloNumero(uint8_t desde, uint8_t hasta);

protected:
  void CreaHuecosRotulo() override;
  bool NotasConNombre() const override { return false; }
  void MueveRotulo(uint8_t desde, uint8_t hasta) override;
};
