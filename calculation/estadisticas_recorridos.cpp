/*
 * Samples the routes of the current plan over a calculated grid and reduces the values to figures
 * per route and for all routes. One function walks a route and fills a set of totals; the public
 * statistics reach it through a helper for one route or for every route, or call it directly, and
 * read what they need from the totals. Routes and objectives are read again on each call. The only
 * state kept here is the current route number, which serves the value at a distance.
 */
#include "calculation/estadisticas_recorridos.h"

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/redondeo.h"

#include <cmath>
#include <limits>

namespace {

int32_t recorridoActual = 0;

constexpr double kNoDisponible = -1.0;

// Objective checks on samples, means and uniformities round both sides with this, so tiny
// floating-point differences do not decide them.
double A001(double x) { return RedondeaMultiplo(x, 0.01); }

// The route objectives of the current plan; -1.0 (not set) for a plan without objective.
struct ObjetivosRecorrido {
  double minimo = -1.0;
  double uniformidad = -1.0;
  double media = -1.0;
};

ObjetivosRecorrido LeeObjetivos() {
  ObjetivosRecorrido o;
  if (const ObjetivoIluminacion *obj = ObtenObjetivoPlanoActual()) {
    o.minimo = obj->minimoRecorridos;
    o.uniformidad = obj->uniformidadRecorridos;
    o.media = obj->mediaRecorridos;
  }
  return o;
}

Lista *RecintosPlanoActual() {
  const Plano *plano = ObtenPlanoActual();
  return plano ? plano->recintos : nullptr;
}

Recinto *ObtenRecorrido(int32_t n) { return ObtenRecintoTipo(RecintosPlanoActual(), RECINTO_RECORRIDO, n); }

int32_t CuentaRecorridos() { return CuentaRecintosTipo(RecintosPlanoActual(), RECINTO_RECORRIDO); }

double ValorEnRecorrido(const RejillaCalculo *rejilla, Recinto *recorrido, double d) {
  Punto p;
  if (PuntoADistanciaRecinto(recorrido, d, &p) != 0) return -1.0; // a point that does not exist has no value
  return ValorCeldaEnPunto(rejilla, p.x, p.y);
}

// What the statistics need of one route's samples, taken once.
struct Muestras {
  int32_t cuenta = 0;   // samples with value
  int32_t alcanzan = 0; // of them, reaching the objective's minimum on routes
  double minimo = std::numeric_limits<double>::infinity();
  double maximo = -std::numeric_limits<double>::infinity();
  double suma = 0.0;

