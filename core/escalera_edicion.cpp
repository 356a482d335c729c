/*
 * Keeps one program-wide record of what the stair tools are working on, and does the picking,
 * vertex editing, moving and deleting against it. A tool sets the current stair and picks a
 * contour vertex; moving or deleting that vertex then goes through the contour index stored with
 * it, which runs along side 1 and back along side 2. A plan's stairs belong to its list, while the
 * record and the selection hold bare pointers, so a stair has to be dropped from them before it is
 * freed. Picking works in pixels of the current plan's view, rectangles and boxes in plan metres.
 */
#include "core/escalera_edicion.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_geometria.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/texto_nombrado.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "calculation/rejilla_calculo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/caja_mensaje.h"
#include "platform/ventanas.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct EstadoEdicionEscaleras {
  // Borrowed when the stair is in a plan's list; while it is being created this is its owner, and
  // LiberaEdicionEscaleras frees it.
  Escalera *actual = nullptr;
  // A copy of the coordinates, so it stays readable after the stair's own point is freed. It is
  // set and cleared together with indiceVertice, and whoever moves the point must refresh it.
  std::optional<Punto> vertice;
  int32_t indiceVertice = -1;
  Escalera *orientando = nullptr;
  Escalera *moviendo = nullptr;
  Escalera *duplicando = nullptr;
  Lista *seleccion = nullptr; // borrows; no destructor
};

EstadoEdicionEscaleras g_estado;

// Nothing of the editing state points at the stair any more.
void OlvidaEscalera(const Escalera *e) {
  if (!e) return;
  if (g_estado.seleccion) (void)ListaBorraElemento(g_estado.seleccion, const_cast<Escalera *>(e));
  // One stair can hold several of these roles at once, so the loop goes through all four pointers
  // instead of stopping at the first match.
  for (Escalera **h : {&g_estado.orientando, &g_estado.moviendo, &g_estado.duplicando, &g_estado.actual})
    if (*h == e) *h = nullptr;
  // The vertex index only has meaning for a current stair, so it goes when none is left.
  if (!g_estado.actual) {
    g_estado.vertice.reset();
    g_estado.indiceVertice = -1;
  }
}

// The slope angle of a direction: the arc tangent of its slope, π/2 for a vertical.
double AnguloPendiente(double dx, double dy) { return dx == 0.0 ? PI_MEDIOS : std::atan(dy / dx); }

// The distance from p to the segment a-b by the rule of the stair tools, and the cosine of the
// angle between a->p and a->b.
double DistanciaPuntoSegmento(double px, double py, double ax, double ay, double bx, double by,
                              double *coseno = nullptr) {
  const double d1 = std::hypot(px - ax, py - ay), d2 = std::hypot(px - bx, py - by);
  const double l = std::hypot(bx - ax, by - ay);
  const double theta = AnguloPendiente(px - ax, py - ay) - AnguloPendiente(bx - ax, by - ay);
  const double c = std::fabs(std::cos(theta));
  if (coseno) *coseno = c;
  // c * d1 is the length of a->p projected on the line; when it exceeds the segment, the distance
  // to b is taken. For a = (0, 0), b = (10, 0), p = (3, 4): d1 = 5, c = 0.6, the projection is 3,
  // and the last line gives 0.8 * 5 = 4.
  if (c * d1 > l) return d2;
  if (c * d2 > l) return d1;
  return std::sin(std::fabs(theta)) * d1;
}

void AmpliaCaja(CajaPlano *caja, const Punto &p) {
  caja->izquierda = std::min(caja->izquierda, p.x);
  caja->arriba = std::max(caja->arriba, p.y);
  caja->derecha = std::max(caja->derecha, p.x);
  caja->abajo = std::min(caja->abajo, p.y);
}

// Inverted on purpose: left is greater than right, which is how CajaEscalerasPlano recognises a
// stair without points.
constexpr CajaPlano kCajaInicial{1e6, -1e6, -1e6, 1e6};

