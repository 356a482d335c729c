// The products table PRODUCTOS: loading the program-wide reference list with its set elements,
// look-ups, code changes and the deduction of a legacy catalogue name from the prices.
#include "core/gestor_productos.h"
#include "core/textos.h"
#include "core/ini_programa.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"
#include "database/transaccion_mdb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cmath>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {
// These readers give a NULL column a default chosen by the caller, so that "not filled in" can be
// told from a stored 0 where the default is -1.
double DoubleO(const ConsultaBaseDatos &q, const char *columna, double porDefecto) {
  const CampoConsulta &c = q.Campo(columna);
  return c.EsNulo() ? porDefecto : c.ComoDouble();
}
int32_t EnteroO(const ConsultaBaseDatos &q, const char *columna, int32_t porDefecto) {
  const CampoConsulta &c = q.Campo(columna);
  return c.EsNulo() ? porDefecto : c.ComoEntero();
}
// Keeps NULL apart from an empty text, a difference that the searches by code rely on.
std::optional<std::string> TextoO(const ConsultaBaseDatos &q, const char *columna) {
  const CampoConsulta &c = q.Campo(columna);
  if (c.EsNulo()) return std::nullopt;
  return c.ComoTexto();
}
// A number column read as a whole number with its fraction dropped.
int32_t TruncaO(const ConsultaBaseDatos &q, const char *columna, int32_t porDefecto) {
  // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2. NULL gives the default.
  const CampoConsulta &c = q.Campo(columna);
  if (c.EsNulo()) return porDefecto;
  const double d = std::trunc(c.ComoDouble());
  // The range is tested before the cast, because converting a double that does not fit an int32_t
  // is undefined in C++. Written as a negation, the test also rejects NaN, for which both
  // comparisons are false. A stored 3000000000 throws, for example.
  if (!(d >= INT32_MIN && d <= INT32_MAX))
    throw ErrorBaseDatos(std::string("valor fuera de rango: ") + columna);
  return static_cast<int32_t>(d);
}
} // namespace

// Builds the list of elements of one set. The caller owns the list, and CargaReferencias hangs it
// on its reference. A code without rows gives an empty list, not null; null is for a null code or
// a list that could not be made.
Lista *TModuloDatosOLEDB::CargaElementosReferencia(const char *codigo) {
  if (!codigo) return nullptr;
  Lista *lista = ListaCrea();
  if (!lista) return nullptr;
  ListaPonDestructor(lista, LiberaElementoConjunto);
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT * FROM CAT_ELEMENTOS WHERE CodConjunto = ?");
    q.AnnadeParametro(codigo);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      auto *e = new ElementoConjunto();
      // The element joins the list while still empty. From then on the list owns it, so an error
      // thrown by one of the reads below frees it together with the list; only a refused element
      // has to be deleted here.
      if (ListaAnnade(lista, e) != LISTA_OK) {
        delete e;
        break;
      }
      e->CaraElto = TruncaO(q, "CaraElto", -1);
      e->CodArticulo = TextoO(q, "CodArticulo");
      e->CodElto = TruncaO(q, "CodElto", -1);
      e->EsCaraEltoFija = q.Campo("EsCaraEltoFija").ComoBool() ? 1 : 0;
      e->RefArticulo = TextoO(q, "RefArticulo");
      e->TipoElto = TextoO(q, "TipoElto");
      // Worked out last, because the function receives the element itself and should see its other
      // fields already filled.
      e->EsArticuloPrincipal = EsArticuloPrincipalElemento(codigo, e) ? 1 : 0;
    }
  } catch (...) {
    ListaDestruye(lista);
    throw;
  }
  return lista;
}

