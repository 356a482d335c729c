// TFrameProdPresel: the grid of the project's products, one row per reference of PRODUCTOS with
// its counts, emergency lumens, coverage, unit price and total, the working catalogue's selector,
// the actions' buttons and the project's total price. Hosted by the main window's project tab,
// the products list window and the reference-substitution dialog; every open frame keeps its own
// rows (FilasProdPresel) and is refreshed by TFrameProdPresel::ActualizaTodas. Icons legend:
// TFrameProdIcono. Main thread only.
#pragma once

#include "products_ui/filas_prod_presel.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QColor;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
struct Lista;

// The legend of the grid's icons, hidden until the mouse rests on the grid's info image.
class TFrameProdIcono : public QFrame {
  Q_OBJECT

public:
  explicit TFrameProdIcono(QWidget *propietario);
  void TraduceTextos();
  // Sized from its texts in the language loaded: as wide as they need on one line each within
  // anchoMaximo (never narrower than its usual width), as tall as they then need.
  void AjustaTamanno(int anchoMaximo);
  // The colour of the legend's background (inside its orange border).
  void PonFondo(const QColor &color);

  QGroupBox *GBLeyenda = nullptr;
  QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  QLabel *LbProductoIluminacionOK = nullptr, *LbProductoIluminacionNO = nullptr,
         *LbProductoIluminacionOKNO = nullptr, *LbLeyendaDescatalogada = nullptr;
};

// The model of one frame's rows.
class ModeloProdPresel : public QAbstractTableModel {
  Q_OBJECT

public:
  using QAbstractTableModel::QAbstractTableModel;
  void PonFilas(std::vector<const FilaProdPresel *> filas, int columnaOrden, bool ascendente,
                std::string clave);
  const FilaProdPresel *Fila(int fila) const;
  int rowCount(const QModelIndex &padre = {}) const override;
  int columnCount(const QModelIndex &padre = {}) const override;
  QVariant data(const QModelIndex &indice, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
  std::vector<const FilaProdPresel *> filas_;
  int columnaOrden_ = COL_REFERENCIA;
  bool ascendente_ = true;
  std::string claveCobertura_;
};

class TFrameProdPresel : public QWidget {
  Q_OBJECT

public:
  explicit TFrameProdPresel(QWidget *propietario);
  ~TFrameProdPresel() override;

  void Configura(bool filtrar, bool luminarias, bool balizas, bool soloUbicables, const char *idPlano,
                 bool coberturaPlano);
  void RellenaGrid();
  void ActualizaGrid();
  // Every open frame, one after the other (what the main window's list refresh runs).
  static void ActualizaTodas();
  void TraduceTextos();

  void ObtenRefActivaGrid();
  void PonRefActivaGrid();
  const char *ObtenReferenciaActiva() const { return refActiva_ ? refActiva_->c_str() : nullptr; }
  const char *ObtenCodigosActivos() const { return codActivos_ ? codActivos_->c_str() : nullptr; }
  void GridAjustaAnchuraColumnas();
  void GridMueveRegistro(int n);
  // The wheel over the grid: the row above for a positive delta, below otherwise.
  void dgbProductosRuedaRaton(int delta);
  // What the owner runs the list-changing commands in (change quantity, delete product, delete
  // the unused ones, update data); empty: they run alone.
  std::function<void(const std::function<void()> &comando)> envuelveComando;
  // Told, while the grid is shown, the pixels its visible columns (the reference column as wide as
  // its longest reference) take beyond its width; empty: the grid scrolls sideways.
  std::function<void(int exceso)> alFaltarAncho;

  // The upper and lower band: selector, button states, price columns and total.
  void RellenaComboBoxCatalogos();
  void cbCatalogosChange(int indice);
  void queryAuxAfterScroll();
  double CalculaPrecioTotal() const;
  bool HayReferenciasOtroCatalogo() const;
  void EscribePrecioTotal();

  void dbgProductosTitleClick(int columna);
  void checkOcultarNoUtilizadosClick();

  // The frame's rows (all of them, whatever the grid hides) and the ones the grid shows.
  const std::vector<FilaProdPresel> &ObtenFilas() const { return filas_; }
  const FilaProdPresel *FilaActual() const;
  int ObtenColumnaOrden() const { return columnaOrden_; }
  bool EsAscendente() const { return ascendente_; }

  QLabel *lbCatalogo = nullptr;
  QComboBox *cbCatalogos = nullptr;
  QTableView *dbgProductos = nullptr;
  QLabel *imgInf = nullptr;
  TFrameProdIcono *FrameProdIcono1 = nullptr;
  QPushButton *bitbtAnadir = nullptr, *bitbtUbicar = nullptr, *bitbtSustituir = nullptr,
              *bitbtModifCantidad = nullptr, *bitbtVerCobertura = nullptr, *bitbtVerFicha = nullptr,
              *bitbtImprimirFicha = nullptr, *bitbtActualizarDatos = nullptr, *bitbtnBorrarProd = nullptr,
              *bitbtBorrarNoUsadas = nullptr, *bibtGuardarPreseleccionados = nullptr;
  QCheckBox *checkOcultarNoUtilizados = nullptr;
  QLabel *lbPrecioTotalTitulo = nullptr, *lbPrecioTotal = nullptr;

  // ---- Actions on the current row's reference (frame_prod_presel_acciones.cpp)
  void bitbtModifCantidadClick();
  void bitbtnBorrarProdClick();
  void bitbtBorrarNoUsadasClick();
  void bitbtActualizarDatosClick();
  void bitbtVerFichaClick();
  void bitbtImprimirFichaClick();
  void bitbtVerCoberturaClick();
  void bibtGuardarPreseleccionadosClick();
  void bitbtAnadirClick();
  void bitbtUbicarClick();
  void bitbtSustituirClick();
  // The double click on a cell (row >= 0) of the grid.
  void dbgProductosDblClick(const QModelIndex &indice);
  const ConfiguracionProdPresel &ObtenConfiguracion() const { return configuracion_; }
  // ---- end of the actions

Q_SIGNALS:
  // A row was double-clicked (the products list window chooses it).
  void FilaElegida();

protected:
  void resizeEvent(QResizeEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void ConectaAcciones();
  // The coverage distances dialog, while it shows, follows the grid's row: the new row's coverage,
  // or closed with a message for a reference that gives no emergency lighting.
  void SigueDistanciasCobertura();
  // The closing sequence of an action that changed the exchange database: kept in the project's
  // work folder after a success, rebuilt from it after a failure; then the catalogue program
  // rereads it.
  void SincronizaBaseDatos(bool fallo);
  void MuestraFalloBaseDatos();
  void AplicaEstadoBotones(const EstadoBotonesProdPresel &estado, bool todos);
  void ColocaLeyenda();
  std::string TextoItemCatalogo(const struct DatosCatalogo *d) const;

  ConfiguracionProdPresel configuracion_;
  std::vector<FilaProdPresel> filas_;
  ModeloProdPresel *modelo_ = nullptr;
  int columnaOrden_ = COL_REFERENCIA;
  bool ascendente_ = true;
  Lista *catalogos_ = nullptr;
  std::optional<std::string> refActiva_, codActivos_;
  bool rellenandoCombo_ = false;
};
