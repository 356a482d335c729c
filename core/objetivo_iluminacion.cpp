/*
 * Keeps ObjetivoIluminacion records in memory and on disk, along with one process-wide default and
 * the lists by standard. Records are heap objects passed by raw pointer, and a list created here
 * frees its elements through DestruyeObjetivo. LeeObjetivoIluminacion reads both default and list
 * chunks and fills the fields that shorter layouts lack. List changes are saved through a
 * temporary file, whereas the default goes to the writer with its own path. Both paths are shared
 * state to be set before loading or saving.
 */
#include "core/objetivo_iluminacion.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/redondeo.h"
#include "platform/mayusculas.h"
#include "platform/codificacion.h"

namespace fs = std::filesystem;

namespace {

// Owned here and replaced as a whole, so a pointer obtained earlier dangles once another default
// is set or this one is freed.
ObjetivoIluminacion *g_defecto = nullptr;
fs::path g_fichero_defecto;
fs::path g_fichero_lista;

void DestruyeObjetivo(void *e) { LiberaObjetivoIluminacion(static_cast<ObjetivoIluminacion *>(e)); }

// Fields 2-7 and the reserved word, as both the DOBJ image and the legacy plain layout hold them
// from offset `base` on.
void LeeValoresBasicos(const ImagenLectura &im, size_t base, ObjetivoIluminacion &o) {
  // With base 4 the six doubles and the word end at 4 + 50 = 54, just where the oldest chunk
  // starts its name; the plain file has no leading slot and uses base 0.
  o.iluminanciaPlano = im.F64(base + 0);
  o.iluminanciaPuntosSeguridad = im.F64(base + 8);
  o.minimoRecorridos = im.F64(base + 16);
  o.uniformidadPlano = im.F64(base + 24);
  o.lumenesM2 = im.F64(base + 32);
  o.alturaPlano = im.F64(base + 40);
  o.reservado = im.U16(base + 48);
}

} // namespace

ObjetivoIluminacion *CreaObjetivoIluminacionPorDefecto() { return new (std::nothrow) ObjetivoIluminacion; }

ObjetivoIluminacion *CopiaObjetivoIluminacion(const ObjetivoIluminacion *o) {
  if (!o) return nullptr;
  return new (std::nothrow) ObjetivoIluminacion(*o);
}

void LiberaObjetivoIluminacion(ObjetivoIluminacion *o) { delete o; }

int PonNombreObjetivoIluminacion(ObjetivoIluminacion *o, const char *nombre) {
  if (!o) return -1;
  o->nombre = nombre ? nombre : "";
  return 0;
}

int ComparaObjetivosIluminacion(const ObjetivoIluminacion *a, const ObjetivoIluminacion *b) {
  // Two null records count as equal; a null against a record does not.
  if (!a || !b) return a == b ? 1 : 0;
  // Each side is rounded before comparing: 0.2001 and 0.2002 match, but two close values on either
  // side of a rounding boundary do not.
  auto igual = [](double x, double y) { return RedondeaMultiplo(x, 0.001) == RedondeaMultiplo(y, 0.001); };
  return igual(a->iluminanciaPlano, b->iluminanciaPlano) &&
                 igual(a->iluminanciaPuntosSeguridad, b->iluminanciaPuntosSeguridad) &&
                 igual(a->minimoRecorridos, b->minimoRecorridos) &&
                 igual(a->uniformidadPlano, b->uniformidadPlano) && igual(a->lumenesM2, b->lumenesM2) &&
                 igual(a->alturaPlano, b->alturaPlano) &&
                 igual(a->alturaSegundoPlano, b->alturaSegundoPlano) &&
                 igual(a->factorMantenimiento, b->factorMantenimiento) &&
                 igual(a->uniformidadRecorridos, b->uniformidadRecorridos) &&
                 igual(a->normalPuntosSeguridad[0], b->normalPuntosSeguridad[0]) &&
                 igual(a->normalPuntosSeguridad[1], b->normalPuntosSeguridad[1]) &&
                 igual(a->normalPuntosSeguridad[2], b->normalPuntosSeguridad[2]) &&
                 igual(a->mediaRecorridos, b->mediaRecorridos)
             ? 1
             : 0;
}

