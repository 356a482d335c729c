/*
 * Turns the current plan's signage objective and the signage manager's coverage figures into the
 * texts and marks of the summary. The small functions work from their arguments alone;
 * LeeResumenSennalizacion does the reading and calls them cell by cell. It needs the tracer
 * created and projected before any coverage is asked for, and it restores the plan's screen pixels
 * once the last covered surface has been worked out.
 */
#include "objectives_ui/resumen_sennalizacion.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_sennalizacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/salidas_plano.h"
#include "platform/formato.h"

#include <cmath>
#include <numbers>

namespace {
constexpr const char *kNoFijado = "--";
}

// Both marks start as dashes and each branch changes only what it can judge. With n = 4, p = 75,
// the kind requested and a distance set, the row is "75.0 %" in red, a black tick and a red cross;
// with no distance set it is "--", a black tick and a dash.
FilaSennalizar CalculaFilaSennalizar(int32_t n, double p, bool pedido, bool recorridos,
                                     bool distanciaFijada) {
  FilaSennalizar f;
  if (n <= 0) {
    f.resultado = kNoFijado;
    f.objetivo = pedido ? MarcaSennal::OkNegro : MarcaSennal::GuionNegro;
    return f;
  }
  f.resultado = FormateaC("%.1lf %%", p);
  // A kind the objective does not ask for still shows its percentage, but both marks stay dashes
  // and the text is never red.
  if (!pedido) return f;
  f.objetivo = MarcaSennal::OkNegro;
  // The percentage comes from a division, so it is compared through EsIgual instead of with ==.
  if (EsIgual(p, 100.0)) {
    f.cumplido = MarcaSennal::Ok;
  } else if (recorridos || distanciaFijada) {
    f.cumplido = MarcaSennal::CruzRoja;
    f.rojo = true;
  } else {
    // Without a distance objective an exit or a point cannot be judged covered.
    f.resultado = kNoFijado;
  }
  return f;
}

MarcaSennal MarcaComprobacion(int32_t resultado) {
  switch (resultado) {
  case 1: return MarcaSennal::Ok;
  case 2: return MarcaSennal::CruzRoja;
  default: return MarcaSennal::GuionNegro;
  }
}

std::string TextoDistanciaMaxima(double distancia) {
  return distancia == -1.0 ? kNoFijado : FormateaC("<= %.2lf", distancia);
}

std::string TextoMinimo(double valor) { return valor == -1.0 ? kNoFijado : FormateaC(" >= %.2lf", valor); }

std::string TextoAlturaRotulo(double minima, double maxima) {
  if (minima == -1.0 && maxima == -1.0) return kNoFijado;
  if (minima == -1.0) return FormateaC("<= %.2lf", maxima);
  // The minimum is certainly set here, the maximum perhaps not: 2.0 and 2.5 give "2.00 <=" and
  // then " h <= 2.50".
  std::string texto = FormateaC("%.2lf <=", minima);
  if (maxima != -1.0) texto += FormateaC(" h <= %.2lf", maxima);
  return texto;
}

GeometriaCelda GeometriaAlturaRotulo(double minima, double maxima) {
  // Both cells have the same centre, x = 347 (287 + 120 / 2 and 312 + 70 / 2), so a change of
  // width does not shift the middle of the column.
  if (minima != -1.0 && maxima != -1.0) return {287, 120};
  return {312, 70};
}

std::string TextoDistanciaVision(const ObjetivoSennalizacion &objetivo) {
  std::string texto = GestorSennalizacion::ObtenNombreNorma(&objetivo);
  // Only the fixed rule shows a distance; under another rule distanciaVisionFija is ignored even
  // if it holds a value.
  if (objetivo.regla == REGLA_FIJA) {
    if (objetivo.distanciaVisionFija == -1.0)
      texto += " (--)";
    else
      texto += FormateaC(" (%.2lf m.)", objetivo.distanciaVisionFija);
  }
  return texto;
}

std::string TextoAnguloConoResumen(double angulo) {
  return angulo == -1.0 ? kNoFijado : FormateaDecimales(angulo * 180.0 / std::numbers::pi, 0);
}

std::string TextoSuperficieCubierta(double area, double superficie) {
  // A surface of zero would divide by zero, so the share is then 0.0 %. Otherwise 12.5 of 31.25 m²
  // gives 40.0 %.
  const double porcentaje = superficie > 0.0 ? 100.0 * area / superficie : 0.0;
  return FormateaC("%.1lf m²   (%.1lf %%)", area, porcentaje);
}

// An unset angle counts as a full opening of π, hence the half angle π/2; a cone of π/2 gives π/4.
double SemiAnguloCono(double angulo) { return EsIgual(angulo, -1.0) ? std::numbers::pi / 2.0 : angulo / 2.0; }

