// The anti-panic lighting page of one measuring height (the plan with its shading and/or isolux
// curves fitted to the landscape frame, the keys to them, and the table of the plan's objectives
// against that height's results) and the results table itself, in which a result that misses its
// objective is written in red.
#include "report/informe.h"
#include "report/tabla_objetivos_informe.h"

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/leyendas_informe.h"

#include <string>

void Informe::ImprimeTramasIsolux(int32_t bloque, bool sombreado, bool isolux) {
  if (!sombreado && !isolux) return;
  // The grid may be null: the page is still printed with the plan and the keys, the height reads
  // 0.0 and the results table is left out.
  RejillaCalculo *rejilla = ObtenRejillaCalculo(bloque);
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  ContextoDispositivo &dc = Dc();
  TipoFuente titulo("Arial", -50, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  AbrePaginaPlano(titulo, TextoCadena(1806), 73, NumeroApartado(TextoCadena(1717)));
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();

  const double altura = rejilla ? rejilla->alturaPlano : 0.0;
  {
    TipoFuente subtitulo("Arial", -40, 0);
    subtitulo.PonSubrayado(1);
    subtitulo.Selecciona(&dc);
    // The string names what is drawn: 1733 for shading and curves together, 1731 for shading
    // alone, 1732 for curves alone. It serves as the format into which the height is put.
    const int cadena = sombreado && isolux ? 1733 : sombreado ? 1731 : 1732;
    (void)EscribeTextoAlineado(dc, L + 50, T - 140, FormateaC(TextoCadena(cadena), altura).c_str(), R - 50,
                               0); // one line
    subtitulo.Restaura();
  }

  // Leaves 450 units free at the foot of the page, the keys going at the left and the results
  // table at the right.
  const RECT F{L + 30, T - 150, R - 30, B + 450};
  DibujaImagenPlano(plano, F, [&](int32_t ancho, int32_t alto) {
    return CreaBitmapResultados(ancho, alto, rejilla, sombreado, isolux);
  });

  const int32_t x1 = L + 50, x2 = L + 850;
  int32_t y = F.bottom - 50;
  FuentePequenna()->Selecciona(&dc);
  (void)EscribeTextoAlineado(dc, x1, y, TextoCadena(361), x2, 0); // a short word
  // Top from which the isolux key is placed. After a shading key, that key spans y - 210 to y -
  // 360; alone it moves up to y - 60 to y - 210, so no gap is left.
  int32_t siguiente = y - 30;
  if (sombreado) {
    DibujaLeyenda(dc, RECT{x1, y - 30, x2, y - 180}, false);
    siguiente = y - 180;
  }
  if (isolux) DibujaLeyendaIsolux(dc, RECT{x1, siguiente - 30, x2, siguiente - 180}, plano, false);

  if (rejilla) ImprimeResultados(rejilla, RECT{R - 1100, F.bottom, R - 50, B + 50});
  AcabaPagina();
}

void Informe::ImprimeResultados(RejillaCalculo *rejilla, const RECT &r) {
  ImprimeResultadosMarca(rejilla, r, false);
}

// Writes one row per objective that is set, then the mean. Without an objective for the plan, only
// the titles and the mean remain.
void Informe::ImprimeResultadosMarca(RejillaCalculo *rejilla, const RECT &r, bool segundaMarca) {
  if (!rejilla) return;
  // The second brand: one decimal for the uniformity and the lumens objective, the values compared
  // as they are, and the lumens row only for a grid on the floor.
  const auto Redondea = [segundaMarca](double v) { return segundaMarca ? v : RedondeaMultiplo(v, 0.01); };
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ResultadosCalculo &res = rejilla->resultados;
  const TablaObjetivosInforme tabla(dc, r.left, u, {40, 70}, {75, 105});
  FuentePequenna()->Selecciona(&dc);
  // Returns the height of the rule; each row drops 5 mm from there before writing.
  int32_t y = tabla.Cabecera(*FuentePequenna(), r.top - 50, r.right);

  // -1 marks an objective that is not set. Its row is skipped before y is lowered, so the next one
  // takes its place.
  if (objetivo && !EsIgual(objetivo->uniformidadPlano, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(368), y);
    tabla.Objetivo(objetivo->uniformidadPlano, segundaMarca ? "%.1lf mx/mn." : "%.2lf mx/mn.", y);
    // Uniformity is maximum over minimum, so a lower result is better and equality is enough. With
    // an objective of 40, a result of 40.004 passes once rounded to hundredths, but misses for the
    // second brand, which compares it unrounded.
    const bool cumple = !(Redondea(objetivo->uniformidadPlano) < Redondea(res.uniformidad));
    tabla.Resultado(FormateaC(segundaMarca ? "%.1lf" : "%.2lf", res.uniformidad), " mx/mn", cumple, y);
  }
  if (objetivo && !EsIgual(objetivo->iluminanciaPlano, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(371), y);
    tabla.Objetivo(objetivo->iluminanciaPlano, TextoCadena(390), y);
    const double superficie = CalculaSuperficieRejilla(rejilla);
    const double cubierta = CalculaSuperficieCumpleObjetivo(rejilla);
    // A grid without surface gives 0 instead of dividing by zero; 45 m² covered out of 60 give
    // 75.0. The cell is written without the black or red of the other results.
    const double porcentaje = superficie > 0.0 ? 100.0 * cubierta / superficie : 0.0;
    tabla.Escribe(75, 105, FormateaC("%.1lf %% %s %.1lf m²", porcentaje, TextoCadena(389), superficie), y);
  }
  if (objetivo && !EsIgual(objetivo->lumenesM2, -1.0) && (!segundaMarca || rejilla->alturaPlano == 0.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(369), y);
    tabla.Objetivo(objetivo->lumenesM2, segundaMarca ? "%.1lf lm/m²" : "%.2lf lm/m²", y);
    // The opposite sense to uniformity: more lumens are better, so 5.50 against an objective of 6
    // is written in red.
    const bool cumple = !(Redondea(objetivo->lumenesM2) > Redondea(res.lumenesPorMetroCuadrado));
    tabla.Resultado(FormateaC("%.2lf", res.lumenesPorMetroCuadrado), " lm/m²", cumple, y);
  }
  // The mean has no objective to meet, so its row is written unconditionally, with dashes in the
  // objective column.
  y -= 5 * u;
  tabla.Escribe(0, 30, TextoCadena(370), y);
  tabla.Escribe(40, 70, "----", y);
  tabla.Escribe(75, 105, FormateaC("%.2lf lx", res.media), y);
}
