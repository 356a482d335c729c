#include "core/ini_programa.h"

#include "core/carpetas_configuracion.h"

#include <memory>

namespace {
std::unique_ptr<GestorFichConfig> g_ini_usuario;
std::unique_ptr<GestorFichConfig> g_ini_catalogos;
} // namespace

void CreaInisPrograma() {
  // The common folder is taken again from the environment now, so the catalogue INI never points
  // at a folder computed under an earlier environment.
  CalculaCarpetaCompartida();
  g_ini_usuario = std::make_unique<GestorFichConfig>(ObtenFicheroIniUsuario());
  g_ini_catalogos = std::make_unique<GestorFichConfig>(ObtenFicheroCatalogosIni());
}

void DestruyeInisPrograma() {
  g_ini_usuario.reset();
  g_ini_catalogos.reset();
}

GestorFichConfig *ObtenIniUsuario() { return g_ini_usuario.get(); }
GestorFichConfig *ObtenIniCatalogos() { return g_ini_catalogos.get(); }