ObjetivoIluminacion *BuscaObjetivoIluminacion(Lista *lista, const char *nombre) {
  if (!lista || !nombre) return nullptr;
  for (ObjetivoIluminacion *o : Elementos<ObjetivoIluminacion>(lista)) {
    if (o && IgualSinMayusculas(o->nombre, nombre)) return o;
  }
  return nullptr;
}

Lista *CreaListaObjetivosIluminacion() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyeObjetivo);
  return l;
}

int32_t EscribeObjetivoIluminacion(BloqueFichero &padre, const ObjetivoIluminacion &o) {
  // The image covers the 120 fixed bytes and the name follows them, so "Oficina" gives 120 + 7 + 1
  // = 128 bytes. The offsets must stay in step with LeeObjetivoIluminacion.
  ImagenEscritura im(kTamObjetivoIluminacion);
  im.PonF64(4, o.iluminanciaPlano);
  im.PonF64(12, o.iluminanciaPuntosSeguridad);
  im.PonF64(20, o.minimoRecorridos);
  im.PonF64(28, o.uniformidadPlano);
  im.PonF64(36, o.lumenesM2);
  im.PonF64(44, o.alturaPlano);
  im.PonU16(52, o.reservado);
  im.PonCampoFijo(54, o.etiqueta, 8);
  im.PonU16(62, kTamObjetivoIluminacion);
  im.PonF64(64, o.alturaSegundoPlano);
  im.PonF64(72, o.factorMantenimiento);
  im.PonF64(80, o.uniformidadRecorridos);
  im.PonF64(88, o.normalPuntosSeguridad[0]);
  im.PonF64(96, o.normalPuntosSeguridad[1]);
  im.PonF64(104, o.normalPuntosSeguridad[2]);
  im.PonF64(112, o.mediaRecorridos);
  im.AnnadeTexto(o.nombre);
  return EscribeBloque(padre, "DOBJ", im);
}

void CompletaObjetivoIluminacionAntiguo(ObjetivoIluminacion &o) {
  std::memcpy(o.etiqueta, "ObjDef\0\0", 8);
  o.tamano = kTamObjetivoIluminacion;
  o.alturaSegundoPlano = -1.0;
  o.factorMantenimiento = -1.0;
  // Needs uniformidadPlano already read: an old record with 25 there gets 25 for the routes too,
  // not the 40 a new record starts with.
  o.uniformidadRecorridos = o.uniformidadPlano;
  o.normalPuntosSeguridad[0] = 0.0;
  o.normalPuntosSeguridad[1] = 0.0;
  o.normalPuntosSeguridad[2] = 1.0;
  o.mediaRecorridos = -1.0;
}

int32_t EscribeObjetivoIluminacionOPorDefecto(BloqueFichero &padre, const ObjetivoIluminacion *objetivo) {
  if (objetivo) return EscribeObjetivoIluminacion(padre, *objetivo);
  ObjetivoIluminacion *porDefecto = CreaObjetivoIluminacionPorDefecto();
  const int32_t r = porDefecto ? EscribeObjetivoIluminacion(padre, *porDefecto) : -1;
  LiberaObjetivoIluminacion(porDefecto);
  return r;
}

