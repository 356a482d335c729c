// The test that a folder can take new files and subfolders, made before a project is saved into
// it and on the projects folder at start-up. A file and a folder of a unique name ("TEMP" and seven
// more characters) are created and removed again; nothing is left behind unless the test itself is
// stopped half-way, and what that leaves is known by its name and contents.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

enum : int {
  DIR_ESCRIBIBLE = 0,
  DIR_NO_EXISTE = 1,
  DIR_FALLO_FICHERO = 3, // creating, writing or deleting the test file failed
  DIR_NO_ES_CARPETA = 4,
  DIR_FALLO_CREAR_CARPETA = 5,
  DIR_FALLO_BORRAR_CARPETA = 6,
  DIR_SIN_NOMBRE_TEMPORAL = -1,
};

int CompruebaDirEscribible(const std::filesystem::path &carpeta);
// The same test; `causa` gets the system's error of the step that failed (cleared on success).
int CompruebaDirEscribible(const std::filesystem::path &carpeta, std::error_code &causa);

// Test seam: called with the folder tested before the test file is written; false makes that write
// fail as the system's would, with the errno the function sets (EIO when it sets none). An empty
// function removes it.
void PonGanchoEscrituraPruebaDir(std::function<bool(const std::filesystem::path &carpeta)> gancho);

// Whether a name is one this test gives its file and folder ("TEMP" and seven capital letters or
// digits).
bool EsNombrePruebaEscritura(const std::string &nombre);

// Whether an entry is what this test leaves when it is stopped half-way (the process killed, the
// power cut): a file of its unique name holding nothing or its own name, or an empty folder of
// that name. Links are never such leftovers.
bool EsRestoPruebaEscritura(const std::filesystem::path &ruta);
// Removes such leftovers from the folder itself (not from its subfolders).
void BorraRestosPruebaEscritura(const std::filesystem::path &carpeta);
