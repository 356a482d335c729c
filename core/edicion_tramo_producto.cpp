/*
 * Keeps the one product run being edited: its code, its vertices read through the database module,
 * and the vertex the user has picked. An edit starts by taking the code of the selected run, then
 * loads the vertices, since picking and inserting work on the loaded list. Moves, insertions and
 * deletions go to the database first and reach the state held here only when it answers 0. Callers
 * get pointers into that state, so a later load, release or change of selection can invalidate
 * them.
 */
#include "core/edicion_tramo_producto.h"

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/texto_nombrado.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"
#include "platform/ventanas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct EdicionTramoProducto {
  char codigo[kTamCodigoTramoProducto] = {};
  // Count last read from the database; it can be set while `vertices` is still empty, as counting
  // does not load them.
  int32_t numVertices = 0;
  std::vector<Punto> vertices;
  bool hayVertices = false;
  // Means something only while `seleccionado` holds a value: a failed pick clears the point but
  // leaves the old index here.
  int32_t indiceSeleccionado = 0;
  // A copy of the vertex, not a pointer into `vertices`, so it outlives a reload of the list.
  std::optional<Punto> seleccionado;
};

EdicionTramoProducto g_edicion;

// Foot of the perpendicular from p on the segment a–b, kept within the segment, and its distance.
Punto PieEnSegmento(Punto p, Punto a, Punto b, double *distancia) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  // Position of the foot along a–b, 0 at a and 1 at b. With a=(0,0), b=(10,0) and p=(3,4), t is
  // 30/100 = 0.3, the foot (3,0) and the distance 4; p=(12,5) gives 1.2, cut to 1, so the foot is
  // b. Two equal ends would divide by zero, hence t = 0.
  double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  const Punto pie{a.x + t * dx, a.y + t * dy};
  if (distancia) *distancia = std::hypot(p.x - pie.x, p.y - pie.y);
  return pie;
}

} // namespace

void EditaTramoProductoSeleccionado() { ObtenPrimerTramoProductoSeleccionado(g_edicion.codigo); }

