// The photometric files of the sample catalogue, made from analytic intensity distributions so
// that every value is known exactly; and, for the tests, files of the same format that break its
// rules one at a time. DATOS/FOTO holds the sample files as written here (a test compares them).
//
// Every sample distribution emits 1000 lm into the lower hemisphere, so its intensities are
// cd/klm as the format requires. Angles in radians: θ from the downward axis, φ the azimuth.
#pragma once

#include "calculation/fotometria.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TipoFotometriaMuestra {
  Isotropa,    // constant intensity
  Lambertiana, // I0·cos θ
  Asimetrica,  // tilted towards φ = 0 and, less, φ = +90°: fixes the azimuth convention
  Murcielago,  // wide batwing of an emergency luminaire, widest across φ = 0
};

// The distribution's intensity in cd/klm.
double IntensidadMuestra(TipoFotometriaMuestra tipo, double theta, double phi);

// A record with n points on the equator (n a multiple of 4): n/4 + 1 parallels at steps of
// 2π/n, each of n + 1 points from -180° to 180°, filled from the distribution exactly as the
// reader fills its records (no file name).
Fotometria ConstruyeFotometriaMuestra(TipoFotometriaMuestra tipo, int16_t puntosEcuador);

struct FicheroFotometriaMuestra {
  std::string nombre;
  std::string bytes;
};

// The sample catalogue's files: the four distributions at 5° (n = 72).
std::vector<FicheroFotometriaMuestra> GeneraFotometriasMuestra();

// Files that the reader must refuse, named after their fault.
std::vector<FicheroFotometriaMuestra> GeneraFotometriasInvalidas();
