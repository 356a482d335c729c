/*
 * Builds, copies, transforms, saves and loads the stairs of a plan. A stair is a record that owns
 * separate heap lists for its sides and sections, so creation, copying and reading follow one
 * pattern: an item belongs to the routine that made it until a list accepts it, and a failure
 * frees what was built so far. Turning, scaling, shifting and visiting share one walk over the
 * points. Writers and readers mirror each other block by block, and the section kind decides both
 * how many points are handled and how the bytes after the fourth are understood.
 */
#include "core/escalera.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/bytes_registro.h"
#include "core/escalera_edicion.h"
#include "core/fichero_bloques.h"
#include "core/gestor_proyectos.h"
#include "core/gira_punto.h"
#include "core/lista.h"
#include "core/plano.h"

namespace {

void DestruyeTramo(void *e) { LiberaTramoEscalera(static_cast<TramoEscalera *>(e)); }

// Every kind other than flight and ramp counts as a joint, including a value outside the
// enumeration. Copying, the point walk, the writer and the reader all depend on this split.
int NumPuntosTramo(const TramoEscalera &t) { return EsTramoConPeldannos(t.tipo) ? 4 : 5; }

// Calls f on every point of both sides and of every section.
template <typename F>
void ParaCadaPunto(Escalera *e, F f) {
  // Sides and sections hold separate copies of their points, so a transform must reach both or the
  // outline and the sections would come apart. The fifth point of a flight or ramp is left alone,
  // since it has no meaning there.
  if (!e) return;
  for (Lista *lado : {e->lado1, e->lado2})
    for (Punto *p : Elementos<Punto>(lado)) f(*p);
  for (TramoEscalera *t : Elementos<TramoEscalera>(e->tramos))
    for (int k = 0; k < NumPuntosTramo(*t); ++k) f(t->puntos[k]);
}

// Copies exactly numPuntos points, whatever the length of the source; list positions start at 1.
// If side 1 has 4 points and side 2 has 3, the copied side 2 gets its three points and then (0,
// 0).
Lista *CopiaLado(Lista *origen, int32_t numPuntos) {
  Lista *l = CreaListaPuntosEscalera();
  if (!l) return nullptr;
  for (int32_t i = 1; i <= numPuntos; ++i) {
    auto *p = static_cast<const Punto *>(ListaObtenElemento(origen, i));
    Punto *q = CreaPuntoEscalera(p ? p->x : 0.0, p ? p->y : 0.0);
    if (!q || ListaAnnade(l, q) != LISTA_OK) {
      // The point that was not accepted is still ours and is freed apart; destroying the list
      // frees those already in it.
      std::free(q);
      ListaDestruye(l);
      return nullptr;
    }
  }
  return l;
}

// Turns a stored empty text into an absent one. The writers store an absent text as empty, so
// absence survives a save, but a name that was "" comes back absent.
std::optional<std::string> TextoNoVacio(const std::vector<uint8_t> &d, size_t &pos) {
  auto t = LeeTextoDatos(d, pos);
  if (t && t->empty()) return std::nullopt;
  return t;
}

} // namespace

bool EsTramoConPeldannos(uint8_t tipo) { return tipo == TRAMO_PELDANNOS || tipo == TRAMO_RAMPA; }

Escalera *CreaEscalera() {
  auto *e = new (std::nothrow) Escalera;
  if (!e) return nullptr;
  // Lookups in the stair list go by this identifier, so a new stair needs its own. The reader does
  // not use this function, because there the identifier comes from the file.
  GeneraUuid(e->identificador);
  e->nombre = std::string();
  return e;
}

BaseEscalera *CreaBaseEscalera() { return new (std::nothrow) BaseEscalera; }

int LiberaBaseEscalera(BaseEscalera *base) {
  delete base;
  return 0;
}

