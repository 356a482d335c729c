// The project file "PROY.DAT": a chunk file of form DPRO with the project's own data, objectives,
// catalogue, signage switch, designer and project-level products. The plans have files of their
// own; the project manager rebuilds the plan list from them.
//
// Top level, in this order: VERS, PDT2, DOBJ, [ICAT], [IVEX], [LUMS and SLLU], [AUTR], [OBSE].
// PDT2 (61 + texts): u16 58; three slots; u16 plan count at 14; slot; u16 modified, saved at 20,
// 22; f64 generic sign price at 24; six slots; u16 signage reviewed at 56; name, description,
// folder. ICAT (22 + texts): u16 20; slot; currency (4) at 6; u16 decimals, prices at 10, 12; slot;
// u16 sign tables at 18; name, description. IVEX: u16 4, u16 active. AUTR (37 + texts): u16 30;
// seven slots; seven texts from 30. Legacy PDAT: 84 bytes then name, description, folder.
#pragma once

#include <cstdint>
#include <filesystem>

struct BloqueFichero;
struct IndicadorSennalizacion;
struct InfoCatalogo;
struct Proyectista;
struct Proyecto;

// 0 written; 1 cannot be created; 2 version, project data, objective or a product group failed;
// 3 finishing failed. The previous file stays unless the result is 0.
enum EstadoGuardaProyecto : int {
  GUARDA_PROYECTO_OK = 0,
  GUARDA_PROYECTO_NO_SE_CREA = 1,
  GUARDA_PROYECTO_FALLA_BLOQUE = 2,
  GUARDA_PROYECTO_FALLA_CIERRE = 3,
};
[[nodiscard]] int GuardaProyecto(const std::filesystem::path &ruta, Proyecto *proyecto);
// 0 read; 1 cannot be opened or no project file; 5 no project data, its read failed, or a newer
// file while newer files are not tolerated (the project is left empty); 7 read although newer.
// The project's previous contents are freed.
enum EstadoCargaProyecto : int {
  CARGA_PROYECTO_OK = 0,
  CARGA_PROYECTO_NO_SE_ABRE = 1,
  CARGA_PROYECTO_SIN_DATOS = 5,
  CARGA_PROYECTO_VERSION_NUEVA = 7, // read all the same
};
[[nodiscard]] int CargaProyecto(const std::filesystem::path &ruta, Proyecto *proyecto);

int32_t EscribeDatosProyecto(BloqueFichero &padre, Proyecto &proyecto);
int32_t EscribeInfoCatalogo(BloqueFichero &padre, InfoCatalogo &info);
int32_t EscribeIndicadorSennalizacion(BloqueFichero &padre, IndicadorSennalizacion &indicador);
int32_t EscribeProyectista(BloqueFichero &padre, Proyectista &proyectista);

// Into `proyecto`, whose texts and objective are replaced. 0; 1 the data cannot be read;
// 2 (PDAT) a missing text or no memory.
int LeeDatosProyecto(BloqueFichero &bloque, Proyecto &proyecto);
int LeeDatosProyectoAntiguo(BloqueFichero &bloque, Proyecto &proyecto);
InfoCatalogo *LeeInfoCatalogo(BloqueFichero &bloque);
IndicadorSennalizacion *LeeIndicadorSennalizacion(BloqueFichero &bloque);
Proyectista *LeeProyectista(BloqueFichero &bloque);
