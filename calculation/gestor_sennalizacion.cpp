/*
 * Checks and measures the safety signs of a plan against its signage objective, and finds, loads,
 * copies and deletes their pictogram files. Most walks go from a placed product to its faces and
 * from a face's code to its sheet, whose scope and lighting kind decide whether the face counts.
 * Distance and sight are taken once per product, since its faces share one point, while light is
 * taken face by face. In the objective a limit of -1 means not required. The covered counts work
 * on the current plan, so the checks built on them must be given that same plan.
 */
#include "calculation/gestor_sennalizacion.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador_calculo.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/geometria.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/objetivo_sennalizacion.h"
#include "core/orientacion_producto.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/tabla_cadenas.h"
#include "core/comprueba_dir_escribible.h"
#include "core/utilidades_ficheros.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/consulta_base_datos.h"
#include "platform/carpetas_sistema.h"
#include "platform/mayusculas.h"
#include "rtf/imagen_wmf.h"

#include <cmath>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Starting values for running minima and maxima, far enough out that the first real measurement
// replaces them. Functions that find nothing swap them for -1 before returning.
constexpr double kInicioMinimo = 100000.0;
constexpr double kInicioMaximo = -100000.0;

// A field the sheet leaves unset equals no value, so such a sheet belongs to no lighting kind.
bool EsTexto(const std::optional<std::string> &texto, const char *valor) {
  return texto && IgualSinMayusculas(*texto, valor);
}

// Accepts a null sheet, so the result of FichaCara can be passed straight in. A null category
// matches no sign.
bool EsAmbito(const FichaRotulo *ficha, const char *categoria) {
  return ficha && categoria && ficha->Ambito && IgualSinMayusculas(*ficha->Ambito, categoria);
}

// The kinds a viewing distance can be worked out for. EXTPROPIA is valid here although NecesitaLuz
// leaves it out.
bool EsTipoIluminacionValido(const char *tipo) {
  if (!tipo) return false;
  for (const char *t : {"INT", "EXT", "EXTPROPIA", "FOT"})
    if (IgualSinMayusculas(tipo, t)) return true;
  return false;
}

// Z of the Z × height rules: 200 for an internally lit sign, 100 for the other kinds.
double FactorZ(const char *tipo) { return IgualSinMayusculas(tipo, "INT") ? 200.0 : 100.0; }

// Externally lit and photoluminescent signs are the ones that need the objective's lux.
bool NecesitaLuz(const FichaRotulo *ficha) {
  // INT and EXTPROPIA signs are exempt from the light test, and so is a null sheet.
  return ficha && (EsTexto(ficha->TipoIluminacion, "EXT") || EsTexto(ficha->TipoIluminacion, "FOT"));
}

// Destructor callback for the table lists. The cast back to the real type is needed for delete to
// match the new in AnnadeEntradas.
void LiberaEntrada(void *entrada) { delete static_cast<EntradaTablaVisibilidad *>(entrada); }

// Entries are appended in the order given, and BuscaEntradasTabla stops at the first one high
// enough, so callers must list heights in ascending order.
void AnnadeEntradas(Lista *tabla, double factor, std::initializer_list<std::pair<double, double>> entradas) {
  for (auto [altura, distancia] : entradas)
    ListaAnnade(tabla, new EntradaTablaVisibilidad{factor, altura, distancia});
}

// The sign of a face: its sheet when the product has a sign table and the face a code of 1 or more.
const FichaRotulo *FichaCara(const ProductoColocado *producto, int cara) {
  // Null covers several cases: no product, no sign table, an index out of range, a code below 1,
  // or a code without a sheet. A non-null result therefore proves that the table exists and the
  // index is valid, which IluminanciaCara relies on.
  if (!producto || !producto->tablaRotulos || cara < 0 || cara >= kNumCarasRotulo) return nullptr;
  const int32_t codigo = producto->tablaRotulos->caras[cara].codigoRotulo;
  return codigo >= 1 ? BuscaFichaRotulo(codigo) : nullptr;
}

// Every face of the product with a sign, in order: `accion` gets the face's bit and its sheet.
// PICTOGRAMAS_LUMINARIA_SIN_FICHA when a face's sign has no sheet (that face skipped, the others
// done), else PICTOGRAMAS_LUMINARIA_OK.
template <class Accion>
int32_t RecorreFichasCaras(const ProductoColocado *producto, Accion accion) {
  int32_t resultado = GestorSennalizacion::PICTOGRAMAS_LUMINARIA_OK;
  for (int cara = 0; cara < kNumCarasRotulo; ++cara) {
    // Two ways of naming a face: the index 0, 1, 2, 3 used by FichaCara, and the bit 1, 2, 4, 8
    // used by TieneRotuloCara and the drawing calls.
    const int32_t bit = 1 << cara;
    if (!TieneRotuloCara(bit, producto)) continue;
    const FichaRotulo *ficha = FichaCara(producto, cara);
    if (!ficha) {
      // Once set, this result stays, even if later faces have their sheets.
      resultado = GestorSennalizacion::PICTOGRAMAS_LUMINARIA_SIN_FICHA;
      continue;
    }
    accion(bit, ficha);
  }
  return resultado;
}

// The first face of the product whose sign is of the category; -1 when none is.
int PrimeraCaraAmbito(const ProductoColocado *producto, const char *categoria) {
  // The sheet is looked up again for each face, and faces without one are passed over because
  // EsAmbito rejects null.
  for (int cara = 0; cara < kNumCarasRotulo; ++cara)
    if (EsAmbito(FichaCara(producto, cara), categoria)) return cara;
  return -1;
}

// Where the product's signs stand: its position plus the emission offset (all faces share it).
void PuntoRotulo(ProductoColocado *producto, Punto *punto, double *altura) {
  // The offset is added to the product's own position on the three axes. The height is optional
  // because distance and sight are judged on the plan alone.
  double dx = 0.0, dy = 0.0, dz = 0.0;
  CalculaDesplazamientoEmision(producto, &dx, &dy, &dz);
  punto->x = producto->x + dx;
  punto->y = producto->y + dy;
  if (altura) *altura = producto->z + dz;
}

// Height of the emission point, not of the product's origin; the plan position is discarded.
double AlturaRotulo(ProductoColocado *producto) {
  Punto p{};
  double altura = 0.0;
  PuntoRotulo(producto, &p, &altura);
  return altura;
}

