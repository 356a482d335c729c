// The report pictures of the results: shading, isolux curves, one route, all routes, a route's
// graph and the point objects, each drawn with the view the report gives and the plan's own view
// kept (GuardaVistaPlano). Colours are the printed ones: black frames and fills on white paper.
#include "calculation/dibujo_resultados.h"

#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/graf_xy.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/primitivas_plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"

#include <memory>
#include <new>

namespace {

constexpr COLORREF kColorInforme = 0x02A00000;  // routes that comply, graph, route numbers
constexpr COLORREF kColorNoCumple = 0x02000080; // routes that miss their objectives
constexpr COLORREF kColorRojoInforme = 0x020000FF;
constexpr double kPasoReticulaBase = 25.0; // the plan windows' base grid step
constexpr int32_t kAltoNumeroRecorrido = 26;

// Obstacles filled and walls outlined in one colour.
void DibujaObstaculosColor(ContextoDispositivo &dc, COLORREF color) {
  DibujaRecintosTipo(dc, RECINTO_OBSTACULO, color, true, false);
  DibujaRecintosTipo(dc, RECINTO_PARED, color, false, false);
}

// Route n outlined with its number " n " at its middle vertex (its first with fewer than 3),
// centred on the vertex whichever way the device counts y. False when there is no route n.
bool DibujaRecorridoNumerado(ContextoDispositivo &dc, int32_t n, COLORREF color, int32_t direccionY) {
  const Recinto *r = ObtenRecintoTipo(ObtenPlanoActual()->recintos, RECINTO_RECORRIDO, n);
  if (!r || r->numPuntos < 1 || !r->pixeles) return false;
  dc.PonColorTexto(color);
  DibujaRecinto(dc, r, color, false, R2_COPYPEN, 1);
  const PixelRecinto &p = r->pixeles[r->numPuntos < 3 ? 0 : r->numPuntos / 2];
  dc.DibujaTexto(p.x, p.y + direccionY * kAltoNumeroRecorrido / 2, FormateaC(" %d ", static_cast<int>(n)));
  return true;
}

// The base of the route and point pictures: axes in print sizes, the areas framed, obstacles and
// walls in the colour.
void DibujaBasePlano(ContextoDispositivo &dc, const VistaPlano &vista, COLORREF colorObstaculos) {
  DibujoResultados::DibujaEjesInforme(dc, vista);
  DibujaMarcoRecintos(dc);
  DibujaObstaculosColor(dc, colorObstaculos);
}

} // namespace

VistaPlano DibujoResultados::VistaInforme(const RECT *r) {
  const Plano *plano = ObtenPlanoActual();
  if (!r) return ObtenVistaPlano(plano);
  return CalculaVistaRectangulo(plano, r->left, r->top, r->right, r->bottom);
}

void DibujoResultados::DibujaEjesInforme(ContextoDispositivo &dc, const VistaPlano &vista) {
  Plano *plano = ObtenPlanoActual();
  GuardaVistaPlano guarda(plano, vista);
  double ventana[4];
  CalculaVentanaElementosConMargen(plano, ventana);
  DibujaEjesPlano(dc, ventana, CalculaPasoReticula(plano, kPasoReticulaBase), kPasoReticulaBase,
                  vista.direccionY, true);
}

void DibujoResultados::DibujaSombreadoInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla,
                                              const VistaPlano &vista) {
  GuardaVistaPlano guarda(ObtenPlanoActual(), vista);
  DibujaMarcoRecintos(dc);
  // The clip is a region in device units, the elements' pixels are logical: the region is made
  // from them converted, then they are put back.
  PasaRecintosADispositivo(dc);
  // Areas that enclose no surface give an empty clip: the picture is the plan without shading,
  // and no box stops a document being printed or exported.
  bool sombrea = true;
  if (const std::optional<Region> region = CreaRegionRecintos()) {
    const int tipo = dc.SeleccionaRecorte(&*region);
    if (tipo == ERROR_REGION)
      dc.SeleccionaRecorte(nullptr);
    else if (tipo == NULLREGION)
      sombrea = false;
  }
  PasaRecintosALogico(dc);
  if (sombrea) DibujaTramas(dc, rejilla);
  dc.SeleccionaRecorte(nullptr);
  DibujaObstaculosColor(dc, ColorNegro);
  DibujaPuntosLuminarias(dc);
}

