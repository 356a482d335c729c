// A document written whole or not at all: what takes the name (the new content, replacing or
// beside the file there), what is refused (a read-only file, a folder, a name too long), and that
// nothing but the document is ever left in the folder, a writer killed halfway included.
#include "platform/fichero_seguro.h"
#include "platform/trabajo_impresion.h"

#include "comun/entorno_pruebas.h"
#include "core/sin_privilegios_prueba.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Nombres(const fs::path &carpeta) {
  std::set<std::string> r;
  for (const auto &e : fs::directory_iterator(carpeta)) r.insert(e.path().filename().string());
  return r;
}

bool Escribe(FicheroEntero &f, const std::string &texto) {
  const int fd = ::open(f.Ruta().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool bien = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
  ::close(fd);
  return bien;
}

using Sustitucion = FicheroEntero::Sustitucion;

// A FAT file system (a USB stick's) mounted on the folder for the life of the object where this
// machine can mount one: the kernel's, else one through FUSE; else nothing is mounted.
class DiscoFAT {
public:
  explicit DiscoFAT(const fs::path &carpeta) : carpeta_(carpeta) {
    fs::create_directories(carpeta);
    const std::string imagen = Comillas(carpeta.string() + ".img"), punto = Comillas(carpeta);
    const auto Orden = [](const std::string &orden) {
      return std::system(("PATH=\"$PATH:/sbin:/usr/sbin\" " + orden + " >/dev/null 2>&1").c_str()) == 0;
    };
    if (!Orden("mkfs.vfat -C " + imagen + " 4096")) return;
    if (::geteuid() == 0 && Orden("mount -t vfat -o loop " + imagen + " " + punto) && EsFAT())
      desmonta_ = "umount " + punto;
    else if (Orden("fusefat -o rw+ " + imagen + " " + punto) && EsFAT())
      desmonta_ = "fusermount -u " + punto;
  }
  ~DiscoFAT() {
    if (!desmonta_.empty()) (void)std::system((desmonta_ + " >/dev/null 2>&1").c_str());
  }
  bool Montado() const { return !desmonta_.empty(); }

private:
  static std::string Comillas(const fs::path &p) { return "'" + p.string() + "'"; }
  bool EsFAT() const {
    struct statfs sf {};
    // The kernel's FAT, or a FUSE one (the folder was on neither before).
    return ::statfs(carpeta_.c_str(), &sf) == 0 && (sf.f_type == 0x4d44 || sf.f_type == 0x65735546);
  }
  fs::path carpeta_;
  std::string desmonta_;
};

} // namespace

// What each kind of writing does with the file already at the name.
TEST(FicheroEntero, ReemplazaONombreLibreYNuncaSoloLectura) {
  const struct Caso {
    const char *nombre;
    Sustitucion sustitucion;
    bool soloLectura;
    const char *toma;  // the name the document takes; null: refused
    int error;         // the reason when refused
  } casos[] = {
      {"reemplaza.pdf", Sustitucion::REEMPLAZA, false, "reemplaza.pdf", 0},
      {"protegido.pdf", Sustitucion::REEMPLAZA, true, nullptr, EACCES},
      {"libre.pdf", Sustitucion::NOMBRE_LIBRE, false, "libre (2).pdf", 0},
      {"libre-protegido.pdf", Sustitucion::NOMBRE_LIBRE, true, "libre-protegido (2).pdf", 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path carpeta = CarpetaPrueba() / std::string(c.nombre).append(".d");
    fs::create_directories(carpeta);
    const fs::path destino = carpeta / c.nombre;
    EscribeFicheroPrueba(destino, "del usuario");
    fs::permissions(destino, c.soloLectura ? fs::perms(0444) : fs::perms(0604));
    FicheroEntero f;
    std::error_code causa;
    ASSERT_TRUE(f.Abre(destino, causa)) << causa.message();
    ASSERT_TRUE(Escribe(f, "documento nuevo"));
    const std::optional<fs::path> final = f.Consolida(c.sustitucion, causa);
    if (!c.toma) {
      EXPECT_FALSE(final);
      EXPECT_EQ(causa.value(), c.error);
      EXPECT_EQ(LeeFicheroPrueba(destino), "del usuario");
      EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{c.nombre}));
      continue;
    }
    ASSERT_TRUE(final) << causa.message();
    EXPECT_EQ(*final, carpeta / c.toma);
    EXPECT_EQ(LeeFicheroPrueba(*final), "documento nuevo");
    if (*final == destino) {
      EXPECT_EQ(fs::status(destino).permissions() & fs::perms::mask, fs::perms(0604)); // the user's
      EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{c.nombre}));
    } else {
      EXPECT_EQ(LeeFicheroPrueba(destino), "del usuario");
      EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{c.nombre, c.toma}));
    }
  }
  // The next free name after that one.
  const fs::path libre = CarpetaPrueba() / "libre.pdf.d" / "libre.pdf";
  FicheroEntero f;
  std::error_code causa;
  ASSERT_TRUE(f.Abre(libre, causa));
  ASSERT_TRUE(Escribe(f, "tercero"));
  EXPECT_EQ(f.Consolida(Sustitucion::NOMBRE_LIBRE, causa), libre.parent_path() / "libre (3).pdf");
}