ObjetivoIluminacion *LeeObjetivoIluminacion(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const std::vector<uint8_t> &d = bloque.datos;
  auto *o = new (std::nothrow) ObjetivoIluminacion;
  if (!o) return nullptr;
  // The oldest layout: 54 bytes of values and the name right after them, up to the chunk's end.
  if (d.size() > 54) {
    const uint8_t *fin = static_cast<const uint8_t *>(std::memchr(d.data() + 54, 0, d.size() - 54));
    // In the oldest layout the first zero from offset 54 on is the chunk's last byte: "Oficina"
    // fills 54 to 60 and its zero is byte 61 of 62. In the current layout the tag "ObjDef" already
    // puts a zero at 60, well before the end, so such a record falls through to the size field.
    if (fin && fin == d.data() + d.size() - 1) {
      ImagenLectura im(d, 54, kTamObjetivoIluminacion);
      LeeValoresBasicos(im, 4, *o);
      size_t pos = 54;
      o->nombre = LeeTextoDatos(d, pos).value_or("");
      CompletaObjetivoIluminacionAntiguo(*o);
      return o;
    }
  }
  uint16_t guardado = d.size() >= 64 ? LeeU16Datos(d.data() + 62) : 0;
  // A stored size above 120 is capped, since this code knows no fields beyond that.
  size_t s = std::min<size_t>(guardado, kTamObjetivoIluminacion);
  ImagenLectura im(d, s, kTamObjetivoIluminacion);
  LeeValoresBasicos(im, 4, *o);
  im.CampoFijo(54, o->etiqueta, 8);
  o->alturaSegundoPlano = im.F64(64);
  o->factorMantenimiento = im.F64(72);
  o->uniformidadRecorridos = im.F64(80);
  o->normalPuntosSeguridad[0] = im.F64(88);
  o->normalPuntosSeguridad[1] = im.F64(96);
  o->normalPuntosSeguridad[2] = im.F64(104);
  o->mediaRecorridos = im.F64(112);
  size_t pos = s;
  o->nombre = LeeTextoDatos(d, pos).value_or("");
  // The limits are the ends of field groups: route uniformity ends at 88, the normal at 112 and
  // the route average at 120. A record of size 88 therefore keeps its uniformity but gets the
  // vertical normal and -1.0, while one of size 112 only gets the -1.0.
  if (s < 88) {
    CompletaObjetivoIluminacionAntiguo(*o);
  } else if (s < 112) {
    o->normalPuntosSeguridad[0] = 0.0;
    o->normalPuntosSeguridad[1] = 0.0;
    o->normalPuntosSeguridad[2] = 1.0;
    o->mediaRecorridos = -1.0;
  } else if (s < 120) {
    o->mediaRecorridos = -1.0;
  }
  o->tamano = kTamObjetivoIluminacion;
  return o;
}

ObjetivoIluminacion *ObtenObjetivoIluminacionDefecto() {
  if (!g_defecto) g_defecto = CreaObjetivoIluminacionPorDefecto();
  return g_defecto;
}

ObjetivoIluminacion *CopiaObjetivoIluminacionDefecto() {
  return CopiaObjetivoIluminacion(ObtenObjetivoIluminacionDefecto());
}

ObjetivoIluminacion *PonObjetivoIluminacionDefecto(const ObjetivoIluminacion *o) {
  // The copy is made before the old default is freed, so `o` may be the default itself, and a
  // failed allocation leaves the old one in place.
  ObjetivoIluminacion *nuevo = o ? CopiaObjetivoIluminacion(o) : CreaObjetivoIluminacionPorDefecto();
  if (!nuevo) return nullptr;
  LiberaObjetivoIluminacion(g_defecto);
  g_defecto = nuevo;
  return g_defecto;
}

void LiberaObjetivoIluminacionDefecto() {
  LiberaObjetivoIluminacion(g_defecto);
  g_defecto = nullptr;
}

void PonFicheroObjetivosDefecto(const fs::path &ruta) { g_fichero_defecto = ruta; }
void PonFicheroListaNormativas(const fs::path &ruta) { g_fichero_lista = ruta; }
const fs::path &ObtenFicheroObjetivosDefecto() { return g_fichero_defecto; }
const fs::path &ObtenFicheroListaNormativas() { return g_fichero_lista; }

