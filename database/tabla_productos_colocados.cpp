// The placed-products table PRODUCTOSUTILIZADOS: one row per ProductoColocado of the project's
// plans, keyed by IdColocado, with the plan's IdPlano and the CodProd of its PRODUCTOS row.
// Metres and radians. A row and the usage counter it counts in change together: the insert and
// the deletes run in one transaction with their counter update (unless the caller already holds
// one, which then covers them), so a failure leaves neither a row without its count nor a count
// without its row.
#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/textos.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "database/modulo_datos_oledb.h"
#include "core/referencias_producto.h"
#include "database/transaccion_mdb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>

namespace {
// Looks the product up in the loaded list, not in the table, so the references must have been
// loaded before. The result points into that list: do not keep it across a CargaReferencias, which
// replaces the list and frees the old one.
const ReferenciaCatalogo *ReferenciaDe(const ProductoColocado *l) {
  return BuscaReferenciaSinCambiar(ObtenListaReferencias(), TextoONulo(l->codigoReferencia),
                                   TextoONulo(l->referencia));
}

// A transaction of our own unless the caller holds one; Confirma and the destructor end only ours.
class TransaccionPropia {
public:
  // Whether the transaction is ours has to be settled before one is begun. The members are
  // initialised in the order of their declaration, so c_ is bound before propia_ is worked out.
  explicit TransaccionPropia(ConexionBaseDatos &c) : c_(c), propia_(!c.EstaEnTransaccion()) {
    if (propia_) c_.IniciaTransaccion();
  }
  // In a borrowed transaction this commits nothing: the changes stand or fall with the caller's
  // own commit. If our commit throws, hecha_ stays false and the destructor rolls back.
  void Confirma() {
    if (propia_) c_.ConfirmaTransaccion();
    hecha_ = true;
  }
  // Any way out of the scope without Confirma, be it a return or an exception, undoes our own
  // transaction. A borrowed one is left open, so its holder must look at the returned result and
  // roll back itself.
  ~TransaccionPropia() {
    if (propia_ && !hecha_) AnulaTransaccionMDB(c_);
  }

private:
  ConexionBaseDatos &c_;
  bool propia_;
  bool hecha_ = false;
};
} // namespace

// Writes the row of a placed product and adds one use to its product. The product must be in the
// loaded reference list, because the row's CodProd is taken from there; an unknown one fails
// before anything is written.
int TModuloDatosOLEDB::InsertaLuminariaColocada(ProductoColocado *l, Plano *plano) {
  if (!l || !plano) return MODULO_DATOS_FALLO;
  const ReferenciaCatalogo *r = ReferenciaDe(l);
  if (!r) return MODULO_DATOS_FALLO;
  const std::string codigo = r->Codigos.value_or(""), nombre = r->Referencia;
  try {
    TransaccionPropia t(ConexionMDB);
    // The values are bound by position, so columns, question marks and values must keep the same
    // order and number, 19 of each. A true centralizada is written as -1, and the update below
    // uses the same form.
    ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodProd, IdPlano, CoordenadaX, CoordenadaY, "
        "CoordenadaZ, "
        "Alfa, Beta, Gamma, Rotulo, NumSerie, Ref, CodRef, TDpOrbel, Centralizada, PosicionRotulo, "
        "PosiblePosicionRotulo, ObligadaPosicionRotuloEmerg, ObligadaPosicionRotuloPRed) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {l->idColocado, r->CodProd, plano->identificador, l->x, l->y, l->z, l->alfa, l->beta, l->gamma,
         static_cast<int>(l->numRotulos), static_cast<int>(l->numSerie), TextoONulo(l->referencia),
         TextoONulo(l->codigoReferencia), static_cast<int>(l->tipo), l->centralizada != 0 ? -1 : 0,
         static_cast<int>(l->carasConRotulo), static_cast<int>(l->carasPosibles),
         static_cast<int>(l->carasObligadasEmergencia), static_cast<int>(l->carasObligadasSegunda)});
    // This return leaves the scope without Confirma, so the row just inserted is rolled back
    // together with the count. A reference without a code is counted by name, with a null code
    // instead of an empty one.
    if (!SumaUtilizados(r->Codigos ? codigo.c_str() : nullptr, nombre.c_str(), 1)) return MODULO_DATOS_FALLO;
    t.Confirma();
  } catch (const ErrorBaseDatos &) {
    return MODULO_DATOS_FALLO;
  }
  return MODULO_DATOS_OK;
}

