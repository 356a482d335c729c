/*
 * Shares a stair's height and steps out among its flights and ramps, and counts the beacons on the
 * steps. Lengths come from the geometry, and step counts, treads, risers and free heights follow
 * from them. A fixed field of -1 or -1.0 means free; a free height is not stored but worked out at
 * each request, so fixing one section shifts the others. The beacon functions read the stored
 * treads and step total, which must be up to date before a recount.
 */
#include "core/escalera_calculo.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_geometria.h"
#include "core/geometria.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "core/referencias_producto.h"
#include "platform/mayusculas.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// a / b, 0.0 when b is 0.0.
double Cociente(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// Steps from a length and a tread: round(length / tread), 0 when the tread is 0.0.
int32_t PeldannosPorHuella(double longitud, double huella) {
  // A 3.0 m flight with a 0.28 m tread gives 10.71, so 11 steps.
  return huella == 0.0 ? 0 : static_cast<int32_t>(RedondeaEntero(longitud / huella));
}

} // namespace

// Cuts the axis with the start edge (corners 0 and 2) and the end edge (corners 1 and 3), and
// measures between the two cuts. Two consecutive sections share an axis segment: sections 4 and 5
// both take segment 2.
double LongitudTramo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return -1.0;
  const std::vector<Punto> c = PuntosContornoTramo(escalera, tramo);
  if (c.size() < 4) return -1.0;
  const double eje = AnguloEjeTramo(escalera, tramo / 2);
  const Punto m = PuntoMedio(t->puntos[0], t->puntos[2]);
  const std::optional<Punto> x1 = CorteRectas(m, eje, c[0], AnguloDireccion(&c[0], &c[2]));
  const std::optional<Punto> x2 = CorteRectas(m, eje, c[1], AnguloDireccion(&c[1], &c[3]));
  if (!x1 || !x2) return -1.0;
  return DistanciaPuntos(&*x1, &*x2);
}

namespace {

// The sum of the axis lengths of the flights and ramps that pass the test.
template <typename F>
double SumaLongitudes(const Escalera *e, F incluye) {
  if (!e) return -1.0;
  double suma = 0.0;
  for (int32_t s = 0; s < NumTramosEscalera(e); ++s) {
    const TramoEscalera *t = ObtenTramoEscalera(e, s);
    if (t && EsTramoConPeldannos(t->tipo) && incluye(*t)) suma += LongitudTramo(e, s);
  }
  return suma;
}

} // namespace

double LongitudTramosEscalera(const Escalera *escalera) {
  return SumaLongitudes(escalera, [](const TramoEscalera &) { return true; });
}

double LongitudTramosDesnivelFijo(const Escalera *escalera) {
  return SumaLongitudes(escalera, [](const TramoEscalera &t) { return t.alturaFija != -1.0; });
}

double SumaDesnivelesFijosTipo(const Escalera *escalera, int tipo) {
  if (!escalera) return -1.0;
  double suma = 0.0;
  for (const TramoEscalera *t : Elementos<const TramoEscalera>(escalera->tramos))
    if (t->tipo == tipo && t->alturaFija != -1.0) suma += t->alturaFija;
  return suma;
}

int32_t NumPeldanosTramo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return -1;
  if (t->tipo != TRAMO_PELDANNOS) return 0;
  if (t->peldannosFijos != -1) return t->peldannosFijos;
  return PeldannosPorHuella(LongitudTramo(escalera, tramo), t->huella);
}

double DesnivelTramo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return -1.0;
  if (!EsTramoConPeldannos(t->tipo)) return 0.0;
  if (t->alturaFija != -1.0) return t->alturaFija;
  const double libre = escalera->altura - SumaDesnivelesFijosTipo(escalera, TRAMO_PELDANNOS) -
                       SumaDesnivelesFijosTipo(escalera, TRAMO_RAMPA);
  return Cociente(libre * LongitudTramo(escalera, tramo),
                  LongitudTramosEscalera(escalera) - LongitudTramosDesnivelFijo(escalera));
}

void RecalculaTramo(Escalera *escalera, int32_t tramo) {
  TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t) return;
  if (t->tipo == TRAMO_PELDANNOS) {
    const int32_t c = t->peldannosFijos != -1
                          ? t->peldannosFijos
                          : PeldannosPorHuella(LongitudTramo(escalera, tramo), escalera->huella);
    t->huella = Cociente(LongitudTramo(escalera, tramo), c);
    t->contrahuella = Cociente(DesnivelTramo(escalera, tramo), c);
    // A flight without steps cannot climb, so its fixed height falls to 0.0; a free height stays
    // free.
    if (c == 0 && t->alturaFija != -1.0) t->alturaFija = 0.0;
  } else if (t->tipo == TRAMO_RAMPA) {
    t->peldannosFijos = 0;
    t->huella = t->contrahuella = 0.0;
    t->alturaFija = -1.0;
  }
}

