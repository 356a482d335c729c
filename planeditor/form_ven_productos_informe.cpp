// The report pictures of the products window: the current plan with its areas, obstacles and walls,
// every placed product as a monochrome symbol with its sequence number, the marker-light runs with
// their numbers and unit discs, the exits when signage is on (printed situation plans only) and a
// white 1 m cross at the plan origin. The numbers are those of the report's product lists: the
// products that are not marker lights by type, x, y; then the runs by the position of their first
// vertex; then the marker lights by x, y.
#include "planeditor/form_ven_productos.h"

#include "calculation/cuerpo_producto.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/primitivas_plano.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/salidas_plano.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/pixeles_tramo.h"
#include "platform/consulta_base_datos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/error_base_datos.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A COLORREF reads 0x02bbggrr, with the high byte 02 marking the PALETTERGB form. Here blue is 00,
// green 7D and red FC.
constexpr COLORREF kColorElementosInforme = 0x02007DFC; // orange
constexpr COLORREF kColorTramosInforme = 0x02E714FA;
constexpr int32_t kAltoNumero = 24;
// The same value splits the two product queries, picks the symbol in DibujaProductoNumerado and is
// subtracted from the count in DibujaTramosProductoInforme, so the three stay in step through this
// constant.
constexpr int32_t kTipoBalizaInforme = 4;

// Subtracting the transform of 0 cancels the view's offset and leaves only its scale. A short
// length can come out as 0 in a small picture, which is why the callers put a minimum in pixels on
// the result.
int32_t LongitudPixelesInforme(const Plano *plano, double l) {
  return PasaXPlanoAPantalla(plano, l) - PasaXPlanoAPantalla(plano, 0.0);
}

// One row of the plan's placed products as the numbering reads it.
struct FilaProducto {
  std::string idColocado;
  // A NULL column stays an empty optional, so it can be told from an empty text when
  // BuscaReferencia looks the product up.
  std::optional<std::string> ref, codRef;
};

// The plan's placed products that are marker lights (or the others), in the numbering order; an
// unreadable table gives none.
std::vector<FilaProducto> LeeProductosNumerados(const char *idPlano, bool balizas) {
  std::vector<FilaProducto> filas;
  if (!ModuloDatosOLEDB || !idPlano) return filas;
  try {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    // Both variants return the same columns and take the same parameters; they differ in the
    // comparison and in the sort. The sort order is what gives each product its number, so it must
    // match the report's lists.
    q.PonSQL(balizas ? "SELECT IdColocado, Ref, CodRef FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND "
                       "TDpOrbel = ? ORDER BY CoordenadaX, CoordenadaY"
                     : "SELECT IdColocado, Ref, CodRef FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND "
                       "TDpOrbel <> ? ORDER BY TDpOrbel, CoordenadaX, CoordenadaY");
    // The parameters are positional: the plan identifier answers the first question mark and the
    // type the second.
    q.AnnadeParametro(std::string(idPlano));
    q.AnnadeParametro(kTipoBalizaInforme);
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      FilaProducto f;
      f.idColocado = q.Campo("IdColocado").ComoTexto();
      if (!q.Campo("Ref").EsNulo()) f.ref = q.Campo("Ref").ComoTexto();
      if (!q.Campo("CodRef").EsNulo()) f.codRef = q.Campo("CodRef").ComoTexto();
      filas.push_back(std::move(f));
    }
  } catch (const ErrorBaseDatos &) {
    // Clearing also drops the rows read before a failure halfway, so a list is either complete or
    // empty.
    filas.clear(); // no query: nothing of this part is drawn
  }
  return filas;
}

// The codes of the plan's runs ordered by their first vertex.
std::vector<std::string> LeeTramosNumerados(const char *idPlano) {
  std::vector<std::string> codigos;
  if (!ModuloDatosOLEDB || !idPlano) return codigos;
  try {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    // Orden = 0 keeps only the first vertex of a run, so a run is listed by its starting point and
    // not once per vertex. The join is there for the plan code, which is filtered on the run's own
    // table.
    q.PonSQL(
        "SELECT V.CodTramoProducto FROM TRAMOSPRODUCTOSPOLILINEAS V INNER JOIN TRAMOSPRODUCTOS1 T ON "
        "V.CodTramoProducto = T.CodTramoProducto WHERE V.Orden = 0 AND T.CodPlano = ? ORDER BY V.X, V.Y");
    q.AnnadeParametro(std::string(idPlano));
    for (q.Abre(); !q.EsFin(); q.Siguiente()) codigos.push_back(q.CampoEn(0).ComoTexto());
  } catch (const ErrorBaseDatos &) {
    codigos.clear();
  }
  return codigos;
}

