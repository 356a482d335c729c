/*
 * Fills and empties the contents of a project and keeps the program-wide defaults for catalogue,
 * signalling indicator and designer. PonValoresDefectoProyecto copies those defaults into a
 * project, which then owns its copies, so a later change of a default reaches only projects filled
 * afterwards. The setters that replace an owned object build the new one first and free the old
 * one only once that has succeeded. The defaults are plain globals with no locking.
 */
#include "core/proyecto.h"

#include <cstring>
#include <new>

#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"

namespace {
// Owned here and null until first set; a project filled before that gets a null catalogue and a
// null indicator.
InfoCatalogo *g_catalogo_defecto = nullptr;
IndicadorSennalizacion *g_sennalizacion_defecto = nullptr;
Proyectista g_proyectista;

// Assigning a null pointer to a std::string is undefined, so a missing text becomes an empty one.
const char *T(const char *t) { return t ? t : ""; }
} // namespace

// Frees what the project points to, not the project itself, then resets it so that no freed
// pointer remains.
void LiberaContenidoProyecto(Proyecto *p) {
  if (!p) return;
  ListaDestruye(p->planos);
  ListaDestruye(p->productos);
  LiberaObjetivoIluminacion(p->objetivo);
  LiberaObjetivoSennalizacion(p->objetivoSennalizacion);
  LiberaInfoCatalogo(p->catalogo);
  LiberaIndicadorSennalizacion(p->sennalizacion);
  LiberaProyectista(p->proyectista);
  *p = Proyecto{};
  // An emptied project has size 0, a filled one 58.
  p->tamano = 0;
}

void PonValoresDefectoProyecto(Proyecto *p) {
  if (!p) return;
  // The old contents are freed first, so `p` must be a constructed project; raw memory would have
  // garbage pointers freed.
  LiberaContenidoProyecto(p);
  p->tamano = 58;
  p->nombre = ObtenNombreProyectoPorDefecto();
  p->objetivo = CopiaObjetivoIluminacionDefecto();
  p->objetivoSennalizacion = CopiaObjetivoSennalizacionDefecto();
  p->catalogo = CopiaInfoCatalogo(g_catalogo_defecto);
  p->sennalizacion = CopiaIndicadorSennalizacionDefecto(g_sennalizacion_defecto);
  p->planos = CreaListaCabecerasPlano();
  p->productos = CreaListaProductosColocados();
  p->proyectista = CopiaProyectista(&g_proyectista);
}

// Name and description are required, while a null currency leaves that field at its initial value.
InfoCatalogo *CreaInfoCatalogo(const char *nombre, const char *descripcion, const char *moneda,
                               uint16_t decimales, uint16_t precios, uint16_t tablas) {
  if (!nombre || !descripcion) return nullptr;
  auto *i = new (std::nothrow) InfoCatalogo;
  if (!i) return nullptr;
  i->nombre = nombre;
  i->descripcion = descripcion;
  // Takes at most three characters: "EURO" is kept as "EUR". With three or more, strncpy adds no
  // terminator, so the field must already end in a zero.
  if (moneda) std::strncpy(i->moneda, moneda, 3);
  i->decimales = decimales;
  i->preciosEnCatalogo = precios;
  i->usaTablasSennalizacion = tablas;
  return i;
}

void LiberaInfoCatalogo(InfoCatalogo *info) { delete info; }
InfoCatalogo *CopiaInfoCatalogo(const InfoCatalogo *info) {
  return info ? new (std::nothrow) InfoCatalogo(*info) : nullptr;
}

InfoCatalogo *PonInfoCatalogoProyecto(Proyecto *p, const char *n, const char *d, const char *m, uint16_t dec,
                                      uint16_t pr, uint16_t t) {
  if (!p) return nullptr;
  // The texts are copied before the old catalogue goes, so they may come from that very catalogue.
  // The result belongs to the project until the next replacement.
  InfoCatalogo *i = CreaInfoCatalogo(n, d, m, dec, pr, t);
  if (!i) return nullptr;
  LiberaInfoCatalogo(p->catalogo);
  p->catalogo = i;
  return i;
}

InfoCatalogo *PonInfoCatalogoDefecto(const char *n, const char *d, const char *m, uint16_t dec, uint16_t pr,
                                     uint16_t t) {
  InfoCatalogo *i = CreaInfoCatalogo(n, d, m, dec, pr, t);
  if (!i) return nullptr;
  // Pointers obtained earlier from ObtenInfoCatalogoDefecto die here; projects hold their own
  // copies.
  LiberaInfoCatalogo(g_catalogo_defecto);
  g_catalogo_defecto = i;
  return i;
}

