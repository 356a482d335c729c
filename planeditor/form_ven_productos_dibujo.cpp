// The painting of the products window and the drawing of one placed product: the symbol of each
// product type, the faces of a luminaire's body sorted by angle with their sign panels or
// pictograms, the orientation line, the red cross of a luminaire that is not calculated, the
// colour and raster-operation rules of normal, selected, current, dragged and turned products, and
// the signage passes (visibility zones, numbered signs). Every routine selects its own pens and
// brushes and puts the context's back before it returns.
#include "planeditor/form_ven_productos.h"

#include "calculation/cuerpo_producto.h"
#include "calculation/dibujo_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/caras_rotulo.h"
#include "core/colores_editor.h"
#include "core/comprobar_valores.h"
#include "core/escalera_dibujo.h"
#include "core/geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/orientacion_producto.h"
#include "core/paleta_colores.h"
#include "core/plano.h"
#include "core/primitivas_plano.h"
#include "core/primitivas_rop.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/redondeo.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/salidas_plano.h"
#include "core/tipo_fuente.h"
#include "core/vista_plano.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/formato.h"
#include "products_ui/ref_ubicacion.h"
#include "rtf/imagen_wmf.h"

#include <cmath>
#include <cstdlib>

namespace {

// The low byte of a COLORREF is red: the sign green is (0, 180, 0) and the drag green (183, 255,
// 26). Their high byte is zero, an explicit RGB rather than a palette match.
constexpr COLORREF kVerdeRotulo = 0x0000B400;
constexpr COLORREF kVerdeArrastre = 0x001AFFB7;
constexpr COLORREF kColorEmision = 0x02FFFF80;

// Saves pen, brush and mix mode, and puts them back.
class GuardaObjetos {
public:
  // Must be built before the first pen, brush or mix change of its scope, since it records what is
  // selected at that moment. It keeps a reference, so the context has to outlive it.
  explicit GuardaObjetos(ContextoDispositivo &dc)
      : dc_(dc), pluma_(dc.ObtenPluma()), brocha_(dc.ObtenBrocha()), mezcla_(dc.ObtenModoMezcla()) {}
  // Runs on every way out of the scope, so a routine may return early after its guard without
  // leaving its own objects selected.
  ~GuardaObjetos() {
    dc_.SeleccionaPluma(pluma_);
    dc_.SeleccionaBrocha(brocha_);
    dc_.PonModoMezcla(mezcla_);
  }

private:
  ContextoDispositivo &dc_;
  Pluma pluma_;
  Brocha brocha_;
  int mezcla_;
};

// Pixel length of a plan length (truncated like the view's own conversion).
int32_t LongitudPixeles(const Plano *plano, double l) {
  return PasaXPlanoAPantalla(plano, l) - PasaXPlanoAPantalla(plano, 0.0);
}

POINT APixel(const Plano *plano, Punto p) {
  return POINT{PasaXPlanoAPantalla(plano, p.x), PasaYPlanoAPantalla(plano, p.y)};
}

// The product's reference type, -1 when the reference is not loaded.
int32_t TipoProducto(ProductoColocado *p) {
  const ReferenciaCatalogo *k = BuscaReferenciaProducto(p);
  // Only the low byte is the type; masking also keeps it non-negative, so -1 can only mean a
  // missing reference.
  return k ? (k->TipoDpOrbel & 0xFF) : -1;
}

} // namespace

// ---------------------------------------------------------------- painting

void TFormVenProductos::FormPaint() {
  ContextoDispositivo &dc = ObtenContexto();
  TFormVenEdicion::FormPaint();
  // The palette stays selected for the whole drawing, because PALETTERGB colours are matched
  // against it, and is put back afterwards.
  ObtenPaletaColores().Selecciona(dc);
  DibujaVentana(dc, RECT{0, 0, width(), height()});
  ObtenPaletaColores().Restaura(dc);
  if (isVisible()) setFocus();
}

