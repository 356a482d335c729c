// The products list window: a double click on a row chooses its reference (result 1), Enter and
// Escape close without a choice (result 2), the title row chooses nothing.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class FormProdPreselPrueba : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    EnlazaCatalogoPrueba();
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3), ('OPACA', NULL, 3, 0), ('BALIZA', NULL, 4, 2), "
                           "('EXTINTOR', 'X9', 1, 1)");
  }

  // Runs the window modally; the action runs once it is shown. Returns the modal result.
  static int Ejecuta(TFormProdPresel &v, const std::function<void()> &accion) {
    QTimer::singleShot(0, &v, accion);
    return v.exec();
  }
  static QPoint CentroCelda(TFormProdPresel &v, const QString &ref, int columna) {
    QTableView *t = v.FrameProdPresel1->dbgProductos;
    for (int i = 0; i < t->model()->rowCount(); ++i)
      if (t->model()->index(i, COL_REFERENCIA).data().toString() == ref)
        return t->visualRect(t->model()->index(i, columna)).center();
    return {};
  }
};

TEST_F(FormProdPreselPrueba, DobleClicEligeLaReferencia) {
  TFormProdPresel v(nullptr, true, true, false, false, "", true);
  EXPECT_EQ(FormProdPresel, &v);
  QTableView *t = v.FrameProdPresel1->dbgProductos;
  EXPECT_EQ(t->model()->rowCount(), 3) << "luminaires and marker lights";
  const int r = Ejecuta(v, [&] {
    const QPoint p = CentroCelda(v, "LUZ", COL_REFERENCIA);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
  });
  EXPECT_EQ(r, 1);
  EXPECT_STREQ(v.ObtenReferencia(), "LUZ");
  EXPECT_STREQ(v.ObtenCodigos(), "K1");
}

TEST_F(FormProdPreselPrueba, IntroYEscapeCierranSinEleccion) {
  for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
    TFormProdPresel v(nullptr, false, false, false, false, "", true);
    QTableView *t = v.FrameProdPresel1->dbgProductos;
    const int r = Ejecuta(v, [&] {
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, CentroCelda(v, "LUZ", COL_REFERENCIA));
      QTest::keyClick(t, tecla);
    });
    EXPECT_EQ(r, 2) << tecla;
  }
  EXPECT_EQ(FormProdPresel, nullptr);
}

TEST_F(FormProdPreselPrueba, DobleClicEnElTituloNoElige) {
  TFormProdPresel v(nullptr, true, true, false, false, "", true);
  QHeaderView *h = v.FrameProdPresel1->dbgProductos->horizontalHeader();
  const int r = Ejecuta(v, [&] {
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {},
                       QPoint(h->sectionViewportPosition(COL_LUMENEMERG) + 5, 5));
    EXPECT_TRUE(v.isVisible());
    v.bitbtCerrarClick();
  });
  EXPECT_EQ(r, 2);
}

TEST_F(FormProdPreselPrueba, ListaDelPlanActualSinNoUbicadas) {
  TFormProdPresel v(nullptr, true, true, false, false, ObtenPlanoActual()->identificador, true);
  EXPECT_TRUE(v.FrameProdPresel1->dbgProductos->isColumnHidden(COL_NOUBICADOS));
}

// References that begin alike are told apart: at the window's own size the reference column is as
// wide as the longest reference it shows needs, so that none is cut short.
TEST_F(FormProdPreselPrueba, LaColumnaDeReferenciasLasMuestraEnteras) {
  InsertaProductosPrueba("('ROT-EXTINTOR', 'R1', 0, 1), ('ROT-SALIDA', 'R2', 0, 1), "
                         "('ROT-SALIDA-EMERGENCIA-IZQUIERDA', 'R3', 0, 1)");
  TFormProdPresel v(nullptr, true, true, false, false, "", true);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  QTableView *t = v.FrameProdPresel1->dbgProductos;
  ASSERT_EQ(t->model()->rowCount(), 6);
  // The text and the item view's margin on each side of it.
  const QFontMetrics medidas(t->font());
  const int margen = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
  for (int fila = 0; fila < t->model()->rowCount(); ++fila) {
    const QString referencia = t->model()->index(fila, COL_REFERENCIA).data().toString();
    EXPECT_GE(t->columnWidth(COL_REFERENCIA), medidas.horizontalAdvance(referencia) + margen)
        << referencia.toStdString();
  }
}

} // namespace
