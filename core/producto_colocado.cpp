/*
 * Builds, copies and frees placed products, and carries them to and from a file as labelled
 * chunks. A product owns its table of face signs, and a list from CreaListaProductosColocados owns
 * its products, so destroying the list frees everything below it. Single-chunk writers fill a
 * fixed image and append the texts; group writers open a group, write the children into it and
 * close it into the parent. Readers mirror this: they walk a group chunk by chunk, choose a reader
 * by label and skip labels they do not know. Offsets in a writer and its reader must change
 * together.
 */
#include "core/producto_colocado.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"

namespace {

void DestruyeProducto(void *e) { LiberaProductoColocado(static_cast<ProductoColocado *>(e)); }

// The run-time zone list of a face belongs to whoever filled it; its own destructor frees it.
void LiberaElementosCara(CaraRotulo &c) {
  ListaDestruye(c.zona);
  // LeeCaraRotulo refills the same slot after this, so the pointer to the destroyed list must not
  // stay behind.
  c.zona = nullptr;
}

// A text read after a fixed part: blanks at the end removed; empty means none.
std::optional<std::string> TextoOpcional(const std::vector<uint8_t> &d, size_t &pos) {
  auto t = LeeTextoDatos(d, pos);
  if (!t) return std::nullopt;
  std::string limpio = CopiaSinBlancosFinales(std::move(*t));
  if (limpio.empty()) return std::nullopt;
  return limpio;
}

} // namespace

// The list argument is ignored: the product gets a fresh identifier but joins no list, and the
// caller owns it until it is appended to one.
ProductoColocado *CreaProductoColocado(Lista *) {
  auto *p = new (std::nothrow) ProductoColocado;
  if (p) GeneraUuid(p->idColocado);
  return p;
}

TablaCarasRotulo *CreaTablaCarasRotulo() {
  auto *t = new (std::nothrow) TablaCarasRotulo;
  if (!t) return nullptr;
  // Each slot carries its own index from the start; the sign codes stay 0, so EscribeCarasRotulo
  // writes nothing for a new table.
  for (int i = 0; i < kNumCarasRotulo; ++i) t->caras[i].cara = i;
  return t;
}

TablaCarasRotulo *CopiaTablaCarasRotulo(const TablaCarasRotulo *tabla) {
  if (!tabla) return nullptr;
  auto *t = new (std::nothrow) TablaCarasRotulo(*tabla);
  if (!t) return nullptr;
  // The member-wise copy has just duplicated the zone pointers. Left in place, both tables would
  // destroy the same lists.
  for (auto &c : t->caras) c.zona = nullptr;
  return t;
}

void LiberaTablaCarasRotulo(TablaCarasRotulo *tabla) {
  if (!tabla) return;
  for (auto &c : tabla->caras) LiberaElementosCara(c);
  delete tabla;
}

// A deep copy that keeps the source's identifier; DuplicaProductoColocado is the one that gives a
// new identity.
ProductoColocado *CopiaProductoColocado(const ProductoColocado *producto) {
  if (!producto) return nullptr;
  auto *p = new (std::nothrow) ProductoColocado(*producto);
  if (!p) return nullptr;
  // Drops the source's table pointer that the copy brought along, so that neither the failure path
  // below nor a later free touches a table owned by `producto`.
  p->tablaRotulos = nullptr;
  if (producto->tablaRotulos && !(p->tablaRotulos = CopiaTablaCarasRotulo(producto->tablaRotulos))) {
    // A plain delete is enough, as the failed copy left tablaRotulos null.
    delete p;
    return nullptr;
  }
  return p;
}

ProductoColocado *DuplicaProductoColocado(Lista *lista, const ProductoColocado *producto) {
  ProductoColocado *p = CopiaProductoColocado(producto);
  if (p) GeneraUuidProductoColocado(lista, p);
  return p;
}

void LiberaProductoColocado(ProductoColocado *producto) {
  if (!producto) return;
  // The struct has no destructor that frees its table, so deleting a product directly would leak
  // it and its zones.
  LiberaTablaCarasRotulo(producto->tablaRotulos);
  delete producto;
}

int GeneraUuidProductoColocado(Lista *, ProductoColocado *producto) {
  if (producto) GeneraUuid(producto->idColocado);
  return 0;
}

Lista *CreaListaProductosColocados() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyeProducto);
  return l;
}

// The pointer leads into the table itself and dies when the table is freed or when LeeCarasRotulo
// replaces it.
CaraRotulo *ObtenCaraRotulo(ProductoColocado *producto, int cara) {
  if (!producto || !producto->tablaRotulos || cara < 0 || cara >= kNumCarasRotulo) return nullptr;
  return &producto->tablaRotulos->caras[cara];
}

