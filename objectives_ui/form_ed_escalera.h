// TFormEdEscalera: the modal dialog in which one stair of the current plan is edited, always on a
// working copy: its own plan view at the top, and the pages "General" (total height, steps, slope),
// "Tramos" (the sections grid with its overlay editors and totals) and "Balizamiento" (the beacon
// product, its layout rule and price). Result 1 (OK or Enter) leaves the edited copy for the
// caller; 2 (Cancel or Escape) discards it. While it exists it is the open stair editor.
//
// EditaDatosEscalera is the stairs unit's exchange with it: it opens the dialog on a stair of the
// current plan and, when accepted, puts the edited stair in the plan in place of the old one.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/region.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class TBarraPestanas;
class TFrameEscalera;
class TFormEdEscalera;
struct Escalera;
enum class ReglaBalizas;
enum class ResultadoValorCelda;

// Opens the stair editor on the stair (owned by the areas window `propietario`, placed a quarter of
// its size into it); true when the user accepted, the plan then holding the edited stair.
bool EditaDatosEscalera(Escalera *escalera, QWidget *propietario);
// Tests answer the editor instead of its modal loop: the hook gets the dialog and returns its
// result (1 accept, 2 cancel). An empty hook restores the modal loop.
void PonGanchoEditorEscalera(std::function<int(TFormEdEscalera &)> gancho);

class TFormEdEscalera : public QDialog {
  Q_OBJECT

public:
  enum Pestana {
    kPestanaGeneral = 0,
    kPestanaTramos = 1,
    kPestanaBalizamiento = 2
  };

  TFormEdEscalera(QWidget *propietario, const Escalera *escalera);
  ~TFormEdEscalera() override;

  // The open stair editor, or null.
  static TFormEdEscalera *Abierto();

  // The working copy.
  Escalera *ObtenEscalera() const { return escalera_; }
  int32_t TramoSeleccionado() const { return tramoSeleccionado_; }
  int32_t ColumnaSeleccionada() const { return columnaSeleccionada_; }

  void ActualizaPestanaActiva();
  bool HayEdicionPendiente();
  // Changes the page through the leave veto; true when the page is shown afterwards.
  bool CambiaPestana(int pestana);
  int PestanaActiva() const;

  // Called by the main window's wheel routing while the editor is open.
  void strGridTramosMouseWheelDown();
  void strGridTramosMouseWheelUp();

  // The beacon product chosen in the list of usable products (or given directly).
  void PonReferenciaBalizas(const char *codigo, const char *referencia);

  // Controls.
  QLabel *lbDescripcion = nullptr;
  QPlainTextEdit *memoDescripcion = nullptr;
  QWidget *pbEscalera = nullptr;
  TBarraPestanas *pestanas = nullptr;
  QStackedWidget *paginas = nullptr;
  TFrameEscalera *frameEscaleraGeneral = nullptr;
  QGroupBox *gbPendiente = nullptr;
  QRadioButton *rbPendienteDirecta = nullptr;
  QRadioButton *rbPendienteInversa = nullptr;
  QTableWidget *strGridTramos = nullptr;
  QComboBox *cbPestanaTramosGridTramos = nullptr;
  QLineEdit *edPestanaTramosGridTramos = nullptr;
  QLabel *lbTotalTramos = nullptr;
  QLabel *lbTotalnPeldanos = nullptr;
  QLabel *lbTotalDesnivel = nullptr;
  TFrameEscalera *frameEscaleraTramos = nullptr;
  QGroupBox *gbPestanaBalizamientoRef = nullptr;
  QLabel *imgPestanaBalizamientoRef = nullptr;
  QLabel *lbPestanaBalizamientoRef = nullptr;
  QPushButton *bitbtPestanaBalizamientoSustituirRef = nullptr;
  QPushButton *bitbtPestanaBalizamientoVerFicha = nullptr;
  QPushButton *bitbtPestanaBalizamientoBorrar = nullptr;
  QGroupBox *gbPestanaBalizamientoModo = nullptr;
  QRadioButton *rbPestanaBalizamientoDistMx = nullptr;
  QRadioButton *rbPestanaBalizamientoPeldano = nullptr;
  QRadioButton *rbPestanaBalizamientoEscalera = nullptr;
  QLabel *lbDistMxBalizas = nullptr;
  QLabel *lbNBalizasPeldano = nullptr;
  QLabel *lbNBalizasEscalera = nullptr;
  QLineEdit *edPestanaBalizamiento = nullptr;
  QLabel *lbTitPrecioTotal = nullptr;
  QLabel *lbPrecioTotal = nullptr;
  QPushButton *bitbtAceptar = nullptr;
  QPushButton *bitbtCancelar = nullptr;

