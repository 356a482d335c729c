// TFormEdPtoSeguridad: the modal editor of the single selected point object of the current plan
// (safety point, electrical panel, test point; an extinguisher keeps its kind until the user picks
// one): kind, position and height (metres), required minimum illuminance (lux; -1 follows the
// plan's lighting objective), measuring surface and its orientation angle (shown in degrees, kept
// in radians). Every edit acts on a working copy, whose illuminance is recomputed and shown black
// when it reaches the minimum and red when it does not. OK puts the copy in the point (its name
// kept), recomputes its illuminance and warns, without undoing, when it lies outside the areas and
// pedestals (modal result 1); Cancel or Escape leave the point untouched (result 2). The plan
// windows open it only while exactly one point is selected; with none, OK changes nothing.
#pragma once

#include "core/punto_seguridad.h"
#include "planeditor/piezas_editor.h"

#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The minimum's placeholder: no minimum applies.
inline constexpr const char *kSinMinimoPunto = "   ---   ";

class TFormEdPtoSeguridad : public TFormEditorObjeto {
  Q_OBJECT

public:
  explicit TFormEdPtoSeguridad(QWidget *propietario);
  ~TFormEdPtoSeguridad() override;

  void MuestraDatos();
  void TraduceTextos();
  // The x, y, h and minimum checks in that order; true as soon as one fails.
  bool ValidaDatos() override;

  void cbTipoChange();
  void cbSupPtoSegChange();
  // Each check: true when the text was taken.
  bool edXExit();
  bool edYExit();
  bool edHExit();
  bool edLxMinExit();
  bool edGammaExit();
  void bitbtAceptarClick() override;

  const PuntoSeguridad *ObtenCopia() const { return copia_.get(); }
  // True when the obtained illuminance reaches the minimum (the text shows black).
  bool EsVeredictoBueno() const { return veredicto_; }

  QLabel *lbTipo = nullptr;
  QComboBox *cbTipo = nullptr;
  QGroupBox *gbPosicion = nullptr;
  QLabel *lbX = nullptr, *lbY = nullptr, *lbH = nullptr;
  QLineEdit *edX = nullptr, *edY = nullptr, *edH = nullptr;
  QGroupBox *gbOrientacion = nullptr;
  QComboBox *cbSupPtoSeg = nullptr;
  QLabel *lbGammaTitulo = nullptr, *lbGradosGamma = nullptr;
  QLineEdit *edGamma = nullptr;
  QLabel *lbLuxMinTit = nullptr, *lbLxObtenidos = nullptr;
  QLineEdit *edLxMin = nullptr, *edLxObtenidos = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;

private:
  bool Rechaza(QLineEdit *edit, int cadena);

  PuntoSeguridad *punto_;
  std::unique_ptr<PuntoSeguridad, void (*)(PuntoSeguridad *)> copia_;
  bool veredicto_ = true;
};