// A name the folder cannot take is refused before anything is written, whatever its length up to
// the file system's limit: the temporary content has no name of its own to make it longer.
TEST(FicheroEntero, NombresLargosYCarpetasEnElNombre) {
  const fs::path carpeta = CarpetaPrueba() / "nombres";
  fs::create_directories(carpeta / "es una carpeta.pdf");
  const long maximo = ::pathconf(carpeta.c_str(), _PC_NAME_MAX);
  ASSERT_GT(maximo, 20);
  const struct Caso {
    std::string nombre;
    int error; // 0: written
  } casos[] = {
      {std::string(static_cast<size_t>(maximo) - 4, 'a') + ".pdf", 0},
      {std::string(static_cast<size_t>(maximo) - 14, 'b') + ".pdf", 0},
      {std::string(static_cast<size_t>(maximo) - 3, 'c') + ".pdf", ENAMETOOLONG},
      {"es una carpeta.pdf", EISDIR},
      {"no existe/informe.pdf", ENOENT},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre.size());
    FicheroEntero f;
    std::error_code causa;
    const bool abierto = f.Abre(carpeta / c.nombre, causa);
    if (c.error != 0) {
      EXPECT_FALSE(abierto);
      EXPECT_EQ(causa.value(), c.error) << causa.message();
      continue;
    }
    ASSERT_TRUE(abierto) << causa.message();
    ASSERT_TRUE(Escribe(f, "entero"));
    EXPECT_EQ(f.Consolida(Sustitucion::REEMPLAZA, causa), carpeta / c.nombre) << causa.message();
  }
  EXPECT_EQ(Nombres(carpeta).size(), 3u); // the two documents and the folder, nothing else
}

// A writer killed halfway, before its document takes the name, leaves the previous file as it was
// and nothing beside it; what a writer of the named kind left is removed by the next writing once
// its process has ended.
TEST(FicheroEntero, UnEscritorMuertoNoDejaNada) {
  const fs::path carpeta = CarpetaPrueba() / "muerto";
  fs::create_directories(carpeta);
  const fs::path destino = carpeta / "informe - Fichas Técnicas.pdf";
  EscribeFicheroPrueba(destino, "el anterior, entero");
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    FicheroEntero f;
    std::error_code causa;
    if (!f.Abre(destino, causa)) ::_exit(2);
    const std::string trozo(1 << 16, 'x');
    for (int i = 0; i < 16; ++i)
      if (::write(f.Descriptor(), trozo.data(), trozo.size()) < 0) ::_exit(3);
    ::kill(::getpid(), SIGKILL); // halfway: never consolidated
    ::_exit(4);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado)) << estado;
  EXPECT_EQ(LeeFicheroPrueba(destino), "el anterior, entero");
  EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{destino.filename().string()}));

  // A named temporary of a process that has ended goes at the next writing in its folder; one of
  // this process stays (it may be this process's own, being written).
  const std::string huerfano = ".orbel.tmp" + std::to_string(hijo) + "_0";
  const std::string propio = ".orbel.tmp" + std::to_string(::getpid()) + "_999";
  EscribeFicheroPrueba(carpeta / huerfano, "resto");
  EscribeFicheroPrueba(carpeta / propio, "en curso");
  FicheroEntero f;
  std::error_code causa;
  ASSERT_TRUE(f.Abre(carpeta / "otro.pdf", causa));
  f.Descarta();
  EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{destino.filename().string(), propio}));
}

// A disk that fills while a document is printed into a file (here the file size this process may
// write, which stops a write as a full disk does): the job fails with the system's reason, the
// previous file stays whole, nothing is left beside it.
TEST(FicheroEntero, DocumentoQueNoCabeDejaElAnterior) {
  const fs::path carpeta = CarpetaPrueba() / "lleno";
  fs::create_directories(carpeta);
  const fs::path pdf = carpeta / "informe.pdf";
  EscribeFicheroPrueba(pdf, "el anterior, entero");
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(pdf);
  ASSERT_TRUE(trabajo.IniciaDocumento("Lleno"));
  struct rlimit antes {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  const auto senal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limite = antes;
  limite.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  bool terminado = true;
  for (int i = 0; i < 4 && terminado; ++i) {
    terminado = trabajo.IniciaPagina();
    // Text in many fonts and sizes: pages far beyond the limit.
    for (int k = 0; k < 200 && terminado; ++k)
      trabajo.Contexto().DibujaTexto(100, 100 + 20 * k, "Una línea de la ficha técnica " + std::to_string(k));
    terminado = terminado && trabajo.TerminaPagina();
  }
  const bool entregado = terminado && trabajo.TerminaDocumento();
  ::setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, senal);
  EXPECT_FALSE(entregado);
  EXPECT_EQ(trabajo.ObtenCausaError().value(), EFBIG) << trabajo.ObtenUltimoError();
  EXPECT_EQ(LeeFicheroPrueba(pdf), "el anterior, entero");
  EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{"informe.pdf"}));
}