int LiberaEscalera(Escalera *e) {
  if (!e) return 0;
  // The lists and the layout go before the record, which holds the pointers to them.
  ListaDestruye(e->lado1);
  ListaDestruye(e->lado2);
  ListaDestruye(e->tramos);
  LiberaBaseEscalera(e->balizas);
  delete e;
  return 0;
}

Escalera *CopiaEscalera(const Escalera *o) {
  if (!o) return nullptr;
  Escalera *e = CreaEscalera();
  if (!e) return nullptr;
  e->ancho = o->ancho;
  e->altura = o->altura;
  e->contrahuella = o->contrahuella;
  e->huella = o->huella;
  e->peldannos = o->peldannos;
  e->pendiente = o->pendiente;
  e->nombre = o->nombre;
  // Once this flag turns false the later steps are skipped, and the partly built copy is freed at
  // the end through LiberaEscalera. This works because its pointers are either null or already
  // owned by it.
  bool bien = true;
  // The plain copy of the layout is deep enough: its texts are held by value and it has no
  // pointers.
  if (o->balizas) bien = (e->balizas = new (std::nothrow) BaseEscalera(*o->balizas)) != nullptr;
  // Both sides are copied with this count, so the copy's sides have equal length even when the
  // source's do not. A negative count becomes 0 for side 2, which then is an empty list.
  int32_t numPuntos = ListaObtenNumElementos(o->lado1);
  if (bien && o->lado1) bien = (e->lado1 = CopiaLado(o->lado1, numPuntos)) != nullptr;
  if (bien && o->lado2) bien = (e->lado2 = CopiaLado(o->lado2, numPuntos < 0 ? 0 : numPuntos)) != nullptr;
  if (bien && o->tramos) {
    bien = (e->tramos = CreaListaTramosEscalera()) != nullptr;
    for (int32_t i = 1; bien && i <= ListaObtenNumElementos(o->tramos); ++i) {
      auto *t = static_cast<const TramoEscalera *>(ListaObtenElemento(o->tramos, i));
      if (!t) continue;
      TramoEscalera *c;
      // Flights and ramps take four corners plus their step values; a joint takes five points, and
      // its step values stay at their defaults.
      if (EsTramoConPeldannos(t->tipo)) {
        const Punto *esquinas[4] = {&t->puntos[0], &t->puntos[1], &t->puntos[2], &t->puntos[3]};
        c = CreaTramoEscalera(t->tipo, esquinas, t->alturaFija, t->peldannosFijos, t->huella,
                              t->contrahuella);
      } else {
        c = CreaTramoEscaleraPuntos(t->tipo, &t->puntos[0], &t->puntos[1], &t->puntos[2], &t->puntos[3],
                                    &t->puntos[4]);
      }
      bien = c && ListaAnnade(e->tramos, c) == LISTA_OK;
      // A section the list did not take has no owner yet; c may also be null here, which delete
      // accepts.
      if (!bien) LiberaTramoEscalera(c);
    }
  }
  if (!bien) {
    LiberaEscalera(e);
    return nullptr;
  }
  return e;
}

TramoEscalera *CreaTramoEscalera(uint8_t tipo, const Punto *esquinas[4], double alturaFija,
                                 int32_t peldannosFijos, double huella, double contrahuella) {
  auto *t = new (std::nothrow) TramoEscalera;
  if (!t) return nullptr;
  t->tipo = tipo;
  // The corners are copied by value, so the caller keeps its own points and may free them
  // afterwards.
  for (int i = 0; i < 4; ++i)
    if (esquinas && esquinas[i]) t->puntos[i] = *esquinas[i];
  t->alturaFija = alturaFija;
  t->peldannosFijos = peldannosFijos;
  t->huella = huella;
  t->contrahuella = contrahuella;
  return t;
}

TramoEscalera *CreaTramoEscaleraPuntos(uint8_t tipo, const Punto *p1, const Punto *p2, const Punto *p3,
                                       const Punto *p4, const Punto *p5) {
  auto *t = new (std::nothrow) TramoEscalera;
  if (!t) return nullptr;
  t->tipo = tipo;
  const Punto *ps[5] = {p1, p2, p3, p4, p5};
  for (int i = 0; i < 5; ++i)
    if (ps[i]) t->puntos[i] = *ps[i];
  return t;
}

