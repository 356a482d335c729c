// Usage counters of PRODUCTOS: Utilizados (units the project uses anywhere) and NoUbicados (the
// part held at project level, not placed). They move step by step with every placement, run and
// reference change, and are recomputed from scratch when a project is opened. No counter is left
// below 0: where units are taken away, a counter lower than the amount becomes 0 (a count that
// drifted low is put right by the next recomputation; a negative one would show in the budget).
#include "core/escalera.h"
#include "core/gestor_productos.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"
#include "core/referencias_producto.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The rows a use counts in: by code, else by name among the rows without a code.
std::string FiltroUso(const char *codigo) {
  return codigo ? " WHERE Codigos = ?" : " WHERE Referencia = ? AND Codigos IS NULL";
}
// Must be given the same codigo as FiltroUso, because that choice decides whether the ? stands for
// a code or a name. An empty but non-null code still selects by code.
ValorBaseDatos ClaveUso(const char *codigo, const char *nombre) {
  return codigo ? ValorBaseDatos(codigo) : ValorBaseDatos(nombre);
}

} // namespace

// A negative amount takes units away, and MAX stops at 0: 3 with -5 becomes 0. True says that the
// statement ran, not that some row matched.
bool TModuloDatosOLEDB::SumaUtilizados(const char *codigo, const char *nombre, int32_t cantidad) {
  if (!codigo && !nombre) return false;
  try {
    ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = MAX(COALESCE(Utilizados, 0) + ?, 0)" +
                            FiltroUso(codigo),
                        {static_cast<int64_t>(cantidad), ClaveUso(codigo, nombre)});
    return true;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}

// Returns 0 when the count covered the amount, -2 when it did not, and -1 on an error or without a
// key. Taking 5 from 3 stores 0 and returns -2; with no matching row the count reads as 0.
int TModuloDatosOLEDB::RestaUtilizados(const char *codigo, const char *nombre, int32_t cantidad) {
  if (!codigo && !nombre) return -1;
  try {
    int32_t actual = 0;
    {
      // The count is read before the UPDATE, since the shortage could not be seen once the value
      // has been cut at 0. The block also ends the query before the UPDATE runs.
      ConsultaBaseDatos q(ConexionMDB);
      q.PonSQL("SELECT Utilizados FROM PRODUCTOS" + FiltroUso(codigo));
      q.AnnadeParametro(ClaveUso(codigo, nombre));
      q.Abre();
      if (!q.EsFin()) actual = q.Campo("Utilizados").ComoEntero();
    }
    ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = MAX(COALESCE(Utilizados, 0) - ?, 0)" +
                            FiltroUso(codigo),
                        {static_cast<int64_t>(cantidad), ClaveUso(codigo, nombre)});
    return actual >= cantidad ? 0 : -2;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Sets the count outright and leaves NoUbicados alone. The name comes before the code here, the
// reverse of SumaUtilizados and RestaUtilizados, and both are plain strings, so swapped arguments
// would compile.
int TModuloDatosOLEDB::PonUtilizados(const char *nombre, const char *codigo, int32_t valor) {
  if (!codigo && !nombre) return -1;
  try {
    ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = ?" + FiltroUso(codigo),
                        {valor, ClaveUso(codigo, nombre)});
    return 0;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Removing more units than are unplaced takes away only the unplaced ones: the rest are placed
// somewhere and are discounted by their own deletion.
int TModuloDatosOLEDB::ModificaNoUbicados(const char *nombre, const char *codigo, int32_t cantidad) {
  if (!codigo && !nombre) return -1;
  // Widened before the sign change, because the lowest int32_t has no positive counterpart.
  const int64_t a = cantidad < 0 ? -static_cast<int64_t>(cantidad) : cantidad;
  int64_t n = 0;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT Utilizados, NoUbicados FROM PRODUCTOS" + FiltroUso(codigo));
    q.AnnadeParametro(ClaveUso(codigo, nombre));
    q.Abre();
    if (!q.EsFin()) n = q.Campo("NoUbicados").ComoEntero();
  } catch (const ErrorBaseDatos &) {
    return -2;
  }
  try {
    // With 5 used and 2 unplaced, taking 4 removes just the 2: Utilizados becomes 3 and NoUbicados
    // 0.
    if (cantidad < 0 && n < a)
      ConexionMDB.Ejecuta(
          "UPDATE PRODUCTOS SET NoUbicados = 0, Utilizados = MAX(COALESCE(Utilizados, 0) - ?, 0)" +
              FiltroUso(codigo),
          {n, ClaveUso(codigo, nombre)});
    else {
      // Otherwise both counters move by the same amount: from 5 used and 2 unplaced, -1 gives 4
      // and 1, and +3 gives 8 and 5.
      const int64_t d = cantidad < 0 ? -a : a;
      ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = MAX(COALESCE(Utilizados, 0) + ?, 0), "
                          "NoUbicados = MAX(COALESCE(NoUbicados, 0) + ?, 0)" +
                              FiltroUso(codigo),
                          {d, d, ClaveUso(codigo, nombre)});
    }
    return 0;
  } catch (const ErrorBaseDatos &) {
    return -3;
  }
}

