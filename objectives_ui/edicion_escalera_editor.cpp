/*
 * Applies what the user types in the stair editor to the stair being edited, and swaps an accepted
 * stair into the current plan. Typed text has its decimal commas turned into dots and is read and
 * bounded. Where a value contradicts the stair's total height, a Yes/No/Cancel question comes
 * before the stair is touched. Accepted section values are followed by a recalculation of the
 * sections and then by the step and beacon counts, which depend on them. In the beacon layout, -1
 * marks a rule field as not given, and the validating, applying and display code all rely on that.
 * The final exchange works on a copy and inserts it before the replaced stair is removed.
 */
#include "objectives_ui/edicion_escalera_editor.h"

#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/texto_nombrado.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/formato.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <strings.h>

namespace {

constexpr const char *kTitulo = "ORBEL";

// Works on its own copy and turns each comma into a dot: "1,25" becomes "1.25". Thousands
// separators are not removed, so "1.234,5" becomes "1.234.5".
std::string ConPunto(std::string texto) {
  std::replace(texto.begin(), texto.end(), ',', '.');
  return texto;
}

// The largest count of beacons a layout's rule may be given (per step or on the whole stair).
constexpr double kBalizasMaximas = 1000.0;
// The smallest spacing of beacons a layout may be given: the plan's own resolution, 1 cm (a step
// 10 m wide then takes kBalizasMaximas); a spacing of 1e-300 m would give 2,147,483,647 beacons.
constexpr double kSeparacionMinimaBalizas = 0.01;

void MuestraValorIncorrecto(HVentana propietario) {
  (void)MuestraCajaMensaje(propietario,
                           TextoNombrado("ESC_VALOR_POSITIVO", "Valor incorrecto.\nTiene que ser un valor numérico y positivo."),
                           kTitulo, MB_ICONEXCLAMATION | MB_OK); // only OK
}

// The format must consume only doubles, at most two and in this order; a %d here would be
// undefined behaviour, and a translated text has to keep the same conversions. With a single
// conversion, `b` is ignored. Results longer than 511 characters are cut.
std::string Formato(const char *formato, double a, double b = 0.0) {
  char texto[512];
  std::snprintf(texto, sizeof texto, formato, a, b);
  return texto;
}

// Sections count from 0 here but from 1 in the list, hence the +1. A negative index, such as the
// -1 that stands for the whole stair elsewhere, gives null, as does a stair without a list.
TramoEscalera *Tramo(Escalera *escalera, int32_t tramo) {
  return escalera && escalera->tramos && tramo >= 0
             ? static_cast<TramoEscalera *>(ListaObtenElemento(escalera->tramos, tramo + 1))
             : nullptr;
}

// The cast only reuses the lookup above; the result is const again, so callers with a const stair
// cannot write through it.
const TramoEscalera *Tramo(const Escalera *escalera, int32_t tramo) {
  return Tramo(const_cast<Escalera *>(escalera), tramo);
}

int32_t NumTramos(const Escalera *escalera) {
  return escalera && escalera->tramos ? ListaObtenNumElementos(escalera->tramos) : 0;
}

// The sum of the fixed heights of every flight and ramp.
double SumaDesnivelesFijos(const Escalera *escalera) {
  return SumaDesnivelesFijosTipo(escalera, TRAMO_PELDANNOS) + SumaDesnivelesFijosTipo(escalera, TRAMO_RAMPA);
}

// Yes, No or Cancel to a question about the stair's total height.
int Pregunta(HVentana propietario, const std::string &texto) {
  return MuestraCajaMensaje(propietario, texto, kTitulo, MB_ICONEXCLAMATION | MB_YESNOCANCEL);
}

// A null reference gives false, so a product that was not found counts as foreign to the working
// catalogue. Letter case in the catalogue name does not matter.
bool EsDeCatalogoTrabajo(const ReferenciaCatalogo *referencia) {
  const char *trabajo = ObtenNombreCatalogoTrabajo();
  return referencia && trabajo && strcasecmp(referencia->Catalogo.c_str(), trabajo) == 0;
}

} // namespace