// Rewrites the row of a placed product and returns the number of rows touched: 0 means that the
// product has no row in this plan. The usage counters are not changed here, so a change of product
// must go through CambiaReferenciaLuminaria, which adjusts them.
int TModuloDatosOLEDB::ActualizaLuminariaColocada(ProductoColocado *l, Plano *plano) {
  if (!l || !plano) return MODULO_DATOS_FALLO;
  const ReferenciaCatalogo *r = ReferenciaDe(l);
  // A CodProd of 0 is what CargaReferencias gives a reference whose column is NULL, so such a
  // reference could not tie the row to its product.
  if (!r || r->CodProd == 0) return MODULO_DATOS_FALLO;
  int64_t filas = 0;
  try {
    // A caller's transaction (a reference change) takes the rewrite into its own.
    TransaccionPropia t(ConexionMDB);
    // The identifiers of product and plan serve only to find the row and are bound last; the other
    // 17 values fill the SET list in its order.
    filas = ConexionMDB.Ejecuta(
        "UPDATE PRODUCTOSUTILIZADOS SET CodProd = ?, CoordenadaX = ?, CoordenadaY = ?, CoordenadaZ = ?, Alfa "
        "= ?, Beta = ?, "
        "Gamma = ?, Rotulo = ?, NumSerie = ?, Ref = ?, CodRef = ?, TDpOrbel = ?, Centralizada = ?, "
        "PosicionRotulo = ?, "
        "PosiblePosicionRotulo = ?, ObligadaPosicionRotuloEmerg = ?, ObligadaPosicionRotuloPRed = ? "
        "WHERE IdColocado = ? AND IdPlano = ?",
        {r->CodProd, l->x, l->y, l->z, l->alfa, l->beta, l->gamma, static_cast<int>(l->numRotulos),
         static_cast<int>(l->numSerie), TextoONulo(l->referencia), TextoONulo(l->codigoReferencia),
         static_cast<int>(l->tipo), l->centralizada != 0 ? -1 : 0, static_cast<int>(l->carasConRotulo),
         static_cast<int>(l->carasPosibles), static_cast<int>(l->carasObligadasEmergencia),
         static_cast<int>(l->carasObligadasSegunda), l->idColocado, plano->identificador});
    t.Confirma();
  } catch (const ErrorBaseDatos &) {
    return MODULO_DATOS_FALLO;
  }
  return static_cast<int>(filas);
}

