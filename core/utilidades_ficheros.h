// File and folder utilities: copying a file in pieces, copying and deleting folders, splitting
// paths. Plain result codes, no messages.
//
// A copy is written to a temporary name beside the target and renamed over it only when every
// byte has been written, so a failed copy never leaves a truncated file under the target's name
// (an existing target stays as it was). A copy or write that fails leaves the system's reason for
// the step that failed in errno (EIO when the test seam refused it). Nothing is written into the
// program's private folder once it was deleted or replaced (RutaEnCarpetaBloqueoIntacta): the copy
// fails as one that cannot create its target, ENOENT in errno. Hidden entries (names starting with '.') are not copied,
// as the folders' ordinary files are what the system works with.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Largest piece a copy reads and writes at a time.
inline constexpr size_t TAMANO_PIEZA_COPIA = 64000;

enum : int {
  COPIA_OK = 0,
  COPIA_SIN_ACCESO = -1, // the source cannot be opened for reading or the target created
  COPIA_ERROR_E_S = -2,  // a read, write or rename failed during the copy (or no buffer)
};

// Copies a file byte for byte, in pieces of at most TAMANO_PIEZA_COPIA bytes.
int CopiaFichero(const std::filesystem::path &origen, const std::filesystem::path &destino);
// True for the name of a copy's temporary file (".QORVE.CFG.copia-4242-3"), with the process that
// made it: a copy cut short before its rename leaves it behind.
bool EsTemporalCopia(std::string_view nombre, long *proceso = nullptr);
// As CopiaFichero, for a copy that must survive a power cut: flushed to the disk before it takes
// its name (the folder's entry is the caller's to flush).
int CopiaFicheroDuradero(const std::filesystem::path &origen, const std::filesystem::path &destino);
// Copies the ordinary files of a folder (not its subfolders) into the target folder, created when
// missing. 0 ok; 1 at the first failure (files already copied stay), its reason in errno and, when
// `fallido` is given, the path whose step failed there: the source folder when it cannot be listed,
// the target folder when it cannot be made, else the source file whose copy failed.
int CopiaFicherosDirectorio(const std::filesystem::path &origen, const std::filesystem::path &destino,
                            std::filesystem::path *fallido = nullptr);
// As CopiaFicherosDirectorio, and every subfolder recursively.
int CopiaArbolDirectorio(const std::filesystem::path &origen, const std::filesystem::path &destino);
// As CopiaArbolDirectorio, for a copy that must survive a power cut: every file is flushed to the
// disk before it takes its name and every folder once its entries are in place. The target's own
// entry in its parent is the caller's to flush.
int CopiaArbolDirectorioDuradera(const std::filesystem::path &origen, const std::filesystem::path &destino);
// Writes a small file that must survive a power cut: beside it first, flushed, renamed over the
// target, and the folder flushed. A COPIA_* code.
int EscribeFicheroDuradero(const std::filesystem::path &destino, const std::string &contenido);
// Deletes the ordinary files of the folder, not its subfolders. 0 ok; 1 when the folder does not
// exist or any delete failed (a failure does not stop the others).
int BorraFicherosDirectorio(const std::filesystem::path &carpeta);
// Deletes everything in the folder, recursively, then the folder. 0 when the folder was removed,
// 1 otherwise (also when it did not exist); what could not be deleted stays.
int BorraArbolDirectorio(const std::filesystem::path &carpeta);

// The path up to (not including) its last separator ('/' or the system's '\'); a path without
// one is returned whole.
std::string ObtenDirectorioRuta(const std::string &ruta);
// The part after the last separator; a path without one is returned whole.
std::string ObtenFicheroRuta(const std::string &ruta);

// Test seam at the copy's I/O: called before each piece is read (with the buffer size) and before
// each piece is written (with the bytes to write). Returning false makes that call fail as an
// I/O error would. An empty function removes the hook.
enum class OperacionCopia {
  LECTURA,
  ESCRITURA
};
using GanchoCopiaFichero = std::function<bool(OperacionCopia operacion, size_t bytes)>;
void PonGanchoCopiaFichero(GanchoCopiaFichero gancho);