// The stair's values are set before the sections, since RecalculaTramo takes the tread of a free
// flight from the stair.
void PonDesnivelYPeldanosEscalera(Escalera *escalera, double altura, int32_t peldannos) {
  if (!escalera) return;
  if (altura != -1.0) {
    escalera->altura = altura;
    escalera->contrahuella = Cociente(altura, escalera->peldannos);
  }
  if (peldannos != -1) {
    escalera->peldannos = peldannos;
    escalera->huella = Cociente(LongitudTramosEscalera(escalera), peldannos);
    escalera->contrahuella = Cociente(escalera->altura, peldannos);
  }
  int32_t total = 0;
  for (int32_t s = 0; s < NumTramosEscalera(escalera); ++s) {
    const TramoEscalera *t = ObtenTramoEscalera(escalera, s);
    if (t && EsTramoConPeldannos(t->tipo)) RecalculaTramo(escalera, s);
    total += NumPeldanosTramo(escalera, s);
  }
  // Each free flight rounds on its own, so the sum can differ from the number asked for: 10 steps
  // over three 1.0 m flights give a 0.30 m tread, 3 steps each and a total of 9. The recount below
  // may read this total, so it is stored first.
  if (total != escalera->peldannos) escalera->peldannos = total;
  if (BaseEscalera *b = escalera->balizas)
    b->numBalizas =
        CalculaNumBalizasEscalera(escalera, b->numBalizasDado, b->separacionMaxima, b->balizasPorPeldanno);
}

// The height wins when both values are given. The stair's own step total and beacon count are left
// alone; PonDesnivelYPeldanosEscalera refreshes them.
void PonPeldanosODesnivelTramo(Escalera *escalera, int32_t tramo, double peldannos, double altura) {
  TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t || !EsTramoConPeldannos(t->tipo)) return;
  const double longitud = LongitudTramo(escalera, tramo);
  double desnivel = DesnivelTramo(escalera, tramo);
  const bool esPeldannos = t->tipo == TRAMO_PELDANNOS;
  if (altura != -1.0) {
    t->alturaFija = altura;
    int32_t c = 0;
    // A fixed count other than 0 is kept, and a free or zero one is worked out from the stair's
    // tread. For a ramp or a height of 0.0, c stays 0 and so do tread and riser.
    if (esPeldannos && altura != 0.0)
      c = t->peldannosFijos == -1 || t->peldannosFijos == 0 ? PeldannosPorHuella(longitud, escalera->huella)
                                                            : t->peldannosFijos;
    t->huella = Cociente(longitud, c);
    t->contrahuella = Cociente(t->alturaFija, c);
    if (esPeldannos) {
      if (c == 0 && t->alturaFija != -1.0) t->alturaFija = 0.0;
      if (c == 0 && t->peldannosFijos != -1) t->peldannosFijos = 0;
      // With a fixed count of 0 NumPeldanosTramo would go on answering 0, so a flight that gains
      // height fixes the new count. A count of -1 stays free.
      if (c != 0 && t->peldannosFijos == 0) t->peldannosFijos = c;
    }
  } else if (peldannos != -1.0) {
    t->peldannosFijos = static_cast<int32_t>(peldannos);
    // A section fixed at 0.0 would get steps with no riser. Freeing it for a moment lets
    // DesnivelTramo return its share by length, which then becomes the fixed height.
    if (peldannos != 0.0 && EsIgual(t->alturaFija, 0.0)) {
      t->alturaFija = -1.0;
      desnivel = DesnivelTramo(escalera, tramo);
      t->alturaFija = desnivel;
    }
    t->huella = Cociente(longitud, t->peldannosFijos);
    t->contrahuella = Cociente(desnivel, t->peldannosFijos);
    if (peldannos == 0.0 && t->alturaFija != -1.0) t->alturaFija = 0.0;
  }
}

// The fixed height survives a change between flight and ramp, while the step count starts afresh:
// free for a flight, 0 for a ramp.
int CambiaTipoTramo(Escalera *escalera, int32_t tramo, uint8_t tipo) {
  if (!escalera) return -1;
  TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t || t->tipo == tipo) return 0;
  if (t->tipo == TRAMO_RAMPA && tipo == TRAMO_PELDANNOS) {
    t->tipo = TRAMO_PELDANNOS;
    const double longitud = LongitudTramo(escalera, tramo);
    const int32_t c = PeldannosPorHuella(longitud, escalera->huella);
    t->huella = Cociente(longitud, c);
    t->contrahuella = Cociente(DesnivelTramo(escalera, tramo), c);
    t->peldannosFijos = -1;
  } else if (t->tipo == TRAMO_PELDANNOS && tipo == TRAMO_RAMPA) {
    t->tipo = TRAMO_RAMPA;
    t->peldannosFijos = 0;
    t->huella = t->contrahuella = 0.0;
  } else if ((t->tipo == TRAMO_UNION_RECTA && tipo == TRAMO_UNION_CURVA) ||
             (t->tipo == TRAMO_UNION_CURVA && tipo == TRAMO_UNION_RECTA)) {
    t->tipo = tipo;
  }
  return 0;
}

