// The chunk-file container in which projects, plans and objective definitions are stored.
//
// Layout (little-endian, unaligned, no filler): "FORM", u32 form length (= file size - 8), the
// four-character form type, then chunks: four-character tag, u32 data length (header not
// counted), data. A group's data is a sequence of chunks. Tags compare byte for byte.
//
// One chunk file is open at a time, program-wide. A file being written goes to a temporary name
// beside its target and replaces the target only when CierraFicheroBloquesEscritura succeeds and
// no write of it failed; until then the old file stays as it was.
//
// Readers trust nothing in the file: every chunk must lie inside its parent, so a group reader can
// never run past its group and no length can ask for more bytes than the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class ImagenEscritura;

// The context of one chunk or group while a file is read or written.
struct BloqueFichero {
  char etiqueta[4];           // the chunk's tag; for the root, the form type
  int32_t longitud;           // data length (reading: from the header; writing: set on closing)
  int32_t posicion;           // bytes of the data consumed or written so far
  std::vector<uint8_t> datos; // the chunk's data once LeeDatosBloque has read it
  int64_t inicio;             // offset of the data in the file
};

// True when the chunk's tag is exactly these four characters.
bool EsEtiqueta(const BloqueFichero &bloque, const char *etiqueta);
// True while a group being read has chunks left.
bool QuedanDatosGrupo(const BloqueFichero &grupo);

// --- Writing. Results: 0 or a size on success.

// Starts the file: "FORM", a zero length and the form type. 1: it cannot be created (or another
// chunk file is open, or it lies in the program's private folder and that folder was deleted or
// replaced: RutaEnCarpetaBloqueoIntacta); 2: writing the header failed (nothing is left behind).
int AbreFicheroBloquesEscritura(const char *tipoForm, const std::filesystem::path &ruta);
// Writes one chunk; returns 8 + longitud and adds it to the parent's position, or -1.
int32_t EscribeBloque(BloqueFichero &padre, const char *etiqueta, const void *datos, size_t longitud);
// Writes a record's image as one chunk, as above.
int32_t EscribeBloque(BloqueFichero &padre, const char *etiqueta, const ImagenEscritura &imagen);
// Writes a group header with a zero length to be patched later; null when no file is open or the
// write failed.
std::unique_ptr<BloqueFichero> AbreGrupoEscritura(const char *etiqueta);
// Patches the group's length with its position and sets longitud = posicion. 0 / 1.
int CierraGrupoEscritura(BloqueFichero &grupo);
// CierraGrupoEscritura and then adds 8 + the group's length to the parent; returns that size,
// or -1 when closing failed.
int32_t TerminaGrupoEscritura(BloqueFichero &padre, BloqueFichero &grupo);
// Writes the form length (4 + the size of the top-level chunks) and closes the file. The target
// takes the new content only when every write of the file succeeded. 0; 1 a write failed earlier
// or now (the old file is kept); 2 closing or renaming failed. The file is closed in every case.
int CierraFicheroBloquesEscritura(int32_t longitudForm);

// --- Reading.

// Results of AbreFicheroBloquesLectura (CargaPlano passes 2 and 3 on).
enum EstadoAbreFicheroBloques : int {
  ABRE_BLOQUES_OK = 0,
  ABRE_BLOQUES_NO_SE_ABRE = 1,
  ABRE_BLOQUES_FICHERO_CORTO = 2,
  ABRE_BLOQUES_FORMA_ERRONEA = 3,
};
// Opens the file and checks magic, type and size. 0, with the root context (tag = form type,
// longitud = form length, posicion 4); 1 cannot open (or another chunk file is open); 2 fewer than
// 12 bytes; 3 not "FORM", another form type, or a size other than form length + 8.
[[nodiscard]] int AbreFicheroBloquesLectura(const char *tipoForm, const std::filesystem::path &ruta,
                                            BloqueFichero &raiz);
// The next chunk header of the parent; the parent's position advances by 8 + length at once.
// Null at the end of the parent, on a short read, or when the chunk would not fit in its parent.
std::unique_ptr<BloqueFichero> LeeCabeceraBloque(BloqueFichero &padre);
// Reads the chunk's data into bloque.datos (pieces of at most 65000 bytes).
enum EstadoLeeDatosBloque : int {
  LEE_DATOS_OK = 0,
  LEE_DATOS_ERROR_LECTURA = 1, // nothing kept
  LEE_DATOS_SIN_MEMORIA = 2,
};
int LeeDatosBloque(BloqueFichero &bloque);
// Passes over the chunk's data: the next read of the file starts after it. 0 / 1 (no file being read).
int SaltaBloque(BloqueFichero &bloque);
// Closes the file being read. 0 / 1.
int CierraFicheroBloquesLectura();
// Reads the file of that form type through: each top-level chunk tagged `etiqueta` goes to
// `trata` (which reads its data or not), every other one is passed over. The opening's result
// (ABRE_BLOQUES_*): when it is not ABRE_BLOQUES_OK nothing was read.
int LeeBloquesFichero(const char *tipoForm, const std::filesystem::path &ruta, const char *etiqueta,
                      const std::function<void(BloqueFichero &)> &trata);

// Closes whatever chunk file is open without completing it (a file being written is discarded).
void AbandonaFicheroBloques();

// Test seam: the n-th low-level write from now fails (1 = the next one); 0 turns it off.
void SimulaFalloEscrituraBloques(int n);

// A record read from a later chunk replaces the one kept (freed with `libera`); a chunk that could
// not be read (null) keeps it.
template <class T, class F>
void SustituyeLeido(T *&destino, T *nuevo, F libera) {
  if (!nuevo) return;
  libera(destino);
  destino = nuevo;
}