// A number with its top-left corner at (x, y) in the context's font, on a transparent background.
void EscribeNumero(ContextoDispositivo &dc, int32_t x, int32_t y, int32_t numero) {
  // The previous background mode is put back afterwards, so the caller's later text is not
  // affected.
  const int modo = dc.PonModoFondo(TRANSPARENT);
  dc.DibujaTexto(x, y, std::to_string(numero));
  dc.PonModoFondo(modo);
}

} // namespace

// ---------------------------------------------------------------- the plan with its products

namespace {
// Steps shared by both plan pictures once the view is fitted.
void DibujaPlanoNumerado(TFormVenProductos &v, ContextoDispositivo &dc, COLORREF colorElementos,
                         bool salidas) {
  // No null check is made here: both callers return early when there is no current plan.
  Plano *plano = ObtenPlanoActual();
  PaletaColores &paleta = ObtenPaletaColores();
  (void)paleta.Selecciona(dc); // true colour: nothing to map
  // Width 0 gives a one-pixel pen at any scale. The pen that was in the context is kept until the
  // end, because the second selection below would only hand back this grey one.
  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
  // A plan without areas gets nothing but the origin cross; its products are not drawn either.
  if (ListaObtenNumElementos(plano->recintos) > 0) {
    DibujaMarcoRecintos(dc);
    DibujaRecintosTipo(dc, RECINTO_OBSTACULO, colorElementos, true, false);
    DibujaRecintosTipo(dc, RECINTO_PARED, colorElementos, false, false);
    // The products come after the areas, obstacles and walls, so that their symbols and numbers
    // lie on top of them.
    v.DibujaProductosNumerados(dc);
    if (salidas && ObtenGestorSennalizacion().HaySennalizacion()) DibujaSalidas(dc, true);
  }
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorBlanco));
  DibujoResultados::DibujaOrigen(dc);
  dc.SeleccionaPluma(anterior);
  paleta.Restaura(dc);
}
} // namespace

// Fits the current plan to the rectangle and draws it with orange elements and, if there is
// signage, the exits. A null rectangle keeps the view the plan already has. A fitted view stays on
// the plan, since nothing here puts the old one back.
void TFormVenProductos::DibujaPlanoProductosInforme(ContextoDispositivo &dc, const RECT *rectangulo) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  if (rectangulo) {
    AjustaVistaPlano(plano, rectangulo->left, rectangulo->top, rectangulo->right, rectangulo->bottom);
    ActualizaPixelesPlano(plano);
  }
  // The number offsets are multiplied by this sign, so it has to be copied from the plan before
  // any product is drawn.
  direccionY_ = plano->direccionY;
  DibujaPlanoNumerado(*this, dc, kColorElementosInforme, true);
}

// Works as DibujaPlanoProductosInforme does, but with black elements and no exits. The two
// trailing integers are ignored.
void TFormVenProductos::DibujaPlanoProductosImagen(ContextoDispositivo &dc, const RECT *rectangulo, int32_t,
                                                   int32_t) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  if (rectangulo) {
    AjustaVistaPlano(plano, rectangulo->left, rectangulo->top, rectangulo->right, rectangulo->bottom);
    ActualizaPixelesPlano(plano);
  }
  direccionY_ = plano->direccionY;
  DibujaPlanoNumerado(*this, dc, ColorNegro, false);
}

// Numbers the products in two passes and leaves a gap between them for the runs, which
// DibujaTramosProductoInforme draws. With 5 ordinary products, 2 runs and 3 marker lights, the
// first pass gives 1 to 5, the gap takes 6 and 7, and the marker lights get 8 to 10.
void TFormVenProductos::DibujaProductosNumerados(ContextoDispositivo &dc) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  TipoFuente fuente("Arial", kAltoNumero, 0);
  // The font is selected once for the whole picture: EscribeNumero writes with whatever font and
  // text colour the context holds.
  fuente.Selecciona(&dc);
  const COLORREF colorTexto = dc.PonColorTexto(ColorNegro);
  int32_t n = 0;
  // The counter is captured by reference, so the second call goes on from where the first one and
  // the gap left it.
  auto dibuja = [&](std::vector<FilaProducto> filas) {
    for (FilaProducto &f : filas) {
      const ReferenciaCatalogo *ref = BuscaReferencia(f.codRef, f.ref);
      ++n; // a row without its plan record still takes its number
      if (ProductoColocado *p = BuscaProductoColocado(f.idColocado.c_str(), plano->productos))
        DibujaProductoNumerado(dc, p, n, ref);
    }
  };
  dibuja(LeeProductosNumerados(plano->identificador, false));
  // A negative count is taken as 0, so it cannot pull the marker lights' numbers back over those
  // already given.
  if (ModuloDatosOLEDB) n += std::max<int32_t>(ModuloDatosOLEDB->CuentaTramosPlano(plano->identificador), 0);
  dibuja(LeeProductosNumerados(plano->identificador, true));
  dc.PonColorTexto(colorTexto);
  fuente.Restaura();
}

