#include "core/utilidades_sistema.h"

#include "platform/instancia_unica.h"
#include "platform/procesos.h"

bool HayOtraInstancia(const char *nombreMutex) {
  return TomaBloqueoInstancia(nombreMutex) == EstadoInstancia::OCUPADA;
}

int EjecutaYEspera(const std::vector<std::string> &argumentos, uint32_t milisegundos) {
  std::optional<ProcesoHijo> hijo = IniciaProceso(argumentos);
  if (!hijo) return 0;
  if (EsperaProceso(*hijo, milisegundos)) return 1;
  TerminaProceso(*hijo);
  return 0;
}
