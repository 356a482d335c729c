/*
 * Builds the results table in two steps: LeeDatosTablaResultados gathers the objective, grid
 * results and surfaces into a plain struct, and CalculaTablaResultados turns that struct into
 * texts, colours and marks. The second step reads nothing else from the program but its string
 * table, so it can run on made-up data. Rows judged on the first plane alone go through FilaPlano;
 * the coverage and uniformity rows also weigh the volume and settle their marks themselves.
 */
#include "objectives_ui/tabla_resultados.h"

#include "calculation/estadisticas_resultados.h"
#include "core/gestor_proyectos.h"
#include "core/puntos_plano.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"

namespace {

constexpr const char *kNoDisponible = "----";
constexpr const char *kSinObjetivo = "---";

// Both sides of a comparison are rounded to the two decimals most cells show, so the verdict
// agrees with what the user reads: 0.996 against an objective of 1.00 rounds to 1.00 and is met.
double R(double x) { return RedondeaMultiplo(x, 0.01); }

// The objective cell: "---" for an objective not above 0.
std::string TextoObjetivo(double objetivo, const char *formato = "%4.2lf") {
  return objetivo > 0.0 ? FormateaC(formato, objetivo) : kSinObjetivo;
}

// A value cell whose value may be "not available".
bool NoDisponible(double valor) { return R(valor) < 0.0; }

// A row judged on the first plane alone: value text, red when not met, and the mark; an
// unavailable value shows "----" in black with the tick.
void FilaPlano(FilaResultado &fila, double valor, const char *formato, bool cumple) {
  if (NoDisponible(valor)) {
    fila.plano = {kNoDisponible, false};
    fila.marca = MarcaResultado::Cumple;
    return;
  }
  fila.plano = {FormateaC(formato, valor), !cumple};
  fila.marca = cumple ? MarcaResultado::Cumple : MarcaResultado::NoCumple;
}

// An empty surface gives -1.0, which the coverage row turns into "----" instead of dividing by
// zero.
double Porcentaje(double parte, double total) { return total > 0.0 ? 100.0 * parte / total : -1.0; }

} // namespace

DatosTablaResultados LeeDatosTablaResultados() {
  DatosTablaResultados d;
  // Each pointer read in this function may be null; the matching members then keep their defaults.
  if (const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual()) d.objetivo = *o;
  d.dosAlturas = ObtenNumAlturasCalculo() == 2;
  // This refreshes the statistics held in the calculation results, so it must run before they are
  // copied below; otherwise the route rows would show old figures.
  d.porcentajeRecorridos = ActualizaEstadisticasResultados();
  d.puntosCumplen = CompruebaAlturasUsoPuntos();
  if (RejillaCalculo *g1 = ObtenRejillaCalculo(1)) {
    d.altura1 = g1->alturaPlano;
    d.primera = g1->resultados;
    d.superficie1 = CalculaSuperficieRejilla(g1);
    d.superficieCumple1 = CalculaSuperficieCumpleObjetivo(g1);
  }
  // The second grid is read only with two measuring heights, so one that exists without them does
  // not reach the table.
  if (RejillaCalculo *g2 = ObtenRejillaCalculo(2); g2 && d.dosAlturas) {
    d.altura2 = g2->alturaPlano;
    d.segunda = g2->resultados;
    d.superficie2 = CalculaSuperficieRejilla(g2);
    d.superficieCumple2 = CalculaSuperficieCumpleObjetivo(g2);
  }
  if (const ResultadosCalculo *p = ObtenResultadosPlanoActual()) d.plano = *p;
  return d;
}

