/*
 * Turns a plan's level text into an array of lux values and back, and picks the colour of each
 * level. One custom table serves the whole program: ObtenTablaIsolux compares the text it was
 * built from with the plan's and rebuilds it when they differ. The pointer it returns goes into
 * that shared vector, so a later rebuild or release invalidates it; take what is needed before
 * asking for another plan's table.
 */
#include "calculation/tabla_isolux.h"

#include "core/colores_editor.h"
#include "core/config_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/numero_decimal.h"
#include "core/objetivo_iluminacion.h"
#include "core/textos.h"
#include "platform/formato.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kTablaDefecto[] = {0.5, 1, 2, 5, 10, 20, 0.0};

struct TablaPersonalizada {
  std::vector<double> niveles; // with its terminator
  std::string texto;           // the level text it was built from
  bool creada = false;
};

TablaPersonalizada &Personalizada() {
  static TablaPersonalizada tabla;
  return tabla;
}

// "%.2lf" and read back: the value as the lists keep it.
double Redondea2(double valor) { return LeeDouble(FormateaDecimales(valor, 2)).value_or(valor); }

} // namespace

int32_t CreaTablaIsoluxPersonalizada(const char *texto) {
  if (!texto) return -1;
  try {
    const int n = std::max(0, CuentaCampos(texto, ","));
    // One entry more than there are fields, all starting at 0.0: the last one stays 0 and ends the
    // table even when every field holds a positive level.
    std::vector<double> niveles(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 1; k <= n; ++k)
      if (const std::optional<std::string> campo = ObtenCampo(texto, ",", k))
        niveles[k - 1] = LeeDoublePrefijo(*campo);
    TablaPersonalizada &t = Personalizada();
    t.niveles = std::move(niveles);
    t.texto = texto;
    // Set last: ObtenTablaIsolux releases the old table before building, so after a failed build
    // the flag is still false and the next request tries again.
    t.creada = true;
  } catch (const std::bad_alloc &) {
    return 1;
  }
  return 0;
}

void LiberaTablaIsoluxPersonalizada() {
  TablaPersonalizada &t = Personalizada();
  t.niveles.clear();
  t.niveles.shrink_to_fit();
  t.texto.clear();
  t.creada = false;
}

TablaIsolux ObtenTablaIsolux(Plano *plano) {
  const char *texto = plano ? ObtenValoresIsolux(plano) : nullptr;
  if (!texto) return kTablaDefecto;
  TablaPersonalizada &t = Personalizada();
  if (!t.creada || t.texto != texto) {
    LiberaTablaIsoluxPersonalizada();
    if (CreaTablaIsoluxPersonalizada(texto) != 0) return nullptr;
  }
  return t.niveles.data();
}

TablaIsolux ObtenTablaIsoluxDefecto() { return kTablaDefecto; }

int32_t IndiceNivelIsolux(double nivel) {
  TablaIsolux tabla = ObtenTablaIsolux(ObtenPlanoActual());
  // The match is exact: in the default table 5 gives index 3, while 5.001 gives -1.
  for (int32_t i = 0; tabla && tabla[i] > 0; ++i)
    if (tabla[i] == nivel) return i;
  return -1;
}

bool AnadeValorIsolux(std::vector<double> &niveles, double valor) {
  // Rounded before the search, so that == compares values stored the same way: 2.004 becomes 2.00
  // and is refused when 2 is listed. The binary search needs the list already ascending.
  const double v = Redondea2(valor);
  const auto donde = std::lower_bound(niveles.begin(), niveles.end(), v);
  if (donde != niveles.end() && *donde == v) return false;
  niveles.insert(donde, v);
  return true;
}

std::string TextoValoresIsolux(const std::vector<double> &niveles) {
  if (niveles.empty()) return "0.00";
  std::string texto;
  for (size_t i = 0; i < niveles.size(); ++i) {
    if (i > 0) texto += ',';
    texto += FormateaDecimales(niveles[i], 2);
  }
  return texto + ",0.00";
}

EntradaIsolux AnalizaEntradaIsolux(std::string texto) {
  EntradaIsolux e;
  if (texto.size() > 99) texto.resize(99);
  if (texto.empty()) {
    e.vacia = true;
    return e;
  }
  std::replace(texto.begin(), texto.end(), ',', '.');
  const size_t punto = texto.find('.');
  // Looks from the third decimal on: "1.250" loses nothing and leaves the flag false, "1.255" sets
  // it.
  if (punto != std::string::npos && texto.size() - punto - 1 > 2)
    e.redondeo = texto.find_first_not_of('0', punto + 3) != std::string::npos;
  // The typed number, read as every typed number is; no number (an infinite, undefined or absurd
  // value included) gives 0.
  e.leido = LeeNumeroCampo(texto).value_or(0.0);
  if (e.leido > 0) e.valor = e.leido;
  return e;
}

namespace {
// The tolerance is far below the 0.01 between neighbouring levels, so it absorbs floating-point
// noise without merging two levels.
bool EsIgualTolerante(double a, double b) { return std::fabs(a - b) < 1e-5; }
} // namespace

COLORREF ColorNivelIsoluxPlano(double nivel) {
  if (nivel <= 0) return ColorNegro;
  // The objective's values are tried first: with a plane illuminance of 10 lux that level is
  // yellow, not the first index colour.
  if (const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual()) {
    if (o->iluminanciaPlano > 0 && EsIgualTolerante(o->iluminanciaPlano, nivel)) return 0x00FFFF;
    if (o->minimoRecorridos > 0 && EsIgualTolerante(o->minimoRecorridos, nivel)) return 0x00FF00;
    if (o->iluminanciaPuntosSeguridad > 0 && EsIgualTolerante(o->iluminanciaPuntosSeguridad, nivel))
      return 0x0000FF;
  }
  if (EsIgualTolerante(nivel, 10)) return ColoresIndice[0];
  if (EsIgualTolerante(nivel, 20)) return ColoresIndice[1];
  if (EsIgualTolerante(nivel, 2)) return ColoresIndice[2];
  return ColoresIndice[3];
}
