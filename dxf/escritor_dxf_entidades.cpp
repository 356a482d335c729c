// The ENTITIES section of the DXF export: the current plan's calculation areas, products,
// marker-light runs, evacuation routes, point objects, isolux curves and legend, each on its layer,
// all through the writer's hooks. Metres; the insertion hook takes degrees. Each part returns 0,
// 1 (a write or hook failed) or 2 (no memory) and the next part is written all the same.
#include "dxf/escritor_dxf.h"

#include "calculation/rejilla_calculo.h"
#include "calculation/trazado_isolux.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recuentos_productos.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "platform/codificacion.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using Puntos = std::vector<std::pair<double, double>>;

// List positions run from 1, not 0, and null entries are skipped, so the result can hold fewer
// points than the list. The outline is returned as stored: a caller that wants it closed has to
// repeat the first point itself, as EscribeAreas does.
Puntos PuntosContornoRecinto(Recinto *recinto) {
  Puntos puntos;
  const int32_t n = ListaObtenNumElementos(recinto->puntos);
  for (int32_t i = 1; i <= n; ++i)
    if (auto *p = static_cast<Punto *>(ListaObtenElemento(recinto->puntos, i)))
      puntos.emplace_back(p->x, p->y);
  return puntos;
}

bool CodigoPresente(const std::optional<std::string> &codigo) { return codigo && !codigo->empty(); }

// The 1-based position of the reference of (code, name) in the program-wide list: with both codes
// the codes decide, otherwise the names with neither code. 0 when none matches.
int32_t PosicionReferencia(Lista *referencias, const std::optional<std::string> &codigo,
                           const std::optional<std::string> &nombre, ReferenciaCatalogo **encontrada) {
  *encontrada = nullptr;
  const int32_t n = ListaObtenNumElementos(referencias);
  for (int32_t i = 1; i <= n; ++i) {
    auto *r = static_cast<ReferenciaCatalogo *>(ListaObtenElemento(referencias, i));
    if (!r) continue;
    bool igual;
    // When only one side has a code, neither branch can match: a product with a code never falls
    // back to its name, even if the names are equal. The first match wins, so the order of the
    // list decides between duplicates.
    if (CodigoPresente(codigo) && CodigoPresente(r->Codigos))
      igual = IgualSinMayusculas(*codigo, *r->Codigos);
    else
      igual = !CodigoPresente(codigo) && !CodigoPresente(r->Codigos) && nombre &&
              IgualSinMayusculas(*nombre, r->Referencia);
    if (igual) {
      *encontrada = r;
      return i;
    }
  }
  return 0;
}

// Counts characters, not bytes, because the label widths below are worked out per character: an
// "ñ" takes two bytes in UTF-8 but counts as one.
size_t CuentaCaracteres(const std::string &utf8) {
  size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    SiguienteCodigoUtf8(utf8, pos);
    ++n;
  }
  return n;
}

// The characters [desde, desde + cuantos) of a UTF-8 text.
std::string SubcadenaCaracteres(const std::string &utf8, size_t desde, size_t cuantos) {
  std::string r;
  size_t pos = 0, i = 0;
  // A range that runs past the end gives just the characters there are, and one that starts past
  // the end gives an empty text. Whole byte sequences are copied, so a character is never cut in
  // two.
  while (pos < utf8.size() && i < desde + cuantos) {
    const size_t inicio = pos;
    SiguienteCodigoUtf8(utf8, pos);
    if (i >= desde) r.append(utf8, inicio, pos - inicio);
    ++i;
  }
  return r;
}

// The arrowhead at a route's last point P, strokes of length L at 30 degrees either side of the
// direction from the last earlier point that differs from P. Empty for a route without points.
Puntos FlechaRecorrido(const Puntos &puntos, double longitud) {
  if (puntos.empty()) return {};
  const auto [px, py] = puntos.back();
  double a = 0.0;
  // The search starts at the point before the last. With a single point, or when all coincide, the
  // loop finds nothing and the angle stays 0, so the arrow points along +x.
  for (size_t i = puntos.size() - 1; i-- > 0;)
    if (puntos[i].first != px || puntos[i].second != py) {
      a = std::atan2(py - puntos[i].second, px - puntos[i].first);
      break;
    }
  const double d = std::numbers::pi / 6.0;
  // The order is stroke end, tip, stroke end, so that one polyline draws the whole arrowhead. For
  // a route from (0,0) to (5,0) with strokes of 0.2, the points are about (4.827, 0.1), (5, 0) and
  // (4.827, -0.1).
  return {{px - longitud * std::cos(a - d), py - longitud * std::sin(a - d)},
          {px, py},
          {px - longitud * std::cos(a + d), py - longitud * std::sin(a + d)}};
}

