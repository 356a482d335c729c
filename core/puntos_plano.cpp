/*
 * Keeps the program-wide selection of point objects and answers questions about the points of the
 * current plan. The plan's own list is fetched anew at each use, so a current plan must exist,
 * while the selection is held here and only borrows its pointers. A point therefore has to leave
 * the selection when it is freed, as BorraPuntosSeleccionados sees to. Moving and copying go
 * through ObtenPuntoSeleccionadoUnico, and the illuminance checks share CumpleRequisito and pass
 * over test points.
 */
#include "core/puntos_plano.h"

#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/redondeo.h"
#include "core/vector_normal.h"
#include "core/vista_plano.h"

#include <cmath>

namespace {

// Null (no list) differs from empty: toggling and deselecting do nothing without a list, while
// VaciaSeleccionPuntos and SeleccionaPuntosEnRectangulo create one.
Lista *g_seleccion = nullptr;

Lista *PuntosPlano() { return ObtenPlanoActual()->puntosSeguridad; }

double Centesimas(double valor) { return RedondeaMultiplo(valor, 0.01); }

// Whether a point other than a test point meets its illuminance requirement.
bool CumpleRequisito(const PuntoSeguridad *p) {
  double requerida = p->iluminanciaRequerida;
  if (requerida < 0.0) {
    const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
    requerida = objetivo ? objetivo->iluminanciaPuntosSeguridad : -1.0;
    // With no requirement from the point or the objective the point passes, even if its
    // illuminance was not computed.
    if (requerida < 0.0) return true;
  }
  // Both sides are rounded first, so against 1.0 lux a computed 0.996 counts as 1.00 and passes,
  // while 0.994 becomes 0.99 and fails. A value not computed (-1.0) fails.
  return !(Centesimas(p->iluminanciaCalculada) < Centesimas(requerida));
}

// Looks at the type alone: a point without any requirement of its own counts too.
bool HayPuntosConRequisito() {
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(PuntosPlano()))
    if (p->tipo != PUNTO_PRUEBA) return true;
  return false;
}

// Returns a copy, so a changed normal must be written back to the point, as IniciaNormalPunto
// does.
VectorNormal NormalDe(const PuntoSeguridad *p) { return {p->normal[0], p->normal[1], p->normal[2]}; }

} // namespace

// The pointer goes stale at the next VaciaSeleccionPuntos or LiberaSeleccionPuntos, which destroy
// this list.
Lista *ObtenSeleccionPuntos() { return g_seleccion; }

int32_t VaciaSeleccionPuntos() {
  const int32_t antes = CuentaPuntosSeleccionados();
  ListaDestruyeNodos(g_seleccion);
  g_seleccion = ListaCrea();
  return antes;
}

void LiberaSeleccionPuntos() {
  ListaDestruyeNodos(g_seleccion);
  g_seleccion = nullptr;
}

int32_t CuentaPuntosSeleccionados() { return g_seleccion ? g_seleccion->numElementos : 0; }

bool ListaContienePunto(const PuntoSeguridad *punto, Lista *lista) {
  return punto && lista && lista->numElementos > 0 && ListaContiene(lista, punto) != 0;
}

int32_t AlternaSeleccionPunto(PuntoSeguridad *punto) {
  if (!g_seleccion) return 0;
  // The removal doubles as the test: only a point that was not in the list is appended. A null
  // point changes nothing.
  if (punto && !ListaBorraElemento(g_seleccion, punto)) ListaAnnade(g_seleccion, punto);
  return CuentaPuntosSeleccionados();
}

int32_t SeleccionaSoloPunto(PuntoSeguridad *punto) {
  // Emptying first makes sure a list exists and that the toggle adds the point, even if it was
  // selected before.
  VaciaSeleccionPuntos();
  return AlternaSeleccionPunto(punto);
}

int32_t DeseleccionaPunto(PuntoSeguridad *punto) {
  if (!g_seleccion) return 0;
  ListaBorraElemento(g_seleccion, punto);
  return CuentaPuntosSeleccionados();
}

PuntoSeguridad *ObtenPuntoSeleccionadoUnico() {
  return CuentaPuntosSeleccionados() == 1 ? static_cast<PuntoSeguridad *>(g_seleccion->primero->elemento)
                                          : nullptr;
}