// --- Typed values -------------------------------------------------------------------------------

int32_t MaxPeldannosEscalera(const Escalera *escalera, int32_t tramo) {
  // The small allowance before the floor matters even for short axes: 0.3 / 0.1 computes as
  // 2.9999999999999996, which would floor to 2 steps instead of 3.
  const double longitud = tramo < 0 ? LongitudTramosEscalera(escalera) : LongitudTramo(escalera, tramo);
  // (A length of exactly so many treads, computed a hair short, still holds them.)
  const double maximo = std::floor(longitud / kHuellaMinimaEscalera + 1e-9);
  // Written as a negated comparison so that a NaN also ends up as 1. The next line compares in
  // double before casting, because converting a double outside the int32_t range is undefined.
  if (!(maximo >= 1.0)) return 1;
  return maximo < static_cast<double>(INT32_MAX) ? static_cast<int32_t>(maximo) : INT32_MAX;
}

std::optional<int32_t> LeePeldannosTecleados(HVentana propietario, const Escalera *escalera, int32_t tramo,
                                             const std::string &texto) {
  const std::optional<double> v = LeeNumeroDecimal(texto);
  // The sign is tested before the fraction is dropped, so -0.5 is refused instead of becoming 0.
  if (!v || *v < 0.0) {
    MuestraValorIncorrecto(propietario);
    return std::nullopt;
  }
  const int32_t maximo = MaxPeldannosEscalera(escalera, tramo);
  // Compared as doubles, so a huge number is refused without ever being cast. With a maximum of 7,
  // the text "7.9" passes as 7 and "8" does not.
  if (std::trunc(*v) > static_cast<double>(maximo)) {
    (void)MuestraCajaMensaje(propietario,
                             FormateaC(TextoNombrado("ESC_PELDANOS_MAXIMO",
                                                     "Valor incorrecto.\nEl número máximo de peldaños es "
                                                     "%d\n(huella mínima de %.2lf m)."),
                                       maximo, kHuellaMinimaEscalera),
                             kTitulo, MB_ICONEXCLAMATION | MB_OK); // only OK
    return std::nullopt;
  }
  return static_cast<int32_t>(std::trunc(*v));
}

// The message is shown here, so a caller that gets nullopt just keeps its edit open and must not
// show another one.
std::optional<double> LeeDesnivelTecleado(HVentana propietario, const std::string &texto) {
  const std::optional<double> v = LeeNumeroCampo(texto, 0.0, kValorTecleadoMaximo);
  if (!v) MuestraValorIncorrecto(propietario);
  return v;
}

// --- Sections grid ------------------------------------------------------------------------------

bool EsCeldaEditableTramo(const Escalera *escalera, int32_t tramo, int columna) {
  // Wider than what AplicaValorCelda takes: columns 2 and 7 can be editable here, but that
  // function handles only the step and height columns and answers Cancelado for the rest.
  const TramoEscalera *t = Tramo(escalera, tramo);
  if (!t) return false;
  switch (t->tipo) {
  case TRAMO_PELDANNOS: return columna == 2 || columna == kColumnaPeldannos || columna == kColumnaDesnivel;
  case TRAMO_RAMPA: return columna == 2 || columna == kColumnaDesnivel;
  case TRAMO_UNION_RECTA:
  case TRAMO_UNION_CURVA: return columna == 7;
  default: return false;
  }
}

// The beacon count is a derived value: it is recomputed from the three stored rule fields, which
// stay as they are. Negative step counts of a section add 0 instead of lowering the total.
void RecuentaPeldannosYBalizas(Escalera *escalera) {
  if (!escalera) return;
  int32_t peldannos = 0;
  for (int32_t i = 0; i < NumTramos(escalera); ++i)
    peldannos += std::max<int32_t>(0, NumPeldanosTramo(escalera, i));
  escalera->peldannos = peldannos;
  if (BaseEscalera *b = escalera->balizas)
    b->numBalizas =
        CalculaNumBalizasEscalera(escalera, b->numBalizasDado, b->separacionMaxima, b->balizasPorPeldanno);
}

