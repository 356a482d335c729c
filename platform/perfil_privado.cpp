#include "platform/perfil_privado.h"

#include "platform/codificacion.h"
#include "platform/mayusculas.h"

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

bool LeeBytes(const fs::path &ruta, std::string &bytes) {
  FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Reads and splits the file; false when it does not exist or cannot be read.
bool CargaFichero(const fs::path &ruta, Fichero &fich) {
  std::string bytes;
  if (!LeeBytes(ruta, bytes)) return false;
  std::string_view v = bytes;
  if (v.substr(0, 3) == kBom) {
    fich.bom = true;
    v.remove_prefix(3);
  }
  std::string texto = TextoExternoAUtf8(v);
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
      l.fin = "\n";
      pos = nl + 1;
    }
    if (!l.fin.empty() && !l.texto.empty() && l.texto.back() == '\r') {
      l.texto.pop_back();
      l.fin = "\r\n";
    }
    fich.lineas.push_back(std::move(l));
  }
  return true;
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

// Writes the whole file through a temporary file of the same folder and renames it over the old
// one, keeping the old file's permissions; `nodo` receives the new file's inode.
bool GuardaFichero(const fs::path &ruta_dada, const Fichero &f, ino_t *nodo = nullptr) {
  std::error_code ec;
  fs::path ruta = ruta_dada;
  if (fs::is_symlink(fs::symlink_status(ruta, ec))) {
    ruta = fs::weakly_canonical(ruta, ec);
    if (ec) return false;
  }
  std::string bytes = f.bom ? std::string(kBom) : std::string();
  for (const Linea &l : f.lineas) bytes += l.texto + l.fin;

  struct stat st {};
  const bool existia = ::stat(ruta.c_str(), &st) == 0;
  std::random_device azar;
  fs::path temporal;
  int fd = -1;
  for (int intento = 0; intento < 16 && fd < 0; ++intento) {
    temporal = ruta;
    temporal += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(azar());
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  size_t escrito = 0;
  while (ok && escrito < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + escrito, bytes.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      escrito += static_cast<size_t>(n);
  }
  if (ok && existia) ok = ::fchmod(fd, st.st_mode & 07777) == 0 || errno == EPERM;
  if (ok) ok = ::fsync(fd) == 0;
  struct stat nuevo {};
  if (ok && nodo) ok = ::fstat(fd, &nuevo) == 0;
  if (ok && nodo) *nodo = nuevo.st_ino;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temporal.c_str(), ruta.c_str()) == 0;
  if (!ok) ::unlink(temporal.c_str());
  return ok;
}

// The values of one file as a reader sees them (first section of a name, first key of a name in
// it; names folded to small letters), with the identity of the file they were read from. A program
// reads a few hundred keys at start-up: reading and splitting the whole file for each of them made
// start-up quadratic in the file's size.
struct IndicePerfil {
  dev_t dispositivo = 0;
  ino_t nodo = 0;
  off_t tamano = 0;
  timespec modificado{}, cambiado{};
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> secciones;
};

bool MismoInstante(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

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

// A file changed within this many seconds of its reading may change again within the same tick
// of the file system's clock, with the same size: its index is not kept until it has settled.
constexpr time_t kSegundosAsentado = 2;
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

// The index of the file as it is now; null when it cannot be read. Under g_cerrojo_indices.
const IndicePerfil *IndiceDe(const fs::path &fichero) {
  struct stat st {};
  if (::stat(fichero.c_str(), &st) != 0) return nullptr;
  const std::string clave = fichero.string();
  for (auto i = g_indices.begin(); i != g_indices.end(); ++i) {
    if (i->first != clave) continue;
    if (MismoFichero(i->second, st)) {
      g_indices.splice(g_indices.begin(), g_indices, i);
      return &g_indices.front().second;
    }
    g_indices.erase(i);
    break;
  }
  Fichero f;
  if (!CargaFichero(fichero, f)) return nullptr;
  IndicePerfil indice = IndexaFichero(f, st);
  const bool asentado = st.st_mtim.tv_sec + kSegundosAsentado < std::time(nullptr);
  if (!asentado) {
    g_indice_pasajero = std::move(indice);
    return &g_indice_pasajero;
  }
  return Recuerda(clave, std::move(indice));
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
  if (nuevo && !CargaFichero(fichero, l.fich)) l.fich = Fichero{};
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
bool GuardaYRecuerda(const fs::path &fichero, const Fichero &f) {
  ino_t nodo = 0;
  if (!GuardaFichero(fichero, f, &nodo)) return false;
  struct stat st {};
  if (::stat(fichero.c_str(), &st) != 0 || st.st_ino != nodo) return true; // already replaced
  IndicePerfil indice = IndexaFichero(f, st);
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  (void)Recuerda(fichero.string(), std::move(indice));
  return true;
}

} // namespace

void AbreLotePerfiles() {
  std::lock_guard<std::mutex> cerrojo(g_cerrojo_indices);
  g_lote.clear();
  g_lote_abierto = true;
}

bool CierraLotePerfiles() {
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
    std::error_code ec;
    if (!CargaFichero(ruta, f) && fs::exists(ruta, ec)) {
      ok = false;
      continue;
    }
    bool cambiado = false;
    for (const Pendiente &p : l.pendientes) cambiado |= Aplica(f, p);
    if (cambiado && !GuardaYRecuerda(ruta, f)) ok = false;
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
    indice = IndiceDe(fichero);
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
      clave_dada.find_first_not_of(" \t") == std::string_view::npos || RecortaBlancos(clave_dada).front() == ';' ||
      RecortaBlancos(clave_dada).front() == '[' || (valor && valor->find_first_of("\r\n") != std::string_view::npos))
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
  std::error_code ec;
  if (!CargaFichero(fichero, f) && fs::exists(fichero, ec)) return false;
  // A value that reads the same leaves the file untouched.
  return !AplicaValor(f, seccion, clave, valor) || GuardaYRecuerda(fichero, f);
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
  if (!CargaFichero(fichero, f)) return true;
  return !AplicaBorraSeccion(f, RecortaBlancos(seccion)) || GuardaYRecuerda(fichero, f);
}