// A box that starts at its first point, so that a stair far from 0 (map coordinates) keeps its
// own edges; with no point it stays kCajaInicial.
void AmpliaCajaDesde(CajaPlano *caja, bool &hay, const Punto &p) {
  // Widening kCajaInicial directly would fail for large coordinates: with x = 2,000,000 the
  // minimum would stay at 1e6.
  if (!hay) {
    caja->izquierda = caja->derecha = p.x;
    caja->arriba = caja->abajo = p.y;
    hay = true;
    return;
  }
  AmpliaCaja(caja, p);
}

bool EnListaPlano(const Plano *plano, const Escalera *e) {
  return plano && plano->escaleras && e && ListaContiene(plano->escaleras, const_cast<Escalera *>(e)) != 0;
}

} // namespace

Escalera *CreaEscaleraActual() {
  Escalera *e = CreaEscalera();
  // When creation fails the former current stair stays current.
  if (e) g_estado.actual = e;
  return e;
}

Escalera *ObtenEscaleraActual() { return g_estado.actual; }
void PonEscaleraActual(Escalera *escalera) { g_estado.actual = escalera; }
void OlvidaEscaleraActual() { g_estado.actual = nullptr; }
bool EsEscaleraActual(const Escalera *escalera) { return escalera && escalera == g_estado.actual; }

void BorraEscaleraActual() {
  Escalera *e = g_estado.actual;
  if (!e) return;
  // Whether it was in the plan's list or not, it is freed.
  (void)BorraEscaleraPlano(e);
  g_estado.actual = nullptr;
}

int AnnadePuntoEscaleraActual(const Punto &punto, int lado) {
  Escalera *e = g_estado.actual;
  if (!e || (lado != 1 && lado != 2)) return PUNTO_ESCALERA_SIN_ESCALERA;
  // A reference to the stair's own field, so a list created on the next line is stored in the
  // stair at once.
  Lista *&lista = lado == 1 ? e->lado1 : e->lado2;
  if (!lista && !(lista = CreaListaPuntosEscalera())) return PUNTO_ESCALERA_SIN_MEMORIA;
  Punto *p = CreaPuntoEscalera(punto.x, punto.y);
  if (!p) return PUNTO_ESCALERA_SIN_MEMORIA;
  if (ListaAnnade(lista, p) != LISTA_OK) {
    // The list did not take the point, so it still belongs to this function.
    std::free(p);
    return PUNTO_ESCALERA_SIN_MEMORIA;
  }
  return PUNTO_ESCALERA_OK;
}

int32_t QuitaUltimoVerticeEscaleraActual(Punto *ultimo) {
  Escalera *e = g_estado.actual;
  if (!e) return -1;
  // Extracting hands the point over to the caller, which has to free it. Side 2 is left alone.
  if (e->lado1 && ListaObtenNumElementos(e->lado1) > 0) std::free(ListaExtraeUltimo(e->lado1));
  const int32_t quedan = e->lado1 ? ListaObtenNumElementos(e->lado1) : 0;
  if (quedan > 0 && ultimo) *ultimo = *static_cast<const Punto *>(ListaObtenUltimo(e->lado1));
  return quedan;
}

void PonEscaleraOrientando(Escalera *escalera) { g_estado.orientando = escalera; }
bool EsEscaleraOrientando(const Escalera *escalera) { return escalera && escalera == g_estado.orientando; }
void PonEscaleraMoviendo(Escalera *escalera) { g_estado.moviendo = escalera; }
bool EsEscaleraMoviendo(const Escalera *escalera) { return escalera && escalera == g_estado.moviendo; }
void PonEscaleraDuplicando(Escalera *escalera) { g_estado.duplicando = escalera; }
bool EsEscaleraDuplicando(const Escalera *escalera) { return escalera && escalera == g_estado.duplicando; }

