/*
 * Keeps the signs on a placed product's five faces in step with its catalogue reference. Faces are
 * bits 1 to 16 in the product's masks, while the code and name of a sign sit in its face table;
 * PonRotuloCara and QuitaRotuloCara keep the two together. AjustaCarasRotulos works either from a
 * plain number of signs, on the masks alone, or from the reference's sign elements, fixed ones
 * before free ones. The validity checks run that adjustment on a copy and report failures in a
 * message box.
 */
#include "core/caras_rotulo.h"

#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"

#include "platform/caja_mensaje.h"
#include "platform/mayusculas.h"
#include "platform/ventanas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {
// Bits 0 to 4, one per face. Complementing a mask also sets the higher bits, so results are cut
// with this.
constexpr int32_t kCincoCaras = 0x1F;

bool EsBitCaraSimple(int32_t bit) { return bit == 1 || bit == 2 || bit == 4 || bit == 8 || bit == 16; }

bool EnMascara(int32_t bit, uint16_t mascara) { return EsBitCaraSimple(bit) && (mascara & bit) != 0; }

// Names compare equal when both are present and equal in any letter case.
bool MismoNombre(const std::optional<std::string> &a, const std::optional<std::string> &b) {
  return a && b && IgualSinMayusculas(*a, *b);
}

std::optional<std::string> NombreFicha(int32_t codigo) {
  const FichaRotulo *f = BuscaFichaRotulo(codigo);
  return f ? f->Nombre : std::nullopt;
}

// Sign elements of the reference, in list order.
template <typename F>
void RecorreElementosRotulo(const ReferenciaCatalogo &r, F &&f) {
  for (const ElementoConjunto *e : Elementos<const ElementoConjunto>(r.Elementos))
    if (EsElementoRotulo(e)) f(*e);
}

// The face bit a fixed sign element goes to: its own, or the product's only possible face when
// it names none; 0 when it names none and the product has not exactly one possible face.
int32_t BitCaraElemento(const ElementoConjunto &e, const ProductoColocado &p) {
  if (e.CaraElto != -1) return e.CaraElto;
  if (CuentaCarasMascara(p.carasPosibles) != 1) return 0;
  return p.carasPosibles & 0xFF;
}

// The pointer is cleared because the face record outlives its list: the next PonRotuloCara or
// QuitaRotuloCara on that face destroys cara.zona again.
void DestruyeElementosCara(CaraRotulo &cara) {
  ListaDestruye(cara.zona);
  cara.zona = nullptr;
}

// The string-table text with its "%s" replaced by the names ("%%" gives "%"). The names are a
// value, never part of the pattern.
std::string FormateaConNombres(const char *patron, const std::string &nombres) {
  std::string texto;
  bool puesto = false;
  for (const char *c = patron; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      texto += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 's' && !puesto) {
      texto += nombres;
      puesto = true;
      ++c;
    } else {
      texto += *c;
    }
  }
  return texto;
}

void MuestraConfiguracionIncorrecta(int cadena, const std::string &nombres) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), FormateaConNombres(TextoCadena(cadena), nombres), TextoCadena(22),
                     MB_ICONEXCLAMATION);
}

// Appends at most what fits in `limite` bytes, cut at a character boundary.
void AnnadeLimitado(std::string &texto, const std::string &parte, size_t limite) {
  if (texto.size() >= limite) return;
  size_t n = std::min(parte.size(), limite - texto.size());
  // parte[n] is the first byte left out; while it is a UTF-8 continuation byte the cut moves back.
  // With 2 bytes free, "aé" (61 C3 A9) starts at n = 2, A9 moves it to 1 and only "a" is added.
  if (n < parte.size())
    while (n > 0 && (static_cast<unsigned char>(parte[n]) & 0xC0) == 0x80) --n;
  texto.append(parte, 0, n);
}
} // namespace

uint8_t ObtenBitCara(int indice) {
  return indice >= 0 && indice <= 5 ? static_cast<uint8_t>(1u << indice) : 255;
}

