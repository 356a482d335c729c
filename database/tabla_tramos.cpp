// The marker-light run tables: TRAMOSPRODUCTOS1 (one row per run: plan, reference, units, label,
// height) and TRAMOSPRODUCTOSPOLILINEAS (one row per vertex, numbered by Orden 0 … n - 1 without
// gaps). Metres, y pointing up. The units of a run count in the Utilizados of its reference's
// product rows: every operation here that creates, copies or deletes runs or changes their
// reference or units moves the counters with it. Copying a plan's runs, deleting runs and setting
// a run's height are transactions; the other operations take effect statement by statement.
#include "core/gestor_productos.h"
#include "core/punto.h"
#include "database/modulo_datos_oledb.h"
#include "core/referencias_producto.h"
#include "database/transaccion_mdb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {
// True for a null pointer as well as for an empty string, so the methods below treat both as "no
// code given".
bool Vacio(const char *t) { return !t || !*t; }

// Calls `paso` for each run code of the list in order until it returns non-zero; the list's cursor
// is put back where the caller had it.
int ParaCadaTramo(Lista *tramos, const std::function<int(const char *)> &paso) {
  // A missing list counts as an empty one and succeeds. CopiaTramosDesplazados wants an error
  // instead, so it tests for null itself before calling.
  if (!tramos) return TRAMO_OK;
  const int32_t posicion = ListaObtenPosicion(tramos);
  const int32_t n = ListaObtenNumElementos(tramos);
  int r = TRAMO_OK;
  // List positions start at 1. The first failing step ends the loop and its code is returned.
  // Steps already carried out stay in effect, because no transaction is opened here.
  for (int32_t i = 1; i <= n && r == TRAMO_OK; ++i)
    r = paso(static_cast<const char *>(ListaObtenElemento(tramos, i)));
  // Reading elements moved the cursor. A position below 1 means there was no current element to go
  // back to.
  if (posicion >= 1) ListaObtenElemento(tramos, posicion);
  return r;
}
} // namespace

