/*
 * Builds the rows of the product budget table from database queries and derives from them what the
 * table shows: order, cell texts, totals and button states. ConstruyeFilasProdPresel does the
 * reading, joining each product with its counts, price, and coverage area; the sorting, summing
 * and formatting functions then work on finished rows. The working catalogue runs through all of
 * it, as it selects the price column, the rows that enter the total and the rows whose data sheet
 * can be seen. Missing values stay empty optionals up to the cell text, so "no price" is never
 * confused with a price of zero.
 */
#include "products_ui/filas_prod_presel.h"

#include "calculation/distancias_cobertura.h"
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Indexed by column number, so the order must follow the COL_ constants; a column added to one has
// to be added to the other at the same place.
constexpr const char *kNombresColumnas[NUM_COLUMNAS_PRODPRESEL] = {
    "UTILIZADOS", "NOUBICADOS", "REFERENCIA", "BMILUMINACION", "BMPRODUCTO",
    "LUMENEMERG", "COBERTURA",  "PRICE",      "TOTAL"};

bool IgualSinCaso(const std::string &a, const std::string &b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A missing column and a null value both give an empty optional, so a query without the field does
// not fail and the caller chooses the default.
std::optional<std::string> Texto(const ConsultaBaseDatos &c, const char *campo) {
  const CampoConsulta *f = c.BuscaCampo(campo);
  if (!f || f->EsNulo()) return std::nullopt;
  return f->ComoTexto();
}

std::optional<double> Numero(const ConsultaBaseDatos &c, const char *campo) {
  const CampoConsulta *f = c.BuscaCampo(campo);
  if (!f || f->EsNulo()) return std::nullopt;
  return f->ComoDouble();
}

// A price: the amount as stored, never the single precision of its column (9.80 read through it
// is 9.7999997, and 99,999 units of it 979,990.22 rather than the 979,990.20 every budget prints).
std::optional<double> Importe(const ConsultaBaseDatos &c, const char *campo) {
  const CampoConsulta *f = c.BuscaCampo(campo);
  if (!f || f->EsNulo()) return std::nullopt;
  return f->ComoImporte();
}

// One count row of a plan: its count, name and code; each adds at most once.
struct Cuenta {
  double cantidad = 0.0;
  std::optional<std::string> nombre, codigo;
  bool usada = false;
};

// Walks the query to its end, so it can be read this way only once. A closed query gives no
// counts, which makes every later search in them yield 0, and a null count reads as 0.
std::vector<Cuenta> LeeCuentas(ConsultaBaseDatos &c, const char *campoCantidad) {
  std::vector<Cuenta> cuentas;
  if (!c.EstaAbierta()) return cuentas;
  for (; !c.EsFin(); c.Siguiente())
    cuentas.push_back(
        {Numero(c, campoCantidad).value_or(0.0), Texto(c, "nombreRef"), Texto(c, "codRef"), false});
  return cuentas;
}

// With codes the row whose code equals them; without, the first row of that name and no code.
double TomaCuenta(std::vector<Cuenta> &cuentas, const std::optional<std::string> &codigos,
                  const std::string &nombre) {
  // Example: with the rows 4 of name A with code X and 3 of name A without code, a product with
  // code x takes 4 and a codeless product "a" takes 3. A codeless product never takes a row that
  // has a code, even under the same name, and asking again for either gives 0 because the row is
  // marked as used.
  for (Cuenta &c : cuentas) {
    if (c.usada) continue;
    const bool coincide = codigos ? (c.codigo && IgualSinCaso(*c.codigo, *codigos))
                                  : (!c.codigo && c.nombre && IgualSinCaso(*c.nombre, nombre));
    if (coincide) {
      c.usada = true;
      return c.cantidad;
    }
  }
  return 0.0;
}

bool EsCatalogoTrabajoEsp() {
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  return trabajo && strcasecmp(trabajo, "ESP_000") == 0;
}

// Reads the key as ClaveCoberturaProdPresel makes it: empty stands for the project's objective,
// anything else for the current plan's. Null when there is no project to ask.
const ObjetivoIluminacion *ObjetivoEnUso(const std::string &clave) {
  if (!clave.empty()) return ObtenObjetivoPlanoActual();
  const Proyecto *proyecto = ObtenProyecto();
  return proyecto ? proyecto->objetivo : nullptr;
}

int Compara(const FilaProdPresel &a, const FilaProdPresel &b, int columna) {
  auto numeros = [](const std::optional<double> &x, const std::optional<double> &y) {
    // A missing value sorts before a present one and two missing values are equal: empty against 5
    // gives -1, 5 against empty gives 1.
    if (!x || !y) return (x ? 1 : 0) - (y ? 1 : 0);
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
  };
  auto textos = [](const std::optional<std::string> &x, const std::optional<std::string> &y) {
    if (!x || !y) return (x ? 1 : 0) - (y ? 1 : 0);
    const int r = strcasecmp(x->c_str(), y->c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  };
  switch (columna) {
  case COL_UTILIZADOS: return numeros(a.utilizados, b.utilizados);
  case COL_NOUBICADOS: return numeros(a.noUbicados, b.noUbicados);
  case COL_REFERENCIA: return textos(a.referencia, b.referencia);
  case COL_LUMENEMERG: return numeros(a.lumenEmerg, b.lumenEmerg);
  case COL_COBERTURA: return numeros(a.cobertura, b.cobertura);
  case COL_PRICE: return numeros(a.precio, b.precio);
  case COL_TOTAL: return numeros(a.total, b.total);
  // Columns without a comparable value make all rows equal, so the stable sort leaves them in the
  // order they were read.
  default: return 0;
  }
}

} // namespace

const char *NombreColumnaProdPresel(int columna) {
  return columna >= 0 && columna < NUM_COLUMNAS_PRODPRESEL ? kNombresColumnas[columna] : "";
}

int BuscaColumnaProdPresel(const std::string &nombre) {
  for (int i = 0; i < NUM_COLUMNAS_PRODPRESEL; ++i)
    if (IgualSinCaso(nombre, kNombresColumnas[i])) return i;
  return -1;
}

// The plan of the configuration goes before the current plan. With coberturaPlano off, or with no
// plan at all, the key is empty, which ObjetivoEnUso takes as the project's objective.
std::string ClaveCoberturaProdPresel(const ConfiguracionProdPresel &configuracion) {
  if (!configuracion.coberturaPlano) return {};
  if (!configuracion.idPlano.empty()) return configuracion.idPlano;
  const Plano *plano = ObtenPlanoActual();
  return plano ? std::string(plano->identificador) : std::string();
}

int32_t CuentaBalizasEscalerasReferencia(const char *idPlano, const char *codigos, const char *nombre) {
  const Plano *plano = ObtenPlanoActual();
  // Stairs are counted only on the current plan. For another plan the answer is -1, "not known
  // here", as distinct from 0, "none"; the caller must not add it.
  if (!idPlano || !plano || strcasecmp(plano->identificador, idPlano) != 0) return -1;
  int32_t total = 0;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) {
    const BaseEscalera *b = e->balizas;
    if (!b) continue;
    const bool coincide =
        codigos ? (b->codigo && strcasecmp(b->codigo->c_str(), codigos) == 0)
                : (!b->codigo && b->referencia && nombre && strcasecmp(b->referencia->c_str(), nombre) == 0);
    // Adds beacons, not stairs: matching stairs with 3, 0 and 4 beacons give 7.
    if (coincide && b->numBalizas > 0) total += b->numBalizas;
  }
  return total;
}

