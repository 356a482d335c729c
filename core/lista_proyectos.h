// The listing of a projects folder: one entry per subfolder that holds a project file, with the
// project's name (from its file) and the subfolder's name. The project browsers and the
// configuration block show it. A project file that does not read, or that a newer version of the
// program wrote, is listed all the same, marked, so that the user sees the project and opening it
// gives the program's own messages.
#pragma once

#include <filesystem>
#include <string>

struct Lista;

enum EstadoEntradaProyecto : int {
  ENTRADA_PROYECTO_LEIDO = 0,
  ENTRADA_PROYECTO_DANNADO = 1,       // its project file does not read: named by its folder
  ENTRADA_PROYECTO_VERSION_NUEVA = 2, // written by a newer version of the program
};

struct EntradaListaProyectos {
  std::string nombreProyecto;
  std::string carpeta;
  int estado = ENTRADA_PROYECTO_LEIDO;
  // What the choosers show: the project name, followed by the mark of its state when it has one
  // (empty: the project name).
  std::string texto = {};
};

void LiberaEntradaListaProyectos(void *entrada);
// 0 when the key text equals the entry's project name (case-sensitive).
int ComparaEntradaListaProyectos(const void *clave, const void *entrada);
// The text an entry is shown and chosen by (the project choosers' text callback): the project
// name, marked as damaged or newer when it is; "" for null.
const char *ObtenNombreEntradaProyecto(const void *entrada);

// Creates the folder when missing and lists its projects in folder name order. A project folder
// that a save cut short left hidden is put back first (RecuperaGuardadosInterrumpidos). A project
// file that does not read gives an entry marked damaged, named by its folder; one written by a
// newer version an entry marked newer, with the name it holds (the newer-version switch is restored
// afterwards). Subfolders whose names begin with "." and folders without a project file are left
// out. The marks are the current language's. Null only when no list can be made.
Lista *ListaProyectosDirectorio(const std::filesystem::path &carpeta);
