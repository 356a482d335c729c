// The marker-light runs in the products window: their paint pass (the polyline and the unit discs
// spread evenly along it), the drawing while a run is moved, duplicated or its geometry edited,
// and the run tools: drawing a new run vertex by vertex (the right button takes one back),
// duplicating a run under the cursor, and editing a run's vertices (drag, add, delete).
//
// A paint pass reads the plan's runs, their units and all their vertices with two queries, and
// draws from what it read: the paint never queries the database per run.
#include "planeditor/form_ven_productos.h"

#include "core/colores_editor.h"
#include "core/textos.h"
#include "core/edicion_tramo_producto.h"
#include "core/plano.h"
#include "core/gestor_proyectos.h"
#include "core/primitivas_rop.h"
#include "core/punto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/pixeles_tramo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/ref_ubicacion.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Floor for the step between discs, in plan units. PosicionesUnidadesTramo applies it when a run
// holds more units than its length can spread at this distance.
constexpr double kEspacioMinimoUnidades = 0.2;
// Pixels from a vertex to the edge of its square mark, so the corners of a mark lie 6 pixels apart
// on both axes.
constexpr int32_t kLadoMarca = 3;

// One run as a paint pass reads it.
struct TramoLeido {
  std::string codigo;
  // Placeholder until the query fills it, and the same value the code-based DibujaUnidadesTramo
  // uses when it cannot look the count up. Zero means no discs, while a negative count still
  // places one disc at the start of the run.
  int32_t unidades = -3;
  std::vector<Punto> vertices;
};

// Upper-cases a copy byte by byte, to give codes one common form for comparing and for map keys.
// The cast to unsigned char is needed because std::toupper is undefined for negative char values.
std::string Mayusculas(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The runs of the plan in the order of the query, with their units and vertices (Orden order).
// False when the database cannot be read (nothing is drawn then).
bool LeeTramosPlano(const char *idPlano, std::vector<TramoLeido> &tramos) {
  tramos.clear();
  if (!ModuloDatosOLEDB || !idPlano) return false;
  try {
    // Maps the upper-cased code to the position in tramos, so the second query can attach its
    // vertices without searching, even if the two tables spell a code with different case.
    std::map<std::string, size_t> indice;
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT CodTramoProducto, Unidades FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?");
    q.AnnadeParametro(std::string(idPlano));
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      TramoLeido t;
      t.codigo = q.Campo("CodTramoProducto").ComoTexto();
      // A NULL count is read as 0, so such a run gets its polyline but no discs.
      t.unidades = q.Campo("Unidades").EsNulo() ? 0 : q.Campo("Unidades").ComoEntero();
      // The position must be taken before push_back, while size() is still the index the new run
      // will get, and before t is moved from.
      indice[Mayusculas(t.codigo)] = tramos.size();
      tramos.push_back(std::move(t));
    }
    ConsultaBaseDatos v(ModuloDatosOLEDB->ConexionMDB);
    // The join limits the vertices to runs of this plan, and sorting by Orden within a code lets
    // the loop rebuild each polyline by plain appending.
    v.PonSQL("SELECT p.CodTramoProducto AS Codigo, p.X AS X, p.Y AS Y FROM TRAMOSPRODUCTOSPOLILINEAS p "
             "INNER JOIN TRAMOSPRODUCTOS1 t ON t.CodTramoProducto = p.CodTramoProducto WHERE t.CodPlano = ? "
             "ORDER BY p.CodTramoProducto, p.Orden");
    v.AnnadeParametro(std::string(idPlano));
    for (v.Abre(); !v.EsFin(); v.Siguiente()) {
      const auto it = indice.find(Mayusculas(v.Campo("Codigo").ComoTexto()));
      // Skips a vertex whose run did not appear in the first query, since there is no entry to
      // hang it on.
      if (it == indice.end()) continue;
      tramos[it->second].vertices.push_back(Punto{v.Campo("X").ComoDouble(), v.Campo("Y").ComoDouble()});
    }
  } catch (const ErrorBaseDatos &) {
    // Drops whatever was read before the failure, so the caller never sees runs with part of their
    // vertices.
    tramos.clear();
    return false;
  }
  return true;
}

// Compares codes ignoring case. A null or empty code matches nothing, so the blank buffer the
// callers start from when asking for the first selected run does not match a run by accident.
bool MismoCodigo(const char *a, const char *b) { return a && b && a[0] && Mayusculas(a) == Mayusculas(b); }

