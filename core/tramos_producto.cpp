/*
 * Manages the product runs of a plan: which are selected, which lie in a rectangle or under the
 * pointer, and their creation, copying, editing and deletion in the database. Two program-wide
 * lists hold heap copies of run codes, one for the selection and one for the plan last listed.
 * Most database work is passed to the data module, whose absence is reported by a value of its own
 * in many calls; the rest is queried here, with database errors turned into return values. Adding,
 * copying, deleting or re-referencing runs also sends a notice to reread the catalogue. The
 * polyline geometry at the end needs no database.
 */
#include "core/tramos_producto.h"

#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/referencias_producto.h"
#include "core/uuid.h"
#include "core/vista_plano.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Null until VaciaSeleccionTramosProducto creates it and again after release; an existing but
// empty list is a different state, and AlternaSeleccionTramoProducto adds nothing while it is
// null.
Lista *g_seleccionTramos = nullptr;
Lista *g_tramosPlano = nullptr;

// Answers only equal (0) or different (1), not which comes first, so it serves for searching a
// list and not for sorting one.
int ComparaCodigo(const void *clave, const void *elemento) {
  return IgualSinMayusculas(static_cast<const char *>(clave), static_cast<const char *>(elemento)) ? 0 : 1;
}

// Starting value for minimum searches and the result for a polyline without segments, so it must
// exceed every real pixel distance.
constexpr double kDistanciaInfinita = 100000000.0;
constexpr double kToleranciaPixeles = 15.0;

// Reads the global on each call; callers test it for null before using the connection.
TModuloDatosOLEDB *Modulo() { return ModuloDatosOLEDB; }

// A heap copy of a code as the run lists hold it (38 bytes, zero-filled); null when out of memory.
char *CopiaCodigo(const std::string &codigo) {
  // Every element must be a full kTamCodigoTramoProducto bytes, because
  // ObtenPrimerTramoProductoSeleccionado copies that many whatever the text's length. Copying at
  // most the size minus 2 leaves the zeros of calloc as terminator.
  auto *copia = static_cast<char *>(std::calloc(kTamCodigoTramoProducto, 1));
  if (copia) std::strncpy(copia, codigo.c_str(), kTamCodigoTramoProducto - 2);
  return copia;
}

// A null code writes the empty text; BuscaTramoProductoEnPunto uses that to clear its result
// before searching.
void EscribeCodigo(char destino[kTamCodigoTramoProducto], const char *codigo) {
  std::memset(destino, 0, kTamCodigoTramoProducto);
  if (codigo) std::strncpy(destino, codigo, kTamCodigoTramoProducto - 2);
}

// The codes of a query's first column; nothing when the query cannot be run.
std::optional<std::vector<std::string>> LeeCodigos(const std::string &sql,
                                                   const std::vector<ValorBaseDatos> &parametros) {
  // Failure gives nullopt while a query without rows gives an empty vector, so callers can tell
  // "could not read" from "there are none".
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return std::nullopt;
  try {
    ConsultaBaseDatos q(m->ConexionMDB);
    q.PonSQL(sql);
    for (const ValorBaseDatos &v : parametros) q.AnnadeParametro(v);
    std::vector<std::string> codigos;
    // Rows whose code is NULL are skipped, so the result may be shorter than the row count.
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      if (!q.CampoEn(0).EsNulo()) codigos.push_back(q.CampoEn(0).ComoTexto());
    return codigos;
  } catch (const ErrorBaseDatos &) {
    return std::nullopt;
  }
}