std::vector<FilaProdPresel> ConstruyeFilasProdPresel(const ConfiguracionProdPresel &configuracion) {
  std::vector<FilaProdPresel> filas;
  if (!ModuloDatosOLEDB) return filas;
  const std::string clave = ClaveCoberturaProdPresel(configuracion);
  const bool conPlano = !configuracion.idPlano.empty();
  // The row list lives outside the try block, so the rows finished before a database error are
  // still returned.
  try {
    ConexionBaseDatos &conexion = ModuloDatosOLEDB->ConexionMDB;
    conexion.Abre();
    ConsultaBaseDatos productos(conexion), colocados(conexion), tramos(conexion);
    (void)ModuloDatosOLEDB->ListaProductosPresupuesto(productos, colocados, configuracion.idPlano.c_str(),
                                                      configuracion.soloUbicables, configuracion.balizas,
                                                      configuracion.luminarias, configuracion.filtrar,
                                                      tramos); // always 0
    // The counts are loaded whole before the products are walked, because each product searches
    // them from the beginning and uses up the row it matches.
    std::vector<Cuenta> cuentasColocados = LeeCuentas(colocados, "USADOS");
    std::vector<Cuenta> cuentasTramos = LeeCuentas(tramos, "usadas");
    const bool esp = EsCatalogoTrabajoEsp();
    for (; !productos.EsFin(); productos.Siguiente()) {
      FilaProdPresel f;
      f.referencia = Texto(productos, "REFERENCIA").value_or(std::string());
      f.codigos = Texto(productos, "CODIGOS");
      f.lumenEmerg = Numero(productos, "LUMENEMERG");
      f.precio = Importe(productos, esp ? "PRECIO" : "PRICE");
      f.tipo = Numero(productos, "TIPODPORBEL");
      f.catalogo = Texto(productos, "CATALOGO");
      const char *codigos = f.codigos ? f.codigos->c_str() : nullptr;
      // Three-valued: 0, 1 and 2 become NO, SI and SINO, and both 1 and 2 have a coverage area to
      // calculate.
      const int calculable = EsReferenciaCalculable(codigos, f.referencia.c_str());
      if (calculable == 0) f.calculable = "NO";
      if (calculable == 1) f.calculable = "SI";
      if (calculable == 2) f.calculable = "SINO";
      if (calculable == 1 || calculable == 2) {
        std::optional<std::string> c = f.codigos, n = f.referencia;
        f.cobertura = CalculaAreaCoberturaReferencia(BuscaReferencia(c, n), clave.c_str());
      } else {
        // Marks a reference that has no coverage, shown as "--"; an empty optional would show as a
        // blank cell.
        f.cobertura = -1.0;
      }
      if (conPlano) {
        // For one plan the units in use are added up here: 4 placed, 2 in sections and 3 stair
        // beacons give 9. The -1 for a plan that is not the current one is left out by the test
        // below.
        double usados = TomaCuenta(cuentasColocados, f.codigos, f.referencia) +
                        TomaCuenta(cuentasTramos, f.codigos, f.referencia);
        const int32_t balizas =
            CuentaBalizasEscalerasReferencia(configuracion.idPlano.c_str(), codigos, f.referencia.c_str());
        if (balizas >= 0) usados += balizas;
        f.utilizados = std::trunc(usados);
        // Within a single plan there are no unplaced units; only the query without a plan brings
        // that figure.
        f.noUbicados = 0.0;
      } else {
        f.utilizados = Numero(productos, "UTILIZADOS").value_or(0.0);
        f.noUbicados = Numero(productos, "NOUBICADOS").value_or(0.0);
      }
      // Needs utilizados to be final. Only units in use are charged, not unplaced ones, and a
      // product without a price keeps an empty total.
      if (f.precio) f.total = *f.precio * f.utilizados;
      filas.push_back(std::move(f));
    }
  } catch (const ErrorBaseDatos &) {
    // The data module reports its own failures; the grid shows what it could read.
  }
  return filas;
}