// Saves pen, brush and mix mode, and puts them back.
class GuardaContexto {
public:
  // Takes the current pen, brush and mode at construction and the destructor selects them again,
  // so a drawing method can return at any point after creating the guard. The context is held by
  // reference and must outlive it.
  explicit GuardaContexto(ContextoDispositivo &dc)
      : dc_(dc), pluma_(dc.ObtenPluma()), brocha_(dc.ObtenBrocha()), mezcla_(dc.ObtenModoMezcla()) {}
  ~GuardaContexto() {
    dc_.SeleccionaPluma(pluma_);
    dc_.SeleccionaBrocha(brocha_);
    dc_.PonModoMezcla(mezcla_);
  }
  // A copy would restore the context a second time, possibly after other drawing code had changed
  // it.
  GuardaContexto(const GuardaContexto &) = delete;
  GuardaContexto &operator=(const GuardaContexto &) = delete;

private:
  ContextoDispositivo &dc_;
  Pluma pluma_;
  Brocha brocha_;
  int mezcla_;
};

} // namespace

// Walks the polyline from its start at a fixed step and then adds the last vertex. With length 10
// and 5 units the step is 10 / 4 = 2.5, giving discs at 0, 2.5, 5 and 7.5 plus the end. With
// length 0.9 and 10 units the step of 0.1 is raised to 0.2, giving 0, 0.2, 0.4, 0.6 and 0.8 plus
// the end: six discs instead of ten.
std::vector<Punto> PosicionesUnidadesTramo(const Punto *vertices, int32_t n, int32_t unidades) {
  std::vector<Punto> posiciones;
  if (!vertices || n < 1 || unidades == 0) return posiciones;
  double longitud = 0.0;
  for (int32_t i = 0; i + 1 < n; ++i) longitud += LongitudSegmentoPolilinea(vertices, i);
  // A step longer than the run makes the loop stop after s = 0, so one unit, or a negative count,
  // yields a single disc at the start. It also keeps the division by unidades - 1 away from a
  // count of 1.
  double paso = longitud + 1.0;
  if (unidades >= 2) paso = std::max(longitud / (unidades - 1), kEspacioMinimoUnidades);
  // Without length the loop below would place nothing, so the first vertex is used directly.
  if (n == 1 || longitud <= 0.0) {
    posiciones.push_back(vertices[0]);
  } else {
    for (double s = 0.0; s < longitud; s += paso) {
      Punto p{};
      if (PuntoADistanciaPolilinea(vertices, n, s, &p) != 0) break;
      posiciones.push_back(p);
    }
  }
  // The loop stops short of the full length, so the end disc is added here. DibujaUnidadesTramo
  // relies on it being the last element when there are several units and vertices.
  if (unidades > 1 && n > 1) posiciones.push_back(vertices[n - 1]);
  return posiciones;
}

// ---------------------------------------------------------------- painting