// The light on a face. The face's centre and normal are written with its zone: a face never zoned
// (no zone, no normal) gets them first, so that its light is measured where the sign stands.
double IluminanciaCara(ProductoColocado *producto, int cara) {
  // The product must have a sign table and the index must be in range. Callers make sure of it by
  // first getting a sheet from FichaCara for the same face.
  CaraRotulo *c = &producto->tablaRotulos->caras[cara];
  // Both conditions are needed: a face zoned without success has no zone but does have a normal,
  // and must not be computed again at each reading. The computation runs on the current plan,
  // through the program-wide manager.
  if (!c->zona && c->normal[0] == 0.0 && c->normal[1] == 0.0 && c->normal[2] == 0.0)
    // A face left without zone still has its centre and normal, which is all the light needs.
    (void)ObtenGestorSennalizacion().CalculaZonaVisibilidadCara(ObtenPlanoActual(), producto, 1 << cara, 0);
  return CalculaIluminanciaRotulo(c, producto);
}

// Guards the checks against a missing plan or list as well as an empty one.
bool HayProductos(const Plano *plano) {
  return plano && plano->productos && ListaObtenNumElementos(plano->productos) > 0;
}

// The straight line from the sign to the target crosses only walkable pixels of the tracer.
bool EsVisible(const Trazador *trazador, const Punto &rotulo, const Punto &objetivo) {
  // Without a tracer nothing counts as visible, so a sign is not credited with coverage when sight
  // cannot be tested.
  if (!trazador) return false;
  // Filled in by the tracer and ignored here; the return value 1 alone decides.
  Punto ultimo{};
  return trazador->BuscaUltimoPuntoVisible(&objetivo, &rotulo, &ultimo) == 1;
}

// Whether a sign of the category covers the target at q within dMax: distance, clear sight and,
// with the lux flag, the light on externally lit signs.
bool EstaCubierto(const Plano *plano, const Trazador *trazador, const Punto &q, double dMax,
                  const char *categoria, bool lux) {
  // -1 means the objective asks for no light, and the light test below is then skipped even when
  // the caller sets the lux flag.
  const double luxObjetivo = plano->objetivoSennalizacion->iluminanciaRotuloExterno;
  bool cubierto = false;
  for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
    Punto s{};
    PuntoRotulo(producto, &s, nullptr);
    const double d = DistanciaPuntos(&s, &q);
    // Distance and sight belong to the product, not the face. They are worked out at the first
    // face of the category and reused for the others, so a product without such a face costs no
    // trace.
    bool alcanzaYVe = false, visto = false;
    for (int cara = 0; cara < kNumCarasRotulo && !cubierto; ++cara) {
      const FichaRotulo *ficha = FichaCara(producto, cara);
      if (!EsAmbito(ficha, categoria)) continue;
      if (!visto) {
        // Distance goes first because it is cheap and spares the trace for signs out of reach.
        alcanzaYVe = EsMenorOIgual(d, dMax) && EsVisible(trazador, s, q);
        visto = true;
      }
      // The remaining faces stand at the same point, so they cannot reach the target either.
      if (!alcanzaYVe) break;
      // A poorly lit face does not rule out the product. With an objective of 5 lux, a face at 3
      // is passed over and the next one at 6 covers the target. Internally lit signs skip this
      // test.
      if (lux && NecesitaLuz(ficha) && luxObjetivo != -1.0 && IluminanciaCara(producto, cara) < luxObjetivo)
        continue;
      cubierto = true;
    }
    if (cubierto) break;
  }
  return cubierto;
}

// The largest distance from a target to its nearest visible sign of the category (the common walk
// of the exit and point-object distances).
template <typename Objetivos>
int32_t CalculaDistanciaObjetivosRotulos(const Plano *plano, const char *categoria,
                                         const Objetivos &objetivos, double *maxima) {
  // Largest of the nearest distances. Targets whose nearest signs are at 6 and 9 give 9.
  double salida = kInicioMaximo;
  bool algunoVisto = false;
  int32_t resultado = GestorSennalizacion::MEDIDA_ROTULOS_NINGUNO_VISTO;
  TrazadorCalculo trazador;
  // Whether the plan has signs of the category does not depend on the target, so it is settled on
  // the first one.
  bool primero = true;
  for (const Punto &q : objetivos) {
    double mejor = kInicioMinimo;
    bool visto = false, hayRotulos = false;
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
      if (PrimeraCaraAmbito(producto, categoria) < 0) continue;
      hayRotulos = true;
      Punto s{};
      PuntoRotulo(producto, &s, nullptr);
      const double d = DistanciaPuntos(&s, &q);
      // Comparing with the best so far before tracing saves work: with signs at 12, 8 and 9, the
      // last is not traced once the one at 8 has been seen.
      if (EsMenorOIgual(d, mejor) && EsVisible(trazador.Obten(), s, q)) {
        mejor = d;
        visto = true;
      }
    }
    // No sign of the category for the first target means none for the rest, so the walk ends with
    // its own result code.
    if (primero && !hayRotulos) {
      resultado = GestorSennalizacion::MEDIDA_ROTULOS_SIN_ROTULOS;
      break;
    }
    primero = false;
    // A target that sees no sign adds nothing to the maximum. MEDIDA_ROTULOS_OK therefore means
    // that at least one target saw a sign, not that they all did.
    if (visto) {
      algunoVisto = true;
      if (EsMayorOIgual(mejor, salida)) salida = mejor;
    }
  }
  if (resultado != GestorSennalizacion::MEDIDA_ROTULOS_SIN_ROTULOS)
    resultado = algunoVisto ? GestorSennalizacion::MEDIDA_ROTULOS_OK
                            : GestorSennalizacion::MEDIDA_ROTULOS_NINGUNO_VISTO;
  // The distance is meaningful only with MEDIDA_ROTULOS_OK. The other results write -1, so the
  // starting value does not leak out.
  if (maxima) *maxima = resultado == GestorSennalizacion::MEDIDA_ROTULOS_OK ? salida : -1.0;
  return resultado;
}

// Reduces exits to bare points, so that one distance walk can serve exits and point objects alike.
std::vector<Punto> PosicionesSalidas(const Plano *plano) {
  std::vector<Punto> v;
  if (plano)
    for (const Salida *s : Elementos<const Salida>(plano->salidas)) v.push_back(Punto{s->x, s->y});
  return v;
}

std::vector<Punto> PosicionesPuntos(const Plano *plano) {
  std::vector<Punto> v;
  if (plano)
    for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad))
      v.push_back(Punto{p->x, p->y});
  return v;
}