// The lowest bit decides when several are set: 12 gives index 2. With none of the five it gives 5,
// which is no face, so callers rule that out before using the index.
int ObtenIndiceCara(int32_t mascara) {
  for (int i = 0; i < 5; ++i)
    if (mascara & (1 << i)) return i;
  return 5;
}

int CuentaCarasMascara(int32_t mascara) {
  int n = 0;
  for (int i = 0; i < 5; ++i)
    if (mascara & (1 << i)) ++n;
  return n;
}

bool TieneRotuloCara(int32_t bit, const ProductoColocado *p) {
  return p && EnMascara(bit, p->carasConRotulo);
}
bool EsCaraPosibleRotulo(int32_t bit, const ProductoColocado *p) {
  return p && EnMascara(bit, p->carasPosibles);
}
bool EsCaraObligadaRotuloEmerg(int32_t bit, const ProductoColocado *p) {
  return p && EnMascara(bit, p->carasObligadasEmergencia);
}
bool EsCaraObligadaRotuloPRed(int32_t bit, const ProductoColocado *p) {
  return p && EnMascara(bit, p->carasObligadasSegunda);
}
bool EsCaraObligadaRotulo(int32_t bit, const ProductoColocado *p, int tipo) {
  return tipo ? EsCaraObligadaRotuloPRed(bit, p) : EsCaraObligadaRotuloEmerg(bit, p);
}

bool EsRotuloFijoCara(const ProductoColocado *p, int32_t bit) {
  if (!p) return false;
  const int i = ObtenIndiceCara(bit);
  if (i > 4) return false;
  return (p->carasConRotulo & (1 << i)) && (p->carasFijas & (1 << i));
}

bool HayRotuloEnCaraNoPosible(const ProductoColocado *p) {
  return p && (p->carasConRotulo & ~p->carasPosibles & kCincoCaras) != 0;
}

int ObtenCarasObligadasSinRotulo(const ProductoColocado *p) {
  if (!p) return -1;
  return p->carasObligadasEmergencia & ~p->carasConRotulo & kCincoCaras;
}

bool EsModoTablasRotulos() {
  const Proyecto *p = ObtenProyecto();
  return p && p->catalogo && p->catalogo->usaTablasSennalizacion != 0;
}

int32_t ObtenNumRotulosReferencia(const ReferenciaCatalogo *r) {
  if (!r) return -1;
  if (EsModoTablasRotulos()) {
    int32_t n = 0;
    RecorreElementosRotulo(*r, [&](const ElementoConjunto &) { ++n; });
    return n;
  }
  return r->NumRotulos == -1 ? 0 : r->NumRotulos;
}

uint8_t ObtenPosiblePosicionRotulo(const ReferenciaCatalogo *r) {
  if (!r) return 0;
  return r->PosiblePosicionRotulo == -1 ? 1 : static_cast<uint8_t>(r->PosiblePosicionRotulo & 0xFF);
}

uint8_t ObtenPosicionRotuloObligadaEmerg(const ReferenciaCatalogo *r) {
  if (!r) return 0;
  // With no value given (-1), a reference of exactly one sign must carry it on face index 0; with
  // any other number no face is obligatory.
  if (r->ObligadaPosicionRotuloEmerg == -1) return r->NumRotulos == 1 ? 1 : 0;
  return static_cast<uint8_t>(r->ObligadaPosicionRotuloEmerg & 0xFF);
}

uint8_t ObtenPosicionRotuloObligadaPRed(const ReferenciaCatalogo *r) {
  if (!r) return 0;
  if (r->ObligadaPosicionRotuloPRed == -1) return r->NumRotulos == 1 ? 1 : 0;
  return static_cast<uint8_t>(r->ObligadaPosicionRotuloPRed & 0xFF);
}

bool TienePosicionRotuloObligadaEmerg(const ReferenciaCatalogo *r) {
  return !r || r->ObligadaPosicionRotuloEmerg > 0;
}

