/*
 * Turns the platform's instance lock and child-process calls into a lock state, a yes or no, or 1
 * and 0.
 */
#include "core/utilidades_sistema.h"

#include "platform/instancia_unica.h"
#include "platform/procesos.h"

bool HayOtraInstancia(const char *nombreMutex) {
  // SIN_BLOQUEO also gives false here; a caller that must tell it from NINGUNA needs
  // CompruebaOtraInstancia.
  return CompruebaOtraInstancia(nombreMutex) == EstadoOtraInstancia::EN_EJECUCION;
}

EstadoOtraInstancia CompruebaOtraInstancia(const char *nombreMutex) {
  switch (TomaBloqueoInstancia(nombreMutex)) {
  case EstadoInstancia::OBTENIDA: return EstadoOtraInstancia::NINGUNA;
  case EstadoInstancia::OCUPADA: return EstadoOtraInstancia::EN_EJECUCION;
  case EstadoInstancia::NO_DISPONIBLE: break;
  }
  return EstadoOtraInstancia::SIN_BLOQUEO;
}

int EjecutaYEspera(const std::vector<std::string> &argumentos, uint32_t milisegundos) {
  std::optional<ProcesoHijo> hijo = IniciaProceso(argumentos);
  if (!hijo) return 0;
  if (EsperaProceso(*hijo, milisegundos)) return 1;
  TerminaProceso(*hijo);
  return 0;
}
