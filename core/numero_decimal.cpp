/*
 * Turns typed text into numbers in two stages: a hand-written scan settles whether the form is
 * allowed, and then the C library converts it. The field readers add their range checks to that
 * result, so a refusal at any stage ends as nullopt.
 */
#include "core/numero_decimal.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool EsEspacioNumero(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<double> LeeNumeroDecimal(std::string_view texto) {
  size_t ini = 0, fin = texto.size();
  while (ini < fin && EsEspacioNumero(texto[ini])) ++ini;
  while (fin > ini && EsEspacioNumero(texto[fin - 1])) --fin;
  std::string numero(texto.substr(ini, fin - ini));
  for (char &c : numero)
    if (c == ',') c = '.';

  // Only the plain decimal form passes to the conversion.
  size_t i = 0;
  const size_t n = numero.size();
  if (i < n && (numero[i] == '+' || numero[i] == '-')) ++i;
  size_t digitos = 0;
  while (i < n && EsDigito(numero[i])) ++i, ++digitos;
  // Digits on both sides share one count, so ".5" and "5," pass while a lone "." fails.
  if (i < n && numero[i] == '.') {
    ++i;
    while (i < n && EsDigito(numero[i])) ++i, ++digitos;
  }
  if (digitos == 0) return std::nullopt;
  if (i < n && (numero[i] == 'e' || numero[i] == 'E')) {
    ++i;
    if (i < n && (numero[i] == '+' || numero[i] == '-')) ++i;
    size_t digitosExponente = 0;
    while (i < n && EsDigito(numero[i])) ++i, ++digitosExponente;
    if (digitosExponente == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  // Fixes '.' as the decimal point whatever locale the process runs in; created once and kept.
  static const locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char *finLectura = nullptr;
  const double valor = strtod_l(numero.c_str(), &finLectura, localeC);
  // "1e999" has a valid form but converts to infinity, so it is refused here.
  if (finLectura != numero.c_str() + numero.size() || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

std::optional<double> LeeNumeroCampo(std::string_view texto, double minimo, double maximo) {
  const std::optional<double> v = LeeNumeroDecimal(texto);
  if (!v || !(*v >= minimo && *v <= maximo)) return std::nullopt;
  return *v == 0.0 ? 0.0 : *v; // no "-0"
}

std::optional<int32_t> LeeEnteroCampo(std::string_view texto, int32_t minimo, int32_t maximo) {
  const std::optional<double> v = LeeNumeroDecimal(texto);
  if (!v) return std::nullopt;
  // Truncating before the range check lets 10.9 pass as 10 when maximo is 10.
  const double entero = std::trunc(*v);
  if (!(entero >= static_cast<double>(minimo) && entero <= static_cast<double>(maximo))) return std::nullopt;
  return static_cast<int32_t>(entero);
}