// A code above 0 writes the face table, created when needed, and sets the bits. A code of 0 or
// less only sets the bits, and only on a product without a table; with a table the call changes
// nothing. `fija` can add the fixed mark but not clear it.
void PonRotuloCara(ProductoColocado *p, int32_t codigo, int cara, int fija) {
  if (!p || cara < 0 || cara >= kNumCarasRotulo) return;
  if (!(codigo > 0 || !p->tablaRotulos)) return;
  if (codigo > 0 && !p->tablaRotulos) {
    p->tablaRotulos = CreaTablaCarasRotulo();
    if (!p->tablaRotulos) return; // out of memory: the face stays as it was
  }
  if (CaraRotulo *c = ObtenCaraRotulo(p, cara)) {
    c->codigoRotulo = codigo;
    c->nombreRotulo = NombreFicha(codigo);
    DestruyeElementosCara(*c);
  }
  const uint16_t bit = static_cast<uint16_t>(1u << cara);
  if (fija) p->carasFijas |= bit;
  p->carasConRotulo |= bit;
}

// Taking the last sign away also frees the whole table, so a CaraRotulo pointer obtained before
// this call must not be used after it.
void QuitaRotuloCara(ProductoColocado *p, int cara) {
  if (!p || cara < 0 || cara >= kNumCarasRotulo) return;
  if (CaraRotulo *c = ObtenCaraRotulo(p, cara)) {
    c->codigoRotulo = 0;
    c->nombreRotulo.reset();
    DestruyeElementosCara(*c);
  }
  const uint16_t bit = static_cast<uint16_t>(1u << cara);
  // This must come before carasConRotulo is cleared: EsRotuloFijoCara reads that mask too, and the
  // fixed mark would stay behind.
  if (EsRotuloFijoCara(p, bit)) p->carasFijas &= static_cast<uint16_t>(~bit);
  p->carasConRotulo &= static_cast<uint16_t>(~bit);
  if (p->carasConRotulo == 0 && p->tablaRotulos) {
    LiberaTablaCarasRotulo(p->tablaRotulos);
    p->tablaRotulos = nullptr;
  }
}

int AjustaCarasRotulos(ProductoColocado *p) {
  return EsModoTablasRotulos() ? ValidaCarasRotulosTablas(p) : AjustaCarasRotulosNumero(p);
}

// Starts from the signs on possible faces plus the obligatory faces, then adds possible faces from
// index 0 up, or drops non-obligatory ones from index 4 down, until numRotulos is met. With
// possible 7, signed 4 and obligatory 1 the start is 5: three signs give 7, one sign gives 1.
int AjustaCarasRotulosNumero(ProductoColocado *p) {
  if (!p) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  const int n = p->numRotulos;
  if (n == 0) {
    p->carasConRotulo = 0;
    return 0;
  }
  const int32_t obligadas = p->carasObligadasEmergencia & kCincoCaras;
  int32_t mascara = ((p->carasConRotulo & p->carasPosibles) | obligadas) & kCincoCaras;
  int c = CuentaCarasMascara(mascara);
  bool cumplido = true;
  if (n > c) {
    for (int i = 0; i < 5 && c < n; ++i) {
      const int32_t bit = 1 << i;
      if ((p->carasPosibles & bit) && !(mascara & bit)) {
        mascara |= bit;
        ++c;
      }
    }
    cumplido = c >= n;
  } else if (n < c) {
    for (int i = 4; i >= 0 && c > n; --i) {
      const int32_t bit = 1 << i;
      if ((mascara & bit) && !(obligadas & bit)) {
        mascara &= ~bit;
        --c;
      }
    }
    cumplido = c <= n;
  }
  p->carasConRotulo = static_cast<uint16_t>(mascara);
  return cumplido ? mascara : AJUSTE_ROTULOS_INVALIDO;
}

int ValidaCarasRotulosTablas(ProductoColocado *p) {
  if (!p) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(p);
  if (!r) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  // Fixed signs go first, so that the free ones are placed around the faces they take. Both passes
  // run even when the first reports an error.
  const int fijos = AplicaRotulosFijosReferencia(p);
  const int libres = AplicaRotulosLibresReferencia(p);
  if (fijos == AJUSTE_ROTULOS_INVALIDO || libres == AJUSTE_ROTULOS_INVALIDO) return AJUSTE_ROTULOS_INVALIDO;
  const int32_t k = ObtenNumRotulosReferencia(r);
  // Catches what the two passes do not report. Two fixed elements with different codes naming the
  // same face, for example, leave one sign there where two were counted. A NumRotulos of -1 does
  // not pass either, as k is then 0 or more.
  if (CuentaCarasMascara(p->carasConRotulo) != k || r->NumRotulos != k || HayRotuloEnCaraNoPosible(p) ||
      ObtenCarasObligadasSinRotulo(p) > 0)
    return AJUSTE_ROTULOS_INVALIDO;
  return p->carasConRotulo;
}

