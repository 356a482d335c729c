// The services of other subsystems that the project manager calls: the exchange and project
// databases, the plan's rows, the product refresh, the calculation set-up, the signage manager and
// the shell's list refresh. Start-up fills the table with the real functions
// (InstalaFuncionesInterfaz); tests fill it with their own. A result-giving service left empty
// counts as a failure, so the manager never reports success for work nobody did; a service without
// a result left empty is skipped. Each entry says what its absence yields.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/objetivo_sennalizacion.h"

struct Plano;
struct Proyecto;

// What the refresh of a plan's product data answers (the data module's own codes).
enum ResultadoRefrescoProductos : int {
  REFRESCO_PRODUCTOS_FALLO = -1,
  REFRESCO_PRODUCTOS_IGUAL = 0,
  REFRESCO_PRODUCTOS_CAMBIADO = 1,
};

// A row of a project database's plans table: the plan's identifier, name and file name.
struct PlanoBaseDatos {
  std::string identificador;
  std::string nombre;
  std::string fichero;
};

struct ServiciosGestorProyectos {
  // Exchange database {temporary folder}/proyecto.mdb deleted. Empty: skipped.
  std::function<void()> borraBaseIntercambio;
  // Rebuilt from the working folder; 0 ok. Empty: failure.
  std::function<int()> regeneraBaseIntercambio;
  // Data module on it, references reloaded; 0 ok. Empty: failure.
  std::function<int()> abreBaseIntercambio;
  // Exchange database copied into the working folder (module disconnected around it); 0 ok.
  // Empty: failure.
  std::function<int()> copiaBaseDatosDesdeDirTrabajo;
  // Exchange database restored from the working folder's copy (module disconnected around it); 0 ok.
  // Empty: failure.
  std::function<int()> copiaBaseDatosADirTrabajo;
  // Exchange database made from the working catalogue's product database; 0 ok. Empty: failure.
  std::function<int()> cargaBaseProductosPreseleccionados;
  // Prepares and synchronises {carpeta}/proyecto.mdb: 0 ok, -1 failure, -2 refused. Empty: -1.
  std::function<int(const std::string &carpeta)> preparaBaseDatosProyecto;
  // The data module's current database file; "" when it is set to none. Empty: "".
  std::function<std::string()> obtenRutaBaseDatosActual;
  // Drops the temporary table AUXILIAR from {carpeta}/proyecto.mdb. Empty: skipped.
  std::function<void(const std::string &carpeta)> borraTablaAuxiliar;
  // The plans table of {carpeta}/proyecto.mdb (the data module is left on its own database);
  // nullopt when that database cannot be opened or read. Empty: nullopt.
  std::function<std::optional<std::vector<PlanoBaseDatos>>(const std::string &carpeta)> leePlanosBaseDatos;
  // Plan row inserted or updated; 0 ok. Empty: failure.
  std::function<int(Plano *plano)> guardaPlanoBaseDatos;
  // Plan row deleted with its dependants; true ok. Empty: failure.
  std::function<bool(const std::string &idPlano)> borraPlanoBaseDatos;
  // Product data of a plan refreshed from the products table: -1 error, 0 unchanged, 1 changed
  // (ResultadoRefrescoProductos). Empty: -1.
  std::function<int(Plano *plano)> actualizaDatosReferenciasPlano;
  // Placed products of the plan read from the database; 0 ok. Empty: failure.
  std::function<int(Plano *plano)> leeLuminariasPlano;
  // Calculation set-up after the current plan changed. Empty: skipped.
  std::function<void()> preparaCalculoPlano;
  // Both grids invalidated. Empty: skipped.
  std::function<void()> invalidaRejillas;
  // Signage manager: whether signage is on for the project. Empty: false.
  std::function<bool()> haySennalizacion;
  // Signage manager: the project's signage-reviewed flag adjusted. Empty: skipped.
  std::function<void(Proyecto *proyecto)> ajustaRevisionSennalizacion;
  // Signage manager: the pictogram folder; "" when none. Empty: "".
  std::function<std::string()> obtenCarpetaPictogramas;
  // Whether two signage objectives have equal values: the objectives' own comparison unless a
  // test puts another in its place. Empty: false (never equal).
  std::function<bool(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b)>
      comparaObjetivosSennalizacion = ComparaObjetivosSennalizacion;
  // The shell's folder chooser for picking or creating a project folder (the main window's
  // ElegirCrearDir): the chosen folder, or nullopt when the user cancelled. Empty: nullopt.
  std::function<std::optional<std::string>()> eligeCreaDir;
  // Product manager: warns about reference types the program cannot handle. Empty: skipped.
  std::function<void()> avisaReferenciasTipoDesconocido;
};

// Replaces the whole table (a default table empties it).
void PonServiciosGestorProyectos(ServiciosGestorProyectos servicios);
const ServiciosGestorProyectos &ObtenServiciosGestorProyectos();
