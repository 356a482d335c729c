// The catalogue tables beside PRODUCTOS: the sign data sheets (CAT_FICHA_ROTULOS), the set
// elements (CAT_ELEMENTOS), the queries of the preselected-products grid, and the deletion and
// purge of catalogue products.
#include "core/gestor_productos.h"
#include "database/modulo_datos_oledb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <memory>

namespace fs = std::filesystem;

namespace {
// A null column gives nullopt, so a missing text stays distinct from an empty one.
std::optional<std::string> MayusculasO(const ConsultaBaseDatos &q, const char *columna) {
  const CampoConsulta &c = q.Campo(columna);
  if (c.EsNulo()) return std::nullopt;
  return AMayusculas(c.ComoTexto());
}
// A null measure becomes -1.0, which keeps it apart from a stored 0.
double DoubleO(const ConsultaBaseDatos &q, const char *columna) {
  const CampoConsulta &c = q.Campo(columna);
  return c.EsNulo() ? -1.0 : c.ComoDouble();
}
} // namespace

// Without a database path or file it returns 0 and leaves the current sheets in place; -1 means
// the list could not be created or extended. Database exceptions are not caught here, so the
// caller has to handle them.
int TModuloDatosOLEDB::CargaFichasRotulos() {
  std::error_code ec;
  if (!hayRutaBaseDatos_ || !fs::exists(rutaBaseDatos_, ec)) return 0;
  // Read into a list of its own, put in place only once the whole table was read: a database
  // error part-way keeps the sheets loaded before.
  std::unique_ptr<Lista, void (*)(Lista *)> lista(ListaCrea(), [](Lista *l) { ListaDestruye(l); });
  if (!lista) return -1;
  // Set before the first sheet is added, so that an early exit also frees the sheets already in
  // the list.
  ListaPonDestructor(lista.get(), LiberaFichaRotulo);
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT * FROM CAT_FICHA_ROTULOS");
  for (q.Abre(); !q.EsFin(); q.Siguiente()) {
    // The sheet has its own owner until the list accepts it: a failed read or a failed add frees
    // it.
    std::unique_ptr<FichaRotulo, void (*)(void *)> ficha(new FichaRotulo(), LiberaFichaRotulo);
    FichaRotulo *f = ficha.get();
    f->Altura = DoubleO(q, "Altura");
    f->AlturaTecnica = DoubleO(q, "AlturaTecnica");
    f->Ambito = MayusculasO(q, "Ambito");
    f->Anchura = DoubleO(q, "Anchura");
    f->AnchuraTecnica = DoubleO(q, "AnchuraTecnica");
    f->CodRotulo = q.Campo("CodRotulo").ComoEntero();
    f->Color = MayusculasO(q, "Color");
    f->Pictograma = MayusculasO(q, "Pictograma");
    f->Nombre = MayusculasO(q, "Nombre");
    f->Descripcion = MayusculasO(q, "Descripcion");
    f->TipoIluminacion = MayusculasO(q, "TipoIluminacion");
    if (ListaAnnade(lista.get(), f) != LISTA_OK) return -1;
    ficha.release(); // the list owns it now
  }
  PonListaFichasRotulo(lista.release()); // releases the previous list
  return 0;
}

int TModuloDatosOLEDB::PreparaConsultaProductos(ConsultaBaseDatos &consulta) {
  consulta.PonSQL("SELECT * FROM PRODUCTOS");
  return 0;
}

