/*
 * Reads the plan's placed products and marker-light runs into plain records, counts them, and
 * decides which price and which catalogue a list shows for a reference. The row readers and the
 * counts each run a parameterised query on the data module's MDB connection. The generic label
 * counts are left to the module itself. The price depends on the comparison with the working
 * catalogue.
 */
#include "rtf/consultas_informe_rtf.h"

#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/recuentos_productos.h"
#include "core/referencia_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/mayusculas.h"

#include <algorithm>
#include "platform/consulta_base_datos.h"

namespace {

// Keeps a database NULL (nullopt) apart from an empty text, so the report can tell a missing value
// from a blank one.
std::optional<std::string> TextoOpcional(const ConsultaBaseDatos &q, const char *campo) {
  const CampoConsulta &c = q.Campo(campo);
  if (c.EsNulo()) return std::nullopt;
  return c.ComoTexto();
}

// The SQL must hold exactly one parameter mark, for the plan, and must name its count "cuantos",
// the field read back here.
int32_t Cuenta(const char *sql, const char *idPlano) {
  if (!ModuloDatosOLEDB) return 0;
  ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
  q.PonSQL(sql);
  q.AnnadeParametro(idPlano ? idPlano : "");
  q.Abre();
  return q.EsFin() ? 0 : q.Campo("cuantos").ComoEntero();
}

} // namespace

std::vector<ProductoInforme> LeeProductosInforme(const char *idPlano, bool balizas) {
  std::vector<ProductoInforme> filas;
  if (!ModuloDatosOLEDB) return filas;
  ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
  // Both forms take the plan and then the type, so the two bindings below serve either. Sorting by
  // type is left out for marker lights because their rows all have type 4.
  q.PonSQL(balizas ? "SELECT * FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpOrbel = ? "
                     "ORDER BY CoordenadaX, CoordenadaY"
                   : "SELECT * FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpOrbel <> ? "
                     "ORDER BY TDpOrbel, CoordenadaX, CoordenadaY");
  q.AnnadeParametro(idPlano ? idPlano : "");
  q.AnnadeParametro(4);
  for (q.Abre(); !q.EsFin(); q.Siguiente()) {
    ProductoInforme p;
    p.ref = TextoOpcional(q, "Ref");
    p.codRef = TextoOpcional(q, "CodRef");
    p.x = q.Campo("CoordenadaX").ComoDouble();
    p.y = q.Campo("CoordenadaY").ComoDouble();
    p.z = q.Campo("CoordenadaZ").ComoDouble();
    p.gamma = q.Campo("Gamma").ComoDouble();
    p.alfa = q.Campo("Alfa").ComoDouble();
    p.beta = q.Campo("Beta").ComoDouble();
    p.rotulos = q.Campo("Rotulo").ComoEntero();
    filas.push_back(std::move(p));
  }
  return filas;
}

std::vector<TramoInforme> LeeTramosInforme(const char *idPlano) {
  std::vector<TramoInforme> filas;
  if (!ModuloDatosOLEDB) return filas;
  ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
  // Joining on Orden = 0 drops a run without a first vertex, so there can be fewer rows than
  // CuentaTramosInforme counts.
  q.PonSQL("SELECT T.nombreRef AS nombreRef, T.codRef AS codRef, T.Etiqueta AS Etiqueta, T.Z AS Z, "
           "T.Unidades AS Unidades FROM TRAMOSPRODUCTOSPOLILINEAS V INNER JOIN TRAMOSPRODUCTOS1 T ON "
           "V.CodTramoProducto = T.CodTramoProducto WHERE V.Orden = 0 AND T.CodPlano = ? ORDER BY V.X, V.Y");
  q.AnnadeParametro(idPlano ? idPlano : "");
  for (q.Abre(); !q.EsFin(); q.Siguiente()) {
    TramoInforme t;
    t.nombreRef = TextoOpcional(q, "nombreRef");
    t.codRef = TextoOpcional(q, "codRef");
    t.etiqueta = TextoOpcional(q, "Etiqueta");
    t.z = q.Campo("Z").ComoDouble();
    t.unidades = q.Campo("Unidades").ComoEntero();
    filas.push_back(std::move(t));
  }
  return filas;
}

int32_t CuentaProductosNoBalizaInforme(const char *idPlano) {
  return Cuenta("SELECT COUNT(*) AS cuantos FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpOrbel <> 4",
                idPlano);
}

int32_t CuentaTramosInforme(const char *idPlano) {
  return Cuenta("SELECT COUNT(*) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", idPlano);
}

int32_t RotulosGenericosProyecto() {
  if (!ModuloDatosOLEDB) return 0;
  // A negative count is raised to 0.
  return std::max<int32_t>(ModuloDatosOLEDB->CuentaRotulosGenericos(), 0); // a failure goes up to the report
}

int32_t RotulosGenericosPlano() {
  if (!ModuloDatosOLEDB || !ObtenPlanoActual()) return 0;
  return std::max<int32_t>(ModuloDatosOLEDB->CuentaRotulosGenericosPlano(ObtenPlanoActual()), 0);
}

bool EsDeOtroCatalogo(const ReferenciaCatalogo &ref) {
  const char *catalogo = ObtenNombreCatalogoTrabajo();
  return !IgualSinMayusculas(ref.Catalogo, catalogo ? catalogo : "");
}

double PrecioMostrado(const ReferenciaCatalogo &ref) {
  // Both conditions are needed: a reference of another catalogue priced 12.5 shows 0 while
  // EsCatalogoNuevo accepts the working catalogue, and 12.5 otherwise.
  if (EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()) && EsDeOtroCatalogo(ref)) return 0.0;
  return ref.PrecioReferencia;
}

ListaPlano::ListaPlano() : lista(ObtenProductosUtilizadosPlano()) {}

// This holder owns the list, and copying is disabled so that two holders cannot destroy it twice.
ListaPlano::~ListaPlano() {
  if (lista) ListaDestruye(lista);
}