// Changes a placed product to another reference, in the record and in the database.
// MODULO_DATOS_CAMBIOS is the one result with which the record keeps its new data. When the new
// reference is unknown or the product has no row in the plan, the record is put back and the
// result is MODULO_DATOS_OK.
int TModuloDatosOLEDB::CambiaReferenciaLuminaria(ProductoColocado *l, const char *codigo, const char *nombre,
                                                 Plano *plano) {
  if (!l || !nombre || !plano) return MODULO_DATOS_FALLO;
  // Taken before the first change: it is both the way back and the source of the old code and name
  // whose counter goes down.
  ProductoColocado *copia = CopiaProductoColocado(l);
  if (!copia) return MODULO_DATOS_FALLO;
  // Looked up while the record still carries its old code and name; after the assignments below it
  // would find the new reference.
  const ReferenciaCatalogo *vieja = ReferenciaDe(l);
  // A sign label the user put on a product without signs of its own survives the change.
  const bool rotuloGenerico = l->numRotulos != 0 && ObtenNumRotulosReferencia(vieja) == 0;
  const ReferenciaCatalogo *nueva = BuscaReferenciaSinCambiar(ObtenListaReferencias(), codigo, nombre);
  int resultado = MODULO_DATOS_OK;
  if (nueva) {
    l->tipo = static_cast<uint16_t>(nueva->TipoDpOrbel);
    l->referencia = nueva->Referencia;
    l->codigoReferencia = nueva->Codigos;
    const int32_t posibles = nueva->PosiblePosicionRotulo;
    const int32_t num = nueva->NumRotulos;
    // A catalogue value of -1 means that the column was NULL. With possible faces -1 and 1 sign,
    // the product gets possible faces 1, obligatory faces 1 and 1 sign. With possible faces 6, 2
    // signs and no obligatory faces given, it gets 6, 0 and 2.
    l->carasPosibles = static_cast<uint16_t>(posibles == -1 ? 1 : posibles);
    if (l->carasPosibles == 0 && rotuloGenerico) l->carasPosibles = 1;
    // A value from the catalogue is used as it is, 0 included. Only a missing one is derived, and
    // then only a product with exactly one sign gets face 1.
    const auto obligada = [&](int32_t valor) {
      return static_cast<uint16_t>(valor != -1 ? valor : (num == 1 ? 1 : 0));
    };
    l->carasObligadasEmergencia = obligada(nueva->ObligadaPosicionRotuloEmerg);
    l->carasObligadasSegunda = obligada(nueva->ObligadaPosicionRotuloPRed);
    l->numRotulos = posibles == -1 ? static_cast<int16_t>(num != -1 && num != 0 ? 1 : 0)
                                   : static_cast<int16_t>(num & 0xFFFF);
    // Together with the possible face set above, this keeps the user's own label on a product
    // whose catalogue entry has no sign: it ends with one sign and at least one possible face.
    if (l->numRotulos == 0 && rotuloGenerico) l->numRotulos = 1;
    // Called once the faces and the number of signs are final, as it works on the record just
    // filled.
    AjustaCarasRotulos(l);
    if (l->tipo != 5) l->centralizada = 0;
    // The product's signs may have moved to other faces: no stale zone survives.
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(l);
    const std::string codigoViejo = copia->codigoReferencia.value_or(""),
                      nombreViejo = copia->referencia.value_or("");
    try {
      // The row and both counters change together or not at all, so that the restored record
      // still matches its row.
      TransaccionPropia t(ConexionMDB);
      // Inside the call, TransaccionPropia finds this transaction open and borrows it, so its
      // Confirma does not yet commit the rewritten row.
      const int r = ActualizaLuminariaColocada(l, plano);
      if (r == MODULO_DATOS_FALLO) {
        resultado = MODULO_DATOS_FALLO;
      } else if (r != 1) {
        // The product has no row to rewrite, so no counter is touched. The transaction ends
        // unconfirmed and the record is put back below.
        resultado = MODULO_DATOS_OK;
      } else if (!SumaUtilizados(TextoONulo(l->codigoReferencia), TextoONulo(l->referencia), 1) ||
                 RestaUtilizados(copia->codigoReferencia ? codigoViejo.c_str() : nullptr,
                                 copia->referencia ? nombreViejo.c_str() : nullptr, 1) != 0) {
        // The new product is counted up first and the old one down only if that worked. Leaving
        // without Confirma undoes the row and whichever counter had already moved, provided that
        // the transaction is ours.
        resultado = MODULO_DATOS_FALLO;
      } else {
        t.Confirma();
        resultado = MODULO_DATOS_CAMBIOS;
      }
    } catch (const ErrorBaseDatos &) {
      resultado = MODULO_DATOS_FALLO;
    }
  }
  if (resultado != MODULO_DATOS_CAMBIOS) {
    // Every field back from the copy; the record keeps its address, the copy takes the sign table
    // the fitting may have made.
    TablaCarasRotulo *tabla = l->tablaRotulos;
    *l = std::move(*copia);
    copia->tablaRotulos = tabla;
  }
  // Frees the copy on both paths: the old data after a change, or the emptied copy with the
  // leftover sign table after a return to the old data.
  LiberaProductoColocado(copia);
  return resultado;
}

