// InformeKEMRO: the printed report of the second brand. It keeps the frame, headers, fonts, page
// numbering and most pages of Informe and replaces the pages that carry the brand's own texts,
// logos and notes; it leaves out the anti-panic volume page.
#pragma once

#include "report/informe.h"

#include <memory>

class InformeKEMRO : public Informe {
public:
  explicit InformeKEMRO(TrabajoImpresion &trabajo);

  // The chapter without the commissioning text; the catalogue note under the brand's title.
  void ImprimeInformacionAdicional() override;
  // The second brand's marks and logo, only for the second brand's own company.
  void ImprimeUltimaPagina() override;
  // The results table with one decimal for the uniformity and the lumens objective, verdicts on
  // the values as they are, and the lumens row only for a grid on the floor.
  void ImprimeResultados(RejillaCalculo *rejilla, const RECT &rect) override {
    ImprimeResultadosMarca(rejilla, rect, true);
  }
  // The second brand's report has no anti-panic volume page.
  void ImprimeVolumenAntipanico() override {}
  void ImprimeNotaCatalogo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) override;
  void ImprimeNotaObjetivos(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) override;

  // The brand's web address.
  const char *Web() const { return web_; }

private:
  char web_[50] = {};
};

// The report of the brand the program runs as.
std::unique_ptr<Informe> CreaInforme(TrabajoImpresion &trabajo);