// The queries are handed back open for the caller to walk, and a database exception goes through
// to it.
int TModuloDatosOLEDB::ListaProductosPresupuesto(ConsultaBaseDatos &productos, ConsultaBaseDatos &colocados,
                                                 const char *idPlano, bool otros, bool balizas,
                                                 bool luminarias, bool filtrar, ConsultaBaseDatos &tramos) {
  std::string sql =
      "SELECT UTILIZADOS, NOUBICADOS, CODPROD, REFERENCIA, LUMENEMERG, PRECIO, PRICE, CATALOGO, "
      "TIPODPORBEL, CODIGOS FROM PRODUCTOS";
  // With filtrar set but none of the three flags, no WHERE is added and every product is listed.
  // Type 4 belongs to both the luminaire and the marker-light filter.
  if (filtrar) {
    // The first flag set wins: luminaires, then marker lights, then the other items.
    if (luminarias)
      sql += " WHERE (TIPODPORBEL IN (0, 3, 5, 4) OR TIPODPORBEL IS NULL)";
    else if (balizas)
      sql += " WHERE TIPODPORBEL = 4";
    else if (otros)
      sql += " WHERE TIPODPORBEL IN (1, 2)";
  }
  productos.PonSQL(sql);
  productos.Abre();
  // For a null or empty plan identifier these two queries stay unopened, so the caller must not
  // read rows from them.
  if (idPlano && *idPlano) {
    colocados.PonSQL("SELECT COUNT(*) AS USADOS, ref AS nombreRef, codRef FROM PRODUCTOSUTILIZADOS "
                     "WHERE idPlano = ? GROUP BY ref, codRef");
    colocados.AnnadeParametro(idPlano);
    colocados.Abre();
    // One row per reference and code: two runs of 3 and 5 units of the same product give usadas =
    // 8.
    tramos.PonSQL("SELECT SUM(unidades) AS usadas, nombreRef, codRef FROM TRAMOSPRODUCTOS1 "
                  "WHERE codPlano = ? GROUP BY nombreRef, codRef");
    tramos.AnnadeParametro(idPlano);
    tramos.Abre();
  }
  return 0;
}

// The name counts only when codigo is null. It opens no transaction, so false may follow a first
// DELETE that already took effect; BorraProductoCatalogo supplies the rollback. Matching no row
// still returns true.
bool TModuloDatosOLEDB::BorraProducto(const char *codigo, const char *nombre) {
  if (!codigo && !nombre) return false;
  try {
    if (codigo) {
      ConexionMDB.Ejecuta("DELETE FROM PRODUCTOS WHERE codigos = ?", {codigo});
      ConexionMDB.Ejecuta("DELETE FROM CAT_ELEMENTOS WHERE CodConjunto = ?", {codigo});
    } else {
      ConexionMDB.Ejecuta("DELETE FROM PRODUCTOS WHERE referencia = ?", {nombre});
    }
  } catch (const ErrorBaseDatos &) {
    return false;
  }
  return true;
}

// Runs BorraProducto inside a transaction, so that a product and its set elements go together or
// not at all.
bool BorraProductoCatalogo(const char *codigo, const char *nombre) {
  if (!ModuloDatosOLEDB) return false;
  ConexionBaseDatos &c = ModuloDatosOLEDB->ConexionMDB;
  try {
    c.IniciaTransaccion();
  } catch (const ErrorBaseDatos &) {
    return false;
  }
  const bool ok = ModuloDatosOLEDB->BorraProducto(codigo, nombre);
  try {
    if (ok)
      c.ConfirmaTransaccion();
    else
      c.AnulaTransaccion();
  } catch (const ErrorBaseDatos &) {
    // A failed commit or rollback can leave the transaction open, so it is rolled back once more;
    // an error here is swallowed because the result is already false.
    try {
      if (c.EstaEnTransaccion()) c.AnulaTransaccion();
    } catch (const ErrorBaseDatos &) {}
    return false;
  }
  return ok;
}

int TModuloDatosOLEDB::PurgaProductosNoUsados() {
  try {
    // The elements go first: their subquery finds the unused sets through the PRODUCTOS rows that
    // the next statement removes.
    ConexionMDB.Ejecuta("DELETE FROM CAT_ELEMENTOS WHERE (codConjunto IN (SELECT codigos FROM PRODUCTOS "
                        "WHERE utilizados =0))");
    // A null code never satisfies IN, so code-less rows need the second branch, by reference. Rows
    // with a null utilizados do not meet the = 0 test.
    ConexionMDB.Ejecuta(
        "DELETE FROM PRODUCTOS WHERE (codigos IN (SELECT codigos FROM PRODUCTOS WHERE utilizados =0)) "
        "OR (codigos IS NULL AND referencia IN (SELECT referencia FROM PRODUCTOS WHERE utilizados =0))");
  } catch (const ErrorBaseDatos &) {
    return 1;
  }
  return 0;
}
