// The products grid frame over a PRODUCTOS fixture: what the user sees in its cells, columns,
// buttons and total price, sorting by the column titles and hiding unused references.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "products_ui/frame_prod_presel.h"
#include "platform/modulo_idioma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <vector>

namespace {

void PonCatalogoTrabajo(const char *nombre, const char *moneda, uint16_t decimales, uint16_t precios) {
  EnlazaCatalogoPrueba(nombre, moneda, decimales, precios);
  PonCatalogoDisponible(1);
}

class FrameProdPresel : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3), ('OPACA', NULL, 3, 0), ('BALIZA', NULL, 4, 2), "
                           "('EXTINTOR', 'X9', 1, 1)");
    Ejecuta("UPDATE PRODUCTOS SET PRICE = 20, CATALOGO = 'EUR_710', NOUBICADOS = 0");
    Ejecuta("UPDATE PRODUCTOS SET CATALOGO = 'EUR_999' WHERE REFERENCIA = 'BALIZA'");
  }

  // The text shown in the row of the reference, column c.
  static QString Celda(TFrameProdPresel &f, const QString &ref, int c, int rol = Qt::DisplayRole) {
    QAbstractItemModel *m = f.dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, COL_REFERENCIA).data().toString() == ref) return m->index(i, c).data(rol).toString();
    return QStringLiteral("<no row>");
  }
  static QString Referencias(TFrameProdPresel &f) {
    QStringList l;
    QAbstractItemModel *m = f.dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, COL_REFERENCIA).data().toString();
    return l.join(' ');
  }
  static void SeleccionaFila(TFrameProdPresel &f, const QString &ref) {
    QAbstractItemModel *m = f.dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, COL_REFERENCIA).data().toString() == ref)
        f.dbgProductos->setCurrentIndex(m->index(i, 2));
  }
};

TEST_F(FrameProdPresel, CeldasColoresYPrecioTotal) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.resize(1000, 400);
  f.RellenaGrid();
  EXPECT_EQ(Celda(f, "LUZ", COL_UTILIZADOS), "3");
  EXPECT_EQ(Celda(f, "LUZ", COL_PRICE), "20.00");
  EXPECT_EQ(Celda(f, "LUZ", COL_TOTAL), "60.00");
  EXPECT_EQ(Celda(f, "OPACA", COL_COBERTURA), "--");
  EXPECT_EQ(Celda(f, "OPACA", COL_BMILUMINACION, Qt::UserRole), "PROHIBIDO");
  EXPECT_EQ(Celda(f, "LUZ", COL_BMILUMINACION, Qt::UserRole), "OK");
  EXPECT_EQ(Celda(f, "BALIZA", COL_BMPRODUCTO, Qt::UserRole), "ESQUEMABALIZA");
  EXPECT_EQ(Celda(f, "EXTINTOR", COL_BMPRODUCTO, Qt::UserRole), "") << "place-only: no schematic";
  const QModelIndex baliza = f.dbgProductos->model()->index(0, COL_REFERENCIA);
  ASSERT_EQ(baliza.data().toString(), "BALIZA");
  EXPECT_EQ(baliza.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0)) << "another catalogue";
  EXPECT_EQ(f.dbgProductos->model()->index(1, COL_REFERENCIA).data(Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::black));
  EXPECT_EQ(f.lbPrecioTotal->text(), QString::fromUtf8("80.00 €")) << "the red row is out of the total";
  EXPECT_EQ(f.lbPrecioTotal->toolTip(), QString::fromUtf8(TextoCadena(1214)));
  EXPECT_FALSE(f.dbgProductos->isColumnHidden(COL_PRICE));
  EXPECT_FALSE(f.dbgProductos->isColumnHidden(COL_NOUBICADOS));
  EXPECT_EQ(f.dbgProductos->model()->headerData(COL_PRICE, Qt::Horizontal).toString(),
            QString::fromUtf8("Precio Unitario (€)"));
}