const InfoCatalogo *ObtenInfoCatalogoDefecto() { return g_catalogo_defecto; }

IndicadorSennalizacion *CreaIndicadorSennalizacion(int activo) {
  auto *i = new (std::nothrow) IndicadorSennalizacion;
  // Any non-zero value is stored as 1, so both 5 and -1 give 1.
  if (i) i->activo = activo != 0 ? 1 : 0;
  return i;
}

void LiberaIndicadorSennalizacion(IndicadorSennalizacion *i) { delete i; }

IndicadorSennalizacion *PonIndicadorSennalizacionDefecto(int activo) {
  IndicadorSennalizacion *i = CreaIndicadorSennalizacion(activo);
  // Without memory the current default is kept and returned, so a non-null result does not prove
  // that the value changed; the catalogue setter returns null instead.
  if (!i) return g_sennalizacion_defecto;
  LiberaIndicadorSennalizacion(g_sennalizacion_defecto);
  g_sennalizacion_defecto = i;
  return i;
}

IndicadorSennalizacion *ObtenIndicadorSennalizacionDefecto() { return g_sennalizacion_defecto; }

IndicadorSennalizacion *CopiaIndicadorSennalizacionDefecto(const IndicadorSennalizacion *d) {
  return d ? CreaIndicadorSennalizacion(d->activo) : nullptr;
}

IndicadorSennalizacion *PonIndicadorSennalizacionProyecto(Proyecto *p, int activo) {
  if (!p) return nullptr;
  IndicadorSennalizacion *i = CreaIndicadorSennalizacion(activo);
  // As with the default, a failure hands back the indicator already in place, which may be null.
  if (!i) return p->sennalizacion;
  LiberaIndicadorSennalizacion(p->sennalizacion);
  p->sennalizacion = i;
  return i;
}

Proyectista *CreaProyectista(const char *a, const char *b, const char *c, const char *d, const char *e,
                             const char *f, const char *g) {
  auto *p = new (std::nothrow) Proyectista;
  if (!p) return nullptr;
  p->proyectista = T(a), p->empresa = T(b), p->direccion = T(c), p->poblacion = T(d);
  p->telefono = T(e), p->fax = T(f), p->correo = T(g);
  return p;
}

Proyectista *CopiaProyectista(const Proyectista *p) {
  return p ? new (std::nothrow) Proyectista(*p) : nullptr;
}

void LiberaProyectista(Proyectista *p) { delete p; }

// Clears the texts but keeps the object, as g_proyectista needs: it is not on the heap and must
// never reach LiberaProyectista.
void LiberaTextosProyectista(Proyectista *p) {
  if (p) *p = Proyectista{};
}

// Replaces all seven texts at once; a null argument clears its field instead of keeping the old
// value.
int PonDatosProyectista(const char *a, const char *b, const char *c, const char *d, const char *e,
                        const char *f, const char *g) {
  g_proyectista.proyectista = T(a), g_proyectista.empresa = T(b), g_proyectista.direccion = T(c);
  g_proyectista.poblacion = T(d), g_proyectista.telefono = T(e), g_proyectista.fax = T(f);
  g_proyectista.correo = T(g);
  return 0;
}

// Gives the live default, not a copy: writing through it changes what later projects receive, and
// the caller must not free it.
Proyectista *ObtenDatosProyectista() { return &g_proyectista; }

int PonProyectistaProyecto(Proyecto *proyecto, const Proyectista *p) {
  if (!proyecto || !p) return -1;
  // Copying before freeing lets `p` be the project's own current designer.
  Proyectista *copia = CopiaProyectista(p);
  if (!copia) return -1;
  LiberaProyectista(proyecto->proyectista);
  proyecto->proyectista = copia;
  return 0;
}

// Nulling the pointers makes a repeated call harmless and lets the defaults be set again; existing
// projects are not affected.
void LiberaDefectosProyecto() {
  LiberaInfoCatalogo(g_catalogo_defecto);
  g_catalogo_defecto = nullptr;
  LiberaIndicadorSennalizacion(g_sennalizacion_defecto);
  g_sennalizacion_defecto = nullptr;
  LiberaTextosProyectista(&g_proyectista);
}
