/*
 * Saves and loads the project file as a run of tagged chunks under one root. Each writer builds a
 * fixed-size record image, appends its texts and hands both to EscribeBloque; its reader takes the
 * fields from the same offsets and then the texts in the same order, so the two must change
 * together. GuardaProyecto runs the writers between opening and closing the container.
 * CargaProyecto dispatches on the tag, gathers everything in a local project and moves it to the
 * caller's only once the load is accepted. The version last read is state kept outside these
 * functions.
 */
#include "core/fichero_proyecto.h"

#include <new>
#include <string>
#include <utility>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/version_fichero.h"

namespace fs = std::filesystem;

namespace {

// The last field is a u16 at 56, so the fixed part ends at 56 + 2 = 58.
inline constexpr uint16_t kTamProyecto = 58;
inline constexpr size_t kTamDatosProyectoAntiguo = 84;

// A missing text becomes an empty one instead of an error. The position is passed by reference
// from one call to the next, so the calls must follow the order in which the texts were written.
std::string TextoBloque(const std::vector<uint8_t> &d, size_t &pos) {
  return LeeTextoDatos(d, pos).value_or("");
}

} // namespace

// Besides writing, this sets the size field of the caller's project, which is why the reference is
// not const. The lists and objectives are not part of this record; GuardaProyecto writes them as
// separate chunks.
int32_t EscribeDatosProyecto(BloqueFichero &padre, Proyecto &p) {
  p.tamano = kTamProyecto;
  auto im = ImagenEscritura::ConTamano(kTamProyecto);
  im.PonU16(14, p.numPlanos);
  im.PonU16(20, p.modificado);
  im.PonU16(22, p.guardado);
  im.PonF64(24, p.precioRotuloGenerico);
  im.PonU16(56, p.sennalizacionRevisada);
  im.AnnadeTextos({p.nombre, p.descripcion, p.carpeta});
  return EscribeBloque(padre, "PDT2", im);
}

// The currency field takes bytes 6 to 9, so the decimals start at 6 + 4 = 10.
int32_t EscribeInfoCatalogo(BloqueFichero &padre, InfoCatalogo &i) {
  i.tamano = 20;
  auto im = ImagenEscritura::ConTamano(20);
  im.PonCampoFijo(6, i.moneda, 3);
  im.PonU16(10, i.decimales);
  im.PonU16(12, i.preciosEnCatalogo);
  im.PonU16(18, i.usaTablasSennalizacion);
  im.AnnadeTextos({i.nombre, i.descripcion});
  return EscribeBloque(padre, "ICAT", im);
}

int32_t EscribeIndicadorSennalizacion(BloqueFichero &padre, IndicadorSennalizacion &s) {
  s.tamano = 4;
  auto im = ImagenEscritura::ConTamano(4);
  im.PonU16(2, s.activo);
  return EscribeBloque(padre, "IVEX", im);
}

// No field is put into the fixed part: the seven texts carry all the data. Their order is the one
// LeeProyectista reads back.
int32_t EscribeProyectista(BloqueFichero &padre, Proyectista &p) {
  p.tamano = 30;
  auto im = ImagenEscritura::ConTamano(30);
  im.AnnadeTextos({p.proyectista, p.empresa, p.direccion, p.poblacion, p.telefono, p.fax, p.correo});
  return EscribeBloque(padre, "AUTR", im);
}

int GuardaProyecto(const fs::path &ruta, Proyecto *p) {
  if (!p) return GUARDA_PROYECTO_NO_SE_CREA;
  if (AbreFicheroBloquesEscritura("DPRO", ruta) != 0) return GUARDA_PROYECTO_NO_SE_CREA;
  BloqueFichero raiz{};
  bool fallo = false;
  // Only a negative result is a failure; a 0, as from a group with nothing to write, is not. The
  // flag stays set once raised, and the later chunks are still attempted.
  auto nota = [&](int32_t r) { fallo |= r < 0; };
  VersionFichero version = ObtenVersionPrograma();
  nota(EscribeVersionFichero(raiz, version));
  nota(EscribeDatosProyecto(raiz, *p));
  nota(EscribeObjetivoIluminacionOPorDefecto(raiz, p->objetivo));
  // The remaining records are not counted as failures of the save; the container still refuses
  // to replace the old file when any of their writes failed.
  if (p->catalogo) EscribeInfoCatalogo(raiz, *p->catalogo);
  if (p->sennalizacion) EscribeIndicadorSennalizacion(raiz, *p->sennalizacion);
  nota(EscribeListaProductosColocados(p->productos, raiz));
  nota(EscribeListaProductosCompatible(p->productos, raiz));
  if (p->proyectista) EscribeProyectista(raiz, *p->proyectista);
  if (p->objetivoSennalizacion) EscribeObjetivoSennalizacion(raiz, *p->objetivoSennalizacion);
  // The container is closed even after a failed chunk, because it was opened above. The chunk
  // failure is then reported ahead of any closing error.
  int cierre = CierraFicheroBloquesEscritura(4 + raiz.posicion);
  if (fallo) return GUARDA_PROYECTO_FALLA_BLOQUE;
  return cierre == 0 ? GUARDA_PROYECTO_OK : GUARDA_PROYECTO_FALLA_CIERRE;
}

