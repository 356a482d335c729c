#include "core/gestor_fich_config.h"

#include "platform/codificacion.h"
#include "platform/perfil_privado.h"

#include <cstring>
#include <filesystem>
#include <system_error>

GestorFichConfig::GestorFichConfig(const char *ruta) {
  if (!ruta) return;
  const std::string r = ruta;
  const size_t barra = r.rfind('/');
  if (barra == std::string::npos) return;
  directorio_ = r.substr(0, barra);
  nombre_ = r.substr(barra + 1);
  ruta_ = r;
}

std::string GestorFichConfig::LeeValor(const char *seccion, const char *clave, int tam) const {
  if (tam < 1 || ruta_.empty() || !seccion || !clave) return {};
  const std::string valor = LeeValorPerfil(ruta_, seccion, clave, "");
  return std::string(CortaUtf8(valor, static_cast<size_t>(tam) - 1));
}

int GestorFichConfig::LeeValor(const char *seccion, const char *clave, char *buffer, int tam) const {
  if (!buffer || tam < 1) return 0;
  const std::string valor = LeeValor(seccion, clave, tam);
  std::memcpy(buffer, valor.data(), valor.size());
  buffer[valor.size()] = '\0';
  return static_cast<int>(valor.size());
}

bool GestorFichConfig::EscribeValor(const char *seccion, const char *clave, const char *valor) const {
  if (ruta_.empty() || !seccion || !clave || !valor) return false;
  // On a fresh machine the first value written finds no folder yet (the common folder is never
  // created at start-up, and the user folder may have been removed while the program ran); the
  // profile writer, like the system's, does not create folders.
  if (!directorio_.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directorio_, ec)) std::filesystem::create_directories(directorio_, ec);
  }
  return EscribeValorPerfil(ruta_, seccion, clave, std::string_view(valor));
}

bool GestorFichConfig::BorraValor(const char *seccion, const char *clave) const {
  if (ruta_.empty() || !seccion || !clave) return false;
  return EscribeValorPerfil(ruta_, seccion, clave, std::nullopt);
}
