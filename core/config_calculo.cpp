/*
 * Reads and changes a plan's calculation settings, which Asegura creates on first use, even when
 * only reading. If there is no plan or the allocation fails, callers fall back to 1/3 or null.
 */
#include "core/config_calculo.h"

#include <new>

#include "core/plano.h"

ConfigCalculo *CreaConfigCalculo() { return new (std::nothrow) ConfigCalculo; }
void LiberaConfigCalculo(ConfigCalculo *config) { delete config; }

namespace {
ConfigCalculo *Asegura(Plano *plano) {
  if (!plano) return nullptr;
  if (!plano->configCalculo) plano->configCalculo = CreaConfigCalculo();
  return plano->configCalculo;
}
} // namespace

double ObtenTamCeldaCalculo(Plano *plano) {
  ConfigCalculo *c = Asegura(plano);
  return c ? c->tamCelda : 1.0 / 3.0;
}

double PonTamCeldaCalculo(Plano *plano, double tam) {
  ConfigCalculo *c = Asegura(plano);
  if (!c) return 1.0 / 3.0;
  c->tamCelda = tam;
  return tam;
}

const char *ObtenValoresIsolux(Plano *plano) {
  ConfigCalculo *c = Asegura(plano);
  // The pointer refers to the text held in the settings, so it must not be used after that text is
  // replaced or cleared.
  return c && c->valoresIsolux ? c->valoresIsolux->c_str() : nullptr;
}

const char *PonValoresIsolux(Plano *plano, const char *valores) {
  ConfigCalculo *c = Asegura(plano);
  if (!c) return nullptr;
  if (valores)
    c->valoresIsolux = valores;
  else
    c->valoresIsolux.reset();
  return ObtenValoresIsolux(plano);
}
