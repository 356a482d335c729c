#include "comun/catalogo_suplente_prueba.h"

#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/procesos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

void CatalogoSuplentePrueba::Prepara(const fs::path &carpeta,
                                     std::function<void(uint32_t, const MensajeBus &)> alRecibir) {
  programa = ProgramaCatalogoSuplente();
  ASSERT_TRUE(fs::exists(programa)) << programa;
  ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma());
  RegistraMensajesCatalogo();
  TiemposEnlaceCatalogo t;
  t.msTrasVentana = 0;
  t.msCorto = 5000;
  t.msEsperaCambio = 2000;
  PonTiemposEnlaceCatalogo(t);
  diario = carpeta / "diario.txt";
  setenv("ORBEL_CATALOGO_DIARIO", diario.c_str(), 1);
  // A budget exported on its own is saved where the catalogue's save dialog would be answered.
  setenv("ORBEL_CATALOGO_GUARDAR", (carpeta / "presupuesto exportado").c_str(), 1);
  // The hidden message window of this program, as the catalogue program finds it.
  ventana = std::make_unique<ExtremoBus>("VentanaQorve", "VentanaMensajes",
                                         [alRecibir = std::move(alRecibir)](uint32_t n, const MensajeBus &m) {
                                           // A document not made: kept for the request, as the
                                           // program's own window does.
                                           if (BuscaMensajeCatalogo(n) == MC_DOCUMENTO_NO_CREADO)
                                             AnotaDocumentoNoCreadoCatalogo(m);
                                           if (alRecibir) alRecibir(n, m);
                                           return int64_t{0};
                                         });
  ASSERT_TRUE(ventana->EstaRegistrado());
}

void CatalogoSuplentePrueba::Enlaza(const char *version, bool versionEnInis) {
  setenv("ORBEL_CATALOGO_VERSION", version, 1);
  ASSERT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS", "EUR_710"));
  ASSERT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", programa.c_str()));
  if (versionEnInis) {
    for (GestorFichConfig *ini : {ObtenIniUsuario(), ObtenIniCatalogos()})
      ASSERT_TRUE(ini->EscribeValor("QORVE_EUR_710", "VERSION_EXE", version));
  }
  Lista *lista = ObtenListaCatalogos();
  DatosCatalogo *d = BuscaCatalogoEnLista(lista, "EUR_710");
  ASSERT_NE(d, nullptr);
  ListaBorraElemento(lista, d);
  ListaDestruye(lista);
  IniciaEnlaceCatalogo(d->catalogo, d->programa.c_str(), d->dirFotometrias.c_str(), d->dirPictogramas.c_str(),
                       d->versionPrograma);
  LiberaDatosCatalogo(d);
  fs::remove(diario); // what the set-up run noted
}

void CatalogoSuplentePrueba::CierraProgramas() {
  for (const VentanaBus &v : ListaVentanasBus())
    if (v.pid != getpid()) {
      PideCierreVentanaBus(v);
      kill(static_cast<pid_t>(v.pid), SIGKILL);
      waitpid(static_cast<pid_t>(v.pid), nullptr, 0);
    }
  // Those not on the bus yet (held as they start, or stopped before).
  for (const int64_t pid : ProcesosHijos()) {
    kill(static_cast<pid_t>(pid), SIGKILL);
    waitpid(static_cast<pid_t>(pid), nullptr, 0);
  }
}

std::optional<VentanaBus> CatalogoSuplentePrueba::EsperaVentana(const char *catalogo) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(60000));
  std::optional<VentanaBus> v;
  while (!(v = BuscaVentanaBus(TextoCadena(343), catalogo)) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return v;
}

