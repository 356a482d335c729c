// The report's bookkeeping that the RTF report keeps beside the document: the index of the
// chapters written (collected as they are written; the RTF report prints no index page) and the
// numbered sections of the plan being written, whose numbers go into the chapters' title boxes.
// Both hold plain copies of their texts and free them with themselves.
#pragma once

#include "core/informe_apartados_plano.h"

#include <cstdint>
#include <string>
#include <vector>

class InformeIndice {
public:
  struct Entrada {
    bool tieneTitulo = false;
    std::string titulo;
    bool tieneTexto = false;
    std::string texto;
    int32_t pagina = 0;
  };
  // Appends a copy of the title and the text (either may be null) with the page value: 0.
  int AnnadeEntrada(const char *titulo, const char *texto, int32_t pagina);
  const std::vector<Entrada> &Entradas() const { return entradas_; }
  // True when entry i is the first, in list order, whose title (the plan's name in the printed
  // report) equals the text without regard to letter case; false for a null text or when no
  // entry has it.
  bool EsPrimeraEntradaPlano(size_t i, const char *plano) const;

private:
  std::vector<Entrada> entradas_;
};