namespace {

// The default objective of the plain layout of old versions: a 256-byte name, then fields 2-8.
ObjetivoIluminacion *LeeObjetivoDefectoAntiguo(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return nullptr;
  auto *o = CreaObjetivoIluminacionPorDefecto();
  if (!o) return nullptr;
  std::vector<uint8_t> nombre(256, 0);
  // A file shorter than the name field still counts as read: it yields the default values with an
  // empty name.
  if (!f.read(reinterpret_cast<char *>(nombre.data()), 256)) {
    o->nombre.clear();
    return o;
  }
  size_t pos = 0;
  nombre.back() = 0;
  o->nombre = LeeTextoDatos(nombre, pos).value_or("");
  std::vector<uint8_t> valores(50, 0);
  // If the 50 value bytes are incomplete, the name is kept and the values stay at their defaults.
  if (f.read(reinterpret_cast<char *>(valores.data()), 50)) {
    ImagenLectura im(valores, 50, 50);
    LeeValoresBasicos(im, 0, *o);
    CompletaObjetivoIluminacionAntiguo(*o);
  }
  return o;
}

} // namespace

ObjetivoIluminacion *CargaObjetivoIluminacionDefecto() {
  ObjetivoIluminacion *leido = nullptr;
  // A file that does not open leaves none read: the older file or the defaults follow.
  (void)LeeBloquesFichero("FOBJ", g_fichero_defecto, "DOBJ", [&leido](BloqueFichero &b) {
    if (ObjetivoIluminacion *o = LeeObjetivoIluminacion(b)) {
      // With several readable chunks the last one wins, and the earlier record is freed.
      LiberaObjetivoIluminacion(leido);
      leido = o;
    }
  });
  // The same path is tried again as the plain layout, and built-in defaults come last, so null
  // means that no record could be allocated.
  if (!leido) leido = LeeObjetivoDefectoAntiguo(g_fichero_defecto);
  if (!leido) leido = CreaObjetivoIluminacionPorDefecto();
  if (leido) PonObjetivoIluminacionDefecto(leido);
  return leido;
}

int GuardaObjetivoIluminacionDefecto(const ObjetivoIluminacion *o) {
  if (!o) return 0;
  // The default changes before the file is written, so a failed write still leaves the new values
  // active in memory.
  if (!PonObjetivoIluminacionDefecto(o)) return 1;
  const int r = EscribeFicheroObjetivos("FOBJ", g_fichero_defecto, [](BloqueFichero &raiz) {
    // Reads g_defecto and not `o`: if the caller passed the default itself, the call above has
    // already freed that record.
    return EscribeObjetivoIluminacion(raiz, *g_defecto) > 0;
  });
  return r == ESCRIBE_OBJETIVOS_OK ? 0 : 1;
}

Lista *CargaListaNormativas() { return LeeListaObjetivosIluminacion(g_fichero_lista); }

Lista *LeeListaObjetivosIluminacion(const fs::path &ruta) {
  Lista *lista = CreaListaObjetivosIluminacion();
  if (!lista) return nullptr;
  // A file that does not open gives the empty list.
  (void)LeeBloquesFichero("NORM", ruta, "DOBJ", [lista](BloqueFichero &b) {
    ObjetivoIluminacion *o = LeeObjetivoIluminacion(b);
    // A record the list did not take has no other owner, so it is freed here.
    if (o && ListaAnnade(lista, o) != LISTA_OK) LiberaObjetivoIluminacion(o);
  });
  return lista;
}

int EscribeFicheroObjetivos(const char *tipoForm, const fs::path &ruta,
                            const std::function<bool(BloqueFichero &raiz)> &escribe) {
  const int r = AbreFicheroBloquesEscritura(tipoForm, ruta);
  if (r == 1) return ESCRIBE_OBJETIVOS_NO_SE_CREA;
  if (r != 0) return ESCRIBE_OBJETIVOS_NO_TERMINA;
  BloqueFichero raiz{};
  const bool bien = escribe(raiz);
  // Closing stands first in the condition so that the file is closed even when a chunk failed. The
  // position is read only after `escribe` has run, because its writers receive `raiz` by
  // reference.
  if (CierraFicheroBloquesEscritura(4 + raiz.posicion) != 0 || !bien) return ESCRIBE_OBJETIVOS_NO_TERMINA;
  return ESCRIBE_OBJETIVOS_OK;
}

