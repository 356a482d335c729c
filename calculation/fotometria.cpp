#include "calculation/fotometria.h"

#include "calculation/matematica_segura.h"
#include "platform/codificacion.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <new>
#include <optional>
#include <system_error>

namespace {

constexpr double Pi = 3.141592653589793;

int16_t LeeI16(std::string_view b, size_t pos) {
  const auto u =
      static_cast<uint16_t>(static_cast<uint8_t>(b[pos]) | (static_cast<uint8_t>(b[pos + 1]) << 8));
  return static_cast<int16_t>(u);
}

double LeeF64(std::string_view b, size_t pos) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(b[pos + static_cast<size_t>(i)]);
  return std::bit_cast<double>(u);
}

// floor() without a library call on the baseline instruction set; the look-ups call it three
// times each. Only for |x| < 2^62, which the callers make sure of.
inline double Suelo(double x) {
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t > x ? t - 1.0 : t;
}

// A step is a positive angle of at most a full turn; larger ones only come from damaged files
// and would overflow the interpolation's distance products.
bool EsPasoValido(double paso) { return paso > 0.0 && paso <= 2.0 * Pi; }

// Far beyond any real luminaire (a narrow spot reaches some 10^5 cd/klm), and far enough from
// the largest double that the weighted sums cannot overflow.
constexpr double IntensidadMaxima = 1e9;

// The whole file, or nothing when it cannot be opened or is larger than any photometric file.
// A file too large is reported as unsound (an empty string never passes the check).
std::optional<std::string> LeeFicheroEntero(const std::filesystem::path &ruta) {
  // Only plain files: a folder opens as a stream here, and a pipe or device could never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ruta, ec)) return std::nullopt;
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return std::nullopt;
  const auto tam = std::filesystem::file_size(ruta, ec);
  if (ec || tam > TamMaximoFicheroFotometria) return std::string();
  std::string bytes(static_cast<size_t>(tam), '\0');
  f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(f.gcount()) != bytes.size()) return std::string();
  return bytes;
}

// Cuts a path at its last separator; the system's paths use backslashes, ours slashes.
void SeparaRuta(const std::string &ruta, std::string &carpeta, std::string &nombre) {
  const auto barra = ruta.find_last_of("/\\");
  if (barra == std::string::npos) {
    carpeta.clear();
    nombre = ruta;
  } else {
    carpeta = ruta.substr(0, barra);
    nombre = ruta.substr(barra + 1);
  }
}

void LeeParalelos(std::string_view bytes, Fotometria &f) {
  size_t pos = InicioParalelosFotometria;
  for (size_t i = 0; i < f.paralelos.size() && pos + 10 <= bytes.size(); ++i) {
    ParaleloFotometria &p = f.paralelos[i];
    p.numPuntos = LeeI16(bytes, pos);
    p.pasoAzimut = LeeF64(bytes, pos + 2);
    p.theta = static_cast<double>(i) * f.pasoParalelos;
    pos += 10;
    const auto k = static_cast<size_t>(p.numPuntos);
    p.intensidades.resize(k);
    p.azimuts.resize(k);
    const long mitad = p.numPuntos / 2;
    for (size_t j = 0; j < k; ++j, pos += 8) {
      p.intensidades[j] = LeeF64(bytes, pos);
      p.azimuts[j] = static_cast<double>(static_cast<long>(j) - mitad) * p.pasoAzimut;
    }
  }
}

// A stored point near the asked direction: its angular distance (radians) and its intensity.
struct Muestra {
  double distancia, intensidad;
};

struct Direccion {
  double theta, phi;  // radians, phi in [-π, π]
  double paso = -1.0; // the last azimuth step divided by, and phi / paso
  double cociente = 0.0;
};

inline double Distancia(double dt2, double dphi) { return RaizSegura(dt2 + dphi * dphi); }

// The two stored points of a parallel that enclose the azimuth, wrapping across ±180°; none when
// the azimuth lies beyond the parallel's ends by more than one step or the parallel is empty.
inline void AnnadeMuestras(const ParaleloFotometria &p, Direccion &dir, Muestra *m, int &cuenta) {
  const size_t n = p.intensidades.size();
  if (n == 0) return;
  const double *az = p.azimuts.data();
  const double *in = p.intensidades.data();
  const double phi = dir.phi;
  // Neighbouring parallels nearly always share their step: divide once.
  if (p.pasoAzimut != dir.paso) {
    dir.paso = p.pasoAzimut;
    dir.cociente = phi / p.pasoAzimut;
  }
  // |phi| ≤ π and the step is a finite positive number, but it may be tiny.
  const double q = dir.cociente;
  const double k = (std::fabs(q) < 1e18 ? Suelo(q) : q) + static_cast<double>(n / 2);
  const double dt = dir.theta - p.theta;
  const double dt2 = dt * dt;
  if (k >= 0.0 && k <= static_cast<double>(n) - 2.0) {
    const auto i = static_cast<size_t>(k);
    m[cuenta++] = {Distancia(dt2, phi - az[i]), in[i]};
    m[cuenta++] = {Distancia(dt2, phi - az[i + 1]), in[i + 1]};
  } else if (k < 0.0) {
    if (az[0] - p.pasoAzimut <= phi) {
      m[cuenta++] = {Distancia(dt2, phi - (az[n - 1] - 2.0 * Pi)), in[n - 1]};
      m[cuenta++] = {Distancia(dt2, phi - az[0]), in[0]};
    }
  } else if (az[n - 1] + p.pasoAzimut >= phi) {
    m[cuenta++] = {Distancia(dt2, phi - az[n - 1]), in[n - 1]};
    m[cuenta++] = {Distancia(dt2, phi - (az[0] + 2.0 * Pi)), in[0]};
  }
}

} // namespace

