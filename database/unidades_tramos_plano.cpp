/*
 * Reads the run rows of one plan over the data module's connection into plain records, leaving the
 * units of a repeated reference unsummed for the caller.
 */
#include "database/unidades_tramos_plano.h"

#include "database/modulo_datos_oledb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"

int ObtenUnidadesTramosPlano(const char *idPlano, std::vector<UnidadesTramo> &tramos) {
  tramos.clear();
  if (!idPlano) return -1;
  if (!ModuloDatosOLEDB) return -3;
  try {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT Unidades, nombreRef, codRef FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?");
    q.AnnadeParametro(idPlano);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      UnidadesTramo t;
      t.unidades = q.Campo("Unidades").ComoEntero();
      if (const CampoConsulta &c = q.Campo("codRef"); !c.EsNulo()) t.codRef = c.ComoTexto();
      if (const CampoConsulta &c = q.Campo("nombreRef"); !c.EsNulo()) t.nombreRef = c.ComoTexto();
      tramos.push_back(std::move(t));
    }
  } catch (const ErrorBaseDatos &) {
    // Rows read before the error are dropped, so a result of -1 never comes with a partial list.
    tramos.clear();
    return -1;
  }
  return 0;
}
