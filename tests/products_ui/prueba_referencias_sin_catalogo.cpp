// References of the project whose catalogue entry is missing or blank (a project brought from an
// older installation, a row written by hand): the products grid shows them as not of the working
// catalogue, in red and out of the total, with the hint, and the buttons still work out their
// states; the frame and the rows never fail on them.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "products_ui/filas_prod_presel.h"
#include "products_ui/frame_prod_presel.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QLabel>
#include <QTableView>

#include <string>

namespace {

class ReferenciasSinCatalogo : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3), ('RARA', 'K7', 0, 2)");
    Ejecuta("UPDATE PRODUCTOS SET PRICE = 20, CATALOGO = 'EUR_710', NOUBICADOS = 0");
    EnlazaCatalogoPrueba();
    PonCatalogoDisponible(1);
  }
  static QModelIndex Indice(TFrameProdPresel &f, const char *ref, int columna) {
    QAbstractItemModel *m = f.dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, COL_REFERENCIA).data().toString() == ref) return m->index(i, columna);
    return {};
  }
};

TEST_F(ReferenciasSinCatalogo, SeMuestranDeOtroCatalogoEnRojoYFueraDelTotal) {
  const struct {
    const char *catalogo; // SQL for RARA's CATALOGO
    bool otro;
  } casos[] = {
      {"NULL", true}, {"''", true}, {"'   '", true}, {"'EUR_999'", true}, {"'eur_710'", false},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.catalogo);
    Ejecuta(std::string("UPDATE PRODUCTOS SET CATALOGO = ") + c.catalogo + " WHERE REFERENCIA = 'RARA'");

    const std::vector<FilaProdPresel> filas = ConstruyeFilasProdPresel({});
    ASSERT_EQ(filas.size(), 2u);
    const FilaProdPresel &rara = filas[0].referencia == "RARA" ? filas[0] : filas[1];
    ASSERT_EQ(rara.referencia, "RARA");
    EXPECT_EQ(EsFilaOtroCatalogo(rara), c.otro);
    EXPECT_EQ(HayReferenciasOtroCatalogoFilas(filas), c.otro);
    // LUZ 3 x 20, RARA 2 x 20 only when it is of the working catalogue.
    EXPECT_DOUBLE_EQ(CalculaPrecioTotalFilas(filas), c.otro ? 60.0 : 100.0);
    const EstadoBotonesProdPresel botones = CalculaEstadoBotonesProdPresel(&rara, true);
    EXPECT_TRUE(botones.sustituir) << "placed units can still be substituted";

    TFrameProdPresel f(nullptr);
    f.resize(1000, 400);
    f.RellenaGrid();
    const QModelIndex celda = Indice(f, "RARA", COL_REFERENCIA);
    ASSERT_TRUE(celda.isValid());
    EXPECT_EQ(celda.data(Qt::ForegroundRole).value<QColor>(), c.otro ? QColor(255, 0, 0) : QColor(Qt::black));
    EXPECT_EQ(f.lbPrecioTotal->text(), QString::fromUtf8(c.otro ? "60.00 €" : "100.00 €"));
    if (c.otro) {
      EXPECT_EQ(f.lbPrecioTotal->toolTip(), QString::fromUtf8(TextoCadena(1214)));
    }
  }
}

} // namespace
