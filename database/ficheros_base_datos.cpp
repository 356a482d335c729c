#include "database/ficheros_base_datos.h"

#include "core/utilidades_ficheros.h"
#include "database/modulo_datos_oledb.h"

#include "platform/carpetas_sistema.h"
#include "platform/mayusculas.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char *kBase = "proyecto.mdb";

// The folder's file of that name in any letter case (names written on Windows); empty when none.
fs::path BuscaSinMayusculas(const fs::path &carpeta, const char *nombre) {
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(carpeta, ec))
    if (IgualSinMayusculas(e.path().filename().string(), nombre)) return e.path();
  return {};
}
} // namespace

bool ExisteBaseDatos(const char *carpeta) {
  std::error_code ec;
  return carpeta && fs::is_regular_file(fs::path(carpeta) / kBase, ec);
}

int CopiaBaseDatos(const char *origen, const char *destino) {
  if (!destino) return 1;
  const fs::path desde = origen ? fs::path(origen) : ObtenCarpetaDatosPrograma();
  return CopiaFichero(desde / kBase, fs::path(destino) / kBase) == COPIA_OK ? 0 : 1;
}

int PreparaBaseDatosProyecto(const char *carpeta) {
  if (!carpeta || !ModuloDatosOLEDB) return -1;
  TModuloDatosOLEDB &m = *ModuloDatosOLEDB;
  const fs::path dir = carpeta;
  const fs::path dbf = BuscaSinMayusculas(dir, "LUMPRES.DBF");
  int resultado = 0;
  if (!ExisteBaseDatos(carpeta)) {
    const fs::path antigua = BuscaSinMayusculas(dir, "proyectoOrbel.mdb");
    std::error_code ec;
    if (!antigua.empty()) {
      fs::rename(antigua, dir / kBase, ec);
      if (ec) resultado = -1;
    } else if (CopiaBaseDatos(nullptr, carpeta) != 0) {
      resultado = -1;
    }
  }
  if (resultado == 0 && !dbf.empty() && !m.AbreDBF(dbf.c_str())) resultado = -1;
  if (resultado == 0) {
    const std::string base = (dir / kBase).string();
    if (!m.PonBaseDatos(base.c_str()) || m.ActualizaEsquema() == -1) resultado = -1;
    else resultado = m.SincronizaProyecto();
  }
  if (!dbf.empty()) {
    m.DesconectaDBF();
    std::error_code ec;
    fs::remove(dbf, ec);
  }
  return resultado;
}

int CopiaBaseIntercambioPorDefecto(const char *origen, const char *destino) {
  if (!origen || !destino) return 0;
  const fs::path carpeta = fs::path(destino) / "XXX_DEFAULT";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (!fs::exists(carpeta / kBase, ec)) CopiaFichero(fs::path(origen) / "XXX_DEFAULT" / kBase, carpeta / kBase);
  return 0;
}