bool EsEscaleraSinPeldanos(const Escalera *escalera) {
  if (!escalera) return true;
  for (const TramoEscalera *t : Elementos<const TramoEscalera>(escalera->tramos))
    if (t->tipo == TRAMO_PELDANNOS) return false;
  return true;
}

bool EsDesnivelTramoFijo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  return t && EsTramoConPeldannos(t->tipo) && t->alturaFija != -1.0;
}

bool EsNumPeldanosTramoFijo(const Escalera *escalera, int32_t tramo) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  return t && EsTramoConPeldannos(t->tipo) && t->peldannosFijos != -1;
}

int32_t CuentaTramosDesnivelLibre(const Escalera *escalera) {
  int32_t n = 0;
  for (const TramoEscalera *t : Elementos<const TramoEscalera>(escalera ? escalera->tramos : nullptr))
    if (EsTramoConPeldannos(t->tipo) && t->alturaFija == -1.0) ++n;
  return n;
}

// --- Beacons ------------------------------------------------------------------------------------

double AnchoPeldano(const Escalera *escalera, int32_t tramo, int32_t k) {
  const TramoEscalera *t = ObtenTramoEscalera(escalera, tramo);
  if (!t || t->tipo != TRAMO_PELDANNOS) return -1.0;
  const std::vector<Punto> c = PuntosContornoTramo(escalera, tramo);
  if (c.size() < 4) return -1.0;
  const int32_t j = tramo / 2;
  const double a = AnguloEjeTramo(escalera, j);
  const Punto m0 = PuntoMedio(c[0], c[2]);
  // Step line k lies k treads along the axis from the middle of the start edge. It is cut with
  // both sides, which need not be parallel, so the width can change from step to step.
  const Punto mk{m0.x + k * t->huella * std::cos(a), m0.y + k * t->huella * std::sin(a)};
  const std::optional<Punto> p1 =
      CorteRectas(mk, a + PI_MEDIOS, c[0], AnguloSegmentoLado(j, escalera->lado1));
  const std::optional<Punto> p2 =
      CorteRectas(mk, a + PI_MEDIOS, c[2], AnguloSegmentoLado(j, escalera->lado2));
  if (!p1 || !p2) return -1.0;
  return DistanciaPuntos(&*p1, &*p2);
}

int32_t NumBalizasTramo(const Escalera *escalera, int32_t tramo, double separacion) {
  if (!(separacion > 0.0)) return -1;
  const int32_t c = NumPeldanosTramo(escalera, tramo);
  double n = 0;
  for (int32_t k = 0; k < c; ++k) {
    const double ancho = AnchoPeldano(escalera, tramo, k);
    if (ancho > 0.0) n += std::ceil(ancho / separacion);
  }
  return EnteroAcotado(n); // an absurd spacing (1e-300 m) gives an absurd count, not an overflow
}

int32_t CalculaNumBalizasEscalera(const Escalera *escalera, int32_t balizasPorEscalera,
                                  double separacionMaxima, int32_t balizasPorPeldanno) {
  if (!escalera) return -1;
  if (!EsIgual(separacionMaxima, -1.0)) {
    double n = 0;
    for (int32_t s = 0; s < NumTramosEscalera(escalera); ++s) {
      const int32_t b = NumBalizasTramo(escalera, s, separacionMaxima);
      if (b != -1) n += b;
    }
    return EnteroAcotado(n);
  }
  if (balizasPorPeldanno != -1)
    return EnteroAcotado(static_cast<double>(escalera->peldannos) * balizasPorPeldanno);
  return balizasPorEscalera;
}

namespace {

// Every step width of every flight, in order.
std::vector<double> AnchosPeldannos(const Escalera *e) {
  std::vector<double> anchos;
  for (int32_t s = 0; s < NumTramosEscalera(e); ++s)
    for (int32_t k = 0, c = NumPeldanosTramo(e, s); k < c; ++k) anchos.push_back(AnchoPeldano(e, s, k));
  return anchos;
}

// Beacons stand between gaps no wider than the spacing, one fewer than the gaps: 1.2 m at 0.5 m
// needs 3 gaps, so 2 beacons.
int32_t HuecosPorAncho(double ancho, double separacion) {
  if (!(separacion > 0.0)) return -1;
  const int32_t huecos = EnteroAcotado(std::ceil(ancho / separacion));
  // Taking 1 from INT32_MIN would overflow, so that value is returned as it is.
  return huecos == INT32_MIN ? huecos : huecos - 1;
}

} // namespace