// Rebuilds the program's reference list from PRODUCTOS. It returns -1 when a list could not be
// made or filled, and otherwise the result of CargaFichasRotulos, or 0 without a database.
// Database errors are thrown, not returned. Pointers into the former list are no longer valid
// after a successful load.
int TModuloDatosOLEDB::CargaReferencias() {
  std::error_code ec;
  // Without a database file the program gets an empty list instead of none. The error_code
  // overload keeps exists from throwing on a path that cannot be examined; such a path counts as
  // absent.
  if (!hayRutaBaseDatos_ || !fs::exists(rutaBaseDatos_, ec)) {
    Lista *vacia = ListaCrea();
    if (!vacia) return -1;
    ListaPonDestructor(vacia, LiberaReferenciaCatalogo);
    ReferenciasPreciosMezclados = false;
    PonListaReferencias(vacia); // releases the previous list
    return 0;
  }

  // The rows are read into a list of their own, which replaces the program's references only
  // once the whole table has been read: a database error part-way keeps the references loaded
  // before, and frees what was read so far.
  std::unique_ptr<Lista, void (*)(Lista *)> lista(ListaCrea(), [](Lista *l) { ListaDestruye(l); });
  if (!lista) return -1;
  ListaPonDestructor(lista.get(), LiberaReferenciaCatalogo);
  // Kept in a local until the end, like the list, so that a failed load does not leave the new
  // flag beside the old references.
  bool preciosMezclados = false;

  ConsultaBaseDatos q(ConexionMDB);
  PreparaConsultaProductos(q);
  q.Abre();
  enum class ColumnaPrecio {
    SinElegir,
    Price,
    Precio
  } columna = ColumnaPrecio::SinElegir;
  bool hayAnterior = false, anteriorConPrecio = false;
  for (; !q.EsFin(); q.Siguiente()) {
    // The record frees itself if a read throws or the list refuses it. Its deleter is the one the
    // list uses, so elements already attached go with it.
    std::unique_ptr<ReferenciaCatalogo, void (*)(void *)> registro(new ReferenciaCatalogo(),
                                                                  LiberaReferenciaCatalogo);
    ReferenciaCatalogo *r = registro.get();
    r->Referencia = q.Campo("Referencia").ComoTexto();
    r->Lumenemerg = DoubleO(q, "Lumenemerg", -1.0);
    r->LT = DoubleO(q, "LT", -1.0);
    r->LumenP = DoubleO(q, "LumenP", -1.0);
    r->LTP = DoubleO(q, "LTP", -1.0);
    // A missing catalogue name becomes a single space, the very value that the choice of price
    // column below tests for.
    r->Catalogo = TextoO(q, "Catalogo").value_or(" ");
    // For example, a first row with no catalogue, a NULL Price and a Precio of 1500 selects
    // Precio, and the following rows are then read from Precio even if they do have a Price. A
    // first row with a catalogue name selects Price whatever the two columns hold.
    if (columna == ColumnaPrecio::SinElegir) {
      // Chosen on the first row for the whole table: databases made before catalogues had names
      // kept their prices in Precio.
      if (!IgualSinMayusculas(r->Catalogo, " "))
        columna = ColumnaPrecio::Price;
      else if (q.Campo("Price").EsNulo() && q.Campo("Precio").ComoDouble() != 0.0)
        columna = ColumnaPrecio::Precio;
      else
        columna = ColumnaPrecio::Price;
    }
    // Money is summed and printed: read as stored, never in a SINGLE column's precision.
    r->PrecioReferencia = q.Campo(columna == ColumnaPrecio::Precio ? "Precio" : "Price").ComoImporte();
    r->FichNarel = TextoO(q, "FichNarel");
    r->FichNarelP = TextoO(q, "FichNarelP");
    r->Codigos = TextoO(q, "Codigos");
    r->Utilizados = q.Campo("Utilizados").ComoEntero();
    r->EnPared = IgualSinMayusculas(q.Campo("Colocacion").ComoTexto(), "PARED") ? 1 : 0;
    // The defaults of these two factors differ: a missing FactorFlujoAccRotulo becomes -1, while a
    // missing FactorFlujoAccNoRotulo becomes 1, which leaves a product unchanged.
    r->FactorFlujoAccRotulo = DoubleO(q, "FactorFlujoAccRotulo", -1.0);
    r->FactorFlujoAccNoRotulo = DoubleO(q, "FactorFlujoAccNoRotulo", 1.0);
    r->Fabricante = TextoO(q, "Fabricante").value_or(" ");
    r->TipoDpOrbel = static_cast<int16_t>(EnteroO(q, "TipoDpOrbel", 0));
    r->CodProd = EnteroO(q, "CodProd", 0);
    r->NumRotulos = EnteroO(q, "NumRotulos", -1);
    r->NoUbicados = q.Campo("NoUbicados").ComoEntero();
    r->PosiblePosicionRotulo = EnteroO(q, "PosiblePosicionRotulo", -1);
    r->ObligadaPosicionRotuloEmerg = EnteroO(q, "ObligadaPosicionRotuloEmerg", -1);
    r->ObligadaPosicionRotuloPRed = EnteroO(q, "ObligadaPosicionRotuloPRed", -1);
    r->FactorIntensidadAccRotulo = DoubleO(q, "FactorIntensidadAccRotulo", -1.0);
    r->GiroMedidasBeta = DoubleO(q, "GiroMedidasBeta", 0.0);
    r->GiroMedidasPhy = DoubleO(q, "GiroMedidasPhy", 0.0);
    r->GiroMedidasTheta = DoubleO(q, "GiroMedidasTheta", 0.0);
    r->DistanciaAmarreEmision = DoubleO(q, "DistanciaAmarreEmision", 0.0);
    // Elements are looked up by code, so a reference without one keeps no element list. This runs
    // a second query while the outer one is still open.
    if (r->Codigos) r->Elementos = CargaElementosReferencia(r->Codigos->c_str());
    if (ListaAnnade(lista.get(), r) != LISTA_OK) return -1;
    // Must follow the successful ListaAnnade: releasing earlier would leak a refused record, and
    // not releasing would free it twice. The raw pointer r stays valid for the lines below.
    registro.release(); // the list owns it now
    const bool conPrecio = r->PrecioReferencia != 0.0;
    // Comparing neighbours is enough, since a table that mixes priced and unpriced rows must
    // change from one to the other somewhere. Prices 10, 12, 0 set the flag at the third row; 10,
    // 12, 15 never do.
    if (hayAnterior && conPrecio != anteriorConPrecio) preciosMezclados = true;
    hayAnterior = true;
    anteriorConPrecio = conPrecio;
  }
  q.Cierra();
  ReferenciasPreciosMezclados = preciosMezclados;
  // The list is handed over before CargaFichasRotulos runs, so that function finds the new
  // references in place.
  PonListaReferencias(lista.release()); // releases the previous list
  return CargaFichasRotulos();
}