void TFormVenProductos::DibujaTramosProducto(ContextoDispositivo &dc, COLORREF color) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  std::vector<TramoLeido> tramos;
  if (!LeeTramosPlano(plano->identificador, tramos)) return;
  // Stays empty when no code is written into it, and MismoCodigo then matches no run.
  char primero[kTamCodigoTramoProducto] = {};
  ObtenPrimerTramoProductoSeleccionado(primero);
  const std::vector<POINT> &contorno = ContornoArrastre();
  for (const TramoLeido &t : tramos) {
    const bool seleccionado = EsTramoProductoSeleccionado(t.codigo.c_str());
    const bool esPrimero = MismoCodigo(t.codigo.c_str(), primero);
    const COLORREF c = seleccionado ? ColorSeleccion : color;
    // Selected runs are drawn in XOR while they are being changed: the first selected one during a
    // move, and all selected ones while vertices are edited or dragged.
    const bool xor_ = seleccionado && ((estado_ == EstadoVenProductos::MoviendoTramo && esPrimero) ||
                                       estado_ == EstadoVenProductos::EdicionTramo ||
                                       estado_ == EstadoVenProductos::ArrastreVerticeTramo);
    const int rop = xor_ ? R2_XORPEN : R2_COPYPEN;
    // The edited shape comes from the vertices held for editing rather than from those just read
    // from the database, and it carries vertex marks instead of unit discs.
    if (estado_ == EstadoVenProductos::EdicionTramo && seleccionado) {
      DibujaTramoEnEdicion(dc, c, rop);
      continue;
    }
    const int32_t n = static_cast<int32_t>(t.vertices.size());
    // While moving, the run is painted from the dragged outline, already in pixels. The size check
    // keeps the drawing from reading past its end; if the outline is too short, the stored
    // position is painted instead.
    if (estado_ == EstadoVenProductos::MoviendoTramo && esPrimero &&
        static_cast<int32_t>(contorno.size()) >= n) {
      DibujaPolilineaTramo(dc, contorno.data(), rop, c, n);
      DibujaUnidadesTramo(dc, plano, rop, c, t.unidades, n, contorno.data());
      continue;
    }
    std::vector<POINT> pixeles(t.vertices.size());
    for (size_t i = 0; i < t.vertices.size(); ++i)
      pixeles[i] =
          POINT{PasaXPlanoAPantalla(plano, t.vertices[i].x), PasaYPlanoAPantalla(plano, t.vertices[i].y)};
    DibujaPolilineaTramo(dc, pixeles.data(), rop, c, n);
    DibujaUnidadesTramo(dc, plano, rop, c, t.unidades, n, pixeles.data());
  }
  // The ghost of the copy is not among the runs read, so it is drawn separately after them, using
  // the outline that follows the cursor and the unit count of the source run.
  if (estado_ == EstadoVenProductos::DuplicandoTramo && primero[0] && !contorno.empty())
    DibujaTramoDuplicado(dc, plano, R2_XORPEN, ColorSeleccion, contorno.data(), primero);
}

void TFormVenProductos::DibujaTramoProducto(ContextoDispositivo &dc, const Plano *plano, int rop,
                                            COLORREF color, const char *codigo) {
  // Draws a single run by its code. Unlike DibujaTramosProducto, it queries the database for this
  // run's vertices and units on each call.
  if (!plano || !codigo || !ModuloDatosOLEDB) return;
  char primero[kTamCodigoTramoProducto] = {};
  ObtenPrimerTramoProductoSeleccionado(primero);
  const std::vector<POINT> &contorno = ContornoArrastre();
  if (estado_ == EstadoVenProductos::MoviendoTramo && MismoCodigo(codigo, primero)) {
    const int32_t n = ModuloDatosOLEDB->CuentaVerticesTramo(codigo);
    // A negative count means the vertices could not be counted, and an outline with fewer points
    // than the run would be read out of bounds; in both cases nothing is drawn.
    if (n < 0 || static_cast<int32_t>(contorno.size()) < n) return;
    DibujaPolilineaTramo(dc, contorno.data(), rop, color, n);
    DibujaUnidadesTramo(dc, plano, rop, color, codigo, n, contorno.data());
    return;
  }
  // An unreadable run becomes an empty list, so n is 0 and both drawing calls below return without
  // touching the context.
  const std::vector<POINT> pixeles = LeePixelesTramo(plano, codigo).value_or(std::vector<POINT>{});
  const int32_t n = static_cast<int32_t>(pixeles.size());
  DibujaPolilineaTramo(dc, pixeles.data(), rop, color, n);
  DibujaUnidadesTramo(dc, plano, rop, color, codigo, n, pixeles.data());
}

void TFormVenProductos::DibujaTramoDuplicado(ContextoDispositivo &dc, const Plano *plano, int rop,
                                             COLORREF color, const POINT *fantasma, const char *codigo) {
  if (!fantasma || !codigo) return;
  // The outline belongs to the selected run, so its vertex count is asked for here and checked
  // against the outline size before the pointer is read.
  const int32_t n = CuentaVerticesTramoProductoSeleccionado();
  if (n <= 0 || static_cast<size_t>(n) > ContornoArrastre().size()) return;
  DibujaPolilineaTramo(dc, fantasma, rop, color, n);
  DibujaUnidadesTramo(dc, plano, rop, color, codigo, n, fantasma);
}

void TFormVenProductos::DibujaPolilineaTramo(ContextoDispositivo &dc, const POINT *vertices, int rop,
                                             COLORREF color, int32_t n) {
  // Passing -1 asks for the vertex count of the selected run; the caller's array must then hold at
  // least that many points.
  if (n == -1) n = CuentaVerticesTramoProductoSeleccionado();
  if (!vertices || n < 1) return;
  // Must come before the pen, brush and mode are changed, because it saves what it finds at this
  // moment.
  GuardaContexto guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.PonModoMezcla(rop);
  dc.Polilinea(vertices, n);
}