// Paints from the bottom up, so later calls cover earlier ones: grid, enclosures, vision zones,
// stairs, exits, points, coverage, products, runs, emission vectors and then the tools' feedback.
// Without a current plan nothing is touched.
void TFormVenProductos::DibujaVentana(ContextoDispositivo &dc, const RECT &cliente) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  rectangulo_ = cliente;
  const Pluma anterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
  DibujaLineasReticula(dc, cliente, ObtenAncho(), ObtenAlto());

  if (ListaObtenNumElementos(plano->recintos) > 0) {
    DibujaRecintosTipo(dc, RECINTO_AREA, ColorNegro, true, false);
    DibujaRecintosTipo(dc, RECINTO_PEANA, ColorPedestal, true, false);
    DibujaRecintosTipo(dc, RECINTO_OBSTACULO, ColorObstaculo, true, false);
    DibujaRecintosTipo(dc, RECINTO_PARED, ColorObstaculo, false, false);
    DibujaRecintosTipo(dc, RECINTO_RECORRIDO, ColorRecorrido, false, false);
    if (ObtenVerPlantillaDXFEditor()) DibujaRecintosTipo(dc, RECINTO_DIBUJO_DXF, ColorGris, false, false);
  }
  DibujaZonasVision(dc);
  DibujaEscalerasPlano(dc);
  if (ObtenGestorSennalizacion().HaySennalizacion()) DibujaSalidas(dc, false);

  Lista *seleccionPuntos = ObtenSeleccionPuntos();
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) {
    if (ListaContienePunto(p, seleccionPuntos)) {
      // Waiting to turn already shows the orientation colour, but in copy mode. Only the turning
      // state paints in XOR, because OrientaPuntoSeleccionado begins each move by drawing the
      // point again with the same colours to erase it.
      const bool orientando = estado_ == EstadoVenProductos::OrientacionPuntoEspera ||
                              estado_ == EstadoVenProductos::OrientandoPunto;
      const int rop = estado_ == EstadoVenProductos::OrientandoPunto ? R2_XORPEN : R2_COPYPEN;
      DibujaPuntoSeguridadValor(dc, p, orientando ? ColorOrientacion : ColorSeleccion, ColorNegro,
                                kColorEmision, ColorRojo, rop);
    } else {
      DibujaPuntoSeguridadValor(dc, p, ColorRojo, ColorNegro, kColorEmision, ColorRojo, R2_COPYPEN);
    }
  }

  // While the current product is dragged or turned its overlays are exclusive-or drawings that
  // the tool erases and draws again at each move.
  const bool arrastre =
      estado_ == EstadoVenProductos::MoviendoProductos || estado_ == EstadoVenProductos::Orientando;
  // The coverage ellipses around the current product when the palette's box is on.
  if (actual_ && EsProductoCalculable(actual_) && accionesPaleta_.coberturaVisible &&
      accionesPaleta_.coberturaVisible())
    DibujaDistanciasCobertura(dc, arrastre ? R2_XORPEN : R2_COPYPEN, PasaYPlanoAPantalla(plano, actual_->y),
                              PasaXPlanoAPantalla(plano, actual_->x), actual_->gamma);
  // The references are looked up once here and the table is shared by the five passes.
  const std::vector<ProductoTipado> tipos = TiposProductos();
  // 5 has to stay in the list, since products without a loaded reference are drawn in that pass;
  // the order also decides which types lie on top.
  for (int32_t tipo : {1, 0, 3, 4, 5}) DibujaProductosTipo(dc, tipo, tipos);
  DibujaTramosProducto(dc, ColorBalizas);
  // The emission vectors of the selected calculable luminaires when the palette's box is on.
  if (accionesPaleta_.emisionVisible && accionesPaleta_.emisionVisible())
    for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_))
      if (EsProductoCalculable(p))
        DibujaCoberturaProducto(dc, p, kColorEmision, arrastre && p == actual_ ? R2_XORPEN : R2_COPYPEN, false);
  // The reference being placed shows its overlays where the pointer is.
  if (estado_ == EstadoVenProductos::Colocando)
    DibujaSuperposicionesProducto(dc, RefUbicacion::ObtenProducto(), R2_XORPEN);

  // The tools' feedback as their XOR drawings left it, so that their next XOR erases it.
  if (estado_ == EstadoVenProductos::Colocando && actual_)
    DibujaLineaROP(dc, pixelActual_.x, pixelActual_.y, pixelAncla_.x, pixelAncla_.y, ColorSeleccionXOR,
                   R2_XORPEN);
  // The end points are the ones the tool stored at its last move; other pixels here would leave a
  // stray line at its next XOR.
  if (estado_ == EstadoVenProductos::TramoSiguientes)
    DibujaLineaROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris, R2_XORPEN);
  if (estado_ == EstadoVenProductos::RectanguloSeleccion)
    DibujaRectanguloROP(dc, pixelAncla_.x, pixelAncla_.y, pixelActual_.x, pixelActual_.y, ColorGris,
                        R2_XORPEN);
  // The zoom frame depends on the zoom state alone, so it can be painted in addition to a tool's
  // feedback.
  if (ObtenEstadoZoom() == 2)
    DibujaRectanguloROP(dc, pixelZoom1_.x, pixelZoom1_.y, pixelZoom2_.x, pixelZoom2_.y, ColorGris, R2_XORPEN);
  if (estado_ == EstadoVenProductos::MoviendoPunto && ContornoArrastre().size() >= 5)
    DibujaPolilineaTramo(dc, ContornoArrastre().data(), R2_XORPEN, ColorSeleccion, 5);

  // A repaint hides the hint unless one of these states holds.
  const bool conPista = (estado_ == EstadoVenProductos::Colocando && actual_) ||
                        estado_ == EstadoVenProductos::ExportacionReferencia ||
                        estado_ == EstadoVenProductos::ExportacionPlano ||
                        estado_ == EstadoVenProductos::ExportacionInsercion;
  if (!conPista) OcultaPista();

  BorraBarraEstadoEditor();
  MuestraPrompt(ObtenTextoEstado());

  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorBlanco));
  DibujoResultados::DibujaOrigen(dc);
  dc.SeleccionaPluma(anterior);

  PonNombrePlanoActualEditor();
}

// ---------------------------------------------------------------- one luminaire