// With the error_code form, a path that cannot be read counts as no folder instead of throwing out
// of the search.
bool ExisteCarpeta(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_directory(ruta, ec);
}

// Stricter than mere existence: a folder that happens to bear the pictogram's name is not taken
// for the file.
bool EsFicheroRegular(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_regular_file(ruta, ec);
}

ImagenWMF *CargaRecurso(const char *nombre) { return CargaImagenWMFRecurso(ObtenModuloIdioma(), nombre); }

// Owner of the single manager. References handed out by the functions at the end stop being valid
// when it is replaced or released.
std::unique_ptr<GestorSennalizacion> g_gestor;

} // namespace

// The folder name is fixed here and joined to the working folder and the program's data folder by
// ObtenRutaPictograma.
GestorSennalizacion::GestorSennalizacion(uint8_t sennalizacionDefecto)
    : dirPictogramas_("PICTOGRAMAS"), sennalizacionDefecto_(sennalizacionDefecto) {}

// Defaulted at a point where the tracer type owned by trazador_ is complete, as its unique_ptr
// needs in order to delete it.
GestorSennalizacion::~GestorSennalizacion() = default;

namespace {
// Takes the project as an argument so that AjustaRevisionSennalizacion can ask about one other
// than the open project. The order of the tests matters, as each pointer is checked before it is
// followed.
bool HaySennalizacionProyecto(const Proyecto *proyecto) {
  return proyecto && proyecto->sennalizacion && proyecto->sennalizacion->activo && proyecto->catalogo &&
         proyecto->catalogo->usaTablasSennalizacion;
}
} // namespace

bool GestorSennalizacion::HaySennalizacion() const { return HaySennalizacionProyecto(ObtenProyecto()); }

void GestorSennalizacion::AjustaRevisionSennalizacion(Proyecto *proyecto) const {
  // Works in one direction: it clears the mark of a project without signage and leaves the mark of
  // one with signage as it was.
  if (proyecto && !HaySennalizacionProyecto(proyecto)) proyecto->sennalizacionRevisada = 0;
}

// --- Pictograms on the plan windows ---

int32_t GestorSennalizacion::DibujaPictogramasLuminaria(ContextoDispositivo &dc, ProductoColocado *producto,
                                                        const char *categoria, int32_t monocromo) const {
  // The category is tested inside the action, after the sheet is found. A face without a sheet is
  // thus reported whatever category was asked for, since its own cannot be known.
  return RecorreFichasCaras(producto, [&](int32_t bit, const FichaRotulo *ficha) {
    if (EsAmbito(ficha, categoria)) DibujaPictogramaRotuloVentana(dc, bit, monocromo, producto);
  });
}

int32_t GestorSennalizacion::NumeraRotulosExternos(ContextoDispositivo &dc, ProductoColocado *producto,
                                                   const char *categoria, int32_t *contador) const {
  // The same counter pointer goes to each drawing call, so numbering can run on across the faces,
  // and across products if the caller keeps passing it.
  return RecorreFichasCaras(producto, [&](int32_t bit, const FichaRotulo *ficha) {
    if (EsAmbito(ficha, categoria) && NecesitaLuz(ficha))
      DibujaRotuloNumeradoVentana(dc, bit, contador, producto);
  });
}

// --- Viewing distances ---

double GestorSennalizacion::CalculaDistanciaVisibilidad(const Plano *plano, int32_t codigoRotulo) const {
  // Negative results are codes, not distances: -1 for no sign, -2 for a sheet that cannot be used,
  // -3 for no objective or an unlisted rule. Callers must test the sign before using the value.
  if (codigoRotulo <= 0) return -1.0;
  const FichaRotulo *ficha = BuscaFichaRotulo(codigoRotulo);
  // The sheet is judged before the plan, so a bad sheet gives -2 even when there is no plan. It
  // must pass under the fixed rule too, although that rule ignores size.
  if (!ficha || !ficha->TipoIluminacion || ficha->AlturaTecnica <= 0.0 || ficha->AnchuraTecnica <= 0.0 ||
      !EsTipoIluminacionValido(ficha->TipoIluminacion->c_str()))
    return -2.0;
  if (!plano || !plano->objetivoSennalizacion) return -3.0;
  const ObjetivoSennalizacion *objetivo = plano->objetivoSennalizacion;
  const char *ambito = ficha->Ambito ? ficha->Ambito->c_str() : nullptr;
  const char *tipo = ficha->TipoIluminacion->c_str();
  const double h = ficha->AlturaTecnica, w = ficha->AnchuraTecnica;
  switch (objetivo->regla) {
  // Returned as stored in the objective, whatever the size and kind of the sign.
  case REGLA_FIJA: return objetivo->distanciaVisionFija;
  case REGLA_EN1838: return DistanciaVisibilidadEN1838(ambito, h, w, tipo);
  case REGLA_CTE: return DistanciaVisibilidadCTE(ambito, h, w, tipo);
  case REGLA_FRANCIA: return DistanciaVisibilidadFrancia(ambito, h, w, tipo);
  case REGLA_PORTUGAL: return DistanciaVisibilidadPortugal(ambito, h, w, tipo);
  case REGLA_BS5266: return DistanciaVisibilidadBS5266(ambito, h, w, tipo);
  default: return -3.0;
  }
}

// Builds the height and distance pairs for one width-to-height ratio. The caller owns the list and
// must destroy it. A ratio without a table gives an empty list, which BuscaEntradasTabla reports
// as BUSCA_ENTRADAS_SIN_TABLA.
Lista *GestorSennalizacion::CreaTablaVisibilidad(const char *categoria, double factor) {
  Lista *tabla = ListaCrea();
  if (!tabla) return nullptr;
  // Set before filling, so that the list knows how to free the entries added to it.
  ListaPonDestructor(tabla, LiberaEntrada);
  // Ratios are compared with EsIgual, and heights ascend within each table. For ratio 1.0 the FIRE
  // branch has to come before the general one, which would otherwise take it.
  if (EsIgual(factor, 0.35))
    AnnadeEntradas(tabla, factor, {{297, 10}, {420, 20}, {594, 30}});
  else if (EsIgual(factor, 0.5))
    AnnadeEntradas(tabla, factor, {{297, 10}, {320, 10}, {632, 20}, {948, 30}});
  else if (EsIgual(factor, 1.0) && categoria && IgualSinMayusculas(categoria, "FIRE"))
    AnnadeEntradas(tabla, factor, {{210, 10}, {420, 20}, {594, 30}});
  else if (EsIgual(factor, 1.0))
    AnnadeEntradas(tabla, factor, {{224, 10}, {447, 20}, {670, 30}});
  else if (EsIgual(factor, 2.0))
    AnnadeEntradas(tabla, factor, {{148, 10}, {160, 10}, {316, 20}, {474, 30}});
  else if (EsIgual(factor, 2.83))
    AnnadeEntradas(tabla, factor, {{105, 10}, {148, 20}, {210, 30}});
  return tabla;
}