bool HayVerticeSeleccionado() { return g_estado.vertice.has_value(); }
// The pointer leads into the shared state: a later selection or move changes what it shows, and
// clearing the selection ends its validity.
const Punto *ObtenVerticeSeleccionado() { return g_estado.vertice ? &*g_estado.vertice : nullptr; }
int32_t ObtenIndiceVerticeSeleccionado() { return g_estado.vertice ? g_estado.indiceVertice : -1; }

bool PonVerticeSeleccionado(int32_t indiceContorno) {
  const std::optional<Punto> p = ObtenPuntoContornoEscalera(g_estado.actual, indiceContorno);
  // An index off the contour leaves the earlier vertex selection as it was.
  if (!p) return false;
  g_estado.vertice = p;
  g_estado.indiceVertice = indiceContorno;
  return true;
}

bool EsVerticeSeleccionado(const Punto &punto) {
  return g_estado.vertice && EsIgual(g_estado.vertice->x, punto.x) && EsIgual(g_estado.vertice->y, punto.y);
}

void QuitaSeleccionVertice() {
  g_estado.vertice.reset();
  g_estado.indiceVertice = -1;
}

int32_t CuentaEscalerasSeleccionadas() {
  return g_estado.seleccion ? ListaObtenNumElementos(g_estado.seleccion) : 0;
}

bool EsEscaleraSeleccionada(const Escalera *escalera) {
  return EstaEscaleraEnLista(g_estado.seleccion, escalera);
}

bool EstaEscaleraEnLista(Lista *lista, const Escalera *escalera) {
  if (!lista || !escalera || ListaObtenNumElementos(lista) == 0) return false;
  return ListaContiene(lista, const_cast<Escalera *>(escalera)) != 0;
}

int32_t CambiaSeleccionEscalera(Escalera *escalera) {
  if (!escalera) return CuentaEscalerasSeleccionadas();
  if (!g_estado.seleccion && !(g_estado.seleccion = ListaCrea())) return 0;
  // The removal doubles as the membership test: null means the stair was not selected, and only
  // then is it inserted. If the insertion fails the count comes back unchanged.
  if (ListaBorraElemento(g_estado.seleccion, escalera) == nullptr &&
      ListaInsertaTrasActual(g_estado.seleccion, escalera) != LISTA_OK)
    return CuentaEscalerasSeleccionadas();
  return CuentaEscalerasSeleccionadas();
}

int32_t VaciaSeleccionEscaleras() {
  // Counted before the list is destroyed, both for the return value and because the next test may
  // read the first element only when there is one.
  const int32_t antes = CuentaEscalerasSeleccionadas();
  if (antes == 1 && EsEscaleraActual(static_cast<Escalera *>(ListaObtenPrimero(g_estado.seleccion))))
    g_estado.actual = nullptr;
  g_estado.orientando = g_estado.moviendo = g_estado.duplicando = nullptr;
  QuitaSeleccionVertice();
  // Only the nodes go; the stairs belong to the plan.
  ListaDestruyeNodos(g_estado.seleccion);
  g_estado.seleccion = nullptr; // a new one is made with the next selected stair
  return antes;
}

Lista *ObtenListaEscalerasSeleccionadas() { return g_estado.seleccion; }

void VaciaEdicionEscalerasDePlano(const Plano *plano) {
  if (!plano || !plano->escaleras) return;
  bool toma = false;
  // If no stair of this plan is in use by the tools, the whole state is kept, including a
  // selection made elsewhere.
  for (Escalera *e : Elementos<Escalera>(plano->escaleras))
    if (EsEscaleraSeleccionada(e) || e == g_estado.orientando || e == g_estado.moviendo ||
        e == g_estado.duplicando || e == g_estado.actual)
      toma = true;
  if (!toma) return;
  // VaciaSeleccionEscaleras drops the current stair only when it is the single selected one, so a
  // current stair of this plan is cleared here in every other case. One still being created is in
  // no list and stays.
  if (EnListaPlano(plano, g_estado.actual)) {
    g_estado.actual = nullptr;
    QuitaSeleccionVertice();
  }
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
}

