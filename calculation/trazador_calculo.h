// The tracer a calculation reads: the active plan window's when it holds one, otherwise one of
// 600 × 800 pixels built for the current plan for the duration of the operation (the elements'
// pixel arrays, which the painting overwrites, are put back as they were). When none can be
// built (no current plan, no memory), Obten() is null and nothing is visible.
//
// While one built its own raster, the tracers asked for inside that operation (the zones of each
// face, each ray, each covered target) borrow it instead of painting another: one raster per
// operation.
#pragma once

#include "calculation/trazador.h"

#include <memory>
#include <vector>

struct PixelRecinto;

class TrazadorCalculo {
public:
  TrazadorCalculo();
  ~TrazadorCalculo();
  TrazadorCalculo(const TrazadorCalculo &) = delete;
  TrazadorCalculo &operator=(const TrazadorCalculo &) = delete;
  const Trazador *Obten() const { return trazador_; }
  bool EsPropio() const { return propio_ != nullptr; }

private:
  const Trazador *trazador_ = nullptr;
  std::unique_ptr<Trazador> propio_;
  const TrazadorCalculo *anterior_ = nullptr;
  bool registrado_ = false;
};