int32_t GestorSennalizacion::BuscaEntradasTabla(Lista *tabla, const EntradaTablaVisibilidad *consulta,
                                                EntradaTablaVisibilidad *inferior,
                                                EntradaTablaVisibilidad *superior) {
  // Refusing a list without a first node is what allows anterior to be dereferenced after the
  // loop.
  if (!tabla || !tabla->primero || !consulta || !inferior || !superior) return BUSCA_ENTRADAS_SIN_TABLA;
  const double h = consulta->altura;
  const EntradaTablaVisibilidad *anterior = nullptr, *penultima = nullptr;
  for (const EntradaTablaVisibilidad *e : Elementos<const EntradaTablaVisibilidad>(tabla)) {
    // The first entry at or above the height closes the bracket. In the general 1.0 table a height
    // of 300 lies between 224 (10) and 447 (20). Below the first entry the lower end is height 0
    // with distance 0, so 200 lies between 0 and 224.
    if (e->altura >= h) {
      *superior = *e;
      *inferior = anterior ? *anterior : EntradaTablaVisibilidad{e->factor, 0.0, 0.0};
      return BUSCA_ENTRADAS_OK;
    }
    // The two last entries passed are kept because the extrapolation below needs its slope from
    // them.
    penultima = anterior;
    anterior = e;
  }
  // Beyond the last entry: extrapolated from the last two.
  *inferior = *anterior;
  // In the general 1.0 table a height of 893 gives (893 - 670) * (30 - 20) / (670 - 447) + 30 =
  // 40. A table with a single entry has no slope and keeps that entry's distance.
  double d = anterior->distancia;
  if (penultima && anterior->altura != penultima->altura)
    d = (h - anterior->altura) * (anterior->distancia - penultima->distancia) /
            (anterior->altura - penultima->altura) +
        anterior->distancia;
  *superior = EntradaTablaVisibilidad{anterior->factor, h, d};
  return BUSCA_ENTRADAS_OK;
}

void GestorSennalizacion::OrdenaPorDistancia(const EntradaTablaVisibilidad &referencia, int32_t n,
                                             const EntradaTablaVisibilidad *entradas,
                                             EntradaTablaVisibilidad *ordenadas) {
  // The two arrays must not overlap, because results are written while the input is still being
  // read.
  if (n <= 0 || !entradas || !ordenadas) return;
  std::vector<double> distancias(static_cast<size_t>(n));
  std::vector<bool> tomada(static_cast<size_t>(n), false);
  // Ratio and height are combined without scaling, so height in millimetres dominates: a ratio
  // difference of 0.5 with a height difference of 50 gives about 50.0025. The ratio matters mainly
  // between entries of similar height.
  for (int32_t i = 0; i < n; ++i)
    distancias[static_cast<size_t>(i)] =
        std::hypot(entradas[i].factor - referencia.factor, entradas[i].altura - referencia.altura);
  for (int32_t k = 0; k < n; ++k) {
    int32_t mejor = -1;
    for (int32_t j = 0; j < n; ++j) {
      if (tomada[static_cast<size_t>(j)]) continue;
      // On a tie the later entry wins: distances 5, 3, 3 come out as entries 2, 1, 0.
      if (mejor < 0 ||
          EsMenorOIgual(distancias[static_cast<size_t>(j)], distancias[static_cast<size_t>(mejor)]))
        mejor = j;
    }
    // One entry is taken per round, so each round still has a free one and mejor is a valid index
    // here.
    tomada[static_cast<size_t>(mejor)] = true;
    ordenadas[k] = entradas[mejor];
  }
}

void GestorSennalizacion::InterpolaPlano(const EntradaTablaVisibilidad *tres,
                                         EntradaTablaVisibilidad *consulta) {
  // The three entries should come nearest first, since the first is also the answer when no plane
  // can be made.
  if (!tres || !consulta) return;
  const auto &p0 = tres[0], &p1 = tres[1], &p2 = tres[2];
  const double ax = p1.factor - p0.factor, ay = p1.altura - p0.altura, az = p1.distancia - p0.distancia;
  const double bx = p2.factor - p0.factor, by = p2.altura - p0.altura, bz = p2.distancia - p0.distancia;
  // Cross product of the two edges, that is, the normal of the plane through the three points with
  // ratio, height and distance as axes. Solving the plane's equation for distance gives the value
  // at the consulted ratio and height.
  const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  // The three points line up in ratio and height, so the plane gives no single distance and the
  // division below would be by zero.
  if (EsIgual(nz, 0.0)) {
    consulta->distancia = p0.distancia;
    return;
  }
  consulta->distancia =
      p0.distancia - (nx * (consulta->factor - p0.factor) + ny * (consulta->altura - p0.altura)) / nz;
}

