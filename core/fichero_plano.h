// The plan file: one chunk file of form DSAL per plan of a project, written after every change
// (PLANO.TMP) and on save, read when a plan becomes current; and the scan of a folder's plan files
// into the project's plan list.
//
// Top level, in this order: VERS, SDT2 (plan data), DOBJ, CCAL, [SLRE elements], [LUMS and SLLU
// products], [LPTS point objects], [OBSE], [LEXI exits], [ESLS stairs]. DXF layers and their
// drawing elements are never stored.
//
// SDT2 (213 + texts): u16 210; three text slots; u16 product and route counts at 14, 16; two slots;
// f64 scale at 26; i16 origin x, y at 34, 36; f64 ceiling, pedestal and reserved height at 38, 46,
// 54; three list slots; u16 area, pedestal, obstacle counts, modified, loaded at 74 … 82; f64 view
// left, top, right, bottom at 84 … 108; three slots; f64 point height at 128; slot; identifier (38)
// at 140; i32 y direction at 178; u16 follows project objective at 182; four slots; slot; u16
// follows project signage objective at 204; slot at 206; then name, description and file name.
// CCAL (15 + text): u16 14; f64 cell size at 2; slot at 10; isolux text. SREC = SRED (30 bytes:
// i16 point count, i16 type, two slots, u16 30 at 12, u16 closed at 14, slot, 10 reserved) and an
// SLPU group of SPUN (f64 x, f64 y). LPTS holds DPTS, LEXI holds EXIT.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/fichero_bloques.h"

struct BloqueFichero;
struct ConfigCalculo;
struct Lista;
struct Plano;
struct Recinto;

enum EstadoGuardaPlano : int {
  GUARDA_PLANO_OK = 0,
  GUARDA_PLANO_NO_SE_CREA = 1,
  GUARDA_PLANO_FALLA_BLOQUE = 2,
  GUARDA_PLANO_FALLA_CIERRE = 3,
  GUARDA_PLANO_SIN_MEMORIA = 4,
  GUARDA_PLANO_MEDIDAS_ILEGIBLES = 5,
};
// 0 written; 1 cannot be created; 2 some chunk failed; 3 finishing the file failed; 4 no memory;
// 5 the plan's measures are beyond what the reader accepts (MedidasPlanoValidas): nothing written.
// The previous file is replaced only when every chunk was written (0); otherwise it stays as it was.
[[nodiscard]] int GuardaPlano(Plano *plano, const std::filesystem::path &ruta);