ResultadoValorCelda AplicaValorCelda(HVentana propietario, Escalera *escalera, int32_t tramo, int columna,
                                     const std::string &texto) {
  TramoEscalera *s = Tramo(escalera, tramo);
  // A missing section or a column without numeric validation ends as Cancelado, with no message
  // and nothing written.
  if (!s || (columna != kColumnaPeldannos && columna != kColumnaDesnivel))
    return ResultadoValorCelda::Cancelado;
  const std::string t = ConPunto(texto);
  // The typed value, read once: a height, or a step count bounded by the section's length.
  double leido = 0.0;
  // An empty text skips the reading altogether: it means "free this value", not zero. Later steps
  // therefore test the text again, because `leido` is 0.0 in both cases.
  if (!t.empty()) {
    std::optional<double> v;
    if (columna == kColumnaDesnivel)
      v = LeeDesnivelTecleado(propietario, t);
    else if (const std::optional<int32_t> k = LeePeldannosTecleados(propietario, escalera, tramo, t))
      v = *k;
    // The reader has already told the user what was wrong, and the stair has not been touched yet.
    if (!v) return ResultadoValorCelda::Sigue;
    leido = *v;
  }
  ResultadoValorCelda resultado = ResultadoValorCelda::Aplicado;
  const double total = escalera->altura;
  if (columna == kColumnaDesnivel) {
    if (t.empty()) {
      s->alturaFija = -1.0;
    } else {
      // The section's own old height has to leave the sum or it would count twice. Example: total
      // 3.0, fixed flights of 1.0 and 0.8, and the 0.8 retyped as 2.5: the others give 1.8 - 0.8 =
      // 1.0 and the new total would be 3.5.
      double fijos = SumaDesnivelesFijos(escalera);
      const bool propioFijo = EsTramoConPeldannos(s->tipo) && EsDesnivelTramoFijo(escalera, tramo);
      if (propioFijo) fijos -= s->alturaFija;
      const double v = leido;
      const double nuevoTotal = fijos + v;
      // A smaller sum is a problem only when no other section can take up the remainder: none is
      // free, or the single free one is the section being fixed now. EsIgual keeps a mere rounding
      // difference from raising either question.
      const int32_t libres = CuentaTramosDesnivelLibre(escalera);
      const char *pregunta = nullptr;
      if (nuevoTotal > total && !EsIgual(nuevoTotal, total))
        pregunta = TextoNombrado("ESC_DESNIVEL_MAXIMO_TRAMO",
                                 "Valor incorrecto.\nDesnivel máx. posible para el tramo es: %.3lf\nPara poder asignar el "
                                 "desnivel indicado al tramo el desnivel de la escalera se modificará a: %.3lf\n ¿Desea "
                                 "ajustar el desnivel de la escalera?");
      else if ((libres == 0 || (libres == 1 && !propioFijo)) && nuevoTotal < total &&
               !EsIgual(nuevoTotal, total))
        pregunta = TextoNombrado("ESC_DESNIVEL_UNICO_TRAMO",
                                 "Valor incorrecto.\nÚnico Desnivel posible para el tramo es: %.3lf\nPara poder asignar el "
                                 "desnivel indicado al tramo el desnivel de la escalera se modificará a: %.3lf\n ¿Desea "
                                 "ajustar el desnivel de la escalera?");
      if (pregunta) {
        // The two numbers shown are the height left for this section and the total that the typed
        // value would need. With a total of 3.0, others of 1.0 and 2.5 typed, they are 2.000 and
        // 3.500.
        switch (Pregunta(propietario, Formato(pregunta, total - fijos, nuevoTotal))) {
        case IDYES:
          // Stored before the total changes, so that the call below already sees the section's new
          // fixed height. Nothing has been written before this point, so No and Cancel leave the
          // stair intact.
          s->alturaFija = v;
          PonDesnivelYPeldanosEscalera(escalera, nuevoTotal, -1);
          resultado = ResultadoValorCelda::AplicadoTrasPregunta;
          break;
        case IDNO: return ResultadoValorCelda::Sigue;
        default: return ResultadoValorCelda::Cancelado;
        }
      }
    }
  } else if (t.empty()) {
    s->peldannosFijos = -1;
  } else {
    const auto k = static_cast<int32_t>(leido);
    const double fijos = SumaDesnivelesFijos(escalera);
    // When the fixed heights already add up to the total, there is no spare height to give to a
    // section or to absorb what one leaves. Only then can a change between zero and some steps
    // alter the total.
    const bool alturaTodaFija = EsIgual(total, fijos);
    const bool conPeldannos = NumPeldanosTramo(escalera, tramo) != 0;
    std::optional<double> nuevoTotal;
    if (k == 0 && conPeldannos && alturaTodaFija) {
      // The flight loses its height.
      nuevoTotal = EsDesnivelTramoFijo(escalera, tramo) ? total - s->alturaFija : total;
    } else if (k != 0 && !conPeldannos && alturaTodaFija) {
      // The section needs a height of its own, in proportion to its length.
      const double longitud = LongitudTramo(escalera, tramo);
      // Example: a total of 3.0 and a section 2 m long out of 8 m give 3.0 + 2 * 3.0 / 8 = 3.75. A
      // zero total length keeps the total as it is instead of dividing by it.
      const double longitudTotal = LongitudTramosEscalera(escalera);
      nuevoTotal = longitudTotal > 0.0 ? total + longitud * total / longitudTotal : total;
    }
    // Without a proposed total there is no question, and the typed count goes straight to the
    // common step below.
    if (nuevoTotal) {
      const std::string pregunta =
          Formato(TextoNombrado("ESC_DESNIVEL_SERA", "El desnivel de la escalera será: %.3lf.\n¿Continuar?"), *nuevoTotal);
      switch (Pregunta(propietario, pregunta)) {
      case IDYES:
        s->peldannosFijos = k;
        PonDesnivelYPeldanosEscalera(escalera, *nuevoTotal, -1);
        resultado = k == 0 ? ResultadoValorCelda::AplicadoTrasPregunta : ResultadoValorCelda::Aplicado;
        break;
      case IDNO: return ResultadoValorCelda::Sigue;
      default: return ResultadoValorCelda::Cancelado;
      }
    }
  }
  // Apply.
  double peldannos = -1.0;
  // -1.0 means "not given". At most one of the two is filled in, and both stay at -1.0 when the
  // value was freed. The accepted questions above also pass through here.
  double altura = -1.0;
  if (columna == kColumnaPeldannos && !t.empty()) peldannos = leido;
  if (columna == kColumnaDesnivel && !t.empty()) altura = leido;
  PonPeldanosODesnivelTramo(escalera, tramo, peldannos, altura);
  // A freed value is worked out again from the stair's tread, as for every other section (the
  // section would otherwise keep the tread of the value just freed).
  for (int32_t i = 0; i < NumTramos(escalera); ++i)
    if (i != tramo || t.empty()) RecalculaTramo(escalera, i);
  // Runs after the recalculation loop, so the totals are added up from the sections as they now
  // stand.
  RecuentaPeldannosYBalizas(escalera);
  return resultado;
}