double GestorSennalizacion::DistanciaVisibilidadCTE(const char *categoria, double altura, double anchura,
                                                    const char *tipo) {
  // Zero sizes are refused as well as negative ones, because the ratio divides by the height.
  if (altura <= 0.0 || anchura <= 0.0 || !EsTipoIluminacionValido(tipo)) return -2.0;
  const double r = anchura / altura;
  EntradaTablaVisibilidad q{r, altura, -1.0};
  // Owns a list for the length of the call, so the early returns free the tables too.
  struct Tabla {
    Lista *lista = nullptr;
    ~Tabla() { ListaDestruye(lista); }
  } superior, inferior;
  // Picks the tables on either side of the ratio, upper limits included: 0.8 uses 1.0 and 0.5,
  // while exactly 0.5 uses 0.5 and 0.35.
  if (r <= 0.35) {
    superior.lista = CreaTablaVisibilidad(categoria, 0.35);
    // Below the narrowest table the distances fall to 0 at factor 0.
    inferior.lista = CreaTablaVisibilidad(categoria, 0.35);
    // The heights are kept, so both tables bracket the sign at the same heights and differ in
    // ratio and distance.
    for (EntradaTablaVisibilidad *e : Elementos<EntradaTablaVisibilidad>(inferior.lista)) {
      e->factor = 0.0;
      e->distancia = 0.0;
    }
  } else if (r <= 0.5) {
    superior.lista = CreaTablaVisibilidad(categoria, 0.5);
    inferior.lista = CreaTablaVisibilidad(categoria, 0.35);
  } else if (r <= 1.0) {
    superior.lista = CreaTablaVisibilidad(categoria, 1.0);
    inferior.lista = CreaTablaVisibilidad(categoria, 0.5);
  } else if (r <= 2.0) {
    superior.lista = CreaTablaVisibilidad(categoria, 2.0);
    inferior.lista = CreaTablaVisibilidad(categoria, 1.0);
  } else if (r <= 2.83) {
    superior.lista = CreaTablaVisibilidad(categoria, 2.83);
    inferior.lista = CreaTablaVisibilidad(categoria, 2.0);
  } else {
    // No table lies beyond this ratio. The lower list stays null, which is the signal further down
    // to interpolate by height alone.
    superior.lista = CreaTablaVisibilidad(categoria, 2.83);
  }
  // Places 0 and 1 hold the bracket from the lower table, 2 and 3 the one from the upper table.
  EntradaTablaVisibilidad e[4];
  if (BuscaEntradasTabla(superior.lista, &q, &e[2], &e[3]) != BUSCA_ENTRADAS_OK) return -2.0;
  if (!inferior.lista) {
    // A sign 120 high and 360 wide has ratio 3, and its height lies between 105 (10) and 148 (20):
    // 10 + 15 * 10 / 43 = 13.49.
    const double dh = e[3].altura - e[2].altura;
    return dh == 0.0 ? e[3].distancia
                     : e[2].distancia + (altura - e[2].altura) * (e[3].distancia - e[2].distancia) / dh;
  }
  if (BuscaEntradasTabla(inferior.lista, &q, &e[0], &e[1]) != BUSCA_ENTRADAS_OK) return -2.0;
  EntradaTablaVisibilidad ordenadas[4];
  // Four candidates are sorted and the nearest three define the plane. A sign 400 high and 320
  // wide, not FIRE, has ratio 0.8. Its nearest entries are 447 (20) at ratio 1.0, 320 (10) at 0.5
  // and 224 (10) at 1.0, which give about 16.17.
  OrdenaPorDistancia(q, 4, e, ordenadas);
  InterpolaPlano(ordenadas, &q);
  return q.distancia;
}

double GestorSennalizacion::DistanciaVisibilidadEN1838(const char *, double altura, double anchura,
                                                       const char *tipo) {
  // The kind must be validated before FactorZ, which compares it without a null test. The width is
  // checked but does not enter the result, and a height of 0 is allowed and gives 0.
  if (altura < 0.0 || anchura < 0.0 || !EsTipoIluminacionValido(tipo)) return -2.0;
  // Millimetres to metres, times Z: a sign 150 high gives 30 when internally lit and 15 for the
  // other kinds.
  return altura * 0.001 * FactorZ(tipo);
}

double GestorSennalizacion::DistanciaVisibilidadBS5266(const char *categoria, double altura, double anchura,
                                                       const char *tipo) {
  // Shares the EN 1838 calculation, so a change there changes this rule too.
  return DistanciaVisibilidadEN1838(categoria, altura, anchura, tipo);
}

double GestorSennalizacion::DistanciaVisibilidadFrancia(const char *, double altura, double,
                                                        const char *tipo) {
  // The width is not even checked here, which is the one difference from the EN 1838 function.
  if (altura < 0.0 || !EsTipoIluminacionValido(tipo)) return -2.0;
  return altura * 0.001 * FactorZ(tipo);
}

double GestorSennalizacion::DistanciaVisibilidadPortugal(const char *, double altura, double anchura,
                                                         const char *tipo) {
  if (altura < 0.0 || anchura < 0.0 || !EsTipoIluminacionValido(tipo)) return -2.0;
  // Based on area rather than height: 200 by 400 gives sqrt(0.2 * 0.4 * 2000) = 12.65. The kind
  // must be valid but does not alter the distance.
  return std::sqrt((altura * 0.001) * (anchura * 0.001) * 2000.0);
}

std::string GestorSennalizacion::ObtenNombreNorma(const ObjetivoSennalizacion *objetivo) {
  if (objetivo) switch (objetivo->regla) {
    // The names that are words follow the language ("Fija" written in capitals like the others).
    case REGLA_FIJA: return AMayusculas(TextoCadena(1421));
    case REGLA_EN1838: return "EN 1838";
    case REGLA_CTE: return "CTE";
    case REGLA_FRANCIA: return TextoCadena(1424);
    case REGLA_PORTUGAL: return "PORTUGAL";
    case REGLA_BS5266: return "BS-5266";
    default: break;
    }
  // Reached with no objective as well as with a rule the switch does not list.
  return TextoCadena(1400);
}

COLORREF GestorSennalizacion::ObtenColorCategoria(const char *categoria) {
  // No category has a colour of its own, distinct from the grey of an unlisted one, and null has
  // to be caught before the comparisons.
  if (!categoria) return ColorCategoriaNinguna;
  if (IgualSinMayusculas(categoria, "EVAC")) return ColorCategoriaEvac;
  if (IgualSinMayusculas(categoria, "FIRE")) return ColorCategoriaFire;
  if (IgualSinMayusculas(categoria, "INFOR")) return ColorCategoriaInfor;
  // CUSTOM, and any scope the sheets should not hold, in the neutral grey.
  return ColorCategoriaCustom;
}

// --- Pictograms ---

fs::path ObtenRutaPictograma(const GestorSennalizacion &gestor, const char *nombre) {
  if (!nombre || !*nombre) return {};
  // Only the last component is kept, so a name stored with folders is still searched for in the
  // three places below.
  const fs::path fichero = fs::path(nombre).filename();
  if (fichero.empty()) return {};
  const std::string &sub = gestor.ObtenNombreDirPictogramas();
  fs::path ruta;

  // The working folder wins over the catalogue and the catalogue over the program's data, so a
  // project's own copy of a pictogram is the one used.
  const fs::path trabajo = ObtenDirTrabajo();
  if (!trabajo.empty()) {
    const fs::path carpeta = BuscaFicheroSinMayusculas(trabajo, sub);
    if (ExisteCarpeta(carpeta)) {
      ruta = BuscaFicheroSinMayusculas(carpeta, fichero);
      if (EsFicheroRegular(ruta)) return ruta;
    }
  }

  // The link is refreshed before the catalogue folder is read, so that the folder belongs to the
  // current catalogue.
  RefrescaEnlaceCatalogo(ObtenIniCatalogos());
  const char *catalogo = ObtenDirPictogramasCatalogo();
  if (catalogo && *catalogo) {
    ruta = BuscaFicheroSinMayusculas(fs::path(catalogo), fichero);
    if (EsFicheroRegular(ruta)) return ruta;
  }

  const fs::path datos = BuscaFicheroSinMayusculas(ObtenCarpetaDatosPrograma(), sub);
  // The last place is not tested for the file, so a returned path may not exist. Callers find out
  // when they load or copy it.
  if (!ExisteCarpeta(datos)) return datos;
  return BuscaFicheroSinMayusculas(datos, fichero);
}