int32_t TModuloDatosOLEDB::ObtenUtilizadosReferencia(const char *nombre, const char *codigo) {
  if (!codigo && !nombre) return 0;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT Utilizados FROM PRODUCTOS" + FiltroUso(codigo));
  q.AnnadeParametro(ClaveUso(codigo, nombre));
  q.Abre();
  return q.EsFin() ? 0 : q.Campo("Utilizados").ComoEntero();
}

// Returns 1 when some entry was counted, 0 when none was, and -1 at the first failure, which ends
// the loop. A signo of 0 counts as +1.
int TModuloDatosOLEDB::SumaUtilizadosLista(Lista *referencias, int32_t signo) {
  if (!referencias) return 0;
  const int32_t s = signo < 0 ? -1 : 1;
  int estado = 0;
  for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(referencias)) {
    // Skipping zero and negative counts leaves signo alone to decide the direction.
    if (r->Utilizados <= 0) continue;
    const char *codigo = r->Codigos ? r->Codigos->c_str() : nullptr;
    if (!SumaUtilizados(codigo, r->Referencia.c_str(), r->Utilizados * s)) return -1;
    estado = 1;
  }
  return estado;
}

int TModuloDatosOLEDB::PonACeroUtilizados() {
  // NoUbicados is cleared too, since SumaUtilizadosProyecto rebuilds it. The recount adds to these
  // values, so this has to run before its other steps; an error is left to the caller.
  ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0, NoUbicados = 0");
  return 0;
}

int TModuloDatosOLEDB::SumaUtilizadosProyecto(Proyecto *proyecto) {
  if (!proyecto || !proyecto->productos) return -1;
  // The loop looks products up in the loaded reference list and takes CodProd from it, so the list
  // is refreshed first.
  CargaReferencias();
  // Units per product row, in the order of the reference list.
  std::vector<std::pair<int32_t, int32_t>> unidades; // CodProd, units
  Lista *lista = proyecto->productos;
  for (ProductoColocado *p : Elementos<ProductoColocado>(lista)) {
    const ReferenciaCatalogo *r = BuscaReferenciaSinCambiar(
        ObtenListaReferencias(), p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr,
        p->referencia ? p->referencia->c_str() : nullptr);
    if (!r) continue;
    bool visto = false;
    // Products with rows 7, 9, 7 give the pairs (7, 2) and (9, 1), so a row gets a single UPDATE.
    for (auto &u : unidades)
      if (u.first == r->CodProd) {
        ++u.second;
        visto = true;
      }
    if (!visto) unidades.emplace_back(r->CodProd, 1);
  }
  int estado = 0;
  for (const auto &[codProd, cuantos] : unidades) {
    try {
      // Products held by the project itself are used but not placed, so the same units go to both
      // counters.
      ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = COALESCE(Utilizados, 0) + ?, "
                          "NoUbicados = COALESCE(NoUbicados, 0) + ? WHERE CodProd = ?",
                          {cuantos, cuantos, codProd});
      estado = 1;
    } catch (const ErrorBaseDatos &) {
      estado = -1;
    }
  }
  return estado;
}