void LiberaTramoEscalera(TramoEscalera *tramo) { delete tramo; }

void LiberaEscaleraLista(void *e) { LiberaEscalera(static_cast<Escalera *>(e)); }

double AlturaMaximaEscalerasPlano(const Plano *plano) {
  double maxima = 0.0;
  if (!plano) return maxima;
  for (const Escalera *e : Elementos<const Escalera>(plano->escaleras)) {
    if (e && e->altura > maxima) maxima = e->altura;
  }
  return maxima;
}

// The key comes first and the stair second; 0 means equal. Comparing 36 characters covers the text
// of a UUID and leaves out the last two bytes of the 38-byte field.
int ComparaUuidEscalera(const void *clave, const void *e) {
  return std::strncmp(static_cast<const char *>(clave), static_cast<const Escalera *>(e)->identificador, 36);
}

Lista *CreaListaEscaleras() {
  Lista *l = ListaCrea();
  // With these two functions set, destroying the list frees its stairs with their contents, and
  // ListaBusca can take an identifier as its key.
  if (l) ListaPonFunciones(l, LiberaEscaleraLista, ComparaUuidEscalera);
  return l;
}

void DestruyeListaEscaleras(Lista *lista) { ListaDestruye(lista); }

int AnnadeEscalera(Lista *lista, Escalera *escalera) {
  if (!lista || !escalera) return LISTA_NULA;
  return ListaAnnade(lista, escalera);
}

Escalera *BuscaEscalera(Lista *lista, const char *identificador) {
  if (!lista || !identificador) return nullptr;
  return static_cast<Escalera *>(ListaBusca(lista, identificador));
}

Lista *CreaListaTramosEscalera() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyeTramo);
  return l;
}

void DestruyeListaTramosEscalera(Lista *lista) { ListaDestruye(lista); }

// Side points are freed by the list's standard free.
Lista *CreaListaPuntosEscalera() { return ListaCrea(); }

Punto *CreaPuntoEscalera(double x, double y) {
  // Must be malloc and not new, because the side lists release their points with free.
  auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
  if (p) *p = Punto{x, y};
  return p;
}

void GiraEscalera(Escalera *e, double angulo, double cx, double cy) {
  ParaCadaPunto(e, [&](Punto &p) { GiraPuntoSobreCentro(angulo, cx, cy, &p.x, &p.y); });
}

// Scales about the origin (0, 0), so positions change along with sizes: with factor 2, (3, 4)
// becomes (6, 8).
void EscalaEscalera(Escalera *e, double factor) {
  ParaCadaPunto(e, [&](Punto &p) {
    p.x *= factor;
    p.y *= factor;
  });
}

void RecorrePuntosEscalera(const Escalera *e, const std::function<void(const Punto &)> &f) {
  // The walk changes nothing: the points are only handed out as read-only references.
  ParaCadaPunto(const_cast<Escalera *>(e), [&](const Punto &p) { f(p); });
}

// Moves the origin to (dx, dy) rather than the stair by (dx, dy): with dx = 10, a point at x = 12
// ends at x = 2.
void TrasladaEscalera(Escalera *e, double dx, double dy) {
  ParaCadaPunto(e, [&](Punto &p) {
    p.x -= dx;
    p.y -= dy;
  });
}

// --- Writing.

int32_t EscribeDatosEscalera(BloqueFichero &padre, Escalera &e) {
  // The fixed part has to be laid out at the same offsets that LeeDatosEscalera reads; the name
  // follows it as variable text. A change to one of the two needs the same change in the other.
  e.tamano = kTamEscalera;
  auto im = ImagenEscritura::ConTamano(kTamEscalera);
  im.PonCampoFijo(2, e.identificador, 36);
  im.PonF64(40, e.ancho);
  im.PonF64(48, e.altura);
  im.PonF64(56, e.contrahuella);
  im.PonF64(64, e.huella);
  im.PonI32(72, e.peldannos);
  im.PonI16(76, e.pendiente);
  im.AnnadeTexto(e.nombre.value_or(""));
  return EscribeBloque(padre, "ESDT", im);
}

