#include "rtf/acciones_informe_rtf.h"

#include <functional>
#include <utility>

#include "database/escritores_informe_rtf.h"
#include "rtf/informe_rtf.h"

static_assert(CONTRAPORTADA_NO_DEBIDA == CAPITULO_NO_ESCRITO);

// Otherwise the result is the writer's sticky status, so that a failure in any step is reported.
int EscribeDocumentoRTF(const std::string &fichero, const std::function<int(InformeRTF &)> &capitulo) {
  std::unique_ptr<InformeRTF> informe = CreaInformeRTF(fichero);
  if (informe->ObtenEstado() != RTF_OK) return RTF_SIN_FICHERO;
  informe->IniciaDocumento();
  const int resultado = capitulo(*informe);
  informe->TerminaDocumento();
  // Closed and on the disk before its maker reports it done.
  if (informe->Cierra() != RTF_OK) return RTF_ERROR_ESCRITURA;
  return resultado == CAPITULO_NO_ESCRITO ? CAPITULO_NO_ESCRITO : 0;
}

int EscribePresupuestoRTF(const std::string &fichero) {
  return EscribeDocumentoRTF(fichero, [](InformeRTF &i) { return i.EscribeProductosProyecto(); });
}

int EscribeContraPortadaRTF(const std::string &fichero) {
  // The logos page is all a back cover holds: when it is not due there is none to append.
  return EscribeDocumentoRTF(fichero, [](InformeRTF &i) {
    return i.HayPaginaLogos() ? i.EscribePaginaLogos() : CAPITULO_NO_ESCRITO;
  });
}

void PonAccionesInformeRTF() {
  EscritoresInformeRTF escritores;
  escritores.escribePresupuesto = EscribePresupuestoRTF;
  escritores.escribeContraPortada = EscribeContraPortadaRTF;
  PonEscritoresInformeRTF(std::move(escritores));
}
