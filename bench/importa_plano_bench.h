// The plan import as the benchmarks measure it: a drawing read into a new plan's layers and drawing
// elements (QorveDXF), then their pixels, and the plan freed.
#pragma once

#include "exige_bench.h"

#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "dxf/qorve_dxf.h"

#include <cstdint>
#include <filesystem>

struct ImportacionBanco {
  int32_t elementos = 0; // the drawing elements made
  int32_t capas = 0;     // the plan's layers
};

inline ImportacionBanco ImportaEnPlanoNuevo(const std::filesystem::path &ruta) {
  Plano *plano = CreaPlano();
  Exige(plano != nullptr && IniciaPlano(nullptr, plano) == 0, "el plano");
  ImportacionBanco hecha;
  {
    QorveDXF lector(ruta, plano);
    Exige(lector.Procesa() == 0, "la lectura del dibujo");
    hecha.elementos = lector.ObtenElementosImportados();
  }
  ActualizaPixelesPlano(plano);
  hecha.capas = ListaObtenNumElementos(plano->capas);
  LiberaPlano(plano);
  return hecha;
}
