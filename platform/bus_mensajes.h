// The per-user message bus: what registered window messages, FindWindow, SendMessageTimeout,
// broadcasts and global atoms were to the programs that talk to each other here (this program,
// its hidden message window and the catalogue program).
//
// Every window that another program must find is an endpoint (ExtremoBus) registered by class and
// title: a local socket in the bus folder of the user's runtime folder, beside a small description
// file holding the class, the title and the owner's process id. Messages are named (a registered
// name gives the same number everywhere in this process; across processes they travel by name),
// carry two integers and, in place of a global atom, an optional text of at most 255 bytes.
//
// Sending waits in a nested event loop that leaves out user input, so that requests arriving for
// this program's own endpoints meanwhile are handled (the catalogue program answers while the
// request waits), as are their own nested requests. A message to an endpoint of this process calls
// its handler directly. An endpoint that is gone, refuses the connection, drops it, or does not
// acknowledge the request within the hung time (its event loop is not running) is a failed send,
// never a hang; so is one whose program stays stopped for the hung time after acknowledging it.
// Main thread only; needs a QCoreApplication.
#pragma once

#include "platform/trama_bus.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A window found on the bus.
struct VentanaBus {
  std::string id; // unique on the bus for the endpoint's life
  std::string clase;
  std::string titulo;
  int64_t pid = 0;
};

// Time settings of the bus (milliseconds). A request whose endpoint does not acknowledge it within
// msColgado (stretched by the run's factor, PlazoEspera) counts as sent to a hung program and
// fails; tests shorten it.
struct AjustesBus {
  uint32_t msColgado = 5000;
  // Time-out of the close, minimise and activate requests.
  uint32_t msPeticionVentana = 10000;
};
void PonAjustesBus(const AjustesBus &ajustes);
AjustesBus ObtenAjustesBus();

// The bus folder ({runtime folder}/orbel-bus, private to the user); empty when none can be had.
std::filesystem::path ObtenCarpetaBus();

// Number of a message name, the same for the same name (letter case ignored) for the whole run,
// from 0xC000 up; 0 for a null, empty or too long name.
uint32_t RegistraMensajeBus(const char *nombre);
// The registered name of a number; empty when the number is not registered.
std::string ObtenNombreMensajeBus(uint32_t numero);

// What an endpoint's handler receives: the message and, for a named one, its number in this
// process (0 for close, minimise and activate requests). Its result is the answer of the send.
using ManejadorBus = std::function<int64_t(uint32_t numero, const MensajeBus &mensaje)>;

class ExtremoBus {
public:
  // Registers the endpoint; EstaRegistrado tells whether it worked (class and title without line
  // breaks or zero bytes, class not empty, a bus folder, a listening socket).
  ExtremoBus(const std::string &clase, const std::string &titulo, ManejadorBus manejador);
  ~ExtremoBus();
  ExtremoBus(const ExtremoBus &) = delete;
  ExtremoBus &operator=(const ExtremoBus &) = delete;

  bool EstaRegistrado() const;
  const VentanaBus &Ventana() const;
  // Requests refused because their bytes were malformed (tests).
  int ObtenTramasRechazadas() const;

  struct Estado;

private:
  std::shared_ptr<Estado> estado_;
};

// Every endpoint of the user that is alive, this process's included, in no fixed order.
// Descriptions left by dead processes are removed on the way.
std::vector<VentanaBus> ListaVentanasBus();
// The first endpoint whose class equals the class and, when a title is given, whose title equals
// it (letter case ignored in both, as FindWindow does). Nothing for a null or empty class.
std::optional<VentanaBus> BuscaVentanaBus(const char *clase, const char *titulo);
bool ExisteVentanaBus(const VentanaBus &ventana);

// Notes the endpoints registered on the bus from its making on, also those gone again before
// anybody listed the bus (a window that came and went): a kernel watch of the bus folder, read
// when asked, so nothing need look meanwhile. Notes nothing when the folder cannot be watched.
class VigiaRegistrosBus {
public:
  VigiaRegistrosBus();
  ~VigiaRegistrosBus();
  VigiaRegistrosBus(const VigiaRegistrosBus &) = delete;
  VigiaRegistrosBus &operator=(const VigiaRegistrosBus &) = delete;

  bool Vigila() const { return fd_ >= 0; }
  // The endpoints registered since the last call (or the making), in the order they came: each
  // with its id and its owner's process id, and its class and title while it is still there (empty
  // once gone).
  std::vector<VentanaBus> Nuevos();

private:
  int fd_ = -1;
};

// Why a send brought no answer.
enum class FaltaRespuestaBus {
  NINGUNA,     // it was answered
  SIN_VENTANA, // the endpoint is gone, refused the connection or dropped it (its program ended)
  COLGADO,     // the endpoint did not acknowledge the request within the hung time, or its
               // program stayed stopped that long while at it
  SIN_ACABAR,  // no answer within the time-out (acknowledged, or the time-out came before the hung time)
};

// Sends and waits at most `milisegundos` for the answer; nothing when the send failed or timed out,
// and then `falta` (when given) says why.
std::optional<int64_t> EnviaMensajeBusTiempo(const VentanaBus &ventana, uint32_t numero, int64_t wParam,
                                             int64_t lParam, const std::optional<std::string> &texto,
                                             uint32_t milisegundos, FaltaRespuestaBus *falta = nullptr);
// The plain send: no time-out while the endpoint is alive and acknowledged the request; a dead or
// hung endpoint still fails.
std::optional<int64_t> EnviaMensajeBus(const VentanaBus &ventana, uint32_t numero, int64_t wParam,
                                       int64_t lParam,
                                       const std::optional<std::string> &texto = std::nullopt);
// Sends to every endpoint of the user, one after the other, each with its own time-out; the
// number of endpoints that answered.
int DifundeMensajeBus(uint32_t numero, int64_t wParam, int64_t lParam,
                      const std::optional<std::string> &texto, uint32_t milisegundosPorVentana);

// Asks the window to close, to minimise itself, or to come to the front restored. True when it
// acknowledged and answered the request.
bool PideCierreVentanaBus(const VentanaBus &ventana);
bool PideMinimizarVentanaBus(const VentanaBus &ventana);
bool PideActivarVentanaBus(const VentanaBus &ventana);

// Sends raw bytes to an endpoint as a request would, and tells whether an answer came back
// (tests of malformed requests).
bool EnviaBytesCrudosBus(const VentanaBus &ventana, const std::vector<uint8_t> &bytes, uint32_t milisegundos);