std::optional<std::vector<std::string>> LeeCodigosPlano(const char *idPlano) {
  if (!idPlano) return std::nullopt;
  return LeeCodigos("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {idPlano});
}

// A list of owned code copies; null when out of memory.
Lista *CreaListaCodigos(const std::vector<std::string> &codigos) {
  Lista *lista = ListaCrea();
  if (!lista) return nullptr;
  ListaPonComparador(lista, ComparaCodigo);
  for (const std::string &c : codigos) {
    char *copia = CopiaCodigo(c);
    // The copy is freed here because a failed ListaAnnade has not taken it; the copies already
    // added go with the list, and the caller gets no partial list.
    if (!copia || ListaAnnade(lista, copia) != LISTA_OK) {
      std::free(copia);
      ListaDestruye(lista);
      return nullptr;
    }
  }
  return lista;
}

// Distance from p to the segment a–b (in doubles from integer differences): to the nearer end when
// the foot of the perpendicular falls outside the segment, else the perpendicular distance.
double DistanciaSegmentoPixeles(POINT p, POINT a, POINT b) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t px = int64_t{p.x} - a.x, py = int64_t{p.y} - a.y;
  const int64_t l2 = dx * dx + dy * dy;
  // t is the position of the perpendicular's foot along the segment, 0 at a and 1 at b. With a =
  // (0,0) and b = (10,0), p = (5,3) gives t = 0.5 and distance 3; p = (13,4) gives 1.3, limited to
  // 1, and distance 5 to the end b. A segment of length 0 takes t = 0 and so measures to a,
  // without dividing by 0.
  double t = l2 > 0 ? static_cast<double>(px * dx + py * dy) / static_cast<double>(l2) : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return std::hypot(px - t * static_cast<double>(dx), py - t * static_cast<double>(dy));
}

} // namespace

// Replaces the list instead of emptying it, so a pointer obtained earlier from
// ObtenSeleccionTramosProducto is no longer valid.
void VaciaSeleccionTramosProducto() {
  ListaDestruye(g_seleccionTramos);
  g_seleccionTramos = ListaCrea();
  ListaPonComparador(g_seleccionTramos, ComparaCodigo);
}

void LiberaSeleccionTramosProducto() {
  ListaDestruye(g_seleccionTramos);
  g_seleccionTramos = nullptr;
}

Lista *ObtenSeleccionTramosProducto() { return g_seleccionTramos; }

int32_t ObtenNumTramosProductoSeleccionados() {
  return g_seleccionTramos ? g_seleccionTramos->numElementos : 0;
}

bool EsTramoProductoSeleccionado(const char *codigo) {
  return g_seleccionTramos && codigo && ListaBusca(g_seleccionTramos, codigo) != nullptr;
}

// Returns 1 only when the run ends up selected by this call; 0 covers a run just deselected as
// well as a missing selection list, a null code and lack of memory.
int AlternaSeleccionTramoProducto(const char *codigo) {
  if (!g_seleccionTramos || !codigo) return 0;
  if (EsTramoProductoSeleccionado(codigo)) {
    // Depends on the search just made by EsTramoProductoSeleccionado, which leaves the found
    // element as the list's current one. Another search or move between the two would remove a
    // different run. The removed copy is freed here.
    std::free(ListaBorraActual(g_seleccionTramos));
    return 0;
  }
  char *copia = CopiaCodigo(codigo);
  if (!copia) return 0;
  // New runs go to the front, so the "first selected run" used by the single-run operations is the
  // one selected last.
  if (ListaAnnadeAlPrincipio(g_seleccionTramos, copia) != LISTA_OK) {
    std::free(copia);
    return 0;
  }
  return 1;
}

void ObtenPrimerTramoProductoSeleccionado(char codigo[kTamCodigoTramoProducto]) {
  if (!codigo) return;
  codigo[0] = '\0';
  // With nothing selected the caller gets the empty text, which is how the functions for the
  // selected run recognise that there is none.
  if (ObtenNumTramosProductoSeleccionados() == 0) return;
  std::memcpy(codigo, g_seleccionTramos->primero->elemento, kTamCodigoTramoProducto);
}