std::vector<const FilaProdPresel *> FilasVisiblesProdPresel(const std::vector<FilaProdPresel> &filas,
                                                            bool ocultarNoUtilizados, int columnaOrden,
                                                            bool ascendente) {
  // Holds pointers into the caller's vector, so that vector must outlive the result and must not
  // grow or be reordered while it is in use.
  std::vector<const FilaProdPresel *> visibles;
  for (const FilaProdPresel &f : filas)
    if (!ocultarNoUtilizados || f.utilizados > 0) visibles.push_back(&f);
  std::stable_sort(visibles.begin(), visibles.end(), [&](const FilaProdPresel *a, const FilaProdPresel *b) {
    const int r = Compara(*a, *b, columnaOrden);
    // Descending order tests r > 0 and does not negate the ascending test: equal rows must compare
    // false both ways, or the sort's ordering rule would be broken.
    return ascendente ? r < 0 : r > 0;
  });
  return visibles;
}

bool EsFilaCatalogoTrabajo(const FilaProdPresel &fila) {
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  // When the working catalogue is not a new one, rows are not told apart and every row counts as
  // its own. Otherwise a row without a catalogue name does not belong to it.
  if (!EsCatalogoNuevo(trabajo)) return true;
  return fila.catalogo && strcasecmp(fila.catalogo->c_str(), trabajo) == 0;
}

bool EsFilaOtroCatalogo(const FilaProdPresel &fila) {
  return EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()) && !EsFilaCatalogoTrabajo(fila);
}

double CalculaPrecioTotalFilas(const std::vector<FilaProdPresel> &filas) {
  if (!TienePreciosCatalogo()) return 0.0;
  double total = 0.0;
  for (const FilaProdPresel &f : filas)
    if (f.total && EsFilaCatalogoTrabajo(f)) total += *f.total;
  return total;
}

bool HayReferenciasOtroCatalogoFilas(const std::vector<FilaProdPresel> &filas) {
  // An empty table answers false at once; otherwise the general question at the end could answer
  // true with no row to show for it.
  if (filas.empty()) return false;
  if (EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()))
    return std::any_of(filas.begin(), filas.end(),
                       [](const FilaProdPresel &f) { return EsFilaOtroCatalogo(f); });
  return HayReferenciasOtrosCatalogos();
}

