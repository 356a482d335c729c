// The project manager's program-wide state: the open project and the current plan, both static
// records, and the accessors every part of the program reaches them through. The accessors never
// return null: between ReiniciaProyecto/ReiniciaPlanoActual at start-up and
// LiberaProyectoYPlanoActual at shutdown there is always one project and one current plan.
#pragma once

#include <cstdint>
#include <string>

struct Plano;
struct Proyecto;
struct ObjetivoIluminacion;
struct ResultadosCalculo;
struct Recinto;
struct ProductoColocado;
struct PuntoSeguridad;
struct Salida;

Proyecto *ObtenProyecto();
Plano *ObtenPlanoActual();
// The current plan's lighting objective (null when it has none).
ObjetivoIluminacion *ObtenObjetivoPlanoActual();
ResultadosCalculo *ObtenResultadosPlanoActual();
// Copies a whole results record into the current plan's own.
void PonResultadosPlanoActual(const ResultadosCalculo *resultados);
// Number of elements in the current plan's element list; -1 when it has no list.
int32_t ObtenNumRecintosPlano();

// Insert right after the cursor of the current plan's list of that kind; the list's result.
int InsertaRecintoPlanoActual(Recinto *recinto);
int InsertaLuminariaPlanoActual(ProductoColocado *producto);
int InsertaPuntoSeguridadPlanoActual(PuntoSeguridad *punto);
int InsertaLuminariaProyecto(ProductoColocado *producto);
// Appends to the current plan's exits, creating the list; -1 for null, else the list's result.
int InsertaSalidaPlanoActual(Salida *salida);
// The safety-point surface normal of the current plan's objective; 0, or -1 for a null target.
int ObtenNormalPuntosSeguridadPlanoActual(double *x, double *y, double *z);

void PonRecalculoAlCargarPlano(uint8_t recalcula);
uint8_t ObtenRecalculoAlCargarPlano();

// A new project with every default (the old one is freed).
void ReiniciaProyecto();
// An empty new plan as the current one, with the open project's objectives.
void ReiniciaPlanoActual();
// Frees the open project and the current plan (shutdown, and tests).
void LiberaProyectoYPlanoActual();

// The projects folder (empty until set) and the last project folder (null until set).
const char *ObtenDirProyectos();
// Keeps a copy and sets the use-projects-folder flag. 0.
int PonDirProyectos(const char *carpeta);
uint8_t ObtenUsarDirProyectos();
void PonUsarDirProyectos(uint8_t usar);
const char *ObtenDirUltimoProyecto();

// The temporary folder (TEMP without trailing separators, else the program folder) and the
// working folder {temporary folder}/PROYTMP in which the open project lives between open and save.
const std::string &ObtenDirTemporal();
std::string ObtenDirTrabajo();
// {temporary folder}/PLANO.TMP: the recovery copy of the current plan.
std::string ObtenRutaPlanoTemporal();
// Reads PATHPROY of the temporary INI (empty when absent), keeps it as the last project folder.
const char *LeeDirUltimoProyecto();
// Keeps the folder as the last project folder and writes it to the temporary INI.
const char *PonDirUltimoProyecto(const char *carpeta);
// Writes DIRECTORIO_RTF of the temporary INI and keeps it.
const char *PonDirectorioRTF(const char *carpeta);
const char *ObtenDirectorioRTF();

// Start-up: 0 ok; 1 the temporary folder cannot be created; 2 it is not writable; 3 the working
// folder cannot be created; 5 the projects folder is not usable (the default replaced it and the
// working folder was not created); 7 no user folder; 8 the user folder is not writable.
enum EstadoIniciaGestorProyectos : int {
  INICIA_GESTOR_OK = 0,
  INICIA_GESTOR_SIN_DIR_TEMPORAL = 1,
  INICIA_GESTOR_DIR_TEMPORAL_NO_ESCRIBIBLE = 2,
  INICIA_GESTOR_SIN_DIR_TRABAJO = 3,
  INICIA_GESTOR_DIR_PROYECTOS_INUTIL = 5,
  INICIA_GESTOR_SIN_DIR_USUARIO = 7,
  INICIA_GESTOR_DIR_USUARIO_NO_ESCRIBIBLE = 8,
};
[[nodiscard]] int IniciaGestorProyectos();
// Shutdown: the working folder emptied and removed, PLANO.TMP and the temporary INI deleted.
void FinalizaGestorProyectos();