void TFormVenProductos::DibujaProducto(ContextoDispositivo &dc, ProductoColocado *p, COLORREF color, int rop,
                                       int32_t monocromo, int32_t marco) {
  if (!p) return;
  const COLORREF linea = monocromo ? ColorNegro : color;
  // Drawn before the body, so the faces cover the part of the line that lies under them.
  DibujaOrientacionProducto(dc, p, linea, rop);
  // The body once for every face, the cross and the face order.
  CuerpoProducto cuerpo;
  (void)CalculaCuerpoProducto(ObtenPlanoActual(), p, monocromo, &cuerpo); // p is not null
  // caras[i] and ordenados[i] belong together: the face code and its angle, in painting order. The
  // last entry is the face painted on top.
  double angulos[6], ordenados[6];
  int32_t caras[6];
  ::CalculaAngulosCarasCuerpo(cuerpo, angulos);
  ::OrdenaCarasPorAngulo(angulos, caras, ordenados);
  for (int i = 0; i < 6; ++i) {
    const int32_t cara = caras[i];
    const double a = ordenados[i];
    // A face counts when it carries a sign. In frame mode a face that could carry one counts too,
    // as long as the product has signs at all.
    const bool llevaRotulo =
        TieneRotuloCara(cara, p) || (EsCaraPosibleRotulo(cara, p) && marco && p->numRotulos != 0);
    // The angle decides whether the sign goes under or over its face: at 30 degrees the sign is
    // painted first and the face covers it, at 150 the face comes first and the sign stays
    // visible.
    const bool antes = EsMenorOIgual(a, PI_MEDIOS);
    const double grados = a * 57.2957795131;
    if (antes && llevaRotulo) DibujaRotuloCara(dc, cara, marco, monocromo, grados, rop, kVerdeRotulo, p);
    // In XOR mode only the face with code 32 is drawn, because overlapping filled faces would
    // cancel one another.
    if (rop != R2_XORPEN || cara == 32) DibujaCaraProducto(dc, color, grados, cara, cuerpo, rop);
    if (!antes && llevaRotulo) DibujaRotuloCara(dc, cara, marco, monocromo, grados, rop, kVerdeRotulo, p);
  }
  // caras[5] was painted last, so no other face of the body hides the cross.
  if (!EsProductoCalculable(p)) DibujaMarcaNoCalculable(dc, caras[5], cuerpo, rop, ColorRojo);
}

void TFormVenProductos::DibujaProductoXOR(ContextoDispositivo &dc, ProductoColocado *p) {
  // The mix mode is whatever the caller has set in the context; the drawing is an exclusive-or
  // only if that mode is.
  DibujaProducto(dc, p, ColorNegro, dc.ObtenModoMezcla(), 0, 0);
}

void TFormVenProductos::DibujaProductoSeleccion(ContextoDispositivo &dc, ProductoColocado *p, bool resalta,
                                                int rop, int32_t modo) {
  COLORREF color = ColorBlanco;
  // Only the current product can be highlighted. Its XOR colour is the selection colour with the
  // lowest bit flipped and the high byte cleared, so the value is plain RGB.
  if (resalta && p == actual_) color = rop == R2_XORPEN ? ((ColorSeleccion ^ 1) & 0xFFFFFF) : ColorSeleccion;
  DibujaProducto(dc, p, color, rop, modo, 0);
}

void TFormVenProductos::DibujaCaraProducto(ContextoDispositivo &dc, COLORREF color, double grados,
                                           int32_t cara, const CuerpoProducto &cuerpo, int rop) {
  const Plano *plano = ObtenPlanoActual();
  Punto poligono[5];
  if (!ObtenPoligonoCaraCuerpo(cuerpo, cara, poligono)) return;
  POINT px[5];
  for (int i = 0; i < 5; ++i) px[i] = APixel(plano, poligono[i]);
  GuardaObjetos guarda(dc);
  // A face within one degree of 90 is seen edge-on and collapses to nearly a line. Its outline
  // then takes the fill colour, as a black one would hide it, and three points are enough; at 80
  // degrees all five are used with a black outline.
  const bool canto = grados >= 89.0 && grados <= 91.0;
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, canto ? color : ColorNegro));
  dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.PonModoMezcla(rop);
  dc.Poligono(px, canto ? 3 : 5);
}

// ---------------------------------------------------------------- signs on faces

void TFormVenProductos::DibujaRotuloCara(ContextoDispositivo &dc, int32_t cara, int32_t marco,
                                         int32_t monocromo, double grados, int rop, COLORREF color,
                                         ProductoColocado *p) {
  // With signage present each sign is shown by its picture; without it a plain coloured panel is
  // drawn. Only the panel needs the angle and the colour.
  if (ObtenGestorSennalizacion().HaySennalizacion())
    DibujaPictogramaRotulo(dc, cara, marco, monocromo, rop, p);
  else
    DibujaPanelRotulo(dc, cara, marco, monocromo, grados, rop, color, p);
}

void TFormVenProductos::DibujaPanelRotulo(ContextoDispositivo &dc, int32_t cara, int32_t marco,
                                          int32_t monocromo, double grados, int rop, COLORREF color,
                                          ProductoColocado *p) {
  const Plano *plano = ObtenPlanoActual();
  Punto poligono[5];
  if (!::CalculaPoligonoRotulo(plano, p, poligono, monocromo, cara)) return;
  POINT px[5];
  for (int i = 0; i < 5; ++i) px[i] = APixel(plano, poligono[i]);
  // The edge-on rule of DibujaCaraProducto, so that panel and face collapse at the same angles.
  const int n = grados >= 89.0 && grados <= 91.0 ? 3 : 5;
  const bool conRotulo = TieneRotuloCara(cara, p);
  COLORREF pluma = color, brocha = color;
  if (!marco) {
    // Selection changes the outline alone; the fill keeps the sign colour. Turning and waiting to
    // turn take precedence over the plain selection colour.
    if (EstaSeleccionado(p))
      pluma = estado_ == EstadoVenProductos::OrientacionEspera || estado_ == EstadoVenProductos::Orientando
                  ? ColorOrientacion
                  : ColorSeleccion;
  } else {
    // The sign frames of the product dialogs: the sign being dragged between faces in drag green.
    pluma = caraArrastradaMarco_ != 0 && caraArrastradaMarco_ == cara ? kVerdeArrastre
            : conRotulo                                               ? color
                                                                      : ColorGris;
    // Grey marks a face that has no sign at present.
    brocha = conRotulo ? color : ColorGris;
  }
  GuardaObjetos guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, pluma));
  dc.SeleccionaBrocha(CreaBrochaSolida(brocha));
  dc.PonModoMezcla(rop);
  // Only faces with a sign are filled; the outline is drawn for the empty ones too.
  if (conRotulo) dc.Poligono(px, n);
  dc.Polilinea(px, n);
}