// Folds any non-zero hook result into 1, so that it cannot be taken for the 2 that means no
// memory.
int Fallo(int resultado) { return resultado != 0 ? 1 : 0; }

} // namespace

int EscritorDXF::EscribeSeccionEntities() {
  int f = EscribeInicioSeccion();
  f |= EscribePar(2, std::string("ENTITIES"));
  if (ObtenPlanoActual()) {
    // The parts are joined with |= and not ||, which would skip the remaining parts after the
    // first failure. Comparing with 0 reduces the codes 1 and 2 to a plain failure flag.
    f |= EscribeAreas() != 0;
    f |= EscribeProductos() != 0;
    f |= EscribeTramos() != 0;
    f |= EscribeRecorridos() != 0;
    f |= EscribePuntosSeguridad() != 0;
    f |= EscribeIsolux() != 0;
    f |= EscribeLeyenda() != 0;
  } else {
    f = 1; // nothing to draw: not a drawing of the plan
  }
  // The section is closed even when there is no plan or a part failed, so the section opened above
  // always gets its end written after it.
  f |= EscribeFinSeccion();
  return f;
}

int EscritorDXF::EscribeAreas() {
  Plano *plano = ObtenPlanoActual();
  int r = 0;
  for (Recinto *recinto : Elementos<Recinto>(plano->recintos)) {
    if (!recinto || recinto->tipo != RECINTO_AREA) continue;
    Puntos puntos = PuntosContornoRecinto(recinto);
    // A closed area is drawn by repeating its first point: a square of 4 points goes out as 5. An
    // open one is left as it is.
    if (recinto->cerrado && !puntos.empty()) puntos.push_back(puntos.front());
    const int rr = PolilineaPuntos(puntos, 0.0, TextoCadena(426), 76);
    // Leaving here on 2 keeps r at 0 or 1. Joining 1 and 2 with | would give 3, which is none of
    // the result codes.
    if (rr == 2) return 2;
    r |= rr;
  }
  return r;
}

// Builds the name in a fixed order: base name, sign suffix, tilt suffix, non-calculable suffix.
// The same suffixes in another order make a different name, so the order must agree with the one
// used where the blocks are defined. It fails only when there is no reference list; an unmatched
// product still gets a name, from a null reference and position 0.
bool EscritorDXF::NombreBloqueProducto(ProductoColocado *producto, std::string &nombre) {
  Lista *referencias = ObtenListaReferencias();
  if (!referencias) return false;
  ReferenciaCatalogo *referencia = nullptr;
  const int32_t posicion =
      PosicionReferencia(referencias, producto->codigoReferencia, producto->referencia, &referencia);
  nombre = NombreBloqueReferencia(referencia, posicion);
  // Only the luminaire family has blocks with signs: a place-only item or a marker light keeps
  // its plain name, so that every insertion names a block that the file defines.
  const int32_t tipoReferencia = referencia ? (referencia->TipoDpOrbel & 0xFF) : 0;
  // A product whose reference was not found has type 0 here, so it passes this test and takes the
  // sign suffix if it has signs.
  if (producto->numRotulos > 0 && tipoReferencia != 1 && tipoReferencia != 4)
    nombre = AnnadeSufijoRotulo(nombre);
  const char *codigo = producto->codigoReferencia ? producto->codigoReferencia->c_str() : nullptr;
  const char *ref = producto->referencia ? producto->referencia->c_str() : nullptr;
  if (EsReferenciaLuminaria(codigo, ref) && producto->alfa != 0.0)
    nombre = AnnadeSufijoAlfa(nombre, producto->alfa);
  if (!EsProductoCalculable(producto)) nombre = AnnadeSufijoNoCalculable(nombre);
  return true;
}