int AplicaRotulosFijosReferencia(ProductoColocado *p) {
  if (!p) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(p);
  if (!r) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  bool error = false;
  RecorreElementosRotulo(*r, [&](const ElementoConjunto &e) {
    if (!e.EsCaraEltoFija) return;
    const FichaRotulo *ficha = BuscaFichaRotulo(e.CodElto);
    if (!ficha) return;
    const int32_t bit = BitCaraElemento(e, *p);
    const int i = ObtenIndiceCara(bit);
    if (!EsBitCaraSimple(bit)) {
      // Names no face (or one the device does not have): the catalogue data cannot be applied.
      error = true;
      return;
    }
    const int32_t codigo = ficha->CodRotulo;
    if (!TieneRotuloCara(bit, p)) {
      PonRotuloCara(p, codigo, i, 1);
      return;
    }
    const CaraRotulo *cara = ObtenCaraRotulo(p, i);
    if (!cara || cara->codigoRotulo != e.CodElto) {
      QuitaRotuloCara(p, i);
      PonRotuloCara(p, codigo, i, 1);
    } else if (IgualSinMayusculas(cara->nombreRotulo.value_or(""), ficha->Nombre.value_or(""))) {
      if (!EsRotuloFijoCara(p, bit) && !(p->carasFijas & bit)) p->carasFijas |= static_cast<uint16_t>(bit);
    } else {
      // Same code, but the stored name no longer agrees with the sign's record: the sign is set
      // again so that PonRotuloCara looks the name up afresh.
      QuitaRotuloCara(p, i);
      PonRotuloCara(p, codigo, i, 1);
    }
  });

  // A fixed sign stays only while a fixed sign element of the reference still puts it there.
  for (int i = 0; i < 5; ++i) {
    const int32_t bit = 1 << i;
    if (!(p->carasFijas & bit)) continue;
    bool queda = false;
    if (const CaraRotulo *cara = ObtenCaraRotulo(p, i)) {
      RecorreElementosRotulo(*r, [&](const ElementoConjunto &e) {
        if (e.EsCaraEltoFija && e.CodElto == cara->codigoRotulo && BitCaraElemento(e, *p) == bit)
          queda = true;
      });
    }
    if (!queda) QuitaRotuloCara(p, i);
  }
  return error ? AJUSTE_ROTULOS_INVALIDO : (p->carasFijas & kCincoCaras);
}