void TFormVenProductos::DibujaPictogramaRotulo(ContextoDispositivo &dc, int32_t cara, int32_t marco,
                                               int32_t monocromo, int rop, ProductoColocado *p) {
  // No picture is played in XOR mode, so a product drawn that way shows no pictogram until the
  // next copy-mode paint.
  if (rop == R2_XORPEN || !p) return;
  const Plano *plano = ObtenPlanoActual();
  ColocacionPictograma c;
  if (!::CalculaColocacionPictograma(plano, p, cara, &c, monocromo)) return;
  GuardaObjetos guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, ColorGris));
  dc.PonModoMezcla(rop);
  if (TieneRotuloCara(cara, p)) {
    // The loaded picture has to be released below by this routine; a null one leaves the face
    // without pictogram.
    ImagenWMF *imagen = ObtenGestorSennalizacion().CargaPictogramaRotulo(cara, p);
    if (imagen) {
      const int32_t ancho = LongitudPixeles(plano, c.ancho);
      // The conversion may flip y, so the magnitude is taken first and the sign comes from the
      // view's direction.
      const int32_t alto =
          std::abs(PasaYPlanoAPantalla(plano, c.alto) - PasaYPlanoAPantalla(plano, 0.0)) * ObtenDireccionY();
      (void)DibujaImagenWMFGirada(imagen, &dc, PasaXPlanoAPantalla(plano, c.esquinaX),
                                  PasaYPlanoAPantalla(plano, c.esquinaY), ancho, alto, 0, c.anclaje,
                                  -c.rotacion); // a picture that cannot be played leaves the place empty
      LiberaImagenWMF(imagen);
    }
  } else if (marco) {
    DibujaContornoRotulo(dc, cara, p, ColorGris, monocromo, 0.0, false);
  }
}

void TFormVenProductos::DibujaContornoRotulo(ContextoDispositivo &dc, int32_t cara, ProductoColocado *p,
                                             COLORREF color, int32_t monocromo, double margen, bool relleno) {
  const Plano *plano = ObtenPlanoActual();
  ColocacionPictograma c;
  if (!::CalculaColocacionPictograma(plano, p, cara, &c, monocromo)) return;
  Punto r[4];
  CalculaRectanguloPictograma(c, margen, r);
  POINT px[5];
  for (int i = 0; i < 4; ++i) px[i] = APixel(plano, r[i]);
  // The outline needs the first corner again because a polyline does not close itself; a polygon
  // does, hence 5 points against 4.
  px[4] = px[0];
  // The mix mode is not set here: the drawing uses the one active in the context, for
  // DibujaPictogramaRotulo the rop it has just selected.
  GuardaObjetos guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, color));
  dc.SeleccionaBrocha(CreaBrochaSolida(color));
  if (relleno)
    dc.Poligono(px, 4);
  else
    dc.Polilinea(px, 5);
}

// ---------------------------------------------------------------- orientation line, cross

void TFormVenProductos::DibujaOrientacionProducto(ContextoDispositivo &dc, ProductoColocado *p,
                                                  COLORREF color, int rop) {
  if (!p || !BuscaReferenciaProducto(p)) return;
  const Plano *plano = ObtenPlanoActual();
  // s is the plan length of 6 pixels. When it exceeds the body's half-length, k stretches the line
  // so that it stays visible when zoomed out: if 6 pixels span three half-lengths, k = 3 and the
  // length before turning is 12 pixels times |sin(alfa)|.
  const double s = PasaXPantallaAPlano(plano, 6) - PasaXPantallaAPlano(plano, 0);
  const double k = s <= SemilargoCuerpo ? 1.0 : s / SemilargoCuerpo;
  const int32_t x = PasaXPlanoAPantalla(plano, p->x), y = PasaYPlanoAPantalla(plano, p->y);
  if (p->alfa == 0.0) {
    (void)dc.PonPixel(x, y, ColorNegro); // the colour set is the one asked for
    return;
  }
  const double l = 2.0 * k * SemilargoCuerpo * std::fabs(std::sin(p->alfa));
  double rx = 0, ry = 0, rz = 0;
  // Turns a vector along the product's own z axis by its three angles; only the plan components
  // are used, rz is discarded.
  GiraPunto3D(0.0, 0.0, l, p->alfa, p->beta, p->gamma, &rx, &ry, &rz);
  // Rounding residue could slant a line meant to be horizontal or vertical. Components under a
  // millimetre become 0: 0.0004 is dropped, 0.002 stays.
  rx = RedondeaMultiplo(rx, 1e-6);
  ry = RedondeaMultiplo(ry, 1e-6);
  if (std::fabs(rx) < 0.001) rx = 0.0;
  if (std::fabs(ry) < 0.001) ry = 0.0;
  DibujaLineaROP(dc, x, y, PasaXPlanoAPantalla(plano, p->x + rx), PasaYPlanoAPantalla(plano, p->y + ry),
                 color, rop);
}

