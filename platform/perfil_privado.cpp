#include "platform/perfil_privado.h"

#include "platform/codificacion.h"
#include "platform/fichero_seguro.h"
#include "platform/mayusculas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Linea {
  std::string texto; // without its terminator
  std::string fin;   // "\n", "\r\n" or "" (last line of a file without a final line break)
};

struct Fichero {
  bool bom = false;
  std::vector<Linea> lineas;
  std::string salto = "\n"; // style of the new lines: the file's own
};

std::string_view RecortaBlancos(std::string_view s) {
  const char *blancos = " \t\r\n\v\f";
  size_t a = s.find_first_not_of(blancos);
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(blancos);
  return s.substr(a, b - a + 1);
}

// The bytes of the file; 0, or the system's error: ENOENT when it is missing, EISDIR for a folder,
// EINVAL for what is not an ordinary file (a pipe or a device is never waited on).
int LeeBytes(const fs::path &ruta, std::string &bytes) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (!error && !S_ISREG(st.st_mode)) error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  char buf[8192];
  while (!error) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return error;
}

// The file's text in UTF-8. A file that is not UTF-8 throughout is taken line by line: a line that
// is valid UTF-8 stays as it is, any other is read as Windows-1252 (a file written elsewhere, or a
// line an older writer stored in another encoding), so that one such line never changes how the
// others read.
std::string TextoDelFichero(std::string_view v) {
  if (EsUtf8Valido(v)) return std::string(v);
  std::string texto;
  texto.reserve(v.size() + v.size() / 8);
  while (!v.empty()) {
    const size_t nl = v.find('\n');
    const std::string_view linea = v.substr(0, nl == std::string_view::npos ? v.size() : nl + 1);
    texto += TextoExternoAUtf8(linea);
    v.remove_prefix(linea.size());
  }
  return texto;
}

// Reads and splits the file; 0, or the error of LeeBytes (ENOENT when it does not exist).
int CargaFichero(const fs::path &ruta, Fichero &fich) {
  std::string bytes;
  if (const int error = LeeBytes(ruta, bytes)) return error;
  std::string_view v = bytes;
  if (v.substr(0, 3) == kBom) {
    fich.bom = true;
    v.remove_prefix(3);
  }
  std::string texto = TextoDelFichero(v);
  if (texto.find("\r\n") != std::string::npos) fich.salto = "\r\n";
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t nl = texto.find('\n', pos);
    Linea l;
    if (nl == std::string::npos) {
      l.texto = texto.substr(pos);
      pos = texto.size();
    } else {
      l.texto = texto.substr(pos, nl - pos);
      l.fin.assign(1, '\n');
      pos = nl + 1;
    }
    if (!l.fin.empty() && !l.texto.empty() && l.texto.back() == '\r') {
      l.texto.pop_back();
      l.fin = "\r\n";
    }
    fich.lineas.push_back(std::move(l));
  }
  return 0;
}

// The name of a section header line, or nullopt when the line is not one.
std::optional<std::string_view> NombreSeccion(std::string_view linea) {
  std::string_view t = RecortaBlancos(linea);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  size_t cierre = t.find(']');
  return RecortaBlancos(cierre == std::string_view::npos ? t : t.substr(0, cierre));
}

// Key of a "key=value" line; nullopt for comments, blank lines and lines without '='.
std::optional<std::string_view> ClaveLinea(std::string_view linea) {
  std::string_view t = RecortaBlancos(linea);
  if (t.empty() || t.front() == ';') return std::nullopt;
  size_t igual = t.find('=');
  if (igual == std::string_view::npos) return std::nullopt;
  return RecortaBlancos(t.substr(0, igual));
}