void LiberaEdicionEscaleras() {
  Escalera *actual = g_estado.actual;
  // A stair still being created has no other owner and is freed here; one in the current plan's
  // list is left to the plan.
  if (actual && !EnListaPlano(ObtenPlanoActual(), actual)) LiberaEscalera(actual);
  ListaDestruyeNodos(g_estado.seleccion);
  g_estado = EstadoEdicionEscaleras{};
}

// --- Selection by rectangle ----------------------------------------------------------------------

bool EscaleraEnRectangulo(const Escalera *escalera, const CajaPlano &r) {
  if (!escalera) return false;
  // A single point outside rejects the stair, so one that merely crosses the rectangle is not
  // taken.
  for (Lista *lado : {escalera->lado1, escalera->lado2})
    for (const Punto *p : Elementos<const Punto>(lado))
      if (p->x < r.izquierda || p->x > r.derecha || p->y < r.abajo || p->y > r.arriba) return false;
  return true;
}

int32_t SeleccionaEscalerasEnRectangulo(const CajaPlano &rectangulo) {
  int32_t annadidas = 0;
  // CambiaSeleccionEscalera toggles, so stairs already selected must be skipped or they would be
  // deselected.
  for (Escalera *e : Elementos<Escalera>(ObtenPlanoActual()->escaleras))
    if (!EsEscaleraSeleccionada(e) && EscaleraEnRectangulo(e, rectangulo)) {
      (void)CambiaSeleccionEscalera(e); // not selected before: it is added
      ++annadidas;
    }
  return annadidas;
}

int32_t SeleccionaSoloEscalerasEnRectangulo(const CajaPlano &rectangulo) {
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
  return SeleccionaEscalerasEnRectangulo(rectangulo);
}

// --- Boxes and hit tests ------------------------------------------------------------------------

void CajaEscalera(const Escalera *escalera, CajaPlano *caja) {
  if (!escalera || !caja) return;
  *caja = kCajaInicial;
  bool hay = false;
  // Points that side 2 has beyond this count are not visited; CajaPuntosEscalera walks each list
  // to its own end.
  const int32_t n = NumVerticesEscalera(escalera);
  for (int lado : {1, 2})
    for (int32_t i = 0; i < n; ++i)
      if (const std::optional<Punto> p = PuntoLadoEscalera(escalera, lado, i)) AmpliaCajaDesde(caja, hay, *p);
}

void CajaPuntosEscalera(const Escalera *escalera, CajaPlano *caja) {
  if (!escalera || !caja) return;
  *caja = kCajaInicial;
  bool hay = false;
  for (Lista *lado : {escalera->lado1, escalera->lado2})
    for (const Punto *p : Elementos<const Punto>(lado)) AmpliaCajaDesde(caja, hay, *p);
}

void CajaEscalerasPlano(CajaPlano *caja) {
  if (!caja) return;
  *caja = kCajaInicial;
  bool hay = false;
  for (const Escalera *e : Elementos<const Escalera>(ObtenPlanoActual()->escaleras)) {
    CajaPlano c;
    CajaPuntosEscalera(e, &c);
    if (c.izquierda > c.derecha) continue; // a stair without points
    // Two opposite corners are enough to widen by a whole box: for x 2 to 5 and y 1 to 4 they are
    // (2, 4) and (5, 1).
    AmpliaCajaDesde(caja, hay, {c.izquierda, c.arriba});
    AmpliaCaja(caja, {c.derecha, c.abajo});
  }
}

Escalera *BuscaEscaleraEnPunto(const Plano *plano, const Punto &punto) {
  if (!plano) return nullptr;
  // The conversion uses the current plan's view, even though the stairs searched are those of the
  // plan passed in.
  const POINT pixel = PasaPuntoPlanoAPantalla(ObtenPlanoActual(), punto);
  Escalera *mejor = nullptr;
  double menor = 1e8;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras)) {
    std::vector<POINT> contorno;
    (void)ContornoEscaleraPixeles(e, contorno); // never null here
    const double d =
        DistanciaPuntoPolilineaPixeles(pixel, contorno.data(), static_cast<int32_t>(contorno.size()));
    if (d < menor) {
      menor = d;
      mejor = e;
    }
  }
  // The tolerance is in pixels, so it feels the same at any zoom. Exactly 15 still hits, and a
  // plan without stairs leaves the initial 1e8 and gives null.
  return menor > 15.0 ? nullptr : mejor;
}

