/*
 * Keeps the loaded photometric records in one list and resolves file names to paths, looking in
 * the project's DISTLUM folder, then the catalogue's folder, then the program's FOTO folder.
 * Loading empties the list, takes names from the caller or from a database query, resolves each
 * and opens it. Copying into a folder uses the same resolution. Records are looked up by file name
 * without regard to case, and pointers handed out last until the next load or release.
 */
#include "calculation/fotometrias_plano.h"

#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/utilidades_ficheros.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/carpetas_sistema.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// Lets the list own the records that AbreFotometria hands over as raw pointers.
struct CierraAlSalir {
  void operator()(Fotometria *f) const { CierraFotometria(f); }
};

// Holds at most one record per file name, ignoring case, because CargaFotometrias looks each name
// up before opening it.
std::vector<std::unique_ptr<Fotometria, CierraAlSalir>> g_fotometrias;
// While one of these is empty, its folder is worked out at each call from the open project or the
// catalogue link.
std::filesystem::path g_distlum, g_catalogo;

bool ExisteFichero(const std::filesystem::path &ruta) {
  std::error_code ec;
  return std::filesystem::is_regular_file(ruta, ec);
}

// The project carries its photometry in DISTLUM only once it has been saved: before, that folder
// may hold files of the project that was open earlier.
std::filesystem::path CarpetaDistlum() {
  // A folder that was set explicitly wins without the checks below, even when the project is
  // unsaved.
  if (!g_distlum.empty()) return g_distlum;
  const Proyecto *proyecto = ObtenProyecto();
  const std::string trabajo = ObtenDirTrabajo();
  if (!proyecto || !proyecto->guardado || trabajo.empty()) return {};
  const std::filesystem::path carpeta = BuscaFicheroSinMayusculas(trabajo, "DISTLUM");
  std::error_code ec;
  return std::filesystem::is_directory(carpeta, ec) ? carpeta : std::filesystem::path();
}

// An empty result means that there is no catalogue folder, and callers skip it.
std::filesystem::path CarpetaCatalogo() {
  if (!g_catalogo.empty()) return g_catalogo;
  RefrescaEnlaceCatalogo(ObtenIniCatalogos());
  const char *enlace = ObtenDirFotometriasCatalogo();
  return enlace ? std::filesystem::path(enlace) : std::filesystem::path();
}

// The file name part of a name read from the database; nothing for a name that is not a plain
// file name once its folders are dropped ("", ".", "..").
std::optional<std::filesystem::path> NombreFichero(const std::string &nombre) {
  const std::filesystem::path soloNombre = std::filesystem::path(nombre).filename();
  if (soloNombre.empty() || soloNombre == "." || soloNombre == "..") return std::nullopt;
  return soloNombre;
}

// When the file system does not report the same folder, for instance because one does not exist,
// the normalised texts decide: "a/./B" and "a/b" count as equal.
bool MismaCarpeta(const std::filesystem::path &a, const std::filesystem::path &b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return IgualSinMayusculas(a.lexically_normal().string(), b.lexically_normal().string());
}

// The names of the query's first column that are not null or empty.
std::vector<std::string> LeeNombres(ConsultaBaseDatos &consulta) {
  std::vector<std::string> nombres;
  for (consulta.Abre(); !consulta.EsFin(); consulta.Siguiente())
    if (!consulta.CampoEn(0).EsNulo()) {
      std::string nombre = consulta.CampoEn(0).ComoTexto();
      if (!nombre.empty()) nombres.push_back(std::move(nombre));
    }
  return nombres;
}

} // namespace

// Passing an empty path restores the automatic choice for that folder. Records already loaded stay
// as they are.
void PonCarpetasFotometrias(const std::filesystem::path &distlumProyecto,
                            const std::filesystem::path &catalogo) {
  g_distlum = distlumProyecto;
  g_catalogo = catalogo;
}

std::filesystem::path ObtenRutaFotometria(const std::string &nombre) {
  if (nombre.empty()) return {};
  // A name from data is a file name, never a path that could leave the folders searched.
  const std::filesystem::path soloNombre = std::filesystem::path(nombre).filename();
  for (const auto &carpeta : {CarpetaDistlum(), CarpetaCatalogo()}) {
    if (carpeta.empty()) continue;
    const auto ruta = BuscaFicheroSinMayusculas(carpeta, soloNombre);
    if (ExisteFichero(ruta)) return ruta;
  }
  // Unlike the folders above, this last one is not tested for the file, so the path may lead to
  // nothing; AbreFotometria then returns nullptr.
  return BuscaFicheroSinMayusculas(ObtenCarpetaDatosPrograma() / "FOTO", soloNombre);
}