EstadoBotonesProdPresel CalculaEstadoBotonesProdPresel(const FilaProdPresel *fila, bool exigeDisponible) {
  EstadoBotonesProdPresel e;
  // With no row selected the buttons keep the defaults of the structure.
  if (!fila) return e;
  const char *codigos = fila->codigos ? fila->codigos->c_str() : nullptr;
  const char *nombre = fila->referencia.c_str();
  // A missing type becomes -1, which matches none of the types tested below.
  const int tipo = fila->tipo ? static_cast<int>(*fila->tipo) : -1;
  e.ubicar = EsReferenciaLuminosa(codigos, nombre);
  // Types 1 and 2 can always change quantity, type 4 only with unplaced units. Rows built for one
  // plan have noUbicados 0, so type 4 cannot change there.
  e.modifCantidad = tipo == 1 || tipo == 2 || (tipo == 4 && fila->noUbicados > 0);
  e.sustituir = fila->utilizados != 0;
  e.verCobertura = EsReferenciaCalculable(codigos, nombre) != 0;
  // Availability of the catalogue is asked only when the caller demands it and the row belongs to
  // the working catalogue.
  e.verFicha = EsFilaCatalogoTrabajo(*fila) && (!exigeDisponible || EsCatalogoDisponible());
  e.imprimirFicha = e.verFicha;
  e.actualizarDatos = EsCatalogoNuevo(ObtenNombreCatalogoTrabajo());
  e.borrarProd = true;
  e.borrarNoUsadas = true;
  return e;
}

// Gives a number mask and not a number: 2 decimals make "0.00".
std::string FormatoPrecioProdPresel(uint16_t decimales) { return "0." + std::string(decimales, '0'); }
std::string FormatoTotalProdPresel(uint16_t decimales) { return FormatoPrecioProdPresel(decimales); }

std::string TextoImporteProdPresel(double importe) {
  return FormateaC("%.*lf", static_cast<int>(ObtenDecimalesCatalogo()), importe);
}

std::string TextoCeldaProdPresel(const FilaProdPresel &fila, int columna) {
  switch (columna) {
  case COL_UTILIZADOS: return FormateaC("%.0lf", fila.utilizados);
  case COL_NOUBICADOS: return FormateaC("%.0lf", fila.noUbicados);
  case COL_REFERENCIA: return fila.referencia;
  case COL_LUMENEMERG: {
    // "####.#": at most one decimal, none when it is zero, no leading zero.
    if (!fila.lumenEmerg) return {};
    // Examples: 250 gives "250.0" and then "250"; 12.34 gives "12.3"; 0.5 gives ".5"; 0.04 rounds
    // to "0.0", becomes "0" and shows as blank. The zero test must come before the leading zero is
    // removed.
    std::string t = FormateaC("%.1lf", *fila.lumenEmerg);
    if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    if (t == "0") return {};
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    return t;
  }
  case COL_COBERTURA:
    if (!fila.cobertura) return {};
    // An exact comparison is enough, because ConstruyeFilasProdPresel stores this very literal as
    // the mark.
    if (*fila.cobertura == -1.0) return "--";
    return FormateaC("%.2lf", *fila.cobertura);
  // Money shows one way everywhere: with the currency's decimals, as the footer's total does.
  case COL_PRICE: return fila.precio ? TextoImporteProdPresel(*fila.precio) : std::string();
  case COL_TOTAL: return fila.total ? TextoImporteProdPresel(*fila.total) : std::string();
  default: return {};
  }
}

std::string TextoPrecioTotal(double total) {
  // Without catalogue prices a fixed text takes the place of the amount, so the 0.0 from
  // CalculaPrecioTotalFilas is not shown as a real total.
  if (!TienePreciosCatalogo()) return TextoCadena(259);
  const char *moneda = ObtenMonedaCatalogo();
  return TextoImporteProdPresel(total) + " " + SimboloMoneda(moneda ? moneda : "");
}

// String 934 is itself the format, so its text must keep one conversion for a double. Without an
// objective the figure shown is 0.0.
std::string TituloCoberturaProdPresel(const std::string &claveCobertura) {
  const ObjetivoIluminacion *objetivo = ObjetivoEnUso(claveCobertura);
  // With a decimal point, as the column's figures and every other figure of the table.
  return FormateaC(TextoCadena(934), objetivo ? objetivo->minimoRecorridos : 0.0);
}
