#include "core/numero_decimal.h"

#include <gtest/gtest.h>

#include <optional>

TEST(NumeroDecimal, SoloNumerosDecimalesFinitos) {
  struct Caso {
    const char *texto;
    std::optional<double> valor;
  } casos[] = {
      {"1.25", 1.25},
      {"1,25", 1.25},
      {"  12,5 ", 12.5},
      {"-3", -3.0},
      {"+0.5", 0.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"0", 0.0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"inf", std::nullopt},
      {"-INF", std::nullopt},
      {"infinity", std::nullopt},
      {"nan", std::nullopt},
      {"NaN(1)", std::nullopt},
      {"0x10", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e999", std::nullopt},
      {"-1e400", std::nullopt},
      {"12abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,2,3", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1 2", std::nullopt},
      {"---", std::nullopt},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    const std::optional<double> v = LeeNumeroDecimal(c.texto);
    ASSERT_EQ(v.has_value(), c.valor.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.valor);
    }
  }
}
