#include "core/escalera_edicion.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"

#include <cstdlib>
#include <optional>

namespace {

struct EstadoEdicionEscaleras {
  Escalera *actual = nullptr;
  std::optional<Punto> vertice;
  int32_t indiceVertice = -1;
  Escalera *orientando = nullptr;
  Escalera *moviendo = nullptr;
  Escalera *duplicando = nullptr;
  Lista *seleccion = nullptr; // borrows; no destructor
};

EstadoEdicionEscaleras g_estado;

bool EnListaPlano(const Plano *plano, const Escalera *e) {
  return plano && plano->escaleras && e && ListaContiene(plano->escaleras, const_cast<Escalera *>(e)) != 0;
}

} // namespace

Escalera *CreaEscaleraActual() {
  Escalera *e = CreaEscalera();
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
  g_estado.actual = nullptr;
  if (g_estado.seleccion) (void)ListaBorraElemento(g_estado.seleccion, e);
  for (Escalera **h : {&g_estado.orientando, &g_estado.moviendo, &g_estado.duplicando})
    if (*h == e) *h = nullptr;
  QuitaSeleccionVertice();
  Plano *plano = ObtenPlanoActual();
  // A stair of the plan's list leaves it; the list no longer frees it, so it is freed here in both cases.
  if (EnListaPlano(plano, e)) (void)ListaBorraElemento(plano->escaleras, e);
  LiberaEscalera(e);
}

int AnnadePuntoEscaleraActual(const Punto &punto, int lado) {
  Escalera *e = g_estado.actual;
  if (!e || (lado != 1 && lado != 2)) return PUNTO_ESCALERA_SIN_ESCALERA;
  Lista *&lista = lado == 1 ? e->lado1 : e->lado2;
  if (!lista && !(lista = CreaListaPuntosEscalera())) return PUNTO_ESCALERA_SIN_MEMORIA;
  Punto *p = CreaPuntoEscalera(punto.x, punto.y);
  if (!p) return PUNTO_ESCALERA_SIN_MEMORIA;
  if (ListaAnnade(lista, p) != LISTA_OK) {
    std::free(p);
    return PUNTO_ESCALERA_SIN_MEMORIA;
  }
  return PUNTO_ESCALERA_OK;
}

int32_t QuitaUltimoVerticeEscaleraActual(Punto *ultimo) {
  Escalera *e = g_estado.actual;
  if (!e) return -1;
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
const Punto *ObtenVerticeSeleccionado() { return g_estado.vertice ? &*g_estado.vertice : nullptr; }
int32_t ObtenIndiceVerticeSeleccionado() { return g_estado.vertice ? g_estado.indiceVertice : -1; }

bool PonVerticeSeleccionado(int32_t indiceContorno) {
  const std::optional<Punto> p = ObtenPuntoContornoEscalera(g_estado.actual, indiceContorno);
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
  if (ListaBorraElemento(g_estado.seleccion, escalera) == nullptr &&
      ListaInsertaTrasActual(g_estado.seleccion, escalera) != LISTA_OK)
    return CuentaEscalerasSeleccionadas();
  return CuentaEscalerasSeleccionadas();
}

int32_t VaciaSeleccionEscaleras() {
  const int32_t antes = CuentaEscalerasSeleccionadas();
  if (antes == 1 && EsEscaleraActual(static_cast<Escalera *>(ListaObtenPrimero(g_estado.seleccion))))
    g_estado.actual = nullptr;
  g_estado.orientando = g_estado.moviendo = g_estado.duplicando = nullptr;
  QuitaSeleccionVertice();
  ListaDestruyeNodos(g_estado.seleccion);
  g_estado.seleccion = nullptr; // a new one is made with the next selected stair
  return antes;
}

Lista *ObtenListaEscalerasSeleccionadas() { return g_estado.seleccion; }

void VaciaEdicionEscalerasDePlano(const Plano *plano) {
  if (!plano || !plano->escaleras) return;
  bool toma = false;
  for (Escalera *e : Elementos<Escalera>(plano->escaleras))
    if (EsEscaleraSeleccionada(e) || e == g_estado.orientando || e == g_estado.moviendo ||
        e == g_estado.duplicando || e == g_estado.actual)
      toma = true;
  if (!toma) return;
  if (EnListaPlano(plano, g_estado.actual)) {
    g_estado.actual = nullptr;
    QuitaSeleccionVertice();
  }
  (void)VaciaSeleccionEscaleras(); // the former count is of no use here
}

void LiberaEdicionEscaleras() {
  Escalera *actual = g_estado.actual;
  if (actual && !EnListaPlano(ObtenPlanoActual(), actual)) LiberaEscalera(actual);
  ListaDestruyeNodos(g_estado.seleccion);
  g_estado = EstadoEdicionEscaleras{};
}