void TFormVenProductos::DibujaMarcaNoCalculable(ContextoDispositivo &dc, int32_t cara,
                                                const CuerpoProducto &cuerpo, int rop, COLORREF color) {
  if (rop == R2_XORPEN) return;
  const Plano *plano = ObtenPlanoActual();
  Punto poligono[5];
  if (!ObtenPoligonoCaraCuerpo(cuerpo, cara, poligono)) return;
  POINT px[5];
  for (int i = 0; i < 5; ++i) px[i] = APixel(plano, poligono[i]);
  DibujaLineaROP(dc, px[0].x, px[0].y, px[2].x, px[2].y, color, rop);
  DibujaLineaROP(dc, px[1].x, px[1].y, px[3].x, px[3].y, color, rop);
}

// ---------------------------------------------------------------- other symbols

void TFormVenProductos::DibujaSimboloSoloUbicable(ContextoDispositivo &dc, const ProductoColocado *p, int rop,
                                                  COLORREF color) {
  const Plano *plano = ObtenPlanoActual();
  // 0.11 m at the current zoom but at least 5 pixels, so the symbol stays visible when zoomed out.
  // The half is an integer: d = 5 gives h = 2 and a cross 4 pixels wide.
  int32_t d = LongitudPixeles(plano, 0.11);
  if (d < 5) d = 5;
  const int32_t h = d / 2;
  // Offsets from the product's centre, in pairs: points 0 and 1 make one stroke, 2 and 3 the
  // other.
  POINT px[4] = {{-h, -h}, {h, h}, {h, -h}, {-h, h}};
  DesplazaPuntosAProducto(p, px, 4);
  DibujaLineaROP(dc, px[0].x, px[0].y, px[1].x, px[1].y, color, rop);
  DibujaLineaROP(dc, px[2].x, px[2].y, px[3].x, px[3].y, color, rop);
}

void TFormVenProductos::DibujaSimboloBaliza(ContextoDispositivo &dc, const ProductoColocado *p, int rop,
                                            COLORREF color) {
  const Plano *plano = ObtenPlanoActual();
  int32_t d = LongitudPixeles(plano, 0.1);
  if (d < 5) d = 5;
  const int32_t h = d / 2;
  // The two corners bound the circle: if 0.1 m measures 20 pixels, the box runs from -10 to 10
  // around the product.
  POINT px[2] = {{-h, -h}, {h, h}};
  DesplazaPuntosAProducto(p, px, 2);
  DibujaCirculo(dc, color, rop, px[0].x, px[0].y, px[1].x, px[1].y);
}

void TFormVenProductos::DibujaSimboloDesconocido(ContextoDispositivo &dc, const ProductoColocado *p, int rop,
                                                 COLORREF color) {
  const Plano *plano = ObtenPlanoActual();
  const int32_t x = PasaXPlanoAPantalla(plano, p->x), y = PasaYPlanoAPantalla(plano, p->y);
  // Fixed at 12 pixels a side, whatever the zoom; the first corner is repeated to close the
  // polyline.
  const POINT cuadro[5] = {{x - 6, y - 6}, {x + 6, y - 6}, {x + 6, y + 6}, {x - 6, y + 6}, {x - 6, y - 6}};
  DibujaPolilineaROP(dc, 5, cuadro, color, rop);
  // Text output ignores the mix mode, so the question mark could not be erased by a second
  // drawing; in XOR only the square is drawn.
  if (rop == R2_XORPEN) return;
  TipoFuente fuente("Arial", 12, 0);
  fuente.PonPeso(700);
  fuente.Selecciona(&dc);
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  const uint32_t alineacion = dc.PonAlineacionTexto(TA_CENTER | TA_TOP);
  const COLORREF colorTexto = dc.PonColorTexto(color);
  dc.DibujaTexto(x, y - 6, "?");
  dc.PonColorTexto(colorTexto);
  dc.PonAlineacionTexto(alineacion);
  dc.PonModoFondo(modoFondo);
  fuente.Restaura();
}

void TFormVenProductos::DibujaCirculo(ContextoDispositivo &dc, COLORREF color, int rop, int32_t izquierda,
                                      int32_t arriba, int32_t derecha, int32_t abajo) {
  GuardaObjetos guarda(dc);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, color));
  dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.PonModoMezcla(rop);
  dc.Elipse(izquierda, arriba, derecha, abajo);
}

namespace {
// The selection colour rule of the symbols: white, or the selection yellow (its XOR form under
// R2_XORPEN) for the highlighted current product.
COLORREF ColorSeleccionSimbolo(bool resalta, bool esActual, int rop) {
  if (!resalta || !esActual) return ColorBlanco;
  return rop == R2_XORPEN ? ColorSeleccionXOR : ColorSeleccion;
}
} // namespace

