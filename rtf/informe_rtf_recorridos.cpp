// The chapters of the evacuation routes (the plan with its numbered routes, then one route per
// text column: its graph and its objectives against its results) and of the anti-panic lighting
// in the volume between the two calculation heights.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "database/enlace_catalogo.h"
#include "core/gestor_proyectos.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/imagen_jpeg.h"
#include "platform/mapa_bits.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/imagen_wmf.h"

namespace {

// Writes the evacuation routes and the anti-panic volume, each in two layouts: a chapter that
// marks missed objectives in red, and a plainer one without colours. For the chapters, functions
// that write nothing build the rows as strings, and the page methods print them. A row reaches its
// cells through \tab, so the tab stops must be added before it and cleared after it; they and the
// current font are state of the report that the next paragraph meets. An objective of -1 means not
// set. Failures are kept in a result code while the writing goes on.
bool Definido(double valor) { return !EsIgual(valor, -1.0); }

// RTF takes the space after a \cf number as its end and does not show it. Without it, index 1 and
// the value 12.50 would run together as \cf112.50. The space before the second \cf is the one the
// reader sees after the figure.
std::string Rojo(int rojo, const std::string &valor, int negro) {
  return FormateaC("\\cf%d %s \\cf%d", rojo, valor.c_str(), negro);
}

} // namespace

// Builds one string per row: label, objective and result, each after a \tab, so the caller needs
// three tab stops in place. A row whose objective is -1 is left out, except for the maximum, which
// has no objective and is always there.
std::vector<std::string> FilasResultadoRecorrido(const EstadisticasRecorridoRTF &e,
                                                 const ObjetivoIluminacion &o, int rojo, int negro) {
  std::vector<std::string> filas;
  const auto Fila = [&filas](int etiqueta, const std::string &objetivo, const std::string &resultado) {
    filas.push_back(
        FormateaC("\\tab %s \\tab %s \\tab %s", TextoCadena(etiqueta), objetivo.c_str(), resultado.c_str()));
  };
  const auto Objetivo = [](double valor, const char *formato) {
    return valor < 0.0 ? std::string("----") : FormateaC(formato, valor);
  };
  // The colour goes around the number alone; the unit is added after it and stays black.
  const auto Resultado = [&](bool cumple, const char *formato, double valor, const char *unidad) {
    const std::string numero = FormateaC(formato, valor);
    return (cumple ? numero : Rojo(rojo, numero, negro)) + " " + unidad;
  };
  // Uniformity is maximum over minimum, so lower is better and the test is <=, while the mean and
  // the minimum below use >=. Both sides are rounded to the printed decimals: with an objective of
  // 40, a result of 40.004 is met and 40.01 is red.
  if (Definido(o.uniformidadRecorridos))
    Fila(375, Objetivo(o.uniformidadRecorridos, "%.2lf mx/mn"),
         Resultado(RedondeaMultiplo(e.uniformidad, 0.01) <= RedondeaMultiplo(o.uniformidadRecorridos, 0.01),
                   "%.2lf", e.uniformidad, "mx/mn"));
  if (Definido(o.mediaRecorridos))
    Fila(1834, Objetivo(o.mediaRecorridos, "%.2lf lx"),
         Resultado(RedondeaMultiplo(e.media, 0.01) >= RedondeaMultiplo(o.mediaRecorridos, 0.01), "%.2lf",
                   e.media, "lx."));
  if (Definido(o.minimoRecorridos))
    Fila(366, Objetivo(o.minimoRecorridos, "%.2lf lx."),
         Resultado(RedondeaMultiplo(e.minimo, 0.01) >= RedondeaMultiplo(o.minimoRecorridos, 0.01), "%.2lf",
                   e.minimo, "lx."));
  Fila(367, "----", FormateaC("%.2lf lx.", e.maximo));
  // The percentage is measured against the minimum objective, so the row needs one of 0 or more.
  // String 1025 is used as a format and must take exactly one double. Full coverage is judged at
  // one decimal: 99.96 counts as 100.0 and is met, 99.94 gives 99.9 and is red.
  if (o.minimoRecorridos >= 0.0)
    Fila(1024, FormateaC(TextoCadena(1025), o.minimoRecorridos),
         Resultado(RedondeaMultiplo(e.porcentaje, 0.1) >= 100.0, "%.1lf", e.porcentaje, "%"));
  return filas;
}