int EscritorDXF::EscribeProductos() {
  Plano *plano = ObtenPlanoActual();
  int r = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    if (!p) continue;
    std::string bloque;
    // A missing reference list would affect every product alike, so the loop ends here instead of
    // going on to the next one.
    if (!NombreBloqueProducto(p, bloque)) return 1;
    double giro = p->gamma;
    const double absoluto = std::fabs(p->gamma);
    // Angles strictly between 90 and 270 degrees, of either sign, get half a revolution added: 120
    // becomes 300 and -120 becomes 60. Exactly 90 or 270 is left alone.
    const bool vuelto = absoluto > std::numbers::pi / 2 && absoluto < 3 * std::numbers::pi / 2;
    if (vuelto) {
      giro = p->gamma + std::numbers::pi;
      // Turned half a revolution, the tilt points the other way.
      if (p->alfa != 0.0) {
        // Position 5 of the six-letter mark is its sign letter, P or N. The two searches are
        // alternatives: run one after the other, the second would turn a fresh N back into P.
        if (const size_t pos = bloque.find("_ALFAP"); pos != std::string::npos)
          bloque[pos + 5] = 'N';
        else if (const size_t neg = bloque.find("_ALFAN"); neg != std::string::npos)
          bloque[neg + 5] = 'P';
      }
    }
    // Marker lights placed one by one take the same layer and colour as the runs in EscribeTramo,
    // so both kinds can be switched on or off together in the drawing.
    const bool baliza = (p->tipo & 0xFF) == 4;
    const int32_t color = baliza ? 220 : 253;
    r |= Fallo(Insercion(p->x, p->y, p->z, 1.0, giro * kGradosPorRadianDXF, bloque,
                         TextoCadena(baliza ? 1160 : 428), color));
    r |= Fallo(Texto(p->x, p->y - 0.165, 0.05, p->referencia.value_or(""), TextoCadena(427), color));
  }
  return r;
}

// Names a run's block as NombreBloqueProducto does, but without sign or tilt suffixes: only the
// non-calculable one can follow the base name.
bool EscritorDXF::NombreBloqueTramo(const std::optional<std::string> &codigo,
                                    const std::optional<std::string> &nombre, std::string &bloque) {
  Lista *referencias = ObtenListaReferencias();
  if (!referencias) return false;
  ReferenciaCatalogo *referencia = nullptr;
  const int32_t posicion = PosicionReferencia(referencias, codigo, nombre, &referencia);
  bloque = NombreBloqueReferencia(referencia, posicion);
  if (!EsReferenciaCalculable(codigo ? codigo->c_str() : nullptr, nombre ? nombre->c_str() : nullptr))
    bloque = AnnadeSufijoNoCalculable(bloque);
  return true;
}

