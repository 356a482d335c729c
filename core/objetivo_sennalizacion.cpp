/*
 * Keeps ObjetivoSennalizacion records, their process-wide default and their lists, sharing the
 * file writer and the save-at-once list operations with the lighting objectives. Two absences are
 * valid states here: a record may have no name, and there may be no default at all, which is held
 * as a null pointer. Loading or setting the default replaces that pointer, so pointers obtained
 * before become invalid. The two file paths have to be set before loading or saving.
 */
#include "core/objetivo_sennalizacion.h"

#include <new>
#include <system_error>

#include "core/bytes_registro.h"
#include "core/comprobar_valores.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "platform/mayusculas.h"

namespace fs = std::filesystem;

namespace {
ObjetivoSennalizacion *g_defectoSennal = nullptr;
fs::path g_fichero_defectoSennal;
fs::path g_fichero_listaSennal;

void DestruyeObjetivoSennal(void *e) { LiberaObjetivoSennalizacion(static_cast<ObjetivoSennalizacion *>(e)); }
} // namespace

ObjetivoSennalizacion *CreaObjetivoSennalizacionPorDefecto() {
  return new (std::nothrow) ObjetivoSennalizacion;
}

ObjetivoSennalizacion *CopiaObjetivoSennalizacion(const ObjetivoSennalizacion *o) {
  if (!o) return nullptr;
  return new (std::nothrow) ObjetivoSennalizacion(*o);
}

void LiberaObjetivoSennalizacion(ObjetivoSennalizacion *o) { delete o; }

int PonNombreObjetivoSennalizacion(ObjetivoSennalizacion *o, const char *nombre) {
  if (!o) return -1;
  // Null removes the name instead of making it empty, and a record without a name is not found by
  // name searches. The difference is lost on writing, where both give an empty text.
  if (nombre)
    o->nombre = nombre;
  else
    o->nombre.reset();
  return 0;
}

ObjetivoSennalizacion *BuscaObjetivoSennalizacion(Lista *lista, const char *nombre) {
  if (!lista || !nombre) return nullptr;
  for (ObjetivoSennalizacion *o : Elementos<ObjetivoSennalizacion>(lista)) {
    if (o && o->nombre && IgualSinMayusculas(*o->nombre, nombre)) return o;
  }
  return nullptr;
}

Lista *CreaListaObjetivosSennalizacion() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyeObjetivoSennal);
  return l;
}

int32_t EscribeObjetivoSennalizacion(BloqueFichero &padre, const ObjetivoSennalizacion &o) {
  // Writer and reader both use ConTamano and must change together, as the fields start only at
  // offset 6.
  auto im = ImagenEscritura::ConTamano(kTamObjetivoSennalizacion);
  im.PonU32(6, o.regla);
  im.PonU8(10, o.sennalizarPuntosSeguridad);
  im.PonU8(11, o.sennalizarRecorridos);
  im.PonU8(12, o.sennalizarSalidasHabituales);
  im.PonU8(13, o.sennalizarSalidasEmergencia);
  im.PonU8(14, o.sennalizarNoSalidas);
  im.PonU8(15, o.reservado);
  // The order of this array is the file order and must match `destinos` in
  // LeeObjetivoSennalizacion; swapping two entries on one side would silently exchange their
  // values.
  const double valores[9] = {o.distanciaPuntoSeguridadRotulo,
                             o.distanciaEntreLuminariasRotulo,
                             o.distanciaSalidaRotulo,
                             o.distanciaVisionFija,
                             o.alturaMaximaRotulo,
                             o.alturaMinimaRotulo,
                             o.distanciaTecho,
                             o.iluminanciaRotuloExterno,
                             o.anguloCono};
  // Nine doubles follow the flags: the first is at 16, the last at 16 + 8 * 8 = 80, ending at 88.
  for (size_t i = 0; i < 9; ++i) im.PonF64(16 + 8 * i, valores[i]);
  im.AnnadeTexto(o.nombre.value_or(""));
  return EscribeBloque(padre, "OBSE", im);
}

