/*
 * Test support that links a working catalogue from its parameters and picks a product row with
 * real mouse events.
 */
#include "lista_productos_prueba.h"

#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "products_ui/filas_prod_presel.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"

#include <QTableView>
#include <QTest>

void EnlazaCatalogoPrueba(const char *nombre, const char *moneda, uint16_t decimales, uint16_t precios) {
  InfoCatalogo *info = CreaInfoCatalogo(nombre, "Catálogo de prueba", moneda, decimales, precios, 0);
  IniciaEnlaceCatalogo(info, "", "", "", 1.0);
  LiberaInfoCatalogo(info);
}

void EligeEnListaProductos(TFormProdPresel *lista, const QString &referencia) {
  QTableView *t = lista->FrameProdPresel1->dbgProductos;
  for (int i = 0; i < t->model()->rowCount(); ++i)
    if (t->model()->index(i, COL_REFERENCIA).data().toString() == referencia) {
      // The row's rectangle is in viewport coordinates, so the clicks are sent to the viewport and
      // not to the table.
      const QPoint p = t->visualRect(t->model()->index(i, COL_REFERENCIA)).center();
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
      // The double click may already have closed the window, so closing is asked just while it is
      // visible.
      if (lista->isVisible()) lista->bitbtCerrarClick();
      return;
    }
  lista->bitbtCerrarClick();
}