// The database multiplies the stored coordinates itself; the records in memory are not touched, so
// the caller has to scale those. The height stays as it is. Database errors are thrown.
int TModuloDatosOLEDB::EscalaLuminariasPlano(Plano *plano, double factor) {
  if (!plano) return MODULO_DATOS_FALLO;
  ConexionMDB.Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET CoordenadaX = CoordenadaX * ?, CoordenadaY = "
                      "CoordenadaY * ? WHERE IdPlano = ?",
                      {factor, factor, plano->identificador});
  return MODULO_DATOS_OK;
}

// The shift is subtracted: with dx = 2, a stored X of 5 becomes 3. CopiaLuminariasAPlanoActual
// adds its shift instead. Here too only the rows change, not the records.
int TModuloDatosOLEDB::DesplazaLuminariasPlano(Plano *plano, double dx, double dy) {
  if (!plano) return MODULO_DATOS_FALLO;
  ConexionMDB.Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET CoordenadaX = CoordenadaX - ?, CoordenadaY = "
                      "CoordenadaY - ? WHERE IdPlano = ?",
                      {dx, dy, plano->identificador});
  return MODULO_DATOS_OK;
}

// Deletes the row and takes one use off its product, both or neither. The record itself is neither
// freed nor taken out of its list.
int TModuloDatosOLEDB::BorraLuminariaColocada(ProductoColocado *l, Plano *plano) {
  if (!l || !plano) return MODULO_DATOS_FALLO;
  try {
    TransaccionPropia t(ConexionMDB);
    // Exactly one row must go. With none there is no use to take off, and the return leaves the
    // counter as it was.
    if (ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?",
                            {l->idColocado, plano->identificador}) != 1)
      return MODULO_DATOS_FALLO;
    // A counter already at 0 is no failure: the recount on opening puts it right.
    if (RestaUtilizados(TextoONulo(l->codigoReferencia), TextoONulo(l->referencia), 1) ==
            MODULO_DATOS_FALLO &&
        (l->codigoReferencia || l->referencia))
      return MODULO_DATOS_FALLO;
    t.Confirma();
  } catch (const ErrorBaseDatos &) {
    return MODULO_DATOS_FALLO;
  }
  return MODULO_DATOS_OK;
}

// Looks for the pair of product and plan, the same key that the update and the delete use.
bool TModuloDatosOLEDB::ExisteLuminariaColocada(const char *idColocado, Plano *plano) {
  if (!idColocado || !plano) return false;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?");
  q.AnnadeParametro(idColocado);
  q.AnnadeParametro(plano->identificador);
  q.Abre();
  return !q.EsFin();
}

std::vector<std::string> TModuloDatosOLEDB::BuscaLuminariasEnPosicion(ProductoColocado *l, Plano *plano) {
  std::vector<std::string> ids;
  if (!l || !plano) return ids;
  ConsultaBaseDatos q(ConexionMDB);
  // Positions are compared rounded to the centimetre: 1.231 and 1.234 both become 1.23 and match,
  // while 1.236 becomes 1.24 and does not. The height is not compared, so products one above the
  // other are found together.
  q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? "
           "AND EXISTS (SELECT 1 FROM PRODUCTOS WHERE Referencia = ?) "
           "AND ROUND(CoordenadaX, 2) = ROUND(?, 2) AND ROUND(CoordenadaY, 2) = ROUND(?, 2)");
  q.AnnadeParametro(plano->identificador);
  q.AnnadeParametro(TextoONulo(l->referencia));
  q.AnnadeParametro(l->x);
  q.AnnadeParametro(l->y);
  for (q.Abre(); !q.EsFin(); q.Siguiente())
    ids.push_back(q.Campo("IdColocado").ComoTexto().substr(0, kTamIdentificador - 2));
  return ids;
}