void DibujoResultados::DibujaIsoluxInforme(ContextoDispositivo &dc, RejillaCalculo *rejilla,
                                           const VistaPlano &vista, const ColorNivel &colorNivel) {
  GuardaVistaPlano guarda(ObtenPlanoActual(), vista);
  DibujaMarcoRecintos(dc);
  dc.SeleccionaRecorte(nullptr);
  DibujaIsolux(dc, kColorInforme, rejilla, true, ColorBlanco, colorNivel);
  DibujaObstaculosColor(dc, ColorNegro);
  DibujaPuntosLuminarias(dc);
}

void DibujoResultados::DibujaRecorridoInforme(ContextoDispositivo &dc, const VistaPlano &vista,
                                              int32_t recorrido) {
  GuardaVistaPlano guarda(ObtenPlanoActual(), vista);
  dc.GuardaEstado();
  DibujaBasePlano(dc, vista, ColorObstaculo);
  dc.SeleccionaFuente(Fuente{.alto = kAltoNumeroRecorrido, .cara = "Arial"});
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, kColorInforme));
  dc.PonModoFondo(TRANSPARENT);
  dc.PonColorFondo(ColorBlanco);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  DibujaRecorridoNumerado(dc, recorrido, kColorInforme, vista.direccionY);
  dc.RestauraEstado(-1);
}

void DibujoResultados::DibujaRecorridosInforme(ContextoDispositivo &dc, const VistaPlano &vista) {
  Plano *plano = ObtenPlanoActual();
  GuardaVistaPlano guarda(plano, vista);
  dc.GuardaEstado();
  DibujaBasePlano(dc, vista, ColorNegro);
  // Opaque labels on white.
  dc.SeleccionaFuente(Fuente{.alto = kAltoNumeroRecorrido, .cara = "Arial"});
  dc.PonColorFondo(ColorBlanco);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  const int32_t n = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
  for (int32_t i = 1; i <= n; ++i)
    DibujaRecorridoNumerado(dc, i, RecorridoCumpleObjetivos(rejilla, i) ? kColorInforme : kColorNoCumple,
                            vista.direccionY);
  dc.RestauraEstado(-1);
}

void DibujoResultados::DibujaGraficoRecorridoInforme(ContextoDispositivo &dc, const RECT &r,
                                                     RejillaCalculo *rejilla, int32_t recorrido) {
  PonRecorridoActual(recorrido);
  const Recinto *ruta = ObtenRecintoTipo(ObtenPlanoActual()->recintos, RECINTO_RECORRIDO, recorrido);
  const double longitud = ruta ? LongitudRecinto(ruta) : 0.0;
  const double maximo = rejilla ? rejilla->resultados.maximo : 0.0;
  std::unique_ptr<GrafXY> grafico(new (std::nothrow) GrafXY(
      0.0, 0.0, longitud + 0.5, maximo < 0.1 ? 3.0 : maximo, ValorRecorridoADistancia, true));
  if (!grafico) return;
  grafico->PonTitulos(FormateaC(TextoCadena(63), static_cast<int>(recorrido)), "(m)", "(lx)");
  // Where the route has no value (inside a wall or an obstacle, off the areas) the statistics
  // under the graph skip the samples: the curve leaves them out too.
  grafico->PonSinValorBajo(0.0);
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  grafico->PonNivelMinimo(objetivo && objetivo->minimoRecorridos > 0 ? objetivo->minimoRecorridos
                          : objetivo                                 ? objetivo->iluminanciaPlano
                                                                     : 0.0);
  grafico->PonLineaMedia(objetivo ? objetivo->mediaRecorridos : -1.0,
                         CalculaMediaRecorrido(rejilla, recorrido), TextoCadena(1832));
  CeldaRejilla celda{0, 0, 0, 0, 0, 0};
  if (rejilla) ValorRejillaEnPunto(rejilla, 0, 0, &celda);
  grafico->PonPasoX(celda.tamCelda);
  grafico->Dibuja(dc, r.left, r.top, r.right, r.bottom, true);
}

void DibujoResultados::DibujaPuntosInforme(ContextoDispositivo &dc, const VistaPlano &vista) {
  if (!HayPuntoDeTipo(PUNTO_SEGURIDAD) && !HayPuntoDeTipo(PUNTO_EXTINTOR) &&
      !HayPuntoDeTipo(PUNTO_CUADRO_ELECTRICO))
    return;
  GuardaVistaPlano guarda(ObtenPlanoActual(), vista);
  DibujaBasePlano(dc, vista, ColorNegro);
  // Values that meet their requirement in the report blue, those below it in red.
  DibujaPuntosNumerados(dc, kColorRojoInforme, true, true, kColorInforme, kColorRojoInforme,
                        vista.direccionY);
}
