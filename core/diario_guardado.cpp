#include "core/diario_guardado.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/utilidades_ficheros.h"
#include "platform/disco_duradero.h"

namespace fs = std::filesystem;

// Its own names, apart from those of the files built with it.
namespace diario_detalle {

bool Existe(const fs::path &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0;
}

bool EsCarpetaReal(const fs::path &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EsFicheroReal(const fs::path &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The parts of a journal's path, split at each "/"; an empty part (an absolute path, "a//b") is kept
// so that the path is refused.
std::vector<std::string> Partes(const std::string &ruta) {
  std::vector<std::string> partes;
  size_t desde = 0;
  for (;;) {
    const size_t barra = ruta.find('/', desde);
    partes.push_back(ruta.substr(desde, barra == std::string::npos ? std::string::npos : barra - desde));
    if (barra == std::string::npos) return partes;
    desde = barra + 1;
  }
}

bool EsNombre(const std::string &n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\0') == std::string::npos;
}

bool EsFicha(const std::string &f) {
  return f.size() == 16 && f.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A temporary name of the save `ficha` (an earlier version's save when empty).
bool EsNuevoDe(const std::string &n, const std::string &ficha) {
  std::string prefijo = kPrefijoNuevo;
  if (!ficha.empty()) prefijo += ficha + "-";
  return n.size() > prefijo.size() && n.starts_with(prefijo) &&
         n.find_first_not_of("0123456789", prefijo.size()) == std::string::npos;
}

// The journal's mark of a name at a journal's name: empty for an earlier version's journal.
std::optional<std::string> FichaDeDiario(const std::string &n) {
  const std::string base = kDiarioGuardado;
  if (n == base) return std::string();
  if (n.size() == base.size() + 17 && n.starts_with(base + "-") && EsFicha(n.substr(base.size() + 1)))
    return n.substr(base.size() + 1);
  return std::nullopt;
}

// The names at a journal's name in {carpeta}, sorted. The folder may hold many thousands of the
// user's files: its entries are read as they are, no path made for each.
std::vector<std::string> NombresDeDiarios(const fs::path &carpeta) {
  std::vector<std::string> nombres;
  DIR *dir = ::opendir(carpeta.c_str());
  if (!dir) return nombres;
  const std::string base = kDiarioGuardado;
  while (const struct dirent *e = ::readdir(dir)) {
    const char *n = e->d_name;
    if (n[0] == '.' && std::strncmp(n, base.c_str(), base.size()) == 0 && FichaDeDiario(n)) nombres.push_back(n);
  }
  ::closedir(dir);
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

std::mutex g_mutex;
std::set<std::string> g_enCurso;

std::string LeeLinea(const char *ruta) {
  std::ifstream f(ruta);
  std::string l;
  std::getline(f, l);
  return l;
}

// The start of a process of this computer (clock ticks since the boot); empty when it is gone.
std::string InicioProceso(long pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t fin = texto.rfind(')');
  if (fin == std::string::npos) return {};
  std::istringstream resto(texto.substr(fin + 1));
  std::string campo;
  for (int i = 3; i <= 22 && resto >> campo; ++i)
    if (i == 22) return campo;
  return {};
}

std::string Computador() {
  char nombre[256] = {};
  if (::gethostname(nombre, sizeof nombre - 1) != 0) return {};
  return nombre;
}

// Whether the program that wrote a journal naming only its temporary files is provably no longer
// in that save: this computer's, since restarted, or its process ended, or this very program
// between saves.
bool SinGuardadoEnCurso(const std::string &duenno, const std::string &ficha) {
  std::istringstream campos(duenno);
  std::string computador, arranque, pid, inicio;
  if (!std::getline(campos, computador, '\t') || !std::getline(campos, arranque, '\t') ||
      !std::getline(campos, pid, '\t') || !std::getline(campos, inicio, '\t'))
    return false;
  if (computador.empty() || computador != Computador()) return false;
  if (arranque != LeeLinea("/proc/sys/kernel/random/boot_id")) return true;
  long numero = 0;
  try {
    numero = std::stol(pid);
  } catch (...) {
    return false;
  }
  if (InicioProceso(numero) != inicio) return true;
  if (numero != ::getpid()) return false;
  const std::lock_guard<std::mutex> cierre(g_mutex);
  return !g_enCurso.count(ficha);
}

// The journal at {carpeta}/{nombre}; nothing when it is not one of ours, whole.
std::optional<DiarioGuardado> Lee(const fs::path &carpeta, const std::string &nombre, const std::string &ficha,
                                  const std::vector<std::string> &carpetasPropias) {
  if (!EsFicheroReal(carpeta / nombre)) return std::nullopt;
  const int fd = ::open((carpeta / nombre).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string texto;
  char buffer[8192];
  for (;;) {
    const ssize_t r = ::read(fd, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    texto.append(buffer, static_cast<size_t>(r));
    if (texto.size() > (64u << 20)) break; // no journal of ours is that long
  }
  ::close(fd);
  std::istringstream f(texto);
  std::string linea;
  if (!std::getline(f, linea) || linea != kCabeceraDiario) return std::nullopt;
  const auto ruta = [&]() -> std::optional<fs::path> {
    std::string l;
    if (!std::getline(f, l)) return std::nullopt;
    const std::optional<std::string> n = NombreFicheroPropio(l);
    if (!n || !EsRutaDelDiario(*n, carpetasPropias)) return std::nullopt;
    return fs::path(*n);
  };
  const auto esTemporal = [&](const fs::path &r) { return EsNuevoDe(r.filename().string(), ficha); };
  DiarioGuardado d;
  while (std::getline(f, linea)) {
    if (linea == "FIN") return f.peek() == std::char_traits<char>::eof() ? std::optional(d) : std::nullopt;
    if (linea == "P" && !ficha.empty()) {
      if (!std::getline(f, d.duenno)) return std::nullopt;
    } else if (linea == "N" && !ficha.empty()) {
      const std::optional<fs::path> t = ruta();
      if (!t || !esTemporal(*t)) return std::nullopt;
      d.temporales.push_back(*t);
    } else if (linea == "R") {
      const std::optional<fs::path> de = ruta(), a = ruta();
      // A new file takes a name of the project's, never a hidden one (the save's own, the user's).
      if (!de || !a || !esTemporal(*de) || de->parent_path() != a->parent_path() ||
          a->filename().string().starts_with('.'))
        return std::nullopt;
      d.renombres.emplace_back(*de, *a);
    } else if (linea == "B") {
      const std::optional<fs::path> b = ruta();
      if (!b || FichaDeDiario(b->filename().string()) || EsNuevoDe(b->filename().string(), ficha))
        return std::nullopt;
      d.borrados.push_back(*b);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt; // cut short: never written so, as it takes its name only whole
}

// Whether the folders on the way to `relativa` inside {carpeta} are real folders, no links.
bool SinEnlaces(const fs::path &carpeta, const fs::path &relativa) {
  return !relativa.has_parent_path() || EsCarpetaReal(carpeta / relativa.parent_path());
}

// What a write cut short left of the journal's or its temporary files' own writing
// (".{name}.copia-{process}-{count}"), in the folders the journal names.
void BorraRestosDeCopia(const fs::path &carpeta, const std::string &nombreDiario, const DiarioGuardado &d) {
  std::set<fs::path> carpetas{carpeta};
  std::set<std::string> nombres{nombreDiario};
  for (const fs::path &t : d.temporales) {
    nombres.insert(t.filename().string());
    if (SinEnlaces(carpeta, t)) carpetas.insert((carpeta / t).parent_path());
  }
  for (const fs::path &c : carpetas) {
    std::error_code ec;
    for (fs::directory_iterator it(c, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (!EsTemporalCopia(n)) continue;
      if (nombres.count(n.substr(1, n.rfind(".copia-") - 1)) && EsFicheroReal(it->path())) BorraEnDisco(it->path());
    }
  }
}

// Finishes one journal; false, with errno, when a step failed.
bool Termina(const fs::path &carpeta, const std::string &nombre, const DiarioGuardado &d,
             const EsPropioDelDiario &esPropio, bool propio) {
  // Each step is done only where it is still to do, so a finish cut short is finished again; a step
  // another program finishing the same journal did first is done.
  std::set<fs::path> carpetas;
  for (const auto &[de, a] : d.renombres) {
    if (!SinEnlaces(carpeta, de) || !EsFicheroReal(carpeta / de)) continue;
    // The name is free or the project's own: a user's entry there is never replaced.
    if (Existe(carpeta / a) && !(EsFicheroReal(carpeta / a) && esPropio(a))) continue;
    if (!RenombraEnDisco(carpeta / de, carpeta / a) && errno != ENOENT) return false;
    carpetas.insert((carpeta / a).parent_path());
  }
  if (!SincronizaCarpetas(carpetas)) return false;
  carpetas.clear();
  for (const fs::path &b : d.borrados) {
    if (!SinEnlaces(carpeta, b) || !EsFicheroReal(carpeta / b) || !esPropio(b)) continue;
    if (!BorraEnDisco(carpeta / b) && errno != ENOENT) return false;
    carpetas.insert((carpeta / b).parent_path());
  }
  // The temporary files left: of a save that never reached its renames, or of a rename not done.
  for (const fs::path &t : d.temporales) {
    if (!SinEnlaces(carpeta, t) || !EsFicheroReal(carpeta / t)) continue;
    if (!BorraEnDisco(carpeta / t) && errno != ENOENT) return false;
    carpetas.insert((carpeta / t).parent_path());
  }
  if (!propio) BorraRestosDeCopia(carpeta, nombre, d);
  if (!SincronizaCarpetas(carpetas)) return false;
  if (!BorraEnDisco(carpeta / nombre) && errno != ENOENT) return false;
  return SincronizaCarpetaEnDisco(carpeta);
}

} // namespace diario_detalle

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

std::string FichaGuardado() {
  std::random_device azar;
  const unsigned long long n = (static_cast<unsigned long long>(azar()) << 32) ^ azar();
  char texto[17];
  std::snprintf(texto, sizeof texto, "%016llx", n);
  return texto;
}

std::string NombreDiario(const std::string &ficha) { return std::string(kDiarioGuardado) + "-" + ficha; }

std::string NombreNuevo(const std::string &ficha, int numero) {
  return std::string(kPrefijoNuevo) + ficha + "-" + std::to_string(numero);
}

bool EsRutaDelDiario(const fs::path &relativa, const std::vector<std::string> &carpetasPropias) {
  const std::vector<std::string> partes = diario_detalle::Partes(relativa.string());
  if (!std::all_of(partes.begin(), partes.end(), diario_detalle::EsNombre)) return false;
  if (partes.size() == 1) return true;
  return partes.size() == 2 &&
         std::find(carpetasPropias.begin(), carpetasPropias.end(), partes[0]) != carpetasPropias.end();
}

std::string DuennoGuardado() {
  return diario_detalle::Computador() + "\t" + diario_detalle::LeeLinea("/proc/sys/kernel/random/boot_id") + "\t" +
         std::to_string(::getpid()) + "\t" + diario_detalle::InicioProceso(::getpid());
}

std::string TextoDiario(const DiarioGuardado &d) {
  std::string t = std::string(kCabeceraDiario) + "\n";
  if (!d.duenno.empty()) t += "P\n" + d.duenno + "\n";
  for (const fs::path &n : d.temporales) t += "N\n" + LineaFicheroPropio(n.string()) + "\n";
  for (const auto &[de, a] : d.renombres)
    t += "R\n" + LineaFicheroPropio(de.string()) + "\n" + LineaFicheroPropio(a.string()) + "\n";
  for (const fs::path &b : d.borrados) t += "B\n" + LineaFicheroPropio(b.string()) + "\n";
  return t + "FIN\n";
}

int EscribeDiario(const fs::path &carpeta, const std::string &ficha, const DiarioGuardado &d) {
  return EscribeFicheroDuradero(carpeta / NombreDiario(ficha), TextoDiario(d));
}

FichaEnCurso::FichaEnCurso(std::string ficha) : ficha_(std::move(ficha)) {
  const std::lock_guard<std::mutex> cierre(diario_detalle::g_mutex);
  diario_detalle::g_enCurso.insert(ficha_);
}

FichaEnCurso::~FichaEnCurso() {
  const std::lock_guard<std::mutex> cierre(diario_detalle::g_mutex);
  diario_detalle::g_enCurso.erase(ficha_);
}

bool HayDiarios(const fs::path &carpeta) { return !diario_detalle::NombresDeDiarios(carpeta).empty(); }

bool TerminaDiarios(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias,
                    const EsPropioDelDiario &esPropio, std::vector<fs::path> *ajenos, const std::string &soloFicha) {
  if (!diario_detalle::EsCarpetaReal(carpeta)) return true;
  std::vector<std::string> nombres;
  if (!soloFicha.empty()) {
    nombres.push_back(NombreDiario(soloFicha));
  } else {
    nombres = diario_detalle::NombresDeDiarios(carpeta);
  }
  for (const std::string &nombre : nombres) {
    const std::string ficha = *diario_detalle::FichaDeDiario(nombre);
    const std::optional<DiarioGuardado> d = diario_detalle::Lee(carpeta, nombre, ficha, carpetasPropias);
    if (!d) {
      // Not a journal of ours, whole: never acted upon, never in the way.
      if (ajenos) ajenos->push_back(carpeta / nombre);
      continue;
    }
    const bool propio = ficha == soloFicha && !soloFicha.empty();
    // A save that never reached its renames may still be under way elsewhere.
    if (!propio && d->renombres.empty() && d->borrados.empty() && !diario_detalle::SinGuardadoEnCurso(d->duenno, ficha))
      continue;
    if (!diario_detalle::Termina(carpeta, nombre, *d, esPropio, propio)) return false;
  }
  return true;
}

bool SincronizaCarpetas(const std::set<fs::path> &carpetas) {
  for (const fs::path &c : carpetas)
    if (!SincronizaCarpetaEnDisco(c)) return false;
  return true;
}
