#include "platform/procesos.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(Procesos, CodigoDeSalidaYSenal) {
  auto hijo = IniciaProceso({"/bin/sh", "-c", "exit 7"});
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 7);
  EXPECT_EQ(hijo->pid, -1);
  EXPECT_EQ(EsperaProceso(*hijo, 0), std::nullopt); // already reaped

  auto lento = IniciaProceso({"sleep", "600"});
  ASSERT_TRUE(lento);
  EXPECT_EQ(EsperaProceso(*lento, 0), std::nullopt); // still running
  TerminaProceso(*lento);
  EXPECT_EQ(lento->pid, -1);
  TerminaProceso(*lento); // nothing left to do

  EXPECT_FALSE(IniciaProceso({}));
  EXPECT_FALSE(IniciaProceso({""}));
  EXPECT_FALSE(IniciaProceso({"orbel-programa-que-no-existe"}));
}

TEST(Procesos, EntornoYMinimizado) {
  const fs::path salida = CarpetaPrueba() / "entorno";
  auto hijo = IniciaProceso(
      {"/bin/sh", "-c", "printf '%s|%s' \"$ORBEL_X\" \"$ORBEL_MINIMIZADO\" > \"$1\"", "sh", salida.string()},
      true, {"ORBEL_X=valor con blancos"});
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 0);
  EXPECT_EQ(LeeFicheroPrueba(salida), "valor con blancos|1");
}

TEST(Procesos, NoHeredaDescriptores) {
  // A descriptor opened without close-on-exec, as a library might leave one.
  const int fd = open((CarpetaPrueba() / "abierto").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 3);
  const fs::path salida = CarpetaPrueba() / "fds";
  auto hijo = IniciaProceso({"/bin/sh", "-c", "ls -1 /proc/$$/fd > \"$1\"", "sh", salida.string()});
  close(fd);
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 0);
  std::set<int> abiertos;
  std::istringstream s(LeeFicheroPrueba(salida));
  for (int n; s >> n;) abiertos.insert(n);
  EXPECT_TRUE(abiertos.count(0) && abiertos.count(1) && abiertos.count(2));
  EXPECT_FALSE(abiertos.count(fd)) << "descriptor " << fd << " was inherited";
}
