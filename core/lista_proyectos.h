// The listing of a projects folder: one entry per subfolder that holds a readable project file,
// with the project's name (from its file) and the subfolder's name. The project browsers and the
// configuration block show it.
#pragma once

#include <filesystem>
#include <string>

struct Lista;

struct EntradaListaProyectos {
  std::string nombreProyecto;
  std::string carpeta;
};

void LiberaEntradaListaProyectos(void *entrada);
// 0 when the key text equals the entry's project name (case-sensitive).
int ComparaEntradaListaProyectos(const void *clave, const void *entrada);
// The project name of an entry (the project choosers' text callback); "" for null.
const char *ObtenNombreEntradaProyecto(const void *entrada);

// Creates the folder when missing and lists its projects in name order. Projects written by a
// newer version are left out (the newer-version switch is off during the listing and restored
// afterwards), and so are subfolders whose names begin with "." and folders without a readable
// project file. A project folder that a save cut short left hidden is put back first
// (RecuperaGuardadosInterrumpidos). Null only when no list can be made.
Lista *ListaProyectosDirectorio(const std::filesystem::path &carpeta);
