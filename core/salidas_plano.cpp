/*
 * Handles selecting, finding, moving, deleting and drawing the exits of a plan. A module-wide
 * selection list holds pointers to exits that the plan owns, and one further pointer marks the
 * current exit; emptying the selection clears both. Searches by point or rectangle find nothing
 * unless the signage manager reports signage. Drawing turns each exit into a triangle of fixed
 * pixel size and picks its colours and outline from the selection. Most functions work on the
 * current plan, so the selection is meant to hold exits of that plan and must be emptied before
 * they are freed elsewhere.
 */
#include "core/salidas_plano.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/salida.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/objetos_graficos.h"
#include "platform/region.h"

#include <cmath>

namespace {

// The list is created without an element destructor and released through ListaDestruyeNodos,
// because the exits belong to the plan.
Lista *g_seleccionSalidas = nullptr;
// Compared by address only and not read through in this module.
Salida *g_salidaActual = nullptr;
AccionesSalidas g_acciones;

constexpr int kPuntosSimbolo = 4;

bool HaySennalizacion() { return ObtenGestorSennalizacion().HaySennalizacion(); }

} // namespace

// The count is taken before the list is replaced, since the caller is told how many exits were
// selected.
int32_t VaciaSeleccionSalidas() {
  const int32_t antes = CuentaSalidasSeleccionadas();
  g_salidaActual = nullptr;
  ListaDestruyeNodos(g_seleccionSalidas);
  g_seleccionSalidas = ListaCrea();
  return antes;
}

void LiberaSeleccionSalidas() {
  g_salidaActual = nullptr;
  ListaDestruyeNodos(g_seleccionSalidas);
  g_seleccionSalidas = nullptr;
}

Lista *ObtenSeleccionSalidas() { return g_seleccionSalidas; }

// Removal is tried first, and only an exit that was not there gets appended. One switched off and
// on again therefore goes to the end, which can change the exit ObtenPrimeraSalidaSeleccionada
// returns.
int32_t AlternaSeleccionSalida(Salida *salida) {
  if (!g_seleccionSalidas) g_seleccionSalidas = ListaCrea();
  if (g_seleccionSalidas && salida && !ListaBorraElemento(g_seleccionSalidas, salida))
    ListaAnnade(g_seleccionSalidas, salida);
  return CuentaSalidasSeleccionadas();
}

Salida *ObtenPrimeraSalidaSeleccionada() {
  return CuentaSalidasSeleccionadas() > 0 ? static_cast<Salida *>(g_seleccionSalidas->primero->elemento)
                                          : nullptr;
}

// Reads a missing list as 0, so callers need not check that the selection exists.
int32_t CuentaSalidasSeleccionadas() { return g_seleccionSalidas ? g_seleccionSalidas->numElementos : 0; }

bool ListaContieneSalida(Lista *lista, const Salida *salida) {
  return lista && salida && lista->numElementos > 0 && ListaContiene(lista, salida) != 0;
}

bool EsSalidaSeleccionada(const Salida *salida) { return ListaContieneSalida(g_seleccionSalidas, salida); }

void PonSalidaActual(Salida *salida) { g_salidaActual = salida; }

bool EsSalidaActual(const Salida *salida) { return salida && salida == g_salidaActual; }

bool EsSalidaDeTipo(const Salida *salida, int16_t tipo) { return salida && salida->tipo == tipo; }

// A plan without a list gives -1, not 0. BorraSalidaPlano drops an emptied list, so a plan that
// has lost its last exit that way gives -1 too.
int32_t CuentaSalidas(const Plano *plano) {
  return plano && plano->salidas ? plano->salidas->numElementos : -1;
}

int32_t CuentaSalidasTipo(const Plano *plano, int16_t tipo) {
  int32_t cuenta = 0;
  if (plano)
    for (const Salida *s : Elementos<const Salida>(plano->salidas)) cuenta += s->tipo == tipo;
  return cuenta;
}

// The rectangle is {left, top, right, bottom} with y growing upwards, and its edges count as
// inside. With {0, 10, 20, 0}, an exit at (20, 10) is inside and one at (20, 11) is not.
bool EsSalidaEnRectangulo(const double rectangulo[4], const Salida *salida) {
  if (!rectangulo || !salida || !HaySennalizacion()) return false;
  return rectangulo[0] <= salida->x && salida->x <= rectangulo[2] && rectangulo[3] <= salida->y &&
         salida->y <= rectangulo[1];
}

// Adds to the present selection. Exits already selected are neither appended twice nor counted in
// the result.
int32_t SeleccionaSalidasEnRectangulo(const double rectangulo[4]) {
  if (!g_seleccionSalidas) g_seleccionSalidas = ListaCrea();
  int32_t annadidas = 0;
  for (Salida *s : Elementos<Salida>(ObtenPlanoActual()->salidas))
    if (g_seleccionSalidas && !EsSalidaSeleccionada(s) && EsSalidaEnRectangulo(rectangulo, s) &&
        ListaAnnade(g_seleccionSalidas, s) == LISTA_OK)
      ++annadidas;
  return annadidas;
}

