#include "core/diario_guardado.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/utilidades_ficheros.h"
#include "platform/bloqueo_carpeta.h"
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

// The mark of the save whose journal's write left a name (".{journal}.copia-{process}-{count}",
// EscribeFicheroDuradero's temporary copy); nothing for any other name, an earlier version's
// journal (no mark) included.
std::optional<std::string> FichaDeCopiaDeDiario(const std::string &n) {
  if (!n.starts_with("..") || !EsTemporalCopia(n)) return std::nullopt;
  std::optional<std::string> ficha = FichaDeDiario(n.substr(1, n.rfind(".copia-") - 1));
  if (!ficha || ficha->empty()) return std::nullopt;
  return ficha;
}

struct NombresDiarios {
  std::vector<std::string> diarios; // at a journal's name
  std::vector<std::string> copias;  // at the name of a journal's write's temporary copy
};

// The names of {carpeta} at a journal's name or its write's copy, each sorted. The folder may hold
// many thousands of the user's files: its entries are read as they are, no path made for each.
NombresDiarios NombresDeDiarios(const fs::path &carpeta) {
  NombresDiarios nombres;
  DIR *dir = ::opendir(carpeta.c_str());
  if (!dir) return nombres;
  const std::string base = kDiarioGuardado;
  while (const struct dirent *e = ::readdir(dir)) {
    const char *n = e->d_name;
    if (n[0] != '.') continue;
    if (std::strncmp(n, base.c_str(), base.size()) == 0 && FichaDeDiario(n))
      nombres.diarios.push_back(n);
    else if (std::strncmp(n + 1, base.c_str(), base.size()) == 0 && FichaDeCopiaDeDiario(n))
      nombres.copias.push_back(n);
  }
  ::closedir(dir);
  std::sort(nombres.diarios.begin(), nombres.diarios.end());
  std::sort(nombres.copias.begin(), nombres.copias.end());
  return nombres;
}

std::mutex g_mutex;
std::set<std::string> g_enCurso;

// A number of a journal: decimal digits only, at most `maximo`; nothing otherwise.
std::optional<uint64_t> Numero(const std::string &texto, uint64_t maximo) {
  if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  uint64_t n = 0;
  for (const char c : texto) {
    const uint64_t cifra = static_cast<uint64_t>(c - '0');
    if (n > (maximo - cifra) / 10) return std::nullopt;
    n = n * 10 + cifra;
  }
  return n;
}

// The program a journal's owner line names (DuennoGuardado): the computer's host name, its boot,
// the process and its start, and the machine id where the line has it (an earlier version's has
// not). Nothing when it cannot be read; a start out of range is unknown (0).
std::optional<ProgramaNombrado> ProgramaDelDiario(const std::string &duenno) {
  std::vector<std::string> campos;
  size_t desde = 0;
  for (size_t tab; (tab = duenno.find('\t', desde)) != std::string::npos; desde = tab + 1)
    campos.push_back(duenno.substr(desde, tab - desde));
  campos.push_back(duenno.substr(desde));
  if (campos.size() < 4 || campos[0].empty()) return std::nullopt;
  const std::optional<uint64_t> proceso = Numero(campos[2], INT_MAX);
  if (!proceso || *proceso == 0) return std::nullopt;
  ProgramaNombrado programa;
  programa.equipo = campos[0];
  programa.arranque = campos[1];
  programa.proceso = static_cast<int64_t>(*proceso);
  programa.inicio = Numero(campos[3], UINT64_MAX).value_or(0);
  if (campos.size() > 4) programa.maquina = campos[4];
  return programa;
}

// Whether the program that wrote a journal naming only its temporary files is provably no longer
// in that save, by the rule that judges a lock file's holder too (JuzgaProgramaNombrado): this
// computer's, since restarted or its process ended, or this very program between saves. One whose
// owner cannot be read is not known to have ended.
bool SinGuardadoEnCurso(const std::string &duenno, const std::string &ficha) {
  const std::optional<ProgramaNombrado> programa = ProgramaDelDiario(duenno);
  if (!programa) return false;
  switch (JuzgaProgramaNombrado(*programa)) {
  case EstadoProgramaNombrado::OTRO_EQUIPO: return false;
  case EstadoProgramaNombrado::TERMINADO: return true;
  case EstadoProgramaNombrado::VIVO: break;
  }
  if (programa->proceso != ::getpid()) return false;
  // An earlier process of this boot that had the same id has ended.
  if (programa->inicio != ProgramaPropio().inicio) return true;
  const std::lock_guard<std::mutex> cierre(g_mutex);
  return !g_enCurso.count(ficha);
}