void TFormVenProductos::DibujaSoloUbicableSeleccion(ContextoDispositivo &dc, ProductoColocado *p, int rop,
                                                    bool resalta) {
  DibujaSimboloSoloUbicable(dc, p, rop, ColorSeleccionSimbolo(resalta, p == actual_, rop));
}
void TFormVenProductos::DibujaBalizaSeleccion(ContextoDispositivo &dc, ProductoColocado *p, int rop,
                                              bool resalta) {
  DibujaSimboloBaliza(dc, p, rop, ColorSeleccionSimbolo(resalta, p == actual_, rop));
}
void TFormVenProductos::DibujaDesconocidoSeleccion(ContextoDispositivo &dc, ProductoColocado *p, int rop,
                                                   bool resalta) {
  DibujaSimboloDesconocido(dc, p, rop, ColorSeleccionSimbolo(resalta, p == actual_, rop));
}
// Like DibujaProductoXOR, this and the next two routines take the mix mode the caller has set in
// the context.
void TFormVenProductos::DibujaSoloUbicableXOR(ContextoDispositivo &dc, ProductoColocado *p) {
  DibujaSimboloSoloUbicable(dc, p, dc.ObtenModoMezcla(), ColorNegro);
}
void TFormVenProductos::DibujaBalizaXOR(ContextoDispositivo &dc, ProductoColocado *p) {
  DibujaSimboloBaliza(dc, p, dc.ObtenModoMezcla(), ColorNegro);
}
void TFormVenProductos::DibujaDesconocidoXOR(ContextoDispositivo &dc, ProductoColocado *p) {
  DibujaSimboloDesconocido(dc, p, dc.ObtenModoMezcla(), ColorNegro);
}

// ---------------------------------------------------------------- dispatchers and moves

void TFormVenProductos::DibujaProductoSegunTipo(ContextoDispositivo &dc, ProductoColocado *p, COLORREF color,
                                                int rop) {
  // Types 0, 3 and 5 have a body with faces. An unloaded reference gives -1 and falls to the
  // question mark symbol, as does a type without a case.
  switch (TipoProducto(p)) {
  case 0:
  case 3:
  case 5: DibujaProducto(dc, p, color, rop, 0, 0); break;
  case 1: DibujaSimboloSoloUbicable(dc, p, rop, color); break;
  case 4: DibujaSimboloBaliza(dc, p, rop, color); break;
  default: DibujaSimboloDesconocido(dc, p, rop, color); break;
  }
}

void TFormVenProductos::DibujaProductoSegunTipoXOR(ContextoDispositivo &dc, ProductoColocado *p) {
  // The cases must match those of DibujaProductoSegunTipo, or a product would be drawn here with
  // another symbol than there.
  switch (TipoProducto(p)) {
  case 0:
  case 3:
  case 5: DibujaProductoXOR(dc, p); break;
  case 1: DibujaSoloUbicableXOR(dc, p); break;
  case 4: DibujaBalizaXOR(dc, p); break;
  default: DibujaDesconocidoXOR(dc, p); break;
  }
}

void TFormVenProductos::MueveProductoActual(ContextoDispositivo &dc, int32_t x, int32_t y) {
  if (!actual_) return;
  const Plano *plano = ObtenPlanoActual();
  // Erases the product where it is, which works only if it is on screen from the same XOR drawing.
  // Nothing about the product may change between the previous drawing and this one.
  DibujaProductoSeleccion(dc, actual_, true, R2_XORPEN, 0);
  actual_->x = PasaXPantallaAPlano(plano, x);
  actual_->y = PasaYPantallaAPlano(plano, y);
  DibujaProductoSeleccion(dc, actual_, true, R2_XORPEN, 0);
}

void TFormVenProductos::MueveSoloUbicableActual(ContextoDispositivo &dc, int32_t x, int32_t y) {
  if (!actual_) return;
  const Plano *plano = ObtenPlanoActual();
  // The same erase, move, draw sequence as MueveProductoActual: colour and mode of both drawings
  // must be equal, or traces remain.
  DibujaSoloUbicableSeleccion(dc, actual_, R2_XORPEN, true);
  actual_->x = PasaXPantallaAPlano(plano, x);
  actual_->y = PasaYPantallaAPlano(plano, y);
  DibujaSoloUbicableSeleccion(dc, actual_, R2_XORPEN, true);
}

void TFormVenProductos::MueveBalizaActual(ContextoDispositivo &dc, int32_t x, int32_t y) {
  if (!actual_) return;
  const Plano *plano = ObtenPlanoActual();
  DibujaBalizaSeleccion(dc, actual_, R2_XORPEN, true);
  actual_->x = PasaXPantallaAPlano(plano, x);
  actual_->y = PasaYPantallaAPlano(plano, y);
  DibujaBalizaSeleccion(dc, actual_, R2_XORPEN, true);
}

void TFormVenProductos::MueveDesconocidoActual(ContextoDispositivo &dc, int32_t x, int32_t y) {
  if (!actual_) return;
  const Plano *plano = ObtenPlanoActual();
  // In XOR the symbol is the square without its question mark, so that is what moves with the
  // pointer.
  DibujaDesconocidoSeleccion(dc, actual_, R2_XORPEN, true);
  actual_->x = PasaXPantallaAPlano(plano, x);
  actual_->y = PasaYPantallaAPlano(plano, y);
  DibujaDesconocidoSeleccion(dc, actual_, R2_XORPEN, true);
}

void TFormVenProductos::MueveProductoActualSegunTipo(ContextoDispositivo &dc, int32_t x, int32_t y) {
  if (!actual_) return;
  switch (TipoProducto(actual_)) {
  case 0:
  case 3:
  case 5: MueveProductoActual(dc, x, y); break;
  case 1: MueveSoloUbicableActual(dc, x, y); break;
  case 4: MueveBalizaActual(dc, x, y); break;
  default: MueveDesconocidoActual(dc, x, y); break;
  }
}