// Money as every budget and the report print it: 99,999 units at 9.80 € are 979,990.20 €, not the
// 979,990.22 € of the price read through its column's single precision (9.8000002), and the total
// adds the amounts so counted (979,990.20 + 341.50). The red row of another catalogue stays out.
TEST_F(FrameProdPresel, ImportesAlCentimoComoLosPresupuestos) {
  Ejecuta("UPDATE PRODUCTOS SET PRICE = 9.8, UTILIZADOS = 99999 WHERE REFERENCIA = 'LUZ'");
  Ejecuta("UPDATE PRODUCTOS SET PRICE = 341.5 WHERE REFERENCIA = 'EXTINTOR'");
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.resize(1000, 400);
  f.RellenaGrid();
  EXPECT_EQ(Celda(f, "LUZ", COL_UTILIZADOS).toStdString(), "99999");
  EXPECT_EQ(Celda(f, "LUZ", COL_PRICE).toStdString(), "9.80");
  EXPECT_EQ(Celda(f, "LUZ", COL_TOTAL).toStdString(), "979990.20");
  EXPECT_EQ(Celda(f, "EXTINTOR", COL_TOTAL).toStdString(), "341.50");
  EXPECT_EQ(f.lbPrecioTotal->text().toStdString(), "980331.70 €");
  // Three decimals of a currency show the same amounts to the tenth of a cent.
  PonCatalogoTrabajo("EUR_710", "EUR", 3, 1);
  f.RellenaGrid();
  EXPECT_EQ(Celda(f, "LUZ", COL_TOTAL).toStdString(), "979990.200");
  EXPECT_EQ(f.lbPrecioTotal->text().toStdString(), "980331.700 €");
}

// A grid too narrow for its columns, the reference column as wide as the longest reference, tells
// its host, once shown, the pixels it lacks; given them, every column is in sight and it asks for
// nothing more.
TEST_F(FrameProdPresel, UnaRejillaEstrechaPideElAnchoQueLeFalta) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba("('ROT-PUNTO-REUNION', 'R3', 1, 1)"));
  TFrameProdPresel f(nullptr);
  std::vector<int> pedidos;
  f.alFaltarAncho = [&](int exceso) { pedidos.push_back(exceso); };
  f.resize(700, 300);
  f.RellenaGrid();
  EXPECT_TRUE(pedidos.empty()) << "nothing asked while the grid is not shown";
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.GridAjustaAnchuraColumnas();
  ASSERT_FALSE(pedidos.empty());
  const int exceso = pedidos.back();
  EXPECT_GT(exceso, 0);
  auto columnas = [&] {
    int total = 0;
    for (int c = 0; c < NUM_COLUMNAS_PRODPRESEL; ++c)
      if (!f.dbgProductos->isColumnHidden(c)) total += f.dbgProductos->columnWidth(c);
    return total;
  };
  EXPECT_EQ(columnas() - f.dbgProductos->viewport()->width(), exceso);
  pedidos.clear();
  f.resize(700 + exceso, 300);
  QApplication::processEvents();
  EXPECT_LE(columnas(), f.dbgProductos->viewport()->width()) << "every column in sight";
  EXPECT_TRUE(pedidos.empty());
}

// The wheel over the grid moves its current row, a row a notch (up for a positive delta), rather
// than scrolling it; at the ends the row stays.
TEST_F(FrameProdPresel, LaRuedaMueveLaFilaActual) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.resize(1000, 400);
  f.show();
  f.RellenaGrid();
  ASSERT_GE(f.dbgProductos->model()->rowCount(), 3);
  f.dbgProductos->setCurrentIndex(f.dbgProductos->model()->index(0, COL_REFERENCIA));
  auto rueda = [&f](int delta) {
    QWidget *vista = f.dbgProductos->viewport();
    const QPointF p(10, 10);
    QWheelEvent e(p, vista->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &e);
    return f.dbgProductos->currentIndex().row();
  };
  EXPECT_EQ(rueda(-120), 1);
  EXPECT_EQ(rueda(-120), 2);
  EXPECT_EQ(rueda(120), 1);
  EXPECT_EQ(rueda(120), 0);
  EXPECT_EQ(rueda(120), 0) << "the first row stays";
  EXPECT_EQ(f.dbgProductos->verticalScrollBar()->value(), 0);
}