int32_t EscribeProductoColocado(BloqueFichero &padre, const ProductoColocado &p) {
  auto im = ImagenEscritura::ConTamano(kTamProductoColocado);
  const double valores[6] = {p.x, p.y, p.z, p.alfa, p.beta, p.gamma};
  // Six consecutive doubles: z, with i = 2, goes to 22, and gamma, with i = 5, to 46, ending where
  // the sign count begins at 54.
  for (size_t i = 0; i < 6; ++i) im.PonF64(6 + 8 * i, valores[i]);
  im.PonI16(54, p.numRotulos);
  im.PonI32(56, p.numSerie);
  for (size_t i = 0; i < 12; ++i) im.PonU8(60 + i, p.reservado[i]);
  im.PonU16(72, p.tipo);
  im.PonCampoFijo(74, p.idColocado, kTamIdentificador);
  im.PonU16(116, p.centralizada);
  im.PonU16(118, p.carasPosibles);
  im.PonU16(120, p.carasObligadasEmergencia);
  im.PonU16(122, p.carasConRotulo);
  im.PonU16(124, p.carasObligadasSegunda);
  im.PonU16(126, p.carasFijas);
  // Both texts go out even when absent, as empty ones, because the reader tells them apart only by
  // order. The sign table is not written here; EscribeProductoConRotulos adds it.
  im.AnnadeTextos({p.referencia.value_or(""), p.codigoReferencia.value_or("")});
  return EscribeBloque(padre, "SLum", im);
}

int32_t EscribeCaraRotulo(BloqueFichero &padre, const CaraRotulo &c) {
  auto im = ImagenEscritura::ConTamano(58);
  im.PonI32(2, c.cara);
  for (size_t i = 0; i < 3; ++i) im.PonF64(6 + 8 * i, c.normal[i]);
  for (size_t i = 0; i < 2; ++i) im.PonF64(30 + 8 * i, c.centro[i]);
  im.PonI32(50, c.codigoRotulo);
  im.AnnadeTexto(c.nombreRotulo.value_or(""));
  return EscribeBloque(padre, "IRot", im);
}

// Writes only faces with both a code and a name, so the group may hold fewer than five chunks or
// none. A face that fails does not stop the others: the group is still closed, and the result is
// then -1.
int32_t EscribeCarasRotulo(BloqueFichero &padre, TablaCarasRotulo &tabla) {
  auto g = AbreGrupoEscritura("ISen");
  if (!g) return -1;
  bool bien = true;
  for (int i = 0; i < kNumCarasRotulo; ++i) {
    CaraRotulo &c = tabla.caras[i];
    if (c.codigoRotulo == 0 || !c.nombreRotulo) continue;
    // The reader finds the slot from this number, so it is set to the real position before
    // writing; this is why the table is not const.
    c.cara = i;
    if (EscribeCaraRotulo(*g, c) < 0) bien = false;
  }
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

int32_t EscribeProductoConRotulos(BloqueFichero &padre, ProductoColocado &p) {
  if (!p.tablaRotulos) return -1;
  auto g = AbreGrupoEscritura("LUSE");
  if (!g) return -1;
  // The product must come before its signs, since LeeProductoConRotulos skips an ISen that has no
  // product yet. If the product fails, the signs are not tried.
  bool bien = EscribeProductoColocado(*g, p) >= 0 && EscribeCarasRotulo(*g, *p.tablaRotulos) >= 0;
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

namespace {
// Writes one group for the whole list and stops at the first failure. With `conRotulos`, the form
// is chosen per product: of three products where only the second has a table, the children are
// SLum, LUSE, SLum. Without it, each goes as a bare SLum and the tables are left out.
int32_t EscribeGrupoProductos(Lista *lista, BloqueFichero &padre, const char *etiqueta, bool conRotulos) {
  if (ListaObtenNumElementos(lista) <= 0) return 0;
  auto g = AbreGrupoEscritura(etiqueta);
  if (!g) return -1;
  bool bien = true;
  // List positions count from 1.
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(lista); ++i) {
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(lista, i));
    if (!p) continue;
    int32_t r =
        conRotulos && p->tablaRotulos ? EscribeProductoConRotulos(*g, *p) : EscribeProductoColocado(*g, *p);
    bien = r >= 0;
  }
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}
} // namespace

int32_t EscribeListaProductosColocados(Lista *lista, BloqueFichero &padre) {
  return EscribeGrupoProductos(lista, padre, "LUMS", true);
}

int32_t EscribeListaProductosCompatible(Lista *lista, BloqueFichero &padre) {
  return EscribeGrupoProductos(lista, padre, "SLLU", false);
}