void TFormVenProductos::DibujaProductoNumerado(ContextoDispositivo &dc, ProductoColocado *producto,
                                               int32_t numero, const ReferenciaCatalogo *referencia) {
  if (!producto) return;
  // Only the low byte of the catalogue type counts. Without a catalogue reference the value is -1,
  // which falls to the default and draws the product as a luminaire.
  switch (referencia ? referencia->TipoDpOrbel & 0xFF : -1) {
  case 1: DibujaSoloUbicableNumerado(dc, producto, numero); break;
  case kTipoBalizaInforme: DibujaBalizaNumerada(dc, producto, numero); break;
  default: DibujaLuminariaNumerada(dc, producto, numero); break;
  }
}

void TFormVenProductos::DibujaLuminariaNumerada(ContextoDispositivo &dc, ProductoColocado *producto,
                                                int32_t numero) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !producto) return;
  DibujaProducto(dc, producto, ColorBlanco, R2_COPYPEN, 1, 0);
  int32_t medidas[2] = {};
  ObtenMedidasProductoPixeles(plano, 1, medidas);
  const double s = medidas[0];
  const double x = PasaXPlanoAPantalla(plano, producto->x), y = PasaYPlanoAPantalla(plano, producto->y);
  // The number starts one and a half symbol sizes away from the product on both axes. With s = 20
  // and the product at pixel (100, 200), it goes to (130, 230) when direccionY_ is 1 and to (130,
  // 170) when it is -1.
  EscribeNumero(dc, static_cast<int32_t>(x + 1.5 * s), static_cast<int32_t>(y + 1.5 * s * direccionY_),
                numero);
}

void TFormVenProductos::DibujaSoloUbicableNumerado(ContextoDispositivo &dc, ProductoColocado *producto,
                                                   int32_t numero) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !producto) return;
  DibujaSimboloSoloUbicable(dc, producto, R2_COPYPEN, ColorNegro);
  // The offset follows 0.11 m of the plan but never drops below 5 pixels. At 40 pixels per metre
  // the length is 4, so 5 is used, and with direccionY_ = 1 the number lands 7 pixels right and 10
  // down.
  const double d = std::max(LongitudPixelesInforme(plano, 0.11), 5);
  const double x = PasaXPlanoAPantalla(plano, producto->x), y = PasaYPlanoAPantalla(plano, producto->y);
  EscribeNumero(dc, static_cast<int32_t>(x + 1.5 * d), static_cast<int32_t>(y + 2 * d * direccionY_), numero);
}

void TFormVenProductos::DibujaBalizaNumerada(ContextoDispositivo &dc, ProductoColocado *producto,
                                             int32_t numero) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !producto) return;
  const int32_t d = std::max(LongitudPixelesInforme(plano, 0.1), 10);
  const int32_t h = d / 2;
  // The corners are given around (0, 0) and then moved to the product, so the disc is centred on
  // it. The halving is whole: d = 15 gives h = 7 and a box 14 pixels across.
  POINT px[2] = {{-h, -h}, {h, h}};
  DesplazaPuntosAProducto(producto, px, 2);
  DibujaCirculo(dc, ColorNegro, R2_COPYPEN, px[0].x, px[0].y, px[1].x, px[1].y);
  const double x = PasaXPlanoAPantalla(plano, producto->x), y = PasaYPlanoAPantalla(plano, producto->y);
  EscribeNumero(dc, static_cast<int32_t>(x + 1.5 * d), static_cast<int32_t>(y + 2.5 * d * direccionY_),
                numero);
}

// ---------------------------------------------------------------- the runs

void TFormVenProductos::DibujaTramosProductoInforme(ContextoDispositivo &dc, Plano *plano,
                                                    const RECT *rectangulo) {
  if (!plano) return;
  if (rectangulo)
    AjustaVistaPlano(plano, rectangulo->left, rectangulo->top, rectangulo->right, rectangulo->bottom);
  direccionY_ = plano->direccionY;
  int32_t n = 0;
  // The start is the plan's product count less its marker lights, each taken as 0 if negative.
  // Counts of 8 and 3 give 5, so the first run is number 6. Without the database n stays 0, and
  // there are no runs to number.
  if (ModuloDatosOLEDB)
    n = std::max<int32_t>(ModuloDatosOLEDB->CuentaLuminariasPlano(plano->identificador), 0) -
        std::max<int32_t>(
            ModuloDatosOLEDB->CuentaLuminariasPlanoTipo(plano->identificador, kTipoBalizaInforme), 0);
  // The number advances for each code read, even when that run cannot be drawn, so the later runs
  // keep their place in the list.
  for (const std::string &codigo : LeeTramosNumerados(plano->identificador))
    DibujaTramoNumeradoInforme(dc, plano, ++n, kColorTramosInforme, codigo.c_str());
}