int LeeDatosProyecto(BloqueFichero &bloque, Proyecto &p) {
  if (LeeDatosBloque(bloque) != 0) return 1;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamProyecto);
  const size_t guardado = im.TamGuardado();
  p.tamano = kTamProyecto;
  p.numPlanos = im.U16(14);
  p.modificado = im.U16(20);
  p.guardado = im.U16(22);
  p.precioRotuloGenerico = im.F64(24);
  p.sennalizacionRevisada = im.U16(56);
  // The texts start where the record's stored size says, not at the constant 58.
  size_t pos = guardado;
  p.nombre = TextoBloque(d, pos);
  p.descripcion = TextoBloque(d, pos);
  p.carpeta = TextoBloque(d, pos);
  return 0;
}

// Converts the older record, which held the lighting objective inline, into a project with a
// separate objective. Everything that can fail comes before the first change to the project, so a
// non-zero result leaves it as it was.
int LeeDatosProyectoAntiguo(BloqueFichero &bloque, Proyecto &p) {
  if (LeeDatosBloque(bloque) != 0) return 1;
  const auto &d = bloque.datos;
  ImagenLectura im(d, kTamDatosProyectoAntiguo, kTamDatosProyectoAntiguo);
  size_t pos = kTamDatosProyectoAntiguo;
  auto nombre = LeeTextoDatos(d, pos);
  auto descripcion = LeeTextoDatos(d, pos);
  auto carpeta = LeeTextoDatos(d, pos);
  if (!nombre || !descripcion || !carpeta) return 2;
  auto *o = new (std::nothrow) ObjetivoIluminacion;
  if (!o) return 2;
  o->nombre.clear();
  // Six f64 values lie 8 bytes apart from 18 to 58, so the u16 after them is at 58 + 8 = 66. The
  // plan count is at 12 here, not at 14 as in PDT2.
  o->iluminanciaPlano = im.F64(18);
  o->iluminanciaPuntosSeguridad = im.F64(26);
  o->minimoRecorridos = im.F64(34);
  o->uniformidadPlano = im.F64(42);
  o->lumenesM2 = im.F64(50);
  o->alturaPlano = im.F64(58);
  o->reservado = im.U16(66);
  CompletaObjetivoIluminacionAntiguo(*o);
  LiberaObjetivoIluminacion(p.objetivo);
  // The project owns the new objective from here on; the old one was freed just before.
  p.objetivo = o;
  p.tamano = kTamProyecto;
  p.numPlanos = im.U16(12);
  p.modificado = im.U16(68);
  p.guardado = im.U16(70);
  p.precioRotuloGenerico = im.F64(72);
  ListaDestruye(p.planos);
  p.planos = nullptr;
  p.nombre = std::move(*nombre);
  p.descripcion = std::move(*descripcion);
  p.carpeta = std::move(*carpeta);
  return 0;
}

InfoCatalogo *LeeInfoCatalogo(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, 20);
  auto *i = new (std::nothrow) InfoCatalogo;
  if (!i) return nullptr;
  im.CampoFijo(6, i->moneda, sizeof i->moneda);
  i->decimales = im.U16(10);
  i->preciosEnCatalogo = im.U16(12);
  i->usaTablasSennalizacion = im.U16(18);
  size_t pos = im.TamGuardado();
  i->nombre = TextoBloque(d, pos);
  i->descripcion = TextoBloque(d, pos);
  return i;
}

// Null means either unreadable data or no memory; the two are not told apart.
IndicadorSennalizacion *LeeIndicadorSennalizacion(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  ImagenLectura im(bloque.datos, 4, 4);
  auto *s = new (std::nothrow) IndicadorSennalizacion;
  if (s) s->activo = im.U16(2);
  return s;
}