// The product belongs to `lista` when one is given, otherwise to the caller through `salida`; at
// least one is needed, as nothing else holds it. `salida` is null after any failure.
int LeeProductoColocado(BloqueFichero &bloque, Lista *lista, ProductoColocado **salida) {
  if (salida) *salida = nullptr;
  int r = LeeDatosBloque(bloque);
  if (r != LEE_DATOS_OK)
    return r == LEE_DATOS_SIN_MEMORIA ? LECTURA_PRODUCTO_SIN_MEMORIA : LECTURA_PRODUCTO_ERRONEA;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamProductoColocado);
  auto *p = new (std::nothrow) ProductoColocado;
  if (!p) return LECTURA_PRODUCTO_SIN_MEMORIA;
  p->x = im.F64(6);
  p->y = im.F64(14);
  p->z = im.F64(22);
  p->alfa = im.F64(30);
  p->beta = im.F64(38);
  p->gamma = im.F64(46);
  p->numRotulos = im.I16(54);
  p->numSerie = im.I32(56);
  for (size_t i = 0; i < 12; ++i) p->reservado[i] = im.U8(60 + i);
  p->tipo = im.U16(72);
  im.CampoFijo(74, p->idColocado, kTamIdentificador);
  p->centralizada = im.U16(116);
  p->carasPosibles = im.U16(118);
  p->carasObligadasEmergencia = im.U16(120);
  p->carasConRotulo = im.U16(122);
  p->carasObligadasSegunda = im.U16(124);
  p->carasFijas = im.U16(126);
  // A chunk with nothing after the fixed part leaves both texts unset.
  if (d.size() > im.Copiados()) {
    size_t pos = im.TamGuardado();
    if (auto t = LeeTextoDatos(d, pos)) {
      // The reference is set even when it is blank, whereas a blank code becomes unset through
      // TextoOpcional.
      p->referencia = CopiaSinBlancosFinales(std::move(*t));
      p->codigoReferencia = TextoOpcional(d, pos);
    }
  }
  // The list did not take the product, so it is still owned here and must be freed. `salida` is
  // filled only afterwards, so it cannot point to a freed product.
  if (lista && ListaAnnade(lista, p) != LISTA_OK) {
    LiberaProductoColocado(p);
    return LECTURA_PRODUCTO_SIN_MEMORIA;
  }
  if (salida) *salida = p;
  return LECTURA_PRODUCTO_OK;
}

int LeeCaraRotulo(BloqueFichero &bloque, TablaCarasRotulo *tabla) {
  if (!tabla || LeeDatosBloque(bloque) != LEE_DATOS_OK) return LECTURA_CARA_ERRONEA;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, 58);
  int32_t indice = im.I32(2);
  if (indice < 0) return LECTURA_CARA_OK; // no slot for it: skipped
  // Larger indices wrap round: 7 lands in slot 2. A later chunk for the same slot replaces the
  // earlier one, so its zone is freed and its name cleared first.
  CaraRotulo &c = tabla->caras[indice % kNumCarasRotulo];
  LiberaElementosCara(c);
  c.cara = indice;
  for (size_t i = 0; i < 3; ++i) c.normal[i] = im.F64(6 + 8 * i);
  for (size_t i = 0; i < 2; ++i) c.centro[i] = im.F64(30 + 8 * i);
  c.codigoRotulo = im.I32(50);
  c.nombreRotulo.reset();
  if (d.size() > im.Copiados()) {
    size_t pos = im.TamGuardado();
    if (auto t = LeeTextoDatos(d, pos); t && !t->empty()) c.nombreRotulo = std::move(*t);
  }
  c.tamano = 58;
  return LECTURA_CARA_OK;
}

int LeeCarasRotulo(BloqueFichero &grupo, ProductoColocado *producto) {
  if (!producto) return LECTURA_PRODUCTO_ERRONEA;
  // The new table is made before the old one is freed, so a lack of memory leaves the product's
  // signs as they were. It is attached before reading, so the product owns it even if the group
  // breaks off.
  TablaCarasRotulo *tabla = CreaTablaCarasRotulo();
  if (!tabla) return LECTURA_PRODUCTO_ERRONEA;
  LiberaTablaCarasRotulo(producto->tablaRotulos);
  producto->tablaRotulos = tabla;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PRODUCTO_ERRONEA;
    if (EsEtiqueta(*b, "IRot"))
      (void)LeeCaraRotulo(*b, tabla); // a face that does not read keeps its empty slot
    else
      SaltaBloque(*b);
  }
  // Renumbers the slots by position: a face stored with index 7 sits in slot 2 and becomes face 2.
  for (int i = 0; i < kNumCarasRotulo; ++i) {
    tabla->caras[i].tamano = 58;
    tabla->caras[i].cara = i;
  }
  return LECTURA_PRODUCTO_OK;
}