  // The cell rectangle of the sections grid, in its viewport.
  QRect RectanguloCelda(int fila, int columna) const;
  // The text colour of a data cell (fixed values black, worked-out values blue).
  QColor ColorTextoCelda(int fila, int columna) const;

  void reject() override;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void CreaControles();
  QWidget *CreaPaginaGeneral();
  QWidget *CreaPaginaTramos();
  QWidget *CreaPaginaBalizamiento();
  void ConectaManejadores();
  void TraduceTextos();

  // Keys, pages, plan view.
  bool FormKeyDown(int tecla);
  bool pestanasChanging(int nueva);
  void pestanasMouseMove(int x, int y);
  void pbEscaleraPaint();
  void pbEscaleraMouseUp(int x, int y);
  void DibujaEscaleraEnVista();

  // General.
  void ActualizaPestanaGeneral();
  void frameEscaleraGeneraledNPeldanosChange();
  void frameEscaleraGeneraledDesnivelChange();
  // The field's value: false while it is empty, and after a negative or malformed value was
  // refused (shown, the focus back on the field).
  bool LeeValorNoNegativo(QLineEdit *edit, double &valor);
  void ValidaAlSalir(QLineEdit *edit);
  void rbPendienteClick();
  void memoDescripcionChange();
  void MuestraValorIncorrecto(QLineEdit *edit);

  // Sections.
  void ActualizaPestanaTramos();
  void RellenaGridTramos();
  void AjustaAnchoColumnas();
  void CentraFilaActiva();
  void ColocaTotales();
  void MuestraValoresTramo();
  void DibujaCeldaTramos(class QPainter &p, const QRect &rect, int fila, int columna) const;
  void SeleccionaTramo(int32_t tramo, int columna);
  bool strGridTramosKeyDown(int tecla);
  void strGridTramosMouseDown(int fila, int columna);
  void strGridTramosMouseUp();
  void strGridTramosDblClick(int fila, int columna);
  bool edPestanaTramosGridTramosKeyDown(int tecla);
  bool cbPestanaTramosGridTramosKeyDown(int tecla);
  void cbPestanaTramosGridTramosChange(int indice);
  void cbPestanaTramosGridTramosExit();
  void OcultaEdicionNumerica();
  void OcultaListaTipos();
  void LiberaRespaldo();
  bool HayEdicionTramoPendiente();
  void DespuesDeValorCelda(ResultadoValorCelda resultado, bool desdeRaton);

  // Beacons.
  void ActualizaPestanaBalizamiento();
  void pestanaBalizamientoShow();
  void rbPestanaBalizamientoClick(ReglaBalizas regla);
  ReglaBalizas ReglaMarcada() const;
  int ValidaBalizamiento();
  int AplicaBalizamiento();
  void edPestanaBalizamientoAplica();
  void bitbtPestanaBalizamientoSustituirRefClick();
  void bitbtPestanaBalizamientoVerFichaClick();
  void bitbtPestanaBalizamientoBorrarClick();

  Escalera *escalera_ = nullptr;
  Escalera *respaldo_ = nullptr;
  std::vector<Region> regiones_;
  int32_t tramoSeleccionado_ = 1;
  int columnaSeleccionada_ = 1;
  bool edicionNumericaAbandonada_ = false;
  bool edicionBalizasModificada_ = false;
  bool rellenando_ = false;
  bool validando_ = false;
  int pestanaActiva_ = kPestanaGeneral;
};
