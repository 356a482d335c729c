// The stand-in catalogue's window: its products in a table (reference, description, kind, flux or
// sign category, price) with a search field that filters them, the data sheet of the current
// product beside it (its photometry as a polar curve, or its sign's pictogram, and its data), and
// the ways to add the chosen products to the open project: the "add" button, a double click on a
// product and Enter on the table.
#pragma once

#include "productos_muestra.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <string>
#include <utility>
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
  // A word in the status line: what became of something asked for, in red when it failed.
  void MuestraEstado(const QString &texto, bool error);
  // The first size and place: a readable size within the screen's free area, centred on it.
  void ColocaEnPantalla();
  // Where a product's photometric file and pictogram are; empty when the catalogue lacks them.
  std::filesystem::path FicheroFotometria(const ProductoMuestra &p) const;
  std::filesystem::path FicheroPictograma(const ProductoMuestra &p) const;
  const std::string &Catalogo() const { return catalogo_; }
  bool Ingles() const { return ingles_; }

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

// The side of the data sheet's picture in the window, in pixels: the printed and RTF sheets lay
// their pictures out in the same square.
inline constexpr int kLadoFichaMuestra = 260;

// The catalogue's currency as its prices show it: "€" for a euro catalogue, else its code.
QString MonedaMuestra(const std::string &catalogo);
// One picture of a data sheet and its place in the square of kLadoFichaMuestra.
struct PiezaFichaMuestra {
  QImage imagen;
  QRect caja;
};
// The pictures of a product's data sheet as the window shows them: the sign's pictogram above, the
// photometric curve below (either may be missing, or both). `escala` makes them that many times
// finer than the window's pixels (for paper), their places staying in the window's square.
std::vector<PiezaFichaMuestra> ComponeImagenFichaMuestra(const ProductoMuestra &p,
                                                         const std::filesystem::path &fotometria,
                                                         const std::filesystem::path &pictograma,
                                                         double escala);
// The polar curve of a photometric file: the intensity (cd/klm) over the lower half-space in the
// planes C0-C180 (solid) and C90-C270 (dashed), on circles of a round scale; `ancho` x `alto`
// pixels of the window drawn `finura` times finer. Null when the file cannot be read.
QImage CurvaFotometriaMuestra(const std::filesystem::path &fichero, int ancho, int alto, double finura);
// A sign's pictogram played onto white, ancho x alto pixels. Null when the file cannot be read.
QImage PictogramaMuestra(const std::filesystem::path &fichero, int ancho, int alto);
// The data lines of a product's sheet (name, value), in the window's order; the price as given.
std::vector<std::pair<QString, QString>> DatosFichaMuestra(const ProductoMuestra &p, bool ingles,
                                                           const QString &precio);
// A price with the catalogue's currency, as the table shows it.
QString PrecioMuestra(double precio, const std::string &catalogo);

// The texts of a product as the table shows them: its kind and its flux or sign category.
QString TipoProductoMuestra(const ProductoMuestra &p, bool ingles);
QString FlujoOCategoriaMuestra(const ProductoMuestra &p, bool ingles);
