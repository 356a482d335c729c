#include "core/bytes_registro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct CasoLectura {
  const char *nombre;
  std::vector<uint8_t> datos;
  size_t tamActual;
  size_t guardado; // where the texts start
  size_t copiados;
  uint16_t u16En2; // the field at offset 2 as read
};

class LecturaConTamano : public ::testing::TestWithParam<CasoLectura> {};

// The stored size comes from the record's first two bytes; only what both the stored and the
// current layout hold, and the chunk has, is copied; the rest reads as 0.
TEST_P(LecturaConTamano, CopiaLoQueGuardoYLeeElResto0) {
  const CasoLectura &c = GetParam();
  const ImagenLectura im = ImagenLectura::ConTamano(c.datos, c.tamActual);
  EXPECT_EQ(im.TamGuardado(), c.guardado);
  EXPECT_EQ(im.Copiados(), c.copiados);
  EXPECT_EQ(im.U16(2), c.u16En2);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaConTamano,
    ::testing::Values(CasoLectura{"BloqueVacio", {}, 8, 0, 0, 0},
                      CasoLectura{"SinSitioParaElTamano", {0x05}, 8, 0, 0, 0},
                      CasoLectura{"LosTextosNoSeCopian", {4, 0, 0xAA, 0xBB, 'x', 0}, 8, 4, 4, 0xBBAA},
                      CasoLectura{
                          "GuardadoMasLargoQueElActual", {10, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, 10, 4, 0x0201},
                      CasoLectura{"GuardadoMasLargoQueElBloque", {20, 0, 1}, 8, 20, 3, 0x0001}),
    [](const ::testing::TestParamInfo<CasoLectura> &i) { return std::string(i.param.nombre); });

// A record written with its size first and its texts after the fixed part, each ended by a zero
// byte, an empty one included, reads back the size it was written with.
TEST(EscrituraConTamano, PoneElTamanoDelanteYLosTextosDetras) {
  ImagenEscritura im = ImagenEscritura::ConTamano(6);
  im.PonU16(2, 0x1234);
  im.AnnadeTextos({"ab", "", "c"});
  const std::vector<uint8_t> esperados{6, 0, 0x34, 0x12, 0, 0, 'a', 'b', 0, 0, 'c', 0};
  EXPECT_EQ(im.Bytes(), esperados);
  EXPECT_EQ(ImagenLectura::ConTamano(im.Bytes(), 6).TamGuardado(), 6u);
}

} // namespace