int32_t CargaFotometrias(const std::vector<std::string> &nombres) {
  LiberaFotometrias();
  for (const auto &nombre : nombres) {
    // "a/X.dat" followed by "x.dat" gives one record, since the lookup compares file names alone.
    if (nombre.empty() || BuscaFotometria(nombre)) continue;
    Fotometria *f = AbreFotometria(ObtenRutaFotometria(nombre));
    if (f) {
      // The record is keyed by the name asked for, not by the spelling found on disk.
      f->nombreFichero = std::filesystem::path(nombre).filename().string();
      g_fotometrias.emplace_back(f);
    }
  }
  // Files that could not be read are left out: three distinct names with one unsound file give 2.
  return static_cast<int32_t>(g_fotometrias.size());
}

int32_t CargaFotometriasPlano(const char *idPlano) {
  // Emptied before any check, so a return of -1 leaves no records of the previous plan behind.
  LiberaFotometrias();
  if (!ModuloDatosOLEDB || !idPlano) return -1;
  std::vector<std::string> nombres;
  try {
    ConsultaBaseDatos consulta(ModuloDatosOLEDB->ConexionMDB);
    consulta.PonSQL("SELECT DISTINCT FichNarel FROM PRODUCTOS WHERE FichNarel IS NOT NULL AND CodProd IN "
                    "(SELECT CodProd FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?)");
    consulta.AnnadeParametro(std::string(idPlano));
    nombres = LeeNombres(consulta);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  return CargaFotometrias(nombres);
}

int32_t CargaFotometriasPlanoActual() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) {
    LiberaFotometrias();
    return -1;
  }
  // The length is bounded by the array, so an identifier that fills it without a terminator is
  // still read correctly.
  const std::string id(plano->identificador, strnlen(plano->identificador, sizeof plano->identificador));
  return CargaFotometriasPlano(id.c_str());
}

void LiberaFotometrias() { g_fotometrias.clear(); }

// The list keeps ownership; callers must not close the record.
const Fotometria *BuscaFotometria(const std::string &nombre) {
  const std::string buscado = std::filesystem::path(nombre).filename().string();
  for (const auto &f : g_fotometrias)
    if (IgualSinMayusculas(f->nombreFichero, buscado)) return f.get();
  return nullptr;
}

// A null codigo or nombre drops that filter, and with both null the files of all products are
// copied.
int CopiaFotometriasADir(const char *codigo, const char *nombre, const std::filesystem::path &carpeta) {
  if (!ModuloDatosOLEDB || carpeta.empty()) return -1;
  std::error_code ec;
  if (!std::filesystem::is_directory(carpeta, ec)) std::filesystem::create_directories(carpeta, ec);
  std::vector<std::string> nombres;
  try {
    ConsultaBaseDatos consulta(ModuloDatosOLEDB->ConexionMDB);
    std::string sql = "SELECT DISTINCT FichNarel FROM PRODUCTOS WHERE FichNarel IS NOT NULL";
    if (nombre) sql += " AND Referencia = ?";
    if (codigo) sql += " AND Codigos = ?";
    consulta.PonSQL(sql);
    // Parameters are matched to the question marks by position, so they must be added in the order
    // in which the conditions were appended.
    if (nombre) consulta.AnnadeParametro(std::string(nombre));
    if (codigo) consulta.AnnadeParametro(std::string(codigo));
    nombres = LeeNombres(consulta);
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  int resultado = 0;
  for (const std::string &n : nombres) {
    const std::optional<std::filesystem::path> fichero = NombreFichero(n);
    if (!fichero) continue;
    const std::filesystem::path ruta = ObtenRutaFotometria(n);
    if (ruta.empty()) continue;
    const std::filesystem::path destino = carpeta / *fichero;
    if (!MismaCarpeta(ruta.parent_path(), carpeta)) {
      // A failed copy marks the result but does not stop the remaining files.
      if (CopiaFichero(ruta, destino) != COPIA_OK) resultado = -1;
      continue;
    }
    // Already in place: only a damaged file is replaced, from the catalogue or DATOS/FOTO.
    if (CompruebaFicheroFotometria(ruta) != FOTOMETRIA_ERRONEA) continue;
    std::filesystem::path sustituto;
    // ObtenRutaFotometria would return the same damaged file again, so the catalogue and FOTO are
    // searched directly.
    const std::filesystem::path catalogo = CarpetaCatalogo();
    if (!catalogo.empty() && ExisteFichero(BuscaFicheroSinMayusculas(catalogo, *fichero)))
      sustituto = BuscaFicheroSinMayusculas(catalogo, *fichero);
    else if (ExisteFichero(BuscaFicheroSinMayusculas(ObtenCarpetaDatosPrograma() / "FOTO", *fichero)))
      sustituto = BuscaFicheroSinMayusculas(ObtenCarpetaDatosPrograma() / "FOTO", *fichero);
    // The copy goes onto the path found, which keeps the existing spelling of the name. Without a
    // substitute the file stays and the result is unchanged.
    if (!sustituto.empty() && CopiaFichero(sustituto, ruta) != COPIA_OK) resultado = -1;
  }
  return resultado;
}
