/*
 * Chooses a thread count and splits index ranges over that many threads with TBB. An arena exists
 * only for more than one thread, and its absence is what makes the loop run directly on the
 * caller.
 */
#include "platform/hilos_calculo.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Beyond any machine this runs on; a larger number is taken as this.
constexpr long MaximoHilos = 1024;

} // namespace

int32_t ObtenHilosCalculo() {
  if (const char *valor = std::getenv("ORBEL_HILOS"); valor && *valor) {
    char *fin = nullptr;
    // strtol sets errno only on failure, so an old value would reject a good number.
    errno = 0;
    const long n = std::strtol(valor, &fin, 10);
    // "8" gives 8 and "5000" gives 1024; "0" and "8x" fall through to the core count.
    if (errno == 0 && fin && *fin == '\0' && n >= 1) return static_cast<int32_t>(n < MaximoHilos ? n : MaximoHilos);
  }
  const int nucleos = tbb::info::default_concurrency();
  return nucleos > 0 ? nucleos : 1;
}

struct HilosCalculo::Arena {
  explicit Arena(int32_t hilos) : arena(hilos) {}
  tbb::task_arena arena;
};

HilosCalculo::HilosCalculo(int32_t hilos) : hilos_(hilos > 1 ? hilos : 1) {
  if (hilos_ > 1) arena_ = std::make_unique<Arena>(hilos_);
}

HilosCalculo::~HilosCalculo() = default;

void HilosCalculo::Reparte(int64_t inicio, int64_t fin, const std::function<void(int64_t, int64_t)> &cuerpo) {
  if (fin <= inicio) return;
  if (!arena_) {
    cuerpo(inicio, fin);
    return;
  }
  // Running inside the arena holds parallel_for to its thread limit.
  arena_->arena.execute([&] {
    tbb::parallel_for(tbb::blocked_range<int64_t>(inicio, fin),
                      [&](const tbb::blocked_range<int64_t> &r) { cuerpo(r.begin(), r.end()); });
  });
}