ImagenWMF *GestorSennalizacion::CargaPictogramaRotulo(int32_t bitCara, ProductoColocado *producto) const {
  // Null at this point means that the face has no sign. A sign whose picture cannot be found gets
  // one of the resource images instead.
  if (!TieneRotuloCara(bitCara, producto)) return nullptr;
  const FichaRotulo *ficha = FichaCara(producto, ObtenIndiceCara(bitCara));
  if (!ficha) return CargaRecurso("PICTOGRAMA_ROT_NO_ENCONTRADO");
  // A missing sheet has already been reported by now, so the generic picture stands for a known
  // sign in a project without active signage.
  if (!HaySennalizacion()) return CargaRecurso("PICTOGRAMA_ROT_GENERICO");
  const fs::path ruta = ObtenRutaPictograma(*this, ficha->Pictograma ? ficha->Pictograma->c_str() : nullptr);
  // An empty path means the sheet names no pictogram. That case and a file that fails to load both
  // end in the not-found picture.
  ImagenWMF *imagen = ruta.empty() ? nullptr : CargaImagenWMFFichero(ruta);
  return imagen ? imagen : CargaRecurso("PICTOGRAMA_ROT_NO_ENCONTRADO");
}

namespace {

// The distinct pictogram names of the sign elements, optionally of one product set and one
// catalogue; nullopt when there is no project database or the query failed.
std::optional<std::vector<std::string>> ConsultaPictogramas(const char *conjunto, const char *catalogo) {
  // nullopt means failure and an empty vector means a query without rows. The callers turn only
  // the first into PICTOGRAMAS_FALLO.
  if (!ModuloDatosOLEDB) return std::nullopt;
  try {
    std::string sql = "SELECT DISTINCT F.Pictograma AS Pictograma FROM CAT_FICHA_ROTULOS F "
                      "INNER JOIN CAT_ELEMENTOS E ON E.CodElto = F.CodRotulo";
    // The products table is joined only when a catalogue is given, because that filter is the one
    // thing that needs it.
    if (catalogo) sql += " INNER JOIN PRODUCTOS P ON P.Codigos = E.CodConjunto";
    sql += " WHERE E.TipoElto = 'ELTO_ROTULO'";
    if (conjunto) sql += " AND E.CodConjunto = ?";
    if (catalogo) sql += " AND P.Catalogo = ?";
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    // Parameters must be added in the order of their question marks: product set first, then
    // catalogue.
    if (conjunto) q.AnnadeParametro(conjunto);
    if (catalogo) q.AnnadeParametro(catalogo);
    std::vector<std::string> nombres;
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      const CampoConsulta &c = q.Campo("Pictograma");
      // Sheets without a pictogram yield a null row, which has no name to copy or delete.
      if (!c.EsNulo()) nombres.push_back(c.ComoTexto());
    }
    return nombres;
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

} // namespace

int32_t GestorSennalizacion::CopiaPictogramasADir(const char *conjunto, const fs::path &carpeta) const {
  // Creation is attempted without checking its outcome; if the folder still cannot be written, the
  // copies below fail and set the result.
  if (CompruebaDirEscribible(carpeta) != 0) {
    std::error_code ec;
    fs::create_directories(carpeta, ec);
  }
  const auto nombres = ConsultaPictogramas(conjunto, nullptr);
  if (!nombres) return PICTOGRAMAS_FALLO;
  int32_t resultado = PICTOGRAMAS_OK;
  for (const std::string &nombre : *nombres) {
    const fs::path origen = ObtenRutaPictograma(*this, nombre.c_str());
    const fs::path fichero = fs::path(nombre).filename();
    // Names that give no path or no file name are passed over without counting as a failure.
    if (origen.empty() || fichero.empty()) continue;
    // Already in the target folder: nothing to copy.
    if (IgualSinMayusculas(origen.parent_path().lexically_normal().string(),
                           carpeta.lexically_normal().string()))
      continue;
    // A failed copy marks the result but does not stop the loop, so the other pictograms are still
    // copied.
    if (CopiaFichero(origen, carpeta / fichero) != 0) resultado = PICTOGRAMAS_FALLO;
  }
  return resultado;
}

int32_t GestorSennalizacion::BorraPictogramasDir(const char *conjunto, const char *catalogo,
                                                 const fs::path &carpeta) const {
  // Unlike the copy, this does not create the folder: one that cannot be written ends the call
  // before the database is queried.
  if (CompruebaDirEscribible(carpeta) != 0) return PICTOGRAMAS_FALLO;
  const auto nombres = ConsultaPictogramas(conjunto, catalogo);
  if (!nombres) return PICTOGRAMAS_FALLO;
  for (const std::string &nombre : *nombres) {
    const fs::path fichero = fs::path(nombre).filename();
    if (fichero.empty()) continue;
    std::error_code ec;
    // The error is dropped, so a pictogram absent from the folder, or one that cannot be removed,
    // leaves the result at PICTOGRAMAS_OK.
    fs::remove(BuscaFicheroSinMayusculas(carpeta, fichero), ec);
  }
  return PICTOGRAMAS_OK;
}

// --- Tracer ---

TrazadorSennalizacion *GestorSennalizacion::CreaTrazador(Plano *plano) {
  // The previous tracer goes first, even when the plan is null, so pointers from earlier calls are
  // no longer valid.
  trazador_.reset();
  if (!plano) return nullptr;
  try {
    trazador_ = std::make_unique<TrazadorSennalizacion>(plano, nullptr, LadoTrazadorSennalizacion,
                                                        LadoTrazadorSennalizacion);
  } catch (const std::bad_alloc &) {
    // Running out of memory leaves no tracer and returns null; other exceptions pass on to the
    // caller. The manager keeps ownership of what it returns.
    trazador_.reset();
  }
  return trazador_.get();
}

// --- Checks ---

int32_t GestorSennalizacion::CuentaPuntosCubiertos(bool lux) const {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !plano->objetivoSennalizacion || !plano->puntosSeguridad) return 0;
  const double dMax = plano->objetivoSennalizacion->distanciaPuntoSeguridadRotulo;
  // A limit of 0 or less, -1 included, counts no point as covered.
  if (dMax <= 0.0 || !HayProductos(plano)) return 0;
  // Held for the whole loop, so that the points are tested with one tracer.
  TrazadorCalculo trazador;
  int32_t cubiertos = 0;
  for (const Punto &q : PosicionesPuntos(plano))
    if (EstaCubierto(plano, trazador.Obten(), q, dMax, "FIRE", lux)) ++cubiertos;
  return cubiertos;
}

