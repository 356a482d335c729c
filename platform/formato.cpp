/*
 * Formats and parses numbers, and sums up the arguments that a printf pattern takes. The variadic
 * formatter hands its arguments to the va_list one; the fixed-decimals formatter does its own
 * rounding first and then uses the variadic one only to print. The code that formats, or that
 * reads doubles, holds a guard that puts the calling thread in the C locale until it returns.
 * Whole-text parsers trim blanks and demand that everything be consumed, while the prefix parsers
 * take what they can.
 */
#include "platform/formato.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

// The C locale, switched in for the calling thread only for the length of one call.
class LocaleC {
public:
  LocaleC() {
    // Created once, on first use, and then shared by every guard; only the switch below is per
    // thread.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    // uselocale returns the locale that was active, so nested guards unwind in the right order.
    anterior_ = uselocale(c);
  }
  ~LocaleC() { uselocale(anterior_); }
  LocaleC(const LocaleC &) = delete;
  LocaleC &operator=(const LocaleC &) = delete;

private:
  locale_t anterior_;
};

std::string_view Recorta(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  return t;
}

} // namespace

std::string FormateaCV(const char *patron, va_list args) {
  LocaleC c;
  va_list copia;
  // A va_list cannot be read twice, so the measuring pass uses a copy and leaves args for the
  // second pass.
  va_copy(copia, args);
  char corto[256];
  int n = std::vsnprintf(corto, sizeof corto, patron, copia);
  va_end(copia);
  if (n < 0) return {};
  // n leaves out the terminator: 255 characters still fit in corto, while 256 need the second pass
  // with a 257-byte buffer.
  if (static_cast<size_t>(n) < sizeof corto) return std::string(corto, static_cast<size_t>(n));
  std::vector<char> largo(static_cast<size_t>(n) + 1);
  std::vsnprintf(largo.data(), largo.size(), patron, args);
  return std::string(largo.data(), static_cast<size_t>(n));
}

std::string FormateaC(const char *patron, ...) {
  va_list args;
  va_start(args, patron);
  std::string s = FormateaCV(patron, args);
  va_end(args);
  return s;
}

std::string FormateaDecimales(double valor, int decimales) {
  if (decimales < 0) decimales = 0;
  if (decimales > 15) decimales = 15;
  // Infinity and NaN skip the arithmetic below and print as printf writes them.
  if (!std::isfinite(valor)) return FormateaC("%.*f", decimales, valor);
  const double escala = std::pow(10.0, decimales);
  // A small relative nudge so that 0.125 stored as 0.12499999… still rounds as written.
  double escalado = std::fabs(valor) * escala;
  // Works on the absolute value, so halves move away from zero. For 1.005 with 2 decimals the
  // product is 100.49999999999999; the nudge of about 1e-11 lifts the sum past 101, and the result
  // is 1.01.
  double redondeado = std::floor(escalado + 0.5 + escalado * 1e-13);
  double resultado = std::copysign(redondeado / escala, valor);
  if (redondeado == 0.0) resultado = 0.0; // no "-0.00"
  return FormateaC("%.*f", decimales, resultado);
}

std::optional<double> LeeDouble(std::string_view texto) {
  std::string t(Recorta(texto));
  // Needed because strtod consumes nothing from an empty text, which would pass the end check
  // below as a valid 0.
  if (t.empty()) return std::nullopt;
  LocaleC c;
  char *fin = nullptr;
  double v = std::strtod(t.c_str(), &fin);
  // Text left over, as in "12x", or a null byte inside it stops the parse before the end and makes
  // it fail.
  if (fin != t.c_str() + t.size()) return std::nullopt;
  return v;
}

std::optional<long long> LeeEntero(std::string_view texto) {
  std::string t(Recorta(texto));
  if (t.empty()) return std::nullopt;
  char *fin = nullptr;
  long long v = std::strtoll(t.c_str(), &fin, 10);
  if (fin != t.c_str() + t.size()) return std::nullopt;
  return v;
}

double LeeDoublePrefijo(std::string_view texto) {
  std::string t(texto);
  LocaleC c;
  return std::strtod(t.c_str(), nullptr);
}

long LeeEnteroPrefijo(std::string_view texto) {
  std::string t(texto);
  return std::strtol(t.c_str(), nullptr, 10);
}

std::string FirmaFormatoC(std::string_view p) {
  std::string firma;
  size_t i = 0;
  auto digitos = [&] {
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') ++i;
  };
  // Each turn reads one conversion in printf's order: flags, width, precision, length, letter.
  // "%-*.2lf %s" gives 'i' for the star, 'f' for the double and 's', so "ifs".
  while (i < p.size()) {
    if (p[i++] != '%') continue;
    if (i < p.size() && p[i] == '%') {
      ++i;
      continue;
    }
    while (i < p.size() && std::string_view("-+ #0'").find(p[i]) != std::string_view::npos) ++i;
    if (i < p.size() && p[i] == '*')
      firma += 'i', ++i;
    else
      digitos();
    if (i < p.size() && p[i] == '$') { // a numbered argument: the order is no longer the text's
      // What follows the '$' is then read as plain text, so "%1$s" gives just "?".
      firma += '?';
      ++i;
      continue;
    }
    if (i < p.size() && p[i] == '.') {
      ++i;
      if (i < p.size() && p[i] == '*')
        firma += 'i', ++i;
      else
        digitos();
    }
    std::string largo;
    while (i < p.size() && std::string_view("hlLqjzt").find(p[i]) != std::string_view::npos) largo += p[i++];
    if (i == p.size()) {
      firma += '?';
      break;
    }
    const char c = p[i++];
    if (std::string_view("diouxXc").find(c) != std::string_view::npos) {
      if (largo.empty() || largo == "h" || largo == "hh")
        firma += 'i';
      else if (largo == "l")
        firma += c == 'c' ? 'i' : 'l';
      else if (largo == "ll" || largo == "L" || largo == "q" || largo == "j")
        firma += 'L';
      else if (largo == "z" || largo == "t")
        firma += 'z';
      else
        firma += '?';
    } else if (std::string_view("fFeEgGaA").find(c) != std::string_view::npos) {
      // An 'l' changes nothing for a floating conversion: "%lf" and "%f" both take a double.
      firma += largo.empty() || largo == "l" ? 'f' : largo == "L" ? 'F' : '?';
    } else if (c == 's') {
      firma += largo.empty() ? 's' : largo == "l" ? 'S' : '?';
    } else if (c == 'p' && largo.empty()) {
      firma += 'p';
    } else {
      firma += '?';
    }
  }
  return firma;
}