int32_t EscribeBaseEscalera(BloqueFichero &padre, BaseEscalera &b) {
  b.tamano = kTamBaseEscalera;
  auto im = ImagenEscritura::ConTamano(kTamBaseEscalera);
  im.PonI32(10, b.numBalizas);
  im.PonI32(14, b.numBalizasDado);
  im.PonF64(18, b.separacionMaxima);
  im.PonI32(26, b.balizasPorPeldanno);
  im.PonU8(30, b.tipoProducto);
  im.PonU8(31, b.reservado);
  // The code goes before the reference, and LeeBaseEscalera takes them back in that order.
  im.AnnadeTextos({b.codigo.value_or(""), b.referencia.value_or("")});
  return EscribeBloque(padre, "ESBA", im);
}

// Unlike the other records, a point has no size field in front: x starts at byte 0 and y at byte
// 8.
int32_t EscribePuntoEscalera(BloqueFichero &padre, const Punto &p) {
  ImagenEscritura im(16);
  im.PonF64(0, p.x);
  im.PonF64(8, p.y);
  return EscribeBloque(padre, "ESPT", im);
}

int32_t EscribeListaPuntosEscalera(BloqueFichero &padre, Lista *puntos) {
  auto g = AbreGrupoEscritura("ESCT");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(puntos); ++i)
    if (auto *p = static_cast<const Punto *>(ListaObtenElemento(puntos, i)))
      bien = EscribePuntoEscalera(*g, *p) >= 0;
  // The group is closed even after a failed point, and the failure is reported afterwards as -1,
  // whatever closing returned.
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

int32_t EscribeTramoEscalera(BloqueFichero &padre, TramoEscalera &t) {
  t.tamano = kTamTramoEscalera;
  auto im = ImagenEscritura::ConTamano(kTamTramoEscalera);
  im.PonU8(2, t.tipo);
  im.PonU8(3, t.reservado);
  int n = NumPuntosTramo(t);
  // A point takes 16 bytes: k = 0 goes to 4 and 12, k = 3 to 52 and 60, and the fifth point of a
  // joint, k = 4, to 68 and 76.
  for (int k = 0; k < n; ++k) {
    im.PonF64(4 + 16 * k, t.puntos[k].x);
    im.PonF64(12 + 16 * k, t.puntos[k].y);
  }
  // These values share bytes 68 onwards with a joint's fifth point, so a section must be written
  // as one or the other, never both. The kind at byte 2 tells the reader which it is.
  if (n == 4) {
    im.PonF64(68, t.alturaFija);
    im.PonI32(76, t.peldannosFijos);
    im.PonF64(80, t.contrahuella);
    im.PonF64(88, t.huella);
  }
  return EscribeBloque(padre, "ESTR", im);
}

int32_t EscribeListaTramosEscalera(BloqueFichero &padre, Lista *tramos) {
  auto g = AbreGrupoEscritura("ESLT");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(tramos); ++i)
    if (auto *t = static_cast<TramoEscalera *>(ListaObtenElemento(tramos, i)))
      bien = EscribeTramoEscalera(*g, *t) >= 0;
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

