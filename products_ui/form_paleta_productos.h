// TFormPaletaProductos: the palette of the products mode of the work area. It shows and edits the
// current placement reference (RefUbicacion): its name (split at the first "+"), type schematic,
// position, height, ceiling or wall mounting and supply, and starts or stops placing it on the
// products window; it chooses a reference through the products list window; it holds the
// placement mode of marker lights (one by one or as a run of a number of units) and the FIN
// button of a run being drawn. With signage on the vision-area controls show and the lower
// controls stand 50 pixels lower. Main thread only.
#pragma once

#include "interfaz/form_paleta_control.h"

#include <QRect>

#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
struct ProductoColocado;
class TFormVenProductos;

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

  // ---- Runs: the run editor and the units the products window draws its next run with
  // (form_paleta_productos_tramos.cpp).
  // The run editor on the selected runs; accepted, the first selected run becomes the reference
  // and the units edit takes the editor's quantity. The editor's result.
  int EditaTramo();

  // ---- Editing the selected products from the palette (form_paleta_productos_edicion.cpp)
  // The products window's menus reach the palette's commands (product and run editors, data sheet,
  // sign dialog, central supply) and its next run takes the palette's units.
  void ConectaVentanaProductos(TFormVenProductos *ventana);
  void EdAlturaKeyDown(int tecla);
  void edXKeyDown(int tecla);
  void edYKeyDown(int tecla);
  void rbTechoClick();
  void rbParedClick();
  void chbCentralizadaClick();
  void ChBRotuloClick();
  void bitbtRotuloClick();
  void btCambiarRefClick();
  // The placed-product editor on the products window's current product; its result (0 not opened).
  int EditaProductoSeleccionado();
  // The sign dialog on the selection (or the reference); its result (0 not opened).
  int MueveRotuloProductos();
  void PonPosicionX(double x);
  void PonPosicionY(double y);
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
  QLabel *imgSennalEvac = nullptr, *imgSennalFire = nullptr, *imgSennalInfor = nullptr;
  QPushButton *bitbtExportProd = nullptr;
  QGroupBox *gbDXF = nullptr;
  QCheckBox *chbPlantillaDXF = nullptr;
  QPushButton *btVerDXF = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;
  void resizeEvent(QResizeEvent *evento) override;

private:
  // The run handlers' connections and the products window's run units (tramos file).
  void ConectaTramos();
  // The edit handlers' connections and the products window's menu commands (edicion file).
  void ConectaEdicion();
  // Enter in the height, x and y edits; true when the event was taken.
  bool FiltraTeclasEdicion(QObject *objeto, QEvent *evento);
  void ConectaVista();
  void MuestraVacia();
  // ---- Layout for the host's width (form_paleta_productos_disposicion.cpp): at the design width
  // the controls stand where the design puts them; a narrower host (the work area's tools column)
  // gets one column of the same controls, scrolled vertically.
  void GuardaDisposicionAncha();
  void DisponeSegunAncho();
  void DisponeEstrecha(bool sennalizacion);
  bool EsEstrecha() const { return estrecha_; }
  bool estrecha_ = false;
  std::vector<std::pair<QWidget *, QRect>> disposicionAncha_;
  void ColocaSennalizacion(bool sennalizacion);
};

// The palette of the work area's products mode, or null.
TFormPaletaProductos *ObtenPaletaProductos();