TablaResultados CalculaTablaResultados(const DatosTablaResultados &d) {
  TablaResultados t;
  const ObjetivoIluminacion &o = d.objetivo;
  const ResultadosCalculo &r1 = d.primera;

  {
    FilaResultado &f = t.filas[FILA_MINIMO_RECORRIDOS];
    f.objetivo = TextoObjetivo(o.minimoRecorridos);
    // An objective that rounds to zero or less counts as met. For an objective of 1.0, a value of
    // 0.994 rounds to 0.99 and gives red text with a cross.
    FilaPlano(f, r1.minimoRecorridos, "%4.2lf ",
              R(o.minimoRecorridos) <= 0.0 || R(o.minimoRecorridos) <= R(r1.minimoRecorridos));
  }
  {
    FilaResultado &f = t.filas[FILA_MEDIA_RECORRIDOS];
    f.objetivo = TextoObjetivo(o.mediaRecorridos);
    FilaPlano(f, r1.mediaMinimaRecorrido, "%4.2lf ",
              o.mediaRecorridos <= 0.0 || R(o.mediaRecorridos) <= R(r1.mediaMinimaRecorrido));
  }
  {
    FilaResultado &f = t.filas[FILA_UNIFORMIDAD_RECORRIDOS];
    f.objetivo = TextoObjetivo(o.uniformidadRecorridos);
    // Uniformity is an upper limit, so the comparison runs the other way from the lux rows: with a
    // limit of 40, 38.5 is met and 41 is not.
    FilaPlano(f, r1.uniformidadMaximaRecorrido, "%4.2lf",
              o.uniformidadRecorridos <= 0.0 ||
                  R(r1.uniformidadMaximaRecorrido) <= R(o.uniformidadRecorridos));
  }
  {
    // Without routes (no minimum on them) there is nothing to judge: no mark at all.
    FilaResultado &f = t.filas[FILA_COBERTURA_RECORRIDOS];
    f.objetivo = o.minimoRecorridos > 0.0 ? FormateaC(TextoCadena(1021), o.minimoRecorridos) : kSinObjetivo;
    // The route minimum tells whether there are route results at all. This row never turns red and
    // never gets a cross: coverage short of 100 % just leaves it without a mark.
    if (NoDisponible(r1.minimoRecorridos)) {
      f.plano = {kNoDisponible, false};
    } else {
      f.plano = {FormateaC("%3.1lf %%", d.porcentajeRecorridos), false};
      // 99.96 % reads 100.0 and counts as covered; the rounded value is compared with a margin far
      // below a tenth so that its binary error does not decide.
      if (RedondeaMultiplo(d.porcentajeRecorridos, 0.1) >= 100.0 - 1e-9) f.marca = MarcaResultado::Cumple;
    }
  }
  {
    FilaResultado &f = t.filas[FILA_PUNTOS_SEGURIDAD];
    f.objetivo = TextoObjetivo(o.iluminanciaPuntosSeguridad);
    // The verdict comes from the check over the point objects, not from comparing the value shown
    // with the objective beside it.
    FilaPlano(f, r1.reservado, "%4.2lf", d.puntosCumplen);
  }

  // The grid of the two whose surface reaching the objective is smaller (the first on a tie) gives
  // the volume's coverage and the footer's surface.
  const bool segundaPeor = d.dosAlturas && d.superficieCumple2 < d.superficieCumple1;
  // The choice goes by area, not by share. With 80 of 100 m² reached on the first plane and 70 of
  // 100 on the second, the second is taken and the volume reads 70.0 %.
  const double superficieVolumen = segundaPeor ? d.superficie2 : d.superficie1;
  const double cumpleVolumen = segundaPeor ? d.superficieCumple2 : d.superficieCumple1;
  {
    FilaResultado &f = t.filas[FILA_COBERTURA_PLANO];
    f.objetivo = o.iluminanciaPlano >= 0.0 ? FormateaC(TextoCadena(1023), o.iluminanciaPlano) : kSinObjetivo;
    const double p1 = Porcentaje(d.superficieCumple1, d.superficie1);
    f.plano = {p1 < 0.0 ? std::string(kNoDisponible) : FormateaC("%4.1lf %%", p1), false};
    const double pv = Porcentaje(cumpleVolumen, superficieVolumen);
    f.volumen = {pv < 0.0 ? std::string(kNoDisponible) : FormateaC("%4.1lf %%", pv), false};
    // The mark depends on the minimum illuminance, not on the percentages shown. With two heights
    // the minimum over the volume must reach the objective too, and a failure leaves the row
    // unmarked instead of crossed.
    bool cumple = o.iluminanciaPlano < 0.0 || R(o.iluminanciaPlano) <= R(r1.minimo);
    if (d.dosAlturas)
      cumple = cumple && (o.iluminanciaPlano < 0.0 || R(o.iluminanciaPlano) <= R(d.plano.minimo));
    f.marca = cumple ? MarcaResultado::Cumple : MarcaResultado::Ninguna;
  }
  {
    FilaResultado &f = t.filas[FILA_UNIFORMIDAD_PLANO];
    f.objetivo = TextoObjetivo(o.uniformidadPlano);
    const auto cumple = [&](double valor) {
      return o.uniformidadPlano < 0.0 || R(valor) <= R(o.uniformidadPlano);
    };
    // FilaPlano sets a mark from the first plane, which the volume's verdict replaces when there
    // are two heights. With a limit of 40, a plane value of 35 and a volume value of 45, the plane
    // cell stays black, the volume cell is red and the row gets a cross.
    FilaPlano(f, r1.uniformidad, "%4.2lf", cumple(r1.uniformidad));
    if (NoDisponible(d.plano.uniformidad)) {
      f.volumen = {kNoDisponible, false};
      if (d.dosAlturas) f.marca = MarcaResultado::Cumple;
    } else {
      f.volumen = {FormateaC("%4.2lf", d.plano.uniformidad), !cumple(d.plano.uniformidad)};
      if (d.dosAlturas)
        f.marca = cumple(d.plano.uniformidad) ? MarcaResultado::Cumple : MarcaResultado::NoCumple;
    }
  }
  {
    FilaResultado &f = t.filas[FILA_LUMENES_M2];
    f.objetivo = TextoObjetivo(o.lumenesM2);
    FilaPlano(f, r1.lumenesPorMetroCuadrado, "%4.2lf",
              o.lumenesM2 < 0.0 || R(o.lumenesM2) <= R(r1.lumenesPorMetroCuadrado));
    // Text and colour are copied from the plane cell. With one height the loop below overwrites
    // this with "----", touching only the volume cells already filled so that rows without one
    // stay empty.
    f.volumen = f.plano;
  }
  // One measuring height: no volume.
  if (!d.dosAlturas)
    for (FilaResultado &f : t.filas)
      if (!f.volumen.texto.empty()) f.volumen = {kNoDisponible, false};

  t.alturaPlano = FormateaC("h = %4.2lf m.", d.altura1);
  if (d.dosAlturas) t.volumen = FormateaC("h = %4.2lf-%4.2lf m.", d.altura1, d.altura2);
  t.media = FormateaC("%4.2lf lx", r1.media);
  t.superficie = FormateaC("%4.1lf m²", d.dosAlturas ? superficieVolumen : d.superficie1);
  t.factorMantenimiento =
      o.factorMantenimiento >= 0.0 ? FormateaC("%.2lf", o.factorMantenimiento) : kNoDisponible;
  return t;
}