// Refreshes the plan's records from their rows. It creates and deletes nothing: a row without a
// record is ignored and a record without a row keeps its data. The columns with the sign faces are
// not read back, so those fields stay as they are in memory.
int TModuloDatosOLEDB::LeeLuminariasPlano(Plano *plano) {
  if (!plano) return MODULO_DATOS_FALLO;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT * FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?");
  q.AnnadeParametro(plano->identificador);
  struct Fila {
    std::string id;
    double x, y, z, alfa, beta, gamma;
    int32_t rotulo, serie, tipo;
    std::optional<std::string> ref, codRef;
    bool centralizada;
  };
  // The rows are held in memory so that the records can be matched by identifier in any order,
  // without a query for each.
  std::vector<Fila> filas;
  for (q.Abre(); !q.EsFin(); q.Siguiente())
    filas.push_back({q.Campo("IdColocado").ComoTexto(), q.Campo("CoordenadaX").ComoDouble(),
                     q.Campo("CoordenadaY").ComoDouble(), q.Campo("CoordenadaZ").ComoDouble(),
                     q.Campo("Alfa").ComoDouble(), q.Campo("Beta").ComoDouble(),
                     q.Campo("Gamma").ComoDouble(), q.Campo("Rotulo").ComoEntero(),
                     q.Campo("NumSerie").ComoEntero(), q.Campo("TDpOrbel").ComoEntero(),
                     CampoTextoOpcional(q.Campo("Ref")), CampoTextoOpcional(q.Campo("CodRef")),
                     q.Campo("Centralizada").ComoBool()});
  for (ProductoColocado *l : Elementos<ProductoColocado>(plano->productos)) {
    for (const Fila &f : filas) {
      if (!IgualSinMayusculas(f.id, l->idColocado)) continue;
      l->tamano = kTamProductoColocado;
      l->x = f.x;
      l->y = f.y;
      l->z = f.z;
      l->alfa = f.alfa;
      l->beta = f.beta;
      l->gamma = f.gamma;
      l->numRotulos = static_cast<int16_t>(f.rotulo);
      l->numSerie = f.serie;
      l->referencia = f.ref;
      l->codigoReferencia = f.codRef;
      l->tipo = static_cast<uint16_t>(f.tipo);
      l->centralizada = f.centralizada ? 1 : 0;
      // Only the first row with this identifier is used.
      break;
    }
  }
  return MODULO_DATOS_OK;
}

// The two counts decide the direction: with 5 rows and 3 records, the rows without a record are
// deleted; with 2 rows and 3 records, the records without a row are inserted. Equal counts change
// nothing, and in no case are the contents of matching rows compared.
int TModuloDatosOLEDB::SincronizaLuminariasPlano(Lista *luminarias, Plano *plano) {
  if (!luminarias || !plano) return MODULO_DATOS_FALLO;
  std::vector<std::string> ids;
  {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?");
    q.AnnadeParametro(plano->identificador);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) ids.push_back(q.Campo("IdColocado").ComoTexto());
  }
  const int32_t n = ListaObtenNumElementos(luminarias);
  auto luminaria = [&](int32_t i) {
    return static_cast<ProductoColocado *>(ListaObtenElemento(luminarias, i));
  };
  int resultado = MODULO_DATOS_OK;
  if (static_cast<int32_t>(ids.size()) > n) {
    for (const std::string &id : ids) {
      bool esta = false;
      for (int32_t i = 1; i <= n && !esta; ++i) esta = IgualSinMayusculas(luminaria(i)->idColocado, id);
      if (esta) continue;
      try {
        ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?",
                            {id, plano->identificador});
        resultado = MODULO_DATOS_CAMBIOS;
      } catch (const ErrorBaseDatos &) {
        resultado = MODULO_DATOS_FALLO;
      }
    }
  } else if (static_cast<int32_t>(ids.size()) < n) {
    // Each missing record goes in through InsertaLuminariaColocada, which also adds its use to the
    // product's counter.
    for (int32_t i = 1; i <= n; ++i) {
      ProductoColocado *l = luminaria(i);
      bool esta = false;
      for (const std::string &id : ids) esta = esta || IgualSinMayusculas(l->idColocado, id);
      if (!esta)
        resultado =
            InsertaLuminariaColocada(l, plano) != MODULO_DATOS_OK ? MODULO_DATOS_FALLO : MODULO_DATOS_CAMBIOS;
    }
  }
  return resultado;
}