// Follows the same row layout as FilasResultadoRecorrido, with up to three rows. The caller relies
// on the number of rows returned to place the table on the page.
std::vector<std::string> FilasVolumenAntipanico(const VolumenAntipanicoRTF &v, const ObjetivoIluminacion &o,
                                                int rojo, int negro) {
  std::vector<std::string> filas;
  const auto Fila = [&filas](int etiqueta, const std::string &objetivo, const std::string &resultado) {
    filas.push_back(
        FormateaC("\\tab %s \\tab %s \\tab %s", TextoCadena(etiqueta), objetivo.c_str(), resultado.c_str()));
  };
  // The coverage row is never red: it states how much of the surface meets the objective, as a
  // percentage and in square metres. String 390 serves as a format for the objective and must take
  // one double.
  if (Definido(o.iluminanciaPlano))
    Fila(371,
         o.iluminanciaPlano < 0.0 ? std::string("----") : FormateaC(TextoCadena(390), o.iluminanciaPlano),
         FormateaC("%4.1lf %% %s %4.1lf m²", v.porcentaje, TextoCadena(389), v.superficie));
  if (Definido(o.uniformidadPlano)) {
    const bool cumple = RedondeaMultiplo(v.uniformidad, 0.01) <= RedondeaMultiplo(o.uniformidadPlano, 0.01);
    Fila(368, o.uniformidadPlano < 0.0 ? std::string("----") : FormateaC("%.2lf mx/mn.", o.uniformidadPlano),
         (cumple ? FormateaC("%.2lf", v.uniformidad)
                 : FormateaC("\\cf%d %.2lf \\cf%d ", rojo, v.uniformidad, negro)) +
             " mx/mn");
  }
  // Here more is better, so the test is >=, the reverse of uniformity above. The rounding to 0.01
  // matches the two decimals shown.
  if (Definido(o.lumenesM2)) {
    const bool cumple = RedondeaMultiplo(v.lumenes, 0.01) >= RedondeaMultiplo(o.lumenesM2, 0.01);
    Fila(369, o.lumenesM2 < 0.0 ? std::string("----") : FormateaC("%4.2lf lm/m²", o.lumenesM2),
         (cumple ? FormateaC("%4.2lf", v.lumenes)
                 : FormateaC("\\cf%d %4.2lf \\cf%d ", rojo, v.lumenes, negro)) +
             " lm/m²");
  }
  return filas;
}

// The route pages are written even if the plan page failed, and a failure there replaces the code
// of the first.
int InformeRTF::EscribeRecorridos(RejillaCalculo *rejilla) {
  int r = EscribeTituloRecorridos(rejilla);
  if (const int c = EscribeTituloRecorridosPlano(rejilla); c != 0) r = c;
  return r;
}

int InformeRTF::EscribeTituloRecorridos(RejillaCalculo *) {
  const PaginaCapitulo pagina =
      AbrePaginaPlano(TextoCadena(1718), TextoCadena(1807), 4.2, 1, TextoCadena(1718));
  int r = pagina.resultado;
  const double W = pagina.ancho, B = pagina.alto;
  // The sides are left, right, top and bottom. In a text area of 17 by 25 the plan spans 0.5 to
  // 16.5 across and 1.5 to 23 down.
  const double caja[4] = {0.5, W - 0.5, 1.5, B - 2.0};
  if (const int c = EscribeImagenPlanoJPEG(caja, ObtenBitmapsPlanoInformeRTF().creaBitmapRecorridos);
      c != RTF_OK)
    r = c;
  if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

// Routes are numbered from 1, two to a page. Without a plan, or without routes in it, the loop
// does not run and the method returns 0 with nothing written.
int InformeRTF::EscribeTituloRecorridosPlano(RejillaCalculo *rejilla) {
  const Plano *plano = ObtenPlanoActual();
  const int32_t recorridos = plano ? CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) : 0;
  const double W = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  int r = 0;
  for (int32_t n = 1; n <= recorridos; ++n) {
    // Odd routes open a new two-column page and even ones move to its second column. Three routes
    // give one page with 1 and 2 and another with 3 alone.
    const bool primeraColumna = n % 2 == 1;
    if (primeraColumna) {
      if (const int c = AbrePaginaPlano(TextoCadena(1718), TextoCadena(1807), 4.2, 2).resultado; c != 0)
        r = c;
    } else if (EscribeSaltoColumna() != RTF_OK) {
      r = RTF_ERROR_ESCRITURA;
    }
    const double x0 = primeraColumna ? 0.0 : W / 2.0, x1 = primeraColumna ? W / 2.0 : W;
    if (const int c = EscribeResultadosRecorridos(n, x0, x1, rejilla); c != 0) {
      r = c;
      // The failure is recorded in the report's state as well as in r, and the loop still goes on
      // to the next route.
      PonEstado(c);
    }
  }
  return r;
}

