#include "rtf/informe_indice.h"

#include "platform/mayusculas.h"

int InformeIndice::AnnadeEntrada(const char *titulo, const char *texto, int32_t pagina) {
  Entrada e;
  e.tieneTitulo = titulo != nullptr;
  if (titulo) e.titulo = titulo;
  e.tieneTexto = texto != nullptr;
  if (texto) e.texto = texto;
  e.pagina = pagina;
  entradas_.push_back(std::move(e));
  return 0;
}
