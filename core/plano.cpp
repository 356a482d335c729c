/*
 * Creates, initialises and frees plans and their elements, and keeps the identifiers of a plan
 * list distinct. A list may mix loaded plans with CabeceraPlano records, so the entry functions
 * ask EsCabeceraPlano before touching a field. CreaPlano gives only a record with an identifier;
 * IniciaPlano then gives it its lists, objectives and default values. The plan owns all of these,
 * and LiberaContenidoPlano is the one place that releases them, both for reuse and before
 * deletion.
 */
#include "core/plano.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/almacen_recintos.h"
#include "core/capa_dxf.h"
#include "core/config_calculo.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/selecciones_plano.h"

namespace {

std::string g_nombre_proyecto = "Unnamed";
std::string g_nombre_plano = "Unnamed";

void DestruyeRecinto(void *e) { LiberaRecinto(static_cast<Recinto *>(e)); }

void DestruyeEntradaPlano(void *e) {
  if (EsCabeceraPlano(e))
    delete static_cast<CabeceraPlano *>(e);
  else
    LiberaPlano(static_cast<Plano *>(e));
}

// The list passes the searched name first and the entry second; the comparison is exact, case
// included.
int ComparaNombreEntradaPlanos(const void *clave, const void *e) {
  return std::strcmp(static_cast<const char *>(clave), NombreEntradaPlano(e).c_str());
}

} // namespace

Recinto *CreaRecinto(int16_t tipo, int32_t puntosPrevistos) {
  auto *r = new (std::nothrow) Recinto{};
  if (!r) return nullptr;
  r->tipo = tipo;
  // Punto elements: in the list's room, then plain heap records freed with free.
  r->puntos = puntosPrevistos > 0 ? ListaCreaConReserva(puntosPrevistos, sizeof(Punto)) : ListaCrea();
  if (!r->puntos) {
    LiberaRecinto(r);
    return nullptr;
  }
  return r;
}

void LiberaRecinto(Recinto *r) {
  if (!r) return;
  ListaDestruye(r->puntos);
  std::free(r->pixeles);
  // The point list and pixels are freed above in either case. Only the record itself differs: one
  // from a store goes back to it, one from CreaRecinto is deleted.
  if (r->bytesAlmacen)
    LiberaRecintoDeAlmacen(r);
  else
    delete r;
}

Lista *CreaListaRecintos() {
  Lista *l = ListaCrea();
  if (l) {
    ListaPonDestructor(l, DestruyeRecinto);
    // An imported drawing's elements are linked with the node their slot has for it.
    ListaPonNodoDelElemento(l, NodoPropioDeRecinto);
  }
  return l;
}

Plano *CreaPlano() {
  auto *p = new (std::nothrow) Plano;
  if (p) GeneraUuid(p->identificador);
  return p;
}

void LiberaContenidoPlano(Plano *p) {
  if (!p) return;
  // Comes first, while the elements of the plan still exist.
  VaciaSeleccionesDePlano(p);
  LiberaObjetivoIluminacion(p->objetivo);
  LiberaObjetivoSennalizacion(p->objetivoSennalizacion);
  std::free(p->resultados);
  ListaDestruye(p->recintos);
  ListaDestruye(p->productos);
  ListaDestruye(p->capas);
  ListaDestruye(p->puntosSeguridad);
  ListaDestruye(p->salidas);
  ListaDestruye(p->escaleras);
  for (Lista *&l : p->listasReservadas) {
    ListaDestruye(l);
    l = nullptr;
  }
  LiberaConfigCalculo(p->configCalculo);
  p->nombre.clear();
  p->descripcion.clear();
  p->nombreFichero.clear();
  // Cleared pointers keep a second release, such as LiberaPlano after this, from freeing the same
  // blocks twice.
  p->objetivo = nullptr;
  p->objetivoSennalizacion = nullptr;
  p->resultados = nullptr;
  p->recintos = p->productos = p->capas = p->puntosSeguridad = p->salidas = p->escaleras = nullptr;
  p->configCalculo = nullptr;
  std::memset(p->identificador, 0, sizeof p->identificador);
}

void LiberaPlano(Plano *p) {
  if (!p) return;
  LiberaContenidoPlano(p);
  delete p;
}

int GeneraUuidPlano(Lista *, Plano *plano) {
  if (plano) GeneraUuid(plano->identificador);
  return 0;
}