int EscritorDXF::EscribeTramo(const char *codigo) {
  TModuloDatosOLEDB *modulo = ModuloDatosOLEDB;
  if (!modulo) return 1;
  std::optional<std::string> codRef, nombreRef, etiqueta;
  int32_t unidades = 0, numVertices = 0;
  double z = 0.0;
  std::vector<double> coordenadas;
  // Everything is read from the database before the first write, so a run that cannot be read
  // leaves nothing half drawn in the file.
  try {
    codRef = modulo->ObtenCodRefTramo(codigo);
    nombreRef = modulo->ObtenNombreRefTramo(codigo);
    etiqueta = modulo->ObtenEtiquetaTramo(codigo);
    unidades = modulo->ObtenUnidadesTramo(codigo);
    numVertices = modulo->CuentaVerticesTramo(codigo);
    z = modulo->ObtenAlturaTramo(codigo);
    // A negative vertex count and a height of exactly -1.0 are taken as failed reads, so a run at
    // a height of -1 m cannot be exported.
    if (numVertices < 0 || z == -1.0) return 1;
    coordenadas.resize(static_cast<size_t>(numVertices) * 2);
    // The coordinates come as one flat array, x then y for each vertex, hence two doubles per
    // vertex. The call is skipped for an empty run, whose array has no storage to pass.
    if (numVertices > 0 && modulo->ObtenPuntosTramo(codigo, coordenadas.data(), numVertices) != TRAMO_OK)
      return 1;
  } catch (const ErrorBaseDatos &) {
    return 1;
  } catch (const std::bad_alloc &) {
    return 2;
  }
  std::string bloque;
  if (!NombreBloqueTramo(codRef, nombreRef, bloque)) return 1;

  std::vector<::Punto> vertices(static_cast<size_t>(numVertices));
  Puntos puntos;
  for (int32_t i = 0; i < numVertices; ++i) {
    vertices[i] = {coordenadas[2 * i], coordenadas[2 * i + 1]};
    puntos.emplace_back(vertices[i].x, vertices[i].y);
  }
  const std::string capaPosicion = TextoCadena(1160);
  const std::string capaEtiquetas = TextoCadena(1161);
  int r = PolilineaPuntos(puntos, z, capaPosicion, 220);
  if (r == 2) return 2;
  // Everything below uses the first and last vertex, which an empty vector does not have.
  if (numVertices == 0) return r;

  double longitud = 0.0;
  for (int32_t i = 0; i + 1 < numVertices; ++i) longitud += LongitudSegmentoPolilinea(vertices.data(), i);
  ::Punto medio = vertices.front();
  // The labels go halfway along the length of the run, not at its middle vertex. For (0,0), (4,0),
  // (4,2) the length is 6, so the point lies 3 m along, at (3,0). It starts as the first vertex,
  // which serves a run of a single point.
  PuntoADistanciaPolilinea(vertices.data(), numVertices, longitud / 2.0, &medio);

  // The symbols mark the start, middle and end whatever the number of units. With 0 units they are
  // left out, but the name, label and quantity are still written.
  if (unidades != 0) {
    r |= Fallo(Insercion(vertices.front().x, vertices.front().y, z, 1.0, 0.0, bloque, capaPosicion, 220));
    r |= Fallo(Insercion(medio.x, medio.y, z, 1.0, 0.0, bloque, capaPosicion, 220));
    r |= Fallo(Insercion(vertices.back().x, vertices.back().y, z, 1.0, 0.0, bloque, capaPosicion, 220));
  }
  r |= Fallo(Texto(medio.x, medio.y - 0.165, 0.05, nombreRef.value_or(""), TextoCadena(427), 220));

  if (etiqueta && !etiqueta->empty()) {
    const size_t caracteres = std::min<size_t>(CuentaCaracteres(*etiqueta), 255);
    // Lines hold up to 85 characters and the label is cut at 255, so three lines always suffice.
    // 200 characters give lines of 85, 85 and 30.
    const size_t lineas = caracteres <= 85 ? 1 : caracteres <= 170 ? 2 : 3;
    for (size_t i = 0; i < lineas; ++i) {
      const std::string linea =
          SubcadenaCaracteres(*etiqueta, i * 85, std::min<size_t>(85, caracteres - i * 85));
      // Each character is reckoned 0.05 wide. A single line is centred by its own length: 20
      // characters start 0.5 left of the midpoint. Several lines all use 85, so they share one
      // left edge, 2.125 to the left.
      const double ancho = lineas == 1 ? static_cast<double>(CuentaCaracteres(linea)) : 85.0;
      // Lines are stacked from the top down: three lie 0.4, 0.3 and 0.2 above the midpoint, and a
      // single one 0.2 above. The height of 0.1 is left free for the quantity.
      r |= Fallo(Texto(medio.x - ancho * 0.05 * 0.5, medio.y + static_cast<double>(lineas - i + 1) * 0.1,
                       0.05, linea, capaEtiquetas, 220));
    }
  }
  const std::string cantidad = FormateaC(TextoCadena(1163), unidades);
  r |= Fallo(Texto(medio.x - static_cast<double>(CuentaCaracteres(cantidad)) * 0.05 * 0.5, medio.y + 0.1,
                   0.05, cantidad, capaEtiquetas, 220));
  return r;
}

int EscritorDXF::EscribeTramos() {
  Plano *plano = ObtenPlanoActual();
  Lista *codigos = ObtenListaTramosProductoPlano(plano->identificador);
  if (!codigos) return ModuloDatosOLEDB ? 1 : 0; // without a project database there are no runs
  int r = 0;
  const int32_t n = ListaObtenNumElementos(codigos);
  for (int32_t i = 1; i <= n; ++i)
    if (auto *codigo = static_cast<const char *>(ListaObtenElemento(codigos, i))) {
      const int rr = EscribeTramo(codigo);
      // No memory outranks a plain failure, and | would turn the two into 3. The loop goes on
      // after either, so that the list is still released below.
      r = rr == 2 ? 2 : (r == 2 ? 2 : (r | rr));
    }
  // The codes are pointers held by this list, so it may only be released after the last run has
  // been written.
  LiberaListaTramosProductoPlano();
  return r;
}