// --- Beacon layout ------------------------------------------------------------------------------

ReglaBalizas ReglaActivaBalizas(const BaseEscalera &base) {
  // Spacing wins over beacons per step, and the count for the whole stair is what remains when
  // both are -1. The exact comparison with -1.0 works because that very literal is stored for "not
  // given".
  if (base.separacionMaxima != -1.0) return ReglaBalizas::Distancia;
  if (base.balizasPorPeldanno != -1) return ReglaBalizas::PorPeldanno;
  return ReglaBalizas::EnEscalera;
}

int ValidaBalizamiento(HVentana propietario, ReglaBalizas regla, const std::string &texto, bool modificado) {
  const std::string t = ConPunto(texto);
  if (t.empty()) return BALIZAMIENTO_VALIDO;
  // Counts are checked even when the text was not modified, whereas a spacing is refused only if
  // the user changed it. An untouched spacing that does not read therefore passes as valid, and
  // AplicaBalizamiento has to cope with it.
  if (regla != ReglaBalizas::Distancia) {
    if (LeeNumeroCampo(t, 0.0, kBalizasMaximas)) return BALIZAMIENTO_VALIDO;
    (void)MuestraCajaMensaje(propietario, TextoNombrado("ESC_VALOR_POSITIVO", "Valor incorrecto.\nTiene que ser un valor numérico y positivo."),
                             TextoCadena(21), MB_ICONEXCLAMATION | MB_OK); // only OK
    return BALIZAMIENTO_NUMERO_INVALIDO;
  }
  const std::optional<double> separacion = LeeNumeroCampo(t, kSeparacionMinimaBalizas, kValorTecleadoMaximo);
  if (!modificado || separacion) return BALIZAMIENTO_VALIDO;
  (void)MuestraCajaMensaje(propietario, TextoNombrado("ESC_VALOR_MAYOR_QUE_0", "Valor incorrecto.\nTiene que ser un valor numérico mayor que 0."),
                           TextoCadena(21), MB_ICONEXCLAMATION | MB_OK); // only OK
  return BALIZAMIENTO_DISTANCIA_INVALIDA;
}