void TFormVenProductos::DibujaUnidadesTramo(ContextoDispositivo &dc, const Plano *plano, int rop,
                                            COLORREF color, const char *codigo, int32_t n,
                                            const POINT *vertices) {
  // Looks up the count and hands over to the overload that takes it. Without a database or code it
  // passes -3, which draws one disc at the start.
  const int32_t unidades = ModuloDatosOLEDB && codigo ? ModuloDatosOLEDB->ObtenUnidadesTramo(codigo) : -3;
  DibujaUnidadesTramo(dc, plano, rop, color, unidades, n, vertices);
}

void TFormVenProductos::DibujaUnidadesTramo(ContextoDispositivo &dc, const Plano *plano, int rop,
                                            COLORREF color, int32_t unidades, int32_t n,
                                            const POINT *vertices) {
  if (!plano || !vertices || n < 1 || unidades == 0) return;
  // The pixels are turned back into plan units because the minimum spacing is defined there. That
  // way a dragged outline, which exists in pixels only, gets its discs by the same rule as a
  // stored run.
  std::vector<Punto> metros(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    metros[i] = Punto{PasaXPantallaAPlano(plano, vertices[i].x), PasaYPantallaAPlano(plano, vertices[i].y)};
  // Disc diameter: 0.1 plan units at the current zoom, but at least 5 pixels so it stays visible.
  // At 100 pixels per unit it is 10; at 20 pixels per unit the 2 is raised to 5.
  const int32_t d = std::max(PasaXPlanoAPantalla(plano, 0.1) - PasaXPlanoAPantalla(plano, 0.0), 5);
  const std::vector<Punto> posiciones = PosicionesUnidadesTramo(metros.data(), n, unidades);
  for (size_t i = 0; i < posiciones.size(); ++i) {
    // The last disc of a run of several units lies on the last pixel vertex itself.
    const bool ultimo = unidades > 1 && n > 1 && i + 1 == posiciones.size();
    // Using the original pixel avoids the rounding of a trip to plan units and back, which could
    // leave the end disc slightly off the end of the line.
    const double x = ultimo ? vertices[n - 1].x : PasaXPlanoAPantalla(plano, posiciones[i].x);
    const double y = ultimo ? vertices[n - 1].y : PasaYPlanoAPantalla(plano, posiciones[i].y);
    // The box is centred on the point and its corners lose their fraction. With d = 5 and x = 100
    // it runs from 97 to 102.
    DibujaCirculo(dc, color, rop, static_cast<int32_t>(x - d / 2.0), static_cast<int32_t>(y - d / 2.0),
                  static_cast<int32_t>(x + d / 2.0), static_cast<int32_t>(y + d / 2.0));
  }
}

// Draws the vertices held in memory for editing, first the polyline and then a mark over each
// vertex. Nothing is drawn while no vertices are loaded.
void TFormVenProductos::DibujaTramoEnEdicion(ContextoDispositivo &dc, COLORREF color, int rop) {
  const Plano *plano = ObtenPlanoActual();
  const int32_t n = ObtenNumVerticesTramoProductoEnEdicion();
  const Punto *vertices = ObtenVerticesTramoProductoEnEdicion();
  if (!plano || n < 1 || !vertices) return;
  std::vector<POINT> pixeles(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    pixeles[i] = POINT{PasaXPlanoAPantalla(plano, vertices[i].x), PasaYPlanoAPantalla(plano, vertices[i].y)};
  DibujaPolilineaTramo(dc, pixeles.data(), rop, color, n);
  for (int32_t i = 0; i < n; ++i) DibujaMarcaVerticeTramo(dc, pixeles.data(), i, n);
}

void TFormVenProductos::DibujaMarcaVerticeTramo(ContextoDispositivo &dc, const POINT *vertices, int32_t i,
                                                int32_t n) {
  if (!vertices || i < 0 || i >= n) return;
  const Plano *plano = ObtenPlanoActual();
  const POINT p = vertices[i];
  const Punto metros{PasaXPantallaAPlano(plano, p.x), PasaYPantallaAPlano(plano, p.y)};
  // The selected vertex gets a filled square and the others an outline. The selection is tested in
  // plan units, hence the conversion of the pixel above. The marks use XOR whatever mode the
  // polyline was drawn with.
  if (EsVerticeSeleccionadoTramoProducto(metros))
    DibujaRectanguloRellenoROP(dc, p.x - kLadoMarca, p.y - kLadoMarca, p.x + kLadoMarca, p.y + kLadoMarca,
                               ColorSeleccion, R2_XORPEN);
  else
    DibujaRectanguloROP(dc, p.x - kLadoMarca, p.y - kLadoMarca, p.x + kLadoMarca, p.y + kLadoMarca,
                        ColorSeleccion, R2_XORPEN);
}

// Draws the given position of the selected vertex with the segments to its neighbours. Everything
// is in XOR, so a second call with the same position and neighbours removes the drawing again.
void TFormVenProductos::DibujaVerticeSeleccionadoTramo(ContextoDispositivo &dc, const Punto *seleccionado) {
  if (!seleccionado) return;
  const Plano *plano = ObtenPlanoActual();
  const int32_t n = ObtenNumVerticesTramoProductoEnEdicion();
  const Punto *vertices = ObtenVerticesTramoProductoEnEdicion();
  const int32_t i = ObtenIndiceVerticeSeleccionadoTramoProducto();
  const POINT p{PasaXPlanoAPantalla(plano, seleccionado->x), PasaYPlanoAPantalla(plano, seleccionado->y)};
  // The first vertex has no previous neighbour and the last has no next one, so an end vertex gets
  // one segment and an inner vertex two.
  if (vertices && i > 0 && i - 1 < n)
    DibujaLineaROP(dc, p.x, p.y, PasaXPlanoAPantalla(plano, vertices[i - 1].x),
                   PasaYPlanoAPantalla(plano, vertices[i - 1].y), ColorSeleccion, R2_XORPEN);
  if (vertices && i >= 0 && i < n - 1)
    DibujaLineaROP(dc, p.x, p.y, PasaXPlanoAPantalla(plano, vertices[i + 1].x),
                   PasaYPlanoAPantalla(plano, vertices[i + 1].y), ColorSeleccion, R2_XORPEN);
  DibujaRectanguloRellenoROP(dc, p.x - kLadoMarca, p.y - kLadoMarca, p.x + kLadoMarca, p.y + kLadoMarca,
                             ColorSeleccion, R2_XORPEN);
}

// ---------------------------------------------------------------- commands

void TFormVenProductos::IniciaDuplicacionTramo() {
  // Duplicating starts from rest with exactly one run selected, because the outline and the later
  // copy are both taken from the first selected run.
  if (estado_ != EstadoVenProductos::Reposo || ObtenNumTramosProductoSeleccionados() != 1) return;
  const Plano *plano = ObtenPlanoActual();
  char primero[kTamCodigoTramoProducto] = {};
  ObtenPrimerTramoProductoSeleccionado(primero);
  std::vector<POINT> &contorno = ContornoArrastre();
  contorno = LeePixelesTramo(plano, primero).value_or(std::vector<POINT>{});
  if (contorno.empty()) return;
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  const POINT c{cursor.x(), cursor.y()};
  // Shifts the whole outline so that its first vertex sits under the cursor. With that vertex at
  // (40, 50) and the cursor at (100, 80) the shift is (60, 30), and a vertex at (70, 50) goes to
  // (130, 80).
  const int32_t dx = c.x - contorno[0].x, dy = c.y - contorno[0].y;
  for (POINT &p : contorno) p = POINT{p.x + dx, p.y + dy};
  pixelAncla_ = pixelActual_ = c;
  anclaX_ = actualX_ = PasaXPantallaAPlano(plano, c.x);
  anclaY_ = actualY_ = PasaYPantallaAPlano(plano, c.y);
  estado_ = EstadoVenProductos::DuplicandoTramo;
  MuestraPrompt(ObtenTextoEstado());
  RefrescaPaleta();
  // Keeps mouse events coming to this window even when the cursor leaves it; PulsaEnTramo releases
  // the mouse on the click that places the copy.
  grabMouse();
  Invalida();
}

void TFormVenProductos::IniciaEdicionFormaTramo() {
  if (ObtenNumTramosProductoSeleccionados() < 1) return;
  // The run has to be put into editing before its vertices are loaded, since the next call takes
  // no code and works on the run being edited.
  EditaTramoProductoSeleccionado();
  (void)CargaVerticesTramoProductoEnEdicion(); // an unreadable run shows no vertices to edit
  estado_ = EstadoVenProductos::EdicionTramo;
  MuestraPrompt(TextoCadena(1146));
  Invalida();
}

bool TFormVenProductos::EsTramoEnEdicionEnPixel(int32_t x, int32_t y) const {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return false;
  char tramo[kTamCodigoTramoProducto] = {}, editado[kTamCodigoTramoProducto] = {};
  ObtenCodigoTramoProductoEnEdicion(editado);
  const Punto p{PasaXPantallaAPlano(plano, x), PasaYPantallaAPlano(plano, y)};
  // True when the search finds a run at the pixel and it is the one being edited. Both codes must
  // be non-empty, so with no run in editing the answer is false.
  return BuscaTramoProductoEnPunto(plano, p, tramo) == 0 && tramo[0] && editado[0] &&
         IgualSinMayusculas(tramo, editado);
}

void TFormVenProductos::AnnadeVerticeTramoEnPixel(POINT cliente) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || estado_ != EstadoVenProductos::EdicionTramo) return;
  const int estado = InsertaVerticeTramoProductoEnEdicion(
      Punto{PasaXPantallaAPlano(plano, cliente.x), PasaYPantallaAPlano(plano, cliente.y)});
  // A rejected argument is passed over silently, while other negative results are reported as
  // database errors. The window is repainted in either case.
  if (estado < 0 && estado != TRAMO_ARGUMENTO_ERRONEO) MuestraErrorBaseDatos(TextoCadena(67), false);
  Invalida();
}