std::string_view ValorLinea(std::string_view linea) {
  std::string_view v = RecortaBlancos(linea.substr(linea.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// Index of the header of the first section of that name; -1 when there is none.
long BuscaSeccion(const Fichero &f, std::string_view seccion) {
  for (size_t i = 0; i < f.lineas.size(); ++i) {
    auto nombre = NombreSeccion(f.lineas[i].texto);
    if (nombre && IgualSinMayusculas(*nombre, seccion)) return static_cast<long>(i);
  }
  return -1;
}

// One past the last line of the section that starts at `cabecera`.
size_t FinSeccion(const Fichero &f, size_t cabecera) {
  size_t i = cabecera + 1;
  while (i < f.lineas.size() && !NombreSeccion(f.lineas[i].texto)) ++i;
  return i;
}

bool NombreValido(std::string_view s, std::string_view prohibidos) {
  return !RecortaBlancos(s).empty() && s.find_first_of(prohibidos) == std::string_view::npos;
}

// Where a path leads once its own links are followed (a link's relative target is taken from the
// link's folder): 0, ELOOP when its links go round, or the error of reading a link.
int ResuelveEnlaces(const fs::path &dada, fs::path &ruta) {
  ruta = dada;
  for (int salto = 0; salto < 40; ++salto) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(ruta, ec))) return 0;
    const fs::path destino = fs::read_symlink(ruta, ec);
    if (ec) return ec.value();
    ruta = destino.is_absolute() ? destino : ruta.parent_path() / destino;
  }
  return ELOOP;
}

constexpr std::string_view kMarcaTemporal = ".tmp";