// Writes one route from the top of the column the caller has just opened: title, graph, header,
// rows and the height of the calculation plane. Just the difference between x0 and x1 is used, to
// size the graph; the position comes from the text column.
int InformeRTF::EscribeResultadosRecorridos(int32_t recorrido, double x0, double x1,
                                            RejillaCalculo *rejilla) {
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonNegrita(true);
    f->PonSubrayado(true);
  }
  // Measured after the size and bold are set, because the graph's spacing below subtracts the
  // height of this very title line.
  const double altoTitulo = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.0;
  Escribe(
      EscribeParrafo(FormateaC("%s %d", TextoCadena(1736), recorrido).c_str(), 0.5, 0, 1.0, 0, "Izquierda"));

  // The graph of the illuminance along the route, outlined, in the box {x0 + 0.5, x1 - 0.5, 3.5,
  // B - 6.5}. It stands in a paragraph of its own, in line with the text, so that the rows below
  // flow under it in every reader (a floating picture lets some set them beside it and cut them);
  // in a column that starts at the top margin its top falls 3.5 cm below the margin. The text
  // column is 0.1 cm narrower than its half of the text width (half the 0.2 cm gap).
  const double anchoCaja = (x1 - 0.5) - (x0 + 0.5), altoCaja = (B - 6.5) - 3.5;
  // Gives the bitmap the shape of its box so that the graph is not stretched: a box 12 wide and 7
  // high gives 1500 by 875. A box without width gets a square bitmap and avoids the division by
  // zero.
  const double alto = anchoCaja > 0.0 ? 1500.0 * altoCaja / anchoCaja : 1500.0;
  std::unique_ptr<ImagenJPEG> grafico =
      ConvierteBitmapEnJpeg(CreaBitmapGraficoRecorrido(1500.0, alto, recorrido, rejilla));
  // Without a picture the state and the result report lack of memory, but the header and the rows
  // are still written.
  if (!grafico) {
    PonEstado(RTF_SIN_MEMORIA);
    r = RTF_SIN_MEMORIA;
  } else if (EscribeParrafoJPEG(*grafico, 0.5, 0.4, anchoCaja, altoCaja, 3.5 - 1.0 - altoTitulo, true) !=
             RTF_OK) {
    r = RTF_ERROR_ESCRITURA;
  }
  Escribe(EscribeSaltoLinea());

  if (FuenteRTF *f = ObtenFuenteActual()) f->PonSubrayadoPalabras(true);
  // These two stops are the second and third of the rows' stops (2.0, 6.0, 10.5), so the headings
  // stand over the objective and the result; the label column has no heading.
  Escribe(AnnadeTabulador(6.0, "Izquierda"));
  Escribe(AnnadeTabulador(10.5, "Izquierda"));
  // The header's 1.5 cm before lay beside a floating graph and took no room; under the graph in
  // line it would push the rows down, so they follow the graph directly, as they did.
  Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s", TextoCadena(364), TextoCadena(365)).c_str(),
                                 0, 0.2));
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonSubrayadoPalabras(false);
    f->PonSubrayado(false);
    f->PonNegrita(false);
  }
  // The header's stops are cleared before the rows add their own set; left in place, they would
  // add to it.
  BorraTabuladores();

  EstadisticasRecorridoRTF e;
  e.maximo = CalculaMaximoRecorrido(rejilla, recorrido);
  e.minimo = CalculaMinimoRecorrido(rejilla, recorrido);
  e.media = CalculaMediaRecorrido(rejilla, recorrido);
  e.uniformidad = CalculaUniformidadRecorrido(rejilla, recorrido);
  e.porcentaje = CalculaPorcentajeCumpleRecorrido(rejilla, recorrido);
  for (double t : {2.0, 6.0, 10.5}) Escribe(AnnadeTabulador(t, "Izquierda"));
  // Used when the plan has no objective, so that the rows can be built without a null check on
  // each field; its values are the type's own defaults.
  const ObjetivoIluminacion sinObjetivo{};
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  for (const std::string &fila : FilasResultadoRecorrido(e, o ? *o : sinObjetivo, ObtenIndiceColor(255, 0, 0),
                                                         ObtenIndiceColor(0, 0, 0)))
    Escribe(EscribeParrafoTabulado(fila.c_str(), 0, 0));
  BorraTabuladores();
  // One right-aligned stop sets the height at the end of the line. Without a grid it prints 0.00.
  Escribe(AnnadeTabulador(12.5, "Derecha"));
  Escribe(EscribeParrafoTabulado(
      FormateaC("\\tab %s %.2lf m.", TextoCadena(374), rejilla ? rejilla->alturaPlano : 0.0).c_str(), 0.5,
      0));
  BorraTabuladores();
  return r;
}