// Deletes the rows of a plan and takes them off the counters of their products in one transaction.
// A plan without rows gives true: there are no groups and the delete finds nothing.
bool TModuloDatosOLEDB::BorraLuminariasPlano(const char *idPlano) {
  if (!idPlano) return false;
  try {
    TransaccionPropia t(ConexionMDB);
    // The uses have to be counted per product before the rows go, since afterwards nothing tells
    // how many there were. The inner block closes the query before the updates begin.
    std::vector<std::pair<int32_t, int32_t>> grupos;
    {
      ConsultaBaseDatos q(ConexionMDB);
      q.PonSQL(
          "SELECT CodProd, COUNT(*) AS CUANTOS FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? GROUP BY CodProd");
      q.AnnadeParametro(idPlano);
      for (q.Abre(); !q.EsFin(); q.Siguiente())
        grupos.emplace_back(q.Campo("CodProd").ComoEntero(), q.Campo("CUANTOS").ComoEntero());
    }
    // The counter never falls below 0: with 2 stored and 3 rows to take off, MAX gives 0 instead
    // of -1. A NULL counter is taken as 0.
    for (const auto &[codProd, n] : grupos)
      ConexionMDB.Ejecuta(
          "UPDATE PRODUCTOS SET Utilizados = MAX(COALESCE(Utilizados, 0) - ?, 0) WHERE CodProd = ?",
          {n, codProd});
    ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {idPlano});
    t.Confirma();
  } catch (const ErrorBaseDatos &) {
    return false;
  }
  return true;
}

namespace {
// Runs a query that yields a single number and returns the first column of its first row.
// Parameters are bound in the order given. Database errors are not caught, so they pass through
// the counting methods below unless these catch them.
int32_t Agregado(ConexionBaseDatos &c, const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
  ConsultaBaseDatos q(c);
  q.PonSQL(sql);
  for (const ValorBaseDatos &v : p) q.AnnadeParametro(v);
  q.Abre();
  return q.EsFin() ? 0 : q.CampoEn(0).ComoEntero();
}
// Counts the labels put on products that have no sign of their own according to the table. The
// join leaves out placed rows whose product no longer exists.
constexpr const char *kRotulosGenericos =
    "SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS u JOIN PRODUCTOS p ON p.CodProd = u.CodProd "
    "WHERE u.Rotulo = 1 AND (p.NumRotulos IS NULL OR p.NumRotulos = 0)";
} // namespace

int32_t TModuloDatosOLEDB::CuentaRotulosGenericos() { return Agregado(ConexionMDB, kRotulosGenericos); }

int32_t TModuloDatosOLEDB::CuentaRotulosGenericosPlano(Plano *plano) {
  if (!plano) return -1;
  // The condition can simply be appended because the constant ends inside its WHERE clause, with
  // the OR already in parentheses. A change to the end of the constant must keep that true.
  return Agregado(ConexionMDB, std::string(kRotulosGenericos) + " AND u.IdPlano = ?", {plano->identificador});
}

// Covers the whole table, not one plan.
int32_t TModuloDatosOLEDB::SumaRotulos() {
  return Agregado(ConexionMDB, "SELECT SUM(Rotulo) AS numRotulos FROM productosutilizados ");
}

int32_t TModuloDatosOLEDB::CuentaLuminariasPlano(const char *idPlano) {
  if (!idPlano) return -1;
  return Agregado(ConexionMDB,
                  "SELECT COUNT(IdColocado) AS cuantos FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?",
                  {idPlano});
}

int32_t TModuloDatosOLEDB::CuentaLuminariasPlanoTipo(const char *idPlano, int8_t tipo) {
  if (!idPlano) return -1;
  return Agregado(ConexionMDB, "SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpOrbel = ?",
                  {idPlano, static_cast<int>(tipo)});
}