  double Minimo() const { return cuenta ? minimo : kNoDisponible; }
  double Maximo() const { return cuenta ? maximo : kNoDisponible; }
  double Media() const { return cuenta ? suma / cuenta : kNoDisponible; }
  double Uniformidad() const {
    if (!cuenta) return kNoDisponible;
    // Avoids dividing by zero: a route dark throughout counts as even, and one dark only in places
    // gets 999.0.
    if (minimo == 0.0) return maximo == 0.0 ? 1.0 : 999.0;
    return maximo / minimo;
  }
  double Porcentaje() const { return cuenta ? alcanzan * 100.0 / cuenta : 0.0; }
};

// Samples route n of the current plan at d = 0, c, 2c … below its length L, and at L. False when
// the grid is not valid or the route does not exist.
bool MuestreaRecorrido(const RejillaCalculo *rejilla, int32_t n, double objetivoMinimo, Muestras *m) {
  *m = Muestras();
  if (!EsRejillaValida(rejilla)) return false;
  Recinto *recorrido = ObtenRecorrido(n);
  if (!recorrido) return false;
  const double paso = rejilla->tamCelda;
  const double longitud = LongitudRecinto(recorrido);
  // The route exists but has no samples, so the answer is still true. An infinite length would
  // keep the loop below from ending.
  if (!std::isfinite(longitud)) return true;
  // An unset minimum arrives as -1.0, which every accepted sample reaches, so the percentage is
  // then 100.
  const double objetivo = A001(objetivoMinimo);
  auto toma = [&](double d) {
    const double e = ValorEnRecorrido(rejilla, recorrido, d);
    // Skips points without a value (-1.0) as well as NaN.
    if (!(e >= 0.0)) return;
    ++m->cuenta;
    m->suma += e;
    if (e < m->minimo) m->minimo = e;
    if (e > m->maximo) m->maximo = e;
    if (A001(e) >= objetivo) ++m->alcanzan;
  };
  // The strict comparison leaves the end to the line below, so it is taken once: a length of 2.0
  // with a step of 0.5 gives 0, 0.5, 1.0, 1.5 and then 2.0.
  for (double d = 0.0; d < longitud; d += paso) toma(d);
  toma(longitud);
  return true;
}

// Uniformity is maximum over minimum, so lower is better. A route without samples does not pass.
bool CumpleUniformidad(const Muestras &m, double objetivo) {
  return m.cuenta > 0 && A001(m.Uniformidad()) <= A001(objetivo);
}

bool CumpleMedia(const Muestras &m, double objetivo) {
  return m.cuenta > 0 && A001(m.Media()) >= A001(objetivo);
}

// Per-route statistic, or -1.0 for an invalid grid or a missing route.
template <typename F>
double EstadisticaRecorrido(RejillaCalculo *rejilla, int32_t n, F valor) {
  Muestras m;
  if (!MuestreaRecorrido(rejilla, n, LeeObjetivos().minimo, &m)) return -1.0;
  return valor(m);
}

// Calls f(muestras) for every route in order; false (nothing called) without routes or with an
// invalid grid.
template <typename F>
bool RecorreRecorridos(const RejillaCalculo *rejilla, F f) {
  const int32_t n = CuentaRecorridos();
  if (n <= 0 || !EsRejillaValida(rejilla)) return false;
  const double objetivoMinimo = LeeObjetivos().minimo;
  for (int32_t i = 1; i <= n; ++i) {
    Muestras m;
    // The result can be ignored, because the grid was checked above and the totals are emptied
    // before anything else.
    MuestreaRecorrido(rejilla, i, objetivoMinimo, &m);
    f(m);
  }
  return true;
}

} // namespace

int32_t ObtenRecorridoActual() { return recorridoActual; }

void PonRecorridoActual(int32_t recorrido) { recorridoActual = recorrido; }

double ValorRecorridoADistancia(double distancia) {
  const RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  Recinto *recorrido = ObtenRecorrido(recorridoActual);
  if (!rejilla || !recorrido) return -1.0;
  return ValorEnRecorrido(rejilla, recorrido, distancia);
}

double CalculaMinimoRecorrido(RejillaCalculo *rejilla, int32_t n) {
  return EstadisticaRecorrido(rejilla, n, [](const Muestras &m) { return m.Minimo(); });
}

double CalculaMaximoRecorrido(RejillaCalculo *rejilla, int32_t n) {
  return EstadisticaRecorrido(rejilla, n, [](const Muestras &m) { return m.Maximo(); });
}

double CalculaMediaRecorrido(RejillaCalculo *rejilla, int32_t n) {
  return EstadisticaRecorrido(rejilla, n, [](const Muestras &m) { return m.Media(); });
}

double CalculaUniformidadRecorrido(RejillaCalculo *rejilla, int32_t n) {
  return EstadisticaRecorrido(rejilla, n, [](const Muestras &m) { return m.Uniformidad(); });
}

double CalculaPorcentajeCumpleRecorrido(RejillaCalculo *rejilla, int32_t n) {
  return EstadisticaRecorrido(rejilla, n, [](const Muestras &m) { return m.Porcentaje(); });
}

double CalculaMinimoRecorridos(RejillaCalculo *rejilla) {
  double minimo = std::numeric_limits<double>::infinity();
  if (!RecorreRecorridos(rejilla, [&](const Muestras &m) {
        // Routes without samples are skipped; if none has any, the infinity survives and becomes
        // -1.0.
        if (m.cuenta && m.minimo < minimo) minimo = m.minimo;
      }))
    return -1.0;
  return std::isinf(minimo) ? kNoDisponible : minimo;
}