ResumenSennalizacion LeeResumenSennalizacion() {
  ResumenSennalizacion r;
  Plano *plano = ObtenPlanoActual();
  // With no plan or no signage objective the default summary is returned before a tracer is
  // created.
  if (!plano || !plano->objetivoSennalizacion) return r;
  const ObjetivoSennalizacion &o = *plano->objetivoSennalizacion;
  GestorSennalizacion &gestor = ObtenGestorSennalizacion();
  if (!gestor.ObtenTrazador()) gestor.CreaTrazador(plano);
  TrazadorSennalizacion *trazador = gestor.ObtenTrazador();
  // The tracer may still be null after the attempt to create it, so each later use checks it
  // again. The projection has to come before the route percentage and the covered surfaces.
  if (trazador) trazador->ProyectaRecintos();

  r.distanciaVision = TextoDistanciaVision(o);
  r.anguloCono = TextoAnguloConoResumen(o.anguloCono);
  r.anguloConoRadianes = o.anguloCono;

  // Routes are measured by the tracer as a percentage, not by counting covered elements. Without a
  // tracer the figure is 0.0, which a requested row shows as not met.
  const int32_t recorridos = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
  const double pRecorridos =
      recorridos > 0 && trazador ? trazador->CalculaPorcentajeRecorridosCubiertos() : 0.0;
  r.filas[0] = CalculaFilaSennalizar(recorridos, pRecorridos, o.sennalizarRecorridos != 0, true, false);
  // The position in this array is also the exit type passed to the counting calls and, plus one,
  // the row in filas, so the three orders must change together.
  const uint8_t pedidas[3] = {o.sennalizarSalidasHabituales, o.sennalizarSalidasEmergencia,
                              o.sennalizarNoSalidas};
  const bool distanciaSalidas = o.distanciaSalidaRotulo != -1.0;
  for (int16_t tipo = 0; tipo < 3; ++tipo) {
    const int32_t n = CuentaSalidasTipo(plano, tipo);
    // Starting the product with 100.0 keeps the division in floating point: 3 covered of 4 gives
    // 75.0. The test on n avoids dividing by zero.
    const double p = n > 0 ? 100.0 * gestor.CuentaSalidasCubiertas(tipo, true) / n : 0.0;
    r.filas[1 + tipo] = CalculaFilaSennalizar(n, p, pedidas[tipo] != 0, false, distanciaSalidas);
  }
  // A plan may have no point list at all; it then counts as zero points and the row shows "--".
  const int32_t puntos = plano->puntosSeguridad ? ListaObtenNumElementos(plano->puntosSeguridad) : 0;
  const double pPuntos = puntos > 0 ? 100.0 * gestor.CuentaPuntosCubiertos(true) / puntos : 0.0;
  r.filas[4] = CalculaFilaSennalizar(puntos, pPuntos, o.sennalizarPuntosSeguridad != 0, false,
                                     o.distanciaPuntoSeguridadRotulo != -1.0);

  r.objetivos[0] = TextoDistanciaMaxima(o.distanciaSalidaRotulo);
  r.objetivos[1] = TextoDistanciaMaxima(o.distanciaPuntoSeguridadRotulo);
  r.objetivos[2] = TextoAlturaRotulo(o.alturaMinimaRotulo, o.alturaMaximaRotulo);
  r.objetivos[3] = TextoMinimo(o.distanciaTecho);
  r.objetivos[4] = TextoMinimo(o.iluminanciaRotuloExterno);
  r.distanciaEntreRotulos = TextoDistanciaMaxima(o.distanciaEntreLuminariasRotulo);
  r.geometriaAltura = GeometriaAlturaRotulo(o.alturaMinimaRotulo, o.alturaMaximaRotulo);
  r.cumplidos[0] = MarcaComprobacion(gestor.CompruebaSalidasCubiertas(plano));
  r.cumplidos[1] = MarcaComprobacion(gestor.CompruebaPuntosCubiertos(plano));
  r.cumplidos[2] = MarcaComprobacion(gestor.CompruebaAlturasRotulos(plano));
  r.cumplidos[3] = MarcaComprobacion(gestor.CompruebaDistanciaTechoRotulos(plano));
  r.cumplidos[4] = MarcaComprobacion(gestor.CompruebaLuxRotulos(plano));

  // Without a tracer the three surface texts stay empty.
  if (trazador) {
    const double superficie = trazador->CalculaSuperficieLibre();
    const char *categorias[3] = {"EVAC", "FIRE", "INFOR"};
    for (int i = 0; i < 3; ++i)
      r.superficies[i] =
          TextoSuperficieCubierta(trazador->CalculaSuperficieCubierta(categorias[i]), superficie);
  }
  // The tracer's projection replaced the elements' screen pixels.
  ActualizaPixelesPlano(plano);
  return r;
}
