#include "core/carpetas_configuracion.h"

#include "platform/carpetas_sistema.h"
#include "platform/mayusculas.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::optional<std::string> g_nombre_programa;
std::string g_carpeta_usuario;
std::string g_fichero_ini_usuario;
std::string g_carpeta_compartida;
std::string g_fichero_catalogos;

const std::string &NombrePrograma() {
  if (!g_nombre_programa) g_nombre_programa = ObtenNombreFicheroEjecutable();
  return *g_nombre_programa;
}

// The maker's folder pair under a base folder; when the machine gives no base folder, the
// variable windir stands for it (the system's rule), and failing that the home folder.
fs::path CarpetaMarca(fs::path base) {
  if (base.empty())
    base = LeeVariableEntorno("windir").value_or(LeeVariableEntorno("USERPROFILE").value_or(""));
  return EsConfiguracionKemro() ? base / "Kemro" / "Kemro" : base / "Travenio" / "Orbel";
}
} // namespace

bool EsNombreProgramaKemro(std::string_view nombre) {
  return IgualSinMayusculas(nombre, "kemro") || IgualSinMayusculas(nombre, "kemro.exe");
}

bool EsConfiguracionKemro() { return EsNombreProgramaKemro(NombrePrograma()); }

const char *ObtenNombreFicheroPrograma() { return NombrePrograma().c_str(); }

void PonNombreFicheroPrograma(const char *nombre) {
  if (nombre)
    g_nombre_programa = nombre;
  else
    g_nombre_programa.reset();
}

void LiberaCarpetasConfiguracion() {
  g_nombre_programa.reset();
  g_carpeta_usuario.clear();
  g_fichero_ini_usuario.clear();
  g_carpeta_compartida.clear();
  g_fichero_catalogos.clear();
}

int CreaCarpetaUsuario() {
  NombrePrograma();
  const fs::path carpeta = CarpetaMarca(ObtenCarpetaDatosAplicacion());
  g_carpeta_usuario = carpeta.string();
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  return fs::is_directory(carpeta, ec) ? CARPETA_USUARIO_OK : CARPETA_USUARIO_NO_SE_CREA;
}

const char *ObtenCarpetaUsuario() {
  if (g_carpeta_usuario.empty()) g_carpeta_usuario = CarpetaMarca(ObtenCarpetaDatosAplicacion()).string();
  return g_carpeta_usuario.c_str();
}

const char *ObtenFicheroIniUsuario() {
  g_fichero_ini_usuario =
      (fs::path(ObtenCarpetaUsuario()) / (EsConfiguracionKemro() ? "Kemro.ini" : "Orbel.ini")).string();
  return g_fichero_ini_usuario.c_str();
}

void CalculaCarpetaCompartida() { g_carpeta_compartida = CarpetaMarca(ObtenCarpetaDatosComunes()).string(); }

const char *ObtenCarpetaCompartida() {
  if (g_carpeta_compartida.empty()) CalculaCarpetaCompartida();
  return g_carpeta_compartida.c_str();
}

const char *ObtenFicheroCatalogosIni() {
  g_fichero_catalogos = (fs::path(ObtenCarpetaCompartida()) / "Catalogos.ini").string();
  return g_fichero_catalogos.c_str();
}
