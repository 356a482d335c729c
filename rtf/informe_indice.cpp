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

void InformeApartadosPlano::AnnadeApartado(const char *titulo) {
  apartados_.push_back({titulo ? titulo : "", static_cast<int32_t>(apartados_.size() + 1)});
}

int32_t InformeApartadosPlano::BuscaNumero(const char *titulo) const {
  if (!titulo) return -1;
  for (const Apartado &a : apartados_)
    if (IgualSinMayusculas(a.titulo, titulo)) return a.numero;
  return -1;
}
