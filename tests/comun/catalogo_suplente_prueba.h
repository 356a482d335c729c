// The stand-in catalogue program as a process of its own, for tests of what the program asks of
// the maker's catalogue: the user and shared folders and INI files it reads, this program's hidden
// message window on the bus, short link timings, and a log of the requests it receives.
#pragma once

#include "platform/bus_mensajes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct CatalogoSuplentePrueba {
  std::filesystem::path programa; // build/orbel-catalogo
  std::filesystem::path diario;   // the requests it received, one line each
  std::unique_ptr<ExtremoBus> ventana;

  // Everything before the catalogue is installed; the log goes into `carpeta`. The hidden window
  // answers every message with 0 after passing it to `alRecibir` (when given); a document not
  // made it hands to the link, as the program's own window does. A budget exported on its own is
  // saved as `carpeta`/"presupuesto exportado" (the catalogue's save dialog answered so).
  void Prepara(const std::filesystem::path &carpeta,
               std::function<void(uint32_t numero, const MensajeBus &mensaje)> alRecibir = {});
  // The stand-in of that program version installed and linked as the working catalogue "EUR_710";
  // with `versionEnInis` its version is also written where the catalogue list reads it. The log of
  // the set-up run is removed.
  void Enlaza(const char *version, bool versionEnInis);
  // Ends the catalogue programs started meanwhile (this program's window stays).
  static void CierraProgramas();
  // The catalogue programs running now, and of them those started to show their window (not
  // minimised).
  struct Programas {
    int enMarcha = 0;
    int aLaVista = 0;
  };
  static Programas ProgramasEnMarcha();
  // The stand-in's processes this one started (its own children, running or stopped, not ended),
  // whether their windows are on the bus yet or not, in process order.
  static std::vector<int64_t> ProcesosHijos();
  // Waits until the window of that catalogue's program is on the bus (looked for there, not
  // through the link; at most a generous time): the window, nothing when none came.
  static std::optional<VentanaBus> EsperaVentana(const char *catalogo);
  // Stops the catalogue program of that process (SIGSTOP: it takes no request until it is
  // continued) and waits until it is stopped (the signal is delivered in its own time).
  static void Detiene(int64_t pid);
  // CierraProgramas, and Prepara undone.
  void Cierra();
};

// The catalogue programs started from now on held in the middle of each document they make
// (ORBEL_CATALOGO_PAUSA, a pipe in `carpeta`), or, with `variable` ORBEL_CATALOGO_PAUSA_VENTANA,
// as they start, before their windows are on the bus, or, with ORBEL_CATALOGO_PAUSA_FIN, once
// their window is closed and off the bus, before they end, until let go: a test stops one there,
// ends it, or keeps it busy, slow, or running without a window. Undone when it goes.
class PausaCatalogoPrueba {
public:
  explicit PausaCatalogoPrueba(const std::filesystem::path &carpeta, const char *variable = "ORBEL_CATALOGO_PAUSA");
  ~PausaCatalogoPrueba();
  PausaCatalogoPrueba(const PausaCatalogoPrueba &) = delete;
  PausaCatalogoPrueba &operator=(const PausaCatalogoPrueba &) = delete;
  // Waits until a catalogue program is held (at most a generous time; from any thread): its
  // process (the one its window names, or, before it has one or after it closed it, the one that
  // holds the pipe), 0 when none came.
  int64_t Espera();
  // Lets the one held go on.
  void Suelta();

private:
  std::string variable_;
  std::filesystem::path tubo_;
  int fd_ = -1;
};