// Both directions share the grouping; only the sign differs.
static int MueveUnidadesTramos(TModuloDatosOLEDB &m, const char *idPlano, const char *codTramo,
                               int32_t signo) {
  // A run code takes precedence over the plan. An empty code selects the whole plan, exactly as a
  // null one does, so callers that mean a single run must make sure its code is not empty.
  const bool porTramo = !Vacio(codTramo);
  if (!porTramo && !idPlano) return TRAMO_FALLO;
  // Only the column name varies in the SQL text. The value itself travels as a parameter, and the
  // same condition serves both queries.
  const std::string seleccion = porTramo ? "CodTramoProducto = ?" : "CodPlano = ?";
  const ValorBaseDatos clave = porTramo ? codTramo : idPlano;
  // Both sums are read completely before any counter is touched, so a failed read returns with the
  // counters unchanged.
  std::vector<std::pair<std::string, int32_t>> porCodigo, porNombre;
  try {
    ConsultaBaseDatos q(m.ConexionMDB);
    // Runs that have a reference code are summed per code. With two runs of 2 and 3 units under
    // one code and `signo` -1, SumaUtilizados is called once for that code with -5. The group
    // whose code is null is skipped here and picked up by the next query.
    q.PonSQL("SELECT codRef, SUM(Unidades) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE " + seleccion +
             " GROUP BY codRef");
    q.AnnadeParametro(clave);
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      if (!q.Campo("codRef").EsNulo())
        porCodigo.emplace_back(q.Campo("codRef").ComoTexto(), q.Campo("cuantos").ComoEntero());
    // Runs without a code are counted by reference name. The `codRef IS NULL` condition keeps a
    // run that has both code and name from being counted twice. Runs with neither move no counter.
    q.PonSQL("SELECT nombreRef, SUM(Unidades) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE " + seleccion +
             " AND codRef IS NULL GROUP BY nombreRef");
    q.AnnadeParametro(clave);
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      if (!q.Campo("nombreRef").EsNulo())
        porNombre.emplace_back(q.Campo("nombreRef").ComoTexto(), q.Campo("cuantos").ComoEntero());
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  // A failure stops at once, with the groups before it already moved. BorraTramos and
  // CopiaTramosPlano call this inside their transaction, so their rollback takes those changes
  // back too.
  for (const auto &[codigo, n] : porCodigo)
    if (!m.SumaUtilizados(codigo.c_str(), nullptr, n * signo)) return TRAMO_FALLO;
  for (const auto &[nombre, n] : porNombre)
    if (!m.SumaUtilizados(nullptr, nombre.c_str(), n * signo)) return TRAMO_FALLO;
  return TRAMO_OK;
}

// Reads the units from the stored rows, so it has to be called after the runs are inserted or
// updated. If no run matches, there is nothing to add and the result is TRAMO_OK.
int TModuloDatosOLEDB::SumaUnidadesTramos(const char *idPlano, const char *codTramo) {
  return MueveUnidadesTramos(*this, idPlano, codTramo, 1);
}

// Also reads the stored rows, so it has to be called while they still hold the old reference and
// units, before any delete or update.
int TModuloDatosOLEDB::RestaUnidadesTramos(const char *idPlano, const char *codTramo) {
  return MueveUnidadesTramos(*this, idPlano, codTramo, -1);
}

int TModuloDatosOLEDB::InsertaTramo(const char *codTramo, const char *idPlano, const char *codRef,
                                    const char *nombreRef, int32_t tipo, int32_t unidades,
                                    const char *etiqueta, double z) {
  // Either the code or the name is enough to identify the reference. Lacking both has its own
  // result, so the caller can tell it from a database failure.
  if (!codRef && !nombreRef) return TRAMO_SIN_REFERENCIA;
  if (Vacio(codTramo) || !idPlano) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpOrbel, "
        "Etiqueta, Z) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {codTramo, idPlano, unidades, codRef, nombreRef, tipo, etiqueta, z});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  // The row must exist by now, because the sum is taken from the table and not from the arguments.
  // Only the new run is counted: its code overrides the plan.
  return SumaUnidadesTramos(idPlano, codTramo) == TRAMO_OK ? TRAMO_OK : TRAMO_FALLO;
}

// A copy in place: the same path as the displaced copy, with a zero offset.
int TModuloDatosOLEDB::CopiaTramo(const char *codTramo, char nuevoCodigo[kTamIdentificador],
                                  const char *idPlano) {
  return CopiaTramoDesplazado(codTramo, nuevoCodigo, idPlano, 0.0, 0.0);
}

// Duplicates a run inside the database with INSERT … SELECT, giving the copy a fresh code that is
// returned in `nuevoCodigo`. Label position and vertices shift by (dx, dy), while units, reference
// and heights are taken over as they are. A source code that matches no run inserts nothing and
// still gives TRAMO_OK, so the returned code then belongs to no row.
int TModuloDatosOLEDB::CopiaTramoDesplazado(const char *codTramo, char nuevoCodigo[kTamIdentificador],
                                            const char *idPlano, double dx, double dy) {
  if (!codTramo || !nuevoCodigo || !idPlano) return TRAMO_FALLO;
  GeneraUuid(nuevoCodigo);
  try {
    // The parameters follow the order of the question marks in the text. The offsets belong to the
    // select list and so come before the source code of the WHERE clause.
    ConexionMDB.Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpOrbel, "
        "Etiqueta, xCoordEti, yCoordEti, Z) SELECT ?, ?, Unidades, codRef, nombreRef, TDpOrbel, Etiqueta, "
        "xCoordEti + ?, yCoordEti + ?, Z FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?",
        {nuevoCodigo, idPlano, dx, dy, codTramo});
    // Orden is copied unchanged, so the new run keeps the 0 … n - 1 numbering of the original.
    ConexionMDB.Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y, Z) "
        "SELECT ?, Orden, X + ?, Y + ?, Z FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?",
        {nuevoCodigo, dx, dy, codTramo});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return SumaUnidadesTramos(idPlano, nuevoCodigo) == TRAMO_OK ? TRAMO_OK : TRAMO_FALLO;
}

int TModuloDatosOLEDB::CopiaTramosDesplazados(Lista *tramos, const char *idPlano, double dx, double dy) {
  if (!tramos) return TRAMO_ARGUMENTO_ERRONEO;
  // Overwritten for each run: the codes of the copies are not handed back to the caller.
  char nuevo[kTamIdentificador];
  return ParaCadaTramo(tramos,
                       [&](const char *c) { return CopiaTramoDesplazado(c, nuevo, idPlano, dx, dy); });
}

