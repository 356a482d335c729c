/*
 * Picks the raster an operation reads: the active tracer if its state is 0, else the one an
 * enclosing operation built for the same plan, else a freshly painted one that this object owns.
 */
#include "calculation/trazador_calculo.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
// The innermost operation that built its own raster.
const TrazadorCalculo *g_trazadorEnCurso = nullptr;
} // namespace

TrazadorCalculo::TrazadorCalculo() {
  trazador_ = ObtenTrazadorActivo();
  if (trazador_ && trazador_->ObtenEstado() == 0) return;
  trazador_ = nullptr;
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // A borrowed raster still belongs to the outer object, which must outlive this one.
  if (g_trazadorEnCurso && g_trazadorEnCurso->trazador_ &&
      g_trazadorEnCurso->trazador_->ObtenPlano() == plano) {
    trazador_ = g_trazadorEnCurso->trazador_;
    return;
  }
  // The painting projects the elements into the raster's own mapping; the plan windows' arrays
  // are kept aside and put back.
  std::vector<std::pair<Recinto *, PixelRecinto *>> guardados;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) {
    guardados.emplace_back(r, r->pixeles);
    // With a null pointer, the painting cannot overwrite or free the window's array.
    r->pixeles = nullptr;
  }
  try {
    propio_ = std::make_unique<Trazador>(plano, nullptr, AnchoTrazadorVentana, AltoTrazadorVentana);
    if (propio_->ObtenEstado() == 0)
      propio_->PintaRecintos();
    else
      propio_.reset();
  } catch (const std::bad_alloc &) {
    propio_.reset();
  }
  // Runs after a failed build too; freeing a pointer still null does nothing.
  for (auto &[r, pixeles] : guardados) {
    std::free(r->pixeles);
    r->pixeles = pixeles;
  }
  trazador_ = propio_.get();
  if (propio_) {
    anterior_ = g_trazadorEnCurso;
    g_trazadorEnCurso = this;
    registrado_ = true;
  }
}

TrazadorCalculo::~TrazadorCalculo() {
  // Restoring the previous entry requires nested objects to be destroyed in reverse order of
  // construction.
  if (registrado_) g_trazadorEnCurso = anterior_;
}