double CalculaMinimaMediaRecorridos(RejillaCalculo *rejilla) {
  bool primera = true;
  double minima = 0.0;
  if (!RecorreRecorridos(rejilla, [&](const Muestras &m) {
        const double media = m.Media();
        // Means are compared rounded but kept unrounded, so among equal rounded means the first
        // route's value stays.
        if (primera || A001(media) < A001(minima)) minima = media;
        primera = false;
      }))
    return -1.0;
  return minima;
}

double CalculaPorcentajeCumpleRecorridos(RejillaCalculo *rejilla) {
  // Samples are pooled over the routes, not averaged by route: 10 of 10 and 0 of 30 give 25 %, not
  // 50 %.
  int64_t cuenta = 0, alcanzan = 0;
  if (!RecorreRecorridos(rejilla, [&](const Muestras &m) {
        cuenta += m.cuenta;
        alcanzan += m.alcanzan;
      }))
    return -1.0;
  return cuenta ? static_cast<double>(alcanzan) * 100.0 / static_cast<double>(cuenta) : 0.0;
}

double CalculaMaximaUniformidadRecorridos(RejillaCalculo *rejilla) {
  // A ratio from samples is at least 1, so the first one replaces this, and -1.0 remains when no
  // route has samples.
  double maxima = -1.0;
  if (!RecorreRecorridos(rejilla, [&](const Muestras &m) {
        if (m.cuenta && m.Uniformidad() > maxima) maxima = m.Uniformidad();
      }))
    return -1.0;
  return maxima;
}

// Without routes or with an invalid grid the callback is not run and the count stays 0. A route
// without samples has 0 % and is not counted.
int32_t CuentaRecorridosCumplenMinimo(RejillaCalculo *rejilla) {
  int32_t cumplen = 0;
  RecorreRecorridos(rejilla, [&](const Muestras &m) {
    if (EsIgual(m.Porcentaje(), 100.0)) ++cumplen;
  });
  return cumplen;
}

int32_t CuentaRecorridosCumplenUniformidad(RejillaCalculo *rejilla) {
  const double objetivo = LeeObjetivos().uniformidad;
  // With no objective set every route counts, even one without samples.
  const bool sinObjetivo = EsIgual(objetivo, -1.0);
  int32_t cumplen = 0;
  RecorreRecorridos(rejilla, [&](const Muestras &m) {
    if (sinObjetivo || CumpleUniformidad(m, objetivo)) ++cumplen;
  });
  return cumplen;
}

int32_t CuentaRecorridosCumplenMedia(RejillaCalculo *rejilla) {
  const double objetivo = LeeObjetivos().media;
  // As with uniformity, an unset objective counts every route; otherwise the mean must reach it,
  // higher being better.
  const bool sinObjetivo = EsIgual(objetivo, -1.0);
  int32_t cumplen = 0;
  RecorreRecorridos(rejilla, [&](const Muestras &m) {
    if (sinObjetivo || CumpleMedia(m, objetivo)) ++cumplen;
  });
  return cumplen;
}

// Tests the minimum, then uniformity, then the mean, passing over objectives of -1.0. Even with
// none set, the route needs at least one sample with a value.
bool RecorridoCumpleObjetivos(RejillaCalculo *rejilla, int32_t n) {
  const ObjetivosRecorrido o = LeeObjetivos();
  Muestras m;
  if (!MuestreaRecorrido(rejilla, n, o.minimo, &m) || m.cuenta == 0) return false;
  const double porcentaje = o.minimo == -1.0 ? 100.0 : m.Porcentaje();
  // No tolerance is needed: when all n samples reach the minimum, n * 100.0 / n is exactly 100.0.
  if (!(porcentaje >= 100.0)) return false;
  if (o.uniformidad != -1.0 && !CumpleUniformidad(m, o.uniformidad)) return false;
  if (o.media != -1.0 && !CumpleMedia(m, o.media)) return false;
  return true;
}