// Takes the volume as bounded by calculation grids 1 and 2, either of which may be missing; a
// missing one counts with height 0 and no covered surface. String 1734 must be a format for two
// doubles, the two heights.
int InformeRTF::EscribeVolumenAntipanico() {
  RejillaCalculo *primera = ObtenRejillaCalculo(1), *segunda = ObtenRejillaCalculo(2);
  const double altura1 = primera ? primera->alturaPlano : 0.0, altura2 = segunda ? segunda->alturaPlano : 0.0;
  const std::string titulo = FormateaC(TextoCadena(1734), altura1, altura2);
  const PaginaCapitulo pagina = AbrePaginaPlano(TextoCadena(1717), titulo.c_str(), 8.0, 1);
  int r = pagina.resultado;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double W = pagina.ancho, B = pagina.alto;

  const ObjetivoIluminacion sinObjetivo{};
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ObjetivoIluminacion &o = objetivo ? *objetivo : sinObjetivo;
  // The volume's covered surface is the smaller of the two heights' (the first of equals).
  VolumenAntipanicoRTF v;
  const double cumple1 = primera ? CalculaSuperficieCumpleObjetivo(primera) : 0.0;
  const double cumple2 = segunda ? CalculaSuperficieCumpleObjetivo(segunda) : 0.0;
  // The less covered height decides. With 40 covered on the first grid and 30 on the second, the
  // second is taken, and if its surface is 60 the result is 50 %. If the first grid is missing,
  // its 0 cannot be beaten, so no grid is chosen and both figures are 0.
  RejillaCalculo *volumen = segunda && cumple2 < cumple1 ? segunda : primera;
  // The second condition matters when both grids are missing: the two pointers are then equal, and
  // the first value, 0, is taken.
  const double cumple = volumen == segunda && segunda != primera ? cumple2 : cumple1;
  v.superficie = volumen ? CalculaSuperficieRejilla(volumen) : 0.0;
  // A grid without surface covers nothing of it.
  v.porcentaje = v.superficie > 0.0 ? cumple * 100.0 / v.superficie : 0.0;
  const ResultadosCalculo sinResultados{};
  const ResultadosCalculo *resultados = ObtenResultadosPlanoActual();
  // Uniformity and lumens come from the results of the whole plan, not from the grid chosen above.
  v.uniformidad = (resultados ? *resultados : sinResultados).uniformidad;
  v.lumenes = (resultados ? *resultados : sinResultados).lumenesPorMetroCuadrado;
  // The rows are built before anything more is written, since their number enters into the count
  // of filler lines.
  const std::vector<std::string> filas =
      FilasVolumenAntipanico(v, o, ObtenIndiceColor(255, 0, 0), ObtenIndiceColor(0, 0, 0));

  // Empty 4-point lines push the table to the foot of the page.
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(4);
  // Without a font the height is worked out by hand: 4 points are 80 twips, and at 567 twips to
  // the centimetre that is 0.14, plus 0.1, about 0.24 cm.
  const double h = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 4.0 * 20.0 / 567.0 + 0.1;
  // One line for the header and two for each row, the row itself and the empty one before it:
  // three rows make 7. It has to agree with the loop that prints them.
  const double lineas = 1.0 + 2.0 * static_cast<double>(filas.size());
  const auto vacias = static_cast<int>(std::floor((B - (lineas * h - 3.0)) / h));
  for (int k = 0; k < vacias; ++k) Escribe(EscribeSaltoLinea());

  // The stops are counted back from the right edge, so the table stays on that side at any page
  // width: with W at 26 they fall at 16, 19.5 and 22.5.
  for (double t : {W - 10.0, W - 6.5, W - 3.5}) Escribe(AnnadeTabulador(t, "Izquierda"));
  SeleccionaFuente("Arial");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonNegrita(true);
    f->PonSubrayadoPalabras(true);
  }
  Escribe(EscribeParrafoTabulado(
      FormateaC("\\tab %s \\tab %s \\tab %s", "", TextoCadena(364), TextoCadena(365)).c_str(), 0, 0));
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonNegrita(false);
    f->PonSubrayadoPalabras(false);
  }
  for (const std::string &fila : filas) {
    Escribe(EscribeParrafoTabulado("\\tab  \\tab  \\tab ", 0, 0));
    Escribe(EscribeParrafoTabulado(fila.c_str(), 0, 0));
  }
  BorraTabuladores();
  return r;
}

