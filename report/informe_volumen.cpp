// The anti-panic volume page of a plan calculated on two measuring planes: its title names both
// heights, and a table in the bottom-right corner sets the covered surface (of the less covered
// plane), the uniformity and the lumens per square metre against the plan's objectives, a result
// that misses its objective in red.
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

#include <string>

void Informe::ImprimeVolumenAntipanico() {
  Plano *plano = ObtenPlanoActual();
  RejillaCalculo *primera = ObtenRejillaCalculo(1), *segunda = ObtenRejillaCalculo(2);
  if (!plano || !primera || !segunda) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  const std::string texto = FormateaC(TextoCadena(1734), primera->alturaPlano, segunda->alturaPlano);
  AbrePaginaPlano(titulo, texto.c_str(), 100, NumeroApartado(TextoCadena(1717)));
  const int32_t R = CuerpoDerecha(), B = CuerpoAbajo();

  const int32_t x0 = R - 110 * u, x1 = R - 5 * u;
  const TablaObjetivosInforme tabla(dc, x0, u, {40, 70}, {75, 105});
  const auto Rd = [](double v) { return RedondeaMultiplo(v, 0.01); };
  int32_t y = tabla.Cabecera(*FuentePequenna(), B + 45 * u, x1);
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ResultadosCalculo *res = ObtenResultadosPlanoActual();
  if (objetivo && !EsIgual(objetivo->iluminanciaPlano, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(371), y);
    tabla.Objetivo(objetivo->iluminanciaPlano, TextoCadena(390), y);
    const double c1 = CalculaSuperficieCumpleObjetivo(primera), c2 = CalculaSuperficieCumpleObjetivo(segunda);
    const double c = c1 <= c2 ? c1 : c2;
    const double s = c1 <= c2 ? CalculaSuperficieRejilla(primera) : CalculaSuperficieRejilla(segunda);
    // Without a surface there is no percentage: "--" stands for it.
    const std::string porcentaje = s > 0.0 ? FormateaC("%4.1lf", 100.0 * c / s) : std::string("--");
    tabla.Escribe(75, 105, FormateaC("%s %% %s %4.1lf m²", porcentaje.c_str(), TextoCadena(389), s), y);
  }
  if (objetivo && !EsIgual(objetivo->uniformidadPlano, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(368), y);
    tabla.Objetivo(objetivo->uniformidadPlano, "%.2lf mx/mn.", y);
    const double v = res ? res->uniformidad : 0.0;
    tabla.Resultado(FormateaC("%.2lf", v), " mx/mn", Rd(v) <= Rd(objetivo->uniformidadPlano), y);
  }
  if (objetivo && !EsIgual(objetivo->lumenesM2, -1.0)) {
    y -= 5 * u;
    tabla.Escribe(0, 30, TextoCadena(369), y);
    tabla.Objetivo(objetivo->lumenesM2, "%4.2lf lm/m²", y);
    const double v = res ? res->lumenesPorMetroCuadrado : 0.0;
    tabla.Resultado(FormateaC("%4.2lf", v), " lm/m²", Rd(objetivo->lumenesM2) <= Rd(v), y);
  }
  AcabaPagina();
}
