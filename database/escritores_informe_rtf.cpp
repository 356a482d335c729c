/*
 * Keeps the single process-wide table of writers; it stays default-constructed until something is
 * installed.
 */
#include "database/escritores_informe_rtf.h"

#include <utility>

namespace {
EscritoresInformeRTF g_escritores;
}

void PonEscritoresInformeRTF(EscritoresInformeRTF escritores) { g_escritores = std::move(escritores); }
const EscritoresInformeRTF &ObtenEscritoresInformeRTF() { return g_escritores; }
