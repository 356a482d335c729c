// The services of other subsystems that the project manager calls: the exchange and project
// databases, the plan's rows, the product refresh, the calculation set-up, the signage manager and
// the shell's list refresh. Start-up fills the table with the real functions; tests fill it with
// their own. A result-giving service left empty counts as a failure, so the manager never reports
// success for work nobody did; a service without a result left empty is skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/objetivo_sennalizacion.h"

struct Plano;
struct Proyecto;

struct ServiciosGestorProyectos {
  // Exchange database {temporary folder}/proyecto.mdb.
  std::function<void()> borraBaseIntercambio;
  std::function<int()> regeneraBaseIntercambio;  // rebuilt from the working folder; 0 ok
  std::function<int()> abreBaseIntercambio;      // data module on it, references reloaded; 0 ok
  // Exchange database copied into the working folder (module disconnected around it); 0 ok.
  std::function<int()> copiaBaseDatosDesdeDirTrabajo;
  // Exchange database restored from the working folder's copy (module disconnected around it); 0 ok.
  std::function<int()> copiaBaseDatosADirTrabajo;
  // Exchange database made from the working catalogue's product database; 0 ok.
  std::function<int()> cargaBaseProductosPreseleccionados;
  // Prepares and synchronises {carpeta}/proyecto.mdb: 0 ok, -1 failure, -2 refused.
  std::function<int(const std::string &carpeta)> preparaBaseDatosProyecto;
  // The data module's current database file; "" when it is set to none.
  std::function<std::string()> rutaBaseDatosActual;
  // Drops the temporary table AUXILIAR from {carpeta}/proyecto.mdb.
  std::function<void(const std::string &carpeta)> borraTablaAuxiliar;
  // Plan rows: inserted or updated (0 ok); deleted with dependants (true ok).
  std::function<int(Plano *plano)> guardaPlanoBaseDatos;
  std::function<bool(const std::string &idPlano)> borraPlanoBaseDatos;
  // Product data of a plan refreshed from the products table: -1 error, 0 unchanged, 1 changed.
  std::function<int(Plano *plano)> actualizaDatosReferenciasPlano;
  // Placed products of the plan read from the database; 0 ok.
  std::function<int(Plano *plano)> leeLuminariasPlano;
  // Calculation set-up after the current plan changed; both grids invalidated.
  std::function<void()> preparaCalculoPlano;
  std::function<void()> invalidaRejillas;
  // Signage manager.
  std::function<bool()> haySennalizacion;
  std::function<void(Proyecto *proyecto)> ajustaRevisionSennalizacion;
  std::function<std::string()> carpetaPictogramas;  // "" when none
  // The objectives' own comparison unless a test puts another in its place.
  std::function<bool(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b)>
      comparaObjetivosSennalizacion = ComparaObjetivosSennalizacion;
  // The shell's folder chooser for picking or creating a project folder (the main window's
  // ElegirCrearDir): the chosen folder, or nullopt when the user cancelled.
  std::function<std::optional<std::string>()> elegirCrearDir;
  // Product manager: warns about reference types the program cannot handle.
  std::function<void()> avisaReferenciasTipoDesconocido;
};

void PonServiciosGestorProyectos(ServiciosGestorProyectos servicios);
const ServiciosGestorProyectos &ObtenServiciosGestorProyectos();
