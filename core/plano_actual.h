// The current plan's life in the working folder: switching to another plan file, saving it (file,
// plan row and the exchange database copied into the working folder), the recovery copy
// PLANO.TMP rewritten after every change, the reload of the current plan from its own file after a
// failed catalogue operation, and deleting a plan. The plan list of the open project is always
// rebuilt from the plan files of the working folder.
#pragma once

#include <cstdint>
#include <string>

struct Lista;
struct Plano;

// 0 when the key text equals the header's plan name (case-sensitive).
int ComparaCabeceraPlanoPorNombre(const void *clave, const void *entrada);
// The plan files of the working folder as CabeceraPlano entries.
Lista *ListaPlanosDirTrabajo();
// Destroys and rebuilds the open project's plan list; its plan count and comparator set.
void ReconstruyeListaPlanosProyecto();

// Reads {working folder}/{fichero} into the plan: 0 ok, 4 no memory, else CargaPlano's code; on
// failure the plan is unchanged.
[[nodiscard]] int CargaPlanoDirTrabajo(Plano *plano, const char *fichero);
// Writes the plan to its file in the working folder, naming it from PLNXXXXXX first when it has
// none: 0 ok, 4 no memory, 1 also when the private temporary folder may no longer be written
// (DirTemporalIntacto), else GuardaPlano's code.
[[nodiscard]] int GuardaPlanoEnDirTrabajo(Plano *plano);
// Writes the plan to PLANO.TMP: 0 ok, 1 also when the private temporary folder may no longer be
// written, else GuardaPlano's code.
[[nodiscard]] int GuardaPlanoEnTemporal(Plano *plano);
[[nodiscard]] int GuardaPlanoTemporal();
// Sets the current plan's modified flag and rewrites PLANO.TMP; GuardaPlanoTemporal's code. The
// recovery copy is a convenience: callers may drop the result, the plan in memory is what counts.
int MarcaPlanoModificado();

// The plan's lighting objective brought in line with the project's: a plan that follows takes a
// copy of the project's; a plan of its own whose objective has no name takes the name of the first
// equal standard; one whose objective has the project's name (any case) and equal values follows
// again. 1 when the plan changed, else 0 (also for null).
int SincronizaObjetivoPlano(Plano *plano);
// The signage twin: a plan that follows takes a copy of the project's (none when it has none); a
// plan without one follows a project without one; one with the project's name and equal values
// follows again. 1 when the plan changed, else 0.
int SincronizaObjetivoSennalizacionPlano(Plano *plano);
// Both of the above (a plan becoming current); 1 when either changed, else 0.
int ActualizaObjetivosPlano(Plano *plano);

// Makes the named plan file of the working folder current (null: an empty new plan). 0 ok; -1 the
// plan's product data could not be refreshed; else the plan read's or PLANO.TMP write's code. The
// current plan's own file name (any letter case) does nothing and gives 0.
enum EstadoCambiaPlanoActual : int {
  CAMBIA_PLANO_OK = 0,
  CAMBIA_PLANO_SIN_DATOS_PRODUCTOS = -1,
};
[[nodiscard]] int CambiaPlanoActual(const char *fichero);
// Reads the current plan again from its own file in the working folder, throwing away what is in
// memory (after a failed reference update, catalogue switch or product export). A plan without a
// file becomes an empty new plan. CambiaPlanoActual's codes.
[[nodiscard]] int RecargaPlanoActual();

// Results of GuardaDatosPlanoActual and GuardaPlanoActual.
enum ResultadoGuardaPlanoActual : int {
  GUARDA_PLANO_ACTUAL_OK = 0,
  GUARDA_PLANO_ACTUAL_FALLO = -1,
};
// The plan-writing part of GuardaPlanoActual: PLANO.TMP, the plan file and the plan row; 0 or -1.
[[nodiscard]] int GuardaDatosPlanoActual();
// Saves the current plan and the exchange database into the working folder and rebuilds the plan
// list; 0 ok, -1 failure.
[[nodiscard]] int GuardaPlanoActual();
// What a box says when saving the current plan failed: string 79 and, when the plan holds a measure
// the plan file cannot hold (BuscaMedidaPlanoIlegible), which one, its value and the limit.
std::string TextoFalloGuardaPlanoActual();

// The modified marks of the open project and of the current plan as they are when it is made. A
// command that saves the current plan into the working folder before it asks the user (the reports,
// the budget, Guardar como) puts them back when the user cancels: that save marks the project
// modified, yet a cancelled command has changed nothing the user made, and Salir must not ask.
class MarcasModificado {
public:
  MarcasModificado();
  void Restaura() const;

private:
  uint16_t proyecto_ = 0, plano_ = 0;
};

// A plan by its identifier (compared case-sensitively). 0 with *plano set to the current plan
// when the identifier is the current plan's; 1 with *plano set to a new plan read from its file,
// which the caller frees with LiberaPlano; -1 when that read failed or plano is null; 0 with
// *plano untouched when no plan has the identifier. Plans are looked for in the folder of the
// data module's current database: the working folder when the module is on the exchange
// database (or on none), where the project's plan list is searched; any other folder's plan files
// are scanned.
enum EstadoObtenPlanoPorId : int {
  PLANO_POR_ID_ACTUAL_O_NINGUNO = 0,
  PLANO_POR_ID_LEIDO = 1,
  PLANO_POR_ID_FALLO = -1,
};
[[nodiscard]] int ObtenPlanoPorId(const char *idPlano, Plano **plano);

// Deletes a plan of the project by id: 0 ok; -2 the database rows could not be deleted; -3 the plan
// to show instead could not be read; -4 no plan has that id (nothing deleted); else the file
// delete's code.
enum EstadoBorraPlanoProyecto : int {
  BORRA_PLANO_OK = 0,
  BORRA_PLANO_FALLA_BASE_DATOS = -2,
  BORRA_PLANO_FALLA_LECTURA_OTRO = -3,
  BORRA_PLANO_NO_EXISTE = -4,
};
[[nodiscard]] int BorraPlanoProyecto(const char *idPlano);
