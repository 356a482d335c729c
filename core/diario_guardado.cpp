#include "core/diario_guardado.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "core/proyecto_dir_trabajo.h"
#include "core/utilidades_ficheros.h"
#include "platform/disco_duradero.h"

namespace fs = std::filesystem;

// Its own names, apart from those of the files built with it.
namespace diario {

bool Existe(const fs::path &ruta) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ruta, ec));
}

bool EsCarpetaReal(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(ruta, ec));
}

bool EsFicheroReal(const fs::path &ruta) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(ruta, ec));
}

// A path of the journal, relative to the project folder: a name, or a name inside one of the
// project's own folders. Anything else is no journal of ours.
bool EsRutaDelDiario(const fs::path &r, const std::vector<std::string> &propias) {
  std::vector<std::string> partes;
  for (const fs::path &p : r) partes.push_back(p.string());
  const auto nombreValido = [](const std::string &n) { return EsNombreCarpetaProyecto(n); };
  if (partes.size() == 1) return nombreValido(partes[0]);
  if (partes.size() != 2 || !nombreValido(partes[1])) return false;
  return std::find(propias.begin(), propias.end(), partes[0]) != propias.end();
}

} // namespace diario

// A name's line in a list of names. A name with a line break is written escaped after a "/", which no
// file name holds: "\n" for the line break, "\\" for a backslash, so that the name comes back
// whole; every other name keeps its plain line, as a record has always held it.
std::string LineaFicheroPropio(const std::string &nombre) {
  if (nombre.find('\n') == std::string::npos) return nombre;
  std::string linea = "/";
  for (const char c : nombre) {
    if (c == '\n')
      linea += "\\n";
    else if (c == '\\')
      linea += "\\\\";
    else
      linea += c;
  }
  return linea;
}

// The name of a line of the record (LineaFicheroPropio); nothing for an escape it does not know.
std::optional<std::string> NombreFicheroPropio(const std::string &linea) {
  if (!linea.starts_with('/')) return linea;
  std::string nombre;
  for (size_t i = 1; i < linea.size(); ++i) {
    if (linea[i] != '\\') {
      nombre += linea[i];
      continue;
    }
    if (++i == linea.size()) return std::nullopt;
    if (linea[i] == 'n')
      nombre += '\n';
    else if (linea[i] == '\\')
      nombre += '\\';
    else
      return std::nullopt;
  }
  return nombre;
}

bool EsNuevoDelGuardado(const std::string &n) {
  const std::string prefijo = kPrefijoNuevo;
  return n.size() > prefijo.size() && n.starts_with(prefijo) &&
         n.find_first_not_of("0123456789", prefijo.size()) == std::string::npos;
}

// A file of a save's own under a temporary name: a new file not yet in place, or what a copy or
// the journal's writing cut short left (".{name}.copia-{process}-{count}").
bool EsTemporalDelGuardado(const std::string &n) {
  if (EsNuevoDelGuardado(n)) return true;
  if (!EsTemporalCopia(n)) return false;
  const std::string dentro = n.substr(1, n.rfind(".copia-") - 1);
  return EsNuevoDelGuardado(dentro) || dentro == kDiarioGuardado;
}

std::string TextoDiario(const DiarioGuardado &d) {
  std::string t = std::string(kCabeceraDiario) + "\n";
  for (const auto &[de, a] : d.renombres)
    t += "R\n" + LineaFicheroPropio(de.string()) + "\n" + LineaFicheroPropio(a.string()) + "\n";
  for (const fs::path &b : d.borrados) t += "B\n" + LineaFicheroPropio(b.string()) + "\n";
  return t + "FIN\n";
}

// The journal of {carpeta}; nothing when it is not one of ours, whole.
std::optional<DiarioGuardado> LeeDiario(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias) {
  std::ifstream f(carpeta / kDiarioGuardado, std::ios::binary);
  std::string linea;
  if (!f || !std::getline(f, linea) || linea != kCabeceraDiario) return std::nullopt;
  const auto ruta = [&f, &carpetasPropias]() -> std::optional<fs::path> {
    std::string l;
    if (!std::getline(f, l)) return std::nullopt;
    const std::optional<std::string> n = NombreFicheroPropio(l);
    if (!n || !diario::EsRutaDelDiario(*n, carpetasPropias)) return std::nullopt;
    return fs::path(*n);
  };
  DiarioGuardado d;
  while (std::getline(f, linea)) {
    if (linea == "FIN") return d;
    if (linea == "R") {
      const std::optional<fs::path> de = ruta(), a = ruta();
      if (!de || !a || !EsNuevoDelGuardado(de->filename().string()) || de->parent_path() != a->parent_path())
        return std::nullopt;
      d.renombres.emplace_back(*de, *a);
    } else if (linea == "B") {
      const std::optional<fs::path> b = ruta();
      if (!b) return std::nullopt;
      d.borrados.push_back(*b);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt; // cut short: never written so, as it takes its name only whole
}

// Deletes the temporary files of a save of its own in the project folder and its own folders.
void BorraTemporalesDelGuardado(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias) {
  std::vector<fs::path> carpetas{carpeta};
  for (const std::string &sub : carpetasPropias)
    if (diario::EsCarpetaReal(carpeta / sub)) carpetas.push_back(carpeta / sub);
  for (const fs::path &c : carpetas) {
    bool borrados = false;
    std::error_code ec;
    for (fs::directory_iterator it(c, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (n.starts_with('.') && EsTemporalDelGuardado(n) && diario::EsFicheroReal(it->path()))
        borrados = BorraEnDisco(it->path()) || borrados;
    }
    if (borrados) SincronizaCarpetaEnDisco(c);
  }
}

// Flushes each folder of the set; false, with errno, at the first that fails.
bool SincronizaCarpetas(const std::set<fs::path> &carpetas) {
  for (const fs::path &c : carpetas)
    if (!SincronizaCarpetaEnDisco(c)) return false;
  return true;
}

bool TerminaDiarioGuardado(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias) {
  if (!diario::EsCarpetaReal(carpeta)) return true;
  if (diario::Existe(carpeta / kDiarioGuardado)) {
    const std::optional<DiarioGuardado> d = LeeDiario(carpeta, carpetasPropias);
    if (!d) {
      errno = EINVAL;
      return false; // not a journal of ours: left as it is, and nothing is written beside it
    }
    // Each step is done only where it is still to do, so a finish cut short is finished again.
    std::set<fs::path> carpetas;
    for (const auto &[de, a] : d->renombres) {
      if (!diario::Existe(carpeta / de)) continue;
      if (!RenombraEnDisco(carpeta / de, carpeta / a)) return false;
      carpetas.insert((carpeta / a).parent_path());
    }
    if (!SincronizaCarpetas(carpetas)) return false;
    carpetas.clear();
    for (const fs::path &b : d->borrados) {
      if (!diario::EsFicheroReal(carpeta / b)) continue;
      if (!BorraEnDisco(carpeta / b)) return false;
      carpetas.insert((carpeta / b).parent_path());
    }
    if (!SincronizaCarpetas(carpetas)) return false;
    if (!BorraEnDisco(carpeta / kDiarioGuardado) || !SincronizaCarpetaEnDisco(carpeta)) return false;
  }
  BorraTemporalesDelGuardado(carpeta, carpetasPropias);
  return true;
}