// The four commands that change the list go through what the owner wraps them in; the others not.
TEST_F(FrameProdPresel, LosComandosQueCambianLaListaPasanPorElEnvoltorio) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  int envueltos = 0;
  f.envuelveComando = [&envueltos](const std::function<void()> &) { ++envueltos; }; // not run here
  for (QPushButton *b : {f.bitbtModifCantidad, f.bitbtnBorrarProd, f.bitbtBorrarNoUsadas, f.bitbtActualizarDatos}) {
    b->setEnabled(true);
    b->click();
  }
  EXPECT_EQ(envueltos, 4);
}

// The icons legend: shown while the pointer rests on the info picture, with the help cursor, hidden
// when it leaves; in the colour of its owner and in the language last loaded.
TEST_F(FrameProdPresel, LaLeyendaDeIconosConElPunteroEncima) {
  TFrameProdPresel f(nullptr);
  f.resize(1000, 400);
  QPalette paleta = f.palette();
  paleta.setColor(QPalette::Window, QColor(12, 34, 56));
  f.setPalette(paleta);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  TFrameProdIcono *leyenda = f.FrameProdIcono1;
  EXPECT_FALSE(leyenda->isVisible());
  QEvent entra(QEvent::Enter);
  QApplication::sendEvent(f.imgInf, &entra);
  EXPECT_TRUE(leyenda->isVisible());
  EXPECT_EQ(f.imgInf->cursor().shape(), Qt::WhatsThisCursor);
  EXPECT_TRUE(f.rect().contains(leyenda->geometry())) << "inside the grid's frame";
  QEvent sale(QEvent::Leave);
  QApplication::sendEvent(f.imgInf, &sale);
  EXPECT_FALSE(leyenda->isVisible());

  const auto modulo = ModuloIdioma::CreaDesdeTexto("[cadenas]\n528\tLegend : \n529\tNote : discontinued\n");
  ASSERT_NE(modulo, nullptr);
  CargarTablaCadenas(modulo.get());
  leyenda->TraduceTextos();
  RestableceTablasTexto();
  EXPECT_EQ(leyenda->GBLeyenda->title().toStdString(), "Legend : ");
  EXPECT_EQ(leyenda->LbLeyendaDescatalogada->text().toStdString(), "Note : discontinued");
  EXPECT_EQ(leyenda->palette().color(QPalette::Window), QColor(12, 34, 56)) << "the owner's colour";
  EXPECT_EQ(leyenda->GBLeyenda->palette().color(QPalette::Window), QColor(12, 34, 56));
  leyenda->TraduceTextos();
  EXPECT_EQ(leyenda->GBLeyenda->title().toStdString(), TextoCadena(528));
}

// The legend sized from its texts in the language loaded: with the Spanish and the English wording,
// in a wide grid and in a narrow one, every line of every text shows whole inside the group box,
// none over the next, and the legend inside the grid's frame; where the frame is wide enough each
// text keeps to one line, so that the legend keeps its usual height (143 pixels) and fits below
// the info picture as the panel lays it out.
TEST_F(FrameProdPresel, LaLeyendaMideSusTextosEnCadaIdioma) {
  const auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_NE(ingles, nullptr);
  for (const int ancho : {1000, 420}) {
    TFrameProdPresel f(nullptr);
    f.resize(ancho, 400);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TFrameProdIcono *leyenda = f.FrameProdIcono1;
    for (const ModuloIdioma *modulo :
         {static_cast<const ModuloIdioma *>(nullptr), static_cast<const ModuloIdioma *>(ingles.get())}) {
      SCOPED_TRACE(std::string(modulo ? "English" : "Spanish") + ", " + std::to_string(ancho) + " wide");
      RestableceTablasTexto();
      if (modulo) CargarTablaCadenas(modulo);
      f.TraduceTextos();
      QEvent entra(QEvent::Enter);
      QApplication::sendEvent(f.imgInf, &entra);
      ASSERT_TRUE(leyenda->isVisible());
      leyenda->GBLeyenda->layout()->activate();
      int abajo = 0;
      for (QLabel *l : {leyenda->LbProductoIluminacionOK, leyenda->LbProductoIluminacionNO,
                        leyenda->LbProductoIluminacionOKNO, leyenda->LbLeyendaDescatalogada}) {
        SCOPED_TRACE(l->text().toStdString());
        const int necesita = l->hasHeightForWidth() ? l->heightForWidth(l->width()) : l->sizeHint().height();
        EXPECT_GE(l->height(), necesita) << "every line whole";
        EXPECT_GE(l->y(), abajo) << "below the text above";
        EXPECT_LE(l->geometry().bottom(), leyenda->GBLeyenda->contentsRect().bottom()) << "inside the box";
        abajo = l->geometry().bottom() + 1;
      }
      EXPECT_TRUE(f.rect().contains(leyenda->geometry())) << "inside the grid's frame";
      if (ancho == 1000) {
        EXPECT_EQ(leyenda->height(), 143) << "one line a text";
      }
      QEvent sale(QEvent::Leave);
      QApplication::sendEvent(f.imgInf, &sale);
    }
  }
  RestableceTablasTexto();
}

