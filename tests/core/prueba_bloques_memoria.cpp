// The blocks of the plan's elements: zero-filled and aligned however they were had before (fresh,
// or in memory that freed blocks gave back), and never overlapping.
#include "core/bloques_memoria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct BloqueReservado {
  unsigned char *p;
  size_t tam;
};

// Every byte of the block is `valor`.
bool Lleno(const unsigned char *p, size_t n, unsigned char valor) {
  unsigned char referencia[4096];
  std::memset(referencia, valor, sizeof referencia);
  for (size_t i = 0; i < n; i += sizeof referencia)
    if (std::memcmp(p + i, referencia, std::min(sizeof referencia, n - i)) != 0) return false;
  return true;
}

// About 24 MB in blocks of the sizes an import makes (a line's list, a circle's, a long polyline's),
// and now and then a large one, each filled with its own byte.
std::vector<BloqueReservado> ReservaMuchos(std::mt19937 &azar) {
  const size_t tams[] = {1, 56, 144, 1544, 4000, 300000};
  std::vector<BloqueReservado> v;
  size_t total = 0;
  for (int i = 0; total < (size_t{24} << 20); ++i) {
    const size_t tam = i % 50 == 49 ? 1500000 : tams[azar() % std::size(tams)];
    auto *p = static_cast<unsigned char *>(ReservaBloqueMemoria(tam));
    EXPECT_NE(p, nullptr);
    if (!p) break;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(Lleno(p, tam, 0)) << "block " << i << " of " << tam << " bytes";
    std::memset(p, 1 + i % 250, tam);
    v.push_back({p, tam});
    if (tam < 1500000) total += tam;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const auto esperado = static_cast<unsigned char>(1 + i % 250);
    EXPECT_TRUE(Lleno(v[i].p, v[i].tam, esperado)) << "block " << i << " overwritten";
  }
  return v;
}

} // namespace

TEST(BloquesMemoria, CerosAlineadosSinSolaparse) {
  std::mt19937 azar(7);
  auto bloques = ReservaMuchos(azar);
  // Freed in any order, then had again: zero-filled whatever the memory held before.
  std::shuffle(bloques.begin(), bloques.end(), azar);
  for (const BloqueReservado &b : bloques) LiberaBloqueMemoria(b.p);
  LiberaBloqueMemoria(nullptr);
  bloques = ReservaMuchos(azar);
  for (const BloqueReservado &b : bloques) LiberaBloqueMemoria(b.p);
}
