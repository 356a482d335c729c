// The program's folders and INI files as the tests of the catalogue configuration need them: the
// user and shared folders with the INI files, and catalogues installed in the user INI.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The program named "orbel", its user folder (a fatal failure when it cannot be made), its shared
// folder and its INI files.
void PreparaCarpetasPrograma();
// The program started as on a first run from the build folder: one turn of the application's loop
// (a main window closed by an earlier test asked it to end while none was running, which would
// end the start-up's modal dialogs at once), the program "orbel" with the build folder as its
// own, the stand-in catalogue installed for this user by its own set-up run, and the user folder.
// Fatal failures when a step fails.
void PreparaPrimerArranque();
// The catalogues {name, description} installed in the user INI in this order, each with a program
// file that exists (an empty one in the test folder).
void InstalaCatalogosPrueba(const std::vector<std::pair<std::string, std::string>> &catalogos);
