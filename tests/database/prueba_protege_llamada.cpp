// Where a database failure becomes a status code: only the database's own error does; any other
// exception is no database result and reaches the caller.
#include "database/protege_llamada.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/error_base_datos.h"

namespace {

TEST(ProtegeLlamada, ElFalloDeLaBaseDaElCodigoDelPaso) {
  EXPECT_EQ(Protege([] { return 1; }), 1);
  EXPECT_EQ(Protege([]() -> int { throw ErrorBaseDatos("disco lleno", 13); }), -1);
  EXPECT_EQ(Protege([]() -> int { throw ErrorBaseDatos("disco lleno"); }, 0), 0);
}

TEST(ProtegeLlamada, OtrasExcepcionesNoSonResultadosDeLaBase) {
  EXPECT_THROW((void)Protege([]() -> int { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW((void)Protege([]() -> int { throw std::logic_error("índice fuera de rango"); }),
               std::logic_error);
}

} // namespace
