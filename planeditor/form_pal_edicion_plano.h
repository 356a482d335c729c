// TFormPalEdicionPlano: the palette of the plan-geometry mode, on the plan page of the tools form.
// Its tool buttons start the tools of the areas window (zoom, whole plan, origin, scale, the
// elements by kind and shape, point objects, exits), which owns the drawing state; the palette
// only shows that state (Actualiza marks the running tool's button and places the FIN button). It
// also edits three heights of the current plan (ceiling, pedestal, new point objects; metres,
// checked when the user leaves the edit or presses Enter), runs the DXF import and the layer
// dialog, switches the DXF template and the grid. With signage on, the exit buttons show and the
// groups below them stand 30 pixels lower. Main thread only.
#pragma once

#include "interfaz/form_paleta_control.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TFormVenRecintos;

class TFormPalEdicionPlano : public TFormPaletaControl {
  Q_OBJECT

public:
  // The layout's fixed places that signage moves.
  static constexpr int32_t kAltoInsertarConSennalizacion = 146, kAltoInsertarSinSennalizacion = 116;
  static constexpr int32_t kTopPlantillaConSennalizacion = 577, kTopPlantillaSinSennalizacion = 547;
  static constexpr int32_t kTopReticulaConSennalizacion = 635, kTopReticulaSinSennalizacion = 605;
  // The panel with every control; it scrolls inside a shorter palette.
  static constexpr int32_t kAncho = 130, kAlto = 660;

  explicit TFormPalEdicionPlano(QWidget *propietario);

  void TraduceTextos() override;
  void Actualiza() override;

  // The layer button, the template box and the second layer button on or off (DXF import and layer
  // dialog).
  void ActivaControlesDXF();
  void DesactivaControlesDXF();
  void MarcaPlantillaDXF(bool marca);
  // FIN beside the button (under it for the obstacle polygon and the wall), with the hint of the
  // element it finishes.
  void MuestraBotonFin(QWidget *boton);
  void OcultaBotonFin();
  // The button FIN stands by, null while it is hidden.
  QWidget *ObtenBotonJuntoFin() const { return botonFin_; }

  // ---- Handlers
  void BtObjetivosClick();
  void bitbtLupaMasClick();
  void bitbtLupaIgualClick();
  void bitbtCoordClick();
  void bitbtEscalarClick();
  void IniciaElemento(uint8_t tipo, uint8_t forma);
  void bitbtPtoSeguridadClick();
  void bitbtCuadroElectricoClick();
  // The exit buttons: 0 habitual exit, 1 emergency exit, 2 not an exit.
  void IniciaSalida(uint8_t tipo);
  void bibtBorrarEscaleraClick();
  void btImportarDXFClick();
  void btCapasDXFClick(QWidget *boton);
  void chbPlantillaDXFClick();
  void chbGridClick();
  void bitbtFinClick();
  // The height checks; true when the text was taken.
  bool edAlturaTechoExit();
  bool edPedestalAlturaExit();
  bool edPtoSegAlturaExit();

  QWidget *Panel1 = nullptr;
  QPushButton *BtObjetivos = nullptr;
  QWidget *paLupas = nullptr;
  QToolButton *bitbtLupaMas = nullptr, *bitbtLupaIgual = nullptr, *bitbtCoord = nullptr,
              *bitbtEscalar = nullptr;
  QGroupBox *gbAltura = nullptr;
  QLineEdit *edAlturaTecho = nullptr;
  QGroupBox *gbObstaculos = nullptr;
  QToolButton *bitbtObsRectangulo = nullptr, *bitbtObsCirculo = nullptr, *bitbtObsPoligono = nullptr,
              *bitbtObsLinea = nullptr;
  QLabel *lbImportDXF = nullptr;
  QPushButton *btImportarDXF = nullptr, *btCapasDXF = nullptr;
  QGroupBox *gbAreaCalculo = nullptr;
  QLabel *lbSuelo = nullptr, *lbPedestal = nullptr;
  QToolButton *bitbtRecRectangulo = nullptr, *bitbtRecCirculo = nullptr, *bitbtRecPoligono = nullptr;
  QLineEdit *edPedestalAltura = nullptr;
  QToolButton *bitbtPedRectangulo = nullptr, *bitbtPedCirculo = nullptr, *bitbtPedPoligono = nullptr;
  QGroupBox *gbInsertar = nullptr;
  QToolButton *bitbtPtoSeguridad = nullptr, *bitbtCuadroElectrico = nullptr;
  QLabel *lbPSeguridad = nullptr;
  QLineEdit *edPtoSegAltura = nullptr;
  QToolButton *bitbtRutaEvacuacion = nullptr;
  QToolButton *bitbtSalidaHabitual = nullptr, *bitbtSalidaE = nullptr, *bitbtNoSalida = nullptr;
  QToolButton *bitbtEscalera = nullptr, *bibtBorrarEscalera = nullptr;
  QGroupBox *gbPlantillaDXF = nullptr;
  QCheckBox *chbPlantillaDXF = nullptr;
  QPushButton *btVerDXF = nullptr;
  QCheckBox *chbGrid = nullptr;
  QPushButton *bitbtFin = nullptr;

protected:
  void resizeEvent(QResizeEvent *evento) override;

private:
  // The areas window of the work area; null without one.
  static TFormVenRecintos *VentanaRecintos();
  // The areas window takes the keyboard focus.
  static void EnfocaVentanaRecintos();
  static void RepintaBarraEstado();
  void ColocaSennalizacion(bool sennalizacion);
  void PonPistaFin();
  // Enter in a height edit: the check, then the focus to the areas window.
  void ConectaAltura(QLineEdit *edit, bool (TFormPalEdicionPlano::*comprueba)());
  // A height >= 0 (pedestal, point objects): refused with 1273.
  bool CompruebaAltura(QLineEdit *edit, double &campo);

  QWidget *botonFin_ = nullptr;
  QScrollArea *scPanel_ = nullptr;
};