int SeleccionaTramosProductoEnRectangulo(const char *idPlano, const double rectangulo[4]) {
  // Creates the selection when there is none yet; an existing one is kept, so the runs found are
  // added to it.
  if (!g_seleccionTramos) VaciaSeleccionTramosProducto();
  if (!g_seleccionTramos || !rectangulo) return -1;
  std::optional<std::vector<std::string>> codigos = LeeCodigosPlano(idPlano);
  if (!codigos) return -1;
  // The test for an already selected run is needed because the toggle would deselect it; it also
  // spares that run's vertex query. Each remaining run costs one query of its own.
  for (const std::string &c : *codigos)
    if (!EsTramoProductoSeleccionado(c.c_str()) && EsTramoProductoEnRectangulo(c.c_str(), rectangulo))
      AlternaSeleccionTramoProducto(c.c_str());
  return 0;
}

int SeleccionaSoloTramosProductoEnRectangulo(const char *idPlano, const double rectangulo[4]) {
  // The old selection is dropped before the plan is read, so it is lost even when the read fails
  // and -1 is returned.
  VaciaSeleccionTramosProducto();
  return SeleccionaTramosProductoEnRectangulo(idPlano, rectangulo);
}

bool EsTramoProductoEnRectangulo(const char *codigo, const double rectangulo[4]) {
  TModuloDatosOLEDB *m = Modulo();
  if (!m || !codigo || !rectangulo) return false;
  // The order is left, top, right, bottom in plan coordinates, where y grows upwards: top must be
  // the larger y. With {0, 10, 20, 0}, a vertex at (5, 10) is inside, since the edges count, and
  // one at (5, 11) is not.
  const double izquierda = rectangulo[0], arriba = rectangulo[1], derecha = rectangulo[2],
               abajo = rectangulo[3];
  try {
    ConsultaBaseDatos q(m->ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY X, Y");
    q.AnnadeParametro(codigo);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      const double x = q.Campo("X").ComoDouble(), y = q.Campo("Y").ComoDouble();
      // One vertex outside settles it: a run that merely crosses the rectangle is not inside. A
      // run without vertex rows passes the test.
      if (x < izquierda || x > derecha || y < abajo || y > arriba) return false;
    }
  } catch (const ErrorBaseDatos &) {
    return false;
  }
  return true;
}

int32_t CuentaTramosProductoPlano(const char *idPlano) {
  TModuloDatosOLEDB *m = Modulo();
  return m ? m->CuentaTramosPlano(idPlano) : MODULO_DATOS_SIN_CONSULTA;
}

Lista *ObtenListaTramosProductoPlano(const char *idPlano) {
  std::optional<std::vector<std::string>> codigos = LeeCodigosPlano(idPlano);
  if (!codigos) return nullptr;
  // The new list is completed before the old one is destroyed, so a failed read or lack of memory
  // leaves the previous list in place. The result stays owned here and is valid until the next
  // successful call or the release; callers must not destroy it.
  Lista *nueva = CreaListaCodigos(*codigos);
  if (!nueva) return nullptr;
  ListaDestruye(g_tramosPlano);
  g_tramosPlano = nueva;
  return g_tramosPlano;
}

void LiberaListaTramosProductoPlano() {
  ListaDestruye(g_tramosPlano);
  g_tramosPlano = nullptr;
}

Lista *ObtenTramosProductoPlanoReferencia(const char *idPlano, const char *codRef, const char *nombreRef) {
  std::optional<std::vector<std::string>> codigos;
  // Plain equality: a null text matches no run.
  if (idPlano && codRef && nombreRef)
    codigos = LeeCodigos(
        "SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ? AND codRef = ? AND nombreRef = ?",
        {idPlano, codRef, nombreRef});
  // This list is not stored here, so the caller has to destroy it. A failed query gives an empty
  // list, as if no run matched; null means lack of memory.
  return CreaListaCodigos(codigos ? *codigos : std::vector<std::string>{});
}

