/*
 * Hands the brand's text numbers, note key and logo table to the shared "Marca" printing routines,
 * so the page layout itself stays outside this class, and chooses which report class a print job
 * gets.
 */
#include "report/informe_kemro.h"

#include "core/carpetas_configuracion.h"
#include "rtf/informe_rtf.h"

#include <cstring>

InformeKEMRO::InformeKEMRO(TrabajoImpresion &trabajo) : Informe(trabajo) {
  // web_ starts zeroed and at most 49 of its 50 bytes are written, so the text stays terminated
  // even when it is cut.
  std::strncpy(web_, kWebKemro, sizeof(web_) - 1);
}

void InformeKEMRO::ImprimeInformacionAdicional() { ImprimeCapituloAdicional(1693, false); }

void InformeKEMRO::ImprimeNotaCatalogo(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  ImprimeNotaCatalogoMarca(izquierda, arriba, derecha, abajo, 1693, "NOTATEXTO2KEMRO", 1695, false);
}

void InformeKEMRO::ImprimeNotaObjetivos(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo) {
  ImprimeNotaObjetivosMarca(izquierda, arriba, derecha, abajo, 1204);
}

void InformeKEMRO::ImprimeUltimaPagina() {
  // The seal and the Europe mark side by side from 17.5 mm left of the centre; the logo under
  // them, 80 mm wide.
  static const LogoUltimaPagina kLogos[] = {
      {"KEMRO_DOZ_URED", -175, -25, 800, 1000},
      {"EUROPA_NEGRO", 15, 165, 800, 1000},
      {"KEMRO_NEGRO", -400, 400, 1100, 1250},
  };
  // The count of 3 must match the rows of kLogos.
  ImprimeUltimaPaginaMarca("KEMRO", kLogos, 3, web_, 1350);
}

std::unique_ptr<Informe> CreaInforme(TrabajoImpresion &trabajo) {
  if (EsConfiguracionKemro()) return std::make_unique<InformeKEMRO>(trabajo);
  return std::make_unique<Informe>(trabajo);
}
