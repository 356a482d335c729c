// The program's folders and INI files as the tests of the catalogue configuration need them: the
// user and shared folders with the INI files, and catalogues installed in the user INI.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The program named "orbel", its user folder (a fatal failure when it cannot be made), its shared
// folder and its INI files.
void PreparaCarpetasPrograma();
// The catalogues {name, description} installed in the user INI in this order, each with a program
// file that exists (an empty one in the test folder).
void InstalaCatalogosPrueba(const std::vector<std::pair<std::string, std::string>> &catalogos);
