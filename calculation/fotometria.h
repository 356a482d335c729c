// Photometric files of the luminaires: the luminous intensity distribution measured by the
// maker's goniophotometer, one table of intensities per parallel (cone of constant polar angle θ)
// from the downward axis (θ = 0) to the horizontal (θ = 90°). Intensities are in cd per 1000 lm
// (cd/klm); angles are stored in radians and asked for in degrees.
//
// File layout (little-endian, no padding): a 512-byte free-text header ended by the byte 0x1A;
// f64 at 512 (kept, unused); i16 n, points on the equator, at 520; f64 angular step between
// parallels at 522; i16 at 530 (skipped); f64 at 532 and i16 at 540 (kept, unused); from 542
// n/4 + 1 parallel blocks: i16 k, f64 azimuth step, k f64 intensities. Point j of a block lies
// at azimuth (j - trunc(k/2)) × step; the last block (the equator) has n + 1 points, -180°..180°.
//
// The whole file is read and checked once: a record never depends on the file afterwards, and a
// file whose counts, steps or lengths do not add up is refused, never half read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ParaleloFotometria {
  int16_t numPuntos = 0;
  double pasoAzimut = 0.0;          // radians between neighbouring points
  double theta = 0.0;               // polar angle of the parallel, radians
  std::vector<double> azimuts;      // numPuntos values, radians
  std::vector<double> intensidades; // numPuntos values, cd/klm
};

struct Fotometria {
  std::string nombreFichero;        // the path's last component: the key loaded files are found by
  std::string carpeta;              // the path up to its last separator
  std::string cabecera;             // the text header, cut at its end mark, as UTF-8
  std::string textosAdicionales[3]; // never filled by the reader
  double valor512 = 0.0;
  int16_t puntosEcuador = 0;
  double pasoParalelos = 0.0; // radians
  double valor532 = 0.0;
  int16_t valor540 = 0;
  int32_t numParalelos = 0;  // puntosEcuador / 4 + 1
  uint32_t errorLectura = 0; // 1 when reading failed after the file was found sound
  std::vector<ParaleloFotometria> paralelos;
};

// Files larger than this are not photometric files of this format (a 1° file is about 0.5 MB).
inline constexpr uintmax_t TamMaximoFicheroFotometria = 16u * 1024u * 1024u;
inline constexpr size_t TamCabeceraFotometria = 512;
inline constexpr size_t InicioParalelosFotometria = 542;

// 0 when the layout is sound, 1 when it is not, 2 when the file cannot be opened. Sound means:
// n > 0; an angular step in (0, 2π]; exactly n/4 + 1 whole blocks filling the file to its end,
// each with k > 0, an azimuth step in (0, 2π] and intensities of at most 10^9 cd/klm in
// magnitude (no NaN or infinity); the last block of n + 1 points.
enum EstadoFicheroFotometria : int16_t {
  FOTOMETRIA_CORRECTA = 0,
  FOTOMETRIA_ERRONEA = 1,
  FOTOMETRIA_NO_SE_ABRE = 2,
};
[[nodiscard]] int16_t CompruebaFicheroFotometria(const std::filesystem::path &ruta);
// The same check on the bytes of a file already in memory (0 or 1).
[[nodiscard]] int16_t CompruebaBytesFotometria(std::string_view bytes);

// Checks and reads a file; nullptr when it cannot be opened or is not sound. The caller releases
// the record with CierraFotometria.
Fotometria *AbreFotometria(const std::filesystem::path &ruta);
void CierraFotometria(Fotometria *fotometria);

// The intensity in cd/klm in the direction (θ from the downward axis, φ the azimuth, degrees),
// interpolated between the four nearest stored points; -1.0 above the horizontal (θ > 90.01°,
// after mirroring a negative θ), for a non-finite angle, or without a record or table.
double ObtenIntensidadLuminosa(const Fotometria *fotometria, double theta, double phi);
