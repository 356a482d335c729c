// The synchronisation of a project database with its project and plan files, run when a project
// is opened (TModuloDatosOLEDB::SincronizaProyecto). The run itself lives here: the backup and its
// restoration, the legacy export, the de-duplication, the order of the steps and how their results
// combine. The steps that read and write project and plan files and fix the rows of a plan belong
// to the project-file, plan-file, placed-products, plans, runs and counters units: they reach the
// run through this table, which start-up fills (and tests fill with their own). A step left empty
// counts as a failure, so a run never reports success for work it could not do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Returned by `sincronizaPlano` for a plan file that could not be read: it is reported (string 517)
// and skipped.
constexpr int kPlanoIlegible = 517;

struct PlanoSincronizado {
  std::string fichero; // file name inside the folder
  std::string nombre;  // the plan's name, for the messages
};

struct ServiciosSincronizacion {
  // Reads the folder's "PROY.DAT" and keeps it for the run: 0 read (also from a newer version),
  // anything else a failure. Empty: failure.
  std::function<int(const std::string &carpeta)> cargaProyecto;
  // The name of the project's catalogue (its rows are preferred among duplicates); nullopt: none.
  // Empty: none.
  std::function<std::optional<std::string>()> obtenNombreCatalogo;
  // Each of the following steps: -1 failure, 0 nothing changed, 1 changed (writing the project
  // file when it changed). Empty: failure.
  std::function<int()> guardaProductosProyecto;
  std::function<int()> aseguraProductosTramos;
  // The plan files of the folder, in order; nullopt when they cannot be listed. Empty: failure.
  std::function<std::optional<std::vector<PlanoSincronizado>>(const std::string &carpeta)> listaPlanos;
  // Checks one plan file against its rows and regenerates what disagrees: -1, 0, 1 or
  // kPlanoIlegible. Empty: failure.
  std::function<int(const std::string &carpeta, const PlanoSincronizado &plano)> sincronizaPlano;
  // Steps after the plans; each -1, 0 or 1 as above. Empty: failure.
  std::function<int(const std::vector<PlanoSincronizado> &planos)> eliminaPlanosHuerfanos;
  std::function<int()> actualizaProductosProyecto;
  std::function<int()> refrescaReferenciasTramos;
  std::function<int()> recalculaUtilizados;
  // Frees what cargaProyecto kept; called once at the end of every run that loaded it. Empty:
  // skipped.
  std::function<void()> liberaProyecto;
};

// The steps done by the real units on the files of the database's folder; the run starts with
// this table.
ServiciosSincronizacion ServiciosSincronizacionProyecto();
// Replaces the whole table (a default table empties it).
void PonServiciosSincronizacion(ServiciosSincronizacion servicios);
const ServiciosSincronizacion &ObtenServiciosSincronizacion();
