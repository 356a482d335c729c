// TFormPaletaProductos: the palette of the products mode of the work area. It shows and edits the
// current placement reference (RefUbicacion): its name (split at the first "+"), type schematic,
// position, height, ceiling or wall mounting and supply, and starts or stops placing it on the
// products window; it chooses a reference through the products list window; it holds the
// placement mode of marker lights (one by one or as a run of a number of units) and the FIN
// button of a run being drawn. With signage on the vision-area controls show and the lower
// controls stand 50 pixels lower. Main thread only.
#pragma once

#include "shell/form_paleta_control.h"

#include <cstdint>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
struct ProductoColocado;

class TFormPaletaProductos : public TFormPaletaControl {
  Q_OBJECT

public:
  static constexpr int32_t kAncho = 227, kAlto = 889;
  static constexpr int32_t kAltoProductoConSennalizacion = 460, kAltoProductoSinSennalizacion = 410;
  static constexpr int32_t kTopExportarConSennalizacion = 556, kTopExportarSinSennalizacion = 506;
  static constexpr int32_t kTopDXFConSennalizacion = 580, kTopDXFSinSennalizacion = 530;
  // The value of a wall mounting as stored and compared (through EsIgual).
  static constexpr double kAlfaPared = 1.5707963267944118;

  explicit TFormPaletaProductos(QWidget *propietario);
  ~TFormPaletaProductos() override;

  void Actualiza() override;
  void TraduceTextos() override;
  void MuestraReferencia(ProductoColocado *producto);
  void MuestraUbicacionActiva(bool activa, bool mantieneHint);

  // Placement mode and runs.
  void PonModoTramo(bool marcado);
  void ActivaModoTramo(bool activo);
  void PonModoIndependiente(bool marcado);
  void ActivaModoIndependiente(bool activo);
  bool EsModoTramo() const;
  bool EsModoIndependiente() const;
  void PonUnidadesTramo(int32_t unidades);
  void PonTextoUnidadesTramo(const char *texto);
  int32_t ObtenUnidadesTramo() const;
  void MuestraBotonFin(bool visible);

  // ---- Handlers
  void FormCreate();
  void BtMasClick();
  void PanelDibujoClick();
  void ImgProductoClick() { PanelDibujoClick(); }
  void bitbtVerFichaClick();
  void rbIndependienteClick();
  void rbTramoClick();
  void edTramoUnidadesKeyDown(int tecla);
  void bitbtFinClick();

  // ---- View options and tool buttons (form_paleta_productos_vista.cpp)
  bool EsVisibleCobertura() const;
  bool EsVisibleEmision() const;
  bool EsActivaEmision() const;
  bool EsVisibleAreaVision() const;
  // The category's box ("EVAC", "FIRE", "INFOR", any letter case); false for any other text and
  // while the vision areas are not drawn.
  bool EsVisibleAreaVisionRotulos(const char *categoria) const;
  void ActualizaAreasVision();
  void ActivaPlantillaDXF();
  void MarcaPlantillaDXF(bool marcada);
  void MarcaBotonExportar();
  void ChBCoberturaClick();
  void BtDistanciaCoberturaClick();
  void chBEmisionClick();
  void chBDistVisionClick();
  void chBSennalClick();
  void chbPlantillaDXFClick();
  void btVerDXFClick();
  void bitbtLupaMasClick();
  void bitbtLupaIgualClick();
  void BtObjetivosClick();
  void bitbtUbicadosPlanoClick();
  void bitbtExportProdClick();
  void Button1Click();
  // ---- end of the view options

  QScrollArea *desplazamiento = nullptr;
  QWidget *PanelProductos = nullptr;
  QPushButton *BtObjetivos = nullptr, *bitbtUbicadosPlano = nullptr;
  QGroupBox *gbZoom = nullptr;
  QPushButton *bitbtLupaMas = nullptr, *bitbtLupaIgual = nullptr;
  QGroupBox *GBProducto = nullptr;
  QLabel *PanelDibujo = nullptr, *ImgProducto = nullptr;
  QPushButton *bitbtFin = nullptr, *BtMas = nullptr;
  QFrame *Shape1 = nullptr;
  QGroupBox *GBReferencia = nullptr;
  QLabel *LbRefBase = nullptr, *LbRefResto = nullptr;
  QCheckBox *ChBRotulo = nullptr, *chbCentralizada = nullptr;
  QPushButton *bitbtRotulo = nullptr, *bitbtVerFicha = nullptr, *btCambiarRef = nullptr;
  QGroupBox *gbPosicion = nullptr;
  QLabel *lbX = nullptr, *lbY = nullptr, *LbAlturaTitulo = nullptr;
  QLineEdit *edX = nullptr, *edY = nullptr, *EdAltura = nullptr;
  QGroupBox *gbOrientacion = nullptr;
  QRadioButton *rbTecho = nullptr, *rbPared = nullptr;
  QGroupBox *gbUbicar = nullptr;
  QRadioButton *rbIndependiente = nullptr, *rbTramo = nullptr;
  QLineEdit *edTramoUnidades = nullptr;
  QCheckBox *ChBCobertura = nullptr, *chBEmision = nullptr, *chBDistVision = nullptr;
  QPushButton *BtDistanciaCobertura = nullptr;
  QGroupBox *gbSennalizacion = nullptr;
  QCheckBox *chBSennalEvac = nullptr, *chBSennalFire = nullptr, *chBSennalInfor = nullptr;
  QPushButton *bitbtExportProd = nullptr;
  QGroupBox *gbDXF = nullptr;
  QCheckBox *chbPlantillaDXF = nullptr;
  QPushButton *btVerDXF = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;
  void resizeEvent(QResizeEvent *evento) override;

private:
  void ConectaVista();
  void MuestraVacia();
  void ColocaSennalizacion(bool sennalizacion);
};

// The palette of the work area's products mode, or null.
TFormPaletaProductos *ObtenPaletaProductos();