// Matches the reference's free signs with those on the product by code and name. Signs that match
// no element are removed, missing ones are placed, and obligatory faces still bare then take a
// sign from another face. It runs after AplicaRotulosFijosReferencia because carasFijas must
// already tell which faces stay out of the matching.
int AplicaRotulosLibresReferencia(ProductoColocado *p) {
  if (!p) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(p);
  if (!r) return AJUSTE_ROTULOS_SIN_PRODUCTO;
  bool error = false;
  auto S = [&] { return static_cast<int32_t>(p->carasConRotulo); };
  auto F = [&] { return static_cast<int32_t>(p->carasFijas); };

  if (HayRotuloEnCaraNoPosible(p))
    for (int i = 0; i < 5; ++i)
      if ((S() & (1 << i)) && !(p->carasPosibles & (1 << i))) QuitaRotuloCara(p, i);

  // Taken before the signs without a code are removed, so that the placement below can prefer the
  // faces they marked.
  const int32_t S0 = S();
  for (int i = 0; i < 5; ++i) {
    if (!p->tablaRotulos) {
      QuitaRotuloCara(p, i);
    } else if (TieneRotuloCara(1 << i, p)) {
      const CaraRotulo *c = ObtenCaraRotulo(p, i);
      if (c && (c->codigoRotulo == 0 || c->codigoRotulo == -1)) QuitaRotuloCara(p, i);
    }
  }

  struct Rotulo {
    int32_t codigo = 0;
    std::optional<std::string> nombre;
    int32_t cara = -1;
  };
  std::array<Rotulo, 5> actuales{}, deseados{};
  for (int i = 0; i < 5; ++i) {
    const CaraRotulo *c = ObtenCaraRotulo(p, i);
    if (c && !(F() & (1 << i))) actuales[i] = {c->codigoRotulo, c->nombreRotulo, i};
  }
  // One slot per element position of the reference; longer element lists are not defined.
  const int32_t ne = ListaObtenNumElementos(r->Elementos);
  for (int j = 0; j < 5 && j < ne; ++j) {
    auto *e = static_cast<ElementoConjunto *>(ListaObtenElemento(r->Elementos, j + 1));
    if (!EsElementoRotulo(e) || e->EsCaraEltoFija) continue;
    deseados[j] = {e->CodElto, NombreFicha(e->CodElto), e->CaraElto};
  }
  // Wanted signs not matched yet. Each match uses one up, so two equal signs on the product both
  // stay only if the reference has two equal elements.
  std::array<Rotulo, 5> restantes = deseados;

  auto Vacio = [](int32_t codigo) { return codigo == 0 || codigo == -1; };
  for (int i = 0; i < 5; ++i) {
    if (Vacio(actuales[i].codigo)) continue;
    bool hallado = false;
    for (Rotulo &d : restantes) {
      if (d.codigo == actuales[i].codigo && MismoNombre(d.nombre, actuales[i].nombre)) {
        d = Rotulo{};
        hallado = true;
        break;
      }
    }
    if (!hallado) {
      QuitaRotuloCara(p, i);
      actuales[i] = Rotulo{}; // no longer there for the wanted signs below
    }
  }

  const int32_t obligadasRef = r->ObligadaPosicionRotuloEmerg & kCincoCaras;
  const int32_t posiblesRef = r->PosiblePosicionRotulo & kCincoCaras;
  for (const Rotulo &d : deseados) {
    if (Vacio(d.codigo)) continue;
    bool yaEsta = false;
    for (Rotulo &a : actuales) {
      if (a.codigo == d.codigo && MismoNombre(a.nombre, d.nombre)) {
        a = Rotulo{};
        yaEsta = true;
        break;
      }
    }
    if (yaEsta) continue;
    if (EsBitCaraSimple(d.cara) && !TieneRotuloCara(d.cara, p)) {
      PonRotuloCara(p, d.codigo, ObtenIndiceCara(d.cara), 0);
      continue;
    }
    const int32_t libres = ~F() & ~S() & kCincoCaras;
    bool puesto = false;
    // Order of preference: obligatory faces, possible faces marked in S0, then other possible
    // faces. With obligatory 4, possible 7 and only face index 0 marked and taken, the first sign
    // goes to index 2 and the next, with libres worked out again, to index 1.
    for (int32_t mascara : {obligadasRef & libres, posiblesRef & S0 & libres, posiblesRef & libres}) {
      if (mascara) {
        PonRotuloCara(p, d.codigo, ObtenIndiceCara(mascara), 0);
        puesto = true;
        break;
      }
    }
    if (!puesto) error = true;
  }

  if (ObtenCarasObligadasSinRotulo(p) != 0) {
    // Each turn moves one free sign from a non-obligatory face to a bare obligatory one, so five
    // turns are enough for five faces. With obligatory 1 and a free sign on face index 1, falta is
    // 1 and movibles 2: the sign ends on index 0 and carasConRotulo goes from 2 to 1.
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
      const int32_t falta = obligadasRef & ~F() & ~S() & kCincoCaras;
      const int32_t movibles = S() & ~F() & ~obligadasRef & kCincoCaras;
      if (!falta) continue;
      if (!movibles) {
        error = true;
        continue;
      }
      const int m = ObtenIndiceCara(movibles);
      const CaraRotulo *c = ObtenCaraRotulo(p, m);
      // The sign is put on the new face before it leaves the old one: removing the only sign first
      // would free the table and lose its code. Only the code travels; the name is looked up again
      // and the old face's zona list is destroyed.
      PonRotuloCara(p, c ? c->codigoRotulo : 0, ObtenIndiceCara(falta), 0);
      QuitaRotuloCara(p, m);
    }
  }
  return error ? AJUSTE_ROTULOS_INVALIDO : 0;
}

