#include "calculation/escritura_fotometria.h"
#include "calculation/fotometria.h"
#include "tools/fotometria/fotometrias_muestra.h"
#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Grados = 180.0 / Pi;

struct CierraAlSalir {
  void operator()(Fotometria *f) const { CierraFotometria(f); }
};
using FotometriaAbierta = std::unique_ptr<Fotometria, CierraAlSalir>;

FotometriaAbierta AbreMuestra(TipoFotometriaMuestra tipo, int16_t n = 72) {
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "FOTO" / "muestra.nrl",
                                         ComponeBytesFotometria(ConstruyeFotometriaMuestra(tipo, n)));
  return FotometriaAbierta(AbreFotometria(ruta));
}

void EsperaRelativo(double obtenido, double esperado, double tolerancia) {
  EXPECT_NEAR(obtenido, esperado, tolerancia * std::fabs(esperado)) << "esperado " << esperado;
}

} // namespace

TEST(Fotometria, CadaFicheroInvalidoSeRechaza) {
  const auto invalidas = GeneraFotometriasInvalidas();
  ASSERT_GE(invalidas.size(), 10u);
  for (const auto &f : invalidas) {
    const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / f.nombre, f.bytes);
    EXPECT_EQ(CompruebaFicheroFotometria(ruta), 1) << f.nombre;
    EXPECT_EQ(AbreFotometria(ruta), nullptr) << f.nombre;
  }
}

TEST(Fotometria, FicheroQueNoSeAbre) {
  const auto ruta = CarpetaPrueba() / "NO_EXISTE.NRL";
  EXPECT_EQ(CompruebaFicheroFotometria(ruta), 2);
  EXPECT_EQ(AbreFotometria(ruta), nullptr);
  EXPECT_EQ(CompruebaFicheroFotometria(CarpetaPrueba()), 2) << "a folder is not a file";
}

// A file cut anywhere, or with anything appended, is refused: the reader never trusts a count that
// runs past the end of the bytes it has.
TEST(Fotometria, CualquierCorteOAnnadidoSeRechaza) {
  const std::string bytes =
      ComponeBytesFotometria(ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Asimetrica, 8));
  ASSERT_EQ(CompruebaBytesFotometria(bytes), 0);
  for (size_t largo = 0; largo < bytes.size(); ++largo)
    EXPECT_EQ(CompruebaBytesFotometria(std::string_view(bytes).substr(0, largo)), 1) << largo;
  for (size_t extra = 1; extra <= 20; ++extra)
    EXPECT_EQ(CompruebaBytesFotometria(bytes + std::string(extra, '\x01')), 1) << extra;
}

TEST(Fotometria, LasMuestrasSeLeenTalComoSeEscribieron) {
  for (auto tipo : {TipoFotometriaMuestra::Isotropa, TipoFotometriaMuestra::Lambertiana,
                    TipoFotometriaMuestra::Asimetrica, TipoFotometriaMuestra::Murcielago}) {
    const Fotometria escrita = ConstruyeFotometriaMuestra(tipo, 72);
    const auto ruta =
        EscribeFicheroPrueba(CarpetaPrueba() / "FOTO" / "MUESTRA.NRL", ComponeBytesFotometria(escrita));
    FotometriaAbierta leida(AbreFotometria(ruta));
    ASSERT_NE(leida, nullptr);
    EXPECT_EQ(leida->nombreFichero, "MUESTRA.NRL");
    EXPECT_EQ(leida->carpeta, (CarpetaPrueba() / "FOTO").string());
    EXPECT_EQ(leida->cabecera, escrita.cabecera);
    EXPECT_EQ(leida->errorLectura, 0u);
    EXPECT_EQ(leida->valor512, escrita.valor512);
    EXPECT_EQ(leida->puntosEcuador, 72);
    EXPECT_EQ(leida->pasoParalelos, escrita.pasoParalelos);
    EXPECT_EQ(leida->valor532, escrita.valor532);
    EXPECT_EQ(leida->valor540, escrita.valor540);
    ASSERT_EQ(leida->numParalelos, 19);
    ASSERT_EQ(leida->paralelos.size(), 19u);
    for (size_t i = 0; i < 19; ++i) {
      const auto &a = leida->paralelos[i];
      const auto &b = escrita.paralelos[i];
      EXPECT_EQ(a.numPuntos, 73);
      EXPECT_EQ(a.pasoAzimut, b.pasoAzimut);
      EXPECT_EQ(a.theta, b.theta);
      EXPECT_EQ(a.azimuts, b.azimuts);
      EXPECT_EQ(a.intensidades, b.intensidades);
    }
    // The equator runs from -180° to +180°.
    EXPECT_DOUBLE_EQ(leida->paralelos.back().azimuts.front(), -Pi);
    EXPECT_DOUBLE_EQ(leida->paralelos.back().azimuts.back(), Pi);
    EXPECT_DOUBLE_EQ(leida->paralelos.back().theta, Pi / 2);
  }
}

