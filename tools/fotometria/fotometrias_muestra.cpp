/*
 * Samples four analytic intensity distributions on a grid of parallels and azimuths and turns each
 * record into file bytes in memory, writing nothing to disk. The valid set walks one table of
 * names and header texts through the builder. The invalid set starts from a single small valid
 * record and either alters a fresh copy of it or cuts or extends its bytes.
 */
#include "tools/fotometria/fotometrias_muestra.h"

#include "calculation/escritura_fotometria.h"

#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.141592653589793;

struct DescripcionMuestra {
  TipoFotometriaMuestra tipo;
  const char *nombre;
  const char *cabecera;
};

// The header texts repeat the formulas of IntensidadMuestra with rounded constants (1000/2π =
// 159,15 and 1000/π = 318,31), so a change to a formula must be made in both places.
const DescripcionMuestra Muestras[] = {
    {TipoFotometriaMuestra::Isotropa, "ISOTROPA.NRL",
     "ORBEL muestra: distribución isótropa, 159,15 cd/klm en todas las direcciones."},
    {TipoFotometriaMuestra::Lambertiana, "LAMBERT.NRL",
     "ORBEL muestra: distribución lambertiana, I = 318,31·cos(gamma) cd/klm."},
    {TipoFotometriaMuestra::Asimetrica, "ASIMETRICA.NRL",
     "ORBEL muestra: distribución asimétrica, I = 159,15·(1 + 0,6·sen(gamma)·cos C + 0,3·sen(gamma)·sen C) "
     "cd/klm."},
    {TipoFotometriaMuestra::Murcielago, "MURCIELAGO.NRL",
     "ORBEL muestra: emergencia de haz ancho en ala de murciélago, "
     "I = 159,15·cos(gamma)·(1 + (2 + cos 2C)·sen²(gamma)) cd/klm."},
};

FicheroFotometriaMuestra Invalida(const char *nombre, const Fotometria &f) {
  return {nombre, ComponeBytesFotometria(f)};
}

} // namespace

double IntensidadMuestra(TipoFotometriaMuestra tipo, double theta, double phi) {
  // 1000 lm over the lower hemisphere: ∫I dΩ = 2π·I for a constant I, π·I0 for I0·cos θ; the
  // azimuth terms of the other two integrate to zero, and cos θ·(1 + 2·sin² θ) to 2π.
  constexpr double Base = 1000.0 / (2.0 * Pi);
  switch (tipo) {
  case TipoFotometriaMuestra::Isotropa: return Base;
  case TipoFotometriaMuestra::Lambertiana: return 1000.0 / Pi * std::cos(theta);
  case TipoFotometriaMuestra::Asimetrica:
    // The two azimuth terms together reach at most √(0.6² + 0.3²) ≈ 0.67, so the factor stays
    // positive in every direction.
    return Base * (1.0 + 0.6 * std::sin(theta) * std::cos(phi) + 0.3 * std::sin(theta) * std::sin(phi));
  case TipoFotometriaMuestra::Murcielago: {
    const double s = std::sin(theta);
    // At θ = 60° this gives 79.58·3.25 ≈ 258.6 towards φ = 0 but 79.58·1.75 ≈ 139.3 towards φ =
    // 90°, against 159.15 straight down.
    return Base * std::cos(theta) * (1.0 + (2.0 + std::cos(2.0 * phi)) * s * s);
  }
  }
  return 0.0;
}

Fotometria ConstruyeFotometriaMuestra(TipoFotometriaMuestra tipo, int16_t puntosEcuador) {
  Fotometria f;
  for (const auto &m : Muestras)
    if (m.tipo == tipo) f.cabecera = m.cabecera;
  const double paso = 2.0 * Pi / puntosEcuador;
  f.valor512 = 1000.0;
  f.puntosEcuador = puntosEcuador;
  f.pasoParalelos = paso;
  // For n = 72 this is 19 parallels, 0° to 90° in 5° steps. With n = 10 it would be 3, ending at
  // 72° and missing the equator.
  f.numParalelos = puntosEcuador / 4 + 1;
  f.paralelos.resize(static_cast<size_t>(f.numParalelos));
  const int k = puntosEcuador + 1;
  for (size_t i = 0; i < f.paralelos.size(); ++i) {
    ParaleloFotometria &p = f.paralelos[i];
    p.numPuntos = static_cast<int16_t>(k);
    p.pasoAzimut = paso;
    p.theta = static_cast<double>(i) * paso;
    for (int j = 0; j < k; ++j) {
      // With k = 73, k / 2 is 36, so j runs φ from -180° through exactly 0 at j = 36 to +180°;
      // both ends hold the same direction.
      const double phi = static_cast<double>(j - k / 2) * paso;
      p.azimuts.push_back(phi);
      p.intensidades.push_back(IntensidadMuestra(tipo, p.theta, phi));
    }
  }
  return f;
}

