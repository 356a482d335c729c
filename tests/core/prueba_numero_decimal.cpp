/*
 * Runs tables of typed texts through the number readers: the plain decimal parser, the field
 * reader with an interval, and the integer reader with limits. An empty optional stands for a
 * rejected text. Rejection covers malformed text, non-finite or overflowing values, hexadecimal
 * notation and values outside the limits.
 */
#include "core/numero_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
    // Fatal on a mismatch, because the next step dereferences both optionals.
    ASSERT_EQ(v.has_value(), c.valor.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.valor);
    }
  }
}

TEST(NumeroDecimal, CamposConSuIntervalo) {
  struct Caso {
    const char *texto;
    double minimo, maximo;
    std::optional<double> valor;
  } casos[] = {
      {"2,5", 0.0, 10.0, 2.5},        {"10", 0.0, 10.0, 10.0},
      {"10.001", 0.0, 10.0, {}},      {"-0", 0.0, 10.0, 0.0},
      {"-0.1", 0.0, 10.0, {}},        {"inf", 0.0, 10.0, {}},
      {"nan", -1e300, 1e300, {}},     {"1e999", -1e300, 1e300, {}},
      {"1e12", -1e300, 1e300, 1e12},  {"", 0.0, 10.0, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    const std::optional<double> v = LeeNumeroCampo(c.texto, c.minimo, c.maximo);
    ASSERT_EQ(v.has_value(), c.valor.has_value());
    if (v) {
      EXPECT_EQ(*v, *c.valor);
      // -0.0 compares equal to 0.0, so only the sign bit shows that a typed "-0" comes back as
      // plain zero.
      EXPECT_FALSE(std::signbit(*v) && *v == 0.0);
    }
  }
  // The default interval is that of any typed measure.
  EXPECT_EQ(LeeNumeroCampo("-1e12"), -1e12);
  EXPECT_FALSE(LeeNumeroCampo("1.5e12"));
  EXPECT_FALSE(LeeNumeroCampo("-1e13"));
}

TEST(NumeroDecimal, CuentasSinConversionFueraDeRango) {
  // Fractions are cut towards zero before the limits apply, so "-0.5" gives 0 although the minimum
  // is 0. 4294967296 is 2^32, which a wrapping 32-bit conversion would turn into a valid 0.
  struct Caso {
    const char *texto;
    std::optional<int32_t> valor;
  } casos[] = {
      {"12", 12},           {"12,9", 12},         {"1e3", 1000},        {"-0.5", 0},
      {"1000", 1000},       {"1001", {}},         {"-1", {}},           {"2147483648", {}},
      {"4294967296", {}},   {"1e18", {}},         {"1e999", {}},        {"inf", {}},
      {"nan", {}},          {"-inf", {}},         {"12abc", {}},        {"", {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(LeeEnteroCampo(c.texto, 0, 1000), c.valor);
  }
  EXPECT_EQ(LeeEnteroCampo("2147483647", 0, INT32_MAX), INT32_MAX);
  // Only the cut value fits: -2147483648.7 lies below INT32_MIN until its fraction is dropped.
  EXPECT_EQ(LeeEnteroCampo("-2147483648.7", INT32_MIN, 0), INT32_MIN);
}