// The largest plan measure (a coordinate, a height, metres per pixel) a readable plan holds. A
// drawing is imported in its own units, so a map in millimetres reaches some 1e10; anything far
// beyond (1e93, 1e174, as a damaged record holds) is no measure at all.
inline constexpr double kMedidaPlanoMaxima = 1e15;
// Whether a measure is finite and within kMedidaPlanoMaxima.
bool MedidaPlanoLegible(double v);
// Whether every measure of the plan data (scale, heights, view window) is; the reader refuses a
// plan whose data has any other, and the writer does not write it.
bool MedidasPlanoValidas(const Plano &plano);
// The measures of the plan data MedidasPlanoValidas judges.
enum class MedidaPlano {
  ESCALA,
  ALTURA_TECHO,
  ALTURA_PEANA,
  VISTA,
  ALTURA_PUNTOS,
};
struct MedidaPlanoIlegible {
  MedidaPlano medida;
  double valor;
};
// The first measure of the plan data beyond what the reader accepts, with its value; nothing when
// MedidasPlanoValidas holds.
std::optional<MedidaPlanoIlegible> BuscaMedidaPlanoIlegible(const Plano &plano);
// Whether the plan, scaled by the factor (its coordinates and metres per pixel multiplied, as
// EscalaPlano does), keeps a scale and view the plan file holds, and whether a view fitted to the
// whole plan then would: every coordinate the plan holds (ExtensionCoordenadasPlano) with the
// margin of a fitted view (AnnadeMargenVentana), its corners, width and height; a plan with
// nothing on it is fitted to its view, which is then judged with that margin. A factor of 1
// judges the plan as it is (an imported drawing).
bool EscalaPlanoLegible(const Plano &plano, double factor);
// 0 read; 1 unusable (no plan data, a plan-data, element or point-object chunk failed, or a newer
// file while newer files are not tolerated); 2, 3 as AbreFicheroBloquesLectura; 4 no memory;
// 5 read although written by a newer version. On success the plan's old contents are freed and
// replaced; on failure the plan is untouched.
enum EstadoCargaPlano : int {
  CARGA_PLANO_OK = 0,
  CARGA_PLANO_INSERVIBLE = 1,
  CARGA_PLANO_FICHERO_CORTO = ABRE_BLOQUES_FICHERO_CORTO,
  CARGA_PLANO_FORMA_ERRONEA = ABRE_BLOQUES_FORMA_ERRONEA,
  CARGA_PLANO_SIN_MEMORIA = 4,
  CARGA_PLANO_VERSION_NUEVA = 5, // read all the same
};
[[nodiscard]] int CargaPlano(Plano *plano, const std::filesystem::path &ruta);
// The plan files of the folder as CabeceraPlano entries, in name order; the project file is left
// out, and so is every file that is no plan file. A file that looks like a plan file (FORM … DSAL)
// or is named as one (".pln", any case) and holds what a cut write leaves of one (nothing, a start
// of the header, zeros) but cannot be read is listed CABECERA_DANNADO. Another program's ".pln"
// file is not listed.
Lista *ListaCabecerasPlanoDirectorio(const std::filesystem::path &carpeta);
// Whether the listing above takes the file for a plan file, damaged or not.
bool EsFicheroPlano(const std::filesystem::path &ruta);
// What a file is to the plan reader, by its content: a plan file that reads, a plan file damaged
// (or cut short), another program's file named as a plan (".pln"), a file that cannot be opened
// for reading (another account's private file), or none of these.
enum class ClaseFicheroPlano { NINGUNO, PLANO, DANNADO, AJENO, ILEGIBLE };
ClaseFicheroPlano ClasificaFicheroPlano(const std::filesystem::path &ruta);
// The files at the top of the folder (not hidden) named as plans that are another program's
// (ClaseFicheroPlano::AJENO), in name order.
std::vector<std::string> FicherosAjenosConExtensionPlano(const std::filesystem::path &carpeta);

// Chunk writers: 8 + length, 0 for a group not written, -1 on failure.
int32_t EscribeDatosPlano(BloqueFichero &padre, Plano &plano);
int32_t EscribeConfigCalculo(BloqueFichero &padre, ConfigCalculo &config);
int32_t EscribeListaRecintos(BloqueFichero &padre, Lista *recintos);
int32_t EscribeRecinto(BloqueFichero &padre, Recinto &recinto);
int32_t EscribeDatosRecinto(BloqueFichero &padre, Recinto &recinto);
int32_t EscribeListaPuntos(BloqueFichero &padre, Lista *puntos);
int32_t EscribeListaPuntosSeguridad(BloqueFichero &padre, Lista *puntos);
int32_t EscribeListaSalidas(BloqueFichero &padre, Lista *salidas);

// Results of the plan-data and group readers below.
enum EstadoLecturaPlano : int {
  LECTURA_PLANO_OK = 0,
  LECTURA_PLANO_ERRONEA = 1,    // unreadable data; a group: a wrong tag or a failed item
  LECTURA_PLANO_INCOMPLETA = 2, // (SDAT) a missing text; a group: a failed header; no memory
};
// Plan data into `plano` (whose contents are freed first).
[[nodiscard]] int LeeDatosPlano(BloqueFichero &bloque, Plano &plano);
[[nodiscard]] int LeeDatosPlanoAntiguo(BloqueFichero &bloque, Plano &plano);
ConfigCalculo *LeeConfigCalculo(BloqueFichero &bloque);
// Groups.
[[nodiscard]] int LeeListaRecintos(BloqueFichero &grupo, Lista *recintos);
[[nodiscard]] int LeeRecinto(BloqueFichero &grupo, Lista *recintos);
[[nodiscard]] int LeeListaPuntosSeguridad(BloqueFichero &grupo, Lista *puntos);
[[nodiscard]] int LeeListaSalidas(BloqueFichero &grupo, Lista *salidas);