int TModuloDatosOLEDB::SumaUtilizadosColocados() {
  // Products counted: the luminaire and marker-light types, no type, and any product a placed row
  // names by code or by name.
  std::vector<std::pair<int32_t, int32_t>> cuentas; // CodProd, placed rows
  {
    ConsultaBaseDatos q(ConexionMDB);
    // The closing EXISTS drops products with no placed row, so n is at least 1. These units are
    // placed, which is why the UPDATE below leaves NoUbicados as it is.
    q.PonSQL("SELECT p.CodProd AS CodProd, (SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS u WHERE u.CodProd = "
             "p.CodProd) AS n "
             "FROM PRODUCTOS p WHERE (p.TipoDpOrbel IN (4, 3, 0, 5) OR p.TipoDpOrbel IS NULL "
             "OR EXISTS (SELECT 1 FROM PRODUCTOSUTILIZADOS u WHERE u.CodRef = p.Codigos) "
             "OR EXISTS (SELECT 1 FROM PRODUCTOSUTILIZADOS u WHERE u.Ref = p.Referencia AND u.CodRef IS NULL "
             "AND p.Codigos IS NULL)) "
             "AND EXISTS (SELECT 1 FROM PRODUCTOSUTILIZADOS u WHERE u.CodProd = p.CodProd)");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      cuentas.emplace_back(q.Campo("CodProd").ComoEntero(), q.Campo("n").ComoEntero());
  }
  int estado = 0;
  for (const auto &[codProd, n] : cuentas) {
    try {
      ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = COALESCE(Utilizados, 0) + ? WHERE CodProd = ?",
                          {n, codProd});
      estado = 1;
    } catch (const ErrorBaseDatos &) {
      estado = -1;
    }
  }
  return estado;
}

// Adds the units of the runs: rows with a code are summed per code, the others per name, matching
// the two cases of FiltroUso. Three rows of 2, 2 and 5 units with one code add 9 in one step.
int TModuloDatosOLEDB::SumaUtilizadosTramos() {
  struct Grupo {
    std::optional<std::string> clave;
    int32_t unidades;
  };
  std::vector<Grupo> porCodigo, porNombre;
  {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT codRef, SUM(Unidades) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE codRef IS NOT NULL GROUP "
             "BY codRef");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      porCodigo.push_back({CampoTextoOpcional(q.Campo("codRef")), q.Campo("cuantos").ComoEntero()});
    q.PonSQL("SELECT nombreRef, SUM(Unidades) AS cuantos FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL GROUP BY "
             "nombreRef");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      porNombre.push_back({CampoTextoOpcional(q.Campo("nombreRef")), q.Campo("cuantos").ComoEntero()});
  }
  int estado = 0;
  for (const Grupo &g : porCodigo) {
    if (!SumaUtilizados(g.clave->c_str(), nullptr, g.unidades)) return -1;
    estado = 1;
  }
  for (const Grupo &g : porNombre) {
    // GROUP BY puts rows with neither code nor name in a group whose key is NULL; there is no
    // product to look for.
    if (!g.clave) continue;
    if (!SumaUtilizados(nullptr, g.clave->c_str(), g.unidades)) return -1;
    estado = 1;
  }
  return estado;
}

int TModuloDatosOLEDB::RecalculaUtilizados(Proyecto *proyecto, Lista *balizasEscaleras) {
  // Only a connection opened here is closed at the end; one that was already open stays open for
  // its owner.
  const bool conectar = !ConexionMDB.EstaAbierta();
  if (conectar && !ConectaMDB()) return -1;
  int estado = -1;
  try {
    PonACeroUtilizados();
    estado = 1;
    // The steps add to the counters left by the ones before; -1 ends the loop, 0 and 1 let it go
    // on. Because estado is already 1 after the reset, the final result is 1 or -1. A null project
    // makes step 3 return -1.
    for (int paso = 3; paso <= 6 && estado != -1; ++paso) {
      int r = 0;
      switch (paso) {
      case 3: r = SumaUtilizadosProyecto(proyecto); break;
      case 4: r = SumaUtilizadosColocados(); break;
      case 5: r = SumaUtilizadosLista(balizasEscaleras, 1); break;
      case 6: r = SumaUtilizadosTramos(); break;
      }
      if (r == -1)
        estado = -1;
      else if (r == 1)
        estado = 1;
    }
  } catch (const ErrorBaseDatos &) {
    estado = -1;
  }
  if (conectar) DesconectaMDB();
  return estado;
}

