/*
 * Finds, copies and clears the designer's logo in a folder, relying on a fixed table that ties
 * format numbers to extensions. The logo names are built from that table, and both the search and
 * the deletion match a folder's files against them. Copying takes the first logo found in the user
 * folder; later queries look in the working folder.
 */
#include "core/logo_proyectista.h"

#include <array>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/utilidades_ficheros.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

namespace fs = std::filesystem;

namespace {

// The index is the format number and also the search order, so moving an entry changes both the
// number a file gets and which logo wins. The dot is part of the text because FormatoLogo compares
// from the dot on.
constexpr std::array<const char *, kFormatoLogoNinguno> kExtensiones = {".JPEG", ".JPG", ".BMP", ".WMF",
                                                                        ".EMF"};

bool EsNombreLogo(const std::string &nombre) {
  for (int f = 0; f < kFormatoLogoNinguno; ++f)
    if (IgualSinMayusculas(nombre, *NombreLogoProyectista(f))) return true;
  return false;
}

} // namespace

int FormatoLogo(const char *fichero) {
  if (!fichero) return kFormatoLogoNinguno;
  // Only the file name's own dot counts, not one in a folder above it.
  const char *nombre = fichero;
  // With "a.b/logo", nombre ends up at "logo", which has no dot, so the answer is 5.
  for (const char *c = fichero; *c; ++c)
    if (*c == '/' || *c == '\\') nombre = c + 1;
  const char *punto = std::strrchr(nombre, '.');
  if (!punto) return kFormatoLogoNinguno;
  for (int f = 0; f < kFormatoLogoNinguno; ++f)
    if (IgualSinMayusculas(punto, kExtensiones[static_cast<size_t>(f)])) return f;
  return kFormatoLogoNinguno;
}

std::optional<std::string> NombreLogoProyectista(int formato) {
  if (formato < 0 || formato >= kFormatoLogoNinguno) return std::nullopt;
  return "proyectista" + AMinusculas(kExtensiones[static_cast<size_t>(formato)]);
}

std::optional<fs::path> BuscaLogoProyectista(const fs::path &carpeta) {
  std::error_code ec;
  for (int f = 0; f < kFormatoLogoNinguno; ++f) {
    const fs::path ruta = BuscaFicheroSinMayusculas(carpeta, *NombreLogoProyectista(f));
    // A missing file, or a folder that bears a logo's name, fails this test and the search moves
    // on to the next format.
    if (fs::is_regular_file(ruta, ec)) return ruta;
  }
  return std::nullopt;
}

int BorraLogosProyectista(const fs::path &carpeta, const std::string &excepto) {
  std::vector<fs::path> logos;
  std::error_code ec;
  // Paths are collected first and deleted afterwards, since it is unspecified whether a directory
  // iterator notices files removed during its walk.
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    const std::string nombre = it->path().filename().string();
    if (it->is_regular_file(ec2) && EsNombreLogo(nombre) && nombre != excepto) logos.push_back(it->path());
  }
  int borrados = 0;
  std::string fallidos;
  for (const fs::path &logo : logos) {
    std::error_code ec2;
    // fs::remove also returns false for a file that is already gone, so a logo that vanished since
    // the walk is reported as a failure.
    if (fs::remove(logo, ec2)) {
      ++borrados;
    } else {
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
      fallidos += (fallidos.empty() ? "" : ",") + logo.filename().string();
#pragma GCC diagnostic pop
    }
  }
  if (fallidos.empty()) return borrados;
  const std::string texto = FormateaC(TextoCadena(1213), fallidos.c_str()) + "\n\n" +
                            FormateaC(TextoCadena(1672), carpeta.string().c_str());
  MuestraCajaMensaje(nullptr, texto, TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
  return -1;
}

std::optional<fs::path> ObtenLogoProyectista() { return BuscaLogoProyectista(ObtenDirTrabajo()); }

bool HayLogoProyectista() { return ObtenLogoProyectista().has_value(); }

int CopiaLogoProyectistaADirTrabajo() {
  const char *usuario = ObtenCarpetaUsuario();
  // Having no user folder counts as having no logo, so it is not an error.
  if (!usuario || !*usuario) return 0;
  const std::optional<fs::path> logo = BuscaLogoProyectista(usuario);
  if (!logo) return 0;
  return CopiaFichero(*logo, fs::path(ObtenDirTrabajo()) / logo->filename()) == COPIA_OK ? 0 : -2;
}
