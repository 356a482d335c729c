/*
 * Runs one parameterised query for a run's vertices and converts each row from plan to screen
 * coordinates as it is read, so the pixels hold only for the view as it is during the call.
 */
#include "planeditor/pixeles_tramo.h"

#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"

#include <string>

std::optional<std::vector<POINT>> LeePixelesTramo(const Plano *plano, const char *codigo) {
  if (!ModuloDatosOLEDB || !plano || !codigo) return std::nullopt;
  std::vector<POINT> pixeles;
  try {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden");
    q.AnnadeParametro(std::string(codigo));
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      pixeles.push_back(POINT{PasaXPlanoAPantalla(plano, q.Campo("X").ComoDouble()),
                              PasaYPlanoAPantalla(plano, q.Campo("Y").ComoDouble())});
  } catch (const ErrorBaseDatos &) {
    // Vertices read before the error are dropped, so the caller does not get part of a line.
    return std::nullopt;
  }
  return pixeles;
}