void TFormVenProductos::BorraVerticeTramoEnEdicion() {
  const int estado = BorraVerticeSeleccionadoTramoProducto();
  if (estado < 0 && estado != TRAMO_ARGUMENTO_ERRONEO)
    (void)MuestraCajaMensaje(this, TextoCadena(1139), "ORBEL", MB_OK | MB_ICONEXCLAMATION); // OK only
  char codigo[kTamCodigoTramoProducto] = {};
  ObtenCodigoTramoProductoEnEdicion(codigo);
  // An empty code after the deletion means that no run is being edited any more, so the tool has
  // to leave the editing state instead of just repainting.
  if (!codigo[0]) {
    TerminaEdicionTramo();
    return;
  }
  Invalida();
}

// ---------------------------------------------------------------- run tools

void TFormVenProductos::IniciaTramoProducto() {
  // Nothing is stored yet: the run is created in SueltaEnTramo, when the button is released for
  // the first vertex.
  estado_ = EstadoVenProductos::TramoPrimerVertice;
  // The palette shows placing active (no hint) and the FIN button marked.
  RefrescaPaleta();
  if (TFormPaletaProductos *paleta = ObtenPaletaProductos()) paleta->MuestraUbicacionActiva(true, false);
  MuestraPrompt(TextoCadena(1136));
  setFocus();
  Invalida();
}