// A null name is simply not found. Database errors are thrown to the caller, as in the other two
// existence checks of this table.
bool TModuloDatosOLEDB::ExisteReferenciaProducto(const char *nombre) {
  if (!nombre) return false;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT CodProd FROM PRODUCTOS WHERE Referencia = ?");
  q.AnnadeParametro(nombre);
  q.Abre();
  return !q.EsFin();
}

bool TModuloDatosOLEDB::ExisteCodigoProducto(const char *codigo) {
  if (!codigo) return false;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT CodProd FROM PRODUCTOS WHERE Codigos = ?");
  q.AnnadeParametro(codigo);
  q.Abre();
  return !q.EsFin();
}

// Gives a code to a reference that has none; a code already stored is never overwritten, because
// the WHERE asks for NULL. True means that the statement ran without an error, not that a row
// matched.
bool TModuloDatosOLEDB::PonCodigoReferencia(const char *nombre, const char *codigo) {
  if (!nombre || !codigo) return false;
  bool ok = true;
  try {
    ConexionMDB.Ejecuta(
        "UPDATE PRODUCTOS SET Codigos = ?, Catalogo = NULL WHERE Referencia = ? AND Codigos IS NULL",
        {codigo, nombre});
  } catch (const ErrorBaseDatos &) {
    ok = false;
  }
  // The loaded list is refreshed even after a failed update. An error thrown by this reload is not
  // caught here.
  CargaReferencias();
  return ok;
}

// Only the first row decides, with Price looked at before Precio. The user's settings are
// consulted only when the table has no rows at all.
std::string TModuloDatosOLEDB::DeduceCatalogoPorPrecios() {
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT Precio, Price FROM PRODUCTOS");
  q.Abre();
  if (!q.EsFin()) {
    if (!q.Campo("Price").EsNulo() && q.Campo("Price").ComoEntero() != 0) return "EUR_000";
    if (!q.Campo("Precio").EsNulo() && q.Campo("Precio").ComoEntero() != 0) return "ESP_000";
    return "XXX_000";
  }
  std::string valor = "NO";
  // A missing settings object or an empty entry both count as "NO". The comparison ignores case,
  // so "si" also selects the first name.
  if (const GestorFichConfig *ini = ObtenIniUsuario()) {
    valor = ini->LeeValor("QORVE", "PRECIOSENCATALOGO", 11);
    if (valor.empty()) valor = "NO";
  }
  return IgualSinMayusculas(valor, "SI") ? "EUR_000" : "XXX_000";
}

// Adds a PRODUCTOS row from the data of a placed product and reloads the references. False means
// that the insert or the reload failed; in the second case the row may already be stored.
bool TModuloDatosOLEDB::InsertaProductoLuminaria(const ProductoColocado *l) {
  if (!l) return false;
  bool ok = true;
  try {
    ConexionMDB.IniciaTransaccion();
    // The counter Utilizados starts at 0, because InsertaLuminariaColocada adds the use when the
    // placed row is written. A product without possible faces is stored with 0 signs, whatever its
    // record says.
    ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOS (Utilizados, Referencia, TipoDpOrbel, Codigos, NoUbicados, NumRotulos, "
        "PosiblePosicionRotulo, ObligadaPosicionRotuloEmerg, ObligadaPosicionRotuloPRed) "
        "VALUES (0, ?, ?, ?, 0, ?, ?, ?, ?)",
        {TextoONulo(l->referencia), static_cast<int>(l->tipo), TextoONulo(l->codigoReferencia),
         l->carasPosibles != 0 ? static_cast<int>(l->numRotulos) : 0, static_cast<int>(l->carasPosibles),
         static_cast<int>(l->carasObligadasEmergencia), static_cast<int>(l->carasObligadasSegunda)});
    ConexionMDB.ConfirmaTransaccion();
  } catch (const ErrorBaseDatos &) {
    AnulaTransaccionMDB(ConexionMDB);
    ok = false;
  }
  // The new row must be findable by its reference at once, whatever happened to the insert.
  try {
    if (CargaReferencias() < 0) ok = false;
  } catch (const ErrorBaseDatos &) {
    ok = false;
  }
  return ok;
}

