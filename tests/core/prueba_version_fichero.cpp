/*
 * Checks the version record kept in a block file: its exact bytes when written, how short or
 * unterminated records are completed when read, and when a file counts as too new. Reading tests
 * build the bytes by hand, write them to disk and read them back through the block functions. The
 * product text, the version last read and the tolerance are program-wide state, set and queried
 * through free functions.
 */
#include "core/version_fichero.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"

namespace {

class VersionFicheroPrueba : public ::testing::Test {
protected:
  // Reads the first chunk of a DSAL file made of these bytes as a version record.
  std::unique_ptr<VersionFichero> LeePrimerBloque(const std::string &cuerpo) {
    auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "v.dat", Form("DSAL", cuerpo));
    BloqueFichero raiz{};
    EXPECT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
    auto b = LeeCabeceraBloque(raiz);
    EXPECT_TRUE(b);
    // A failed EXPECT does not stop the function, so a missing block gives a null result here and
    // the file is still closed.
    auto v = b ? LeeVersionFichero(*b) : nullptr;
    CierraFicheroBloquesLectura();
    return v;
  }
};

TEST_F(VersionFicheroPrueba, RegistroPropioSeEscribeCon84Bytes) {
  auto ruta = CarpetaPrueba() / "v.dat";
  ASSERT_EQ(AbreFicheroBloquesEscritura("DSAL", ruta), 0);
  BloqueFichero raiz{};
  VersionFichero v = ObtenVersionPrograma();
  v.tamano = 12; // the writer always stores the current size
  // 92 is the record of 84 bytes plus 8 for the block's name and size.
  EXPECT_EQ(EscribeVersionFichero(raiz, v), 92);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
  EXPECT_EQ(LeeFicheroPrueba(ruta), Form("DSAL", Bloque("VERS", DatosVers("20150708", "20121101", "ORBEL"))));
}

TEST_F(VersionFicheroPrueba, TextoDeVersionSeCortaA63Bytes) {
  PonTextoVersion(std::string(100, 'K').c_str());
  EXPECT_EQ(std::string(ObtenVersionPrograma().producto), std::string(63, 'K'));
  // A two-byte character that would straddle the limit is left out whole.
  std::string corta(62, 'a');
  corta += "ñ";
  PonTextoVersion(corta.c_str());
  EXPECT_EQ(std::string(ObtenVersionPrograma().producto), std::string(62, 'a'));
}

TEST_F(VersionFicheroPrueba, RegistroGuardadoCon40BytesSeCompletaConCeros) {
  std::string datos = DatosVers("20200101", "20190101", "OTRO PRODUCTO");
  // Only the size field changes; the data after byte 40 stays in the block and must be ignored.
  datos.replace(0, 4, U32LE(40));
  auto v = LeePrimerBloque(Bloque("VERS", datos));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->tamano, 84u);
  EXPECT_EQ(std::string(v->fechaPrograma, 8), "20200101");
  EXPECT_EQ(std::string(v->fechaLectorMinimo, 8), "20190101");
  // Bytes 20..39 are the first 20 characters of the product text; the rest reads as zeros.
  EXPECT_EQ(std::string(v->producto), "OTRO PRODUCTO");
  datos = DatosVers("20200101", "20190101", std::string(30, 'x'));
  datos.replace(0, 4, U32LE(40));
  v = LeePrimerBloque(Bloque("VERS", datos));
  ASSERT_TRUE(v);
  EXPECT_EQ(std::string(v->producto), std::string(20, 'x'));
}

TEST_F(VersionFicheroPrueba, BloqueMasCortoQueSuTamannoYTextoSinTerminador) {
  // The record claims 84 bytes but holds 8: the size and half a date. The missing half reads as
  // zeros.
  auto v = LeePrimerBloque(Bloque("VERS", U32LE(84) + "2015"));
  ASSERT_TRUE(v);
  EXPECT_EQ(std::string(v->fechaPrograma, 8), std::string("2015") + Ceros(4));
  // 4 + 8 + 8 + 64 fills the 84 bytes with no room for a terminator, so the last character gives
  // way to one.
  std::string lleno = U32LE(84) + "20150708" + "20121101" + std::string(64, 'Z');
  v = LeePrimerBloque(Bloque("VERS", lleno));
  ASSERT_TRUE(v);
  EXPECT_EQ(std::strlen(v->producto), 63u);
}

TEST_F(VersionFicheroPrueba, ReglaDeVersionNueva) {
  struct Caso {
    // The limit is the program's own date, 20150708: a file asking for exactly that date is not
    // new, one day later is.
    const char *minima;
    bool nueva;
  } casos[] = {{"20150709", true}, {"20150708", false}, {"20121101", false}, {"20991231", true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.minima);
    VersionFichero v{};
    // The field holds eight characters without a terminator, so it is copied by length.
    std::memcpy(v.fechaLectorMinimo, c.minima, 8);
    EXPECT_EQ(EsVersionNueva(v), c.nueva);
  }
}

TEST_F(VersionFicheroPrueba, EstadoDeVersionLeidaYTolerancia) {
  VersionFichero v{};
  std::memcpy(v.producto, "KEMRO", 6);
  PonVersionLeida(v);
  EXPECT_STREQ(ObtenTextoVersionLeida(), "KEMRO");
  BorraVersionLeida();
  EXPECT_STREQ(ObtenTextoVersionLeida(), "");
  EXPECT_FALSE(ObtenToleraVersionNueva());
  PonToleraVersionNueva(true);
  EXPECT_TRUE(ObtenToleraVersionNueva());
  // Put back because the setting would otherwise carry over to later tests in the same process.
  PonToleraVersionNueva(false);
}

} // namespace