void TFormVenProductos::TerminaTramoProducto() {
  const Plano *plano = ObtenPlanoActual();
  // A run needs two vertices to form a line. One that ends with fewer is announced to the user and
  // deleted from the plan.
  if (CuentaVerticesTramoProductoSeleccionado() < 2) {
    (void)MuestraCajaMensaje(this, TextoCadena(1140), "ORBEL", MB_OK | MB_ICONEXCLAMATION); // OK only
    if (BorraTramoProductoSeleccionado(plano ? plano->identificador : "") != TRAMO_OK)
      (void)MuestraCajaMensaje(this, TextoCadena(1139), "ORBEL", MB_OK | MB_ICONEXCLAMATION); // OK only
  }
  releaseMouse();
  VuelveAReposo();
  BorraBarraEstadoEditor();
  Invalida();
  setFocus();
}

void TFormVenProductos::TerminaEdicionTramo() {
  TerminaEdicionTramoProducto();
  estado_ = EstadoVenProductos::Reposo;
  PonCursorCruz();
  // The selection outlives the editing, so the prompt for a selected run is shown again; with
  // nothing selected the prompt is cleared.
  MuestraPrompt(ObtenNumTramosProductoSeleccionados() > 0 ? std::string(TextoCadena(1141)) : std::string());
  Invalida();
  setFocus();
}

