#include "core/comprobar_valores.h"

#include <cmath>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>

bool EsIgual(double a, double b) { return std::fabs(a - b) < TOLERANCIA; }

bool EsMenorOIgual(double a, double b) { return a < b || EsIgual(a, b); }

bool EsMayorOIgual(double a, double b) { return a > b || EsIgual(a, b); }

double NormalizaAngulo(double angulo) {
  if (EsMayorOIgual(std::fabs(angulo), DOS_PI)) {
    // fmod keeps the sign of the angle: the whole turns go towards zero.
    angulo = std::fmod(angulo, DOS_PI);
    // A remainder within the tolerance of a whole turn loses (or gains) one more.
    if (EsMayorOIgual(std::fabs(angulo), DOS_PI)) angulo += angulo > 0 ? -DOS_PI : DOS_PI;
  }
  if (EsIgual(angulo, 0)) angulo = 0;
  if (angulo < 0) angulo += DOS_PI;
  return angulo;
}

int ObtenCuadranteAngulo(double angulo) {
  const double a = NormalizaAngulo(angulo);
  if (EsMayorOIgual(a, 0) && EsMenorOIgual(a, PI_MEDIOS)) return 1;
  if (a > PI_MEDIOS && EsMenorOIgual(a, PI)) return 2;
  if (a > PI && EsMenorOIgual(a, TRES_PI_MEDIOS)) return 3;
  return 4;
}

namespace {

// The value a "%lf" scan would convert at the start of the text, read in the C locale whatever
// the process locale is (strtod_l skips leading blanks and stops at the first character it
// cannot use, as the scan does).
std::optional<double> LeeValorInicial(const char *texto) {
  if (!texto) return std::nullopt;
  static const locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char *fin = nullptr;
  const double valor = strtod_l(texto, &fin, localeC);
  if (fin == texto) return std::nullopt;
  return valor;
}

} // namespace

bool EsValorNumerico(const char *texto) { return LeeValorInicial(texto).has_value(); }

bool EsValorPositivo(const char *texto) {
  auto v = LeeValorInicial(texto);
  return v && *v > 0;
}

bool EsValorNoNegativo(const char *texto) {
  auto v = LeeValorInicial(texto);
  return v && *v >= 0;
}