// The plain layout of the same figures: the three rows are always present, with dashes for a
// negative objective, and nothing turns red. String 373 must be a format for the two heights.
int InformeRTF::EscribeResultadoVolumen() {
  RejillaCalculo *primera = ObtenRejillaCalculo(1), *segunda = ObtenRejillaCalculo(2);
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  SeleccionaFuente("Tms Rmn");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(20);
    f->PonNegrita(true);
  }
  Escribe(EscribeParrafo(
      FormateaC(TextoCadena(373), primera ? primera->alturaPlano : 0.0, segunda ? segunda->alturaPlano : 0.0)
          .c_str(),
      0.75, 17.25, 2.0, 0, "Centro"));
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(12);
    f->PonNegrita(false);
    f->PonSubrayadoPalabras(true);
  }
  Escribe(AnnadeTabulador(5.5, "Izquierda"));
  Escribe(AnnadeTabulador(10.0, "Izquierda"));
  Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s", TextoCadena(364), TextoCadena(365)).c_str(),
                                 2.5, 0));
  BorraTabuladores();
  for (double t : {3.0, 6.5, 10.0}) Escribe(AnnadeTabulador(t, "Izquierda"));
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonSubrayadoPalabras(false);

  const ObjetivoIluminacion sinObjetivo{};
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ObjetivoIluminacion &o = objetivo ? *objetivo : sinObjetivo;
  const double cumple1 = primera ? CalculaSuperficieCumpleObjetivo(primera) : 0.0;
  const double cumple2 = segunda ? CalculaSuperficieCumpleObjetivo(segunda) : 0.0;
  // The same choice of the less covered grid as in EscribeVolumenAntipanico. The two must change
  // together, or both layouts would give different coverage for one plan.
  RejillaCalculo *volumen = segunda && cumple2 < cumple1 ? segunda : primera;
  const double cumple = volumen == segunda && segunda != primera ? cumple2 : cumple1;
  const double superficie = volumen ? CalculaSuperficieRejilla(volumen) : 0.0;
  const double porcentaje = superficie > 0.0 ? cumple * 100.0 / superficie : 0.0;
  const ResultadosCalculo sinResultados{};
  const ResultadosCalculo *resultados = ObtenResultadosPlanoActual();
  const ResultadosCalculo &res = resultados ? *resultados : sinResultados;
  // The cells rely on the three stops added above. The space before is passed for each row because
  // the first one stands further from the header.
  const auto Fila = [&](int etiqueta, const std::string &objetivoCelda, const std::string &resultado,
                        double antes) {
    Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s \\tab %s", TextoCadena(etiqueta),
                                             objetivoCelda.c_str(), resultado.c_str())
                                       .c_str(),
                                   antes, 0));
  };
  Fila(371, o.iluminanciaPlano < 0.0 ? std::string("----") : FormateaC(TextoCadena(390), o.iluminanciaPlano),
       FormateaC("%4.1lf %% %s %4.1lf m²", porcentaje, TextoCadena(389), superficie), 1.0);
  Fila(368, o.uniformidadPlano < 0.0 ? std::string("----") : FormateaC("%.1lf mx/mn.", o.uniformidadPlano),
       FormateaC("%.1lf mx/mn", res.uniformidad), 0.5);
  Fila(369, o.lumenesM2 < 0.0 ? std::string("----") : FormateaC("%4.1lf lm/m²", o.lumenesM2),
       FormateaC("%4.1lf lm/m²", res.lumenesPorMetroCuadrado), 0.5);
  BorraTabuladores();
  if (const int c = EscribeNotasResultados(14.3); c != 0) r = c;
  return r;
}