int IniciaPlano(Proyecto *proyecto, Plano *p) {
  if (!p) return 0;
  // Has to precede the assignment of Plano{}, which would overwrite the owning pointers and leak
  // what they hold.
  LiberaContenidoPlano(p);
  int32_t direccionY = p->direccionY; // left as it was
  *p = Plano{};
  p->direccionY = direccionY;
  p->nombre = g_nombre_plano;
  // The plan gets its own copy, from the project if it has an objective and otherwise from the
  // program default, because LiberaContenidoPlano frees it.
  p->objetivo = proyecto && proyecto->objetivo ? CopiaObjetivoIluminacion(proyecto->objetivo)
                                               : CopiaObjetivoIluminacionDefecto();
  p->objetivoSennalizacion = proyecto && proyecto->objetivoSennalizacion
                                 ? CopiaObjetivoSennalizacion(proyecto->objetivoSennalizacion)
                                 : CopiaObjetivoSennalizacionDefecto();
  // Taken with calloc, so it starts zeroed and must be released with free. It is null when memory
  // is short.
  p->resultados = static_cast<ResultadosCalculo *>(std::calloc(1, kTamResultadosCalculo));
  p->alturaTecho = 2.5;
  p->alturaPeana = 0.5;
  p->recintos = CreaListaRecintos();
  p->productos = CreaListaProductosColocados();
  p->capas = CreaListaCapasDXF();
  p->puntosSeguridad = CreaListaPuntosSeguridad();
  // The starting view is 20 m by 20 m, from -1 to 19 on both axes, with y growing upwards.
  p->vistaIzquierda = -1.0;
  p->vistaArriba = 19.0;
  p->vistaDerecha = 19.0;
  p->vistaAbajo = -1.0;
  p->escala = 0.02;
  p->configCalculo = CreaConfigCalculo();
  p->alturaPuntos = 1.2;
  p->sigueObjetivoProyecto = 1;
  p->sigueObjetivoSennalizacionProyecto = 1;
  // After the reset above, which discarded the previous identifier.
  GeneraUuidPlano(nullptr, p);
  return 0;
}

CabeceraPlano *CreaCabeceraPlano() { return new (std::nothrow) CabeceraPlano; }

Lista *CreaListaCabecerasPlano() {
  Lista *l = ListaCrea();
  if (l) ListaPonFunciones(l, DestruyeEntradaPlano, ComparaNombreEntradaPlanos);
  return l;
}

// Both records begin with their u16 marker or size, so the first field tells the kind.
bool EsCabeceraPlano(const void *entrada) {
  return entrada && static_cast<const CabeceraPlano *>(entrada)->marca == kMarcaCabeceraPlano;
}

const std::string &NombreEntradaPlano(const void *e) {
  return EsCabeceraPlano(e) ? static_cast<const CabeceraPlano *>(e)->nombre
                            : static_cast<const Plano *>(e)->nombre;
}

char *IdentificadorEntradaPlano(void *e) {
  return EsCabeceraPlano(e) ? static_cast<CabeceraPlano *>(e)->identificador
                            : static_cast<Plano *>(e)->identificador;
}

// Counts the entries whose first 36 identifier characters match. One match is taken as the plan
// itself, so with none or one the plan receives the identifier and the result is 0. With two or
// more a new identifier is generated, the plan is marked modified and the result is -1.
int CompruebaUuidPlanoUnico(Lista *lista, Plano *plano, const char *identificador) {
  if (!plano || !identificador) return 0;
  int32_t posicion = ListaObtenPosicion(lista);
  int coincidencias = 0;
  void *primera = nullptr, *segunda = nullptr;
  for (int32_t i = 1; i <= ListaObtenNumElementos(lista); ++i) {
    void *e = ListaObtenElemento(lista, i);
    if (e && std::strncmp(IdentificadorEntradaPlano(e), identificador, 36) == 0) {
      if (++coincidencias == 1)
        primera = e;
      else if (coincidencias == 2)
        segunda = e;
    }
  }
  // Reading elements moves the list's cursor, so the caller's position is put back.
  if (posicion > 0) ListaObtenElemento(lista, posicion);
  if (coincidencias < 2) {
    // Going through a local copy lets identificador point at the plan's own field without
    // overlapping buffers.
    char copia[kTamIdentificador] = {};
    std::strncpy(copia, identificador, 36);
    std::memcpy(plano->identificador, copia, kTamIdentificador);
    return 0;
  }
  GeneraUuidPlano(lista, plano);
  plano->modificado = 1;
  // The second match receives the new identifier unless the first is a header marked as renamed,
  // or a loaded plan whose file name differs from this plan's, both names being set.
  void *elegida = segunda;
  if (EsCabeceraPlano(primera)) {
    if (static_cast<CabeceraPlano *>(primera)->indicadores & CABECERA_NOMBRE_CAMBIADO) elegida = primera;
  } else {
    const auto *otro = static_cast<Plano *>(primera);
    if (!otro->nombreFichero.empty() && !plano->nombreFichero.empty() &&
        otro->nombreFichero != plano->nombreFichero)
      elegida = primera;
  }
  // The new identifier was generated in plano; another chosen record gets the same one.
  if (elegida != plano)
    std::memcpy(IdentificadorEntradaPlano(elegida), plano->identificador, kTamIdentificador);
  return -1;
}

// A null argument keeps the current name. Plans already initialised hold their own copy and do not
// change.
void PonNombresPorDefecto(const char *proyecto, const char *plano) {
  if (proyecto) g_nombre_proyecto = proyecto;
  if (plano) g_nombre_plano = plano;
}

// The pointer is valid only until PonNombresPorDefecto next changes the string.
const char *ObtenNombreProyectoPorDefecto() { return g_nombre_proyecto.c_str(); }
const char *ObtenNombrePlanoPorDefecto() { return g_nombre_plano.c_str(); }
const char *ObtenNombreFicheroProyecto() { return "PROY.DAT"; }