ObjetivoSennalizacion *LeeObjetivoSennalizacion(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamObjetivoSennalizacion);
  auto *o = new (std::nothrow) ObjetivoSennalizacion;
  if (!o) return nullptr;
  o->regla = im.U32(6);
  o->sennalizarPuntosSeguridad = im.U8(10);
  o->sennalizarRecorridos = im.U8(11);
  o->sennalizarSalidasHabituales = im.U8(12);
  o->sennalizarSalidasEmergencia = im.U8(13);
  o->sennalizarNoSalidas = im.U8(14);
  o->reservado = im.U8(15);
  double *destinos[9] = {&o->distanciaPuntoSeguridadRotulo,
                         &o->distanciaEntreLuminariasRotulo,
                         &o->distanciaSalidaRotulo,
                         &o->distanciaVisionFija,
                         &o->alturaMaximaRotulo,
                         &o->alturaMinimaRotulo,
                         &o->distanciaTecho,
                         &o->iluminanciaRotuloExterno,
                         &o->anguloCono};
  for (size_t i = 0; i < 9; ++i) *destinos[i] = im.F64(16 + 8 * i);
  o->nombre.reset();
  if (d.size() > im.Copiados()) {
    // The name is looked for at the size stored in the record rather than at the present constant,
    // so a record of another size can still give its name. If no text can be read there, the name
    // stays absent.
    size_t pos = im.TamGuardado();
    if (auto t = LeeTextoDatos(d, pos)) o->nombre = CopiaSinBlancosFinales(*t);
  }
  // In memory the record now has the present layout, whatever size it was read with.
  o->tamano = kTamObjetivoSennalizacion;
  return o;
}

ObjetivoSennalizacion *ObtenObjetivoSennalizacionDefecto() { return g_defectoSennal; }

ObjetivoSennalizacion *CopiaObjetivoSennalizacionDefecto() {
  return CopiaObjetivoSennalizacion(g_defectoSennal);
}

ObjetivoSennalizacion *PonObjetivoSennalizacionDefecto(const ObjetivoSennalizacion *o) {
  ObjetivoSennalizacion *nuevo = nullptr;
  // Null clears the default, and null is also returned when copying fails, so callers tell the two
  // apart by their own argument. After a failed copy the old default stays. Copying before freeing
  // lets `o` be the default itself.
  if (o && !(nuevo = CopiaObjetivoSennalizacion(o))) return nullptr;
  LiberaObjetivoSennalizacion(g_defectoSennal);
  g_defectoSennal = nuevo;
  return g_defectoSennal;
}

void LiberaObjetivoSennalizacionDefecto() { PonObjetivoSennalizacionDefecto(nullptr); }

void PonFicheroObjetivoSennalizacion(const fs::path &ruta) { g_fichero_defectoSennal = ruta; }
void PonFicheroListaNormativasSennalizacion(const fs::path &ruta) { g_fichero_listaSennal = ruta; }
const fs::path &ObtenFicheroObjetivoSennalizacion() { return g_fichero_defectoSennal; }
const fs::path &ObtenFicheroListaNormativasSennalizacion() { return g_fichero_listaSennal; }

ObjetivoSennalizacion *CargaObjetivoSennalizacionDefecto() {
  ObjetivoSennalizacion *leido = nullptr;
  // A file that does not open leaves none read.
  (void)LeeBloquesFichero("FOSE", g_fichero_defectoSennal, "OBSE", [&leido](BloqueFichero &b) {
    if (ObjetivoSennalizacion *o = LeeObjetivoSennalizacion(b)) {
      // A later readable chunk replaces an earlier one, which is freed.
      LiberaObjetivoSennalizacion(leido);
      leido = o;
    }
  });
  LiberaObjetivoSennalizacion(g_defectoSennal);
  // Replaces the default even when nothing was read, so a file that does not open clears it. The
  // returned pointer is the default itself and must not be freed by the caller, unlike the record
  // from CargaObjetivoIluminacionDefecto.
  g_defectoSennal = leido;
  return g_defectoSennal;
}

int GuardaObjetivoSennalizacionDefecto(const ObjetivoSennalizacion *o) {
  if (o && !PonObjetivoSennalizacionDefecto(o)) return GUARDA_OBJETIVO_DEFECTO_FALLO;
  if (!o) {
    PonObjetivoSennalizacionDefecto(nullptr);
    std::error_code ec;
    // Having no default is saved by having no file, so the next load finds none. Removing a file
    // that does not exist sets no error and counts as success.
    fs::remove(g_fichero_defectoSennal, ec);
    return ec ? GUARDA_OBJETIVO_DEFECTO_FALLO : GUARDA_OBJETIVO_DEFECTO_OK;
  }
  const int r = EscribeFicheroObjetivos("FOSE", g_fichero_defectoSennal, [](BloqueFichero &raiz) {
    // `o` may have been the previous default, freed by now, so the stored copy is written.
    return EscribeObjetivoSennalizacion(raiz, *g_defectoSennal) > 0;
  });
  return r == ESCRIBE_OBJETIVOS_OK ? GUARDA_OBJETIVO_DEFECTO_OK : GUARDA_OBJETIVO_DEFECTO_FALLO;
}