TEST(Fotometria, CabeceraSinMarcaDeFinConservaLos512Bytes) {
  Fotometria f = ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Isotropa, 8);
  f.cabecera = std::string(600, 'M');
  const std::string bytes = ComponeBytesFotometria(f);
  ASSERT_EQ(bytes.find('\x1A'), std::string::npos);
  FotometriaAbierta leida(AbreFotometria(EscribeFicheroPrueba(CarpetaPrueba() / "X.NRL", bytes)));
  ASSERT_NE(leida, nullptr);
  EXPECT_EQ(leida->cabecera, std::string(512, 'M'));
}

TEST(Fotometria, CabeceraEnWindows1252SeLeeComoUtf8) {
  std::string bytes = ComponeBytesFotometria(ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Isotropa, 8));
  const std::string texto = "Medici\xF3n n\xBA 7 \x1A resto";
  bytes.replace(0, texto.size(), texto);
  FotometriaAbierta leida(AbreFotometria(EscribeFicheroPrueba(CarpetaPrueba() / "X.NRL", bytes)));
  ASSERT_NE(leida, nullptr);
  EXPECT_EQ(leida->cabecera, "Medición nº 7 ");
}

TEST(Fotometria, LosFicherosDeDatosSonLosQueEscribeElGenerador) {
  const auto carpeta = CarpetaFuentes() / "data" / "FOTO";
  std::set<std::string> esperados;
  for (const auto &f : GeneraFotometriasMuestra()) {
    esperados.insert(f.nombre);
    EXPECT_EQ(LeeFicheroPrueba(carpeta / f.nombre), f.bytes)
        << f.nombre << " differs: run orbel-genera-fotometria data/FOTO";
    EXPECT_EQ(CompruebaFicheroFotometria(carpeta / f.nombre), 0) << f.nombre;
  }
  std::set<std::string> presentes;
  for (const auto &e : std::filesystem::directory_iterator(carpeta))
    presentes.insert(e.path().filename().string());
  EXPECT_EQ(presentes, esperados);
}

TEST(Fotometria, EnLosPuntosMedidosDaElValorExacto) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Asimetrica);
  ASSERT_NE(f, nullptr);
  for (int i = 0; i <= 18; ++i)
    for (int j = -36; j <= 36; j += 7) {
      const double theta = 5.0 * i, phi = 5.0 * j;
      EsperaRelativo(ObtenIntensidadLuminosa(f.get(), theta, phi),
                     IntensidadMuestra(TipoFotometriaMuestra::Asimetrica, theta / Grados, phi / Grados),
                     1e-12);
    }
}

// Which way the azimuth turns: the asymmetric sample is brightest at φ = 0 and brighter at +90°
// than at -90°, as its formula says.
TEST(Fotometria, ConvenioDeAzimut) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Asimetrica);
  ASSERT_NE(f, nullptr);
  const double base = 1000.0 / (2 * Pi);
  struct Caso {
    double phi, factor;
  };
  for (const Caso c :
       {Caso{0, 1.6}, Caso{90, 1.3}, Caso{-90, 0.7}, Caso{180, 0.4}, Caso{-180, 0.4}, Caso{270, 0.7}}) {
    EsperaRelativo(ObtenIntensidadLuminosa(f.get(), 90.0, c.phi), base * c.factor, 1e-12);
  }
  EsperaRelativo(ObtenIntensidadLuminosa(f.get(), 0.0, 120.0), base, 1e-12);
}

