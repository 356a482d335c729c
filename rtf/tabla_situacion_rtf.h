// The white-bordered tables of the report's plan chapters: columns, the table, rows of cells; a
// failed write makes the chapter's result 2.
#pragma once

#include <string>
#include <vector>

#include "rtf/informe_rtf.h"

class TablaSituacion {
public:
  explicit TablaSituacion(InformeRTF &i, int &r) : i_(i), r_(r) {}
  void Columna(const char *vertical, const char *texto, double ancho) {
    i_.AnnadeColumnaTabla(vertical, texto, ancho);
    ++columnas_;
  }
  void Inicia() {
    if (i_.IniciaTabla(i_.ObtenIndiceColor(255, 255, 255), "Izquierda") != RTF_OK) r_ = RTF_ERROR_ESCRITURA;
  }
  void Fila(bool cabecera, const std::vector<std::string> &celdas) {
    for (size_t c = 0; c < celdas.size(); ++c) {
      const int e = cabecera ? i_.EscribeCeldaCabecera(static_cast<int>(c + 1), celdas[c].c_str())
                             : i_.EscribeCelda(static_cast<int>(c + 1), celdas[c].c_str());
      if (e != RTF_OK) r_ = RTF_ERROR_ESCRITURA;
    }
  }
  // A row of `n` equal cells.
  void Vacia(bool cabecera, const char *texto = "") {
    Fila(cabecera, std::vector<std::string>(static_cast<size_t>(columnas_), texto));
  }
  void Termina() {
    i_.BorraColumnasTabla();
    i_.TerminaTabla();
    columnas_ = 0;
  }

private:
  InformeRTF &i_;
  int &r_;
  int columnas_ = 0;
};