// Copies in three stages: read the source runs into memory, insert each one with its vertices
// under a new code, then count the units. As the list of runs is complete before the first insert,
// copies cannot turn up among the runs still to be copied, even when both plans are the same.
int TModuloDatosOLEDB::CopiaTramosPlano(const char *idOrigen, const char *idDestino) {
  if (!idOrigen || !idDestino) return TRAMO_FALLO;
  struct Tramo {
    std::string codigo;
    // The order must match the column list of the INSERT below from its third column on, as the
    // values are bound by position.
    std::vector<ValorBaseDatos>
        valores; // Unidades, codRef, nombreRef, TDpOrbel, Etiqueta, xCoordEti, yCoordEti, Z
  };
  std::vector<Tramo> tramos;
  int resultado = TRAMO_OK;
  try {
    {
      // The inner block ends the query before the transaction starts.
      ConsultaBaseDatos q(ConexionMDB);
      q.PonSQL("SELECT * FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?");
      q.AnnadeParametro(idOrigen);
      for (q.Abre(); !q.EsFin(); q.Siguiente()) {
        // ObtenValor passes the field on as stored, so a null code, name, label or coordinate is
        // not turned into a text or number on the way. Units and type are read as integers.
        tramos.push_back({q.Campo("CodTramoProducto").ComoTexto(),
                          {q.Campo("Unidades").ComoEntero(), q.Campo("codRef").ObtenValor(),
                           q.Campo("nombreRef").ObtenValor(), q.Campo("TDpOrbel").ComoEntero(),
                           q.Campo("Etiqueta").ObtenValor(), q.Campo("xCoordEti").ObtenValor(),
                           q.Campo("yCoordEti").ObtenValor(), q.Campo("Z").ObtenValor()}});
      }
    }
    ConexionMDB.IniciaTransaccion();
    std::vector<std::string> nuevos;
    for (const Tramo &t : tramos) {
      char nuevo[kTamIdentificador];
      GeneraUuid(nuevo);
      nuevos.emplace_back(nuevo);
      // Two values of its own plus the eight saved ones fill the ten placeholders of the INSERT.
      std::vector<ValorBaseDatos> v{nuevo, idDestino};
      v.insert(v.end(), t.valores.begin(), t.valores.end());
      ConexionMDB.Ejecuta(
          "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpOrbel, "
          "Etiqueta, xCoordEti, yCoordEti, Z) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          v);
      // The vertices are gathered first and inserted once the query is gone, so no cursor is open
      // on the table being written. Their order of arrival does not matter, since each row carries
      // its Orden.
      std::vector<std::vector<ValorBaseDatos>> vertices;
      {
        ConsultaBaseDatos q(ConexionMDB);
        q.PonSQL("SELECT Orden, X, Y, Z FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?");
        q.AnnadeParametro(t.codigo);
        for (q.Abre(); !q.EsFin(); q.Siguiente())
          vertices.push_back({nuevo, q.Campo("Orden").ComoEntero(), q.Campo("X").ObtenValor(),
                              q.Campo("Y").ObtenValor(), q.Campo("Z").ObtenValor()});
      }
      for (const auto &vv : vertices)
        ConexionMDB.Ejecuta(
            "INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y, Z) VALUES (?, ?, ?, ?, ?)",
            vv);
    }
    // Only the copies are counted: runs the target plan already had are in the counters.
    for (const std::string &nuevo : nuevos)
      if (resultado == TRAMO_OK && SumaUnidadesTramos(idDestino, nuevo.c_str()) != TRAMO_OK)
        resultado = TRAMO_FALLO;
    // SumaUnidadesTramos reports failure by its result and not by an exception, so the result has
    // to be checked here before confirming.
    if (resultado == TRAMO_OK) ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    resultado = TRAMO_FALLO;
  }
  if (resultado != TRAMO_OK) AnulaTransaccionMDB(ConexionMDB);
  return resultado;
}

// Deletes one run, or all the runs of a plan when `codTramo` is null or empty. Counters, vertices
// and run rows change together or not at all. If nothing matches, it succeeds without changing
// anything.
int TModuloDatosOLEDB::BorraTramos(const char *idPlano, const char *codTramo) {
  const bool porTramo = !Vacio(codTramo);
  if (!porTramo && !idPlano) return TRAMO_FALLO;
  int resultado = TRAMO_OK;
  try {
    ConexionMDB.IniciaTransaccion();
    // The units are given back first, because they are summed from the very rows about to be
    // deleted.
    if (RestaUnidadesTramos(idPlano, codTramo) != TRAMO_OK) {
      resultado = TRAMO_FALLO;
    } else if (porTramo) {
      ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?", {codTramo});
      ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {codTramo});
    } else {
      // Vertices go before runs: the subquery finds them through the run rows, and with those gone
      // it would select nothing and leave the vertices orphaned.
      ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto IN "
                          "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)",
                          {idPlano});
      ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {idPlano});
    }
    if (resultado == TRAMO_OK) ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    resultado = TRAMO_FALLO;
  }
  if (resultado != TRAMO_OK) AnulaTransaccionMDB(ConexionMDB);
  return resultado;
}