int32_t SeleccionaSoloSalidasEnRectangulo(const double rectangulo[4]) {
  VaciaSeleccionSalidas();
  return SeleccionaSalidasEnRectangulo(rectangulo);
}

bool BorraSalidasSeleccionadas() {
  if (CuentaSalidasSeleccionadas() == 0) return false;
  bool borrada = false;
  Plano *plano = ObtenPlanoActual();
  // Deleting changes the plan's list and not the selection being walked. The compound assignment
  // still calls the deletion after an earlier success, so the loop tries every selected exit.
  for (Salida *s : Elementos<Salida>(g_seleccionSalidas)) borrada |= BorraSalidaPlano(plano, s) == 0;
  // The selection now points at freed exits, so it has to be emptied before anything reads it.
  VaciaSeleccionSalidas();
  return borrada;
}

int DesplazaSalida(Salida *salida, double dx, double dy) {
  if (!salida) return 1;
  salida->x += dx;
  salida->y += dy;
  return 0;
}

int DesplazaSalidas(Lista *salidas, double dx, double dy) {
  if (!salidas) return 1;
  for (Salida *s : Elementos<Salida>(salidas)) DesplazaSalida(s, dx, dy);
  return 0;
}

// A missing argument gives -1, which cannot be mistaken for a real distance.
double DistanciaASalida(const Punto *punto, const Salida *salida) {
  if (!punto || !salida) return -1.0;
  return std::hypot(punto->x - salida->x, punto->y - salida->y);
}

Salida *BuscaSalidaEnPunto(const Plano *plano, const Punto *punto) {
  if (!plano || !punto || !HaySennalizacion()) return nullptr;
  // Subtracting two converted positions cancels the view's origin and leaves the length of 15
  // pixels in metres. At 0.1 m per pixel that is 1.5 m, so the reach on screen stays the same at
  // any zoom.
  const double tolerancia = PasaXPantallaAPlano(plano, 15) - PasaXPantallaAPlano(plano, 0);
  Salida *mejor = nullptr;
  double mejorDistancia = HUGE_VAL; // the view may be wider than any fixed start (map coordinates)
  for (Salida *s : Elementos<Salida>(plano->salidas)) {
    const double d = DistanciaASalida(punto, s);
    // Both tests are strict: an exit exactly at the tolerance is not found, and of two equally
    // near exits the earlier in the list is kept.
    if (d < tolerancia && d < mejorDistancia) {
      mejor = s;
      mejorDistancia = d;
    }
  }
  return mejor;
}

void PonAccionesSalidas(AccionesSalidas acciones) { g_acciones = std::move(acciones); }
const AccionesSalidas &ObtenAccionesSalidas() { return g_acciones; }

// The editing itself is done by the registered action. Only a result of 1 counts as a change and
// marks the current plan as modified; any other result, or no action, gives false.
bool EditaSalida(Salida *salida) {
  if (!salida || !g_acciones.editaSalida) return false;
  if (g_acciones.editaSalida(salida) != 1) return false;
  ObtenPlanoActual()->modificado = 1;
  return true;
}

// The output keeps its values when the plan has no exits, so a caller can tell nothing from it in
// that case. The order {min x, max y, max x, min y} is the one EsSalidaEnRectangulo expects.
void CajaSalidas(double rectangulo[4]) {
  const Lista *lista = ObtenPlanoActual()->salidas;
  if (!rectangulo || !lista || lista->numElementos == 0) return;
  // From the first exit on, so that exits far from 0 (map coordinates) keep their own edges.
  const Salida *primera = static_cast<const Salida *>(lista->primero->elemento);
  double caja[4] = {primera->x, primera->y, primera->x, primera->y};
  for (const Salida *s : Elementos<const Salida>(lista)) {
    if (s->x < caja[0]) caja[0] = s->x;
    if (s->y > caja[1]) caja[1] = s->y;
    if (s->x > caja[2]) caja[2] = s->x;
    if (s->y < caja[3]) caja[3] = s->y;
  }
  for (int i = 0; i < 4; ++i) rectangulo[i] = caja[i];
}

int32_t TamanoCuadroSalida(bool estiloSennalizacion) { return estiloSennalizacion ? 30 : 14; }

int32_t NumPuntosCuadroSalida() { return kPuntosSimbolo; }

