#include "rtf/pasos_informe_proyecto.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/objetivo_iluminacion.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/recuentos_productos.h"
#include "database/enlace_catalogo.h"

namespace {
bool Palabra(const OpcionesInforme &o, int n) { return o.opcion[n] != 0; }
} // namespace

std::vector<std::string> FicherosPlanosProyecto() {
  std::vector<std::string> r;
  const Proyecto *proyecto = ObtenProyecto();
  if (!proyecto) return r;
  for (void *e : Elementos<void>(proyecto->planos))
    r.push_back(EsCabeceraPlano(e) ? static_cast<CabeceraPlano *>(e)->nombreFichero
                                   : static_cast<Plano *>(e)->nombreFichero);
  return r;
}

void CalculaPlanoInforme() {
  // A plan that was already current when the report came to it may never have had its grids sized
  // for it (nothing showed its results yet): the grids would still hold the size they were created
  // with, coarser than the plan, and no node would fall on its areas. It gets them at its own cell
  // size, as becoming current gives them.
  if (RangoTamCeldaSinCalcular(ObtenRejillaCalculo(1))) (void)PreparaCalculoPlano();
  if (ObtenFuncionesPaletaResultados().calcula)
    CalculaDesdePaletaResultados();
  else
    (void)CalculaPlanoActual(); // its outcome is read from the grids
}

bool InformaCategoriaSennalizacion(const Plano *plano, const OpcionesInforme &o, int palabra,
                                   const char *ambito) {
  if (!Palabra(o, palabra) || CuentaRotulosPlanoAmbito(plano, ambito) <= 0) return false;
  if (Palabra(o, palabra + 1) || Palabra(o, palabra + 2)) return true;
  return Palabra(o, palabra + 3) && (CuentaRotulosPlanoAmbitoIluminacion(plano, "EXT", ambito) > 0 ||
                                     CuentaRotulosPlanoAmbitoIluminacion(plano, "FOT", ambito) > 0);
}

bool TieneObjetivoAntipanico(const ObjetivoIluminacion *o) {
  return o && (!EsIgual(o->iluminanciaPlano, -1.0) || !EsIgual(o->uniformidadPlano, -1.0) ||
               !EsIgual(o->lumenesM2, -1.0));
}

EstadoAreaTrabajo LeeEstadoAreaTrabajo(int32_t modo) {
  EstadoAreaTrabajo e;
  if (const Plano *p = ObtenPlanoActual()) e.fichero = p->nombreFichero;
  e.modo = modo;
  if (modo != 3) return e;
  e.rejillasValidas = SonRejillasValidas();
  if (const RejillaCalculo *r = ObtenRejillaCalculo(1)) {
    e.indiceCelda = r->indiceActual;
    e.tamCelda = r->tamCelda;
  }
  return e;
}

void RestauraCeldaRejillas(const EstadoAreaTrabajo &e) {
  for (int32_t bloque : {1, 2})
    if (RejillaCalculo *r = ObtenRejillaCalculo(bloque)) {
      r->indiceActual = e.indiceCelda;
      r->tamCelda = e.tamCelda;
    }
}