Proyectista *LeeProyectista(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const auto &d = bloque.datos;
  auto *p = new (std::nothrow) Proyectista;
  if (!p) return nullptr;
  // The texts follow the 30-byte record whatever size it claims.
  size_t pos = 30;
  for (std::string *t :
       {&p->proyectista, &p->empresa, &p->direccion, &p->poblacion, &p->telefono, &p->fax, &p->correo})
    *t = TextoBloque(d, pos);
  return p;
}

int CargaProyecto(const fs::path &ruta, Proyecto *destino) {
  if (!destino) return CARGA_PROYECTO_NO_SE_ABRE;
  BorraVersionLeida();
  // The destination is emptied before the file is opened, so every failure after this point leaves
  // it without its former contents.
  LiberaContenidoProyecto(destino);
  BloqueFichero raiz{};
  if (AbreFicheroBloquesLectura("DPRO", ruta, raiz) != ABRE_BLOQUES_OK) return CARGA_PROYECTO_NO_SE_ABRE;
  Proyecto p;
  Lista *lums = nullptr, *sllu = nullptr;
  bool hayDatos = false, nuevo = false, fallo = false;
  while (QuedanDatosGrupo(raiz)) {
    auto b = LeeCabeceraBloque(raiz);
    // An unreadable header ends the loop without setting the failure flag. The load can still
    // succeed if the project data came earlier.
    if (!b) break;
    if (EsEtiqueta(*b, "PDT2") || EsEtiqueta(*b, "PDAT")) {
      int r = EsEtiqueta(*b, "PDT2") ? LeeDatosProyecto(*b, p) : LeeDatosProyectoAntiguo(*b, p);
      if (r != 0) {
        fallo = true;
        break;
      }
      hayDatos = true;
    } else if (EsEtiqueta(*b, "DOBJ")) {
      // The release function goes along because the field may already be filled, for example by
      // the objective a PDAT record carries.
      SustituyeLeido(p.objetivo, LeeObjetivoIluminacion(*b), LiberaObjetivoIluminacion);
    } else if (EsEtiqueta(*b, "OBSE")) {
      SustituyeLeido(p.objetivoSennalizacion, LeeObjetivoSennalizacion(*b), LiberaObjetivoSennalizacion);
    } else if (EsEtiqueta(*b, "ICAT")) {
      SustituyeLeido(p.catalogo, LeeInfoCatalogo(*b), LiberaInfoCatalogo);
    } else if (EsEtiqueta(*b, "IVEX")) {
      SustituyeLeido(p.sennalizacion, LeeIndicadorSennalizacion(*b), LiberaIndicadorSennalizacion);
    } else if (EsEtiqueta(*b, "AUTR")) {
      SustituyeLeido(p.proyectista, LeeProyectista(*b), LiberaProyectista);
    } else if (EsEtiqueta(*b, "VERS")) {
      // The version is judged only after the loop, so the place of VERS in the file does not
      // matter. Without a VERS chunk the file counts as not newer.
      if (auto v = LeeVersionFichero(*b)) {
        PonVersionLeida(*v);
        nuevo = EsVersionNueva(*v);
      }
    } else if (EsEtiqueta(*b, "LUMS") || EsEtiqueta(*b, "SLLU")) {
      // Both kinds of product group collect in two local lists, which are joined after the loop.
      LeeGrupoProductos(*b, lums, sllu);
    } else {
      SaltaBloque(*b);
    }
  }
  CierraFicheroBloquesLectura();
  // Done before the failure check, so the lists already belong to the local project when its
  // contents are freed on rejection.
  p.productos = TomaProductosLeidos(lums, sllu);
  if (!p.proyectista)
    p.proyectista = CreaProyectista(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Overrides the flags stored in the file: a project just loaded has no unsaved changes.
  p.modificado = 0;
  p.guardado = 1;
  if (fallo || !hayDatos || (nuevo && !ObtenToleraVersionNueva())) {
    LiberaContenidoProyecto(&p);
    return CARGA_PROYECTO_SIN_DATOS;
  }
  // A file without an objective gets a copy of the default one, so later code need not handle its
  // absence.
  if (!p.objetivo) p.objetivo = CopiaObjetivoIluminacionDefecto();
  *destino = std::move(p);
  return nuevo ? CARGA_PROYECTO_VERSION_NUEVA : CARGA_PROYECTO_OK;
}