TEST(Fotometria, AngulosNegativosYVueltaCompleta) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Asimetrica);
  ASSERT_NE(f, nullptr);
  const Fotometria *p = f.get();
  EXPECT_EQ(ObtenIntensidadLuminosa(p, -10, 30), ObtenIntensidadLuminosa(p, 10, -30));
  EXPECT_EQ(ObtenIntensidadLuminosa(p, -47.3, -12.1), ObtenIntensidadLuminosa(p, 47.3, 12.1));
  EXPECT_EQ(ObtenIntensidadLuminosa(p, 33, 180), ObtenIntensidadLuminosa(p, 33, -180));
  EXPECT_EQ(ObtenIntensidadLuminosa(p, 33, 540), ObtenIntensidadLuminosa(p, 33, -180));
  EXPECT_NEAR(ObtenIntensidadLuminosa(p, 33, -190), ObtenIntensidadLuminosa(p, 33, 170), 1e-9);
  EXPECT_NEAR(ObtenIntensidadLuminosa(p, 61, 722.5), ObtenIntensidadLuminosa(p, 61, 2.5), 1e-9);
  // Just either side of ±180° the values meet: the parallel wraps instead of stopping.
  EXPECT_NEAR(ObtenIntensidadLuminosa(p, 45, 179.999), ObtenIntensidadLuminosa(p, 45, -179.999), 1e-3);
}

TEST(Fotometria, LimitesDelHemisferio) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Lambertiana);
  ASSERT_NE(f, nullptr);
  const Fotometria *p = f.get();
  EXPECT_GE(ObtenIntensidadLuminosa(p, 90.005, 10), 0.0);
  EXPECT_EQ(ObtenIntensidadLuminosa(p, 90.02, 10), -1.0);
  EXPECT_EQ(ObtenIntensidadLuminosa(p, -120, 10), -1.0);
  EXPECT_EQ(ObtenIntensidadLuminosa(p, std::nan(""), 0), -1.0);
  EXPECT_EQ(ObtenIntensidadLuminosa(p, 10, INFINITY), -1.0);
  EXPECT_EQ(ObtenIntensidadLuminosa(nullptr, 10, 10), -1.0);
  Fotometria vacia;
  EXPECT_EQ(ObtenIntensidadLuminosa(&vacia, 10, 10), -1.0);
}

// On the equator only the equator's two points take part: halfway between them with equal
// distances the result is their plain mean. Elsewhere halfway along a parallel the upper parallel
// also weighs in, so the result is not the mean of the two neighbours.
TEST(Fotometria, InterpolacionEnElEcuadorYEntreParalelos) {
  const auto tipo = TipoFotometriaMuestra::Asimetrica;
  auto f = AbreMuestra(tipo);
  ASSERT_NE(f, nullptr);
  const double r = 1.0 / Grados;
  const double ecuador = ObtenIntensidadLuminosa(f.get(), 90.0, 2.5);
  EsperaRelativo(ecuador, (IntensidadMuestra(tipo, 90 * r, 0) + IntensidadMuestra(tipo, 90 * r, 5 * r)) / 2,
                 1e-12);

  const double a = IntensidadMuestra(tipo, 45 * r, 0), b = IntensidadMuestra(tipo, 45 * r, 5 * r);
  const double c = IntensidadMuestra(tipo, 50 * r, 0), d = IntensidadMuestra(tipo, 50 * r, 5 * r);
  const double mezcla = ObtenIntensidadLuminosa(f.get(), 45.0, 2.5);
  EXPECT_GT(std::fabs(mezcla - (a + b) / 2), 1e-3);
  // Distances: 2.5° to the two points of the own parallel, √(5² + 2.5²)° to the upper two;
  // weight of a sample = product of the other distances / (own distance + that product).
  const double dp = 2.5 * r, dq = std::hypot(5.0, 2.5) * r;
  const double wp = dp * dq * dq / (dp + dp * dq * dq), wq = dp * dp * dq / (dq + dp * dp * dq);
  EsperaRelativo(mezcla, (wp * (a + b) + wq * (c + d)) / (2 * wp + 2 * wq), 1e-12);
}