// Works on a copy because the adjustment rewrites the faces. Only AJUSTE_ROTULOS_INVALIDO counts
// as invalid, so in table mode a product whose reference is not found passes; a failed copy gives
// false.
bool EsConfiguracionRotulosValida(ProductoColocado *producto, int) {
  ProductoColocado *copia = CopiaProductoColocado(producto);
  if (!copia) return false;
  const int resultado = AjustaCarasRotulos(copia);
  LiberaProductoColocado(copia);
  return resultado != AJUSTE_ROTULOS_INVALIDO;
}

int AvisaConfiguracionRotulos(ProductoColocado *p) {
  if (EsConfiguracionRotulosValida(p)) return AVISO_ROTULOS_VALIDO;
  MuestraConfiguracionIncorrecta(EsReferenciaDeOtroCatalogo(p) ? 1450 : 1274,
                                 p && p->referencia ? *p->referencia : std::string());
  return AVISO_ROTULOS_INVALIDO;
}

// Gathers the wrong products into one message. A single one that is not from another catalogue is
// enough to choose text 1274, so the flag is set before repeated names are skipped.
int CompruebaRotulosProductos(Lista *productos) {
  constexpr size_t kMaxNombres = 1023;
  std::string nombres;
  std::vector<std::string> vistos;
  bool delCatalogoTrabajo = false;
  for (ProductoColocado *p : Elementos<ProductoColocado>(productos)) {
    if (!p || EsConfiguracionRotulosValida(p)) continue;
    if (!EsReferenciaDeOtroCatalogo(p)) delCatalogoTrabajo = true;
    // Each name once; a whole-name comparison, so that a name that is part of another one
    // (for example "A" after "AB") is not left out of the message.
    const std::string ref = p->referencia.value_or("");
    if (std::find(vistos.begin(), vistos.end(), ref) != vistos.end()) continue;
    vistos.push_back(ref);
    AnnadeLimitado(nombres, vistos.size() == 1 ? ref : "," + ref, kMaxNombres);
  }
  if (vistos.empty()) return AVISO_ROTULOS_VALIDO;
  MuestraConfiguracionIncorrecta(delCatalogoTrabajo ? 1274 : 1450, nombres);
  return AVISO_ROTULOS_INVALIDO;
}

// Judges a reference through a temporary product filled from it, since the checks work on
// products. An unknown reference, or no memory for the product, counts as valid and shows no
// message.
int CompruebaRotulosReferencia(const char *codigo, const char *nombre) {
  const ReferenciaCatalogo *r = BuscaReferenciaSinCambiar(ObtenListaReferencias(), codigo, nombre);
  if (!r) return AVISO_ROTULOS_VALIDO;
  ProductoColocado *p = CreaProductoColocado();
  if (!p) return AVISO_ROTULOS_VALIDO;
  p->tamano = kTamProductoColocado;
  if (nombre) p->referencia = nombre;
  const int32_t tipo = r->TipoDpOrbel & 0xFF;
  // These three types take the ceiling height, so a current plan must exist when the reference is
  // one of them.
  p->z = (tipo == 0 || tipo == 3 || tipo == 5) ? ObtenPlanoActual()->alturaTecho : 0.0;
  // Not exactly π/2: the value the wall-mounted luminaires of existing projects carry.
  p->alfa = EsTipoLuminaria(tipo) && r->EnPared == 1 ? 1.5707963267944118 : 0.0;
  p->tipo = static_cast<uint16_t>(r->TipoDpOrbel);
  p->codigoReferencia = r->Codigos;
  p->numRotulos = static_cast<int16_t>(ObtenNumRotulosReferencia(r));
  p->carasConRotulo = 0;
  p->carasPosibles = ObtenPosiblePosicionRotulo(r);
  p->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(r);
  p->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(r);
  p->carasFijas = 0;
  AjustaCarasRotulos(p);
  const int resultado = AvisaConfiguracionRotulos(p);
  LiberaProductoColocado(p);
  return resultado;
}