int TModuloDatosOLEDB::InsertaProductoMinimo(const char *codigo, const char *nombre, int32_t tipo) {
  try {
    ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (Utilizados, Referencia, TipoDpOrbel, FactorFlujoAccRotulo, "
                        "Codigos, NoUbicados) "
                        "VALUES (0, ?, ?, -1, ?, 0)",
                        {nombre, tipo, codigo});
    return 0;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Gives the products named by the runs a row in PRODUCTOS. Without one, the UPDATE in
// SumaUtilizadosTramos would match nothing and their units would go uncounted with no error.
int TModuloDatosOLEDB::AseguraProductosTramos() {
  struct Uso {
    std::optional<std::string> codigo, nombre;
    int32_t tipo;
  };
  std::vector<Uso> conCodigo, sinCodigo;
  {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT DISTINCT codRef, nombreRef, TDpOrbel FROM TRAMOSPRODUCTOS1 WHERE codRef IS NOT NULL "
             "ORDER BY codRef");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      conCodigo.push_back({CampoTextoOpcional(q.Campo("codRef")), CampoTextoOpcional(q.Campo("nombreRef")),
                           q.Campo("TDpOrbel").ComoEntero()});
    q.PonSQL("SELECT DISTINCT nombreRef, TDpOrbel FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      sinCodigo.push_back(
          {std::nullopt, CampoTextoOpcional(q.Campo("nombreRef")), q.Campo("TDpOrbel").ComoEntero()});
  }
  int resultado = 0;
  std::vector<std::string> hechos;
  // Tests and records in one call: "A1" returns false the first time, and a later "a1" returns
  // true and is skipped.
  auto hecho = [&](const std::string &clave) {
    for (const std::string &h : hechos)
      if (IgualSinMayusculas(h, clave)) return true;
    hechos.push_back(clave);
    return false;
  };
  for (const Uso &u : conCodigo) {
    // hecho stands first so that a code is noted even when the product exists. The same code with
    // other names or types is then handled just once, with the first row the query returned.
    if (hecho(*u.codigo) || ExisteCodigoProducto(u.codigo->c_str())) continue;
    const char *nombre = u.nombre ? u.nombre->c_str() : nullptr;
    // A row of that name without a code is given this code; inserting instead would leave two rows
    // for one reference.
    if (nombre && HayReferenciaSinCodigo(nombre)) {
      if (!PonCodigoReferencia(nombre, u.codigo->c_str())) resultado = -1;
    } else if (InsertaProductoMinimo(u.codigo->c_str(), nombre, u.tipo) != MODULO_DATOS_OK) {
      resultado = -1;
    }
  }
  // The keys change from codes to names; a name equal to some code would otherwise be skipped.
  hechos.clear();
  for (const Uso &u : sinCodigo) {
    if (!u.nombre || hecho(*u.nombre) || ExisteReferenciaProducto(u.nombre->c_str())) continue;
    if (InsertaProductoMinimo(nullptr, u.nombre->c_str(), u.tipo) != MODULO_DATOS_OK) resultado = -1;
  }
  return resultado;
}

// PRODUCTOS is the source here: runs with a code take name and type from the product of that code,
// runs without one take just the type from the product of that name. Returns 1 when something was
// updated, 0 when nothing matched and -1 when an update failed; an error while reading goes to the
// caller as an exception.
int TModuloDatosOLEDB::RefrescaReferenciasTramos() {
  struct Producto {
    std::optional<std::string> codigo, referencia;
    ValorBaseDatos tipo; // carried as it stands: a product without a type leaves the runs without one
  };
  std::vector<Producto> productos;
  std::vector<std::string> codigos, nombres;
  {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT Codigos, Referencia, TipoDpOrbel FROM PRODUCTOS");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      productos.push_back({CampoTextoOpcional(q.Campo("Codigos")), CampoTextoOpcional(q.Campo("Referencia")),
                           q.Campo("TipoDpOrbel").ObtenValor()});
    q.PonSQL("SELECT DISTINCT codRef FROM TRAMOSPRODUCTOS1 WHERE codRef IS NOT NULL");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) codigos.push_back(q.Campo("codRef").ComoTexto());
    q.PonSQL(
        "SELECT DISTINCT nombreRef FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL AND nombreRef IS NOT NULL");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) nombres.push_back(q.Campo("nombreRef").ComoTexto());
  }
  int estado = 0;
  try {
    for (const std::string &c : codigos) {
      for (const Producto &p : productos) {
        if (!p.codigo || !IgualSinMayusculas(*p.codigo, c)) continue;
        // The match above ignores letter case, while the UPDATE filters by the run's own spelling,
        // so it finds the rows however the product writes the code.
        ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET nombreRef = ?, TDpOrbel = ? WHERE codRef = ?",
                            {p.referencia, p.tipo, c});
        estado = 1;
        break;
      }
    }
    for (const std::string &n : nombres) {
      for (const Producto &p : productos) {
        if (!p.referencia || !IgualSinMayusculas(*p.referencia, n)) continue;
        ConexionMDB.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET TDpOrbel = ? WHERE nombreRef = ? AND codRef IS NULL",
                            {p.tipo, n});
        estado = 1;
        break;
      }
    }
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  return estado;
}

