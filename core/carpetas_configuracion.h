// The program's configuration places and its brand. The user folder holds the user INI
// ("Orbel.ini", or "Kemro.ini" under the second brand) and the per-user files (INFORME.CFG,
// QORVE.CFG, preselection databases); the common folder, shared by every user, holds
// "Catalogos.ini". The shell computes both first thing at start-up, before any INI object exists.
//
// The brand: the same executable runs as KEMRO when it is started under the name "kemro" (any
// letter case, with or without ".exe"); every brand-dependent folder, file, text and report variant
// asks EsConfiguracionKemro.
#pragma once

#include <string>
#include <string_view>

// Computes the user folder ({application data}/Travenio/Orbel or {application data}/Kemro/Kemro),
// creating it and its parent when missing; records the program file name when not known yet.
enum EstadoCreaCarpetaUsuario : int {
  CARPETA_USUARIO_OK = 0, // the folder exists or was created
  CARPETA_USUARIO_NO_SE_CREA = -1,
};
[[nodiscard]] int CreaCarpetaUsuario();
const char *ObtenCarpetaUsuario();
// {user folder}/Orbel.ini or {user folder}/Kemro.ini
const char *ObtenFicheroIniUsuario();
// Removes from the user folder the temporary files of writes cut short before their rename (the
// settings, the designer data, the report options, the copies of the installed files): those
// without a process in their name once no other copy of the program runs for this user, those
// with one when that process is gone (the catalogue program may be writing the settings as this
// one starts). The number removed.
int BorraRestosEscrituraCarpetaUsuario();

// Computes the common folder ({common application data}/Travenio/Orbel or .../Kemro/Kemro); no
// folder is created.
void CalculaCarpetaCompartida();
const char *ObtenCarpetaCompartida();
// {common folder}/Catalogos.ini
const char *ObtenFicheroCatalogosIni();

// True when the program file name is "kemro" or "kemro.exe" in any letter case.
bool EsConfiguracionKemro();
bool EsNombreProgramaKemro(std::string_view nombre_fichero);
// The program file name, taken once from the running program the first time it is needed.
const char *ObtenNombreFicheroPrograma();
// Sets the program file name in place of the running program's (tests); null forgets it, so the
// next use takes it again from the running program.
void PonNombreFicheroPrograma(const char *nombre);
// Forgets the user and common folders, their INI paths and the program file name (shutdown): the
// next use computes them again from the environment and the running program.
void LiberaCarpetasConfiguracion();