double DistanciaPuntoEscalera(const Punto *punto, const Escalera *escalera) {
  if (!punto || NumVerticesEscalera(escalera) <= 0) return -1.0;
  double d = DistanciaPuntoPolilinea(punto, escalera->lado1);
  // While a stair is being drawn it may have side 1 only; side 2 counts once it has points.
  if (escalera->lado2 && ListaObtenNumElementos(escalera->lado2) > 0)
    d = std::min(d, DistanciaPuntoPolilinea(punto, escalera->lado2));
  return d;
}

// --- Vertices -----------------------------------------------------------------------------------

const Punto *SeleccionaVerticeEscalera(POINT pixel, const Escalera *escalera) {
  const int32_t n = NumVerticesEscalera(escalera);
  int32_t menor = 10000, indice = -1;
  std::optional<Punto> elegido;
  for (int lado : {1, 2})
    for (int32_t j = 0; j < n; ++j) {
      const std::optional<Punto> p = PuntoLadoEscalera(escalera, lado, j);
      if (!p) continue;
      const POINT q = PasaPuntoPlanoAPantalla(ObtenPlanoActual(), *p);
      // Widened to 64 bits for the squares: a difference of 50,000 pixels squares to 2.5e9, too
      // much for a signed 32-bit integer.
      const int64_t dx = q.x - pixel.x, dy = q.y - pixel.y;
      // The fraction is cut off, so 119.9 counts as 119 and is still under the limit below. On
      // equal whole distances the vertex visited first wins, side 1 before side 2.
      const auto d = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (d < menor) {
        menor = d;
        // Side 2 is numbered backwards so that the contour closes: with n = 4 its point 0 has
        // index 7 and its point 3 index 4.
        indice = lado == 1 ? j : 2 * n - 1 - j;
        elegido = p;
      }
    }
  if (indice < 0 || menor >= 120) {
    QuitaSeleccionVertice();
    return nullptr;
  }
  g_estado.vertice = elegido;
  g_estado.indiceVertice = indice;
  return &*g_estado.vertice;
}

const Punto *SeleccionaVerticeEscaleraActual(POINT pixel) {
  return SeleccionaVerticeEscalera(pixel, g_estado.actual);
}

void MueveVerticeSeleccionado(double x, double y) {
  Escalera *e = g_estado.actual;
  const int32_t n = NumVerticesEscalera(e), k = g_estado.indiceVertice;
  if (!g_estado.vertice || k < 0 || k >= 2 * n) return;
  // List positions start at 1. With n = 3, index 1 is element 2 of side 1, and index 4 is element
  // 2 of side 2.
  auto *p = static_cast<Punto *>(k < n ? ListaObtenElemento(e->lado1, k + 1)
                                       : ListaObtenElemento(e->lado2, 2 * n - k));
  if (!p) return;
  *p = {x, y};
  // Keeps the copy in step, or EsVerticeSeleccionado would go on matching the old position.
  g_estado.vertice = Punto{x, y};
}