// A free sign may go to any face without a fixed sign. From a face obligatory for emergency the
// destination must already hold a free sign, as in an exchange; an empty one would leave the
// obligatory face bare. Whether the destination is a possible face is not tested here.
int ValidaMovimientoRotulo(const ProductoColocado *p, int32_t desde, int32_t hasta) {
  if (!p) return MOVIMIENTO_ROTULO_SIN_PRODUCTO;
  if (!TieneRotuloCara(desde, p)) return MOVIMIENTO_ROTULO_SIN_ROTULO;
  if (EsRotuloFijoCara(p, desde)) return MOVIMIENTO_ROTULO_PROHIBIDO;
  const bool hastaConRotulo = TieneRotuloCara(hasta, p);
  const bool hastaFijo = hastaConRotulo && EsRotuloFijoCara(p, hasta);
  if (EsCaraObligadaRotuloEmerg(desde, p))
    return hastaConRotulo && !hastaFijo ? MOVIMIENTO_ROTULO_PERMITIDO : MOVIMIENTO_ROTULO_PROHIBIDO;
  return hastaFijo ? MOVIMIENTO_ROTULO_PROHIBIDO : MOVIMIENTO_ROTULO_PERMITIDO;
}

bool EsSeleccionEditableRotulos(Lista *productos) { return EsSeleccionMismaReferencia(productos); }

// Each product's reference must belong to the working catalogue, and its code must equal the first
// product's in any letter case; two absent codes agree, an absent and a present one do not. An
// empty selection passes.
bool EsSeleccionMismaReferencia(Lista *productos) {
  const int32_t n = ListaObtenNumElementos(productos);
  if (n <= 0) return true;
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  std::optional<std::string> codigoPrimero;
  for (int32_t i = 1; i <= n; ++i) {
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(productos, i));
    if (!p) return false;
    const ReferenciaCatalogo *r = BuscaReferenciaProducto(p);
    if (!r || !trabajo || !IgualSinMayusculas(r->Catalogo, trabajo)) return false;
    if (i == 1) {
      codigoPrimero = p->codigoReferencia;
    } else if (codigoPrimero.has_value() != p->codigoReferencia.has_value() ||
               (codigoPrimero && !IgualSinMayusculas(*codigoPrimero, *p->codigoReferencia))) {
      return false;
    }
  }
  return true;
}

// For a product with signs whose reference counts none, a factor of 1 or a missing one (-1) gives
// 0.5, while 0.7 stays 0.7. When the reference counts signs of its own, its factor stands and a
// missing one gives 1.
double ObtenFactorFlujoRotulo(const ProductoColocado *p, const ReferenciaCatalogo *r) {
  if (!p || !r) return -1.0;
  const double f = r->FactorFlujoAccRotulo;
  if (p->numRotulos == 0) return 1.0;
  if (ObtenNumRotulosReferencia(r) != 0) return f != -1.0 ? f : 1.0;
  return f != -1.0 && f != 1.0 ? f : 0.5;
}

// The factor 0.0005 halves and divides by 1000: a width of 300 gives 0.15. Each usable sign
// element overwrites the one before, so the last decides. Both results stay 0 when none is usable,
// and either pointer may be null.
void ObtenSemidimensionesRotulo(ProductoColocado *p, double *semiAnchura, double *semiAltura, int) {
  if (semiAnchura) *semiAnchura = 0.0;
  if (semiAltura) *semiAltura = 0.0;
  const ReferenciaCatalogo *r = BuscaReferenciaProducto(p);
  if (!r) return;
  RecorreElementosRotulo(*r, [&](const ElementoConjunto &e) {
    if (e.CodElto < 1) return;
    const FichaRotulo *f = BuscaFichaRotulo(e.CodElto);
    if (!f || !(f->Altura > 0) || !(f->Anchura > 0)) return;
    if (semiAnchura) *semiAnchura = f->Anchura * 0.0005;
    if (semiAltura) *semiAltura = f->Altura * 0.0005;
  });
}