// A folder on a file system without hard links (FAT and exFAT sticks, many network shares), which
// has no unnamed files either: a document takes its name there as anywhere, replacing or beside
// the file at it, and nothing else is left in the folder. On a real FAT where one can be mounted
// here, and on each file system's lacks as the seam makes them (the kernel's FAT renames without
// replacing; one through FUSE cannot; a network share links but cannot).
TEST(FicheroEntero, SinEnlacesNiFicherosSinNombre) {
  const struct Caso {
    const char *nombre;
    bool fat; // a real FAT mounted; else the seam's lacks
    CarenciasSistemaFicheros carencias;
  } casos[] = {
      {"FAT", true, {}},
      {"FAT del núcleo", false, {true, true, false}},
      {"FAT por FUSE", false, {true, true, true}},
      {"carpeta de red", false, {true, false, true}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path carpeta = CarpetaPrueba() / (std::string(c.fat ? "fat" : "carencias") + std::to_string(&c - casos));
    std::optional<DiscoFAT> disco;
    if (c.fat) {
      disco.emplace(carpeta);
      if (!disco->Montado()) continue; // no FAT on this machine: the seam's cases stand for it
    }
    fs::create_directories(carpeta);
    PonCarenciasSistemaFicheros(c.carencias);
    EscribeFicheroPrueba(carpeta / "anexo.pdf", "del usuario");
    const struct Paso {
      const char *nombre;
      Sustitucion sustitucion;
      const char *toma;
    } pasos[] = {
        {"nuevo.pdf", Sustitucion::NOMBRE_LIBRE, "nuevo.pdf"},
        {"anexo.pdf", Sustitucion::NOMBRE_LIBRE, "anexo (2).pdf"},
        {"anexo.pdf", Sustitucion::NOMBRE_LIBRE, "anexo (3).pdf"},
        {"nuevo.pdf", Sustitucion::REEMPLAZA, "nuevo.pdf"},
    };
    std::set<std::string> esperados{"anexo.pdf"};
    for (const Paso &p : pasos) {
      SCOPED_TRACE(p.toma);
      FicheroEntero f;
      std::error_code causa;
      ASSERT_TRUE(f.Abre(carpeta / p.nombre, causa)) << causa.message();
      const std::string texto = std::string("documento ") + p.toma + (&p - pasos == 3 ? " otra vez" : "");
      ASSERT_TRUE(Escribe(f, texto));
      EXPECT_EQ(f.Consolida(p.sustitucion, causa), carpeta / p.toma) << causa.message();
      EXPECT_EQ(LeeFicheroPrueba(carpeta / p.toma), texto);
      esperados.insert(p.toma);
      EXPECT_EQ(Nombres(carpeta), esperados);
    }
    EXPECT_EQ(LeeFicheroPrueba(carpeta / "anexo.pdf"), "del usuario");
    PonCarenciasSistemaFicheros({});
  }
}

// A folder its user may write but not read (mode 0333) cannot be opened for its flush: the
// document takes its name there all the same, replacing the previous file or beside it, and is
// said to be in place, never replaced and then called a failure. Run as an unprivileged user,
// whom the folder's mode binds.
TEST(FicheroEntero, CarpetaQueSeEscribePeroNoSeLee) {
  AbreCarpetaPruebaAlHijo();
  const fs::path carpeta = CarpetaPrueba() / "solo escritura";
  PreparaCarpetaDelHijo(carpeta, 0755);
  const std::optional<std::string> visto = EjecutaSinPrivilegios([&] {
    EscribeFicheroPrueba(carpeta / "informe.pdf", "el anterior");
    ::chmod(carpeta.c_str(), 0333);
    std::string r;
    for (const Sustitucion s : {Sustitucion::REEMPLAZA, Sustitucion::NOMBRE_LIBRE}) {
      FicheroEntero f;
      std::error_code causa;
      if (!f.Abre(carpeta / "informe.pdf", causa) || !Escribe(f, "el nuevo")) return "no abierto: " + causa.message();
      const std::optional<fs::path> final = f.Consolida(s, causa);
      r += (final ? final->filename().string() : "fallo: " + causa.message()) + ";";
    }
    return r;
  });
  ::chmod(carpeta.c_str(), 0755);
  ASSERT_TRUE(visto);
  EXPECT_EQ(*visto, "informe.pdf;informe (2).pdf;");
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "informe.pdf"), "el nuevo");
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "informe (2).pdf"), "el nuevo");
  EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{"informe.pdf", "informe (2).pdf"}));
}