int InsertaVerticeEscalera(const Punto &punto) {
  Escalera *e = g_estado.actual;
  const int32_t n = NumVerticesEscalera(e);
  // Equal sides of at least two points are what allow the optionals below to be dereferenced
  // without a test.
  if (n < 2 || !e->lado2 || ListaObtenNumElementos(e->lado2) != n) return -1;
  int lado = 1;
  int32_t k = 0;
  double menor = 1e8, coseno = 0.0;
  for (int l : {1, 2})
    for (int32_t i = 0; i + 1 < n; ++i) {
      const Punto a = *PuntoLadoEscalera(e, l, i), b = *PuntoLadoEscalera(e, l, i + 1);
      double c = 0.0;
      const double d = DistanciaPuntoSegmento(punto.x, punto.y, a.x, a.y, b.x, b.y, &c);
      if (d < menor) {
        menor = d;
        lado = l;
        k = i;
        coseno = c;
      }
    }
  const Punto a = *PuntoLadoEscalera(e, lado, k), b = *PuntoLadoEscalera(e, lado, k + 1);
  // The new point is the foot of the perpendicular on the chosen segment. For a = (0, 0), b = (10,
  // 0) and the point (3, 4): 0.6 * 5 = 3, so it lands on (3, 0).
  const double largo = coseno * std::hypot(punto.x - a.x, punto.y - a.y);
  const double dir = std::atan2(b.y - a.y, b.x - a.x);
  Punto nuevo{a.x + largo * std::cos(dir), a.y + largo * std::sin(dir)};
  // The sections as they stand before the insertion; their warnings are of no use here.
  (void)RehaceTramosEscalera(e);
  const int otro = lado == 1 ? 2 : 1;
  Lista *listaOtro = otro == 1 ? e->lado1 : e->lado2;
  const Punto o0 = *PuntoLadoEscalera(e, otro, k), o1 = *PuntoLadoEscalera(e, otro, k + 1);
  // Starts at o0 so that it holds a definite value, since the result of PuntoApoyoTramo is
  // ignored.
  Punto opuesto = o0;
  (void)PuntoApoyoTramo(nuevo, o0, AnguloSegmentoLado(k, listaOtro), AnguloEjeTramo(e, k), &opuesto);
  if (!PuntoEnCajaTramo(&o0, &o1, &opuesto)) {
    // The other side's nearer end takes the computed position and lends its own to the new pair.
    const bool inicio = DistanciaPuntos(&opuesto, &o0) <= DistanciaPuntos(&opuesto, &o1);
    // The pair is later inserted after point k, so the swap keeps the side in order. With ends at
    // 2 and 8 along the side, a computed 1 gives 1, 2, 8 and a computed 9 gives 2, 8, 9.
    auto *extremo = static_cast<Punto *>(ListaObtenElemento(listaOtro, inicio ? k + 1 : k + 2));
    std::swap(*extremo, opuesto);
  }
  Punto *po = CreaPuntoEscalera(opuesto.x, opuesto.y), *pn = CreaPuntoEscalera(nuevo.x, nuevo.y);
  if (!po || !pn) {
    std::free(po);
    std::free(pn);
    return -1;
  }
  // Takes over the point: the list owns it on success, and it is freed here on failure.
  auto inserta = [k](Lista *lista, Punto *p) {
    (void)ListaObtenElemento(lista, k + 1); // the cursor on point k, which exists
    if (ListaInsertaTrasActual(lista, p) == LISTA_OK) return true;
    std::free(p);
    return false;
  };
  const bool bien = inserta(listaOtro, po);
  if (!bien) {
    std::free(pn);
    return -1;
  }
  return inserta(lado == 1 ? e->lado1 : e->lado2, pn) ? 0 : -1;
}