CatalogoSuplentePrueba::Programas CatalogoSuplentePrueba::ProgramasEnMarcha() {
  Programas r;
  std::set<int64_t> vistos;
  for (const VentanaBus &v : ListaVentanasBus()) {
    if (v.pid == getpid() || !vistos.insert(v.pid).second) continue;
    ++r.enMarcha;
    // The program reads how to show its window from its environment.
    std::ifstream f("/proc/" + std::to_string(v.pid) + "/environ", std::ios::binary);
    const std::string entorno((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (entorno.find(std::string("ORBEL_MINIMIZADO=1") + '\0') == std::string::npos) ++r.aLaVista;
  }
  return r;
}

namespace {

// The state letter and the parent of a process, from its stat line (the command name, in
// parentheses, may hold any byte); nothing when it is gone.
std::optional<std::pair<char, int64_t>> EstadoYPadre(int64_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linea;
  if (!std::getline(f, linea)) return std::nullopt;
  const size_t cierre = linea.rfind(')');
  if (cierre == std::string::npos || cierre + 2 >= linea.size()) return std::nullopt;
  std::istringstream resto(linea.substr(cierre + 2));
  char estado = 0;
  int64_t padre = 0;
  if (!(resto >> estado >> padre)) return std::nullopt;
  return std::pair{estado, padre};
}

} // namespace

std::vector<int64_t> CatalogoSuplentePrueba::ProcesosHijos() {
  std::vector<int64_t> r;
  std::error_code ec;
  const fs::path programa = fs::weakly_canonical(ProgramaCatalogoSuplente(), ec);
  for (fs::directory_iterator it("/proc", ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    if (nombre.empty() || nombre.find_first_not_of("0123456789") != std::string::npos) continue;
    const int64_t pid = std::stoll(nombre);
    const auto estado = EstadoYPadre(pid);
    if (!estado || estado->second != getpid() || estado->first == 'Z' || estado->first == 'X') continue;
    std::error_code e;
    if (fs::read_symlink(it->path() / "exe", e) == programa) r.push_back(pid);
  }
  std::sort(r.begin(), r.end());
  return r;
}

void CatalogoSuplentePrueba::Detiene(int64_t pid) {
  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGSTOP), 0);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(10000));
  while (!ProcesoDetenido(pid) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(ProcesoDetenido(pid));
}

void CatalogoSuplentePrueba::Cierra() {
  CierraProgramas();
  ventana.reset();
  unsetenv("ORBEL_CATALOGO_DIARIO");
  unsetenv("ORBEL_CATALOGO_GUARDAR");
  unsetenv("ORBEL_CATALOGO_VERSION");
  unsetenv("ORBEL_CATALOGO_RESPUESTA_HECHO");
}

PausaCatalogoPrueba::PausaCatalogoPrueba(const fs::path &carpeta, const char *variable)
    : variable_(variable), tubo_(carpeta / (variable_ + ".fifo")) {
  fs::remove(tubo_);
  EXPECT_EQ(::mkfifo(tubo_.c_str(), 0600), 0);
  setenv(variable_.c_str(), tubo_.c_str(), 1);
}

PausaCatalogoPrueba::~PausaCatalogoPrueba() {
  unsetenv(variable_.c_str());
  if (fd_ >= 0) ::close(fd_);
  fs::remove(tubo_);
}

int64_t PausaCatalogoPrueba::Espera() {
  // The pipe opens for writing once a reader has it open: the catalogue program, held there.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(60000));
  while (fd_ < 0 && std::chrono::steady_clock::now() < limite) {
    fd_ = ::open(tubo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (fd_ < 0) return 0;
  // The reader's open succeeds as the pipe opens for writing, but its descriptor is listed only
  // once its open has returned: a program not yet scheduled is looked for again.
  std::error_code ec;
  const fs::path tubo = fs::weakly_canonical(tubo_, ec);
  do {
    for (const VentanaBus &v : ListaVentanasBus())
      if (v.pid != getpid() && v.clase == TextoCadena(343)) return v.pid;
    // Not on the bus yet: the program that has the pipe open.
    for (const int64_t pid : CatalogoSuplentePrueba::ProcesosHijos()) {
      const fs::path descriptores = "/proc/" + std::to_string(pid) + "/fd";
      for (fs::directory_iterator it(descriptores, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code e;
        if (fs::read_symlink(it->path(), e) == tubo) return pid;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < limite);
  return 0;
}

void PausaCatalogoPrueba::Suelta() {
  if (fd_ < 0) return;
  const char byte = 1;
  (void)!::write(fd_, &byte, 1);
  ::close(fd_);
  fd_ = -1;
}