TEST_F(FrameProdPresel, CatalogoSinPreciosOcultaPrecios) {
  PonCatalogoTrabajo("XXX_710", "   ", 0, 0);
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  EXPECT_EQ(f.lbPrecioTotal->text(), "N.D.");
  EXPECT_EQ(f.lbPrecioTotal->toolTip(), QString::fromUtf8(TextoCadena(547)));
  EXPECT_TRUE(f.dbgProductos->isColumnHidden(COL_PRICE));
  EXPECT_TRUE(f.dbgProductos->isColumnHidden(COL_TOTAL));
}

TEST_F(FrameProdPresel, OrdenPorTitulosYOcultarNoUtilizados) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.show();
  f.RellenaGrid();
  EXPECT_EQ(Referencias(f), "BALIZA EXTINTOR LUZ OPACA");
  QHeaderView *h = f.dbgProductos->horizontalHeader();
  auto clicTitulo = [&](int c) {
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
  };
  clicTitulo(COL_REFERENCIA);
  EXPECT_EQ(Referencias(f), "OPACA LUZ EXTINTOR BALIZA") << "the initial sort column reverses";
  clicTitulo(COL_UTILIZADOS);
  EXPECT_EQ(Referencias(f), "OPACA EXTINTOR BALIZA LUZ");
  clicTitulo(COL_UTILIZADOS);
  EXPECT_EQ(Referencias(f), "LUZ BALIZA EXTINTOR OPACA");
  EXPECT_TRUE(f.dbgProductos->model()
                  ->headerData(COL_UTILIZADOS, Qt::Horizontal, Qt::FontRole)
                  .value<QFont>()
                  .bold());
  clicTitulo(COL_BMILUMINACION);
  EXPECT_EQ(Referencias(f), "LUZ BALIZA EXTINTOR OPACA") << "icon columns keep the order";
  EXPECT_EQ(f.ObtenColumnaOrden(), COL_UTILIZADOS);

  QTest::mouseClick(f.checkOcultarNoUtilizados, Qt::LeftButton);
  EXPECT_EQ(Referencias(f), "LUZ BALIZA EXTINTOR");
  EXPECT_EQ(f.ObtenFilas().size(), 4u) << "hidden rows stay in the frame's rows";
}

TEST_F(FrameProdPresel, EstadoDeBotonesSegunLaFila) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  SeleccionaFila(f, "BALIZA");
  EXPECT_FALSE(f.bitbtModifCantidad->isEnabled()) << "marker light without unplaced units";
  EXPECT_FALSE(f.bitbtVerFicha->isEnabled()) << "another catalogue";
  EXPECT_TRUE(f.bitbtUbicar->isEnabled());
  Ejecuta("UPDATE PRODUCTOS SET NOUBICADOS = 2 WHERE REFERENCIA = 'BALIZA'");
  f.ActualizaGrid();
  SeleccionaFila(f, "BALIZA");
  EXPECT_TRUE(f.bitbtModifCantidad->isEnabled()) << "marker light with unplaced units";
  // The fixture's catalogue is not installed: a refresh of the link finds it unavailable, which
  // disables the data sheet after a move.
  EXPECT_FALSE(EsCatalogoDisponible());
  SeleccionaFila(f, "EXTINTOR");
  EXPECT_FALSE(f.bitbtVerFicha->isEnabled());
  PonCatalogoDisponible(1);
  SeleccionaFila(f, "LUZ");
  SeleccionaFila(f, "EXTINTOR");
  EXPECT_TRUE(f.bitbtModifCantidad->isEnabled());
  EXPECT_FALSE(f.bitbtUbicar->isEnabled());
  EXPECT_TRUE(f.bitbtVerFicha->isEnabled());
}