ReferenciaCatalogo *ObtenReferenciaTramoProducto(const char *codigo) {
  TModuloDatosOLEDB *m = Modulo();
  if (!m || !codigo) return nullptr;
  try {
    std::optional<std::string> codRef = m->ObtenCodRefTramo(codigo);
    std::optional<std::string> nombreRef = m->ObtenNombreRefTramo(codigo);
    return BuscaReferencia(codRef, nombreRef);
  } catch (const ErrorBaseDatos &) {
    return nullptr;
  }
}

int ObtenPrimerVerticeTramoProducto(const char *codigo, Punto *punto) {
  TModuloDatosOLEDB *m = Modulo();
  return m ? m->ObtenVerticeTramo(codigo, 0, punto) : MODULO_DATOS_SIN_CONSULTA;
}

// -1.0 stands for "no data module", so it must not be taken for a height.
double ObtenAlturaTramoProducto(const char *codigo) {
  TModuloDatosOLEDB *m = Modulo();
  return m ? m->ObtenAlturaTramo(codigo) : -1.0;
}

// Counts the vertices of the first selected run only; 0 also when nothing is selected or there is
// no module, -1 when the database fails.
int32_t CuentaVerticesTramoProductoSeleccionado() {
  TModuloDatosOLEDB *m = Modulo();
  char codigo[kTamCodigoTramoProducto];
  ObtenPrimerTramoProductoSeleccionado(codigo);
  if (!m || !codigo[0]) return 0;
  try {
    return m->CuentaVerticesTramo(codigo);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

// Without a data module the rectangle is not touched, so the caller must set it to the empty one
// beforehand.
void ObtenLimitesTramosProductoPlano(const char *idPlano, double rectangulo[4]) {
  // A failed read leaves the empty rectangle, which adds nothing to the plan's extents.
  if (TModuloDatosOLEDB *m = Modulo()) (void)m->ObtenLimitesTramosPlano(idPlano, rectangulo);
}

int CreaTramoProducto(char codigo[kTamCodigoTramoProducto], const char *idPlano, const char *codRef,
                      const char *nombreRef, int32_t tipo, int32_t unidades, const char *etiqueta, double z) {
  if (!codigo) return -1;
  // The code is generated before the insertion, so the caller's buffer holds one even when the
  // call fails; the return value tells whether the run exists.
  GeneraUuid(codigo);
  TModuloDatosOLEDB *m = Modulo();
  const int r = m ? m->InsertaTramo(codigo, idPlano, codRef, nombreRef, tipo, unidades, etiqueta, z)
                  : MODULO_DATOS_SIN_CONSULTA;
  EnviaReleeCatalogo();
  return r;
}

int CopiaTramoProducto(const char *codigo, char nuevoCodigo[kTamCodigoTramoProducto], const char *idPlano) {
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return MODULO_DATOS_SIN_CONSULTA;
  const int r = m->CopiaTramo(codigo, nuevoCodigo, idPlano);
  // Only a successful copy sends the notice, unlike creation and deletion, which send it whatever
  // the result.
  if (r == 0) EnviaReleeCatalogo();
  return r;
}

int BorraTramoProducto(const char *idPlano, const char *codigo) {
  TModuloDatosOLEDB *m = Modulo();
  const int r = m ? m->BorraTramos(idPlano, codigo) : MODULO_DATOS_SIN_CONSULTA;
  EnviaReleeCatalogo();
  return r;
}

int BorraTramoProductoSeleccionado(const char *idPlano) {
  char codigo[kTamCodigoTramoProducto];
  ObtenPrimerTramoProductoSeleccionado(codigo);
  // An empty code must not reach BorraTramoProducto: nothing selected means nothing to delete, and
  // that counts as success.
  if (!codigo[0]) return 0;
  return BorraTramoProducto(idPlano, codigo);
}

int ActualizaTramosProducto(const char *, Lista *tramos, const char *codRef, const char *nombreRef,
                            int32_t unidades) {
  TModuloDatosOLEDB *m = Modulo();
  int r = MODULO_DATOS_SIN_CONSULTA;
  if (m) {
    try {
      r = m->ActualizaReferenciaTramos(tramos, codRef, nombreRef, unidades);
    } catch (const ErrorBaseDatos &) {
      r = -1;
    }
  }
  // The caller has already carried the new reference wherever it is shown.
  PonAtiendeMensajesCatalogo(0);
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
  return r;
}

int PonAlturaTramosProducto(Lista *tramos, double z) {
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return MODULO_DATOS_SIN_CONSULTA;
  if (!tramos) return 0;
  const int32_t n = ListaObtenNumElementos(tramos);
  // List positions start at 1. The loop stops at the first failure and returns its code; the runs
  // before it have already been given the new height.
  for (int32_t i = 1; i <= n; ++i) {
    const int r = m->PonAlturaTramo(static_cast<const char *>(ListaObtenElemento(tramos, i)), z);
    if (r != 0) return r;
  }
  return 0;
}

int DesplazaTramosProductoPlano(const char *idPlano, double dx, double dy) {
  // The move must not pass for done when the vertices stayed where they were: the plan's other
  // contents would move away from its runs.
  TModuloDatosOLEDB *m = Modulo();
  return m ? m->DesplazaTramosPlano(idPlano, dx, dy) : 0;
}

int EscalaTramosProductoPlano(const char *idPlano, double factor) {
  TModuloDatosOLEDB *m = Modulo();
  return m ? m->EscalaTramosPlano(idPlano, factor) : MODULO_DATOS_SIN_CONSULTA;
}

int AlineaTramosProductoSeleccionados(double valor, char eje) {
  // Checked before the module, so a wrong axis is reported as such even without a database.
  if (eje != 'X' && eje != 'x' && eje != 'Y' && eje != 'y') return TRAMO_ARGUMENTO_ERRONEO;
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return MODULO_DATOS_SIN_CONSULTA;
  if (!g_seleccionTramos) return 0;
  try {
    return m->AlineaTramos(g_seleccionTramos, eje, valor);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

int BorraUltimoVerticeTramoProducto(const char *codigo, Punto *punto) {
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return MODULO_DATOS_SIN_CONSULTA;
  try {
    // Index -1 asks for the last vertex; the indexes passed to ObtenVerticeTramo start at 0, so
    // after the deletion the new last one is quedan - 1. From 4 vertices, 3 remain and vertex 2 is
    // read.
    const int r = m->BorraVerticeTramo(codigo, -1);
    if (r != 0) return r;
    const int32_t quedan = m->CuentaVerticesTramo(codigo);
    // With no vertices left the point keeps the caller's value and 0 is returned.
    if (quedan > 0 && punto) {
      const int l = m->ObtenVerticeTramo(codigo, quedan - 1, punto);
      if (l != 0) return l;
    }
    return quedan;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}

int BuscaTramoProductoEnPunto(const Plano *plano, Punto punto, char codigo[kTamCodigoTramoProducto]) {
  if (!codigo) return -1;
  EscribeCodigo(codigo, nullptr);
  TModuloDatosOLEDB *m = Modulo();
  if (!m) return MODULO_DATOS_SIN_CONSULTA;
  if (!plano) return -1;
  // Two reads for the whole plan: its run codes in code order, and its vertex rows grouped by
  // code in Orden order, found again by code instead of one query per run.
  std::vector<std::string> codigos;
  std::map<std::string, std::vector<Punto>> vertices;
  try {
    {
      // The inner block ends the first query before the second one is made on the same connection.
      ConsultaBaseDatos q(m->ConexionMDB);
      q.PonSQL("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ? ORDER BY CodTramoProducto");
      q.AnnadeParametro(plano->identificador);
      for (q.Abre(); !q.EsFin(); q.Siguiente()) codigos.push_back(q.CampoEn(0).ComoTexto());
    }
    ConsultaBaseDatos q(m->ConexionMDB);
    q.PonSQL("SELECT * FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto IN "
             "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?) ORDER BY CodTramoProducto, "
             "Orden");
    q.AnnadeParametro(plano->identificador);
    // Keys are upper-cased here and in the search below, so codes that differ only in letter case
    // in the two tables still meet.
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      vertices[AMayusculas(q.Campo("CodTramoProducto").ComoTexto())].push_back(
          {q.Campo("X").ComoDouble(), q.Campo("Y").ComoDouble()});
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  // Distances are measured in screen pixels, so the tolerance feels the same at any zoom.
  const POINT p{PasaXPlanoAPantalla(plano, punto.x), PasaYPlanoAPantalla(plano, punto.y)};
  double mejor = kDistanciaInfinita;
  const std::string *elegido = nullptr;
  std::vector<POINT> pixeles;
  for (const std::string &c : codigos) {
    const auto it = vertices.find(AMayusculas(c));
    if (it == vertices.end()) continue;
    pixeles.clear();
    for (const Punto &v : it->second)
      pixeles.push_back({PasaXPlanoAPantalla(plano, v.x), PasaYPlanoAPantalla(plano, v.y)});
    const double d = DistanciaPuntoPolilineaPixeles(p, pixeles.data(), static_cast<int32_t>(pixeles.size()));
    // Strictly less, so of two runs at the same distance the first in code order wins. A run with
    // one vertex yields kDistanciaInfinita and cannot be chosen. elegido points into codigos,
    // which must not change until the code is written out.
    if (d < mejor) {
      mejor = d;
      elegido = &c;
    }
  }
  // A run exactly 15 pixels away still counts. With none near enough the result is 0 with an empty
  // code, so callers must look at the code as well.
  if (elegido && mejor <= kToleranciaPixeles) EscribeCodigo(codigo, elegido->c_str());
  return 0;
}

double DistanciaPuntoPolilineaPixeles(POINT punto, const POINT *puntos, int32_t n) {
  double minimo = kDistanciaInfinita;
  if (!puntos) return minimo;
  // Starts at 1 because each step takes the segment between a point and the one before; fewer than
  // two points leave the starting value.
  for (int32_t i = 1; i < n; ++i) {
    const double d = DistanciaSegmentoPixeles(punto, puntos[i - 1], puntos[i]);
    if (d < minimo) minimo = d;
  }
  return minimo;
}

double LongitudSegmentoPolilinea(const Punto *puntos, int32_t i) {
  // Reads puntos[i + 1], and the array's size is not known here: the caller must keep i at or
  // below the number of points minus 2.
  if (!puntos || i < 0) return 0.0;
  return std::hypot(puntos[i + 1].x - puntos[i].x, puntos[i + 1].y - puntos[i].y);
}

int PuntoADistanciaPolilinea(const Punto *puntos, int32_t n, double distancia, Punto *punto) {
  if (!puntos || !punto || n < 2) return 1;
  double acumulada = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const double tramo = LongitudSegmentoPolilinea(puntos, i - 1);
    acumulada += tramo;
    // Strictly greater, so a distance equal to the whole length gives 1, not the last point. For
    // distances from 0 up, it also means that a segment of length 0 is not chosen and the division
    // below is by a positive length.
    if (acumulada > distancia) {
      // For (0,0), (3,4), (3,10) and distance 8, the segments measure 5 and 6. The sum passes 8 at
      // the second, t = (8 - 5) / 6 = 0.5, and the point is (3,7).
      const double t = (distancia - (acumulada - tramo)) / tramo;
      *punto = {puntos[i - 1].x + (puntos[i].x - puntos[i - 1].x) * t,
                puntos[i - 1].y + (puntos[i].y - puntos[i - 1].y) * t};
      return 0;
    }
  }
  return 1;
}