// Returns a new list for the caller to destroy, empty when no plan uses the reference and null
// when memory runs out.
Lista *TModuloDatosOLEDB::ObtenPlanosConReferencia(const char *codigo, const char *nombre) {
  Lista *lista = CreaListaCabecerasPlano();
  if (!lista) return nullptr;
  std::vector<std::string> ids;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL(codigo ? "SELECT DISTINCT IdPlano FROM PRODUCTOSUTILIZADOS WHERE CodRef = ?"
                    : "SELECT DISTINCT IdPlano FROM PRODUCTOSUTILIZADOS WHERE Ref = ? AND CodRef IS NULL");
    q.AnnadeParametro(ClaveUso(codigo, nombre));
    for (q.Abre(); !q.EsFin(); q.Siguiente()) ids.push_back(q.Campo("IdPlano").ComoTexto());
    q.PonSQL(codigo
                 ? "SELECT DISTINCT CodPlano FROM TRAMOSPRODUCTOS1 WHERE codRef = ?"
                 : "SELECT DISTINCT CodPlano FROM TRAMOSPRODUCTOS1 WHERE nombreRef = ? AND codRef IS NULL");
    q.AnnadeParametro(ClaveUso(codigo, nombre));
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      const std::string id = q.Campo("CodPlano").ComoTexto();
      bool esta = false;
      // Plans P1 and P2 from placed products and p2 and P3 from runs give P1, P2, P3: the first
      // spelling stays.
      for (const std::string &i : ids) esta = esta || IgualSinMayusculas(i, id);
      if (!esta) ids.push_back(id);
    }
  } catch (...) {
    ListaDestruye(lista);
    throw;
  }
  for (const std::string &id : ids) {
    CabeceraPlano *c = CreaCabeceraPlano();
    if (!c || ListaAnnade(lista, c) != LISTA_OK) {
      delete c;
      ListaDestruye(lista);
      return nullptr;
    }
    std::strncpy(c->identificador, id.c_str(), kTamIdentificador - 2);
  }
  return lista;
}

// Points the module at another database, runs the query and puts the former path and connection
// state back. The result is true only if both the query and the return succeeded.
bool TModuloDatosOLEDB::ConsultaOtraBase(const char *fichero, const std::function<void()> &consulta) {
  std::error_code ec;
  if (!fichero || !fs::exists(fichero, ec)) return false;
  const std::optional<std::string> anterior =
      hayRutaBaseDatos_ ? std::optional<std::string>(rutaBaseDatos_) : std::nullopt;
  const bool estabaAbierta = ConexionMDB.EstaAbierta();
  // When the module already uses this file, neither the switch nor the restoring happens, and the
  // connection stays as the query leaves it.
  const bool cambia = !anterior || !IgualSinMayusculas(*anterior, fichero);
  bool bien = false;
  if (!cambia || PonBaseDatos(fichero)) {
    try {
      consulta();
      bien = true;
    } catch (const ErrorBaseDatos &) {
      bien = false;
    }
  }
  // Also reached when PonBaseDatos failed, because the module must not be left pointing at the
  // other file.
  if (cambia) {
    DesconectaMDB();
    if (anterior) {
      if (!PonBaseDatos(anterior->c_str())) bien = false;
    } else {
      hayRutaBaseDatos_ = false;
      rutaBaseDatos_.clear();
      ConexionMDB.PonFichero({});
    }
    if (estabaAbierta && !ConectaMDB()) bien = false;
  }
  return bien;
}

