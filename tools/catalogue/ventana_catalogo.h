// The stand-in catalogue's window: its products in a table (reference, description, kind, flux or
// sign category, price) with a search field that filters them, the data sheet of the current
// product beside it (its photometry as a polar curve, or its sign's pictogram, and its data), and
// the ways to add the chosen products to the open project: the "add" button, a double click on a
// product and Enter on the table.
#pragma once

#include "productos_muestra.h"

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class VentanaCatalogo : public QWidget {
public:
  // `ingles` shows the window's own texts in English (the catalogue data stay as the maker wrote
  // them). The folders are where the photometric files and pictograms are looked for, in order.
  VentanaCatalogo(std::string catalogo, bool ingles, std::vector<std::filesystem::path> carpetasFotometrias,
                  std::vector<std::filesystem::path> carpetasPictogramas);

  // The products listed (the search and the current product are kept where they still apply).
  void PonProductos(std::vector<ProductoMuestra> productos);
  const std::vector<ProductoMuestra> &Productos() const { return productos_; }
  // Makes the product of that reference (or code) current, with its data sheet, clearing a search
  // that hides it; false when the catalogue lacks it.
  bool MuestraFicha(const std::string &clave, bool porCodigo);
  // The products chosen in the table, in the table's order.
  std::vector<const ProductoMuestra *> Elegidos() const;
  // Adds the chosen products to the open project and says so in the status line.
  void AnadeElegidos();
  // The first size and place: a readable size within the screen's free area, centred on it.
  void ColocaEnPantalla();

  QLineEdit *edBuscar = nullptr;
  QTableView *tabla = nullptr;
  QPushButton *btAnadir = nullptr;
  QLabel *lbEstado = nullptr;
  QLabel *lbImagen = nullptr;
  QLabel *lbFicha = nullptr;
  QLabel *lbCuenta = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  QString Texto(const char *es, const char *en) const;
  void Filtra();
  void MuestraActual();
  void ActualizaCuenta();
  std::filesystem::path BuscaFichero(const std::vector<std::filesystem::path> &carpetas,
                                     const std::string &nombre) const;

  std::string catalogo_;
  bool ingles_ = false;
  std::vector<std::filesystem::path> carpetasFotometrias_, carpetasPictogramas_;
  std::vector<ProductoMuestra> productos_;
  QStandardItemModel *modelo_ = nullptr;
  QSortFilterProxyModel *filtro_ = nullptr;
};

// The texts of a product as the table shows them: its kind and its flux or sign category.
QString TipoProductoMuestra(const ProductoMuestra &p, bool ingles);
QString FlujoOCategoriaMuestra(const ProductoMuestra &p, bool ingles);