int16_t CompruebaBytesFotometria(std::string_view bytes) {
  if (bytes.size() < InicioParalelosFotometria || bytes.size() > TamMaximoFicheroFotometria) return 1;
  const int16_t n = LeeI16(bytes, 520);
  if (n <= 0 || !EsPasoValido(LeeF64(bytes, 522))) return 1;
  const int esperados = n / 4 + 1;
  int bloques = 0;
  int ultimoK = -1;
  size_t pos = InicioParalelosFotometria;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < 2) return 1;
    const int16_t k = LeeI16(bytes, pos);
    if (k <= 0) return 1;
    const size_t largo = 2 + 8 * (static_cast<size_t>(k) + 1);
    if (bytes.size() - pos < largo || ++bloques > esperados) return 1;
    if (!EsPasoValido(LeeF64(bytes, pos + 2))) return 1;
    for (size_t j = 0; j < static_cast<size_t>(k); ++j)
      if (!(std::fabs(LeeF64(bytes, pos + 10 + 8 * j)) <= IntensidadMaxima)) return 1;
    ultimoK = k;
    pos += largo;
  }
  return (bloques == esperados && ultimoK == n + 1) ? 0 : 1;
}

int16_t CompruebaFicheroFotometria(const std::filesystem::path &ruta) {
  const auto bytes = LeeFicheroEntero(ruta);
  if (!bytes) return 2;
  return CompruebaBytesFotometria(*bytes);
}

Fotometria *AbreFotometria(const std::filesystem::path &ruta) {
  const auto bytes = LeeFicheroEntero(ruta);
  if (!bytes || CompruebaBytesFotometria(*bytes) != FOTOMETRIA_CORRECTA) return nullptr;
  auto *f = new (std::nothrow) Fotometria;
  if (!f) return nullptr;
  try {
    SeparaRuta(ruta.string(), f->carpeta, f->nombreFichero);
    std::string_view cabecera(bytes->data(), TamCabeceraFotometria);
    cabecera = cabecera.substr(0, cabecera.find_first_of(std::string_view("\x1A\0", 2)));
    f->cabecera = TextoExternoAUtf8(cabecera);
    f->valor512 = LeeF64(*bytes, 512);
    f->puntosEcuador = LeeI16(*bytes, 520);
    f->pasoParalelos = LeeF64(*bytes, 522);
    f->valor532 = LeeF64(*bytes, 532);
    f->valor540 = LeeI16(*bytes, 540);
    f->numParalelos = f->puntosEcuador / 4 + 1;
    f->paralelos.resize(static_cast<size_t>(f->numParalelos));
    LeeParalelos(*bytes, *f);
  } catch (const std::bad_alloc &) {
    // The record stays usable: parallels not read have no points and give no samples.
    f->errorLectura = 1;
  }
  return f;
}

void CierraFotometria(Fotometria *fotometria) { delete fotometria; }

double ObtenIntensidadLuminosa(const Fotometria *f, double theta, double phi) {
  if (!f || f->paralelos.empty() || !std::isfinite(theta) || !std::isfinite(phi)) return -1.0;
  if (theta < 0.0) {
    theta = -theta;
    phi = -phi;
  }
  if (!(phi >= -180.0 && phi < 180.0)) {
    const double v = (phi + 180.0) / 360.0;
    phi = (v - (std::fabs(v) < 1e18 ? Suelo(v) : std::floor(v))) * 360.0 - 180.0;
  }
  if (theta > 90.01) return -1.0;
  const double tr = theta * (Pi / 180.0);
  const double pr = phi * (Pi / 180.0);
  const double cociente = tr / f->pasoParalelos;
  const double qi = cociente < 1e18 ? Suelo(cociente) : cociente;
  const auto num = f->paralelos.size();
  if (!(qi < static_cast<double>(num))) return -1.0;
  const auto i = static_cast<size_t>(qi);

  Muestra m[4];
  int cuenta = 0;
  Direccion dir{tr, pr};
  AnnadeMuestras(f->paralelos[i], dir, m, cuenta);
  if (i + 1 < num) AnnadeMuestras(f->paralelos[i + 1], dir, m, cuenta);
  if (cuenta == 0) return -1.0;

  double d[4];
  for (int s = 0; s < cuenta; ++s) {
    d[s] = m[s].distancia;
    // On a stored point its value is exact; two coinciding points (the ±180° ends of a
    // parallel) would otherwise make every weight 0/0.
    if (d[s] == 0.0) return m[s].intensidad;
  }
  // Weights w_s = P_s / (d_s + P_s), P_s the product of the other distances. The weighted mean
  // is taken with every weight multiplied by the product of all the denominators, which leaves
  // it unchanged and needs one division instead of five.
  double productos[4], denominadores[4];
  for (int s = 0; s < cuenta; ++s) {
    double producto = 1.0;
    for (int t = 0; t < cuenta; ++t)
      if (t != s) producto *= d[t];
    productos[s] = producto;
    denominadores[s] = d[s] + producto;
  }
  double suma = 0.0;
  double sumaPesos = 0.0;
  for (int s = 0; s < cuenta; ++s) {
    double w = productos[s];
    for (int t = 0; t < cuenta; ++t)
      if (t != s) w *= denominadores[t];
    suma += w * m[s].intensidad;
    sumaPesos += w;
  }
  const double resultado = suma / sumaPesos;
  if (!(sumaPesos > 0.0) || !std::isfinite(resultado)) return -1.0;
  return resultado;
}
