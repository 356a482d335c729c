/*
 * Decides whether two signage objectives hold equal values, leaving at the first difference: the
 * rule, then the fixed viewing distance if the rule uses it, then thirteen further fields in
 * pairs.
 */
#include "objectives_ui/compara_objetivos_sennalizacion.h"

#include "core/comprobar_valores.h"
#include "core/objetivo_sennalizacion.h"

#include <iterator>

bool ComparaObjetivosSennalizacion(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b) {
  // A null on either side counts as different, even when both are null.
  if (!a || !b) return false;
  if (!EsIgual(a->regla, b->regla)) return false;
  // The rules are already known to match, so testing a's is enough. Under any other rule the
  // distance is ignored: 10 against 20 does not make the objectives differ.
  if (a->regla == REGLA_FIJA && !EsIgual(a->distanciaVisionFija, b->distanciaVisionFija)) return false;
  // Both arrays must list the same fields in the same order, since the loop pairs them by index; a
  // new field has to go into both. The sennalizar fields are converted to double so that one
  // comparison serves all.
  const double valoresA[] = {static_cast<double>(a->sennalizarPuntosSeguridad),
                             static_cast<double>(a->sennalizarRecorridos),
                             static_cast<double>(a->sennalizarSalidasHabituales),
                             static_cast<double>(a->sennalizarSalidasEmergencia),
                             static_cast<double>(a->sennalizarNoSalidas),
                             a->distanciaSalidaRotulo,
                             a->distanciaPuntoSeguridadRotulo,
                             a->distanciaEntreLuminariasRotulo,
                             a->alturaMaximaRotulo,
                             a->alturaMinimaRotulo,
                             a->distanciaTecho,
                             a->iluminanciaRotuloExterno,
                             a->anguloCono};
  const double valoresB[] = {static_cast<double>(b->sennalizarPuntosSeguridad),
                             static_cast<double>(b->sennalizarRecorridos),
                             static_cast<double>(b->sennalizarSalidasHabituales),
                             static_cast<double>(b->sennalizarSalidasEmergencia),
                             static_cast<double>(b->sennalizarNoSalidas),
                             b->distanciaSalidaRotulo,
                             b->distanciaPuntoSeguridadRotulo,
                             b->distanciaEntreLuminariasRotulo,
                             b->alturaMaximaRotulo,
                             b->alturaMinimaRotulo,
                             b->distanciaTecho,
                             b->iluminanciaRotuloExterno,
                             b->anguloCono};
  // The bound comes from the first array alone, so a shorter second one would be read past its
  // end.
  for (size_t i = 0; i < std::size(valoresA); ++i)
    if (!EsIgual(valoresA[i], valoresB[i])) return false;
  return true;
}