int32_t TModuloDatosOLEDB::CuentaProductosBase(const char *fichero) {
  int32_t resultado = -1;
  const bool bien = ConsultaOtraBase(fichero, [&] {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT COUNT(*) AS n FROM PRODUCTOS");
    q.Abre();
    resultado = q.Campo("n").ComoEntero();
  });
  return bien ? resultado : -1;
}

// The test goes one way: every row stored for the plan must be among its products in memory,
// letter case ignored. Products not stored do not matter, and a plan without rows gives true.
bool TModuloDatosOLEDB::CoincidenColocadasPlano(Plano *plano) {
  if (!plano) return false;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?");
    q.AnnadeParametro(plano->identificador);
    const int32_t n = ListaObtenNumElementos(plano->productos);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      const std::string id = q.Campo("IdColocado").ComoTexto();
      bool esta = false;
      for (int32_t i = 1; i <= n && !esta; ++i)
        esta = IgualSinMayusculas(
            static_cast<ProductoColocado *>(ListaObtenElemento(plano->productos, i))->idColocado, id);
      if (!esta) return false;
    }
    return true;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}

// Adds the marker lights of the plan's stairs to referencias as entries that SumaUtilizadosLista
// can count. Called for several plans with one list, it keeps adding to the same entries.
int TModuloDatosOLEDB::AcumulaReferenciasEscalerasPlano(Plano *plano, Lista *referencias) {
  if (!plano || !referencias) return 0;
  const int32_t n = ListaObtenNumElementos(plano->escaleras);
  for (int32_t i = 1; i <= n; ++i) {
    auto *e = static_cast<Escalera *>(ListaObtenElemento(plano->escaleras, i));
    const BaseEscalera *b = e ? e->balizas : nullptr;
    if (!b) continue;
    // A use with a code counts with its code; one without, with the code-less entry of its name.
    ReferenciaCatalogo *entrada = nullptr;
    const int32_t m = ListaObtenNumElementos(referencias);
    for (int32_t j = 1; j <= m && !entrada; ++j) {
      auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(referencias, j));
      if (!r) continue;
      if (b->codigo ? r->Codigos && IgualSinMayusculas(*r->Codigos, *b->codigo)
                    : !r->Codigos && IgualSinMayusculas(r->Referencia, b->referencia.value_or("")))
        entrada = r;
    }
    if (entrada) {
      // Two stairs with 6 and 4 marker lights of one code end as one entry with 10.
      entrada->Utilizados += b->numBalizas;
      continue;
    }
    auto *nueva = new ReferenciaCatalogo();
    nueva->Codigos = b->codigo;
    nueva->Referencia = b->referencia.value_or("");
    nueva->TipoDpOrbel = 4;
    nueva->Utilizados = b->numBalizas;
    ListaAnnade(referencias, nueva);
  }
  return 0;
}

// Returns 1 when a row was added or given a code, 0 when none was needed, and -1 at the first
// failure, which ends the loop.
int TModuloDatosOLEDB::AseguraProductosEscalerasPlano(Plano *plano) {
  if (!plano) return 0;
  int estado = 0;
  const int32_t n = ListaObtenNumElementos(plano->escaleras);
  for (int32_t i = 1; i <= n && estado != -1; ++i) {
    auto *e = static_cast<Escalera *>(ListaObtenElemento(plano->escaleras, i));
    const BaseEscalera *b = e ? e->balizas : nullptr;
    if (!b || !b->referencia) continue;
    const char *nombre = b->referencia->c_str();
    if (!b->codigo) {
      if (ExisteReferenciaProducto(nombre)) continue;
      estado = InsertaProductoMinimo(nullptr, nombre, 4) == MODULO_DATOS_OK ? 1 : -1;
      continue;
    }
    const char *codigo = b->codigo->c_str();
    if (ExisteCodigoProducto(codigo)) continue;
    if (HayReferenciaSinCodigo(nombre))
      estado = PonCodigoReferencia(nombre, codigo) ? 1 : -1;
    else
      estado = InsertaProductoMinimo(codigo, nombre, 4) == MODULO_DATOS_OK ? 1 : -1;
  }
  return estado;
}
