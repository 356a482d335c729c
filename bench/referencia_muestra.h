// The set-up the calculation benchmarks share: a fresh project and current plan whose reference
// list holds one reference, "EMERG", of the batwing sample file (250 lm), with the photometric
// files read from the installed DATOS/FOTO folder.
#pragma once

#include "calculation/fotometrias_plano.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/referencia_catalogo.h"
#include "platform/carpetas_sistema.h"
#include "tests/comun/listas_catalogo_prueba.h"

inline ReferenciaCatalogo *PreparaReferenciaMuestra() {
  LiberaProyectoYPlanoActual();
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  Lista *refs = CreaListaReferenciasPrueba();
  ReferenciaCatalogo *r = AnnadeReferenciaPrueba(refs, "EMERG");
  r->FichNarel = "MURCIELAGO.NRL";
  r->LT = 250.0;
  r->FactorFlujoAccNoRotulo = 1.0;
  PonListaReferencias(refs);
  PonCarpetasFotometrias({}, ObtenCarpetaPrograma().parent_path() / "DATOS" / "FOTO");
  return r;
}
