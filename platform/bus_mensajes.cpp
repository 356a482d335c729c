/*
 * Carries messages between endpoints: a direct handler call inside this process, one socket
 * connection per request between processes. An endpoint listens first and then publishes a
 * description file, which the searches read. A send turns the local number into a name, frames the
 * message and waits in a nested event loop for a four-byte acknowledgement and then the result.
 * The receiver gathers bytes until the frame is whole, acknowledges, runs the handler and returns
 * its value. The name table, the table of local endpoints and the settings are shared without
 * locks, hence the single thread.
 */
#include "platform/bus_mensajes.h"

#include "platform/mayusculas.h"
#include "platform/procesos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ExtremoBus owns this state; socket callbacks and the local table hold weak pointers. Code that
// runs a handler holds a strong one, so the state outlives an endpoint destroyed by its own
// handler.
struct ExtremoBus::Estado {
  VentanaBus ventana;
  ManejadorBus manejador;
  QLocalServer *servidor = nullptr;
  fs::path rutaSocket;
  fs::path rutaDescripcion;
  bool registrado = false;
  int rechazadas = 0;
  int profundidad = 0; // handlers of this endpoint running now (nested sends re-enter)
};

namespace {

AjustesBus g_ajustes;
constexpr uint32_t PRIMER_MENSAJE = 0xC000;
// Unix-domain socket paths are limited to 108 bytes, the terminating zero included.
constexpr size_t MAXIMO_RUTA_SOCKET = 107;

// A name's position is its number minus PRIMER_MENSAJE. Entries must not be removed or reordered,
// or numbers already handed out would change meaning.
std::vector<std::string> &NombresRegistrados() {
  static std::vector<std::string> nombres;
  return nombres;
}

std::map<std::string, std::weak_ptr<ExtremoBus::Estado>> &ExtremosLocales() {
  static std::map<std::string, std::weak_ptr<ExtremoBus::Estado>> extremos;
  return extremos;
}

std::shared_ptr<ExtremoBus::Estado> BuscaExtremoLocal(const std::string &id) {
  auto it = ExtremosLocales().find(id);
  if (it == ExtremosLocales().end()) return nullptr;
  return it->second.lock();
}

// The explicit length 3 puts the zero byte into the searched set; without it the text would end
// before that byte. A line break in a class or title would shift the lines of the description
// file.
bool TextoLimpio(const std::string &s) {
  return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// A program that ended (killed, crashed) without removing its description is gone, also while
// its parent has not reaped it yet.
bool ProcesoVivo(int64_t pid) { return ProcesoEnMarcha(pid); }

// The caller must keep its strong pointer during the call, since the handler may destroy the
// endpoint. An endpoint with no handler answers 0, which still counts as an answer.
int64_t Despacha(const std::shared_ptr<ExtremoBus::Estado> &e, const MensajeBus &m) {
  const uint32_t numero = m.tipo == TipoMensajeBus::MENSAJE ? RegistraMensajeBus(m.nombre.c_str()) : 0;
  if (!e->manejador) return 0;
  e->profundidad++;
  const int64_t resultado = e->manejador(numero, m);
  e->profundidad--;
  return resultado;
}

// The flush pushes the bytes out now. Left in the buffer, an acknowledgement would wait for the
// event loop, which a long handler does not let run.
void Escribe(QLocalSocket *s, const std::vector<uint8_t> &b) {
  s->write(reinterpret_cast<const char *>(b.data()), static_cast<qint64>(b.size()));
  s->flush();
}

// One incoming request on its own connection: read it whole, acknowledge, handle, answer.
void AtiendeConexion(const std::weak_ptr<ExtremoBus::Estado> &debil, QLocalSocket *s) {
  // Shared by the successive readyRead calls of this connection, because a request may come in
  // several pieces.
  auto recibido = std::make_shared<QByteArray>();
  auto atendida = std::make_shared<bool>(false);
  QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
  QObject::connect(s, &QLocalSocket::readyRead, s, [debil, s, recibido, atendida] {
    // A handler that runs its own event loop can bring us back here; bytes after the first request
    // are thrown away instead of starting a second one.
    if (*atendida) {
      s->readAll();
      return;
    }
    recibido->append(s->readAll());
    auto e = debil.lock();
    if (!e) return;
    MensajeBus m;
    size_t consumidos = 0;
    const EstadoTrama r = LeeTramaPeticion(reinterpret_cast<const uint8_t *>(recibido->constData()),
                                           static_cast<size_t>(recibido->size()), m, consumidos);
    if (r == EstadoTrama::INCOMPLETA) return;
    *atendida = true;
    // A connection carries exactly one request, so surplus bytes are refused like a malformed
    // frame. The sender gets no acknowledgement, just a dropped connection.
    if (r == EstadoTrama::RECHAZADA || consumidos != static_cast<size_t>(recibido->size())) {
      e->rechazadas++;
      s->abort();
      s->deleteLater();
      return;
    }
    // Sent before the handler runs, so that slow work is not mistaken for a hung program.
    Escribe(s, CodificaAcuse());
    // While the handler runs, the sender may hang up or the endpoint may be destroyed, and either
    // can delete the socket. The guard then reads null and no answer is written.
    QPointer<QLocalSocket> vigilado(s);
    const int64_t resultado = Despacha(e, m);
    if (!vigilado) return;
    Escribe(s, CodificaResultado(resultado));
    s->disconnectFromServer();
  });
}

// Expects three lines: class, title, process id. The endpoint's id comes from the file name, not
// from the contents.
std::optional<VentanaBus> LeeDescripcion(const fs::path &ruta, const std::string &id) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return std::nullopt;
  VentanaBus v;
  std::string pid;
  if (!std::getline(f, v.clase) || !std::getline(f, v.titulo) || !std::getline(f, pid)) return std::nullopt;
  char *fin = nullptr;
  const long long n = std::strtoll(pid.c_str(), &fin, 10);
  // The whole line must be a positive number: "4321" passes, "43a" fails because parsing stops at
  // the letter, and an empty line or 0 fails too.
  if (pid.empty() || *fin != '\0' || n <= 0) return std::nullopt;
  v.pid = n;
  v.id = id;
  return v;
}

// Sends one framed request and waits for its answer. The ways to end (answer, drop, error, two
// time-outs, a stopped program) all pass through termina, and the reason is worked out afterwards
// from the flags they left.
std::optional<int64_t> EnviaBytes(const VentanaBus &ventana, const std::vector<uint8_t> &bytes,
                                  std::optional<uint32_t> milisegundos, FaltaRespuestaBus *falta = nullptr) {
  FaltaRespuestaBus ignorada = FaltaRespuestaBus::NINGUNA;
  FaltaRespuestaBus &porQue = falta ? *falta : ignorada;
  porQue = FaltaRespuestaBus::SIN_VENTANA;
  if (!QCoreApplication::instance() || bytes.empty()) return std::nullopt;
  const fs::path carpeta = ObtenCarpetaBus();
  // The id becomes a file name in the bus folder, so a slash, which could lead to another folder,
  // is refused.
  if (carpeta.empty() || ventana.id.empty() || ventana.id.find('/') != std::string::npos) return std::nullopt;
  const fs::path ruta = carpeta / ventana.id;

  QLocalSocket socket;
  QEventLoop bucle;
  QTimer colgado, total;
  colgado.setSingleShot(true);
  total.setSingleShot(true);
  QByteArray recibido;
  bool acuse = false, terminado = false;
  std::optional<int64_t> resultado;
  const auto termina = [&] {
    // Connecting can finish or fail before the loop starts, and a quit sent then has no effect.
    // This flag keeps the loop from being entered with nothing left to end it.
    terminado = true;
    bucle.quit();
  };
  // Works on whatever has gathered so far. Acknowledgement and result may come in a single read,
  // so the second test follows directly on what the first one left.
  const auto procesa = [&] {
    if (socket.isOpen()) recibido.append(socket.readAll());
    const std::vector<uint8_t> magiaAcuse = CodificaAcuse();
    if (!acuse && recibido.size() >= 4) {
      if (std::memcmp(recibido.constData(), magiaAcuse.data(), 4) != 0) return termina();
      acuse = true;
      // The hung limit covers just the wait for the acknowledgement. From here on, the total
      // time-out, if there is one, and the watch for a stopped program apply.
      colgado.stop();
      recibido.remove(0, 4);
    }
    if (acuse && recibido.size() >= static_cast<qsizetype>(TAMANO_RESULTADO_BUS)) {
      // Encoded just for its first four bytes, the mark that a result must start with.
      const std::vector<uint8_t> cabecera = CodificaResultado(0);
      if (std::memcmp(recibido.constData(), cabecera.data(), 4) == 0) {
        // The value follows the mark, lowest byte first: 2C 01 and six zero bytes give 0x2C +
        // (0x01 << 8) = 300, and eight FF bytes give -1.
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
          v |= static_cast<uint64_t>(static_cast<uint8_t>(recibido[4 + i])) << (8 * i);
        resultado = static_cast<int64_t>(v);
      }
      termina();
    }
  };
  QObject::connect(&socket, &QLocalSocket::connected, &bucle, [&] {
    socket.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
  });
  QObject::connect(&socket, &QLocalSocket::readyRead, &bucle, procesa);
  QObject::connect(&socket, &QLocalSocket::disconnected, &bucle, [&] {
    // The other side closes right after answering, so the result may still be unread at this
    // point.
    procesa();
    termina();
  });
  QObject::connect(&socket, &QLocalSocket::errorOccurred, &bucle, [&] {
    if (!resultado) procesa();
    termina();
  });
  bool colgada = false, vencida = false;
  QObject::connect(&colgado, &QTimer::timeout, &bucle, [&] {
    colgada = true;
    termina();
  });
  QObject::connect(&total, &QTimer::timeout, &bucle, [&] {
    vencida = true;
    termina();
  });
  // A program stopped in the middle of a request it took (a stop signal, a tracer) answers no more
  // than one that never took it: stopped for the hung time, it is given up as hung.
  QTimer vigia;
  // When the program was first seen stopped. Seeing it run again clears this, so separate short
  // stops do not add up.
  std::optional<std::chrono::steady_clock::time_point> detenidoDesde;
  QObject::connect(&vigia, &QTimer::timeout, &bucle, [&] {
    if (!acuse || !ProcesoDetenido(ventana.pid)) {
      detenidoDesde.reset();
      return;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (!detenidoDesde) detenidoDesde = ahora;
    if (ahora - *detenidoDesde >= std::chrono::milliseconds(PlazoEspera(g_ajustes.msColgado))) {
      colgada = true;
      termina();
    }
  });
  // Process id 0 means the owner is unknown. Our own process needs no watch: stopped, it could not
  // run this timer either.
  if (ventana.pid > 0 && ventana.pid != getpid()) vigia.start(20);
  // QTimer takes a signed int, so larger values are cut to its maximum instead of turning
  // negative.
  colgado.start(static_cast<int>(std::min<uint32_t>(PlazoEspera(g_ajustes.msColgado), 0x7FFFFFFF)));
  if (milisegundos) total.start(static_cast<int>(std::min<uint32_t>(*milisegundos, 0x7FFFFFFF)));
  socket.connectToServer(QString::fromStdString(ruta.string()));
  if (!terminado) bucle.exec(QEventLoop::ExcludeUserInputEvents);
  // Must come before abort, which can emit disconnected and run the callbacks again after the
  // outcome is settled.
  QObject::disconnect(&socket, nullptr, &bucle, nullptr);
  socket.abort();
  // An answer that arrived wins over a timer that also fired, and a hung program is reported ahead
  // of a plain time-out.
  porQue = resultado ? FaltaRespuestaBus::NINGUNA
           : colgada ? FaltaRespuestaBus::COLGADO
           : vencida ? FaltaRespuestaBus::SIN_ACABAR
                     : FaltaRespuestaBus::SIN_VENTANA;
  return resultado;
}

// Picks the route. For an endpoint of this process the time limit is not applied, as the handler
// runs to its end inside this call.
std::optional<int64_t> Envia(const VentanaBus &ventana, const MensajeBus &mensaje,
                             std::optional<uint32_t> ms, FaltaRespuestaBus *falta = nullptr) {
  if (falta) *falta = FaltaRespuestaBus::SIN_VENTANA;
  if (auto local = BuscaExtremoLocal(ventana.id)) {
    // Our own window: its handler runs at once, as a window procedure would.
    if (!local->registrado) return std::nullopt;
    if (falta) *falta = FaltaRespuestaBus::NINGUNA;
    return Despacha(local, mensaje);
  }
  const std::vector<uint8_t> trama = CodificaTramaPeticion(mensaje);
  if (trama.empty()) return std::nullopt;
  return EnviaBytes(ventana, trama, ms, falta);
}

// Numbers hold just inside this process, so the message takes the registered name; an unregistered
// number gives nothing. The text limit is checked here so that it also binds local sends, which
// build no frame.
std::optional<MensajeBus> ComponeMensaje(uint32_t numero, int64_t wParam, int64_t lParam,
                                         const std::optional<std::string> &texto) {
  MensajeBus m;
  m.nombre = ObtenNombreMensajeBus(numero);
  if (m.nombre.empty()) return std::nullopt;
  m.wParam = wParam;
  m.lParam = lParam;
  m.texto = texto;
  if (texto && texto->size() > MAXIMO_TEXTO_BUS) return std::nullopt;
  return m;
}

bool PideVentana(const VentanaBus &ventana, TipoMensajeBus tipo) {
  MensajeBus m;
  m.tipo = tipo;
  // Any answer counts as success, 0 included; its value is not looked at.
  return Envia(ventana, m, g_ajustes.msPeticionVentana).has_value();
}

} // namespace

void PonAjustesBus(const AjustesBus &ajustes) { g_ajustes = ajustes; }
AjustesBus ObtenAjustesBus() { return g_ajustes; }

// Creates the folders when needed. Without a usable runtime folder, user 1000 gets
// /tmp/orbel-1000/orbel-bus, or the same below TMPDIR when that is set.
fs::path ObtenCarpetaBus() {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  fs::path base;
  if (runtime && *runtime && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
    base = runtime;
  } else {
    const char *tmp = std::getenv("TMPDIR");
    base = fs::path(tmp && *tmp ? tmp : "/tmp") / ("orbel-" + std::to_string(getuid()));
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // The folder may have existed before, so its owner is checked. lstat does not follow links,
    // which makes a symbolic link fail the folder test.
    if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  }
  const fs::path carpeta = base / "orbel-bus";
  if (mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // Another user's folder (or a link planted in its place) is never used.
  if (lstat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  return carpeta;
}

// Registering "Uno", "Dos" and "UNO" gives 0xC000, 0xC001 and 0xC000 again. The first spelling is
// the one kept, and the one that travels to other processes.
uint32_t RegistraMensajeBus(const char *nombre) {
  if (!nombre || !*nombre) return 0;
  const std::string n(nombre);
  if (n.size() > MAXIMO_NOMBRE_BUS) return 0;
  std::vector<std::string> &nombres = NombresRegistrados();
  for (size_t i = 0; i < nombres.size(); i++)
    if (IgualSinMayusculas(nombres[i], n)) return PRIMER_MENSAJE + static_cast<uint32_t>(i);
  nombres.push_back(n);
  return PRIMER_MENSAJE + static_cast<uint32_t>(nombres.size() - 1);
}

std::string ObtenNombreMensajeBus(uint32_t numero) {
  const std::vector<std::string> &nombres = NombresRegistrados();
  // The lower bound is tested first because the unsigned subtraction would wrap round for smaller
  // numbers.
  if (numero < PRIMER_MENSAJE || numero - PRIMER_MENSAJE >= nombres.size()) return {};
  return nombres[numero - PRIMER_MENSAJE];
}

ExtremoBus::ExtremoBus(const std::string &clase, const std::string &titulo, ManejadorBus manejador)
    : estado_(std::make_shared<Estado>()) {
  // Goes up for failed endpoints too, so an id is not used twice in one run.
  static int contador = 0;
  Estado &e = *estado_;
  e.manejador = std::move(manejador);
  e.ventana.clase = clase;
  e.ventana.titulo = titulo;
  e.ventana.pid = getpid();
  // The second endpoint of process 4321 gets "e4321-2". VigiaRegistrosBus::Nuevos reads the
  // process id back out of this form, so both must change together.
  e.ventana.id.assign(1, 'e')
      .append(std::to_string(getpid()))
      .append(1, '-')
      .append(std::to_string(++contador));
  // Each early return leaves registrado false, and the object can still be queried and destroyed.
  if (clase.empty() || !TextoLimpio(clase) || !TextoLimpio(titulo) || !QCoreApplication::instance()) return;
  const fs::path carpeta = ObtenCarpetaBus();
  if (carpeta.empty()) return;
  e.rutaSocket = carpeta / e.ventana.id;
  e.rutaDescripcion = carpeta / (e.ventana.id + ".ventana");
  if (e.rutaSocket.string().size() > MAXIMO_RUTA_SOCKET) return;
  std::error_code ec;
  fs::remove(e.rutaSocket, ec); // left by a dead process that had our process id
  e.servidor = new QLocalServer;
  e.servidor->setSocketOptions(QLocalServer::UserAccessOption);
  if (!e.servidor->listen(QString::fromStdString(e.rutaSocket.string()))) {
    delete e.servidor;
    e.servidor = nullptr;
    return;
  }
  // Weak, so that a connection reported after the endpoint is gone finds no state and is left
  // alone.
  std::weak_ptr<Estado> debil = estado_;
  QObject::connect(e.servidor, &QLocalServer::newConnection, e.servidor, [debil] {
    auto e = debil.lock();
    if (!e || !e->servidor) return;
    while (QLocalSocket *s = e->servidor->nextPendingConnection()) AtiendeConexion(debil, s);
  });
  // The description appears whole (written aside, then renamed), after the socket listens.
  const fs::path temporal = carpeta / (e.ventana.id + ".tmp");
  {
    std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
    f << clase << '\n' << titulo << '\n' << e.ventana.pid << '\n';
    if (!f) return;
  }
  // Within one folder the rename shows readers either no description or a full one. It also raises
  // the event that VigiaRegistrosBus watches for; writing the final name directly would not.
  fs::rename(temporal, e.rutaDescripcion, ec);
  if (ec) {
    fs::remove(temporal, ec);
    return;
  }
  e.registrado = true;
  ExtremosLocales()[e.ventana.id] = estado_;
}

// Takes the endpoint out of the local table and removes its description before closing the socket,
// so that new searches stop finding it while it still listens. The paths are empty when the
// constructor gave up early.
ExtremoBus::~ExtremoBus() {
  Estado &e = *estado_;
  ExtremosLocales().erase(e.ventana.id);
  std::error_code ec;
  if (!e.rutaDescripcion.empty()) fs::remove(e.rutaDescripcion, ec);
  if (e.servidor) {
    e.servidor->close();
    // A handler of this endpoint may be running below us (it asked for its own destruction):
    // its socket must outlive the call.
    if (e.profundidad > 0)
      e.servidor->deleteLater();
    else
      delete e.servidor;
    // A server waiting for its delayed deletion can still report connections; its callback sees
    // this null and returns.
    e.servidor = nullptr;
  }
  if (!e.rutaSocket.empty()) fs::remove(e.rutaSocket, ec);
  e.registrado = false;
}

bool ExtremoBus::EstaRegistrado() const { return estado_->registrado; }
const VentanaBus &ExtremoBus::Ventana() const { return estado_->ventana; }
int ExtremoBus::ObtenTramasRechazadas() const { return estado_->rechazadas; }

std::vector<VentanaBus> ListaVentanasBus() {
  std::vector<VentanaBus> ventanas;
  const fs::path carpeta = ObtenCarpetaBus();
  if (carpeta.empty()) return ventanas;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry &entrada : fs::directory_iterator(carpeta, ec)) {
    const fs::path ruta = entrada.path();
    if (ruta.extension() != ".ventana") continue;
    // "e4321-2.ventana" gives "e4321-2", which is also the name of the socket file beside it.
    const std::string id = ruta.stem().string();
    std::optional<VentanaBus> v = LeeDescripcion(ruta, id);
    if (!v) continue;
    if (!ProcesoVivo(v->pid)) {
      std::error_code ignorado;
      fs::remove(ruta, ignorado);
      fs::remove(carpeta / id, ignorado);
      continue;
    }
    ventanas.push_back(std::move(*v));
  }
  // Orders by process id, then by registration within the process: the shorter id goes first, so
  // "e50-9" precedes "e50-10", which plain text order would reverse. BuscaVentanaBus takes its
  // first match from this order.
  std::sort(ventanas.begin(), ventanas.end(), [](const VentanaBus &a, const VentanaBus &b) {
    return a.pid != b.pid               ? a.pid < b.pid
           : a.id.size() != b.id.size() ? a.id.size() < b.id.size()
                                        : a.id < b.id;
  });
  return ventanas;
}

// A null title accepts any title, while an empty one matches only an endpoint whose title is
// empty.
std::optional<VentanaBus> BuscaVentanaBus(const char *clase, const char *titulo) {
  if (!clase || !*clase) return std::nullopt;
  for (VentanaBus &v : ListaVentanasBus())
    if (IgualSinMayusculas(v.clase, clase) && (!titulo || IgualSinMayusculas(v.titulo, titulo))) return v;
  return std::nullopt;
}

bool ExisteVentanaBus(const VentanaBus &ventana) {
  for (const VentanaBus &v : ListaVentanasBus())
    if (v.id == ventana.id) return true;
  return false;
}

VigiaRegistrosBus::VigiaRegistrosBus() {
  const fs::path carpeta = ObtenCarpetaBus();
  if (carpeta.empty()) return;
  // Non-blocking, so that Nuevos can read until the queue is empty without waiting; closed on
  // exec, so that programs started from here do not inherit it.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // A description comes in whole, renamed from its temporary name.
  if (inotify_add_watch(fd_, carpeta.c_str(), IN_MOVED_TO) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

VigiaRegistrosBus::~VigiaRegistrosBus() {
  if (fd_ >= 0) ::close(fd_);
}

// Empties the kernel's queue. A window that has already gone still appears, with the process id
// taken from its file name.
std::vector<VentanaBus> VigiaRegistrosBus::Nuevos() {
  std::vector<VentanaBus> nuevos;
  if (fd_ < 0) return nuevos;
  const fs::path carpeta = ObtenCarpetaBus();
  // Event records are read in place from these bytes, so the buffer needs their alignment.
  alignas(inotify_event) char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (const char *p = buf; p < buf + n;) {
      const auto *e = reinterpret_cast<const inotify_event *>(p);
      // Records vary in length: a fixed part plus e->len bytes of name with its padding. Moving on
      // before the tests lets each continue go to the next record.
      p += sizeof(inotify_event) + e->len;
      if (!e->len) continue;
      const fs::path nombre(e->name);
      if (nombre.extension() != ".ventana") continue;
      const std::string id = nombre.stem().string();
      if (std::optional<VentanaBus> v = LeeDescripcion(carpeta / nombre, id)) {
        nuevos.push_back(std::move(*v));
        continue;
      }
      // Gone already: its owner is in its id ("e<process>-<number>").
      char *fin = nullptr;
      // For "e4321-2" parsing gives 4321 and stops at the dash. An id of another form gives 0, and
      // the next test then leaves before it touches the null fin.
      const long long pid = id.size() > 1 && id[0] == 'e' ? std::strtoll(id.c_str() + 1, &fin, 10) : 0;
      if (pid <= 0 || *fin != '-') continue;
      VentanaBus v;
      v.id = id;
      v.pid = pid;
      nuevos.push_back(std::move(v));
    }
  }
  return nuevos;
}

std::optional<int64_t> EnviaMensajeBusTiempo(const VentanaBus &ventana, uint32_t numero, int64_t wParam,
                                             int64_t lParam, const std::optional<std::string> &texto,
                                             uint32_t milisegundos, FaltaRespuestaBus *falta) {
  // Set here because an unknown number or too long a text returns before Envia can give a reason.
  if (falta) *falta = FaltaRespuestaBus::SIN_VENTANA;
  std::optional<MensajeBus> m = ComponeMensaje(numero, wParam, lParam, texto);
  if (!m) return std::nullopt;
  return Envia(ventana, *m, milisegundos, falta);
}

std::optional<int64_t> EnviaMensajeBus(const VentanaBus &ventana, uint32_t numero, int64_t wParam,
                                       int64_t lParam, const std::optional<std::string> &texto) {
  std::optional<MensajeBus> m = ComponeMensaje(numero, wParam, lParam, texto);
  if (!m) return std::nullopt;
  // No time limit means that no total timer starts; the hung limit and the watch for a stopped
  // program still work.
  return Envia(ventana, *m, std::nullopt);
}

int DifundeMensajeBus(uint32_t numero, int64_t wParam, int64_t lParam,
                      const std::optional<std::string> &texto, uint32_t milisegundosPorVentana) {
  std::optional<MensajeBus> m = ComponeMensaje(numero, wParam, lParam, texto);
  if (!m) return 0;
  int respondidas = 0;
  // The list is taken once, so endpoints registered during the broadcast are left out. Waits add
  // up: three programs that do not answer, at 1000 ms each, hold the caller for about three
  // seconds.
  for (const VentanaBus &v : ListaVentanasBus())
    if (Envia(v, *m, milisegundosPorVentana)) respondidas++;
  return respondidas;
}

bool PideCierreVentanaBus(const VentanaBus &ventana) { return PideVentana(ventana, TipoMensajeBus::CIERRA); }
bool PideMinimizarVentanaBus(const VentanaBus &ventana) {
  return PideVentana(ventana, TipoMensajeBus::MINIMIZA);
}
bool PideActivarVentanaBus(const VentanaBus &ventana) { return PideVentana(ventana, TipoMensajeBus::ACTIVA); }

// Skips the local shortcut of Envia, so even an endpoint of this process gets the bytes through
// its socket, served by the nested event loop.
bool EnviaBytesCrudosBus(const VentanaBus &ventana, const std::vector<uint8_t> &bytes,
                         uint32_t milisegundos) {
  return EnviaBytes(ventana, bytes, milisegundos).has_value();
}
