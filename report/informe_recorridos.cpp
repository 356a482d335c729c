// The chapter on the illuminance along a plan's evacuation routes: a page with the plan picture of
// all its numbered routes, then two routes to a landscape page, each with its title, its
// illuminance profile and the table of its statistics against the plan's objectives (a result that
// misses its objective in red).
#include "report/informe.h"
#include "report/tabla_objetivos_informe.h"

#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_resultados.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/gestion_dibujos.h"

#include <string>

// Returns before printing anything when there is no plan or it has no routes. After that one page
// is kept open from step to step: each odd route closes the page before it and opens its own, and
// the final call closes the last. Three routes give the picture page, a page with routes 1 and 2,
// and a page with route 3 alone.
void Informe::ImprimeRecorridos(int32_t bloque) {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  const int32_t recorridos = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
  if (recorridos <= 0) return;
  RejillaCalculo *rejilla = ObtenRejillaCalculo(bloque);
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  const int32_t apartado = NumeroApartado(TextoCadena(1718));
  const auto abrePagina = [&] { AbrePaginaPlano(titulo, TextoCadena(1807), 60, apartado); };

  abrePagina();
  {
    // Logical y grows upwards, so the top edge is lowered by subtracting and the bottom edge is
    // raised by adding.
    const RECT P{L + 3 * u, T - 5 * u, R - 3 * u, B + 6 * u};
    DibujaImagenPlano(plano, P,
                      [&](int32_t ancho, int32_t alto) { return CreaBitmapRecorrido(ancho, alto); });
  }

  RECT mitades[2];
  CalculaBloquesTabla(mitades);
  TFormVenResultados *ventana = FormTrabajo ? FormTrabajo->ObtenVentanaResultados() : nullptr;
  for (int32_t n = 1; n <= recorridos; ++n) {
    const bool derecha = n % 2 == 0;
    const RECT &h = mitades[derecha ? 1 : 0];
    if (!derecha) {
      AcabaPagina();
      abrePagina();
    } else {
      const auto x = static_cast<int32_t>((L + R) / 2.0);
      dc.MueveA(x, h.top + 2 * u);
      dc.LineaA(x, h.bottom);
    }
    // ImprimeTablaRecorrido restores the font when it finishes, so the font has to be selected
    // again for each route.
    FuentePequenna()->Selecciona(&dc);
    FuentePequenna()->PonPeso(700);
    (void)EscribeTextoAlineado(dc, h.left, h.top, FormateaC("%s %d", TextoCadena(1736), n).c_str(), h.right,
                               0); // a short title
    FuentePequenna()->PonPeso(400);
    const int32_t y = h.top - 3 * u;
    dc.MueveA(h.left, y);
    dc.LineaA(h.right, y);
    // Without the results window or a calculation the profile is left out, while the route's title
    // and rule are still printed.
    if (ventana && rejilla)
      ventana->DibujaGraficoRecorridoInforme(dc, RECT{h.left, y - 15 * u, h.right, y - 75 * u}, rejilla, n);
    // The table takes the last 90 mm of the half's width and starts 45 mm above its bottom.
    ImprimeTablaRecorrido(h.right - 90 * u, h.bottom + 45 * u, h.right, h.bottom, n, rejilla);
  }
  AcabaPagina();
}

// A row steps y down 5 mm only when its objective is set, so the rows close up and leave no gaps
// for the missing ones.
void Informe::ImprimeTablaRecorrido(int32_t x1, int32_t y1, int32_t x2, int32_t /*y2*/, int32_t n,
                                    RejillaCalculo *rejilla) {
  if (!rejilla) return; // no calculation: no statistics
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const double maximo = CalculaMaximoRecorrido(rejilla, n), minimo = CalculaMinimoRecorrido(rejilla, n);
  const double uniformidad = CalculaUniformidadRecorrido(rejilla, n);
  const double porcentaje = CalculaPorcentajeCumpleRecorrido(rejilla, n);
  const double media = CalculaMediaRecorrido(rejilla, n);
  // Objective and result are rounded alike before they are compared, so the verdict is reached at
  // the two decimals printed and not on hidden digits.
  const auto R = [](double v) { return RedondeaMultiplo(v, 0.01); };
  const TablaObjetivosInforme tabla(dc, x1, u, {35, 65}, {70, 90});
  FuentePequenna()->Selecciona(&dc);
  int32_t y = tabla.Cabecera(*FuentePequenna(), y1, x2);
  // -1.0 marks an objective that is not set. Uniformity is maximum over minimum, so a smaller
  // value is better and the comparison runs opposite to the rows below: an objective of 40 accepts
  // 35 and rejects 45.
  if (objetivo && !EsIgual(objetivo->uniformidadRecorridos, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(375), y);
    tabla.Objetivo(objetivo->uniformidadRecorridos, "%.2lf mx/mn", y);
    tabla.Resultado(FormateaC("%.2lf", uniformidad), " mx/mn",
                    R(uniformidad) <= R(objetivo->uniformidadRecorridos), y);
  }
  if (objetivo && !EsIgual(objetivo->mediaRecorridos, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(1834), y);
    tabla.Objetivo(objetivo->mediaRecorridos, "%.2lf lx.", y);
    tabla.Resultado(FormateaC("%.2lf", media), " lx.", R(objetivo->mediaRecorridos) <= R(media), y);
  }
  if (objetivo && !EsIgual(objetivo->minimoRecorridos, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(366), y);
    tabla.Objetivo(objetivo->minimoRecorridos, "%.2lf lx.", y);
    tabla.Resultado(FormateaC("%.2lf", minimo), " lx.", R(objetivo->minimoRecorridos) <= R(minimo), y);
    // The maximum has no objective and so no verdict; it is shown only together with the minimum's
    // row.
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(367), y);
    tabla.Escribe(35, 65, "----", y);
    tabla.Escribe(70, 90, FormateaC("%.2lf lx.", maximo), y);
  }
  if (objetivo && objetivo->minimoRecorridos >= 0.0) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(1024), y);
    tabla.Escribe(35, 65, FormateaC(TextoCadena(1025), objetivo->minimoRecorridos), y);
    // A route without a sampled value has no percentage: shown as "--", in red.
    const bool conValor = porcentaje == porcentaje && porcentaje >= 0.0;
    // The self-comparison above is false for a NaN, which would otherwise reach the page. The
    // percentage is rounded to the one decimal shown before it is required to reach 100.
    tabla.Resultado(conValor ? FormateaC("%.1lf %%", porcentaje) : std::string("--"), nullptr,
                    conValor && RedondeaMultiplo(porcentaje, 0.1) >= 100.0, y);
  }
  y -= 15 * u;
  (void)EscribeTextoAlineado(
      dc, x1, y, FormateaC("%s %.2lf m.", TextoCadena(374), rejilla ? rejilla->alturaPlano : 0.0).c_str(), x2,
      2); // one line
  FuentePequenna()->Restaura();
}