void TFormVenProductos::QuitaUltimoVerticeTramo(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  char primero[kTamCodigoTramoProducto] = {};
  ObtenPrimerTramoProductoSeleccionado(primero);
  Punto ultimo{};
  // The result is the number of vertices left, or negative on failure. When some remain, ultimo
  // becomes the new anchor below.
  const int quedan = BorraUltimoVerticeTramoProducto(primero, &ultimo);
  if (quedan < 0) {
    (void)MuestraCajaMensaje(this, TextoCadena(1139), "ORBEL", MB_OK | MB_ICONEXCLAMATION); // OK only
    return;
  }
  pixelActual_ = POINT{x, y};
  actualX_ = PasaXPantallaAPlano(plano, x);
  actualY_ = PasaYPantallaAPlano(plano, y);
  if (quedan == 0) {
    // The deletion works on the selected run, so it has to come before the selection is emptied.
    // The tool then goes back to waiting for a first vertex, which will create a new run.
    if (BorraTramoProductoSeleccionado(plano->identificador) != TRAMO_OK)
      (void)MuestraCajaMensaje(this, TextoCadena(1139), "ORBEL", MB_OK | MB_ICONEXCLAMATION); // OK only
    VaciaSeleccionTramosProducto();
    estado_ = EstadoVenProductos::TramoPrimerVertice;
    rectanguloElastico_ = 0;
    MuestraPrompt(TextoCadena(1136));
  } else {
    // Moves the start of the elastic line back to the vertex that now ends the run, so the next
    // segment is previewed from there.
    pixelAncla_ = POINT{PasaXPlanoAPantalla(plano, ultimo.x), PasaYPlanoAPantalla(plano, ultimo.y)};
    anclaX_ = ultimo.x;
    anclaY_ = ultimo.y;
  }
  Invalida();
}

void TFormVenProductos::PulsaEnTramo(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  if (estado_ == EstadoVenProductos::DuplicandoTramo) {
    releaseMouse();
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    char copia[kTamCodigoTramoProducto] = {};
    const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
    Punto inicio{};
    // Three steps, each tried only if the one before succeeded: copy the run, read the copy's
    // first vertex, and shift the copy so that this vertex lands on the click. With the vertex at
    // (2, 3) and a click at (5, 4) the shift is (3, 1).
    bool bien = CopiaTramoProducto(primero, copia, plano->identificador) == TRAMO_OK &&
                ModuloDatosOLEDB->ObtenVerticeTramo(copia, 0, &inicio) == TRAMO_OK &&
                ModuloDatosOLEDB->DesplazaTramo(copia, px - inicio.x, py - inicio.y) == TRAMO_OK;
    if (!bien) MuestraErrorBaseDatos(TextoCadena(67), false);
    // The ghost is finished; an outline left here would still hold the old pixels.
    ContornoArrastre().clear();
    estado_ = EstadoVenProductos::Reposo;
    // The copy becomes the selection whenever it received a code, even if reading its vertex or
    // shifting it failed afterwards. The old selection is emptied first so that the copy is the
    // first selected run.
    if (copia[0]) {
      VaciaSeleccionTramosProducto();
      (void)AlternaSeleccionTramoProducto(copia); // a new code: added
    }
    RefrescaPaleta();
    MuestraPrompt(ObtenTextoEstado());
    Invalida();
  } else if (estado_ == EstadoVenProductos::EdicionTramo) {
    // A press that hits a vertex selects it and starts dragging it; a press elsewhere stays in
    // editing.
    if (SeleccionaVerticeTramoProductoEnEdicion(POINT{x, y}))
      estado_ = EstadoVenProductos::ArrastreVerticeTramo;
    Invalida();
  }
}