// Turns pixel offsets around a centre into view positions, in place; calling it twice on the same
// array would shift it twice.
void TFormVenProductos::DesplazaPuntosAProducto(const ProductoColocado *p, POINT *puntos, int32_t n) const {
  const Plano *plano = ObtenPlanoActual();
  const int32_t x = PasaXPlanoAPantalla(plano, p->x), y = PasaYPlanoAPantalla(plano, p->y);
  for (int32_t i = 0; i < n; ++i) {
    puntos[i].x += x;
    puntos[i].y += y;
  }
}

void TFormVenProductos::RotaPuntos(const POINT *origen, POINT *destino, double a, int32_t n) const {
  // d is the view's y direction and reverses the sense of the turn: with a = 90 degrees, (10, 0)
  // goes to (0, -10) for d = 1 and to (0, 10) for d = -1.
  const double d = ObtenDireccionY(), c = std::cos(a), s = std::sin(a);
  for (int32_t i = 0; i < n; ++i) {
    // Both are read before anything is written, so origen and destino may be the same array.
    const double x = origen[i].x, y = origen[i].y;
    destino[i].x = static_cast<int32_t>(RedondeaEntero(c * x + s * (d * y)));
    destino[i].y = static_cast<int32_t>(RedondeaEntero(c * y - s * (d * x)));
  }
}

// ---------------------------------------------------------------- the paint pass of one type

std::vector<TFormVenProductos::ProductoTipado> TFormVenProductos::TiposProductos() const {
  std::vector<ProductoTipado> tipos;
  // The pointers are borrowed from the plan's list and the plan's order is kept; the table is good
  // only while that list does not change.
  for (ProductoColocado *p : Elementos<ProductoColocado>(ObtenPlanoActual()->productos))
    tipos.push_back(ProductoTipado{p, TipoProducto(p)});
  return tipos;
}

// The colour is ignored. This overload looks up the types again at each call, which is why
// DibujaVentana uses the one that takes the table.
void TFormVenProductos::DibujaProductosTipo(ContextoDispositivo &dc, int32_t tipo, COLORREF) {
  DibujaProductosTipo(dc, tipo, TiposProductos());
}

void TFormVenProductos::DibujaProductosTipo(ContextoDispositivo &dc, int32_t tipo,
                                            const std::vector<ProductoTipado> &productos) {
  const bool arrastre =
      estado_ == EstadoVenProductos::MoviendoProductos || estado_ == EstadoVenProductos::Orientando;
  const bool orientando =
      estado_ == EstadoVenProductos::OrientacionEspera || estado_ == EstadoVenProductos::Orientando;
  for (const auto [p, t] : productos) {
    // A product whose reference is not loaded has no type: it is shown by the unknown symbol of
    // the last pass (type 5), not once per pass.
    if (t < 0 ? tipo != 5 : t != tipo) continue;
    // Only the current product is XORed, since that is the one the tool erases and redraws; the
    // others are painted opaque.
    const int rop = p == actual_ && arrastre ? R2_XORPEN : R2_COPYPEN;
    if (t < 0) {
      DibujaDesconocidoSeleccion(dc, p, rop, p == actual_);
      continue;
    }
    switch (tipo) {
    case 1: DibujaSoloUbicableSeleccion(dc, p, rop, p == actual_); break;
    case 4: DibujaBalizaSeleccion(dc, p, rop, p == actual_); break;
    case 0:
    case 3:
    case 5:
      if (p == actual_) {
        // Turning wins over XOR: while a product is being turned its colour is ColorOrientacion in
        // either mode.
        const COLORREF color = orientando         ? ColorOrientacion
                               : rop == R2_XORPEN ? ColorSeleccionXOR
                                                  : ColorSeleccion;
        DibujaProducto(dc, p, color, rop, 0, 0);
      } else {
        DibujaProductoSeleccion(dc, p, false, rop, 0);
      }
      break;
    default: break;
    }
  }
  // Comes after the loop so that selected products cover the white drawing they have just
  // received.
  DibujaSeleccionTipo(dc, tipo);
}

void TFormVenProductos::DibujaSeleccionTipo(ContextoDispositivo &dc, int32_t tipo) {
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_)) {
    // Already highlighted by DibujaProductosTipo, and in XOR during a drag; an opaque copy on top
    // could no longer be erased.
    if (p == actual_) continue;
    const int32_t t = TipoProducto(p);
    if (t != tipo) continue;
    switch (tipo) {
    case 1: DibujaSimboloSoloUbicable(dc, p, R2_COPYPEN, ColorSeleccion); break;
    case 4: DibujaSimboloBaliza(dc, p, R2_COPYPEN, ColorSeleccion); break;
    case 0:
    case 3:
    case 5: DibujaProducto(dc, p, ColorSeleccion, R2_COPYPEN, 0, 0); break;
    default: DibujaSimboloDesconocido(dc, p, R2_COPYPEN, ColorSeleccion); break;
    }
  }
}

// ---------------------------------------------------------------- signage passes

// The signs' vision areas the placement palette asks for: every sign's of each category checked
// while nothing is being placed or chosen, then those of the selection.
void TFormVenProductos::DibujaZonasVision(ContextoDispositivo &dc) {
  const AccionesPaletaProductos &a = accionesPaleta_;
  // An unset callback is skipped. These general areas give way as soon as there is a current
  // product or a multiple selection.
  if (a.areaVisionRotulosVisible && !HayProductoActual() && CuentaSeleccionMultiple() == 0)
    for (const char *categoria : {"EVAC", "FIRE", "INFOR"})
      if (a.areaVisionRotulosVisible(categoria)) DibujaZonasRotulosCapa(dc, categoria, 0);
  if (a.areaVisionVisible && a.areaVisionVisible()) DibujaZonasSeleccion(dc);
}