Lista *CargaListaNormativasSennalizacion() { return LeeListaObjetivosSennalizacion(g_fichero_listaSennal); }

Lista *LeeListaObjetivosSennalizacion(const fs::path &ruta) {
  Lista *lista = CreaListaObjetivosSennalizacion();
  if (!lista) return nullptr;
  // A file that does not open gives the empty list.
  (void)LeeBloquesFichero("NOSE", ruta, "OBSE", [lista](BloqueFichero &b) {
    ObjetivoSennalizacion *o = LeeObjetivoSennalizacion(b);
    if (o && ListaAnnade(lista, o) != LISTA_OK) LiberaObjetivoSennalizacion(o);
  });
  return lista;
}

int EscribeListaObjetivosSennalizacion(const fs::path &ruta, Lista *lista) {
  return EscribeFicheroObjetivos("NOSE", ruta, [lista](BloqueFichero &raiz) {
    bool bien = true;
    for (ObjetivoSennalizacion *o : Elementos<ObjetivoSennalizacion>(lista)) {
      // A failed record does not stop the loop; the others are still attempted and the failure is
      // reported at the end.
      if (o && EscribeObjetivoSennalizacion(raiz, *o) < 0) bien = false;
    }
    return bien;
  });
}

int AnnadeObjetivoSennalizacionLista(Lista *lista, ObjetivoSennalizacion *o) {
  if (!lista || !o) return LISTA_OBJETIVOS_FALLO;
  // Searched before appending so that the record cannot match itself. A record without a name is
  // never a repetition, so a list can hold several of them.
  const bool repetido = o->nombre && BuscaObjetivoSennalizacion(lista, o->nombre->c_str());
  return AnnadeObjetivoListaGuardada(lista, o, repetido, g_fichero_listaSennal,
                                     EscribeListaObjetivosSennalizacion);
}

int BorraObjetivoSennalizacionLista(Lista *lista, const char *nombre) {
  // A null name is refused, so records without a name cannot be removed this way.
  if (!lista || !nombre) return LISTA_OBJETIVOS_NO_ESTA;
  return BorraObjetivosListaGuardada(
      lista, [lista, nombre] { return BuscaObjetivoSennalizacion(lista, nombre); }, g_fichero_listaSennal,
      EscribeListaObjetivosSennalizacion);
}

bool ComparaObjetivosSennalizacion(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b) {
  // Two null records are not equal here, whereas ComparaObjetivosIluminacion treats them as equal.
  if (!a || !b) return false;
  if (a->regla != b->regla) return false;
  // The fixed viewing distance matters only under REGLA_FIJA: with any other shared rule, records
  // with 10 and 20 there can still be equal. Testing `a` is enough because the rules already
  // match.
  if (a->regla == REGLA_FIJA && !EsIgual(a->distanciaVisionFija, b->distanciaVisionFija)) return false;
  if (a->sennalizarPuntosSeguridad != b->sennalizarPuntosSeguridad ||
      a->sennalizarRecorridos != b->sennalizarRecorridos ||
      a->sennalizarSalidasHabituales != b->sennalizarSalidasHabituales ||
      a->sennalizarSalidasEmergencia != b->sennalizarSalidasEmergencia ||
      a->sennalizarNoSalidas != b->sennalizarNoSalidas)
    return false;
  // The name, the reserved byte and the size take no part, so records under different names can
  // compare equal.
  return EsIgual(a->distanciaSalidaRotulo, b->distanciaSalidaRotulo) &&
         EsIgual(a->distanciaPuntoSeguridadRotulo, b->distanciaPuntoSeguridadRotulo) &&
         EsIgual(a->distanciaEntreLuminariasRotulo, b->distanciaEntreLuminariasRotulo) &&
         EsIgual(a->alturaMaximaRotulo, b->alturaMaximaRotulo) &&
         EsIgual(a->alturaMinimaRotulo, b->alturaMinimaRotulo) &&
         EsIgual(a->distanciaTecho, b->distanciaTecho) &&
         EsIgual(a->iluminanciaRotuloExterno, b->iluminanciaRotuloExterno) &&
         EsIgual(a->anguloCono, b->anguloCono);
}
