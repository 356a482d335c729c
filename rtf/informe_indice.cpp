/*
 * Stores index entries in call order, which decides whose title counts as first.
 */
#include "rtf/informe_indice.h"

#include "platform/mayusculas.h"

int InformeIndice::AnnadeEntrada(const char *titulo, const char *texto, int32_t pagina) {
  Entrada e;
  // Tells a null title from an empty one.
  e.tieneTitulo = titulo != nullptr;
  if (titulo) e.titulo = titulo;
  e.tieneTexto = texto != nullptr;
  if (texto) e.texto = texto;
  e.pagina = pagina;
  entradas_.push_back(std::move(e));
  return 0;
}

bool InformeIndice::EsPrimeraEntradaPlano(size_t i, const char *plano) const {
  if (!plano) return false;
  // With equal titles at 0 and 2, i = 2 gives false.
  for (size_t j = 0; j < entradas_.size(); ++j)
    if (entradas_[j].tieneTitulo && IgualSinMayusculas(entradas_[j].titulo, plano)) return j == i;
  return false;
}