void TFormVenProductos::DibujaZonasSeleccion(ContextoDispositivo &dc) {
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion_)) DibujaZonasSeleccionado(dc, p);
}

void TFormVenProductos::DibujaZonasSeleccionado(ContextoDispositivo &dc, ProductoColocado *p) {
  const bool arrastre =
      estado_ == EstadoVenProductos::MoviendoProductos || estado_ == EstadoVenProductos::Orientando;
  // While dragging, each selected product is XORed here, not only the current one.
  DibujaZonasProducto(dc, p, arrastre ? R2_XORPEN : R2_COPYPEN);
}

void TFormVenProductos::DibujaZonasProducto(ContextoDispositivo &dc, ProductoColocado *p, int rop) {
  ObtenGestorSennalizacion().DibujaZonasVisibilidadLuminaria(dc, ObtenPlanoActual(), p, 0, rop);
}

// While a reference is being placed, repeating the call with the same product, position and XOR
// mode removes what it drew. The ellipses are the ones last calculated, so they must belong to
// this product's reference.
void TFormVenProductos::DibujaSuperposicionesProducto(ContextoDispositivo &dc, ProductoColocado *p, int rop) {
  if (!p) return;
  const Plano *plano = ObtenPlanoActual();
  const AccionesPaletaProductos &a = accionesPaleta_;
  if (a.areaVisionVisible && a.areaVisionVisible()) DibujaZonasProducto(dc, p, rop);
  // Vision areas do not depend on this test; emission and coverage need a calculable product.
  if (!EsProductoCalculable(p)) return;
  if (a.emisionVisible && a.emisionVisible()) DibujaCoberturaProducto(dc, p, kColorEmision, rop, false);
  if (a.coberturaVisible && a.coberturaVisible())
    DibujaDistanciasCobertura(dc, rop, PasaYPlanoAPantalla(plano, p->y), PasaXPlanoAPantalla(plano, p->x),
                              p->gamma);
}

void TFormVenProductos::DibujaZonasRotulosCapa(ContextoDispositivo &dc, const char *categoria,
                                               int32_t monocromo) {
  Plano *plano = ObtenPlanoActual();
  const bool arrastre =
      estado_ == EstadoVenProductos::MoviendoProductos || estado_ == EstadoVenProductos::Orientando;
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    // The selected products go to XOR during a drag, so their areas can be erased at each move.
    const int rop = arrastre && EstaSeleccionado(p) ? R2_XORPEN : R2_COPYPEN;
    (void)ObtenGestorSennalizacion().DibujaZonasVisibilidadCategoria(
        dc, plano, p, categoria, monocromo,
        rop); // a face without sheet: the others drawn
  }
}

void TFormVenProductos::DibujaNumeroRotulo(ContextoDispositivo &dc, int32_t cara, int32_t numero,
                                           double factor, COLORREF color, ProductoColocado *p) {
  const Plano *plano = ObtenPlanoActual();
  ColocacionPictograma c;
  if (!::CalculaColocacionPictograma(plano, p, cara, &c, 1)) return;
  Punto r[4];
  CalculaRectanguloPictograma(c, 0.0, r);
  const double d = 10.0 * factor;
  const POINT p2 = APixel(plano, r[2]), p3 = APixel(plano, r[3]);
  const POINT q{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
  // The same edge midpoint as q but in plan units, since the direction from the product is
  // measured in the plan.
  const Punto e{(r[2].x + r[3].x) / 2.0, (r[2].y + r[3].y) / 2.0};
  const Punto posicion{p->x, p->y};
  const double beta = AnguloDireccion(&posicion, &e);
  const int32_t x = static_cast<int32_t>(q.x + d * std::cos(beta));
  const int32_t y = static_cast<int32_t>(q.y + d * std::sin(beta));
  TipoFuente fuente("Times New Roman", -24, 0);
  fuente.Selecciona(&dc);
  const std::string texto = FormateaC("%d", numero);
  // Measured after the font is selected, because the extent depends on it.
  const SIZE extension = dc.ObtenExtensionTexto(texto);
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  const uint32_t alineacion = dc.PonAlineacionTexto(0);
  const COLORREF colorTexto = dc.PonColorTexto(color);
  // Alignment 0 anchors the text at its top left, so moving half the width to the left centres it;
  // adding half the height centres it where y grows upwards.
  dc.DibujaTexto(x - extension.cx / 2, y + extension.cy / 2, texto);
  dc.PonColorTexto(colorTexto);
  dc.PonAlineacionTexto(alineacion);
  dc.PonModoFondo(modoFondo);
  fuente.Restaura();
}

void DibujaRotuloNumerado(ContextoDispositivo &dc, int32_t cara, int32_t *contador,
                          ProductoColocado *producto) {
  if (!FormVenProductos || !contador || !producto) return;
  FormVenProductos->DibujaPictogramaRotulo(dc, cara, 0, 1, R2_COPYPEN, producto);
  // Counted before the number is written, so a counter starting at 0 numbers the first sign 1 and
  // ends at the last number used. With a null argument or no window it stays unchanged.
  ++*contador;
  FormVenProductos->DibujaNumeroRotulo(dc, cara, *contador, 3.0, ColorNegro, producto);
}