int LeeProductoConRotulos(BloqueFichero &grupo, Lista *lista) {
  ProductoColocado *producto = nullptr;
  int resultado = LECTURA_PRODUCTO_OK;
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PRODUCTO_ERRONEA;
    if (EsEtiqueta(*b, "SLum")) {
      // A failed read also sets `producto` back to null, so a following ISen is skipped instead of
      // landing on the previous product. Lack of memory counts as ERRONEA here too; the rest of
      // the group is still read.
      if (LeeProductoColocado(*b, lista, &producto) != LECTURA_PRODUCTO_OK)
        resultado = LECTURA_PRODUCTO_ERRONEA;
    } else if (EsEtiqueta(*b, "ISen") && producto) {
      if (LeeCarasRotulo(*b, producto) != LECTURA_PRODUCTO_OK) resultado = LECTURA_PRODUCTO_ERRONEA;
    } else {
      SaltaBloque(*b);
    }
  }
  return resultado;
}

int LeeProductoAntiguo(BloqueFichero &bloque, Lista *lista) {
  int r = LeeDatosBloque(bloque);
  if (r != LEE_DATOS_OK)
    return r == LEE_DATOS_SIN_MEMORIA ? LECTURA_PRODUCTO_SIN_MEMORIA : LECTURA_PRODUCTO_ERRONEA;
  const auto &d = bloque.datos;
  // The older layout has a 52-byte fixed part with x at 4, not 6. It yields only position, angles
  // and reference; the other fields, identifier included, keep their initial values.
  ImagenLectura im(d, 52, 52);
  auto *p = new (std::nothrow) ProductoColocado;
  if (!p) return LECTURA_PRODUCTO_SIN_MEMORIA;
  p->x = im.F64(4);
  p->y = im.F64(12);
  p->z = im.F64(20);
  p->alfa = im.F64(28);
  p->beta = im.F64(36);
  p->gamma = im.F64(44);
  size_t pos = 52;
  if (auto t = LeeTextoDatos(d, pos)) p->referencia = CopiaSinBlancosFinales(std::move(*t));
  if (lista && ListaAnnade(lista, p) != LISTA_OK) {
    LiberaProductoColocado(p);
    return LECTURA_PRODUCTO_SIN_MEMORIA;
  }
  return LECTURA_PRODUCTO_OK;
}

int LeeListaProductosColocados(Lista *lista, BloqueFichero &grupo) {
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PRODUCTO_ERRONEA;
    if (EsEtiqueta(*b, "LUSE")) {
      if (LeeProductoConRotulos(*b, lista) != LECTURA_PRODUCTO_OK) return LECTURA_PRODUCTO_ERRONEA;
    } else if (EsEtiqueta(*b, "SLum")) {
      // Only an unreadable chunk ends the list. A product lost for lack of memory is passed over
      // and the next one is tried.
      if (LeeProductoColocado(*b, lista, nullptr) == LECTURA_PRODUCTO_ERRONEA)
        return LECTURA_PRODUCTO_ERRONEA;
    } else {
      SaltaBloque(*b);
    }
  }
  return LECTURA_PRODUCTO_OK;
}

void LeeGrupoProductos(BloqueFichero &grupo, Lista *&lums, Lista *&sllu) {
  const bool conRotulos = EsEtiqueta(grupo, "LUMS");
  // A reference to the caller's pointer, so a second group of the same kind replaces the first
  // list. Any label other than LUMS is treated as SLLU.
  Lista *&lista = conRotulos ? lums : sllu;
  ListaDestruye(lista);
  if ((lista = CreaListaProductosColocados()))
    (void)(conRotulos ? LeeListaProductosColocados(lista, grupo) : LeeListaProductosCompatible(lista, grupo));
}

Lista *TomaProductosLeidos(Lista *&lums, Lista *&sllu) {
  // The test is for a list, not for products: an empty LUMS list still wins over a filled SLLU
  // one. The exchanges null the caller's pointers, so neither list can be freed twice.
  if (lums) {
    ListaDestruye(std::exchange(sllu, nullptr));
    return std::exchange(lums, nullptr);
  }
  if (sllu) return std::exchange(sllu, nullptr);
  return CreaListaProductosColocados();
}

int LeeListaProductosCompatible(Lista *lista, BloqueFichero &grupo) {
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PRODUCTO_ERRONEA;
    // The two product labels differ only in letter case and have different layouts, SLum the
    // current one and SLUM the older.
    if (EsEtiqueta(*b, "SLum")) {
      if (LeeProductoColocado(*b, lista, nullptr) == LECTURA_PRODUCTO_ERRONEA)
        return LECTURA_PRODUCTO_ERRONEA;
    } else if (EsEtiqueta(*b, "SLUM")) {
      if (LeeProductoAntiguo(*b, lista) == LECTURA_PRODUCTO_ERRONEA) return LECTURA_PRODUCTO_ERRONEA;
    } else {
      SaltaBloque(*b);
    }
  }
  return LECTURA_PRODUCTO_OK;
}