int EscritorDXF::EscribeRecorridos() {
  Plano *plano = ObtenPlanoActual();
  const std::string capa = TextoCadena(430);
  for (Recinto *recinto : Elementos<Recinto>(plano->recintos)) {
    if (!recinto || recinto->tipo != RECINTO_RECORRIDO) continue;
    const Puntos puntos = PuntosContornoRecinto(recinto);
    if (puntos.empty()) continue;
    // Unlike the areas, the first failure ends the routes and its code is passed on unchanged. The
    // outline is not closed either, since the arrow marks its last point as the end.
    if (const int r = PolilineaPuntos(puntos, 0.0, capa, 170); r != 0) return r;
    if (const int r = PolilineaPuntos(FlechaRecorrido(puntos, 0.2), 0.0, capa, 170); r != 0) return r;
  }
  return 0;
}

int EscritorDXF::EscribePuntosSeguridad() {
  Plano *plano = ObtenPlanoActual();
  const std::string capa = TextoCadena(429);
  for (PuntoSeguridad *p : Elementos<PuntoSeguridad>(plano->puntosSeguridad)) {
    if (!p || p->tipo == 3) continue;
    // Type 2 has its own block and types 0 and 1 share the other one. EscribeLeyenda uses the same
    // two texts as block names, so both places must change together.
    std::string bloque = TextoCadena(p->tipo == 2 ? 479 : 433);
    if (EsNormalPuntoVertical(p)) bloque += "_ALFAP";
    if (Insercion(p->x, p->y, p->alturaUso, 1.0, p->orientacion * kGradosPorRadianDXF, bloque, capa, 10) != 0)
      return 1;
  }
  return 0;
}

int EscritorDXF::EscribeNivelIsolux(RejillaCalculo *rejilla, double nivel, const std::string &capa,
                                    int32_t color) {
  int r = 0;
  // Every curve is fetched, also after a failure, so that the tracer's position starts afresh.
  while (Lista *curva = ObtenSiguienteIsolux(rejilla, nivel)) {
    if (r != 0) continue;
    Puntos puntos;
    const int32_t n = ListaObtenNumElementos(curva);
    for (int32_t i = 1; i <= n; ++i)
      if (auto *p = static_cast<::Punto *>(ListaObtenElemento(curva, i))) puntos.emplace_back(p->x, p->y);
    r |= PolilineaPuntos(puntos, rejilla->alturaPlano, capa, color);
    if (puntos.size() >= 2) {
      // The value is written near the middle of the curve: 10 points give index 4, and 2 points
      // give index 0. With fewer than 2 the unsigned subtraction would wrap around, hence the
      // check above.
      const auto &[x, y] = puntos[puntos.size() / 2 - 1];
      r |= Fallo(Texto(x, y, 0.05, FormateaC("%.1lf", nivel), capa, color));
    }
  }
  return r;
}

int EscritorDXF::EscribeIsolux() {
  // Without valid calculation grids the drawing simply has no curves, which is not a failure; a
  // missing level table, below, is one.
  if (!SonRejillasValidas()) return 0;
  Plano *plano = ObtenPlanoActual();
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  const double *tabla = ui.obtenTablaIsolux ? ui.obtenTablaIsolux(plano) : nullptr;
  if (!tabla) return 1;
  // The -1 for a plan without objectives matches no level of the table, as the loop stops at the
  // first value not above 0, and it also fails the later tests for extra curves.
  const double luxPlano = plano->objetivo ? plano->objetivo->iluminanciaPlano : -1.0;
  const double luxRecorridos = plano->objetivo ? plano->objetivo->minimoRecorridos : -1.0;
  int r = 0;
  const int32_t alturas = ObtenNumAlturasCalculo();
  for (int32_t i = 1; i <= alturas; ++i) {
    RejillaCalculo *rejilla = ObtenRejillaCalculo(i);
    ResultadosCalculo *resultados = rejilla ? ObtenResultadosRejilla(rejilla) : nullptr;
    if (!resultados || resultados->maximo == 0.0) continue;
    const std::string capa = NombreCapaIsolux(rejilla->alturaPlano);
    bool hayPlano = false, hayRecorridos = false;
    // The table has no length: it must end with a value that is 0 or negative.
    for (const double *nivel = tabla; *nivel > 0; ++nivel) {
      // The comparison is exact. An objective that differs from a table level by a tiny fraction
      // counts as missing and gets a curve of its own after the loop.
      const bool objetivo = *nivel == luxPlano || *nivel == luxRecorridos;
      hayPlano |= *nivel == luxPlano;
      hayRecorridos |= *nivel == luxRecorridos;
      r |= EscribeNivelIsolux(rejilla, *nivel, capa, objetivo ? 151 : 50);
    }
    // An objective absent from the table still gets its curve, in the objective colour. With
    // levels 1, 2 and 5 and a plane objective of 3, the curve for 3 is added here.
    if (luxPlano > 0 && !hayPlano) r |= EscribeNivelIsolux(rejilla, luxPlano, capa, 151);
    // The same value once: the two objectives may coincide.
    if (luxRecorridos > 0 && !hayRecorridos && luxRecorridos != luxPlano)
      r |= EscribeNivelIsolux(rejilla, luxRecorridos, capa, 151);
  }
  return r;
}

