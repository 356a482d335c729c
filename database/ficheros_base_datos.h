// The project database files ("proyecto.mdb"): the installed template ({program folder}/DATOS),
// the exchange database of the temporary folder, the working copy (PROYTMP), the project's own
// copy and the preselection databases of the user folder. These functions copy, rename and
// prepare them and point the data module at them. The exchange database and the preselection
// databases have units of their own (base_intercambio.h, productos_preseleccionados.h), and so do
// the single operations on a file other than the module's (operaciones_otra_base.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct Plano;

// {temporary folder}: where the exchange database lives.
std::filesystem::path ObtenCarpetaBaseIntercambio();
// {temporary folder}/PROYTMP: the project's working folder, holding the working copy.
std::filesystem::path ObtenCarpetaTrabajoBaseDatos();

// The folder holds "proyecto.mdb".
bool ExisteBaseDatos(const char *carpeta);
// Copies "proyecto.mdb" of the source folder (null: the installed template) into the target
// folder: 0 done, 1 the copy failed (also a missing template).
int CopiaBaseDatos(const char *origen, const char *destino);
// The working copy over the exchange database: 0, or 1 after a box with the text
// "CopiaBaseDatosADirTrabajo" (or, when the private folder was deleted or replaced, the box of
// DirTemporalIntacto, nothing copied).
int CopiaBaseDatosADirTrabajo();
// The exchange database over the working copy: 0, -1 (also, silently, when the private folder was
// deleted or replaced: nothing is written there).
int CopiaBaseDatosDesdeDirTrabajo();
// Points the data module at the file without opening it: 0, -1.
int ConectaBaseDatos(const char *fichero);
// Opens the module's connection when its file exists: 0, -1 (no file, missing, or not opened).
int ConectaBaseDatosActual();
// Closes the module's connection. 0.
int DesconectaBaseDatos();
// Prepares the database of a project's working folder: "proyectoOrbel.mdb" takes the name
// "proyecto.mdb" (or the template is copied when there is neither), a legacy "LUMPRES.DBF" is
// opened for the import, the schema is brought up to date and the project synchronised; the
// legacy table is then deleted. The synchronisation's result, or -1.
int PreparaBaseDatosProyecto(const char *carpeta);
// Writes the plan's PLANOS row: rewritten when the plan was loaded from its file, else inserted.
// 0, -1 (null plan or a failed statement; nothing half-written stays).
int GuardaPlanoBaseDatos(Plano *plano, const char *observaciones);
// The legacy catalogue name ("EUR_000", "ESP_000", "XXX_000") the prices of a database file
// suggest; nothing when the file cannot be set or read. The module's file and open state are put
// back.
std::optional<std::string> DeduceCatalogoBaseDatos(const char *fichero);
// Deletes the unpriced rows of the working catalogue that nothing places, then reloads the
// references whatever happened: 0, -1.
int BorraProductosSinPrecio();
// Rows of PRODUCTOS of a database file, -1 on failure; the module is left as it was.
int32_t CuentaProductosBaseDatos(const char *fichero);
// Copies {origen}/XXX_DEFAULT/proyecto.mdb into {destino}/XXX_DEFAULT when that folder holds none
// (never overwriting). Copy failures are ignored: always 0.
int CopiaBaseIntercambioPorDefecto(const char *origen, const char *destino);
