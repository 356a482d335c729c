#include "core/gestor_proyectos.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/salida.h"

namespace {
Proyecto g_proyecto;
Plano g_plano_actual;
uint8_t g_recalcula_al_cargar = 1;
std::string g_dir_proyectos;
uint8_t g_usar_dir_proyectos = 0;
std::optional<std::string> g_dir_ultimo_proyecto;
} // namespace

const char *ObtenDirProyectos() { return g_dir_proyectos.c_str(); }

int PonDirProyectos(const char *carpeta) {
  g_dir_proyectos = carpeta ? carpeta : "";
  g_usar_dir_proyectos = 1;
  return 0;
}

uint8_t ObtenUsarDirProyectos() { return g_usar_dir_proyectos; }
void PonUsarDirProyectos(uint8_t usar) { g_usar_dir_proyectos = usar; }
const char *ObtenDirUltimoProyecto() { return g_dir_ultimo_proyecto ? g_dir_ultimo_proyecto->c_str() : nullptr; }

Proyecto *ObtenProyecto() { return &g_proyecto; }
Plano *ObtenPlanoActual() { return &g_plano_actual; }
ObjetivoIluminacion *ObtenObjetivoPlanoActual() { return g_plano_actual.objetivo; }
ResultadosCalculo *ObtenResultadosPlanoActual() { return g_plano_actual.resultados; }

void PonResultadosPlanoActual(const ResultadosCalculo *resultados) {
  if (resultados && g_plano_actual.resultados)
    std::memcpy(static_cast<void *>(g_plano_actual.resultados), resultados, kTamResultadosCalculo);
}

int32_t ObtenNumRecintosPlano() {
  return g_plano_actual.recintos ? ListaObtenNumElementos(g_plano_actual.recintos) : -1;
}

int InsertaRecintoPlanoActual(Recinto *r) { return ListaInsertaTrasActual(g_plano_actual.recintos, r); }
int InsertaLuminariaPlanoActual(ProductoColocado *p) {
  return ListaInsertaTrasActual(g_plano_actual.productos, p);
}
int InsertaPuntoSeguridadPlanoActual(PuntoSeguridad *p) {
  return ListaInsertaTrasActual(g_plano_actual.puntosSeguridad, p);
}
int InsertaLuminariaProyecto(ProductoColocado *p) { return ListaInsertaTrasActual(g_proyecto.productos, p); }
int InsertaSalidaPlanoActual(Salida *s) { return AnnadeSalidaPlano(&g_plano_actual, s); }

int ObtenNormalPuntosSeguridadPlanoActual(double *x, double *y, double *z) {
  if (!x || !y || !z) return -1;
  const ObjetivoIluminacion *o = g_plano_actual.objetivo;
  *x = o ? o->normalPuntosSeguridad[0] : 0.0;
  *y = o ? o->normalPuntosSeguridad[1] : 0.0;
  *z = o ? o->normalPuntosSeguridad[2] : 1.0;
  return 0;
}

void PonRecalculoAlCargarPlano(uint8_t recalcula) { g_recalcula_al_cargar = recalcula; }
uint8_t ObtenRecalculoAlCargarPlano() { return g_recalcula_al_cargar; }

void ReiniciaProyecto() { PonValoresDefectoProyecto(&g_proyecto); }
void ReiniciaPlanoActual() { IniciaPlano(&g_proyecto, &g_plano_actual); }

void LiberaProyectoYPlanoActual() {
  LiberaContenidoPlano(&g_plano_actual);
  g_plano_actual = Plano{};
  LiberaContenidoProyecto(&g_proyecto);
}