bool GestorSennalizacion::EsSalidaCubierta(const Salida *salida, bool lux) const {
  const Plano *plano = ObtenPlanoActual();
  if (!salida || !plano || !plano->objetivoSennalizacion) return false;
  const double dMax = plano->objetivoSennalizacion->distanciaSalidaRotulo;
  // Exactly -1 switches the requirement off, and the exit then counts as not covered.
  if (dMax == -1.0 || !HayProductos(plano)) return false;
  // Serves a call for a single exit; the counting functions already hold a tracer around their
  // loop when they call this.
  TrazadorCalculo trazador;
  return EstaCubierto(plano, trazador.Obten(), Punto{salida->x, salida->y}, dMax, "EVAC", lux);
}

// The type is compared before coverage, so exits of other types cost no trace.
int32_t GestorSennalizacion::CuentaSalidasCubiertas(int16_t tipo, bool lux) const {
  const Plano *plano = ObtenPlanoActual();
  // One raster for every exit and every face's light.
  TrazadorCalculo trazador;
  int32_t cubiertas = 0;
  if (plano)
    for (const Salida *s : Elementos<const Salida>(plano->salidas))
      if (s->tipo == tipo && EsSalidaCubierta(s, lux)) ++cubiertas;
  return cubiertas;
}

int32_t GestorSennalizacion::CuentaTodasSalidasCubiertas(bool lux) const {
  const Plano *plano = ObtenPlanoActual();
  // Kept alive around the loop for the same reason as in CuentaSalidasCubiertas.
  TrazadorCalculo trazador;
  int32_t cubiertas = 0;
  if (plano)
    for (const Salida *s : Elementos<const Salida>(plano->salidas))
      if (EsSalidaCubierta(s, lux)) ++cubiertas;
  return cubiertas;
}

int32_t GestorSennalizacion::CompruebaPuntosCubiertos(const Plano *plano) const {
  if (!plano || !plano->objetivoSennalizacion ||
      EsIgual(plano->objetivoSennalizacion->distanciaPuntoSeguridadRotulo, -1.0))
    return VEREDICTO_NO_APLICA;
  const int32_t n = plano->puntosSeguridad ? ListaObtenNumElementos(plano->puntosSeguridad) : 0;
  // With nothing to cover the requirement does not apply, rather than being met.
  if (n <= 0) return VEREDICTO_NO_APLICA;
  // Asks for distance and sight only; light has its own verdict in CompruebaLuxRotulos. The count
  // comes from the current plan and n from the argument, so both must be the same plan.
  return CuentaPuntosCubiertos(false) >= n ? VEREDICTO_CUMPLE : VEREDICTO_NO_CUMPLE;
}

int32_t GestorSennalizacion::CompruebaSalidasCubiertas(const Plano *plano) const {
  if (!plano || !plano->objetivoSennalizacion || plano->objetivoSennalizacion->distanciaSalidaRotulo == -1.0)
    return VEREDICTO_NO_APLICA;
  const int32_t n = plano->salidas ? ListaObtenNumElementos(plano->salidas) : 0;
  if (n <= 0) return VEREDICTO_NO_APLICA;
  // As for the points, light is left out and the argument must be the current plan. Exits of every
  // type have to be covered.
  return CuentaTodasSalidasCubiertas(false) >= n ? VEREDICTO_CUMPLE : VEREDICTO_NO_CUMPLE;
}

int32_t GestorSennalizacion::CompruebaAlturasRotulos(const Plano *plano) const {
  if (!plano || !plano->objetivoSennalizacion || !HayProductos(plano)) return VEREDICTO_NO_APLICA;
  const double minima = plano->objetivoSennalizacion->alturaMinimaRotulo;
  const double maxima = plano->objetivoSennalizacion->alturaMaximaRotulo;
  if (minima == -1.0 && maxima == -1.0) return VEREDICTO_NO_APLICA;
  // Stays at not applicable unless a product with a sign table is found.
  int32_t veredicto = VEREDICTO_NO_APLICA;
  for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
    if (!producto->tablaRotulos) continue;
    const double h = AlturaRotulo(producto);
    // Each limit is skipped on its own when it is -1. With limits 2.0 and 3.0, a sign at 2.5
    // passes and one at 3.2 settles the verdict at once.
    if ((minima != -1.0 && h < minima) || (maxima != -1.0 && h > maxima)) return VEREDICTO_NO_CUMPLE;
    veredicto = VEREDICTO_CUMPLE;
  }
  return veredicto;
}

int32_t GestorSennalizacion::CompruebaDistanciaTechoRotulos(const Plano *plano) const {
  if (!plano || !plano->objetivoSennalizacion || plano->objetivoSennalizacion->distanciaTecho == -1.0 ||
      !HayProductos(plano))
    return VEREDICTO_NO_APLICA;
  const double holgura = plano->objetivoSennalizacion->distanciaTecho;
  int32_t veredicto = VEREDICTO_NO_APLICA;
  for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
    if (!producto->tablaRotulos) continue;
    // Clearance is the ceiling height minus the sign's height. With a ceiling of 3.0 and 0.5
    // required, a sign at 2.4 passes with 0.6 and one at 2.7 fails with 0.3.
    if (!EsMayorOIgual(plano->alturaTecho - AlturaRotulo(producto), holgura)) return VEREDICTO_NO_CUMPLE;
    veredicto = VEREDICTO_CUMPLE;
  }
  return veredicto;
}