void TFormVenProductos::MueveEnTramo(ContextoDispositivo &dc, int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
  switch (estado_) {
  case EstadoVenProductos::TramoSiguientes:
    // In XOR, drawing the same line again erases it. The old line must therefore be redrawn with
    // the previous pixelActual_ before that is updated, and the new one drawn afterwards.
    DibujaLineaROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris, R2_XORPEN);
    pixelActual_ = POINT{x, y};
    actualX_ = px;
    actualY_ = py;
    DibujaLineaROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris, R2_XORPEN);
    Presenta();
    break;
  case EstadoVenProductos::DuplicandoTramo: {
    std::vector<POINT> &contorno = ContornoArrastre();
    pixelActual_ = POINT{x, y};
    actualX_ = px;
    actualY_ = py;
    if (contorno.empty()) break;
    // The shift is measured from where the first vertex is now, not from the start of the drag, so
    // the outline lands exactly on the cursor each time and no error builds up.
    const int32_t dx = x - contorno[0].x, dy = y - contorno[0].y;
    for (POINT &p : contorno) p = POINT{p.x + dx, p.y + dy};
    Invalida();
    break;
  }
  case EstadoVenProductos::EdicionTramo:
  case EstadoVenProductos::ArrastreVerticeTramo: {
    const int32_t n = ObtenNumVerticesTramoProductoEnEdicion();
    const Punto *v = ObtenVerticesTramoProductoEnEdicion();
    bool cerca = false;
    // A vertex counts as near when it is at most 5 pixels away on both axes. The search stops at
    // the first hit, and the hand cursor shows that there is a vertex to grab.
    for (int32_t i = 0; v && i < n && !cerca; ++i)
      cerca = std::abs(PasaXPlanoAPantalla(plano, v[i].x) - x) < 6 &&
              std::abs(PasaYPlanoAPantalla(plano, v[i].y) - y) < 6;
    setCursor(cerca ? Qt::PointingHandCursor : Qt::CrossCursor);
    if (estado_ == EstadoVenProductos::ArrastreVerticeTramo) {
      (void)MueveVerticeSeleccionadoTramoProducto(px, py); // a refused move leaves the vertex where it was
      Invalida();
    }
    break;
  }
  default: break;
  }
}

void TFormVenProductos::SueltaEnTramo(int32_t x, int32_t y) {
  const Plano *plano = ObtenPlanoActual();
  const double px = PasaXPantallaAPlano(plano, x), py = PasaYPantallaAPlano(plano, y);
  switch (estado_) {
  case EstadoVenProductos::TramoPrimerVertice: {
    ProductoColocado *ref = RefUbicacion::ObtenProducto();
    // Without a product to place there are no references or type for a new run, so the click is
    // ignored and the tool keeps waiting.
    if (!ref || !ModuloDatosOLEDB) break;
    char codigo[kTamCodigoTramoProducto] = {};
    if (CreaTramoProducto(codigo, plano->identificador, TextoONulo(ref->codigoReferencia),
                          TextoONulo(ref->referencia), static_cast<int32_t>(ref->tipo), unidadesTramoNuevo_,
                          nullptr, ref->z) != TRAMO_OK) {
      MuestraErrorBaseDatos(TextoCadena(67), false);
      break;
    }
    pixelAncla_ = pixelActual_ = POINT{x, y};
    anclaX_ = actualX_ = px;
    anclaY_ = actualY_ = py;
    // The later clicks and the vertex removal find the run being drawn as the first selected one,
    // so the new run must be the selection.
    VaciaSeleccionTramosProducto();
    (void)AlternaSeleccionTramoProducto(codigo); // a new code: added
    // The tool moves on to further vertices only once the first is stored; otherwise it stays
    // waiting for a first vertex.
    if (ModuloDatosOLEDB->InsertaVerticeTramo(codigo, 0, px, py) == TRAMO_OK) {
      estado_ = EstadoVenProductos::TramoSiguientes;
      MuestraPrompt(TextoCadena(1137));
    } else {
      MuestraErrorBaseDatos(TextoCadena(67), false);
    }
    Invalida();
    break;
  }
  case EstadoVenProductos::TramoSiguientes: {
    char primero[kTamCodigoTramoProducto] = {};
    ObtenPrimerTramoProductoSeleccionado(primero);
    // A vertex the database refused is reported and not drawn: the run stays as stored.
    if (!ModuloDatosOLEDB || ModuloDatosOLEDB->InsertaVerticeTramo(primero, -1, px, py) != TRAMO_OK) {
      MuestraErrorBaseDatos(TextoCadena(67), false);
      Invalida();
      break;
    }
    // The stored vertex becomes the anchor, so the elastic line of MueveEnTramo starts from it.
    pixelAncla_ = pixelActual_ = POINT{x, y};
    anclaX_ = actualX_ = px;
    anclaY_ = actualY_ = py;
    Invalida();
    break;
  }
  case EstadoVenProductos::ArrastreVerticeTramo:
    (void)MueveVerticeSeleccionadoTramoProducto(px, py); // a refused move leaves the vertex where it was
    // The release position is applied as a last move, and the tool then returns to editing whether
    // or not that move was accepted, ready for another vertex.
    estado_ = EstadoVenProductos::EdicionTramo;
    Invalida();
    break;
  default: break;
  }
}