int32_t EscribeEscalera(BloqueFichero &padre, Escalera &e) {
  auto g = AbreGrupoEscritura("ESCA");
  if (!g) return -1;
  bool bien = EscribeDatosEscalera(*g, e) >= 0;
  if (bien && e.balizas) bien = EscribeBaseEscalera(*g, *e.balizas) >= 0;
  // Both sides carry the tag ESCT and nothing in the block says which side it is. The reader goes
  // by order, so side 1 must be written first.
  if (bien && e.lado1) bien = EscribeListaPuntosEscalera(*g, e.lado1) >= 0;
  if (bien && e.lado2) bien = EscribeListaPuntosEscalera(*g, e.lado2) >= 0;
  // An empty section list writes no group, so after loading the stair has a null list instead of
  // an empty one.
  if (bien && ListaObtenNumElementos(e.tramos) > 0) bien = EscribeListaTramosEscalera(*g, e.tramos) >= 0;
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

int32_t EscribeListaEscaleras(Lista *lista, BloqueFichero &padre) {
  if (ListaObtenNumElementos(lista) <= 0) return 0;
  auto g = AbreGrupoEscritura("ESLS");
  if (!g) return -1;
  // A stair whose group failed is not reported: the file write as a whole will be, since the
  // container discards a file with any failed write.
  for (int32_t i = 1; i <= ListaObtenNumElementos(lista); ++i)
    if (auto *e = static_cast<Escalera *>(ListaObtenElemento(lista, i))) EscribeEscalera(*g, *e);
  return TerminaGrupoEscritura(padre, *g);
}

// --- Reading.

Escalera *LeeDatosEscalera(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return nullptr;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamEscalera);
  auto *e = new (std::nothrow) Escalera;
  if (!e) return nullptr;
  // The whole field is read, then its last two bytes are zeroed, so the identifier ends in a null
  // character whatever the file holds there.
  im.CampoFijo(2, e->identificador, kTamIdentificador);
  e->identificador[36] = e->identificador[37] = 0;
  e->ancho = im.F64(40);
  e->altura = im.F64(48);
  e->contrahuella = im.F64(56);
  e->huella = im.F64(64);
  e->peldannos = im.I32(72);
  e->pendiente = im.I16(76);
  // The name starts where the fixed part ends, as given by the size stored in the record; for a
  // record written here that is byte 98.
  size_t pos = im.TamGuardado();
  e->nombre = TextoNoVacio(d, pos);
  return e;
}

BaseEscalera *LeeBaseEscalera(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return nullptr;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamBaseEscalera);
  auto *b = new (std::nothrow) BaseEscalera;
  if (!b) return nullptr;
  b->numBalizas = im.I32(10);
  b->numBalizasDado = im.I32(14);
  b->separacionMaxima = im.F64(18);
  b->balizasPorPeldanno = im.I32(26);
  b->tipoProducto = im.U8(30);
  b->reservado = im.U8(31);
  size_t pos = im.TamGuardado();
  // Reading the code moves pos past it, so the reference must be read second.
  b->codigo = TextoNoVacio(d, pos);
  b->referencia = TextoNoVacio(d, pos);
  return b;
}

Punto *LeePuntoEscalera(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return nullptr;
  ImagenLectura im(bloque.datos, 16, 16);
  return CreaPuntoEscalera(im.F64(0), im.F64(8));
}

// A group whose header or item cannot be read keeps what was read before it.
Lista *LeeListaPuntosEscalera(BloqueFichero &grupo) {
  Lista *l = CreaListaPuntosEscalera();
  if (!l) return nullptr;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) break;
    if (!EsEtiqueta(*b, "ESPT")) {
      // Blocks with another tag are passed over, and reading goes on with the one that follows.
      SaltaBloque(*b);
      continue;
    }
    Punto *p = LeePuntoEscalera(*b);
    // A point that did not read is left out and the loop continues. When the list refuses a point,
    // that point is freed and the list so far is returned.
    if (p && ListaAnnade(l, p) != LISTA_OK) {
      std::free(p);
      break;
    }
  }
  return l;
}