int EscribeListaObjetivosIluminacion(const fs::path &ruta, Lista *lista) {
  return EscribeFicheroObjetivos("NORM", ruta, [lista](BloqueFichero &raiz) {
    bool bien = true;
    for (ObjetivoIluminacion *o : Elementos<ObjetivoIluminacion>(lista)) {
      if (!o) continue;
      o->tamano = kTamObjetivoIluminacion;
      // The chunk writer takes the tag from the record, so it is restored before each write.
      std::memcpy(o->etiqueta, "ObjDef\0\0", 8);
      if (EscribeObjetivoIluminacion(raiz, *o) < 0) bien = false;
    }
    return bien;
  });
}

int GuardaListaPorTemporal(const fs::path &ruta, Lista *lista, int (*escribe)(const fs::path &, Lista *)) {
  fs::path temporal = ruta;
  // Appends to the file name, which keeps the temporary file in the same directory as the target
  // for the rename.
  temporal += ".tmp";
  std::error_code ec;
  if (escribe(temporal, lista) != ESCRIBE_OBJETIVOS_OK) {
    fs::remove(temporal, ec);
    return GUARDA_TEMPORAL_FALLO;
  }
  // rename replaces the old file in one step: there is no moment without a definition file.
  fs::rename(temporal, ruta, ec);
  if (ec) {
    fs::remove(temporal, ec);
    return GUARDA_TEMPORAL_FALLO;
  }
  return GUARDA_TEMPORAL_OK;
}

int AnnadeObjetivoListaGuardada(Lista *lista, void *objetivo, bool repetido, const fs::path &ruta,
                                int (*escribe)(const fs::path &, Lista *)) {
  // The name check comes before appending, so on a repeated name the list is untouched and the
  // caller still owns the record. When only saving fails, the record is already in the list and
  // must not be freed separately.
  if (repetido) return LISTA_OBJETIVOS_NOMBRE_REPETIDO;
  if (ListaAnnade(lista, objetivo) != LISTA_OK) return LISTA_OBJETIVOS_FALLO;
  return GuardaListaPorTemporal(ruta, lista, escribe) == GUARDA_TEMPORAL_OK ? LISTA_OBJETIVOS_OK
                                                                            : LISTA_OBJETIVOS_NO_GUARDADA;
}

int BorraObjetivosListaGuardada(Lista *lista, const std::function<void *()> &busca, const fs::path &ruta,
                                int (*escribe)(const fs::path &, Lista *)) {
  bool borrado = false;
  // Searches afresh after each removal, so records sharing a name all go. If the second of two
  // cannot be saved, it returns to the list and the result is a failure, yet the first is already
  // gone from both list and file.
  while (void *o = busca()) {
    ListaBorraElemento(lista, o);
    if (GuardaListaPorTemporal(ruta, lista, escribe) != GUARDA_TEMPORAL_OK) {
      ListaAnnade(lista, o);
      return LISTA_OBJETIVOS_FALLO;
    }
    borrado = true;
  }
  return borrado ? LISTA_OBJETIVOS_OK : LISTA_OBJETIVOS_NO_ESTA;
}

int AnnadeObjetivoIluminacionLista(Lista *lista, ObjetivoIluminacion *o) {
  if (!lista || !o) return LISTA_OBJETIVOS_FALLO;
  // The search has to run before the record is appended, or the record would find itself and count
  // as repeated.
  return AnnadeObjetivoListaGuardada(lista, o, BuscaObjetivoIluminacion(lista, o->nombre.c_str()) != nullptr,
                                     g_fichero_lista, EscribeListaObjetivosIluminacion);
}

int BorraObjetivoIluminacionLista(Lista *lista, const char *nombre) {
  if (!lista || !nombre) return LISTA_OBJETIVOS_NO_ESTA;
  // `nombre` is captured as a pointer, so its text must stay valid until the last search has run.
  return BorraObjetivosListaGuardada(
      lista, [lista, nombre] { return BuscaObjetivoIluminacion(lista, nombre); }, g_fichero_lista,
      EscribeListaObjetivosIluminacion);
}