int32_t CargaNumVerticesTramoProductoEnEdicion() {
  // Zeroed first, so that a query that throws leaves 0 and not the count of an earlier run.
  g_edicion.numVertices = 0;
  if (!ModuloDatosOLEDB || !g_edicion.codigo[0]) return 0;
  try {
    g_edicion.numVertices = ModuloDatosOLEDB->CuentaVerticesTramo(g_edicion.codigo);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  return g_edicion.numVertices;
}

// Returns -1 when the count fails, -3 without a database module, otherwise the result of reading
// the points.
int CargaVerticesTramoProductoEnEdicion() {
  LiberaVerticesTramoProductoEnEdicion();
  if (CargaNumVerticesTramoProductoEnEdicion() < 0) return -1;
  // Needed after the count, which answers 0, not an error, when there is no module.
  if (!ModuloDatosOLEDB) return -3;
  std::vector<double> xy(2 * static_cast<size_t>(g_edicion.numVertices), 0.0);
  const int r = ModuloDatosOLEDB->ObtenPuntosTramo(g_edicion.codigo, xy.data(), g_edicion.numVertices);
  g_edicion.vertices.assign(static_cast<size_t>(g_edicion.numVertices), Punto{0.0, 0.0});
  if (r == 0)
    for (size_t i = 0; i < g_edicion.vertices.size(); ++i) g_edicion.vertices[i] = {xy[2 * i], xy[2 * i + 1]};
  g_edicion.hayVertices = true;
  return r;
}

void LiberaVerticesTramoProductoEnEdicion() {
  g_edicion.vertices.clear();
  g_edicion.hayVertices = false;
}

void TerminaEdicionTramoProducto() {
  LiberaVerticesTramoProductoEnEdicion();
  g_edicion.seleccionado.reset();
  g_edicion.codigo[0] = '\0';
  g_edicion.numVertices = 0;
}

// Copies the whole fixed-size buffer, so the destination must have room for
// kTamCodigoTramoProducto characters.
void ObtenCodigoTramoProductoEnEdicion(char codigo[kTamCodigoTramoProducto]) {
  if (codigo) std::memcpy(codigo, g_edicion.codigo, kTamCodigoTramoProducto);
}

int32_t ObtenNumVerticesTramoProductoEnEdicion() { return g_edicion.numVertices; }

const Punto *ObtenVerticesTramoProductoEnEdicion() {
  return g_edicion.hayVertices && !g_edicion.vertices.empty() ? g_edicion.vertices.data() : nullptr;
}

bool HayVerticeSeleccionadoTramoProducto() { return g_edicion.seleccionado.has_value(); }

const Punto *ObtenVerticeSeleccionadoTramoProducto() {
  return g_edicion.seleccionado ? &*g_edicion.seleccionado : nullptr;
}

int32_t ObtenIndiceVerticeSeleccionadoTramoProducto() { return g_edicion.indiceSeleccionado; }

const Punto *SeleccionaVerticeTramoProductoEnEdicion(POINT punto) {
  g_edicion.seleccionado.reset();
  const Plano *plano = ObtenPlanoActual();
  for (size_t i = 0; i < g_edicion.vertices.size(); ++i) {
    const Punto &v = g_edicion.vertices[i];
    const int64_t px = PasaXPlanoAPantalla(plano, v.x), py = PasaYPlanoAPantalla(plano, v.y);
    // Compared in screen pixels, so the reach is the same at any zoom: a vertex drawn at x = 100
    // is hit from 95 to 105. The first vertex in run order wins where several overlap.
    if (std::llabs(px - punto.x) < 6 && std::llabs(py - punto.y) < 6) {
      g_edicion.indiceSeleccionado = static_cast<int32_t>(i);
      g_edicion.seleccionado = v;
      return &*g_edicion.seleccionado;
    }
  }
  return nullptr;
}

// Compares coordinates, not indices: another vertex within 0.1 plan units on both axes also counts
// as selected.
bool EsVerticeSeleccionadoTramoProducto(Punto punto) {
  if (!g_edicion.seleccionado) return false;
  return std::fabs(punto.x - g_edicion.seleccionado->x) < 0.1 &&
         std::fabs(punto.y - g_edicion.seleccionado->y) < 0.1;
}

int MueveVerticeSeleccionadoTramoProducto(double x, double y) {
  if (!g_edicion.seleccionado) return -4;
  if (!ModuloDatosOLEDB) return -3;
  const int r = ModuloDatosOLEDB->MueveVerticeTramo(g_edicion.codigo, g_edicion.indiceSeleccionado, x, y);
  if (r != 0) return r;
  const size_t i = static_cast<size_t>(g_edicion.indiceSeleccionado);
  if (i < g_edicion.vertices.size()) g_edicion.vertices[i] = {x, y};
  g_edicion.seleccionado = Punto{x, y};
  return 0;
}

// Puts the new vertex on the run itself, at the foot of the perpendicular to the nearest segment,
// and leaves it selected.
int InsertaVerticeTramoProductoEnEdicion(Punto punto) {
  if (g_edicion.vertices.size() < 2) return -4;
  if (!ModuloDatosOLEDB) return -3;
  double minimo = 100000000.0;
  size_t elegido = 0;
  Punto nuevo{0.0, 0.0};
  for (size_t i = 1; i < g_edicion.vertices.size(); ++i) {
    double d = 0.0;
    const Punto pie = PieEnSegmento(punto, g_edicion.vertices[i - 1], g_edicion.vertices[i], &d);
    // Strictly less, so that of two equally near segments the earlier one is kept.
    if (d < minimo) {
      minimo = d;
      // The index of the segment's far end, which is the place the new vertex takes: between
      // vertices 1 and 2 it becomes 2. It starts at 1, so 0 is free to mean that none was chosen.
      elegido = i;
      nuevo = pie;
    }
  }
  if (elegido == 0) return -4; // every distance was not a number
  const int r = ModuloDatosOLEDB->InsertaVerticeTramo(g_edicion.codigo, static_cast<int32_t>(elegido),
                                                      nuevo.x, nuevo.y);
  if (r != 0) return r;
  g_edicion.seleccionado = nuevo;
  g_edicion.indiceSeleccionado = static_cast<int32_t>(elegido);
  CargaVerticesTramoProductoEnEdicion();
  return r;
}

int BorraVerticeSeleccionadoTramoProducto() {
  if (!g_edicion.seleccionado) return -4;
  // With two vertices or fewer, deleting one would leave no segment, so the whole run goes, once
  // the user agrees; any answer but yes returns 1.
  if (g_edicion.numVertices < 3) {
    const int respuesta =
        MuestraCajaMensaje(ObtenVentanaConFoco(),
                           TextoNombrado("TRAMO_BORRAR_ULTIMO_PUNTO",
                                         "Si borras este punto se borrará el tramo.\n\n¿Continuar?"),
                           "ORBEL", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (respuesta != IDYES) return 1;
    const int r = BorraTramoProductoSeleccionado(ObtenPlanoActual()->identificador);
    if (r != 0) return r; // the run is still there: so is its edit
    TerminaEdicionTramoProducto();
    VaciaSeleccionTramosProducto();
    return r;
  }
  if (!ModuloDatosOLEDB) return -3;
  const int r = ModuloDatosOLEDB->BorraVerticeTramo(g_edicion.codigo, g_edicion.indiceSeleccionado);
  if (r != 0) return r;
  g_edicion.seleccionado.reset();
  --g_edicion.indiceSeleccionado;
  --g_edicion.numVertices;
  CargaVerticesTramoProductoEnEdicion();
  return 0;
}