// Its condition is the one in the UPDATE of PonCodigoReferencia, so a true here means that the
// update has a row to fill.
bool TModuloDatosOLEDB::HayReferenciaSinCodigo(const char *nombre) {
  if (!nombre) return false;
  ConsultaBaseDatos q(ConexionMDB);
  q.PonSQL("SELECT CodProd FROM PRODUCTOS WHERE Referencia = ? AND Codigos IS NULL");
  q.AnnadeParametro(nombre);
  q.Abre();
  return !q.EsFin();
}

// Makes sure that the products of the project have a row in PRODUCTOS. Returns 0 when there was
// nothing to add, which includes a project without a product list.
int TModuloDatosOLEDB::GuardaProductosProyecto(Proyecto *proyecto) {
  if (!proyecto) return -1;
  Lista *lista = proyecto->productos;
  if (!lista) return 0;
  int veredicto = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(lista)) {
    const char *nombre = TextoONulo(p->referencia);
    // A product without a code can be recognised only by its reference. A missing reference gives
    // a null name, which the check reports as not found, so the product is inserted.
    if (!p->codigoReferencia) {
      if (!ExisteReferenciaProducto(nombre)) veredicto = InsertaProductoLuminaria(p) ? 1 : -1;
      continue;
    }
    const char *codigo = p->codigoReferencia->c_str();
    if (ExisteCodigoProducto(codigo)) continue;
    // An existing row with the same reference but no code is completed instead of duplicated. A
    // new row is added only when there is none to complete.
    const bool ok =
        HayReferenciaSinCodigo(nombre) ? PonCodigoReferencia(nombre, codigo) : InsertaProductoLuminaria(p);
    veredicto = ok ? 1 : -1;
  }
  return veredicto;
}

// Works in the opposite direction to GuardaProductosProyecto: the table is the authority and the
// project's records are corrected from it. Returns 1 if some record changed, 0 if none did and -1
// without a project or product list.
int TModuloDatosOLEDB::ActualizaProductosProyecto(Proyecto *proyecto) {
  if (!proyecto || !proyecto->productos) return -1;
  struct Fila {
    std::optional<std::string> codigo;
    std::optional<std::string> referencia;
    int32_t tipo;
  };
  // The table is read once into memory and the query closed by the inner block, so the records are
  // matched without a query for each product.
  std::vector<Fila> filas;
  {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT codigos, Referencia, TipoDpOrbel FROM productos");
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      filas.push_back({TextoO(q, "Codigos"), TextoO(q, "Referencia"), q.Campo("TipoDpOrbel").ComoEntero()});
  }
  int resultado = 0;
  Lista *lista = proyecto->productos;
  for (ProductoColocado *p : Elementos<ProductoColocado>(lista)) {
    const Fila *f = nullptr;
    // The first matching row wins. A product with a code is matched by code alone, with no second
    // try by reference; one without a code is matched by reference. Case is ignored in both.
    for (const Fila &c : filas) {
      if (p->codigoReferencia
              ? (c.codigo && IgualSinMayusculas(*c.codigo, *p->codigoReferencia))
              : (p->referencia && c.referencia && IgualSinMayusculas(*c.referencia, *p->referencia))) {
        f = &c;
        break;
      }
    }
    // A product unknown to the table keeps its data as it is.
    if (!f) continue;
    // The half that was not used for the match is the one corrected: found by code, the product
    // takes the row's reference, which may be none; found by reference, it takes the row's code if
    // there is one.
    if (p->codigoReferencia) {
      if (!IgualSinMayusculas(f->referencia.value_or(""), p->referencia.value_or(""))) {
        p->referencia = f->referencia;
        resultado = 1;
      }
    } else if (f->codigo) {
      p->codigoReferencia = f->codigo;
      resultado = 1;
    }
    // The type is compared in 32 bits and then stored in the record's 16.
    if (f->tipo != static_cast<int32_t>(p->tipo)) {
      p->tipo = static_cast<uint16_t>(f->tipo);
      resultado = 1;
    }
  }
  return resultado;
}
