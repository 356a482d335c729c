/*
 * Keeps one live currency table for the program, filled from a fixed built-in copy and then
 * overwritten row by row from a language module. Start-up and shutdown both copy the built-in rows
 * over it; a module load in between changes just the fields its texts supply, so loading a second
 * language without a reset keeps what the first one left. The lookups read the live table, and the
 * symbol and decimals queries go through the search by code.
 */
#include "core/tabla_monedas.h"

#include "core/textos.h"
#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/modulo_idioma.h"

#include <array>

namespace {

using TablaMonedas = std::array<Moneda, NUM_MONEDAS>;

const TablaMonedas &MonedasIncorporadas() {
  static const TablaMonedas incorporadas = {{
      {"ESP", "pts.", 0, "peseta", "pesetas", "pesetas españolas"},
      {"EUR", "€", 2, "euro", "euros", "euros"},
      {"USD", "$", 2, "dólar", "dólares", "dólares USA"},
      {"GBP", "£", 2, "libra", "libras", "libras esterlinas"},
      {"AUD", "$", 2, "dólar", "dólares", "dólares australianos"},
      {"SEK", "kr.", 2, "corona", "coronas", "coronas suecas"},
      {"JPY", "¥", 2, "yen", "yens", "yens japoneses"},
  }};
  return incorporadas;
}

// Built on first use as a copy of the built-in rows, so a lookup made before IniciaTablaMonedas
// still finds them.
TablaMonedas &Tabla() {
  static TablaMonedas tabla = MonedasIncorporadas();
  return tabla;
}

} // namespace

void IniciaTablaMonedas() { Tabla() = MonedasIncorporadas(); }

void LiberaTablaMonedas() { Tabla() = MonedasIncorporadas(); }

void AplicaTextoMoneda(int fila, std::string_view texto) {
  if (fila < 0 || fila >= NUM_MONEDAS) return;
  // Owned copy because ObtenCampo takes a C string and a string_view need not end in a zero.
  const std::string cortado(CortaUtf8(texto, 255));
  if (cortado.empty()) return;
  Moneda &m = Tabla()[static_cast<size_t>(fila)];
  auto campo = [&](int n) { return ObtenCampo(cortado.c_str(), ",", n); };
  // A field that is present but empty still replaces its text column. "USD,US$,3" changes code,
  // symbol and decimals and keeps the three names; "USD,,12" empties the symbol and keeps the
  // decimals, since 12 is above 9.
  if (auto c = campo(1)) m.codigo = *c;
  if (auto c = campo(2)) m.simbolo = *c;
  if (auto c = campo(3)) {
    const std::optional<long long> d = LeeEntero(*c);
    if (d && *d >= 0 && *d <= MAXIMO_DECIMALES_MONEDA) m.decimales = static_cast<int32_t>(*d);
  }
  if (auto c = campo(4)) m.singular = *c;
  if (auto c = campo(5)) m.plural = *c;
  if (auto c = campo(6)) m.nombreLargo = *c;
}

void CargaTextosMonedas(const ModuloIdioma *modulo) {
  if (!modulo) return;
  for (int fila = 0; fila < NUM_MONEDAS; fila++)
    AplicaTextoMoneda(fila, modulo->BuscaCadena(static_cast<uint32_t>(CADENA_PRIMERA_MONEDA + fila)));
}

// The pointer leads into the live table: a later load or reset changes the row behind it.
const Moneda *BuscaMoneda(std::string_view codigo) {
  for (const Moneda &m : Tabla())
    if (IgualSinMayusculas(m.codigo, codigo)) return &m;
  return nullptr;
}

const Moneda *ObtenMoneda(int fila) {
  if (fila < 0 || fila >= NUM_MONEDAS) return nullptr;
  return &Tabla()[static_cast<size_t>(fila)];
}

std::string SimboloMoneda(std::string_view codigo) {
  const Moneda *m = BuscaMoneda(codigo);
  return m ? m->simbolo : std::string(codigo);
}

int32_t DecimalesMoneda(std::string_view codigo) {
  const Moneda *m = BuscaMoneda(codigo);
  return m ? m->decimales : 0;
}