TramoEscalera *LeeTramoEscalera(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return nullptr;
  const auto im = ImagenLectura::ConTamano(bloque.datos, kTamTramoEscalera);
  auto *t = new (std::nothrow) TramoEscalera;
  if (!t) return nullptr;
  t->tipo = im.U8(2);
  t->reservado = im.U8(3);
  // The kind must already be set here, since it decides how many points to read and whether bytes
  // 68 onwards are step values or a fifth point.
  int n = NumPuntosTramo(*t);
  for (int k = 0; k < n; ++k) t->puntos[k] = Punto{im.F64(4 + 16 * k), im.F64(12 + 16 * k)};
  if (n == 4) {
    t->alturaFija = im.F64(68);
    t->peldannosFijos = im.I32(76);
    t->contrahuella = im.F64(80);
    t->huella = im.F64(88);
  }
  return t;
}

Lista *LeeListaTramosEscalera(BloqueFichero &grupo) {
  Lista *l = CreaListaTramosEscalera();
  if (!l) return nullptr;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) break;
    if (!EsEtiqueta(*b, "ESTR")) {
      SaltaBloque(*b);
      continue;
    }
    TramoEscalera *t = LeeTramoEscalera(*b);
    if (t && ListaAnnade(l, t) != LISTA_OK) {
      LiberaTramoEscalera(t);
      break;
    }
  }
  return l;
}

Escalera *LeeEscalera(BloqueFichero &grupo) {
  // The parts are collected in locals and joined to the stair after the loop, so the blocks may
  // come in any order relative to ESDT. It also means that replacing e frees a bare record and not
  // the lists read so far.
  Escalera *e = nullptr;
  BaseEscalera *base = nullptr;
  Lista *lados[2] = {};
  int numLados = 0;
  Lista *tramos = nullptr;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) break;
    // A tag met again replaces what it gave before.
    if (EsEtiqueta(*b, "ESDT")) {
      if (Escalera *n = LeeDatosEscalera(*b)) {
        LiberaEscalera(e);
        e = n;
      }
    } else if (EsEtiqueta(*b, "ESBA")) {
      if (BaseEscalera *n = LeeBaseEscalera(*b)) {
        LiberaBaseEscalera(base);
        base = n;
      }
    } else if (EsEtiqueta(*b, "ESCT") && numLados < 2) {
      // The first ESCT becomes side 1 and the second side 2; a third fails the numLados test and
      // is skipped. A side whose list could not be made still uses up its place, so the next one
      // does not slide into it.
      lados[numLados++] = LeeListaPuntosEscalera(*b);
    } else if (EsEtiqueta(*b, "ESLT")) {
      ListaDestruye(tramos);
      tramos = LeeListaTramosEscalera(*b);
    } else {
      SaltaBloque(*b);
    }
  }
  // Without a stair record the collected parts have no owner, so they are freed here.
  if (!e) {
    LiberaBaseEscalera(base);
    ListaDestruye(lados[0]);
    ListaDestruye(lados[1]);
    ListaDestruye(tramos);
    return nullptr;
  }
  // From here on the stair owns the parts, and LiberaEscalera frees them with it.
  e->balizas = base;
  e->lado1 = lados[0];
  e->lado2 = lados[1];
  e->tramos = tramos;
  return e;
}

Lista *LeeListaEscaleras(BloqueFichero &grupo) {
  Lista *l = CreaListaEscaleras();
  if (!l) return nullptr;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) break;
    if (!EsEtiqueta(*b, "ESCA")) {
      SaltaBloque(*b);
      continue;
    }
    Escalera *e = LeeEscalera(*b);
    // A stair that gave null is left out and the remaining ones are still read; one that the list
    // refused is freed with its contents and ends the reading.
    if (e && ListaAnnade(l, e) != LISTA_OK) {
      LiberaEscalera(e);
      break;
    }
  }
  return l;
}

void BorraEscalerasPlanoActual() {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The edit state is emptied while the stairs still exist, before the list frees them.
  VaciaEdicionEscalerasDePlano(plano);
  DestruyeListaEscaleras(plano->escaleras);
  // Cleared because the list is gone: AlturaMaximaEscalerasPlano, for one, would otherwise walk
  // freed memory.
  plano->escaleras = nullptr;
}