// The symbol is a triangle with its apex up, and the fourth point repeats the first to close it. A
// size of 30 gives h = 15, so the corners lie 15 pixels' worth of metres from the exit along each
// axis. The offset comes from the x scale and serves for y as well. At most n points are written,
// and never more than four.
void CalculaSimboloSalida(POINT *puntos, int32_t n, int32_t tamano, const Salida *salida) {
  if (!puntos || !salida) return;
  const Plano *plano = ObtenPlanoActual();
  const int32_t h = tamano / 2;
  const double d = PasaXPantallaAPlano(plano, h) - PasaXPantallaAPlano(plano, 0);
  const Punto vertices[kPuntosSimbolo] = {{salida->x, salida->y + d},
                                          {salida->x - d, salida->y - d},
                                          {salida->x + d, salida->y - d},
                                          {salida->x, salida->y + d}};
  for (int32_t i = 0; i < n && i < kPuntosSimbolo; ++i)
    puntos[i] = {PasaXPlanoAPantalla(plano, vertices[i].x), PasaYPlanoAPantalla(plano, vertices[i].y)};
}

COLORREF ColorSalida(const Salida *salida) {
  if (!salida) return 0;
  // SALIDA_NO_ES_SALIDA and unknown kinds share the last colour.
  switch (salida->tipo) {
  case SALIDA_HABITUAL: return RGB(0, 200, 0);
  case SALIDA_EMERGENCIA: return PALETTERGB(0, 0, 255);
  default: return PALETTERGB(255, 0, 0);
  }
}

COLORREF ColorContornoSalida(const Salida *, bool estiloSennalizacion) {
  return estiloSennalizacion ? PALETTERGB(255, 255, 255) : PALETTERGB(0, 0, 0);
}

// No count is passed, so the array must hold kPuntosSimbolo points. Null points draw nothing. The
// previous brush and mixing mode are put back so that later drawing is not affected.
void RellenaPoligonoSalida(ContextoDispositivo &dc, const Salida *salida, const POINT *puntos, COLORREF color,
                           int rop) {
  if (!salida || !puntos) return;
  const Brocha anteriorBrocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  const int anteriorRop = dc.PonModoMezcla(rop);
  dc.PintaRegion(Region::Poligono(puntos, kPuntosSimbolo, ALTERNATE));
  dc.PonModoMezcla(anteriorRop);
  dc.SeleccionaBrocha(anteriorBrocha);
}

void RellenaSimboloSalida(ContextoDispositivo &dc, COLORREF color, const Salida *salida, int rop,
                          bool estiloSennalizacion) {
  if (!salida) return;
  POINT puntos[kPuntosSimbolo];
  CalculaSimboloSalida(puntos, kPuntosSimbolo, TamanoCuadroSalida(estiloSennalizacion), salida);
  RellenaPoligonoSalida(dc, salida, puntos, color, rop);
}

void DibujaContornoSalida(ContextoDispositivo &dc, COLORREF color, const Salida *salida, int rop,
                          bool estiloSennalizacion) {
  if (!salida) return;
  POINT puntos[kPuntosSimbolo];
  CalculaSimboloSalida(puntos, kPuntosSimbolo, TamanoCuadroSalida(estiloSennalizacion), salida);
  const Pluma anteriorPluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, color));
  const int anteriorRop = dc.PonModoMezcla(rop);
  // An open polyline is enough, because the fourth point returns to the first.
  dc.Polilinea(puntos, kPuntosSimbolo);
  dc.PonModoMezcla(anteriorRop);
  dc.SeleccionaPluma(anteriorPluma);
}

// The fill goes first so that the outline stays visible on top. Selected exits get no outline.
void DibujaSalida(ContextoDispositivo &dc, const Salida *salida, COLORREF color, int rop,
                  bool estiloSennalizacion) {
  if (!salida) return;
  RellenaSimboloSalida(dc, color, salida, rop, estiloSennalizacion);
  if (!EsSalidaSeleccionada(salida))
    DibujaContornoSalida(dc, ColorContornoSalida(salida, estiloSennalizacion), salida, rop,
                         estiloSennalizacion);
}

void DibujaSalidas(ContextoDispositivo &dc, bool estiloSennalizacion, const POINT *contornoArrastre) {
  for (const Salida *s : Elementos<const Salida>(ObtenPlanoActual()->salidas)) {
    // The current exit is treated specially only while it is also selected. It is then painted
    // with XOR on the given drag outline, so painting the same shape again restores the
    // background; with a null outline it is not drawn at all.
    if (EsSalidaSeleccionada(s)) {
      if (EsSalidaActual(s))
        RellenaPoligonoSalida(dc, s, contornoArrastre, kColorSeleccion, R2_XORPEN);
      else
        DibujaSalida(dc, s, kColorSeleccion, R2_COPYPEN, estiloSennalizacion);
    } else {
      DibujaSalida(dc, s, ColorSalida(s), R2_COPYPEN, estiloSennalizacion);
    }
  }
}