int BorraVerticeEscalera(Escalera *escalera, int32_t k) {
  const int32_t n = NumVerticesEscalera(escalera);
  if (n <= 0 || k < 0 || k >= 2 * n) return BORRA_VERTICE_NULO;
  // Removing one of two pairs would leave no section, so the choice is the whole stair or nothing.
  // After a yes the caller's pointer is no longer valid.
  if (n < 3) {
    const int r = MuestraCajaMensaje(ObtenVentanaConFoco(),
                                     TextoNombrado("ESC_BORRAR_ULTIMO_PUNTO",
                                                   "Si borras este punto se borrará la Escalera.\n\n¿Continuar?"),
                                     "ORBEL", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (r != IDYES) return BORRA_VERTICE_CANCELADO;
    (void)BorraEscaleraPlano(escalera); // freed whether the plan held it or not
    return BORRA_VERTICE_ESCALERA;
  }
  // Both indices of a pair lead to the same j: with n = 4, k = 1 and k = 6 both give 1.
  const int32_t j = k < n ? k : 2 * n - 1 - k;
  // ListaObtenElemento also sets the list's cursor, which ListaBorraActual then removes; the point
  // it returns is freed here.
  for (Lista *lado : {escalera->lado1, escalera->lado2})
    if (lado && ListaObtenElemento(lado, j + 1)) std::free(ListaBorraActual(lado));
  // The later contour indices have shifted, so the stored one can no longer be relied on.
  if (EsEscaleraActual(escalera)) QuitaSeleccionVertice();
  return BORRA_VERTICE_HECHO;
}

int BorraVerticeSeleccionado() {
  if (!g_estado.actual || !g_estado.vertice) return BORRA_VERTICE_NULO;
  return BorraVerticeEscalera(g_estado.actual, g_estado.indiceVertice);
}

// --- Moving and deleting ------------------------------------------------------------------------

int DesplazaEscalera(Escalera *escalera, double dx, double dy) {
  if (!escalera) return 1;
  // TrasladaEscalera gets the offset negated so that the stair ends up moved by +dx, +dy.
  TrasladaEscalera(escalera, -dx, -dy);
  return 0;
}

void DesplazaEscaleras(Lista *escaleras, double dx, double dy) {
  for (Escalera *e : Elementos<Escalera>(escaleras)) (void)DesplazaEscalera(e, dx, dy); // never null here
}

bool BorraEscaleraPlano(Escalera *escalera) {
  if (!escalera) return false;
  Plano *plano = ObtenPlanoActual();
  // Looked up by identifier, not by address, so the plan's object is the one unlinked and freed
  // even when another object with that identifier is passed.
  Escalera *delPlano = plano->escaleras ? BuscaEscalera(plano->escaleras, escalera->identificador) : nullptr;
  Escalera *libera = delPlano ? delPlano : escalera;
  if (delPlano) (void)ListaBorraElemento(plano->escaleras, delPlano);
  // Must come before the release, as it compares addresses with the editing state and the
  // selection.
  OlvidaEscalera(libera);
  LiberaEscalera(libera);
  return delPlano != nullptr;
}

int32_t BorraEscalerasSeleccionadas() {
  int32_t borradas = 0;
  Plano *plano = ObtenPlanoActual();
  while (CuentaEscalerasSeleccionadas() > 0) {
    // Each pass takes one stair out of the selection, which guarantees that the loop ends.
    auto *e = static_cast<Escalera *>(ListaExtraePrimero(g_estado.seleccion));
    if (!plano->escaleras || !ListaBorraElemento(plano->escaleras, e)) continue; // not the plan's
    // The beacon data is read while the stair still exists. A stair with 6 beacons adds -6 to the
    // used count of its reference.
    if (const BaseEscalera *b = e->balizas; b && ModuloDatosOLEDB)
      // A counter the database could not change is set right when the project's counters are
      // recounted; the stair goes all the same.
      (void)ModuloDatosOLEDB->SumaUtilizados(b->codigo ? b->codigo->c_str() : nullptr,
                                             b->referencia ? b->referencia->c_str() : nullptr,
                                             -b->numBalizas);
    OlvidaEscalera(e);
    LiberaEscalera(e);
    ++borradas;
  }
  g_estado.actual = g_estado.orientando = g_estado.moviendo = g_estado.duplicando = nullptr;
  QuitaSeleccionVertice();
  (void)VaciaSeleccionEscaleras(); // already empty
  // With nothing deleted the plan is not marked as modified and both calculation grids keep their
  // results.
  if (borradas > 0) {
    (void)MarcaPlanoModificado(); // the current plan always exists
    InvalidaRejilla(ObtenRejillaCalculo(1));
    InvalidaRejilla(ObtenRejillaCalculo(2));
  }
  return borradas;
}
