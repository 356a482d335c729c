#include "comun/conversion_documentos.h"

#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The office of this test program: its own profile, temporary and home folders (the test's folders
// are removed after each test, and the office outlives them), stopped when the program ends; and,
// should the program die first, by the kernel (the parent's death signal).
class Oficina {
public:
  ~Oficina() { Para(); }

  // Whether the office started last still runs.
  bool Vive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  // The pipe and process of a running office, started now when none runs.
  bool Disponible() { return Vive() || Arranca(); }
  const std::string &Tubo() const { return tubo_; }
  pid_t Pid() const { return pid_; }

  void Para() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, WNOHANG);
      pid_ = 0;
    }
    std::error_code ec;
    if (!carpeta_.empty()) fs::remove_all(carpeta_, ec);
    carpeta_.clear();
  }

private:
  bool Arranca() {
    Para();
    const char *base = std::getenv("ORBEL_PRUEBAS_TMP");
    std::string plantilla = (fs::path(base ? base : "/tmp") / "orbel-oficina-XXXXXX").string();
    if (!mkdtemp(plantilla.data())) return false;
    carpeta_ = plantilla;
    for (const char *sub : {"perfil", "tmp", "casa", "run"}) fs::create_directories(carpeta_ / sub);
    tubo_ = "orbel-pruebas-" + std::to_string(getpid()) + "-" + std::to_string(++arranques_);
    std::vector<std::string> argumentos = {"soffice",
                                           "-env:UserInstallation=file://" + (carpeta_ / "perfil").string(),
                                           "--headless",
                                           "--invisible",
                                           "--norestore",
                                           "--nologo",
                                           "--nodefault",
                                           "--accept=pipe,name=" + tubo_ + ";urp;"};
    std::vector<std::string> entorno;
    for (char **e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("TMPDIR=", 0) && v.rfind("HOME=", 0) && v.rfind("XDG_RUNTIME_DIR=", 0)) entorno.push_back(v);
    }
    entorno.push_back("TMPDIR=" + (carpeta_ / "tmp").string());
    entorno.push_back("HOME=" + (carpeta_ / "casa").string());
    entorno.push_back("XDG_RUNTIME_DIR=" + (carpeta_ / "run").string());
    std::vector<char *> argv, envp;
    for (std::string &a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : entorno) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string registro = (carpeta_ / "oficina.txt").string();
    const pid_t padre = getpid();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      // Only async-signal-safe calls until the office replaces this process.
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != padre) _exit(127);
      const int fd = open(registro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      const int nulo = open("/dev/null", O_RDONLY);
      if (nulo >= 0) dup2(nulo, 0);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    setpgid(pid, pid);
    pid_ = pid;
    return true;
  }

  fs::path carpeta_;
  std::string tubo_;
  pid_t pid_ = 0;
  int arranques_ = 0;
};

Oficina &LaOficina() {
  static Oficina oficina;
  return oficina;
}

// Set once LibreOffice's Python bridge is missing here, or the office would not listen even when
// started afresh: from then on every conversion starts LibreOffice on its own.
bool g_sin_puente = false;

// 0 converted; otherwise the client's exit status (see convierte_documentos.py).
int ConvierteConOficina(const std::vector<fs::path> &documentos, const fs::path &carpeta, const std::string &formato,
                        std::string &salida) {
  Oficina &oficina = LaOficina();
  if (!oficina.Disponible()) return 4;
  std::string orden = "/usr/bin/python3 " + Comillas(CarpetaFuentes() / "tests/comun/convierte_documentos.py") +
                      " " + Comillas(oficina.Tubo()) + " " + std::to_string(oficina.Pid()) + " " +
                      Comillas(formato) + " " + Comillas(carpeta);
  for (const fs::path &d : documentos) orden += " " + Comillas(d);
  const fs::path registro = CarpetaPrueba() / "conversion.txt";
  const int r = std::system((orden + " >" + Comillas(registro) + " 2>&1").c_str());
  salida = LeeFicheroPrueba(registro);
  return WIFEXITED(r) ? WEXITSTATUS(r) : 1;
}

} // namespace

std::vector<fs::path> ConvierteDocumentos(const std::vector<fs::path> &documentos, const fs::path &carpeta,
                                          const std::string &formato) {
  fs::create_directories(carpeta);
  std::vector<fs::path> convertidos;
  const std::string extension = formato.substr(0, formato.find(':'));
  for (const fs::path &d : documentos) convertidos.push_back(carpeta / (d.stem().string() + "." + extension));
  if (!g_sin_puente) {
    std::string salida;
    int r = ConvierteConOficina(documentos, carpeta, formato, salida);
    // An office that stopped (or never answered) is started once more.
    if (r == 4 || (r == 1 && !LaOficina().Vive())) {
      r = ConvierteConOficina(documentos, carpeta, formato, salida);
    }
    if (r == 0) return convertidos;
    if (r == 1) {
      ADD_FAILURE() << "LibreOffice did not convert the documents:\n" << salida;
      return convertidos;
    }
    // No bridge here, or an office that will not listen: LibreOffice on its own for each conversion.
    g_sin_puente = true;
    LaOficina().Para();
  }
  std::string orden = "soffice -env:UserInstallation=file://" + (CarpetaPrueba() / "perfil").string() +
                      " --headless --convert-to " + Comillas(formato) + " --outdir " + Comillas(carpeta);
  for (const fs::path &d : documentos) orden += " " + Comillas(d);
  EjecutaOrden(orden);
  return convertidos;
}