TEST_F(FrameProdPresel, RejillaDePlanoOcultaNoUbicadas) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel f(nullptr);
  f.Configura(false, false, false, false, ObtenPlanoActual()->identificador, false);
  f.RellenaGrid();
  EXPECT_TRUE(f.dbgProductos->isColumnHidden(COL_NOUBICADOS));
  EXPECT_EQ(Celda(f, "LUZ", COL_UTILIZADOS), "0") << "the plan places none";
}

TEST_F(FrameProdPresel, DosRejillasNoSeRehacenLasFilas) {
  PonCatalogoTrabajo("EUR_710", "EUR", 2, 1);
  TFrameProdPresel proyecto(nullptr), balizas(nullptr);
  balizas.Configura(true, false, true, false, "", false);
  proyecto.RellenaGrid();
  balizas.RellenaGrid();
  EXPECT_EQ(Referencias(proyecto), "BALIZA EXTINTOR LUZ OPACA");
  EXPECT_EQ(Referencias(balizas), "BALIZA");
  EXPECT_EQ(proyecto.lbPrecioTotal->text(), QString::fromUtf8("80.00 €"));
  EXPECT_EQ(balizas.lbPrecioTotal->text(), QString::fromUtf8("0.00 €"));
  TFrameProdPresel::ActualizaTodas();
  EXPECT_EQ(Referencias(proyecto), "BALIZA EXTINTOR LUZ OPACA");
}

} // namespace

// The legend opens over the grid's header and buttons: it paints its own background (the owner's
// colour) inside its orange border, and nothing under it shows through.
TEST(LeyendaProdPresel, TapaLoQueTieneDebajo) {
  QWidget anfitrion;
  anfitrion.resize(500, 300);
  // Stands for the grid: a colour the legend never paints (its note is red, its marks green).
  const QColor kDebajo(255, 0, 255);
  auto *debajo = new QWidget(&anfitrion);
  debajo->setGeometry(0, 0, 500, 300);
  debajo->setAutoFillBackground(true);
  QPalette color = debajo->palette();
  color.setColor(QPalette::Window, kDebajo);
  debajo->setPalette(color);
  auto *leyenda = new TFrameProdIcono(&anfitrion);
  leyenda->TraduceTextos();
  leyenda->move(40, 30);
  leyenda->raise();
  leyenda->show();
  anfitrion.show();
  const QImage imagen = anfitrion.grab().toImage();
  const QRect r = leyenda->geometry();
  int vistos = 0; // pixels of what lies under the legend
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (imagen.pixelColor(x, y) == kDebajo) ++vistos;
  EXPECT_EQ(vistos, 0);
  // The orange border, and inside it the light panel of the owner's colour (the group box shades it
  // a little).
  EXPECT_EQ(imagen.pixelColor(r.left() + 1, r.center().y()), QColor(255, 86, 30));
  EXPECT_EQ(imagen.pixelColor(r.right() - 1, r.top() + 5), QColor(255, 86, 30));
  const QColor fondo = anfitrion.palette().color(QPalette::Window);
  for (const QPoint &p : {QPoint(r.left() + 6, r.bottom() - 8), QPoint(r.right() - 6, r.bottom() - 8)}) {
    const QColor c = imagen.pixelColor(p);
    EXPECT_LE(std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) + std::abs(c.blue() - fondo.blue()),
              12)
        << c.name().toStdString() << " at " << p.x() - r.left() << "," << p.y() - r.top();
  }
}
