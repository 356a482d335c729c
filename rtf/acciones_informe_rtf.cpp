#include "rtf/acciones_informe_rtf.h"

#include <functional>
#include <utility>

#include "database/escritores_informe_rtf.h"
#include "rtf/informe_rtf.h"

namespace {

// One document of the brand's report with the chapter between its beginning and its end. The
// result is the writer's sticky status, so that a failure in any step is reported.
int EscribeDocumento(const std::string &fichero, const std::function<int(InformeRTF &)> &capitulo) {
  std::unique_ptr<InformeRTF> informe = CreaInformeRTF(fichero);
  if (informe->ObtenEstado() != RTF_OK) return RTF_SIN_FICHERO;
  informe->IniciaDocumento();
  capitulo(*informe);
  informe->TerminaDocumento();
  return informe->ObtenEstado() == RTF_OK ? 0 : RTF_ERROR_ESCRITURA;
}

}  // namespace

int EscribePresupuestoRTF(const std::string &fichero) {
  return EscribeDocumento(fichero, [](InformeRTF &i) { return i.EscribeProductosProyecto(); });
}

int EscribeContraPortadaRTF(const std::string &fichero) {
  return EscribeDocumento(fichero, [](InformeRTF &i) { return i.EscribePaginaLogos(); });
}

void PonAccionesInformeRTF() {
  EscritoresInformeRTF escritores;
  escritores.escribePresupuesto = EscribePresupuestoRTF;
  escritores.escribeContraPortada = EscribeContraPortadaRTF;
  PonEscritoresInformeRTF(std::move(escritores));
}