// The ±180° ends of every parallel are the same direction: asked there, the two coinciding
// samples must not turn the weights into 0/0.
TEST(Fotometria, MuestrasCoincidentesNoDanNaN) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Murcielago);
  ASSERT_NE(f, nullptr);
  for (double theta : {0.0, 35.0, 90.0})
    for (double phi : {-180.0, 180.0, 0.0}) {
      const double v = ObtenIntensidadLuminosa(f.get(), theta, phi);
      ASSERT_TRUE(std::isfinite(v)) << theta << " " << phi;
      EsperaRelativo(v, IntensidadMuestra(TipoFotometriaMuestra::Murcielago, theta / Grados, phi / Grados),
                     1e-12);
    }
}

TEST(Fotometria, UnaDistribucionConstanteEsConstanteEnCualquierDireccion) {
  auto f = AbreMuestra(TipoFotometriaMuestra::Isotropa);
  ASSERT_NE(f, nullptr);
  for (double theta = 0.0; theta <= 90.0; theta += 3.7)
    for (double phi = -200.0; phi <= 200.0; phi += 11.3)
      EsperaRelativo(ObtenIntensidadLuminosa(f.get(), theta, phi), 1000.0 / (2 * Pi), 1e-12);
}

// Integrating the interpolated intensity over the lower hemisphere gives back the 1000 lm every
// sample was built to emit, which checks the angle conventions and the interpolation together.
TEST(Fotometria, ElFlujoIntegradoEsDeMilLumenes) {
  for (auto tipo : {TipoFotometriaMuestra::Lambertiana, TipoFotometriaMuestra::Asimetrica,
                    TipoFotometriaMuestra::Murcielago}) {
    auto f = AbreMuestra(tipo);
    ASSERT_NE(f, nullptr);
    const int nt = 90, np = 180;
    const double dt = Pi / 2 / nt, dphi = 2 * Pi / np;
    double flujo = 0.0;
    for (int i = 0; i < nt; ++i) {
      const double t = (i + 0.5) * dt;
      for (int j = 0; j < np; ++j) {
        const double ph = -Pi + (j + 0.5) * dphi;
        flujo += ObtenIntensidadLuminosa(f.get(), t * Grados, ph * Grados) * std::sin(t) * dt * dphi;
      }
    }
    EXPECT_NEAR(flujo, 1000.0, 10.0) << static_cast<int>(tipo);
  }
}

// Random damage to a small sound file: the check never crashes, and whatever it lets through is
// read and looked up without touching memory it does not own (the sanitizers watch).
TEST(Fotometria, FicherosDannadosAlAzar) {
  const std::string sano =
      ComponeBytesFotometria(ConstruyeFotometriaMuestra(TipoFotometriaMuestra::Asimetrica, 8));
  std::mt19937 azar(2024);
  std::uniform_int_distribution<size_t> posicion(512, sano.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), cuantos(1, 4);
  int aceptados = 0;
  for (int vuelta = 0; vuelta < 400; ++vuelta) {
    std::string bytes = sano;
    for (int i = cuantos(azar); i > 0; --i) bytes[posicion(azar)] = static_cast<char>(byte(azar));
    const int16_t r = CompruebaBytesFotometria(bytes);
    ASSERT_TRUE(r == 0 || r == 1);
    if (r != 0) continue;
    ++aceptados;
    FotometriaAbierta f(AbreFotometria(EscribeFicheroPrueba(CarpetaPrueba() / "D.NRL", bytes)));
    ASSERT_NE(f, nullptr);
    for (double theta : {0.0, 12.0, 45.0, 89.0, 90.0})
      for (double phi : {-180.0, -33.0, 0.0, 77.0, 179.9}) {
        const double v = ObtenIntensidadLuminosa(f.get(), theta, phi);
        EXPECT_TRUE(v == -1.0 || std::isfinite(v));
      }
  }
  // Most damage lands in intensities, which stay finite and are accepted.
  EXPECT_GT(aceptados, 0);
}