// As Orden has no gaps, the count is also the position the next vertex would take. Database errors
// are not caught here and reach the caller as ErrorBaseDatos.
int32_t TModuloDatosOLEDB::CuentaVerticesTramo(const char *codTramo) {
  if (!codTramo) return 0;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT COUNT(*) AS cuantos FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?");
  q.AnnadeParametro(codTramo);
  q.Abre();
  return q.Campo("cuantos").ComoEntero();
}

// Inserts before the vertex now at `posicion`. Both -1 and n append, and anything outside 0 … n is
// refused because it would leave a gap in the numbering.
int TModuloDatosOLEDB::InsertaVerticeTramo(const char *codTramo, int32_t posicion, double x, double y) {
  if (!codTramo) return TRAMO_FALLO;
  const int32_t n = CuentaVerticesTramo(codTramo);
  if (posicion == -1) posicion = n;
  if (posicion < 0 || posicion > n) return TRAMO_FALLO;
  try {
    // Makes room first, so that no two vertices end up sharing an Orden. Inserting at 1 in a run
    // of 3 uses `Orden > 0`: vertices 1 and 2 become 2 and 3, and the new one takes 1. Appending
    // has nothing to shift.
    if (posicion != n)
      ConexionMDB.Ejecuta(
          "UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Orden = Orden + 1 WHERE CodTramoProducto = ? AND Orden > ?",
          {codTramo, posicion - 1});
    ConexionMDB.Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES (?, ?, ?, ?)",
        {codTramo, posicion, x, y});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Removes the vertex at `posicion`, or the last one for -1.
int TModuloDatosOLEDB::BorraVerticeTramo(const char *codTramo, int32_t posicion) {
  if (!codTramo) return TRAMO_FALLO;
  // The last vertex has none after it, so deleting it needs no renumbering.
  if (posicion == -1) {
    int32_t ultimo = 0;
    {
      ConsultaBaseDatos q(ConexionMDB);
      q.PonSQL("SELECT MAX(Orden) AS maxOrden FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?");
      q.AnnadeParametro(codTramo);
      q.Abre();
      ultimo = q.Campo("maxOrden").ComoEntero();
    }
    try {
      ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND Orden = ?",
                          {codTramo, ultimo});
    } catch (const ErrorBaseDatos &) {
      return TRAMO_FALLO;
    }
    return TRAMO_OK;
  }
  try {
    ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND Orden = ?",
                        {codTramo, posicion});
    // Closes the gap, after the delete so that the next vertex can take the freed number. Deleting
    // 1 from a run of 4 turns vertices 2 and 3 into 1 and 2.
    ConexionMDB.Ejecuta(
        "UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Orden = Orden - 1 WHERE CodTramoProducto = ? AND Orden > ?",
        {codTramo, posicion});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Sets absolute coordinates, not an offset, and accepts no -1 for the last vertex. A position that
// does not exist changes no row and still returns TRAMO_OK.
int TModuloDatosOLEDB::MueveVerticeTramo(const char *codTramo, int32_t posicion, double x, double y) {
  if (!codTramo) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta(
        "UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = ?, Y = ? WHERE CodTramoProducto = ? AND Orden = ?",
        {x, y, codTramo, posicion});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Reads one vertex, with -1 for the last. A vertex that does not exist gives (0, 0) with TRAMO_OK,
// so callers who must tell the difference need to check the count. On failure `*punto` keeps its
// old value.
int TModuloDatosOLEDB::ObtenVerticeTramo(const char *codTramo, int32_t posicion, Punto *punto) {
  if (!codTramo || !punto) return TRAMO_FALLO;
  try {
    // A run without vertices gives position -1 here, which matches no row and so ends in the (0,
    // 0) case.
    if (posicion == -1) posicion = CuentaVerticesTramo(codTramo) - 1;
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND Orden = ?");
    q.AnnadeParametro(codTramo);
    q.AnnadeParametro(posicion);
    q.Abre();
    Punto p{0.0, 0.0};
    if (!q.EsFin()) p = {q.Campo("X").ComoDouble(), q.Campo("Y").ComoDouble()};
    *punto = p;
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Writes the vertices as x, y pairs in run order; `vertices` must hold 2 * maxVertices doubles.
// The number written is not reported. A null array is accepted only with no room declared.
int TModuloDatosOLEDB::ObtenPuntosTramo(const char *codTramo, double *vertices, int32_t maxVertices) {
  if (!codTramo || (!vertices && maxVertices > 0)) return TRAMO_FALLO;
  // Collected aside first, so that the caller's array is filled completely or left untouched.
  std::vector<double> leidos;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden");
    q.AnnadeParametro(codTramo);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      leidos.push_back(q.Campo("X").ComoDouble());
      leidos.push_back(q.Campo("Y").ComoDouble());
    }
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  // The caller sized the array from an earlier count; a run that has grown since must not overrun it.
  if (leidos.size() > 2 * static_cast<size_t>(maxVertices < 0 ? 0 : maxVertices)) return TRAMO_FALLO;
  // With no vertices the array may legitimately be null, so memcpy is not called then.
  if (!leidos.empty()) std::memcpy(vertices, leidos.data(), leidos.size() * sizeof(double));
  return TRAMO_OK;
}

namespace {
// One column of a run row; no row and a null value both give nothing.
std::optional<std::string> LeeTextoTramo(ConexionBaseDatos &c, const char *codTramo, const char *columna) {
  if (!codTramo) return std::nullopt;
  ConsultaBaseDatos q(c);
  // A column name cannot be bound as a parameter, so it is joined into the text. It must be a
  // fixed name from the code, as in the three callers below, and not outside input.
  q.PonSQL(std::string("SELECT ") + columna + " FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?");
  q.AnnadeParametro(codTramo);
  q.Abre();
  if (q.EsFin()) return std::nullopt;
  return CampoTextoOpcional(q.Campo(columna));
}
} // namespace

// Gives nothing for an unknown run and for a run that is held by name only. Database errors pass
// on to the caller.
std::optional<std::string> TModuloDatosOLEDB::ObtenCodRefTramo(const char *codTramo) {
  return LeeTextoTramo(ConexionMDB, codTramo, "codRef");
}

std::optional<std::string> TModuloDatosOLEDB::ObtenNombreRefTramo(const char *codTramo) {
  return LeeTextoTramo(ConexionMDB, codTramo, "nombreRef");
}

// Unlike the two reference getters, this one swallows database errors: a label that cannot be read
// looks the same as no label.
std::optional<std::string> TModuloDatosOLEDB::ObtenEtiquetaTramo(const char *codTramo) {
  try {
    return LeeTextoTramo(ConexionMDB, codTramo, "Etiqueta");
  } catch (const ErrorBaseDatos &) {
    return std::nullopt;
  }
}

// 0 stands for a null code and an unknown run as well as for a run with no units. Database errors
// pass on to the caller.
int32_t TModuloDatosOLEDB::ObtenUnidadesTramo(const char *codTramo) {
  if (!codTramo) return 0;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT Unidades FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?");
  q.AnnadeParametro(codTramo);
  q.Abre();
  return q.EsFin() ? 0 : q.Campo("Unidades").ComoEntero();
}

// Returns 0.0 for a null code or an unknown run and -1.0 when the database fails. The height comes
// from the run row, which PonAlturaTramo keeps equal to that of the vertices.
double TModuloDatosOLEDB::ObtenAlturaTramo(const char *codTramo) {
  if (!codTramo) return 0.0;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT Z FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?");
    q.AnnadeParametro(codTramo);
    q.Abre();
    return q.EsFin() ? 0.0 : q.Campo("Z").ComoDouble();
  } catch (const ErrorBaseDatos &) {
    return -1.0;
  }
}

// A plan without runs gives 0, while -1 means a null plan or a database error. Test for it before
// using the result as a size.
int32_t TModuloDatosOLEDB::CuentaTramosPlano(const char *idPlano) {
  if (!idPlano) return -1;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT COUNT(CodTramoProducto) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?");
    q.AnnadeParametro(idPlano);
    q.Abre();
    return q.Campo("cuantos").ComoEntero();
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Fills left, top, right, bottom from the vertices of all the plan's runs. As y points up, top is
// the largest Y: vertices (1, 2) and (5, 7) give {1, 7, 5, 2}.
int TModuloDatosOLEDB::ObtenLimitesTramosPlano(const char *idPlano, double rectangulo[4]) {
  if (!rectangulo) return TRAMO_FALLO;
  // Starts as an inverted rectangle, with left beyond right and bottom above top. A caller that
  // gets TRAMO_FALLO is left holding this empty box and not stray values.
  rectangulo[0] = 1000000.0;
  rectangulo[1] = -1000000.0;
  rectangulo[2] = -1000000.0;
  rectangulo[3] = 1000000.0;
  if (!idPlano) return TRAMO_FALLO;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT MIN(X) AS minX, MIN(Y) AS minY, MAX(X) AS maxX, MAX(Y) AS maxY FROM "
             "TRAMOSPRODUCTOSPOLILINEAS "
             "WHERE CodTramoProducto IN (SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)");
    q.AnnadeParametro(idPlano);
    q.Abre();
    // All four values are read before any is stored, so an error halfway cannot leave a mixture of
    // real limits and starting values.
    const double minX = q.Campo("minX").ComoDouble(), minY = q.Campo("minY").ComoDouble();
    const double maxX = q.Campo("maxX").ComoDouble(), maxY = q.Campo("maxY").ComoDouble();
    rectangulo[0] = minX;
    rectangulo[1] = maxY;
    rectangulo[2] = maxX;
    rectangulo[3] = minY;
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Moves a run to another reference and, unless `unidades` is -1, gives it new units. A run of 4
// units going from A to B with `unidades` 6 takes 4 from A and adds 6 to B; with -1, B gets 4.
int TModuloDatosOLEDB::ActualizaReferenciaTramo(const char *codTramo, const char *codRef,
                                                const char *nombreRef, int32_t unidades) {
  if (Vacio(codTramo)) return TRAMO_FALLO;
  // The run's type comes from the reference; a reference the project does not know is refused.
  const ReferenciaCatalogo *referencia =
      BuscaReferenciaSinCambiar(ObtenListaReferencias(), codRef, nombreRef);
  // Refused before any counter has moved, so there is nothing to undo.
  if (!referencia) return TRAMO_FALLO;
  const int32_t tipo = referencia->TipoDpOrbel;
  // Has to come before the UPDATE: it reads the old reference and units from the row, and
  // afterwards they are gone.
  const int resta = RestaUnidadesTramos(nullptr, codTramo);
  if (resta != TRAMO_OK) return resta;
  try {
    if (unidades == -1)
      ConexionMDB.Ejecuta(
          "UPDATE TRAMOSPRODUCTOS1 SET codRef = ?, nombreRef = ?, TDpOrbel = ? WHERE CodTramoProducto = ?",
          {codRef, nombreRef, tipo, codTramo});
    else
      ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET codRef = ?, nombreRef = ?, TDpOrbel = ?, Unidades = ? "
                          "WHERE CodTramoProducto = ?",
                          {codRef, nombreRef, tipo, unidades, codTramo});
  } catch (const ErrorBaseDatos &) {
    // The run keeps its reference, so its units go back where they were (a counter left wrong is
    // put right when the counters are recomputed at the next open).
    (void)SumaUnidadesTramos(nullptr, codTramo);
    return TRAMO_FALLO;
  }
  // The same row now holds the new reference and units, so the sum goes to the new counter.
  return SumaUnidadesTramos(nullptr, codTramo);
}

// Every run in the list gets the same reference and, unless -1, the same units. The first failure
// stops it, with the earlier runs already changed.
int TModuloDatosOLEDB::ActualizaReferenciaTramos(Lista *tramos, const char *codRef, const char *nombreRef,
                                                 int32_t unidades) {
  return ParaCadaTramo(
      tramos, [&](const char *c) { return ActualizaReferenciaTramo(c, codRef, nombreRef, unidades); });
}

// Changes the text only; the label keeps its stored position.
int TModuloDatosOLEDB::ActualizaEtiquetaTramo(const char *codTramo, const char *etiqueta) {
  if (!codTramo) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET Etiqueta = ? WHERE CodTramoProducto = ?",
                        {etiqueta, codTramo});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

int TModuloDatosOLEDB::ActualizaEtiquetaTramos(Lista *tramos, const char *etiqueta) {
  return ParaCadaTramo(tramos, [&](const char *c) { return ActualizaEtiquetaTramo(c, etiqueta); });
}

// The height is stored in the run row and again in each of its vertices. The transaction keeps the
// two tables from disagreeing if the second update fails.
int TModuloDatosOLEDB::PonAlturaTramo(const char *codTramo, double z) {
  if (!codTramo) return TRAMO_FALLO;
  try {
    ConexionMDB.IniciaTransaccion();
    ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET Z = ? WHERE CodTramoProducto = ?", {z, codTramo});
    ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Z = ? WHERE CodTramoProducto = ?",
                        {z, codTramo});
    ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    AnulaTransaccionMDB(ConexionMDB);
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// A relative move of the vertices alone; the label position in the run row is not changed.
int TModuloDatosOLEDB::DesplazaTramo(const char *codTramo, double dx, double dy) {
  if (!codTramo) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta(
        "UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X + ?, Y = Y + ? WHERE CodTramoProducto = ?",
        {dx, dy, codTramo});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

int TModuloDatosOLEDB::DesplazaTramos(Lista *tramos, double dx, double dy) {
  return ParaCadaTramo(tramos, [&](const char *c) { return DesplazaTramo(c, dx, dy); });
}

// Moves each run as a whole along one axis so that its first vertex lands on `valor`; the shape
// and the other coordinate stay as they were. Either letter case is accepted for the axis, and any
// other letter is refused before a run is touched.
int TModuloDatosOLEDB::AlineaTramos(Lista *tramos, char eje, double valor) {
  if (eje == 'x') eje = 'X';
  if (eje == 'y') eje = 'Y';
  if (eje != 'X' && eje != 'Y') return TRAMO_ARGUMENTO_ERRONEO;
  return ParaCadaTramo(tramos, [&](const char *c) {
    Punto p{0.0, 0.0};
    // Vertex 0 is the anchor. A run without vertices reads as (0, 0) here, and the move that
    // follows then finds no rows to change.
    const int r = ObtenVerticeTramo(c, 0, &p);
    if (r != TRAMO_OK) return r;
    // The distance is target minus current: with the first vertex at x = 2 and `valor` 5, all the
    // vertices move by 3.
    return eje == 'X' ? DesplazaTramo(c, valor - p.x, 0.0) : DesplazaTramo(c, 0.0, valor - p.y);
  });
}

// Subtracts the offset, the opposite sign to DesplazaTramo: the point (dx, dy) becomes the new
// origin. With dx = 10, a vertex at x = 12 ends at 2.
int TModuloDatosOLEDB::DesplazaTramosPlano(const char *idPlano, double dx, double dy) {
  if (!idPlano) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X - ?, Y = Y - ? WHERE CodTramoProducto IN "
                        "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)",
                        {dx, dy, idPlano});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}

// Scales about the origin (0, 0), so runs away from it change position as well as size: with
// factor 2, (3, 1) becomes (6, 2). Heights are not scaled.
int TModuloDatosOLEDB::EscalaTramosPlano(const char *idPlano, double factor) {
  if (!idPlano) return TRAMO_FALLO;
  try {
    ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X * ?, Y = Y * ? WHERE CodTramoProducto IN "
                        "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)",
                        {factor, factor, idPlano});
  } catch (const ErrorBaseDatos &) {
    return TRAMO_FALLO;
  }
  return TRAMO_OK;
}
