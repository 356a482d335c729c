// TModuloDatosOLEDB::BorraProductosSinPrecio: the rows of PRODUCTOS that do not belong to the
// working catalogue's pricing (unpriced rows of a priced catalogue, priced rows of an unpriced
// one) are dropped when nothing places them, and the flag of references of other catalogues is
// set from what stays.
#include "database/modulo_datos_oledb.h"

#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "database/enlace_catalogo.h"

#include "platform/consulta_base_datos.h"
#include "platform/mayusculas.h"

#include <string>

int TModuloDatosOLEDB::BorraProductosSinPrecio() {
  if (!ObtenListaReferencias()) return 0;
  const char *catalogo = ObtenNombreCatalogoTrabajo();
  // Only the three legacy catalogues say which rows are foreign; for any other name there is
  // nothing to delete and no row is foreign.
  std::string ajena;
  if (catalogo && IgualSinMayusculas(catalogo, "EUR_000"))
    ajena = "Price IS NULL";
  else if (catalogo && IgualSinMayusculas(catalogo, "ESP_000"))
    ajena = "Precio IS NULL";
  else if (catalogo && IgualSinMayusculas(catalogo, "XXX_000"))
    ajena = "(Precio IS NOT NULL OR Price IS NOT NULL)";
  if (ajena.empty()) {
    DesmarcaReferenciasOtrosCatalogos();
    return 0;
  }
  const int64_t borradas = ConexionMDB.Ejecuta(
      "DELETE FROM PRODUCTOS WHERE " + ajena +
      " AND CodProd NOT IN (SELECT CodProd FROM PRODUCTOSUTILIZADOS WHERE CodProd IS NOT NULL)");
  if (borradas > 0) ObtenPlanoActual()->modificado = 1;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT CodProd FROM PRODUCTOS WHERE " + ajena);
  q.Abre();
  if (!q.EsFin())
    MarcaReferenciasOtrosCatalogos();
  else
    DesmarcaReferenciasOtrosCatalogos();
  return 0;
}
