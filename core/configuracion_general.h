// ConfiguracionGeneral: the program-wide configuration block (designer's details, default
// objectives for new projects, the lists of objectives by standard and a listing of the projects);
// the designer data file "QORVE.CFG" of the user folder; and the preparation of the objective
// definition files of the user folder, migrating files of older versions or copying the
// program's own from its DATOS folder.
//
// "QORVE.CFG" (1796 bytes): "FKLX", then seven 256-byte slots (designer, company, address, town,
// telephone, fax, e-mail), each a text of at most 255 bytes, a zero byte and zero filler.
#pragma once

#include <cstdint>
#include <filesystem>

struct Lista;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;
struct Proyectista;

inline constexpr uint32_t kTamFicheroProyectista = 1796;

struct ConfiguracionGeneral {
  Proyectista *proyectista = nullptr;
  ObjetivoIluminacion *objetivo = nullptr;
  ObjetivoSennalizacion *objetivoSennalizacion = nullptr;
  Lista *normativas = nullptr;              // of ObjetivoIluminacion ("LSTNORM_V5.DEF")
  Lista *normativasSennalizacion = nullptr; // of ObjetivoSennalizacion ("LSTNORMSEN_V1.DEF")
  Lista *proyectos = nullptr;               // of EntradaListaProyectos
};

ConfiguracionGeneral *ObtenConfiguracionGeneral();
// Designer of seven empty texts, the standards lists, the project listing and copies of the
// default objectives (whatever the block held is freed first).
void CreaConfiguracionGeneralPorDefecto();
// Loads the block at start-up from "QORVE.CFG" (copied from DATOS when the user has none); a
// missing or damaged file is replaced by one with empty texts.
void CargaConfiguracionGeneral();
// Writes a designer data file (1796 bytes; texts cut at 255 bytes on a character boundary),
// replacing `ruta` only when complete. True when written.
bool EscribeFicheroProyectista(const std::filesystem::path &ruta, const Proyectista &proyectista);
// Writes the block's designer to "QORVE.CFG" (through a temporary file) and makes the program-wide
// designer record equal to it (also when the file cannot be written). False when the file was
// not written: the caller tells the user.
bool GuardaProyectista();
// The designer data file "QORVE.CFG" of the user folder.
std::filesystem::path ObtenFicheroProyectista();
// The block's designer becomes a copy of `proyectista` (null: seven empty texts); returns it.
Proyectista *SustituyeProyectista(const Proyectista *proyectista);
void LiberaConfiguracionGeneral();
// The block's project listing made again from the last project folder (the projects folder while
// there is none), as after every save of a project.
void RecargaListaProyectosConfiguracion();

// The default objectives of the user folder ("OBJET_V5.DEF", "OBJETSEN_V1.DEF").
void CargaObjetivosPorDefecto();
// Prepares the standards files of the user folder ("LSTNORM_V5.DEF", "LSTNORMSEN_V1.DEF").
void CargaListasNormativas();
void CargaObjetivoIluminacionUsuario();
void CargaObjetivoSennalizacionUsuario();
void PreparaFicheroListaNormativas();
void PreparaFicheroListaNormativasSennalizacion();