int32_t NumBalizasPorPeldano(const Escalera *escalera) {
  const BaseEscalera *b = escalera ? escalera->balizas : nullptr;
  if (!b) return -1;
  if (b->balizasPorPeldanno != -1) return b->balizasPorPeldanno;
  if (b->numBalizasDado != -1) {
    int32_t total = 0;
    for (int32_t s = 0; s < NumTramosEscalera(escalera); ++s)
      total += std::max(0, NumPeldanosTramo(escalera, s));
    // A stair without steps has no beacons per step.
    if (total == 0) return -1;
    // The division is done in double and rounded up: 25 beacons on 10 steps give 3 per step.
    return static_cast<int32_t>(std::ceil(static_cast<double>(b->numBalizas) / total));
  }
  if (escalera->ancho != -1.0) return HuecosPorAncho(escalera->ancho, b->separacionMaxima);
  const std::vector<double> anchos = AnchosPeldannos(escalera);
  if (anchos.empty()) return -1;
  // One answer has to fit the whole stair. At a spacing of 0.5 m, widths of 1.2 m and 1.6 m are
  // accepted, while 1.2 m and 1.8 m give -1.
  for (const double w : anchos)
    if (w != anchos.front() && std::fabs(anchos.front() - w) >= b->separacionMaxima) return -1;
  return HuecosPorAncho(anchos.front(), b->separacionMaxima);
}

double DistanciaEntreBalizas(const Escalera *escalera) {
  const BaseEscalera *b = escalera ? escalera->balizas : nullptr;
  if (!b) return -1.0;
  if (b->separacionMaxima != -1.0) return b->separacionMaxima;
  const int32_t n = NumBalizasPorPeldano(escalera);
  if (n == -1) return -1.0;
  double ancho = escalera->ancho;
  // Without a stair width the widest step stands in for it.
  if (ancho == -1.0)
    for (const double w : AnchosPeldannos(escalera)) ancho = std::max(ancho, w);
  if (ancho < 0.0) return -1.0;
  // n beacons leave n + 1 gaps: 2 beacons on 1.2 m are 0.4 m apart. An n of -1, which would make
  // the divisor zero, has already returned.
  return ancho / (n + 1);
}

int PonReferenciaBalizas(Escalera *escalera, const char *codigo, const char *referencia) {
  if (!escalera || !escalera->balizas || !referencia) return REFERENCIA_BALIZAS_ARGUMENTOS;
  const int32_t tipo = ObtenTipoReferencia(codigo, referencia);
  // The type is looked up before the layout is touched, so an unknown reference leaves the old one
  // in place.
  if (tipo == -1) return REFERENCIA_BALIZAS_DESCONOCIDA;
  BaseEscalera *b = escalera->balizas;
  b->tipoProducto = static_cast<uint8_t>(tipo);
  b->referencia = std::string(referencia);
  b->codigo = codigo ? std::optional<std::string>(codigo) : std::nullopt;
  return REFERENCIA_BALIZAS_OK;
}

int QuitaBalizamientoEscalera(Escalera *escalera) {
  if (!escalera) return 1;
  (void)LiberaBaseEscalera(escalera->balizas); // always 0
  // The other functions take a null pointer as no layout; without this line they would read freed
  // memory.
  escalera->balizas = nullptr;
  return 0;
}

int ObtenReferenciaBalizas(const Escalera *escalera, std::optional<std::string> *codigo,
                           std::optional<std::string> *referencia) {
  if (!escalera) return -2;
  const BaseEscalera *b = escalera->balizas;
  if (referencia) *referencia = b ? b->referencia : std::nullopt;
  if (codigo && b && b->codigo) *codigo = b->codigo;
  return 0;
}

int32_t CuentaBalizasReferenciaPlano(const char *idPlano, const char *codigo, const char *referencia) {
  if (!codigo && !referencia) return -1;
  Plano *plano = nullptr;
  const int leido = ObtenPlanoPorId(idPlano, &plano);
  if (leido == PLANO_POR_ID_FALLO || !plano) return 0;
  int32_t total = 0;
  for (const Escalera *e : Elementos<const Escalera>(plano->escaleras)) {
    const BaseEscalera *b = e->balizas;
    if (!b) continue;
    const bool es = codigo ? b->codigo && IgualSinMayusculas(*b->codigo, codigo)
                           : !b->codigo && b->referencia && IgualSinMayusculas(*b->referencia, referencia);
    if (es) total += b->numBalizas;
  }
  // The status tells who releases the plan: one read for this call is freed here, after the last
  // use of its stairs, and any other is left alone.
  if (leido == PLANO_POR_ID_LEIDO) LiberaPlano(plano);
  return total;
}