int EscritorDXF::EscribeLeyendaProductos(double x0, double &y, double paso) {
  Lista *usados = ObtenProductosUtilizadosPlano();
  if (!usados) return 2;
  const std::string capa = TextoCadena(432);
  int r = 0;
  int32_t posicion = 0;
  for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(usados)) {
    // Counted before unused references are skipped, because the block name needs the position in
    // the full list, not the row in the legend.
    ++posicion;
    if (ref->Utilizados == 0) continue;
    r |= Fallo(Insercion(x0, y, 0.0, 1.0, 0.0, NombreBloqueReferencia(ref, posicion), capa, 253));
    r |= Fallo(Texto(x0 + 0.43, y, 0.1, ref->Referencia, capa, 255));
    y -= paso;
  }
  ListaDestruye(usados);
  return r;
}

int EscritorDXF::EscribeLeyenda() {
  Plano *plano = ObtenPlanoActual();
  // The plan's content: its elements, grown to hold its point objects and its products.
  double limites[4];
  CalculaExtensionPlano(plano, limites);
  // Only the right and bottom limits are widened, since the legend hangs from that corner and the
  // other two do not affect it.
  if (ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    double caja[4] = {limites[0], limites[1], limites[2], limites[3]};
    CajaPuntos(caja);
    limites[2] = std::max(limites[2], caja[2]);
    limites[3] = std::min(limites[3], caja[3]);
  }
  if (ListaObtenNumElementos(plano->productos) > 0) {
    double caja[4] = {limites[0], limites[1], limites[2], limites[3]};
    CalculaLimitesProductosPlano(caja);
    limites[2] = std::max(limites[2], caja[2]);
    limites[3] = std::min(limites[3], caja[3]);
  }
  const std::string capa = TextoCadena(432);
  const double paso = 0.4, x0 = limites[2] + 2.0, xt = x0 + 0.43;
  // The title goes 2 m right of and 2 m below the content. With the right limit at 10 and the
  // bottom at 0 it stands at (12, -2), and each later row moves y down by 0.4.
  double y = limites[3] - 2.0;
  int r = Fallo(Texto(x0, y, 0.2, TextoCadena(432), capa, 255));
  if (ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    // Types 0 and 1 are drawn with the same block, so one row explains both.
    if (HayPuntoDeTipo(0) || HayPuntoDeTipo(1)) {
      y -= 2 * paso;
      r |= Fallo(Insercion(x0, y, 0.0, 1.0, 0.0, TextoCadena(433), capa, 10));
      r |= Fallo(Texto(xt, y, 0.1, AMayusculas(TextoCadena(409)), capa, 255));
    }
    if (HayPuntoDeTipo(2)) {
      y -= paso;
      r |= Fallo(Insercion(x0, y, 0.0, 1.0, 0.0, TextoCadena(479), capa, 10));
      r |= Fallo(Texto(xt, y, 0.1, AMayusculas(TextoCadena(472)), capa, 255));
    }
  }
  // Adds a row with a sample stroke 0.33 long, centred on the symbol column. The colours passed
  // below must stay those used for the routes and runs themselves.
  auto linea = [&](int32_t color, int texto) {
    y -= paso;
    const int rr = PolilineaPuntos({{x0 - 0.165, y}, {x0 + 0.165, y}}, 0.0, capa, color);
    r |= rr;
    r |= Fallo(Texto(xt, y, 0.1, TextoCadena(texto), capa, 255));
  };
  if (CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) > 0) linea(170, 1164);
  // A run count that cannot be read (negative) is no run.
  if (ModuloDatosOLEDB && CuentaTramosProductoPlano(plano->identificador) > 0) linea(220, 1162);
  y -= paso;
  const int rp = EscribeLeyendaProductos(x0, y, paso);
  return r == 2 || rp == 2 ? 2 : (r | rp);
}
