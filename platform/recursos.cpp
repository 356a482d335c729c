/*
 * Finds embedded files by name with a linear walk over a table whose last entry has a null name,
 * so each lookup compares names until one matches or that end mark is reached.
 */
#include "platform/recursos.h"

struct RecursoIncorporadoEntrada {
  const char *nombre;
  const unsigned char *datos;
  // Points to the size, so ObtenRecursoIncorporado dereferences it.
  const unsigned long *tam;
};
extern const RecursoIncorporadoEntrada orbel_indice_recursos[];

std::string_view ObtenRecursoIncorporado(std::string_view nombre) {
  for (const RecursoIncorporadoEntrada *e = orbel_indice_recursos; e->nombre; ++e)
    if (nombre == e->nombre) return {reinterpret_cast<const char *>(e->datos), static_cast<size_t>(*e->tam)};
  return {};
}

bool ExisteRecursoIncorporado(std::string_view nombre) {
  for (const RecursoIncorporadoEntrada *e = orbel_indice_recursos; e->nombre; ++e)
    if (nombre == e->nombre) return true;
  return false;
}

std::vector<std::string> ListaRecursosIncorporados() {
  std::vector<std::string> nombres;
  for (const RecursoIncorporadoEntrada *e = orbel_indice_recursos; e->nombre; ++e)
    nombres.emplace_back(e->nombre);
  return nombres;
}
