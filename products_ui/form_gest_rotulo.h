// TFormGestRotulo: the sign dialog in which the user drags the signs of a placed product (or of
// the products selected together) from one face of the device to another. It shows the pictogram
// frame when signage is on for the project, else the sign-label frame; after OK (result 1) the
// caller reads the faces with a sign and beta from ObtenFrameVisible().
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;
class TFrameGestRotulo;
class TFrameGestPictRotulo;
class TFrameRotuloBase;
struct ProductoColocado;

class TFormGestRotulo : public QDialog {
  Q_OBJECT

public:
  TFormGestRotulo(QWidget *propietario, const ProductoColocado *producto);

  void TraduceTextos();
  void bitbtAceptarClick();
  void bitbtCancelarClick();
  // The frame in use (pictograms with signage on).
  TFrameRotuloBase *ObtenFrameVisible() const;

  QWidget *pnlTitRef = nullptr;
  QLabel *lbTitRef = nullptr, *lbRef = nullptr, *lbExplicacion = nullptr;
  TFrameGestRotulo *frameGestRotulo = nullptr;
  TFrameGestPictRotulo *FrameGestPictRotulo1 = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

private:
  bool conPictogramas_ = false;
};

// Whether the reference of the product is in the catalogue list and belongs to the working
// catalogue (names compared ignoring case). False for a reference missing from the list.
bool EsReferenciaCatalogoTrabajo(const ProductoColocado *producto);