// Writes three numbered notes, with antes as the space above the first one alone. String 452 is a
// format that takes the number and then the text, so a missing description is passed as an empty
// string and still gets its number. The font stays at 8 points, so the next text has to set its
// own size.
int InformeRTF::EscribeNotasResultados(double antes) {
  int r = 0;
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
  const char *descripcion = ObtenDescripcionCatalogo();
  const std::pair<const char *, double> notas[] = {{TextoCadena(1203), antes},
                                                   {TextoRecurso("NOTA_INFORME_MEDIDAS"), 0.1},
                                                   {descripcion ? descripcion : "", 0.1}};
  int numero = 0;
  for (const auto &[texto, espacio] : notas)
    if (EscribeParrafo(FormateaC(TextoCadena(452), ++numero, texto).c_str(), 0.5, 0, espacio, 0,
                       "Izquierda") != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
  return r;
}

// Takes the other brand's disclaimer, leaves out the catalogue description and starts at the
// margin instead of 0.5 in.
int InformeRTF::EscribeNotasResultadosKemro(double antes) {
  int r = 0;
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
  const std::pair<const char *, double> notas[] = {{TextoCadena(1204), antes},
                                                   {TextoRecurso("NOTA_INFORME_MEDIDAS"), 0.1}};
  int numero = 0;
  for (const auto &[texto, espacio] : notas)
    if (EscribeParrafo(FormateaC(TextoCadena(452), ++numero, texto).c_str(), 0, 0, espacio, 0, "Izquierda") !=
        RTF_OK)
      r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribePlanoRecorridos(RejillaCalculo *rejilla) {
  return EscribePlanoRecorridosMarca(rejilla, false);
}

int InformeRTFKEMRO::EscribePlanoRecorridos(RejillaCalculo *rejilla) {
  return EscribePlanoRecorridosMarca(rejilla, true);
}

// Writes a page for each route: title, route picture, graph, calculation data, results and notes.
// The two brands differ in the pictures' width, the height of the graph and the notes.
int InformeRTF::EscribePlanoRecorridosMarca(RejillaCalculo *rejilla, bool marcaKemro) {
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  // Sets size, bold and word underline together but does not choose a typeface, so the font
  // selected before the first use holds for all the text here.
  const auto Letra = [this](int puntos, bool negrita, bool subrayadoPalabras) {
    if (FuenteRTF *f = ObtenFuenteActual()) {
      f->PonTamanno(puntos);
      f->PonNegrita(negrita);
      f->PonSubrayadoPalabras(subrayadoPalabras);
    }
  };
  const Plano *plano = ObtenPlanoActual();
  const int32_t recorridos = plano ? CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) : 0;
  const double W = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  SeleccionaFuente("Tms Rmn");
  // With no routes, the title and a notice are all that is written, and the method returns before
  // it needs an objective or a grid.
  if (recorridos == 0) {
    Letra(20, true, false);
    Escribe(EscribeParrafo(TextoCadena(144), 0, 0, 2.0, 0.5, "Centro"));
    Letra(20, false, false);
    Escribe(EscribeParrafo(TextoCadena(147), 0, 0, 3.0, 0, "Centro"));
    return r;
  }
  const ObjetivoIluminacion sinObjetivo{};
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ObjetivoIluminacion &o = objetivo ? *objetivo : sinObjetivo;
  const auto Objetivo = [](double valor, const char *formato) {
    return valor < 0.0 ? std::string("----") : FormateaC(formato, valor);
  };
  // The second brand's pictures span the whole text width, its graph a little lower.
  const double izquierda = marcaKemro ? 0.0 : 0.5, derecha = marcaKemro ? W : W - 0.5;
  const double grafico = marcaKemro ? 12.5 : 12.4;
  for (int32_t n = 1; n <= recorridos; ++n) {
    Letra(20, true, false);
    Escribe(EscribeParrafo(TextoCadena(144), 0, 0, 2.0, 0.5, "Centro"));
    const double cajaRecorrido[4] = {izquierda, derecha, 4.0, 12.0};
    // The frame repeats the sides of the box so that the drawing has the box's shape. Change both
    // together.
    if (const int c = EscribeImagenGrabada(
            CreaImagenWMFRecorrido(IMAGEN_EMF, MarcoImagenRTF(1500, izquierda, derecha, 4.0, 12.0), n),
            cajaRecorrido);
        c != 0)
      r = c;
    const double cajaGrafico[4] = {izquierda, derecha, grafico, grafico + 7.0};
    if (const int c = EscribeImagenGrabada(
            CreaImagenWMFGraficoRecorrido(IMAGEN_EMF,
                                          MarcoImagenRTF(1500, izquierda, derecha, grafico, grafico + 7.0), n,
                                          ObtenRejillaCalculo(1)),
            cajaGrafico);
        c != 0)
      r = c;
    Escribe(EscribeSaltoLinea());

    // The grid's height, its resolution and the maintenance factor.
    Escribe(AnnadeTabulador(1.0, "Izquierda"));
    Escribe(AnnadeTabulador(6.0, "Izquierda"));
    Letra(12, false, false);
    const auto Dato = [&](int etiqueta, const std::string &valor) {
      Escribe(EscribeParrafoTabulado(
          FormateaC("\\tab %s \\tab %s", TextoCadena(etiqueta), valor.c_str()).c_str(), 0, 0));
    };
    Dato(374, FormateaC("%.2lf m.", rejilla ? rejilla->alturaPlano : 0.0));
    Dato(377, FormateaC("%.2lf m.", rejilla ? rejilla->tamCelda : 0.0));
    // A factor that is not set leaves an empty line in its place, so the header and the results
    // below start at the same height on every route's page.
    if (Definido(o.factorMantenimiento))
      Dato(376, FormateaC("%.3lf", o.factorMantenimiento));
    else
      Escribe(EscribeSaltoLinea());
    BorraTabuladores();

    // These stops repeat the last two of the results' stops (6.0, 10.5, 15.0), which keeps the
    // headings above their columns.
    Escribe(AnnadeTabulador(10.5, "Izquierda"));
    Escribe(AnnadeTabulador(15.0, "Izquierda"));
    Letra(12, false, true);
    Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s", TextoCadena(364), TextoCadena(365)).c_str(),
                                   0, 0.2));
    Letra(12, false, false);
    BorraTabuladores();

    // The objectives against the route's results, without colours.
    for (double t : {6.0, 10.5, 15.0}) Escribe(AnnadeTabulador(t, "Izquierda"));
    const auto Fila = [&](int etiqueta, const std::string &objetivoCelda, const std::string &resultado) {
      Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s \\tab %s", TextoCadena(etiqueta),
                                               objetivoCelda.c_str(), resultado.c_str())
                                         .c_str(),
                                     0, 0));
    };
    Fila(375, Objetivo(o.uniformidadRecorridos, "%.1lf mx/mn"),
         FormateaC("%.1lf mx/mn", CalculaUniformidadRecorrido(rejilla, n)));
    Fila(366, Objetivo(o.minimoRecorridos, "%.2lf lx."),
         FormateaC("%.2lf lx.", CalculaMinimoRecorrido(rejilla, n)));
    Fila(367, "----", FormateaC("%.2lf lx.", CalculaMaximoRecorrido(rejilla, n)));
    // Without a minimum objective there is nothing to measure the share against, so the row is
    // left out; the rows above stay and show dashes.
    if (o.minimoRecorridos >= 0.0)
      Fila(1024, FormateaC(TextoCadena(1025), o.minimoRecorridos),
           FormateaC("%.1lf %%", CalculaPorcentajeCumpleRecorrido(rejilla, n)));
    BorraTabuladores();

    // The notes leave the font at 8 points; the next route starts by setting 20 again.
    if (const int c = marcaKemro ? EscribeNotasResultadosKemro(0.3) : EscribeNotasResultados(0.4); c != 0)
      r = c;
    // The break goes between routes and not after the last one, which would add an empty page:
    // three routes take two breaks.
    if (n < recorridos) Escribe(EscribeSaltoPagina());
  }
  return r;
}