int EsPuntoSeguridadEnRectangulo(const double rectangulo[4], const PuntoSeguridad *punto) {
  if (!rectangulo || !punto) return -1;
  // Since y points up, index 1 is the larger y. With {0, 5, 10, 0} the point (3, 5) is inside and
  // (3, 6) is not; a rectangle with its edges swapped holds no point.
  return rectangulo[0] <= punto->x && punto->x <= rectangulo[2] && rectangulo[3] <= punto->y &&
                 punto->y <= rectangulo[1]
             ? 1
             : 0;
}

int32_t SeleccionaPuntosEnRectangulo(const double rectangulo[4]) {
  if (!g_seleccion) g_seleccion = ListaCrea();
  int32_t annadidos = 0;
  // The result is compared with 1 because a null rectangle gives -1, which must not select
  // anything.
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(PuntosPlano()))
    if (g_seleccion && !ListaContienePunto(p, g_seleccion) &&
        EsPuntoSeguridadEnRectangulo(rectangulo, p) == 1 && ListaAnnade(g_seleccion, p) == LISTA_OK)
      ++annadidos;
  return annadidos;
}

int32_t SeleccionaSoloPuntosEnRectangulo(const double rectangulo[4]) {
  VaciaSeleccionPuntos();
  return SeleccionaPuntosEnRectangulo(rectangulo);
}

PuntoSeguridad *CreaPuntoSeguridadEnPunto(int16_t tipo, double x, double y) {
  const Plano *plano = ObtenPlanoActual();
  // Also the height of a test point when the plan has no objective.
  double altura = plano->alturaPuntos;
  if (tipo == PUNTO_PRUEBA) {
    const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
    if (objetivo) altura = objetivo->alturaPlano;
  }
  return CreaPuntoSeguridad(tipo, Centesimas(x), Centesimas(y), altura, nullptr);
}

bool BorraPuntosSeleccionados() {
  bool borrado = false;
  Plano *plano = ObtenPlanoActual();
  // Walks the selection while removing from the plan's list, so the walk is not disturbed. Only a
  // point still found in the plan is freed.
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(g_seleccion))
    if (ListaBorraElemento(plano->puntosSeguridad, p)) {
      LiberaPuntoSeguridad(p);
      borrado = true;
    }
  // The selection still holds pointers to freed points here, so it must be emptied before anything
  // else reads it.
  VaciaSeleccionPuntos();
  return borrado;
}

void MuevePuntoSeleccionado(double dx, double dy) {
  PuntoSeguridad *p = ObtenPuntoSeleccionadoUnico();
  if (!p) return;
  // The sum is rounded, not the step, so small steps do not add up: 1.00 moved by 0.004 stays at
  // 1.00 however often it is repeated.
  p->x = Centesimas(p->x + dx);
  p->y = Centesimas(p->y + dy);
}

PuntoSeguridad *CopiaPuntoSeleccionadoDesplazado(double dx, double dy) {
  const PuntoSeguridad *origen = ObtenPuntoSeleccionadoUnico();
  if (!origen) return nullptr;
  PuntoSeguridad *copia = CopiaPuntoSeguridad(origen);
  if (!copia) return nullptr;
  copia->x = Centesimas(copia->x + dx);
  copia->y = Centesimas(copia->y + dy);
  // The illuminance belongs to the old position and does not hold for the new one.
  copia->iluminanciaCalculada = -1.0;
  return copia;
}

// Measured on the screen, so the result depends on the current view; -1.0 for a null point.
double DistanciaPixelAPuntoSeguridad(int32_t px, int32_t py, const PuntoSeguridad *punto) {
  if (!punto) return -1.0;
  const Plano *plano = ObtenPlanoActual();
  const double dx = static_cast<double>(PasaXPlanoAPantalla(plano, punto->x)) - px;
  const double dy = static_cast<double>(PasaYPlanoAPantalla(plano, punto->y)) - py;
  return std::sqrt(dx * dx + dy * dy);
}

PuntoSeguridad *BuscaPuntoEnPixel(int32_t px, int32_t py) {
  // The root is about 10.6 and is cut to 10, so a distance of exactly 10 still hits and 10.2
  // misses.
  const double tolerancia = std::floor(std::sqrt(112.5)); // 10 pixels
  PuntoSeguridad *mejor = nullptr;
  double mejorDistancia = 0.0;
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(PuntosPlano())) {
    const double d = DistanciaPixelAPuntoSeguridad(px, py, p);
    // The first point is taken whatever its distance, so the initial 0.0 is never compared.
    if (!mejor || d < mejorDistancia) {
      mejor = p;
      mejorDistancia = d;
    }
  }
  return mejor && mejorDistancia <= tolerancia ? mejor : nullptr;
}

