// The report's bookkeeping that the RTF report keeps beside the document: the index of the
// chapters written (collected as they are written; the RTF report prints no index page) and the
// numbered sections of the plan being written, whose numbers go into the chapters' title boxes.
// Both hold plain copies of their texts and free them with themselves.
#pragma once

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

private:
  std::vector<Entrada> entradas_;
};

class InformeApartadosPlano {
public:
  struct Apartado {
    std::string titulo;
    int32_t numero = 0;
  };
  // Appends a section numbered after its position (from 1).
  void AnnadeApartado(const char *titulo);
  // The number of the section whose title equals the text without regard to letter case; -1
  // when none does, the list is empty or the text is null.
  int32_t BuscaNumero(const char *titulo) const;
  void Vacia() { apartados_.clear(); }
  const std::vector<Apartado> &Apartados() const { return apartados_; }

private:
  std::vector<Apartado> apartados_;
};