int AplicaBalizamiento(HVentana propietario, Escalera *escalera, ReglaBalizas regla, const std::string &texto,
                       bool modificado) {
  const int valido = ValidaBalizamiento(propietario, regla, texto, modificado);
  if (valido != BALIZAMIENTO_VALIDO) return valido;
  const std::string t = ConPunto(texto);
  BaseEscalera *b = escalera ? escalera->balizas : nullptr;
  if (t.empty() || !b) return BALIZAMIENTO_VALIDO;
  // Read with a lower limit of 0 because the same line serves the three rules; the spacing's own
  // minimum is tested in its case.
  const std::optional<double> leido = LeeNumeroCampo(t, 0.0, kValorTecleadoMaximo);
  if (!leido) return BALIZAMIENTO_VALIDO; // an unmodified spacing that does not read: nothing changes
  const double v = *leido;
  // Each case writes the three rule fields together, with one given and the other two at -1.
  // Leaving an old one set could make ReglaActivaBalizas pick the wrong rule, since spacing takes
  // precedence.
  switch (regla) {
  case ReglaBalizas::Distancia:
    if (v >= kSeparacionMinimaBalizas) { // an unmodified spacing below it changes nothing
      b->numBalizas = CalculaNumBalizasEscalera(escalera, -1, v, -1);
      b->separacionMaxima = v;
      b->numBalizasDado = -1;
      b->balizasPorPeldanno = -1;
    }
    break;
  case ReglaBalizas::PorPeldanno: {
    const auto n = EnteroAcotado(RedondeaEntero(v));
    b->numBalizas = CalculaNumBalizasEscalera(escalera, -1, -1.0, n);
    b->separacionMaxima = -1.0;
    b->numBalizasDado = -1;
    b->balizasPorPeldanno = n;
    break;
  }
  case ReglaBalizas::EnEscalera: {
    const auto n = EnteroAcotado(RedondeaEntero(v));
    b->numBalizas = CalculaNumBalizasEscalera(escalera, n, -1.0, -1);
    b->separacionMaxima = -1.0;
    // Stores the count that the calculation returned, not the typed one, so the given count and
    // the shown count agree.
    b->numBalizasDado = b->numBalizas;
    b->balizasPorPeldanno = -1;
    break;
  }
  }
  return BALIZAMIENTO_VALIDO;
}