// The inner query finds the CodTramoProducto values that have a row in this plan; the outer one
// then adds up the rows with those values, including rows that carry another CodPlano. Unlike the
// other counts, it turns a database error into -1.
int32_t TModuloDatosOLEDB::SumaUnidadesTramosPlano(const char *idPlano) {
  if (!idPlano) return -1;
  try {
    return Agregado(ConexionMDB,
                    "SELECT SUM(Unidades) FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto IN "
                    "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)",
                    {idPlano});
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Adds the placed products and the units of the runs. A negative part is returned at once instead
// of being added, so that 10 products and a failed sum give -1 and not 9.
int32_t TModuloDatosOLEDB::CuentaUnidadesPlano(const char *idPlano) {
  const int32_t luminarias = CuentaLuminariasPlano(idPlano);
  if (luminarias < 0) return luminarias;
  const int32_t unidades = SumaUnidadesTramosPlano(idPlano);
  if (unidades < 0) return unidades;
  return luminarias + unidades;
}

// True when no row of the plan points to a missing product, which also holds for a plan without
// rows. A row with a NULL CodProd counts as missing, because the equality then never matches.
bool TModuloDatosOLEDB::CompruebaProductosLuminariasPlano(const char *idPlano) {
  if (!idPlano) return false;
  return Agregado(ConexionMDB,
                  "SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS u WHERE u.IdPlano = ? AND NOT EXISTS "
                  "(SELECT 1 FROM PRODUCTOS p WHERE p.CodProd = u.CodProd)",
                  {idPlano}) == 0;
}

bool TModuloDatosOLEDB::CompruebaReferenciasLuminariasPlano(const char *idPlano) {
  if (!idPlano) return false;
  // Comparing with <> gives NULL, not true, when one side is NULL, so the two IS NULL comparisons
  // are needed to catch that case: a row without CodRef whose product has a code is counted
  // through them. Rows whose product is missing drop out of the join and are the business of the
  // check above.
  return Agregado(
             ConexionMDB,
             "SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS u JOIN PRODUCTOS p ON p.CodProd = u.CodProd "
             "WHERE u.IdPlano = ? AND (u.CodRef <> p.Codigos OR u.Ref <> p.Referencia "
             "OR (u.CodRef IS NULL) <> (p.Codigos IS NULL) OR (u.Ref IS NULL) <> (p.Referencia IS NULL))",
             {idPlano}) == 0;
}

// Places copies of the given products in the open plan, shifted by dx and dy. A plan must be open,
// as its list is used without a test. The originals are not changed, and copies already placed
// stay when a later one fails.
int TModuloDatosOLEDB::CopiaLuminariasAPlanoActual(Lista *luminarias, double dx, double dy) {
  if (!luminarias) return MODULO_DATOS_FALLO;
  Plano *plano = ObtenPlanoActual();
  const int32_t n = ListaObtenNumElementos(luminarias);
  for (int32_t i = 1; i <= n; ++i) {
    // The copy starts without run-time sign zones: CopiaProductoColocado copies none.
    ProductoColocado *copia =
        CopiaProductoColocado(static_cast<ProductoColocado *>(ListaObtenElemento(luminarias, i)));
    if (!copia) return MODULO_DATOS_FALLO;
    // The copy still has the identifier of its original and needs its own before it is inserted,
    // since rows are found by identifier and plan.
    GeneraUuidProductoColocado(plano->productos, copia);
    copia->x += dx;
    copia->y += dy;
    // Until the plan's list has accepted the copy it belongs to this method, so both failure paths
    // free it.
    if (InsertaLuminariaColocada(copia, plano) != MODULO_DATOS_OK) {
      LiberaProductoColocado(copia);
      return MODULO_DATOS_FALLO;
    }
    // A plan without products may have no list yet; it is created with the first copy.
    if (!plano->productos) plano->productos = CreaListaProductosColocados();
    if (!plano->productos || ListaInsertaTrasActual(plano->productos, copia) != LISTA_OK) {
      LiberaProductoColocado(copia);
      return MODULO_DATOS_FALLO;
    }
  }
  return MODULO_DATOS_OK;
}