double DistanciaAPuntoSeguridad(const Punto *p, const PuntoSeguridad *punto) {
  if (!p || !punto) return -1.0;
  return std::hypot(p->x - punto->x, p->y - punto->y);
}

bool HayPuntoDeTipo(int16_t tipo) {
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(PuntosPlano()))
    if (p->tipo == tipo) return true;
  return false;
}

void CajaPuntos(double rectangulo[4]) {
  const Lista *lista = PuntosPlano();
  if (!rectangulo || !lista || lista->numElementos == 0) return;
  // From the first point on, so that points far from 0 (map coordinates) keep their own edges.
  const auto *primero = static_cast<const PuntoSeguridad *>(lista->primero->elemento);
  // Left and top come from the first point, as do right and bottom: (2, 3) and (5, 1) end as {2,
  // 3, 5, 1}, and a single point gives a box of no size.
  double caja[4] = {primero->x, primero->y, primero->x, primero->y};
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(lista)) {
    if (p->x > caja[2]) caja[2] = p->x;
    if (p->x < caja[0]) caja[0] = p->x;
    if (p->y > caja[1]) caja[1] = p->y;
    if (p->y < caja[3]) caja[3] = p->y;
  }
  for (int i = 0; i < 4; ++i) rectangulo[i] = caja[i];
}

double AlturaMaximaPuntosPlano(const Plano *plano) {
  // Stays 0.0 for a null plan or one without points.
  double maximo = 0.0;
  if (!plano) return maximo;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad))
    if (EsMayorOIgual(p->alturaUso, maximo)) maximo = p->alturaUso;
  return maximo;
}

double AlturaUsoMinimaPuntos() {
  if (!HayPuntosConRequisito()) return -1.0;
  // A point not yet computed takes part with its -1.0, so one such point makes the result -1.0;
  // values above 1000 leave 1000.0.
  double minimo = 1000.0;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(PuntosPlano()))
    if (p->tipo != PUNTO_PRUEBA && p->iluminanciaCalculada < minimo) minimo = p->iluminanciaCalculada;
  return minimo;
}

bool CompruebaAlturasUsoPuntos() {
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(PuntosPlano()))
    if (p->tipo != PUNTO_PRUEBA && !CumpleRequisito(p)) return false;
  return true;
}

int32_t CuentaPuntosConIluminanciaSuficiente() {
  int32_t cuenta = 0;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(PuntosPlano()))
    if (p->tipo != PUNTO_PRUEBA && CumpleRequisito(p)) ++cuenta;
  return cuenta;
}

int32_t CuentaPuntosSinTest(const Lista *lista) {
  int32_t cuenta = 0;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(lista))
    if (p->tipo != PUNTO_PRUEBA) ++cuenta;
  return cuenta;
}

int IniciaNormalPunto(PuntoSeguridad *punto, char tipo) {
  if (!punto) return -1;
  VectorNormal normal = NormalDe(punto);
  // IniciarNormal works on a VectorNormal, so the point's array is copied out and then written
  // back, whatever state is returned.
  const int estado = IniciarNormal(&normal, tipo);
  punto->normal[0] = normal.x;
  punto->normal[1] = normal.y;
  punto->normal[2] = normal.z;
  return estado;
}

bool EsNormalPuntoDefinida(const PuntoSeguridad *punto) {
  if (!punto) return false;
  const VectorNormal normal = NormalDe(punto);
  return NormalDefinida(&normal);
}

int ObtenNormalPunto(const PuntoSeguridad *punto, double *x, double *y, double *z) {
  if (!punto || !x || !y || !z) return -1;
  // In this case both the outputs and the returned state come from the objective's function.
  if (!EsNormalPuntoDefinida(punto)) return ObtenNormalPuntosSeguridadPlanoActual(x, y, z);
  *x = punto->normal[0];
  *y = punto->normal[1];
  *z = punto->normal[2];
  return 0;
}

// Judges the normal in effect, which may be the objective's. False also means that no normal could
// be obtained.
bool EsNormalPuntoVertical(const PuntoSeguridad *punto) {
  VectorNormal normal{};
  if (ObtenNormalPunto(punto, &normal.x, &normal.y, &normal.z) != 0) return false;
  return NormalEsVertical(&normal);
}