int EligeReferenciaBalizas(Escalera *escalera, const char *codigo, const char *referencia) {
  if (!escalera) return ELIGE_BALIZAS_REFERENCIA;
  // Remembered so that a failed reference removes only a layout created here; one that already
  // existed is never taken away.
  const bool nueva = escalera->balizas == nullptr;
  if (nueva && !(escalera->balizas = CreaBaseEscalera())) return ELIGE_BALIZAS_SIN_MEMORIA;
  if (PonReferenciaBalizas(escalera, codigo, referencia) != REFERENCIA_BALIZAS_OK) {
    if (nueva) (void)QuitaBalizamientoEscalera(escalera); // the stair had no layout before: always 0
    return ELIGE_BALIZAS_REFERENCIA;
  }
  // The starting rule is one beacon per step, with the other two fields at -1. For an existing
  // layout this block is skipped, so changing the product does not reset the user's rule.
  if (nueva) {
    BaseEscalera *b = escalera->balizas;
    b->numBalizas = CalculaNumBalizasEscalera(escalera, -1, -1.0, 1);
    b->separacionMaxima = -1.0;
    b->numBalizasDado = -1;
    b->balizasPorPeldanno = 1;
  }
  return ELIGE_BALIZAS_OK;
}

ValoresPaginaBalizamiento CalculaPaginaBalizamiento(const Escalera *escalera) {
  ValoresPaginaBalizamiento p;
  // Set before the early return, so a stair without a layout also shows the text for an
  // unavailable price.
  p.precio = TextoCadena(259);
  const BaseEscalera *b = escalera ? escalera->balizas : nullptr;
  if (!b) return p;
  p.conBalizas = true;
  p.regla = ReglaActivaBalizas(*b);
  p.referencia = b->referencia.value_or("");
  // Local copies go into the lookup, so whatever it does with its arguments cannot alter the
  // stair's layout.
  std::optional<std::string> codigo = b->codigo;
  std::optional<std::string> nombre = b->referencia;
  const ReferenciaCatalogo *ref = BuscaReferencia(codigo, nombre);
  p.referenciaEncontrada = ref != nullptr;
  // Also true when the reference was not found at all; `referenciaEncontrada` tells the two cases
  // apart.
  p.deOtroCatalogo = !EsDeCatalogoTrabajo(ref);
  p.tipoProducto = ref ? ref->TipoDpOrbel : -1;
  if (p.regla == ReglaBalizas::Distancia) {
    p.distancia = Formato("%.3lf", b->separacionMaxima);
  } else {
    // Under the other rules the spacing is a result, not an input, and -1.0 from the calculation
    // is shown as dashes.
    const double d = DistanciaEntreBalizas(escalera);
    p.distancia = d == -1.0 ? "--" : Formato("%.3lf", d);
  }
  const int32_t porPeldanno = NumBalizasPorPeldano(escalera);
  p.porPeldanno =
      porPeldanno != -1 ? std::to_string(porPeldanno) : (p.regla == ReglaBalizas::Distancia ? "---" : "--");
  p.enEscalera = std::to_string(b->numBalizas);
  // The price needs a catalogue with prices and a product found in the working catalogue;
  // otherwise the text set at the start stays. It is the price of the whole layout: 24 beacons at
  // 12.5 make 300, written with the catalogue's decimals and currency symbol.
  if (TienePreciosCatalogo() && ref && !p.deOtroCatalogo) {
    char texto[128];
    const std::string moneda = SimboloMoneda(ObtenMonedaCatalogo() ? ObtenMonedaCatalogo() : "");
    std::snprintf(texto, sizeof texto, "%.*lf %s", static_cast<int>(ObtenDecimalesCatalogo()),
                  b->numBalizas * ref->PrecioReferencia, moneda.c_str());
    p.precio = texto;
    p.precioDisponible = true;
  }
  return p;
}

// --- Schematic frame ----------------------------------------------------------------------------

GeometriaEsquemaEscalera CalculaGeometriaEsquemaEscalera(int ancho, int alto) {
  // Eight steps fill what the margins leave, and integer division drops the remainder. For 510 x
  // 310: w = 320 / 8 = 40, h = 240 / 8 = 30, y0 = 290, xd = 80 + 320 + 55 = 455, xr = 60 and yt =
  // 290 - 240 - 15 = 35. A box under 198 wide or 78 high gives a step size of 0 or less.
  GeometriaEsquemaEscalera g;
  g.w = (ancho - 110 - 80) / 8;
  g.h = (alto - 50 - 20) / 8;
  g.x0 = 80;
  g.y0 = alto - 20;
  g.xd = g.x0 + 8 * g.w + 55;
  g.xr = g.x0 - g.w / 2;
  g.yt = g.y0 - 8 * g.h - g.h / 2;
  return g;
}