// Writes the whole file through a temporary file of the same folder and renames it over the old
// one, keeping the old file's permissions; `nodo` receives the new file's inode. Through a link,
// the file the link leads to is written and the link kept. An existing file the user may not
// write is left as it is, as the system's own writer leaves it. 0, or the system's error.
int GuardaFichero(const fs::path &ruta_dada, const Fichero &f, ino_t *nodo = nullptr) {
  fs::path ruta;
  if (const int error = ResuelveEnlaces(ruta_dada, ruta)) return error;
  std::string bytes = f.bom ? std::string(kBom) : std::string();
  for (const Linea &l : f.lineas) bytes += l.texto + l.fin;

  struct stat st {};
  const bool existia = ::stat(ruta.c_str(), &st) == 0;
  if (!existia && errno != ENOENT) return errno;
  if (existia && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (existia && ::faccessat(AT_FDCWD, ruta.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  std::random_device azar;
  fs::path temporal;
  int fd = -1;
  for (int intento = 0; intento < 16 && fd < 0; ++intento) {
    temporal = ruta;
    temporal += std::string(kMarcaTemporal) + std::to_string(::getpid()) + "_" + std::to_string(azar());
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = 0;
  size_t escrito = 0;
  while (!error && escrito < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + escrito, bytes.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      error = n < 0 ? errno : EIO;
    else
      escrito += static_cast<size_t>(n);
  }
  if (!error && existia && ::fchmod(fd, st.st_mode & 07777) != 0 && errno != EPERM) error = errno;
  if (!error && ::fsync(fd) != 0) error = errno;
  struct stat nuevo {};
  if (!error && nodo && ::fstat(fd, &nuevo) != 0) error = errno;
  if (!error && nodo) *nodo = nuevo.st_ino;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temporal.c_str(), ruta.c_str()) != 0) error = errno;
  if (error) ::unlink(temporal.c_str());
  return error;
}

// The values of one file as a reader sees them (first section of a name, first key of a name in
// it; names folded to small letters), with the identity of the file they were read from and, for a
// kept reading, its lines (what a write, or a batch, starts from). A program
// reads a few hundred keys at start-up: reading and splitting the whole file for each of them made
// start-up quadratic in the file's size.
struct IndicePerfil {
  dev_t dispositivo = 0;
  ino_t nodo = 0;
  off_t tamano = 0;
  timespec modificado{}, cambiado{};
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> secciones;
  Fichero fich;
};

bool MismoInstante(const timespec &a, const timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool MismoFichero(const IndicePerfil &i, const struct stat &st) {
  return i.dispositivo == st.st_dev && i.nodo == st.st_ino && i.tamano == st.st_size &&
         MismoInstante(i.modificado, st.st_mtim) && MismoInstante(i.cambiado, st.st_ctim);
}

IndicePerfil IndexaFichero(const Fichero &f, const struct stat &st) {
  IndicePerfil indice;
  indice.dispositivo = st.st_dev;
  indice.nodo = st.st_ino;
  indice.tamano = st.st_size;
  indice.modificado = st.st_mtim;
  indice.cambiado = st.st_ctim;
  std::unordered_map<std::string, std::string> *actual = nullptr; // null: keys not seen by a reader
  for (const Linea &l : f.lineas) {
    if (auto nombre = NombreSeccion(l.texto)) {
      auto [s, nueva] = indice.secciones.try_emplace(AMinusculas(*nombre));
      actual = nueva ? &s->second : nullptr; // a later section of the same name is never read
      continue;
    }
    if (!actual) continue;
    if (auto k = ClaveLinea(l.texto)) actual->try_emplace(AMinusculas(*k), ValorLinea(l.texto));
  }
  return indice;
}

// A reading is kept while the file keeps its identity, its size and its times. A change made within
// the same tick of the file system's clock as the reading, with the same size, would keep them all:
// a reading is kept only once the file's last change is older than any time a later change can be
// stamped with. The kernel stamps a change with its coarse clock, or with a finer one that runs up to
// a tick (more when the tick is late) ahead of it, which kernels with fine-grained stamps use for a
// file whose times were read since its last change, and the coarse one otherwise. Either way no later
// change is stamped earlier than the coarse clock reads now: the last change is judged against that
// clock, cut down to the file system's precision (nanoseconds on most file systems; hundredths of a
// second or whole seconds on others, which the times' own digits show; FAT's go by two seconds).
RelojPerfiles g_reloj;

int64_t Nanosegundos(const timespec &t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t Reloj(const std::function<timespec()> &dado, clockid_t reloj) {
  if (dado) return Nanosegundos(dado());
  timespec t{};
  ::clock_gettime(reloj, &t);
  return Nanosegundos(t);
}

int64_t RelojGrueso() { return Reloj(g_reloj.grueso, CLOCK_REALTIME_COARSE); }
int64_t RelojFino() { return Reloj(g_reloj.fino, CLOCK_REALTIME); }

int64_t TicRelojGrueso() {
  if (g_reloj.tic) return std::max<int64_t>(1, g_reloj.tic());
  timespec t{};
  if (::clock_getres(CLOCK_REALTIME_COARSE, &t) != 0 || Nanosegundos(t) <= 0) return 10000000;
  return Nanosegundos(t);
}

void Duerme(int64_t nanosegundos) {
  if (g_reloj.duerme) return g_reloj.duerme(nanosegundos);
  timespec t{static_cast<time_t>(nanosegundos / 1000000000), static_cast<long>(nanosegundos % 1000000000)};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

// stat, with the change times a test may put in place of the file system's.
int EstadoFichero(const fs::path &fichero, struct stat &st) {
  if (::stat(fichero.c_str(), &st) != 0) return errno;
  if (g_reloj.sellos) g_reloj.sellos(fichero, st.st_mtim, st.st_ctim);
  return 0;
}

int64_t PrecisionTiempos(const struct stat &st) {
  int64_t paso = 1;
  while (paso < 1000000000 && st.st_mtim.tv_nsec % (paso * 10) == 0 && st.st_ctim.tv_nsec % (paso * 10) == 0)
    paso *= 10;
  return paso == 1000000000 ? 2000000000 : paso;
}

// The first time the coarse clock must read for a reading to be kept: the last change plus the file
// system's precision.
int64_t AsientoDe(const struct stat &st) {
  return std::max(Nanosegundos(st.st_mtim), Nanosegundos(st.st_ctim)) + PrecisionTiempos(st);
}

// Whether a reading begun when the coarse clock read `lectura` can be kept.
bool Asentado(const struct stat &st, int64_t lectura) { return AsientoDe(st) <= lectura; }

// A file changed a moment before (just written by the previous run of the program or by the
// catalogue program) is waited for, once: the rest of the coarse clock's tick, a few milliseconds,
// and then read and kept, rather than read again for each of the few hundred keys a start-up reads.
// A change dated further ahead (a clock behind another machine's, a file system of two-second
// times) is not waited for; true once the coarse clock has passed `asiento`.
bool EsperaAsiento(int64_t asiento) {
  const int64_t tic = TicRelojGrueso();
  const int64_t maximo = std::max<int64_t>(4 * tic, 20000000);
  int64_t grueso = RelojGrueso();
  if (asiento - grueso > maximo) return false;
  const int64_t limite = RelojFino() + maximo;
  while (grueso < asiento) {
    const int64_t fino = RelojFino();
    if (fino >= limite) return false;
    // The coarse clock moves a tick at a time: until the tick that brings it to `asiento`, and an
    // eighth of a tick more for the kernel to take that tick.
    const int64_t tics = (asiento - grueso + tic - 1) / tic;
    const int64_t hastaTic =
        std::max<int64_t>(grueso + tics * tic + tic / 8 - fino, std::max<int64_t>(tic / 8, 1));
    Duerme(std::min(hastaTic, limite - fino));
    grueso = RelojGrueso();
  }
  return true;
}

constexpr size_t kMaximoIndices = 8;

std::mutex g_cerrojo_indices;
std::list<std::pair<std::string, IndicePerfil>> g_indices; // most recently used first
IndicePerfil g_indice_pasajero;                            // the last one read but not kept

// Keeps a file's index, most recently used first. Under g_cerrojo_indices.
const IndicePerfil *Recuerda(const std::string &clave, IndicePerfil indice) {
  g_indices.remove_if([&clave](const auto &i) { return i.first == clave; });
  g_indices.emplace_front(clave, std::move(indice));
  if (g_indices.size() > kMaximoIndices) g_indices.pop_back();
  return &g_indices.front().second;
}

// The reading of the file as it is now: the kept one while it is still the file's, else the file
// read again (and kept when it has settled). Null when it cannot be read, with the system's error
// in `error` (ENOENT when there is no such file). Under g_cerrojo_indices.
const IndicePerfil *LecturaDe(const fs::path &fichero, int *error = nullptr) {
  const std::string clave = fichero.string();
  struct stat st {};
  int64_t lectura = 0;
  for (bool esperado = false;; esperado = true) {
    lectura = RelojGrueso();
    if (const int e = EstadoFichero(fichero, st)) {
      if (error) *error = e;
      return nullptr;
    }
    for (auto i = g_indices.begin(); i != g_indices.end(); ++i) {
      if (i->first != clave) continue;
      if (MismoFichero(i->second, st)) {
        g_indices.splice(g_indices.begin(), g_indices, i);
        return &g_indices.front().second;
      }
      g_indices.erase(i);
      break;
    }
    // A file not settled after its wait (its stamp still ahead: a tick that did not come) is read
    // again without another wait.
    const bool yaEsperado = MismoFichero(g_indice_pasajero, st);
    if (esperado || yaEsperado || Asentado(st, lectura) || !EsperaAsiento(AsientoDe(st))) break;
  }
  Fichero f;
  if (const int e = CargaFichero(fichero, f)) {
    if (error) *error = e;
    return nullptr;
  }
  IndicePerfil indice = IndexaFichero(f, st);
  indice.fich = std::move(f);
  if (!Asentado(st, lectura)) {
    g_indice_pasajero = std::move(indice);
    return &g_indice_pasajero;
  }
  return Recuerda(clave, std::move(indice));
}

// The lines of the file as it is now (none for a file that does not exist yet); 0, or the
// system's error. Under g_cerrojo_indices.
int LineasDe(const fs::path &fichero, Fichero &f) {
  int error = 0;
  const IndicePerfil *lectura = LecturaDe(fichero, &error);
  f = lectura ? lectura->fich : Fichero{};
  return error == ENOENT ? 0 : error;
}

// Applies one key's write to the file's lines (as EscribeValorPerfil describes it); false when the
// file reads the same afterwards, so that there is nothing to write.
bool AplicaValor(Fichero &f, std::string_view seccion, std::string_view clave,
                 std::optional<std::string_view> valor) {
  long cab = BuscaSeccion(f, seccion);
  if (cab < 0) {
    if (!valor) return false;
    if (!f.lineas.empty() && f.lineas.back().fin.empty()) f.lineas.back().fin = f.salto;
    f.lineas.push_back({"[" + std::string(seccion) + "]", f.salto});
    f.lineas.push_back({std::string(clave) + "=" + std::string(*valor), f.salto});
    return true;
  }
  const size_t fin = FinSeccion(f, static_cast<size_t>(cab));
  for (size_t i = static_cast<size_t>(cab) + 1; i < fin; ++i) {
    auto k = ClaveLinea(f.lineas[i].texto);
    if (!k || !IgualSinMayusculas(*k, clave)) continue;
    if (!valor) {
      f.lineas.erase(f.lineas.begin() + static_cast<long>(i));
      return true;
    }
    const std::string linea = std::string(clave) + "=" + std::string(*valor);
    // The same value, as a reader sees it: the file is left as it is.
    if (ValorLinea(f.lineas[i].texto) == ValorLinea(linea)) return false;
    f.lineas[i].texto = linea;
    return true;
  }
  if (!valor) return false;
  // A new key goes after the section's last non-blank line, before the blank lines that part it
  // from the next section.
  size_t donde = fin;
  while (donde > static_cast<size_t>(cab) + 1 && RecortaBlancos(f.lineas[donde - 1].texto).empty()) --donde;
  if (f.lineas[donde - 1].fin.empty()) f.lineas[donde - 1].fin = f.salto;
  f.lineas.insert(f.lineas.begin() + static_cast<long>(donde),
                  Linea{std::string(clave) + "=" + std::string(*valor), f.salto});
  return true;
}

// Removes a whole section (its header and every line up to the next section); false when there is
// none of that name.
bool AplicaBorraSeccion(Fichero &f, std::string_view seccion) {
  long cab = BuscaSeccion(f, seccion);
  if (cab < 0) return false;
  const size_t fin = FinSeccion(f, static_cast<size_t>(cab));
  f.lineas.erase(f.lineas.begin() + cab, f.lineas.begin() + static_cast<long>(fin));
  return true;
}

// One write of the batch, kept to be written when it closes: a key (a null value deletes it) or,
// with an empty key, a whole section removed.
struct Pendiente {
  std::string seccion, clave;
  std::optional<std::string> valor;
};

bool Aplica(Fichero &f, const Pendiente &p) {
  return p.clave.empty() ? AplicaBorraSeccion(f, p.seccion) : AplicaValor(f, p.seccion, p.clave, p.valor);
}

// A file as the batch sees it: its one reading, with the batch's writes applied.
struct FicheroLote {
  Fichero fich;
  IndicePerfil indice;
  bool indiceAlDia = false; // indexed on the first read, and again after a write
  std::vector<Pendiente> pendientes;
};

bool g_lote_abierto = false;
std::unordered_map<std::string, FicheroLote> g_lote;

// The batch's view of a file, read on its first use. Under g_cerrojo_indices.
FicheroLote &FicheroDelLote(const fs::path &fichero) {
  auto [i, nuevo] = g_lote.try_emplace(fichero.string());
  FicheroLote &l = i->second;
  if (nuevo && LineasDe(fichero, l.fich) != 0) l.fich = Fichero{};
  return l;
}

void Anota(FicheroLote &l, Pendiente p) {
  if (!Aplica(l.fich, p)) return;
  l.indiceAlDia = false; // the next read indexes the lines again
  l.pendientes.push_back(std::move(p));
}

// Writes the file and keeps its index at once: the file holds what this process has just written,
// so the wait for it to settle is not needed. The programs that share these files replace them by
// renaming a new file over them, which gives the file another identity: a change of theirs is seen
// by the next read as before.
int GuardaYRecuerda(const fs::path &fichero, const Fichero &f) {
  ino_t nodo = 0;
  if (const int error = GuardaFichero(fichero, f, &nodo)) return error;
  struct stat st {};
  if (EstadoFichero(fichero, st) != 0 || st.st_ino != nodo) return 0; // already replaced
  IndicePerfil indice = IndexaFichero(f, st);
  indice.fich = f;
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  (void)Recuerda(fichero.string(), std::move(indice));
  return 0;
}

// True when the reading holds that value for the key (or lacks the key, for a deletion).
bool MismoValor(const IndicePerfil &lectura, std::string_view seccion, std::string_view clave,
                std::optional<std::string_view> valor) {
  const std::string *actual = nullptr;
  if (const auto s = lectura.secciones.find(AMinusculas(seccion)); s != lectura.secciones.end())
    if (const auto k = s->second.find(AMinusculas(clave)); k != s->second.end()) actual = &k->second;
  if (!valor) return !actual;
  return actual && *actual == ValorLinea(std::string(clave) + "=" + std::string(*valor));
}

} // namespace

void PonRelojPerfiles(RelojPerfiles reloj) {
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  g_reloj = std::move(reloj);
  g_indices.clear();
}

void AbreLotePerfiles() {
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  g_lote.clear();
  g_lote_abierto = true;
}

bool CierraLotePerfiles(std::vector<FalloEscrituraPerfil> *fallos) {
  std::unordered_map<std::string, FicheroLote> lote;
  {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
    if (!g_lote_abierto) return true;
    g_lote_abierto = false;
    lote.swap(g_lote);
  }
  bool ok = true;
  for (auto &[ruta, l] : lote) {
    if (l.pendientes.empty()) continue;
    // Written onto the file as it is now: what another program changed since it was read is kept.
    Fichero f;
    int error = 0;
    {
      std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
      error = LineasDe(ruta, f);
    }
    bool cambiado = false;
    if (!error)
      for (const Pendiente &p : l.pendientes) cambiado |= Aplica(f, p);
    if (!error && cambiado) error = GuardaYRecuerda(ruta, f);
    if (!error) continue;
    ok = false;
    if (fallos) fallos->push_back({ruta, error});
  }
  return ok;
}

std::string LeeValorPerfil(const fs::path &fichero, std::string_view seccion, std::string_view clave,
                           std::string_view defecto) {
  if (fichero.empty()) return std::string(defecto);
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  const IndicePerfil *indice = nullptr;
  if (g_lote_abierto) {
    FicheroLote &l = FicheroDelLote(fichero);
    if (!l.indiceAlDia) {
      l.indice = IndexaFichero(l.fich, {});
      l.indiceAlDia = true;
    }
    indice = &l.indice;
  } else {
    indice = LecturaDe(fichero);
  }
  if (!indice) return std::string(defecto);
  const auto s = indice->secciones.find(AMinusculas(RecortaBlancos(seccion)));
  if (s == indice->secciones.end()) return std::string(defecto);
  const auto k = s->second.find(AMinusculas(RecortaBlancos(clave)));
  return k == s->second.end() ? std::string(defecto) : k->second;
}

bool EscribeValorPerfil(const fs::path &fichero, std::string_view seccion_dada, std::string_view clave_dada,
                        std::optional<std::string_view> valor) {
  // A line break in any part would let a value plant keys or sections of its own.
  if (fichero.empty() || !NombreValido(seccion_dada, "[]\r\n") || !NombreValido(clave_dada, "=\r\n") ||
      clave_dada.find_first_not_of(" \t") == std::string_view::npos ||
      RecortaBlancos(clave_dada).front() == ';' || RecortaBlancos(clave_dada).front() == '[' ||
      (valor && valor->find_first_of("\r\n") != std::string_view::npos))
    return false;
  // The file is kept in UTF-8 throughout: a value in another encoding would make it read otherwise.
  if (!EsUtf8Valido(seccion_dada) || !EsUtf8Valido(clave_dada) || (valor && !EsUtf8Valido(*valor)))
    return false;
  const std::string_view seccion = RecortaBlancos(seccion_dada), clave = RecortaBlancos(clave_dada);
  {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
    if (g_lote_abierto) {
      FicheroLote &l = FicheroDelLote(fichero);
      Anota(l, {std::string(seccion), std::string(clave),
                valor ? std::optional<std::string>(std::string(*valor)) : std::nullopt});
      return true;
    }
  }
  Fichero f;
  {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
    int error = 0;
    const IndicePerfil *lectura = LecturaDe(fichero, &error);
    if (!lectura && error != ENOENT) return false;
    // A value that reads the same leaves the file untouched (and, kept, unread).
    if (lectura && MismoValor(*lectura, seccion, clave, valor)) return true;
    if (lectura) f = lectura->fich;
  }
  return !AplicaValor(f, seccion, clave, valor) || GuardaYRecuerda(fichero, f) == 0;
}

bool BorraSeccionPerfil(const fs::path &fichero, std::string_view seccion) {
  if (fichero.empty()) return true;
  {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
    if (g_lote_abierto) {
      Anota(FicheroDelLote(fichero), {std::string(RecortaBlancos(seccion)), std::string(), std::nullopt});
      return true;
    }
  }
  Fichero f;
  {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
    const IndicePerfil *lectura = LecturaDe(fichero);
    if (!lectura) return true;
    f = lectura->fich;
  }
  return !AplicaBorraSeccion(f, RecortaBlancos(seccion)) || GuardaYRecuerda(fichero, f) == 0;
}

DiagnosticoFicheroPerfil DiagnosticaFicheroPerfil(const fs::path &fichero) {
  DiagnosticoFicheroPerfil d;
  if (fichero.empty()) return d;
  if (const int error = ResuelveEnlaces(fichero, d.destino)) {
    d.estado = error == ELOOP ? EstadoFicheroPerfil::BUCLE_ENLACES : EstadoFicheroPerfil::ILEGIBLE;
    d.error = error;
    return d;
  }
  struct stat st {};
  if (::stat(d.destino.c_str(), &st) != 0) {
    d.error = errno;
    if (d.error == ELOOP)
      d.estado = EstadoFicheroPerfil::BUCLE_ENLACES; // a folder on the way goes round
    else if (d.error != ENOENT)
      d.estado = EstadoFicheroPerfil::ILEGIBLE;
    else if (d.destino != fichero)
      d.estado = EstadoFicheroPerfil::ENLACE_ROTO;
    else
      d.error = 0; // not written yet: the first value written creates it
    return d;
  }
  if (S_ISDIR(st.st_mode))
    d.estado = EstadoFicheroPerfil::CARPETA;
  else if (!S_ISREG(st.st_mode))
    d.estado = EstadoFicheroPerfil::NO_ORDINARIO;
  else if (::faccessat(AT_FDCWD, d.destino.c_str(), R_OK, AT_EACCESS) != 0) {
    d.estado = EstadoFicheroPerfil::ILEGIBLE;
    d.error = errno;
  }
  return d;
}

bool EsTemporalPerfil(std::string_view nombre, long *proceso) {
  return EsTemporalDeProceso(nombre, kMarcaTemporal, '_', proceso); // {file name}.tmp{process}_{n}
}
