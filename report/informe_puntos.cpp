// The chapter on the illuminance at a plan's point objects: a page with the plan picture of its
// safety points and electrical panels and their legend, then the table of the points (number,
// x, y, h, the angle of a vertical measuring surface, objective and result), two halves to a
// landscape page. One rule gives both the objective shown and the verdict: the point's own
// minimum when it has one (>= 0), else the plan's objective at safety points when set (>= 0),
// else none (shown "----", the result passes).
#include "report/informe.h"

#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/leyendas_informe.h"

#include <optional>
#include <string>

namespace {

constexpr double kGradosPuntos = 57.2957795131;

// The objective a point's result is shown against and judged by; none when neither the point nor
// the plan has one.
std::optional<double> ObjetivoPunto(const PuntoSeguridad &p, const ObjetivoIluminacion *objetivo) {
  if (p.iluminanciaRequerida >= 0.0) return p.iluminanciaRequerida;
  if (objetivo && objetivo->iluminanciaPuntosSeguridad >= 0.0) return objetivo->iluminanciaPuntosSeguridad;
  return std::nullopt;
}

// Column c's start and end in millimetres from a half's left edge, for a half W mm wide.
int32_t Columna(int32_t W, int c, bool fin) {
  static constexpr int32_t desde[7][2] = {{0, 106}, {100, 90}, {84, 74}, {68, 58},
                                          {52, 42}, {36, 21},  {15, 0}};
  return c == 0 && !fin ? 0 : W - desde[c][fin ? 1 : 0];
}

} // namespace

void Informe::ImprimeCabeceraTablaPuntos(RECT &r, const int32_t *columnas, bool derecha) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const auto X = [&](int i) { return r.left + columnas[i] * u; }; // 14 edges: start, end of c0 … c6
  const auto centra = [&](const char *t, int desde, int hasta, int32_t y) {
    (void)EscribeTextoAlineado(dc, X(desde), y, t, X(hasta), 6); // headings fit their columns
  };
  FuentePequenna()->PonPeso(700);
  (void)EscribeTextoAlineado(dc, X(0), r.top, TextoCadena(131), X(1), 0); // a short heading
  centra(TextoCadena(139), 2, 9, r.top);
  centra(TextoCadena(386), 10, 11, r.top);
  centra(TextoCadena(385), 12, 13, r.top);
  dc.MueveA(r.left, r.top - 3 * u);
  dc.LineaA(r.right, r.top - 3 * u);
  if (derecha) {
    const auto medio = static_cast<int32_t>((CuerpoIzquierda() + CuerpoDerecha()) / 2.0);
    dc.MueveA(medio, r.top + 2 * u);
    dc.LineaA(medio, r.bottom);
  }
  r.top -= 9 * u;
  FuentePequenna()->PonPeso(400);
  centra("m.", 2, 7, r.top);
  centra("º", 8, 9, r.top);
  centra("lx", 10, 11, r.top);
  centra("lx", 12, 13, r.top);
  r.top -= 7 * u;
  centra("x", 2, 3, r.top);
  centra("y", 4, 5, r.top);
  centra("h", 6, 7, r.top);
  {
    TipoFuente simbolo("Symbol", 25, 0);
    simbolo.Selecciona(&dc);
    centra("g", 8, 9, r.top);
    simbolo.Restaura();
  }
  r.top -= 7 * u;
}

void Informe::ImprimePuntosSeguridad() {
  Plano *plano = ObtenPlanoActual();
  if (!plano || ListaObtenNumElementos(plano->puntosSeguridad) <= 0) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  const int32_t apartado = NumeroApartado(TextoCadena(1719));
  const auto abrePagina = [&] { AbrePaginaPlano(titulo, TextoCadena(1808), 80, apartado); };

  // The picture page.
  abrePagina();
  const RECT P{L + 3 * u, T - 5 * u, R - 3 * u, B + 6 * u};
  const RECT F{P.left, P.top, P.right, B + 16 * u};
  DibujaImagenPlano(plano, F, [&](int32_t ancho, int32_t alto) { return CreaBitmapPuntos(ancho, alto); });
  DibujaLeyendaSalidas(dc, RECT{P.left, B + 16 * u, P.right, B + 11 * u}, plano, "FIRE");
  AcabaPagina();

  // The table, two halves to a page.
  RECT mitades[2];
  CalculaBloquesTabla(mitades);
  const int32_t W = (mitades[0].right - mitades[0].left) / u;
  int32_t columnas[14];
  for (int c = 0; c < 7; ++c) {
    columnas[2 * c] = Columna(W, c, false);
    columnas[2 * c + 1] = Columna(W, c, true);
  }
  int mitad = 0;
  RECT r = mitades[0];
  abrePagina();
  ImprimeCabeceraTablaPuntos(r, columnas, false);
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const auto X = [&](int i) { return r.left + columnas[i] * u; };
  const auto centra = [&](const std::string &t, int c) {
    (void)EscribeTextoAlineado(dc, X(2 * c), r.top, t.c_str(), X(2 * c + 1), 6); // short values
  };
  int32_t n = 0;
  for (const PuntoSeguridad *p : Elementos<const PuntoSeguridad>(plano->puntosSeguridad)) {
    if (!p || p->tipo == PUNTO_PRUEBA) continue;
    if (r.top - 6 * u < r.bottom) {
      if (mitad == 0) {
        mitad = 1;
      } else {
        AcabaPagina();
        abrePagina();
        mitad = 0;
      }
      r = mitades[mitad];
      ImprimeCabeceraTablaPuntos(r, columnas, mitad == 1);
    }
    (void)EscribeTextoAlineado(dc, X(0), r.top, FormateaC("%d", ++n).c_str(), X(1), 0); // a number
    centra(FormateaC("%.2lf", p->x), 1);
    centra(FormateaC("%.2lf", p->y), 2);
    centra(FormateaC("%.2lf", p->alturaUso), 3);
    const bool vertical = EsNormalPuntoVertical(p);
    centra(vertical ? FormateaC("%.lf", p->orientacion * kGradosPuntos) : std::string("-"), 4);
    const std::optional<double> meta = ObjetivoPunto(*p, objetivo);
    centra(meta ? FormateaC("%.2lf", *meta) : std::string("----"), 5);
    const double e = p->iluminanciaCalculada;
    const bool cumple = e >= 0.0 && (!meta || RedondeaMultiplo(*meta, 0.01) <= RedondeaMultiplo(e, 0.01));
    const COLORREF anterior = dc.PonColorTexto(cumple ? kNegroInforme : kRojoInforme);
    centra(e < 0.0 ? std::string("----") : FormateaC("%.2lf (%s)", e, TextoCadena(vertical ? 1795 : 1796)),
           6);
    dc.PonColorTexto(anterior);
    r.top -= 6 * u;
  }
  AcabaPagina();
}