void TFormVenProductos::DibujaTramoNumeradoInforme(ContextoDispositivo &dc, const Plano *plano,
                                                   int32_t numero, COLORREF color, const char *codigo) {
  if (!plano || !codigo || !ModuloDatosOLEDB) return;
  DibujaTramoInforme(dc, codigo, color);
  Punto primero{};
  // The line and its discs are already drawn at this point; only the number depends on this
  // vertex.
  if (ModuloDatosOLEDB->ObtenVerticeTramo(codigo, 0, &primero) < 0) return; // unreadable: no number
  const double x0 = PasaXPlanoAPantalla(plano, primero.x), y0 = PasaYPlanoAPantalla(plano, primero.y);
  const double d = std::max(LongitudPixelesInforme(plano, 0.1), 10);
  TipoFuente fuente("Arial", kAltoNumero, 0);
  fuente.Selecciona(&dc);
  const int modo = dc.PonModoFondo(TRANSPARENT);
  dc.PonAlineacionTexto(TA_CENTER | TA_TOP);
  dc.PonColorTexto(ColorNegro);
  // With TA_CENTER and TA_TOP the x is the middle of the number and the y its top edge. For d =
  // 10, direccionY_ = 1 and a first vertex at (100, 200), that is (120, 220).
  dc.DibujaTexto(static_cast<int32_t>(x0 + 1.5 * d) + 5, static_cast<int32_t>(y0 + 2.5 * d * direccionY_) - 5,
                 std::to_string(numero));
  dc.PonModoFondo(modo);
  fuente.Restaura();
}

void TFormVenProductos::DibujaTramoInforme(ContextoDispositivo &dc, const char *codigo, COLORREF color) {
  // A run that cannot be read and a run without vertices end alike, as an empty list, and draw
  // nothing.
  const std::vector<POINT> pixeles =
      LeePixelesTramo(ObtenPlanoActual(), codigo).value_or(std::vector<POINT>{});
  if (pixeles.empty()) return;
  const Pluma pluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, color));
  const Brocha brocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.Polilinea(pixeles.data(), static_cast<int>(pixeles.size()));
  // Brush and pen go back before the discs are drawn, since DibujaCirculo is given the colour
  // itself.
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
  DibujaUnidadesTramoInforme(dc, pixeles.data(), color, codigo, static_cast<int32_t>(pixeles.size()));
}

void TFormVenProductos::DibujaUnidadesTramoInforme(ContextoDispositivo &dc, const POINT *vertices,
                                                   COLORREF color, const char *codigo, int32_t n) {
  const Plano *plano = ObtenPlanoActual();
  if (!plano || !vertices || n < 1) return;
  // Without a database or a code the count is -3, which is handed on to PosicionesUnidadesTramo.
  // Only an exact 0 stops the drawing; other negative values also go on.
  const int32_t unidades = ModuloDatosOLEDB && codigo ? ModuloDatosOLEDB->ObtenUnidadesTramo(codigo) : -3;
  if (unidades == 0) return;
  // PosicionesUnidadesTramo is fed plan coordinates, so the pixel vertices are converted back, and
  // its results are turned into pixels again below.
  std::vector<Punto> metros(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    metros[i] = Punto{PasaXPantallaAPlano(plano, vertices[i].x), PasaYPantallaAPlano(plano, vertices[i].y)};
  const int32_t d = std::max(LongitudPixelesInforme(plano, 0.1), 8);
  const std::vector<Punto> posiciones = PosicionesUnidadesTramo(metros.data(), n, unidades);
  for (size_t i = 0; i < posiciones.size(); ++i) {
    // With several units, the last disc takes the pixel of the last vertex directly, so rounding
    // on the way to plan units and back cannot move it off the line's end. A single unit, or a
    // negative count, keeps the computed positions throughout.
    const bool ultimo = unidades > 1 && n > 1 && i + 1 == posiciones.size();
    const double x = ultimo ? vertices[n - 1].x : PasaXPlanoAPantalla(plano, posiciones[i].x);
    const double y = ultimo ? vertices[n - 1].y : PasaYPlanoAPantalla(plano, posiciones[i].y);
    // Half the diameter is taken as a fraction, so an odd size keeps its width. With d = 9 and x =
    // 100 the sides fall at 95 and 104.
    DibujaCirculo(dc, color, R2_COPYPEN, static_cast<int32_t>(x - d / 2.0), static_cast<int32_t>(y - d / 2.0),
                  static_cast<int32_t>(x + d / 2.0), static_cast<int32_t>(y + d / 2.0));
  }
}