int32_t GestorSennalizacion::CompruebaLuxRotulos(const Plano *plano) const {
  if (!plano || !plano->objetivoSennalizacion ||
      plano->objetivoSennalizacion->iluminanciaRotuloExterno == -1.0)
    return VEREDICTO_NO_APLICA;
  const double lux = plano->objetivoSennalizacion->iluminanciaRotuloExterno;
  int32_t veredicto = VEREDICTO_NO_APLICA;
  for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos))
    for (int cara = 0; cara < kNumCarasRotulo; ++cara) {
      // Signs that need no outside light are passed over, so a plan with only internally lit signs
      // ends as not applicable.
      if (!NecesitaLuz(FichaCara(producto, cara))) continue;
      // A face exactly at the required lux passes, and a single darker one decides for the whole
      // plan.
      if (IluminanciaCara(producto, cara) < lux) return VEREDICTO_NO_CUMPLE;
      veredicto = VEREDICTO_CUMPLE;
    }
  return veredicto;
}

int32_t GestorSennalizacion::CalculaAlturasRotulos(const Plano *plano, const char *categoria, double *minima,
                                                   double *maxima) const {
  // The values written when an argument is null; the same pair is restored below when no sign of
  // the category is found.
  double bajo = -1.0, alto = -1.0;
  int32_t resultado = MEDIDA_ROTULOS_ARGUMENTO_NULO;
  if (plano && categoria) {
    resultado = MEDIDA_ROTULOS_OK;
    bajo = kInicioMinimo;
    alto = kInicioMaximo;
    bool alguno = false;
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
      if (PrimeraCaraAmbito(producto, categoria) < 0) continue;
      const double h = AlturaRotulo(producto);
      bajo = std::min(bajo, h);
      alto = std::max(alto, h);
      alguno = true;
    }
    // The result stays MEDIDA_ROTULOS_OK without signs, so -1 in the outputs is what tells the
    // caller that nothing was measured.
    if (!alguno) bajo = alto = -1.0;
  }
  if (minima) *minima = bajo;
  if (maxima) *maxima = alto;
  return resultado;
}

int32_t GestorSennalizacion::CalculaDistanciaTechoRotulos(const Plano *plano, const char *categoria,
                                                          double *minima) const {
  double valor = -1.0;
  int32_t resultado = MEDIDA_ROTULOS_ARGUMENTO_NULO;
  if (plano && categoria) {
    resultado = MEDIDA_ROTULOS_OK;
    valor = kInicioMinimo;
    bool alguno = false;
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos)) {
      if (PrimeraCaraAmbito(producto, categoria) < 0) continue;
      // The smallest gap belongs to the highest sign: under a ceiling of 3.0, signs at 2.2 and 2.6
      // give 0.4.
      valor = std::min(valor, plano->alturaTecho - AlturaRotulo(producto));
      alguno = true;
    }
    if (!alguno) valor = -1.0;
  }
  if (minima) *minima = valor;
  return resultado;
}

int32_t GestorSennalizacion::CalculaDistanciaEntreRotulos(const Plano *plano, const char *categoria,
                                                          double *distancia) const {
  // The horizontal distance between luminaires with a sign is not computed.
  if (distancia) *distancia = -1.0;
  // Here MEDIDA_ROTULOS_OK says that the arguments were valid, while the distance stays at -1.
  return plano && categoria ? MEDIDA_ROTULOS_OK : MEDIDA_ROTULOS_ARGUMENTO_NULO;
}

int32_t GestorSennalizacion::CalculaDistanciaSalidasRotulos(const Plano *plano, double *maxima) const {
  // Written first, so that the early returns leave a defined value.
  if (maxima) *maxima = -1.0;
  if (!plano) return MEDIDA_ROTULOS_ARGUMENTO_NULO;
  const std::vector<Punto> salidas = PosicionesSalidas(plano);
  if (salidas.empty()) return MEDIDA_ROTULOS_SIN_OBJETIVOS;
  // Exits are matched with EVAC signs, as in EsSalidaCubierta.
  return CalculaDistanciaObjetivosRotulos(plano, "EVAC", salidas, maxima);
}

int32_t GestorSennalizacion::CalculaDistanciaPuntosRotulos(const Plano *plano, double *maxima) const {
  if (maxima) *maxima = -1.0;
  if (!plano) return MEDIDA_ROTULOS_ARGUMENTO_NULO;
  const std::vector<Punto> puntos = PosicionesPuntos(plano);
  if (puntos.empty()) return MEDIDA_ROTULOS_SIN_OBJETIVOS;
  // Point objects are matched with FIRE signs, as in CuentaPuntosCubiertos.
  return CalculaDistanciaObjetivosRotulos(plano, "FIRE", puntos, maxima);
}

int32_t GestorSennalizacion::CalculaLuxMinimoRotulos(const Plano *plano, const char *categoria,
                                                     double *minimo, double *maximo) const {
  double bajo = -1.0, alto = -1.0;
  int32_t resultado = MEDIDA_ROTULOS_ARGUMENTO_NULO;
  if (plano && categoria) {
    bajo = kInicioMinimo;
    // The maximum starts at 0 lux, so faces that receive no light give 0 and not a negative
    // starting value.
    alto = 0.0;
    bool alguno = false;
    for (ProductoColocado *producto : Elementos<ProductoColocado>(plano->productos))
      for (int cara = 0; cara < kNumCarasRotulo; ++cara) {
        const FichaRotulo *ficha = FichaCara(producto, cara);
        if (!NecesitaLuz(ficha) || !EsAmbito(ficha, categoria)) continue;
        const double e = IluminanciaCara(producto, cara);
        bajo = std::min(bajo, e);
        alto = std::max(alto, e);
        alguno = true;
      }
    // Unlike the height measurements, finding no face that needs light has its own result code.
    resultado = alguno ? MEDIDA_ROTULOS_OK : MEDIDA_ROTULOS_SIN_LUZ;
    if (!alguno) bajo = alto = -1.0;
  }
  if (minimo) *minimo = bajo;
  if (maximo) *maximo = alto;
  return resultado;
}

// --- The program-wide instance ---

GestorSennalizacion &IniciaGestorSennalizacion(uint8_t sennalizacionDefecto) {
  // Replaces any earlier manager together with its tracer, so references obtained before this call
  // must not be kept.
  g_gestor = std::make_unique<GestorSennalizacion>(sennalizacionDefecto);
  return *g_gestor;
}

GestorSennalizacion &ObtenGestorSennalizacion() {
  // Created on first use with a default of 0, so IniciaGestorSennalizacion has to run earlier if
  // another default is wanted.
  if (!g_gestor) g_gestor = std::make_unique<GestorSennalizacion>(0);
  return *g_gestor;
}

// A later ObtenGestorSennalizacion would create a fresh manager with the default of 0.
void LiberaGestorSennalizacion() { g_gestor.reset(); }