// --- Editor exchange ----------------------------------------------------------------------------

namespace {

// `signo` is +1 or -1 and multiplies the layout's whole beacon count. Without a layout or a
// database module nothing is counted.
void SumaBalizasUtilizadas(const Escalera *escalera, int32_t signo) {
  const BaseEscalera *b = escalera ? escalera->balizas : nullptr;
  if (!b || !ModuloDatosOLEDB) return;
  // A counter the database could not change is set right when the project's counters are
  // recounted; the stair is replaced all the same.
  (void)ModuloDatosOLEDB->SumaUtilizados(b->codigo ? b->codigo->c_str() : nullptr,
                                         b->referencia ? b->referencia->c_str() : nullptr,
                                         signo * b->numBalizas);
}

} // namespace

// On success, an original found in the plan's list has been freed, so the caller must drop its
// pointer and use the returned one. An original outside the list remains the caller's to free.
Escalera *ReponEscaleraEditada(Escalera *original, const Escalera *editada) {
  Plano *plano = ObtenPlanoActual();
  if (!plano || !editada) return nullptr;
  Escalera *copia = CopiaEscalera(editada);
  if (!copia) return nullptr;
  if (!plano->escaleras && !(plano->escaleras = CreaListaEscaleras())) {
    (void)LiberaEscalera(copia); // always 0
    return nullptr;
  }
  // Both roles are read now because they belong to the original, which is later taken out of the
  // selection and may be freed.
  const bool eraActual = EsEscaleraActual(original);
  const bool eraSeleccionada = EsEscaleraSeleccionada(original);
  // The copy takes the replaced stair's place in the list.
  Lista *lista = plano->escaleras;
  // Counted from 1, as the list does; 0 means the original is not in the plan.
  int32_t posicion = 0;
  int32_t i = 0;
  for (void *e = ListaRebobina(lista); e; e = ListaObtenSiguiente(lista)) {
    ++i;
    if (e == original) {
      posicion = i;
      break;
    }
  }
  // The copy goes in right after the stair it replaces, before that one leaves, so that a failed
  // insertion leaves the plan as it was.
  int insertada = LISTA_OK;
  // An empty list has no current element to insert after, so the copy is simply appended.
  if (ListaObtenNumElementos(lista) == 0)
    insertada = ListaAnnade(lista, copia);
  else {
    if (posicion > 0) (void)ListaObtenElemento(lista, posicion); // the cursor on the replaced stair
    insertada = ListaInsertaTrasActual(lista, copia);
  }
  if (insertada != LISTA_OK) {
    (void)LiberaEscalera(copia); // always 0
    return nullptr;
  }
  // The call toggles, so it runs only if the stair was selected: once here to take the original
  // out, and once below to put the copy in.
  if (eraSeleccionada) (void)CambiaSeleccionEscalera(original); // it was in the selection: now out
  if (posicion > 0) {
    (void)ListaBorraElemento(lista, original);
    // Must come before the original is freed, because it reads that stair's layout. With 20
    // beacons before and 24 after of the same reference, the two calls add 4 in total.
    SumaBalizasUtilizadas(original, -1);
    if (eraActual) OlvidaEscaleraActual();
    (void)LiberaEscalera(original); // always 0
  }
  SumaBalizasUtilizadas(copia, +1);
  if (eraActual) PonEscaleraActual(copia);
  if (eraSeleccionada) (void)CambiaSeleccionEscalera(copia);
  (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the edit
  // Both grids are invalidated before the point illuminances are worked out again, because the
  // stair they were based on has been replaced.
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)CalculaIluminanciaPuntos(); // points without a calculation area keep -1.0
  return copia;
}
