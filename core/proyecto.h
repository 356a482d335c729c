// Proyecto: the open project (names, objectives, plan list, catalogue, project products, designer,
// signage switch) and the small records attached to it: InfoCatalogo (the catalogue the project
// uses), IndicadorSennalizacion (whether signage is designed) and Proyectista (the designer's
// details for the report cover), with the program-wide defaults of each.
#pragma once

#include <cstdint>
#include <string>

// Forward declarations are enough here because Proyecto holds these types only through pointers.
struct Lista;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;

struct InfoCatalogo {
  uint16_t tamano = 20;
  std::string nombre;
  // As a C string it has room for three characters and the terminating null.
  char moneda[4] = {};
  uint16_t decimales = 0;
  uint16_t preciosEnCatalogo = 0;
  std::string descripcion;
  uint16_t usaTablasSennalizacion = 0;
};

struct IndicadorSennalizacion {
  uint16_t tamano = 4;
  uint16_t activo = 0;
};

struct Proyectista {
  uint16_t tamano = 30;
  std::string proyectista, empresa, direccion, poblacion, telefono, fax, correo;
};

// Copying this struct copies its raw pointers, so both copies then point to the same records. The
// load into the open project therefore frees the old contents first, assigns the loaded struct,
// then resets the source to Proyecto{} so that only one holder remains.
struct Proyecto {
  uint16_t tamano = 58;
  std::string nombre;
  std::string descripcion;
  // Folder name alone, joined to the last projects directory to build the path. Empty means no
  // folder has been chosen yet: saving through the prompt then asks for one.
  std::string carpeta;
  // A leftover copy of a project with fewer plan files than this count is not taken as whole.
  uint16_t numPlanos = 0;
  ObjetivoIluminacion *objetivo = nullptr;
  // Nonzero makes closing ask whether to save; a completed save puts it back to 0.
  uint16_t modificado = 0;
  uint16_t guardado = 0;
  double precioRotuloGenerico = 0.0;
  // Walked with indices from 1 to the element count; may be null, which callers check first.
  Lista *planos = nullptr;
  InfoCatalogo *catalogo = nullptr;
  Lista *productos = nullptr;
  Proyectista *proyectista = nullptr;
  // On loading, a missing record or one whose activo differs from the program default is replaced
  // by that default, and the project is marked modified.
  IndicadorSennalizacion *sennalizacion = nullptr;
  ObjetivoSennalizacion *objetivoSennalizacion = nullptr;
  // While 0, saving a project with signage asks whether it has been reviewed; a new project starts
  // at 1.
  uint16_t sennalizacionRevisada = 0;
};

// Releases the contents, not the struct itself: callers pass local variables, also after a failed
// load.
void LiberaContenidoProyecto(Proyecto *proyecto);
void PonValoresDefectoProyecto(Proyecto *proyecto);

InfoCatalogo *CreaInfoCatalogo(const char *nombre, const char *descripcion, const char *moneda,
                               uint16_t decimales, uint16_t precios, uint16_t tablasSennalizacion);
void LiberaInfoCatalogo(InfoCatalogo *info);
InfoCatalogo *CopiaInfoCatalogo(const InfoCatalogo *info);
InfoCatalogo *PonInfoCatalogoProyecto(Proyecto *proyecto, const char *nombre, const char *descripcion,
                                      const char *moneda, uint16_t decimales, uint16_t precios,
                                      uint16_t tablasSennalizacion);
InfoCatalogo *PonInfoCatalogoDefecto(const char *nombre, const char *descripcion, const char *moneda,
                                     uint16_t decimales, uint16_t precios, uint16_t tablasSennalizacion);
const InfoCatalogo *ObtenInfoCatalogoDefecto();

IndicadorSennalizacion *CreaIndicadorSennalizacion(int activo);
void LiberaIndicadorSennalizacion(IndicadorSennalizacion *indicador);
IndicadorSennalizacion *PonIndicadorSennalizacionDefecto(int activo);
// The loading code accepts null here and takes it as signage off.
IndicadorSennalizacion *ObtenIndicadorSennalizacionDefecto();
IndicadorSennalizacion *CopiaIndicadorSennalizacionDefecto(const IndicadorSennalizacion *defecto);
IndicadorSennalizacion *PonIndicadorSennalizacionProyecto(Proyecto *proyecto, int activo);

// Null texts become "".
Proyectista *CreaProyectista(const char *proyectista, const char *empresa, const char *direccion,
                             const char *poblacion, const char *telefono, const char *fax,
                             const char *correo);
Proyectista *CopiaProyectista(const Proyectista *p);
void LiberaProyectista(Proyectista *p);
void LiberaTextosProyectista(Proyectista *p);
int PonDatosProyectista(const char *proyectista, const char *empresa, const char *direccion,
                        const char *poblacion, const char *telefono, const char *fax, const char *correo);
Proyectista *ObtenDatosProyectista();
int PonProyectistaProyecto(Proyecto *proyecto, const Proyectista *p);

// Frees the program-wide defaults of this unit (shutdown, and tests between cases).
void LiberaDefectosProyecto();