// The longest name the file system of {carpeta} takes.
size_t NombreMaximo(const fs::path &carpeta) {
  const long n = ::pathconf(carpeta.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : 255;
}

// Whether each name on a path is one the file system could hold: the writer of a journal names only
// files it made.
bool NombresCaben(const std::string &ruta, size_t nombreMaximo) {
  const std::vector<std::string> partes = Partes(ruta);
  return std::all_of(partes.begin(), partes.end(), [&](const std::string &p) { return p.size() <= nombreMaximo; });
}

// The bytes of an ordinary file (never through a link), up to a size no journal of ours reaches,
// and the file's identity; false when it cannot be read.
bool LeeFicheroDiario(const fs::path &ruta, std::string &texto, struct stat &st) {
  if (!EsFicheroReal(ruta)) return false;
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool esFichero = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[8192];
  for (;;) {
    if (!esFichero) break;
    const ssize_t r = ::read(fd, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    texto.append(buffer, static_cast<size_t>(r));
    if (texto.size() > (64u << 20)) break; // no journal of ours is that long
  }
  ::close(fd);
  return esFichero;
}

// A journal's text; nothing when it is not one of ours, whole. `aMedias` takes the start of one
// too (what a write cut short left): it ends anywhere, its last line without its line break left
// out, and what is there is read.
std::optional<DiarioGuardado> LeeTexto(std::string_view texto, const std::string &ficha,
                                       const std::vector<std::string> &carpetasPropias, size_t nombreMaximo,
                                       bool aMedias) {
  std::vector<std::string> lineas;
  size_t desde = 0;
  for (size_t fin; (fin = texto.find('\n', desde)) != std::string_view::npos; desde = fin + 1)
    lineas.emplace_back(texto.substr(desde, fin - desde));
  const bool resto = desde < texto.size();
  if (resto && !aMedias) lineas.emplace_back(texto.substr(desde));
  if (lineas.empty() || lineas[0] != kCabeceraDiario) return std::nullopt;
  DiarioGuardado d;
  size_t i = 1;
  bool acabado = false; // the text ended inside a record
  const auto siguiente = [&]() -> std::optional<std::string> {
    if (i < lineas.size()) return lineas[i++];
    acabado = true;
    return std::nullopt;
  };
  const auto ruta = [&]() -> std::optional<fs::path> {
    const std::optional<std::string> l = siguiente();
    if (!l) return std::nullopt;
    const std::optional<std::string> n = NombreFicheroPropio(*l);
    if (!n || !EsRutaDelDiario(*n, carpetasPropias) || !NombresCaben(*n, nombreMaximo)) return std::nullopt;
    return fs::path(*n);
  };
  // A record that is not one of ours; or, read at half, the end of what was written.
  const auto rehusa = [&]() -> std::optional<DiarioGuardado> {
    if (acabado && aMedias) return d;
    return std::nullopt;
  };
  const auto esTemporal = [&](const fs::path &r) { return EsNuevoDe(r.filename().string(), ficha); };
  while (i < lineas.size()) {
    const std::string linea = lineas[i++];
    if (linea == "FIN") return i == lineas.size() && !(aMedias && resto) ? std::optional(d) : std::nullopt;
    if (linea == "P" && !ficha.empty()) {
      std::optional<std::string> duenno = siguiente();
      if (!duenno) return rehusa();
      d.duenno = std::move(*duenno);
    } else if (linea == "N" && !ficha.empty()) {
      const std::optional<fs::path> t = ruta();
      if (!t || !esTemporal(*t)) return rehusa();
      d.temporales.push_back(*t);
    } else if (linea == "R") {
      const std::optional<fs::path> de = ruta();
      if (!de || !esTemporal(*de)) return rehusa();
      // A new file takes a name of the project's, never a hidden one (the save's own, the user's).
      const std::optional<fs::path> a = ruta();
      if (!a || de->parent_path() != a->parent_path() || a->filename().string().starts_with('.')) return rehusa();
      d.renombres.emplace_back(*de, *a);
    } else if (linea == "B") {
      const std::optional<fs::path> b = ruta();
      if (!b || FichaDeDiario(b->filename().string()) || EsNuevoDe(b->filename().string(), ficha)) return rehusa();
      d.borrados.push_back(*b);
    } else {
      return std::nullopt;
    }
  }
  // Cut short: a journal of ours is never so under its name, as it takes its name only whole.
  if (aMedias) return d;
  return std::nullopt;
}

// The journal at {carpeta}/{nombre}; nothing when it is not one of ours, whole.
std::optional<DiarioGuardado> Lee(const fs::path &carpeta, const std::string &nombre, const std::string &ficha,
                                  const std::vector<std::string> &carpetasPropias) {
  std::string texto;
  struct stat st {};
  if (!LeeFicheroDiario(carpeta / nombre, texto, st)) return std::nullopt;
  return LeeTexto(texto, ficha, carpetasPropias, NombreMaximo(carpeta), false);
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

enum class FinDiario {
  HECHO,
  FALLO_NOMBRES, // a rename or a delete failed for a reason of its names, not of the disk
  FALLO,
};

// A failure of a rename or a delete that concerns the names it was given (too long, a folder or
// a link where a file was, another file system), never the disk itself or the permissions.
bool EsFalloDeNombres(int error) {
  switch (error) {
  case ENAMETOOLONG:
  case EINVAL:
  case ELOOP:
  case ENOTDIR:
  case EISDIR:
  case ENOTEMPTY:
  case EEXIST:
  case EXDEV:
  case EBUSY:
  case EILSEQ: return true;
  default: return false;
  }
}

// Finishes one journal; errno says why it failed, `fallido` the file whose step failed.
FinDiario Termina(const fs::path &carpeta, const std::string &nombre, const DiarioGuardado &d,
                  const EsPropioDelDiario &esPropio, bool propio, fs::path &fallido) {
  const auto fallaPaso = [&fallido](const fs::path &ruta) {
    fallido = ruta;
    return EsFalloDeNombres(errno) ? FinDiario::FALLO_NOMBRES : FinDiario::FALLO;
  };
  // Each step is done only where it is still to do, so a finish cut short is finished again; a step
  // another program finishing the same journal did first is done.
  std::set<fs::path> carpetas;
  for (const auto &[de, a] : d.renombres) {
    if (!SinEnlaces(carpeta, de) || !EsFicheroReal(carpeta / de)) continue;
    // The name is free or the project's own: a user's entry there is never replaced.
    if (Existe(carpeta / a) && !(EsFicheroReal(carpeta / a) && esPropio(a))) continue;
    if (!RenombraEnDisco(carpeta / de, carpeta / a) && errno != ENOENT) return fallaPaso(carpeta / a);
    carpetas.insert((carpeta / a).parent_path());
  }
  if (!SincronizaCarpetas(carpetas)) return FinDiario::FALLO;
  carpetas.clear();
  for (const fs::path &b : d.borrados) {
    if (!SinEnlaces(carpeta, b) || !EsFicheroReal(carpeta / b) || !esPropio(b)) continue;
    if (!BorraEnDisco(carpeta / b) && errno != ENOENT) return fallaPaso(carpeta / b);
    carpetas.insert((carpeta / b).parent_path());
  }
  // The temporary files left: of a save that never reached its renames, or of a rename not done.
  for (const fs::path &t : d.temporales) {
    if (!SinEnlaces(carpeta, t) || !EsFicheroReal(carpeta / t)) continue;
    if (!BorraEnDisco(carpeta / t) && errno != ENOENT) return fallaPaso(carpeta / t);
    carpetas.insert((carpeta / t).parent_path());
  }
  if (!propio) BorraRestosDeCopia(carpeta, nombre, d);
  if (!SincronizaCarpetas(carpetas)) return FinDiario::FALLO;
  if (!BorraEnDisco(carpeta / nombre) && errno != ENOENT) return fallaPaso(carpeta / nombre);
  return SincronizaCarpetaEnDisco(carpeta) ? FinDiario::HECHO : FinDiario::FALLO;
}

// The copies that a journal's write cut short left (".{journal}.copia-{process}-{count}"), of saves
// that have ended: what a copy holds is a journal of ours or its start, whose owner line says who
// wrote it, judged as a journal's owner is. A copy cut before its owner's line (left empty by a
// power cut) says neither which computer nor which program wrote it: in a folder that several
// computers share, the process its name gives may be saving on another; it is left.
void BorraCopiasDeDiarios(const fs::path &carpeta, const std::vector<std::string> &copias,
                          const std::vector<std::string> &carpetasPropias) {
  bool borrado = false;
  for (const std::string &n : copias) {
    const std::string ficha = *FichaDeCopiaDeDiario(n);
    std::string texto;
    struct stat leido {};
    if (!LeeFicheroDiario(carpeta / n, texto, leido)) continue;
    const std::optional<DiarioGuardado> d = LeeTexto(texto, ficha, carpetasPropias, NombreMaximo(carpeta), true);
    if (!d || d->duenno.empty() || !SinGuardadoEnCurso(d->duenno, ficha)) continue;
    // Still the very file that was read.
    struct stat ahora {};
    if (::lstat((carpeta / n).c_str(), &ahora) != 0 || ahora.st_dev != leido.st_dev || ahora.st_ino != leido.st_ino)
      continue;
    borrado |= BorraEnDisco(carpeta / n);
  }
  if (borrado) SincronizaCarpetaEnDisco(carpeta);
}

// Makes void the journal {carpeta}/{nombre} of the save `ficha`, which renames or deletes, of a save
// that has ended (SuperaDiarios). False, with errno, when the journal is still there with its
// renames and deletes; its temporary files then go all the same, so that none of them is ever put
// over the newer files.
bool Anula(const fs::path &carpeta, const std::string &nombre, const std::string &ficha, DiarioGuardado d) {
  // Its new files not yet renamed are temporary files of its own, to go; nothing else is done.
  for (const auto &[de, a] : d.renombres)
    if (std::find(d.temporales.begin(), d.temporales.end(), de) == d.temporales.end()) d.temporales.push_back(de);
  d.renombres.clear();
  d.borrados.clear();
  DiarioGuardado escrito = d;
  // An earlier version's journal names no temporary files: once written again it names nothing, and
  // a cut short undoing leaves its last temporary files hidden, never put in place.
  if (ficha.empty()) escrito.temporales.clear();
  const auto deshace = [&] {
    fs::path fallido;
    (void)Termina(carpeta, nombre, d, [](const fs::path &) { return false; }, false, fallido);
  };
  if (EscribeFicheroDuradero(carpeta / nombre, TextoDiario(escrito)) == COPIA_OK) {
    // A failure here leaves a journal that only removes temporary files.
    deshace();
    return true;
  }
  const int error = errno;
  // Not to be written again (a full disk): removed first, so that nothing of it is ever finished.
  const bool quitado = (BorraEnDisco(carpeta / nombre) || errno == ENOENT) && SincronizaCarpetaEnDisco(carpeta);
  deshace();
  errno = error;
  return quitado;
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
  // The machine id last, so that an earlier version, which reads four fields, reads it too.
  const ProgramaNombrado p = ProgramaPropio();
  return p.equipo + "\t" + p.arranque + "\t" + std::to_string(p.proceso) + "\t" + std::to_string(p.inicio) + "\t" +
         p.maquina;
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

bool HayDiarios(const fs::path &carpeta) {
  const diario_detalle::NombresDiarios nombres = diario_detalle::NombresDeDiarios(carpeta);
  return !nombres.diarios.empty() || !nombres.copias.empty();
}

bool TerminaDiarios(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias,
                    const EsPropioDelDiario &esPropio, std::vector<fs::path> *ajenos, const std::string &soloFicha,
                    std::vector<DiarioSinTerminar> *sinTerminar) {
  if (!diario_detalle::EsCarpetaReal(carpeta)) return true;
  diario_detalle::NombresDiarios todos;
  if (soloFicha.empty())
    todos = diario_detalle::NombresDeDiarios(carpeta);
  else
    todos.diarios.push_back(NombreDiario(soloFicha));
  for (const std::string &nombre : todos.diarios) {
    const std::string ficha = *diario_detalle::FichaDeDiario(nombre);
    const std::optional<DiarioGuardado> d = diario_detalle::Lee(carpeta, nombre, ficha, carpetasPropias);
    if (!d) {
      // Not a journal of ours, whole: never acted upon, never in the way.
      if (ajenos) ajenos->push_back(carpeta / nombre);
      continue;
    }
    const bool propio = ficha == soloFicha && !soloFicha.empty();
    // A save that never reached its renames may still be under way elsewhere. An earlier version's
    // journal that names nothing (what the making void of one cut short left) has nothing to do.
    if (!propio && !ficha.empty() && d->renombres.empty() && d->borrados.empty() &&
        !diario_detalle::SinGuardadoEnCurso(d->duenno, ficha))
      continue;
    fs::path fallido;
    const diario_detalle::FinDiario fin = diario_detalle::Termina(carpeta, nombre, *d, esPropio, propio, fallido);
    if (fin == diario_detalle::FinDiario::HECHO) continue;
    // A save that could not finish its own fails.
    if (propio) return false;
    const int error = errno;
    if (sinTerminar) sinTerminar->push_back({carpeta / nombre, std::error_code(error, std::generic_category()), fallido});
    // Another save's journal that names what cannot be: left, named, and the saves go on; a failure
    // of the disk or of the permissions ends the finishing.
    errno = error;
    if (fin == diario_detalle::FinDiario::FALLO) return false;
  }
  diario_detalle::BorraCopiasDeDiarios(carpeta, todos.copias, carpetasPropias);
  return true;
}

std::vector<fs::path> DiariosQueCambian(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias) {
  std::vector<fs::path> r;
  if (!diario_detalle::EsCarpetaReal(carpeta)) return r;
  for (const std::string &nombre : diario_detalle::NombresDeDiarios(carpeta).diarios) {
    const std::string ficha = *diario_detalle::FichaDeDiario(nombre);
    const std::optional<DiarioGuardado> d = diario_detalle::Lee(carpeta, nombre, ficha, carpetasPropias);
    if (d && (!d->renombres.empty() || !d->borrados.empty())) r.push_back(carpeta / nombre);
  }
  return r;
}

DiariosNoSuperados SuperaDiarios(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias,
                                 const std::string &fichaPropia, const std::function<bool()> &sinOtroGuardado) {
  DiariosNoSuperados r;
  if (!diario_detalle::EsCarpetaReal(carpeta)) return r;
  for (const std::string &nombre : diario_detalle::NombresDeDiarios(carpeta).diarios) {
    const std::string ficha = *diario_detalle::FichaDeDiario(nombre);
    if (!ficha.empty() && ficha == fichaPropia) continue;
    const std::optional<DiarioGuardado> d = diario_detalle::Lee(carpeta, nombre, ficha, carpetasPropias);
    if (!d || (d->renombres.empty() && d->borrados.empty())) continue;
    // An earlier version's journal names no owner: only the folder's lock file tells that it ended.
    const bool terminado = (!ficha.empty() && diario_detalle::SinGuardadoEnCurso(d->duenno, ficha)) ||
                           (sinOtroGuardado && sinOtroGuardado());
    if (!terminado) {
      r.dudosos.push_back(carpeta / nombre);
      continue;
    }
    if (!diario_detalle::Anula(carpeta, nombre, ficha, *d))
      r.fallidos.push_back({carpeta / nombre, std::error_code(errno, std::generic_category()), carpeta / nombre});
  }
  return r;
}

std::vector<DiarioSinTerminar> AnulaDiarios(const fs::path &carpeta, const std::vector<std::string> &carpetasPropias,
                                            const std::vector<fs::path> &diarios) {
  std::vector<DiarioSinTerminar> fallidos;
  if (!diario_detalle::EsCarpetaReal(carpeta)) return fallidos;
  for (const fs::path &diario : diarios) {
    const std::string nombre = diario.filename().string();
    const std::optional<std::string> ficha = diario_detalle::FichaDeDiario(nombre);
    if (!ficha) continue;
    const std::optional<DiarioGuardado> d = diario_detalle::Lee(carpeta, nombre, *ficha, carpetasPropias);
    if (!d || (d->renombres.empty() && d->borrados.empty())) continue;
    if (!diario_detalle::Anula(carpeta, nombre, *ficha, *d))
      fallidos.push_back({carpeta / nombre, std::error_code(errno, std::generic_category()), carpeta / nombre});
  }
  return fallidos;
}

bool SincronizaCarpetas(const std::set<fs::path> &carpetas) {
  for (const fs::path &c : carpetas)
    if (!SincronizaCarpetaEnDisco(c)) return false;
  return true;
}
