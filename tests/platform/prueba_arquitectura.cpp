/*
 * Checks the reported native architecture against the processor the build targets.
 */
#include "platform/arquitectura.h"

#include <gtest/gtest.h>

TEST(Arquitectura, ProcesadorDeLaMaquina) {
#if defined(__x86_64__)
  EXPECT_EQ(ObtenArquitecturaNativa(), 0x8664);
#elif defined(__aarch64__)
  EXPECT_EQ(ObtenArquitecturaNativa(), 0xAA64);
#else
  // Reported as skipped, not passed.
  GTEST_SKIP() << "no expected value for this build's processor";
#endif
}
