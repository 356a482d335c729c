#include "database/enlace_catalogo.h"

#include "comun/carpetas_programa_prueba.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

TEST(EnlaceCatalogo, CatalogosAntiguos) {
  struct Caso {
    const char *nombre;
    bool nuevo;
  } casos[] = {{nullptr, false},  {"XXX_000", false}, {"esp_000", false}, {"Eur_000", false},
               {"EUR_001", true}, {"", true},         {"CAT_A", true}};
  for (const Caso &c : casos) EXPECT_EQ(EsCatalogoNuevo(c.nombre), c.nuevo) << (c.nombre ? c.nombre : "null");
}

// A catalogue program that starts but never shows its window is waited for as long as the link
// says for a user, and a test run's factor (ORBEL_FACTOR_ESPERAS) stretches that wait.
TEST(EnlaceCatalogo, LaEsperaAlProgramaLaEstiraElFactorDeLaPrueba) {
  ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma());
  InstalaCatalogosPrueba({{"EUR_701", "A"}});
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_701", "PROGCATALOGO", "/bin/true"));
  TiemposEnlaceCatalogo t;
  t.msEsperaVentana = 300;
  t.msTrasVentana = 0;
  PonTiemposEnlaceCatalogo(t);
  const char *antes = std::getenv("ORBEL_FACTOR_ESPERAS");
  const std::string factorRun = antes ? antes : "";
  for (const int factor : {1, 4}) {
    SCOPED_TRACE(factor);
    setenv("ORBEL_FACTOR_ESPERAS", std::to_string(factor).c_str(), 1);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(LanzaCatalogoMinimizado("EUR_701"));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
            .count();
    EXPECT_GE(ms, 300 * factor);
  }
  if (antes)
    setenv("ORBEL_FACTOR_ESPERAS", factorRun.c_str(), 1);
  else
    unsetenv("ORBEL_FACTOR_ESPERAS");
}