std::vector<FicheroFotometriaMuestra> GeneraFotometriasMuestra() {
  std::vector<FicheroFotometriaMuestra> ficheros;
  for (const auto &m : Muestras)
    ficheros.push_back({m.nombre, ComponeBytesFotometria(ConstruyeFotometriaMuestra(m.tipo, 72))});
  return ficheros;
}

std::vector<FicheroFotometriaMuestra> GeneraFotometriasInvalidas() {
  // Small files (n = 8: three parallels of nine points) so each fault is easy to see.
  const Fotometria base = ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Lambertiana, 8);
  const std::string bytesBase = ComponeBytesFotometria(base);
  std::vector<FicheroFotometriaMuestra> v;

  Fotometria f = base;
  // The count and the stored intensities shrink together, so the block agrees with itself and only
  // differs from the nine points n = 8 requires.
  f.paralelos.back().numPuntos = 8;
  f.paralelos.back().intensidades.pop_back();
  v.push_back(Invalida("ECUADOR_N_PUNTOS.NRL", f));

  v.push_back({"BLOQUE_TRUNCADO.NRL", bytesBase.substr(0, bytesBase.size() - 8)});
  v.push_back({"CABECERA_CORTA.NRL", bytesBase.substr(0, 300)});
  v.push_back({"SIN_NUMEROS.NRL", bytesBase.substr(0, 530)});

  f = base;
  f.paralelos.push_back(base.paralelos.back());
  v.push_back(Invalida("BLOQUE_DE_MAS.NRL", f));

  f = base;
  f.paralelos.erase(f.paralelos.begin() + 1);
  v.push_back(Invalida("FALTA_BLOQUE.NRL", f));

  f = base;
  f.puntosEcuador = 0;
  v.push_back(Invalida("N_CERO.NRL", f));

  f = base;
  // -8 is still a multiple of 4, so a divisibility test alone would let it through.
  f.puntosEcuador = -8;
  v.push_back(Invalida("N_NEGATIVO.NRL", f));

  // A count of -2 with no values: a reader that skipped (k + 1) values would land on the next
  // block's start and accept the file.
  f = base;
  f.paralelos[1].numPuntos = -2;
  f.paralelos[1].intensidades.clear();
  v.push_back(Invalida("K_NEGATIVO.NRL", f));

  f = base;
  f.paralelos[1].numPuntos = 0;
  f.paralelos[1].intensidades.clear();
  v.push_back(Invalida("K_CERO.NRL", f));

  f = base;
  f.pasoParalelos = 0.0;
  v.push_back(Invalida("PASO_PARALELOS_CERO.NRL", f));

  f = base;
  // Every ordered comparison with NaN is false, so a test such as "step <= 0" does not catch it.
  f.pasoParalelos = std::numeric_limits<double>::quiet_NaN();
  v.push_back(Invalida("PASO_PARALELOS_NAN.NRL", f));

  f = base;
  f.paralelos[1].pasoAzimut = 0.0;
  v.push_back(Invalida("PASO_AZIMUT_CERO.NRL", f));

  f = base;
  f.paralelos[2].pasoAzimut = std::numeric_limits<double>::infinity();
  v.push_back(Invalida("PASO_AZIMUT_INFINITO.NRL", f));

  f = base;
  f.paralelos[0].intensidades[3] = std::numeric_limits<double>::quiet_NaN();
  v.push_back(Invalida("INTENSIDAD_NAN.NRL", f));

  f = base;
  // Huge but finite: a check for NaN and infinity alone accepts it.
  f.paralelos[1].pasoAzimut = 1e200;
  v.push_back(Invalida("PASO_AZIMUT_ENORME.NRL", f));

  f = base;
  f.paralelos[2].intensidades[0] = 1e300;
  v.push_back(Invalida("INTENSIDAD_ENORME.NRL", f));

  // The char overload appends one zero byte; a "\0" literal would append nothing.
  v.push_back({"BYTE_SOBRANTE.NRL", bytesBase + '\0'});
  return v;
}
