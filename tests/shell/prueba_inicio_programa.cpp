// The program's start-up and shutdown over real folders, the real data module and the stand-in
// catalogue installed by its own set-up run. Start-ups that end the process run in a child
// process (a death test): the child writes every message box and beep to stderr
// (ORBEL_CAJAS_STDERR), and the parent checks the exit code, the messages and what was left on disk.
#include "shell/inicio_programa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calculation/gestor_sennalizacion.h"
#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/respeta_permisos_prueba.h"
#include "comun/vigia_fichero_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/comprueba_dir_escribible.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/utilidades_sistema.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "platform/caja_mensaje.h"
#include "platform/arquitectura.h"
#include "platform/carpetas_sistema.h"
#include "platform/instancia_unica.h"
#include "shell/form_dir_proy_no_valido_cambiar.h"
#include "shell/form_principal.h"
#include "core/lista.h"
#include "platform/codificacion.h"
#include "platform/formato.h"
#include "platform/perfil_privado.h"
#include "platform/dialogos_fichero.h"

namespace fs = std::filesystem;

// The leak check of a death test's child runs at its exit(); the one-time allocations of the font
// and desktop libraries its dialogs load are suppressed there as in every test program.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\nleak:"
         "libglib\n";
}

namespace {

std::string LeeFichero(const fs::path &ruta) {
  return fs::exists(ruta) ? LeeFicheroPrueba(ruta) : std::string();
}

// Answers the first projects-folder dialog that comes up, once the start-up shows it.
class RespondeDialogoDirProyectos {
public:
  explicit RespondeDialogoDirProyectos(std::function<void(TFormDirProyNoValidoCambiar &)> respuesta)
      : respuesta_(std::move(respuesta)) {
    temporizador_.setInterval(10);
    QObject::connect(&temporizador_, &QTimer::timeout, [this] {
      auto *d = qobject_cast<TFormDirProyNoValidoCambiar *>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      temporizador_.stop();
      texto_ = d->lbTexto->text().toStdString();
      cerrarVisible_ = d->bitbtCerrar->isVisible();
      cancelarVisible_ = d->bitbtCancelar->isVisible();
      std::fprintf(stderr, "[dialogo] %s|cerrar=%d|cancelar=%d\n", d->lbTexto->text().toUtf8().constData(),
                   cerrarVisible_ ? 1 : 0, cancelarVisible_ ? 1 : 0);
      respuesta_(*d);
    });
    temporizador_.start();
  }
  const std::string &Texto() const { return texto_; }
  bool CerrarVisible() const { return cerrarVisible_; }
  bool CancelarVisible() const { return cancelarVisible_; }

private:
  std::function<void(TFormDirProyNoValidoCambiar &)> respuesta_;
  QTimer temporizador_;
  std::string texto_;
  bool cerrarVisible_ = false, cancelarVisible_ = false;
};

// The projects-folder dialog, if it comes up, answered by choosing that folder (closing it at
// start-up would end the process).
class EligeDirProyectosSiSePide {
public:
  explicit EligeDirProyectosSiSePide(const fs::path &carpeta)
      : respuesta_([](TFormDirProyNoValidoCambiar &d) { d.bitbtCambiarDirClick(); }) {
    PonGanchoDialogo([carpeta](const DialogoMostrado &) {
      RespuestaDialogo r;
      r.aceptado = true;
      r.ruta = carpeta.string();
      return r;
    });
  }
  ~EligeDirProyectosSiSePide() { PonGanchoDialogo(nullptr); }
  const std::string &Texto() const { return respuesta_.Texto(); }

private:
  RespondeDialogoDirProyectos respuesta_;
};

} // namespace

class InicioPrograma : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PreparaPrimerArranque());
    ini_ = ObtenFicheroIniUsuario();
    proyectos_ = CarpetaPrueba() / "documentos" / "proyectos";
    fs::create_directories(proyectos_);
    trabajo_ = fs::path(LeeVariableEntorno("TEMP").value_or("")) / "PROYTMP";
    IniciaModulosPrograma();
  }
  void TearDown() override {
    FinalizaPrograma();
    PonArquitecturaNativaPrueba(std::nullopt);
    unsetenv("ORBEL_DIR_PROGRAMA");
    unsetenv("ORBEL_CAJAS_STDERR");
    PonNombreFicheroPrograma(nullptr);
  }
  void PonDirProyectosIni() {
    ASSERT_TRUE(GestorFichConfig(ini_.c_str()).EscribeValor("QORVE", "DIRPROYECTOS", proyectos_.c_str()));
  }
  std::string Clave(const char *clave) const {
    return GestorFichConfig(ini_.c_str()).LeeValor("QORVE", clave, 2048);
  }
  // Boxes and beeps of a child go to its stderr.
  static void CajasAStderr() { setenv("ORBEL_CAJAS_STDERR", "1", 1); }

  fs::path ini_;
  fs::path proyectos_;
  fs::path trabajo_;
};

TEST_F(InicioPrograma, ElPrimerArranqueEscribeLasSeisClavesYAbreUnProyectoNuevo) {
  PonDirProyectosIni();
  InicializaPrograma();
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << ObtenCajasMostradas()[0].texto;
  EXPECT_TRUE(std::regex_match(Clave("VERSION"),
                               std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4},[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << Clave("VERSION");
  EXPECT_EQ(Clave("PROGQORVE"), ObtenRutaPrograma().string());
  EXPECT_EQ(Clave("DIRQORVE"), CarpetaBinarios().string());
  EXPECT_EQ(Clave("DIRTEMP"), LeeVariableEntorno("TEMP").value_or("?"));
  EXPECT_EQ(Clave("FICHEROEXPORT"), (fs::path(ObtenDirTemporal()) / "proyecto.mdb").string());
  EXPECT_EQ(Clave("FICHEROCONFIG"), ini_.string());
  EXPECT_EQ(std::string(ObtenDirProyectos()), proyectos_.string());

  // A new project on the installed catalogue, in the working folder, not modified.
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  ASSERT_NE(ObtenProyecto()->catalogo, nullptr);
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_710");
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_710");
  EXPECT_EQ(ObtenAtiendeMensajesCatalogo(), 1);
  EXPECT_TRUE(fs::is_directory(trabajo_));
  EXPECT_EQ(fs::path(ObtenDirTrabajo()), trabajo_);

  FinalizaPrograma();
  EXPECT_TRUE(EstaFinalizadoPrograma());
  EXPECT_FALSE(fs::exists(trabajo_));
  FinalizaPrograma(); // a second call finds nothing to do
  EXPECT_FALSE(fs::exists(trabajo_));
}

TEST_F(InicioPrograma, UnProyectoTemporalQuedadoSePreguntaYSeRecuperaModificadoOSeDescarta) {
  PonDirProyectosIni();
  // A first run leaves its project in the working folder, as an unclean end would.
  InicializaPrograma();
  ObtenProyecto()->nombre = "Obra sin grabar";
  ASSERT_EQ(GuardaProyectoDirTrabajo(), 0);
  const fs::path copia = CarpetaPrueba() / "copia";
  fs::create_directories(copia);
  fs::copy(trabajo_, copia / "PROYTMP", fs::copy_options::recursive);
  fs::copy_file(fs::path(ObtenDirTemporal()) / "proyecto.mdb", copia / "proyecto.mdb");
  const fs::path temporal = ObtenDirTemporal();
  FinalizaPrograma();

  for (const int respuesta : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(respuesta);
    fs::remove_all(trabajo_);
    fs::copy(copia / "PROYTMP", trabajo_, fs::copy_options::recursive);
    fs::copy_file(copia / "proyecto.mdb", temporal / "proyecto.mdb", fs::copy_options::overwrite_existing);
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &c) {
      return c.texto == "Existe proyecto temporal sin grabar" ? respuesta : BotonPorDefectoCaja(c.tipo);
    });
    IniciaModulosPrograma();
    InicializaPrograma();
    ASSERT_GE(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Existe proyecto temporal sin grabar");
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Módulo de Ejecución");
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OKCANCEL));
    if (respuesta == IDOK) {
      EXPECT_EQ(ObtenProyecto()->nombre, "Obra sin grabar");
      EXPECT_EQ(ObtenProyecto()->modificado, 1);
      // Leaving asks to save what was recovered.
      LimpiaCajasMostradas();
      PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
      EXPECT_EQ(PreguntaGuardarProyecto(), 0);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Obra sin grabar"), std::string::npos);
    } else {
      EXPECT_EQ(ObtenProyecto()->nombre, "Sin Nombre");
      EXPECT_EQ(ObtenProyecto()->modificado, 0);
      EXPECT_EQ(std::string(ObtenDirUltimoProyecto()), proyectos_.string());
    }
    FinalizaPrograma();
    EXPECT_FALSE(fs::exists(trabajo_));
  }
}

// Without a projects folder the dialog offers to choose one or to close Orbel; a folder chosen
// there lets the start go on.
TEST_F(InicioPrograma, ElegirCarpetaEnElDialogoSigueArrancando) {
  EligeDirProyectosSiSePide respuesta(proyectos_);
  InicializaPrograma();
  EXPECT_EQ(respuesta.Texto(), "El Directorio de Proyectos no está definido\ny es necesario definirlo.");
  EXPECT_TRUE(fs::is_directory(trabajo_));
  EXPECT_EQ(std::string(ObtenDirProyectos()), proyectos_.string());
  ASSERT_NE(ObtenProyecto()->catalogo, nullptr);
}

TEST_F(InicioPrograma, UnaCarpetaDeProyectosQueNoEsCarpetaLoDiceEnElDialogo) {
  const fs::path fichero = EscribeFicheroPrueba(CarpetaPrueba() / "proyectos.txt", "x");
  ASSERT_TRUE(GestorFichConfig(ini_.c_str()).EscribeValor("QORVE", "DIRPROYECTOS", fichero.c_str()));
  EligeDirProyectosSiSePide respuesta(proyectos_);
  InicializaPrograma();
  EXPECT_EQ(respuesta.Texto(), MensajeDirProyectosNoValido(4, fichero.string()));
}

// A projects folder on a full disk: the dialog says the disk is full, whether no byte is free (the
// folder test's file cannot be written) or the test's write fails for want of space.
TEST_F(InicioPrograma, UnaCarpetaDeProyectosEnUnDiscoLlenoLoDiceEnElDialogo) {
  PonDirProyectosIni();
  PonGanchoEscrituraPruebaDir([this](const fs::path &carpeta) {
    if (carpeta != proyectos_) return true;
    errno = ENOSPC;
    return false;
  });
  const fs::path otra = CarpetaPrueba() / "otra";
  fs::create_directories(otra);
  EligeDirProyectosSiSePide respuesta(otra);
  InicializaPrograma();
  PonGanchoEscrituraPruebaDir(nullptr);
  EXPECT_EQ(respuesta.Texto(), "El Directorio de Proyectos:\n\n\"" + proyectos_.string() +
                                   "\"\n\nno es válido porque no se puede escribir en él\n\nNo queda espacio "
                                   "libre en el disco.");
  EXPECT_EQ(std::string(ObtenDirProyectos()), otra.string());
}

// The user INI's SENNALIZACION key decides whether new projects design signage; the stand-in
// catalogue uses signage tables, so the new project's switch alone decides whether signage is on.
TEST_F(InicioPrograma, LaClaveSennalizacionDelIniDecideLaSennalizacionDeLosProyectosNuevos) {
  struct Caso {
    std::optional<std::string> valor; // nullopt: no key in the INI
    uint16_t activo;
  };
  const Caso casos[] = {
      {std::nullopt, 0}, {"SI", 1}, {"si", 1}, {"Si", 1}, {"NO", 0}, {"", 0}, {"SIEMPRE", 0},
  };
  PonDirProyectosIni();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.valor.value_or("(sin clave)"));
    // The case without the key comes first, on the INI this test started with.
    if (c.valor)
      ASSERT_TRUE(GestorFichConfig(ini_.c_str()).EscribeValor("QORVE", "SENNALIZACION", c.valor->c_str()));
    else
      ASSERT_FALSE(std::regex_search(LeeFichero(ini_), std::regex("(^|\n)SENNALIZACION=")));
    IniciaModulosPrograma();
    InicializaPrograma();
    EXPECT_EQ(ObtenGestorSennalizacion().ObtenSennalizacionDefecto(), c.activo);
    const Proyecto *p = ObtenProyecto();
    ASSERT_NE(p->sennalizacion, nullptr);
    EXPECT_EQ(p->sennalizacion->activo, c.activo);
    ASSERT_NE(p->catalogo, nullptr);
    EXPECT_EQ(p->catalogo->usaTablasSennalizacion, 1);
    EXPECT_EQ(ObtenGestorSennalizacion().HaySennalizacion(), c.activo == 1);
    FinalizaPrograma();
  }
}

// The boxes of this start that name the file.
std::vector<std::string> CajasQueNombran(const fs::path &fichero) {
  std::vector<std::string> textos;
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    if (c.texto.find(fichero.string()) != std::string::npos) textos.push_back(c.texto);
  return textos;
}

std::string AvisoFicheroAjustes(const fs::path &fichero, const std::string &problema) {
  return "El fichero de configuración:\n\n " + fichero.string() + "\n\n" + problema +
         "\n\nOrbel no encuentra en él su configuración (la carpeta de proyectos, el idioma, los catálogos).";
}

// A settings file that is a folder, a link to nothing or links in a loop gives empty settings: the
// start says which file and what is wrong with it, once, before the projects folder's question,
// and goes on. A link whose folder exists is mended by the start's own write, the link kept.
TEST_F(InicioPrograma, UnFicheroDeAjustesQueNoEsUnFicheroLoDiceConSuNombre) {
  const fs::path otro = ini_.parent_path() / "Otro.ini";
  const fs::path guardados = CarpetaPrueba() / "guardados" / "Orbel.ini";
  const fs::path sinCarpeta = CarpetaPrueba() / "no_existe" / "Orbel.ini";
  struct Caso {
    const char *nombre;
    std::function<void()> prepara;
    std::string problema;
  } casos[] = {
      {"carpeta", [&] { fs::create_directories(ini_ / "dentro"); }, "es una carpeta."},
      {"enlace a una carpeta que no existe", [&] { fs::create_symlink(sinCarpeta, ini_); },
       "es un enlace a:\n\n " + sinCarpeta.string() + "\n\nque no existe."},
      {"bucle de enlaces",
       [&] {
         fs::create_symlink(otro, ini_);
         fs::create_symlink(ini_, otro);
       },
       "es un enlace que no lleva a ningún fichero: sus enlaces forman un bucle."},
      {"enlace a un fichero que falta",
       [&] {
         fs::create_directories(guardados.parent_path());
         fs::create_symlink(guardados, ini_);
       },
       "es un enlace a:\n\n " + guardados.string() + "\n\nque no existe."},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(ini_);
    fs::remove(otro);
    c.prepara();
    LimpiaCajasMostradas();
    EligeDirProyectosSiSePide respuesta(proyectos_);
    IniciaModulosPrograma();
    InicializaPrograma();
    EXPECT_EQ(CajasQueNombran(ini_), std::vector<std::string>{AvisoFicheroAjustes(ini_, c.problema)});
    EXPECT_EQ(respuesta.Texto(), "El Directorio de Proyectos no está definido\ny es necesario definirlo.");
    FinalizaPrograma();
  }
  EXPECT_TRUE(fs::is_symlink(ini_));
  EXPECT_NE(LeeFichero(guardados).find("FICHEROCONFIG="), std::string::npos);
}

// A settings file the user may not write, when start-up has settings to keep: it says so once,
// naming the file and why, goes on, and the file stays as it was.
TEST_F(InicioPrograma, UnFicheroDeAjustesQueNoSePuedeEscribirSeDiceUnaVez) {
  PonDirProyectosIni();
  const std::string antes = LeeFichero(ini_);
  ASSERT_EQ(::chmod(ini_.c_str(), 0444), 0);
  {
    RespetaPermisos permisos;
    if (::faccessat(AT_FDCWD, ini_.c_str(), W_OK, AT_EACCESS) == 0) {
      ::chmod(ini_.c_str(), 0644);
      GTEST_SKIP() << "this process writes into read-only files";
    }
    InicializaPrograma();
  }
  ::chmod(ini_.c_str(), 0644);
  EXPECT_EQ(
      CajasQueNombran(ini_),
      std::vector<std::string>{"No se pudo guardar la configuración en el fichero:\n\n " + ini_.string() +
                               "\n\nNo hay permiso para leer o escribir en el fichero o la carpeta.\n\nLo "
                               "cambiado en la configuración vale solo "
                               "hasta cerrar Orbel."});
  EXPECT_EQ(LeeFichero(ini_), antes);
  EXPECT_EQ(std::string(ObtenDirProyectos()), proyectos_.string());
  ASSERT_NE(ObtenProyecto()->catalogo, nullptr);
}

// A copy of the designer data or of the report options killed before its rename leaves its
// temporary file beside the settings: the next start removes it.
TEST_F(InicioPrograma, ElArranqueBorraLosRestosDeCopiasCortadas) {
  PonDirProyectosIni();
  const fs::path usuario = ObtenCarpetaUsuario();
  const fs::path restos[] = {EscribeFicheroPrueba(usuario / "QORVE.CFG.0a1b2c3d.tmp", "FKLX"),
                             EscribeFicheroPrueba(usuario / "INFORME.CFG.9e8f7a6b.tmp", "FORM")};
  InicializaPrograma();
  for (const fs::path &r : restos) EXPECT_FALSE(fs::exists(r)) << r;
  EXPECT_TRUE(ObtenCajasMostradas().empty()) << ObtenCajasMostradas()[0].texto;
}

// A temporary folder whose name is in Latin-1 (a byte that is not UTF-8) is not written into the
// settings: start after start, the file stays UTF-8 and an accented projects folder stays valid.
TEST_F(InicioPrograma, UnaCarpetaTemporalEnLatin1NoEstropeaLosAjustes) {
  proyectos_ = CarpetaPrueba() / "documentos" / "Años ñandú";
  fs::create_directories(proyectos_);
  PonDirProyectosIni();
  const std::string tmpdir = LeeVariableEntorno("TMPDIR").value_or("");
  const fs::path latin1 = CarpetaPrueba() / "tempor\xe1l";
  fs::create_directories(latin1);
  setenv("TMPDIR", latin1.c_str(), 1);
  for (int arranque = 1; arranque <= 3; ++arranque) {
    SCOPED_TRACE(arranque);
    EligeDirProyectosSiSePide respuesta(proyectos_);
    IniciaModulosPrograma();
    InicializaPrograma();
    EXPECT_EQ(respuesta.Texto(), "");
    EXPECT_EQ(std::string(ObtenDirProyectos()), proyectos_.string());
    const std::string escrito = LeeFichero(ini_);
    EXPECT_TRUE(EsUtf8Valido(escrito)) << escrito;
    EXPECT_EQ(Clave("DIRTEMP"), "");
    EXPECT_EQ(Clave("FICHEROCONFIG"), ini_.string());
    FinalizaPrograma();
  }
  setenv("TMPDIR", tmpdir.c_str(), 1);
}

// A projects folder chosen in the dialog whose name holds a Latin-1 byte cannot be kept in the
// settings (they keep only UTF-8): the dialog says so, naming the folder as that code page reads it,
// and asks again; the next folder chosen is used and kept.
TEST_F(InicioPrograma, UnaCarpetaDeProyectosEnLatin1SeRechazaEnElDialogoDiciendoPorQue) {
  const fs::path latin1 = CarpetaPrueba() / "documentos" / "proyectos a\xf1o";
  fs::create_directories(latin1);
  ASSERT_TRUE(fs::is_directory(latin1));
  const fs::path elegidas[] = {latin1, proyectos_};
  size_t pedidas = 0;
  PonGanchoDialogo([&](const DialogoMostrado &) {
    RespuestaDialogo r;
    r.aceptado = true;
    r.ruta = elegidas[std::min<size_t>(pedidas++, 1)].string();
    return r;
  });
  std::string trasLatin1;
  bool sigueAbierto = false;
  RespondeDialogoDirProyectos respuesta([&](TFormDirProyNoValidoCambiar &d) {
    d.bitbtCambiarDirClick();
    trasLatin1 = d.lbTexto->text().toStdString();
    sigueAbierto = d.isVisible();
    d.bitbtCambiarDirClick();
  });
  InicializaPrograma();
  PonGanchoDialogo(nullptr);
  EXPECT_EQ(respuesta.Texto(), "El Directorio de Proyectos no está definido\ny es necesario definirlo.");
  EXPECT_EQ(pedidas, 2u);
  EXPECT_TRUE(sigueAbierto);
  const std::string nombreLeido = (CarpetaPrueba() / "documentos").string() + "/proyectos a\u00f1o";
  EXPECT_EQ(trasLatin1,
            "El Directorio de Proyectos:\n\n\"" + nombreLeido +
                "\"\n\nno es válido porque su nombre no se puede guardar en la configuración: tiene "
                "caracteres que no están en UTF-8.\n\nElija otro directorio o cambie el nombre de la "
                "carpeta.");
  EXPECT_EQ(std::string(ObtenDirProyectos()), proyectos_.string());
  FinalizaPrograma();
  EXPECT_EQ(Clave("DIRPROYECTOS"), proyectos_.string());
  EXPECT_TRUE(EsUtf8Valido(LeeFichero(ini_)));
}

// ---- Start-ups that end the process.

using InicioProgramaDeathTest = InicioPrograma;

// Start-up reads its settings once and writes them once, when they change: a first start (in a
// child process; the file written just before, so not yet settled) writes the six keys in one
// write; the next start finds them in place and writes nothing.
TEST_F(InicioProgramaDeathTest, ElArranqueLeeLosAjustesUnaVezYLosEscribeUnaVezSiCambian) {
  PonDirProyectosIni();
  VigilaFichero vigia(ini_);
  ASSERT_TRUE(vigia.Vigila());
  EXPECT_EXIT(
      {
        InicializaPrograma();
        FinalizaPrograma();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto [aperturas, escrituras] = vigia.Cuenta();
  EXPECT_LE(aperturas, 2); // its reading, and again to write onto the file as it is then
  EXPECT_EQ(escrituras, 1);
  EXPECT_EQ(Clave("PROGQORVE"), ObtenRutaPrograma().string());

  (void)vigia.Cuenta();
  InicializaPrograma();
  const auto [aperturasOtra, escriturasOtra] = vigia.Cuenta();
  EXPECT_LE(aperturasOtra, 1); // none when the reading this process kept still holds
  EXPECT_EQ(escriturasOtra, 0);
}

// The settings file written by another process (the previous run of the program, the catalogue
// program), just now.
void OtroProgramaEscribe(const fs::path &ini, const char *seccion, const char *clave, const char *valor) {
  const pid_t otro = fork();
  ASSERT_GE(otro, 0);
  if (otro == 0) _exit(EscribeValorPerfil(ini, seccion, clave, valor) ? 0 : 1);
  int estado = 0;
  ASSERT_EQ(waitpid(otro, &estado, 0), otro);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
}

// A start right after another program's last write (the file changed a moment before) reads its
// settings as seldom: once in the start-up batch and the main window's, and writes them at most
// once. Read again right after yet another write (the catalogue program's, say), the catalogues'
// entries come from one reading of the file (two when the first came within the clock's tick of
// that write), however many times they are read.
TEST_F(InicioProgramaDeathTest, UnArranqueJustoDespuesDeOtroLeeLosAjustesUnaVez) {
  PonDirProyectosIni();
  EXPECT_EXIT(
      {
        InicializaPrograma();
        FinalizaPrograma();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  struct Caso {
    const char *nombre;
    const char *idioma; // what the other program leaves in the file just before the start
  } casos[] = {{"nothing to write", "ES"}, {"a value to write back", "XX"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NO_FATAL_FAILURE(OtroProgramaEscribe(ini_, "QORVE", "IDIOMA", c.idioma));
    VigilaFichero vigia(ini_);
    ASSERT_TRUE(vigia.Vigila());
    IniciaModulosPrograma();
    InicializaPrograma();
    std::unique_ptr<TFormPrincipal> principal; // built as the program builds it
    EnLoteAjustes([&principal] { principal = std::make_unique<TFormPrincipal>(); });
    const auto [aperturas, escrituras] = vigia.Cuenta();
    EXPECT_LE(aperturas, 2);
    EXPECT_LE(escrituras, 1);
    EXPECT_EQ(Clave("IDIOMA"), "ES");

    ASSERT_NO_FATAL_FAILURE(OtroProgramaEscribe(ini_, "OTRO", "SALIDA", c.nombre));
    (void)vigia.Cuenta();
    // As the products panel and the catalogue link read them.
    for (int i = 0; i < 3; ++i) ListaDestruye(ObtenListaCatalogos());
    RefrescaEnlaceCatalogo(ObtenIniUsuario());
    EXPECT_LE(vigia.Cuenta().first, 2);
    principal.reset();
    FinalizaPrograma();
  }
}

TEST_F(InicioProgramaDeathTest, UnaSegundaInstanciaPitaLoDiceYSaleSinTocarNada) {
  PonDirProyectosIni();
  // Another process holds the instance lock.
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  const pid_t otra = fork();
  ASSERT_GE(otra, 0);
  if (otra == 0) {
    const char r = TomaBloqueoInstancia("MUTEX_ORBEL") == EstadoInstancia::OBTENIDA ? 's' : 'n';
    [[maybe_unused]] ssize_t n = write(tubo[1], &r, 1);
    pause();
    _exit(0);
  }
  char r = 0;
  ASSERT_EQ(read(tubo[0], &r, 1), 1);
  ASSERT_EQ(r, 's');
  // The running instance has stored its language, as every start does.
  ASSERT_TRUE(GestorFichConfig(ini_.c_str()).EscribeValor("QORVE", "IDIOMA", "ES"));
  const std::string iniAntes = LeeFichero(ini_);
  CajasAStderr();
  EXPECT_EXIT(InicializaPrograma(), ::testing::ExitedWithCode(0),
              "\\[aviso\\].*\\[caja\\] Módulo de Ejecución: Orbel ya está en ejecución");
  kill(otra, SIGKILL);
  waitpid(otra, nullptr, 0);
  close(tubo[0]);
  close(tubo[1]);
  EXPECT_EQ(LeeFichero(ini_), iniAntes);
  EXPECT_FALSE(fs::exists(trabajo_));
}

// No private folder can be had for the instance lock (another account planted the usual one and
// the user's cache folder cannot be made): the start says so and ends, rather than run unlocked
// beside a copy it cannot see.
TEST_F(InicioProgramaDeathTest, SinBloqueoDeInstanciaLoDiceYSaleSinTocarNada) {
  PonDirProyectosIni();
  // The language is stored before the lock is asked for, as every start does.
  ASSERT_TRUE(GestorFichConfig(ini_.c_str()).EscribeValor("QORVE", "IDIOMA", "ES"));
  const std::string iniAntes = LeeFichero(ini_);
  const fs::path tmp = CarpetaPrueba() / "tmp-plantada";
  fs::create_directories(tmp);
  fs::create_directories(CarpetaPrueba() / "ajena");
  const fs::path sitio = tmp / ("orbel-" + std::to_string(::getuid()));
  fs::create_directory_symlink(CarpetaPrueba() / "ajena", sitio);
  EscribeFicheroPrueba(CarpetaPrueba() / "no-es-carpeta", "x");
  setenv("TMPDIR", tmp.c_str(), 1);
  setenv("XDG_CACHE_HOME", (CarpetaPrueba() / "no-es-carpeta").c_str(), 1);
  CajasAStderr();
  EXPECT_EXIT(InicializaPrograma(), ::testing::ExitedWithCode(EXIT_FALLO_ARRANQUE),
              "\\[caja\\] Módulo de Ejecución: Orbel no puede comprobar si ya está en ejecución");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(LeeFichero(ini_), iniAntes);
  EXPECT_TRUE(fs::is_empty(CarpetaPrueba() / "ajena"));
}

TEST_F(InicioProgramaDeathTest, SinCarpetaDeProyectosCerrarOrbelSaleConCeroYBorraLaCarpetaDeTrabajo) {
  CajasAStderr();
  EXPECT_EXIT(
      {
        RespondeDialogoDirProyectos respuesta([](TFormDirProyNoValidoCambiar &d) { d.bitbtCerrar->click(); });
        InicializaPrograma();
      },
      ::testing::ExitedWithCode(0),
      "\\[dialogo\\] El Directorio de Proyectos no está definido\ny es necesario "
      "definirlo\\.\\|cerrar=1\\|cancelar=0");
  EXPECT_FALSE(fs::exists(trabajo_));
  // The keys were written before the folder was asked for.
  EXPECT_EQ(Clave("FICHEROCONFIG"), ini_.string());
}

TEST_F(InicioProgramaDeathTest, SinLaBaseDeDatosDeDatosSaleConErrorTrasElMensaje514) {
  PonDirProyectosIni();
  const fs::path programa = CarpetaPrueba() / "programa";
  fs::create_directories(programa / "DATOS");
  setenv("ORBEL_DIR_PROGRAMA", programa.c_str(), 1);
  CajasAStderr();
  EXPECT_EXIT(InicializaPrograma(), ::testing::ExitedWithCode(EXIT_FALLO_ARRANQUE),
              "\\[caja\\] ERROR: No existe la Base de Datos Access y es necesaria para la ejecución de "
              "Orbel\\.\\\\nDebe instalar de nuevo Orbel\\.");
  // The shutdown ran: nothing of the working folder is left.
  EXPECT_FALSE(fs::exists(trabajo_));
}

TEST_F(InicioProgramaDeathTest, OtraArquitecturaSeRechazaNombrandolaAntesDeEscribirNada) {
  PonDirProyectosIni();
  CajasAStderr();
  const struct {
    const char *maquina;
    const char *nombre;
  } casos[] = {{"riscv64", "riscv64"}, {"", "Módulo de Ejecución"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.maquina);
    PonArquitecturaNativaPrueba(std::string(c.maquina));
    EXPECT_EXIT(InicializaPrograma(), ::testing::ExitedWithCode(EXIT_FALLO_ARRANQUE),
                std::string("\\[caja\\] Módulo de Ejecución: La arquitectura del sistema detectada \"") +
                    c.nombre +
                    "\" no es válida\\.\\\\nPresenta errores de emulación que provocan el cálculo incorrecto "
                    "de ORBEL\\.");
    EXPECT_EQ(Clave("PROGQORVE"), "");
    EXPECT_FALSE(fs::exists(trabajo_));
  }
}

TEST(CompruebaArquitectura, SeAceptaLaMaquinaParaLaQueSeCompilo) {
  const struct {
    const char *nativa, *programa;
    bool aceptada;
  } casos[] = {
      {"x86_64", "x86_64", true}, {"amd64", "x86_64", true},    {"aarch64", "aarch64", true},
      {"arm64", "aarch64", true}, {"riscv64", "riscv64", true}, {"x86_64", "i686", true},
      {"aarch64", "arm", true},   {"aarch64", "x86_64", false}, {"x86_64", "aarch64", false},
      {"i686", "x86_64", false},  {"riscv64", "x86_64", false}, {"", "x86_64", false},
      {"x86_64", "", false},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.nativa) + " / " + c.programa);
    EXPECT_EQ(EsArquitecturaAceptada(c.nativa, c.programa), c.aceptada);
  }
  EXPECT_EQ(NombreArquitecturaMostrado("x86_64"), "AMD64");
  EXPECT_EQ(NombreArquitecturaMostrado("i586"), "IA32/AMD32");
  EXPECT_EQ(NombreArquitecturaMostrado("aarch64"), "ARM64");
  EXPECT_EQ(NombreArquitecturaMostrado("armv7l"), "ARM");
  EXPECT_EQ(NombreArquitecturaMostrado("riscv64"), "riscv64");
  EXPECT_EQ(NombreArquitecturaMostrado(""), "Módulo de Ejecución");
  // This build accepts the machine it runs on.
  EXPECT_TRUE(EsArquitecturaAceptada(ObtenNombreArquitecturaNativa(), ObtenNombreArquitecturaPrograma()));
}

// The platform list the program gives Qt: three X11 tries only where nothing chose the platform; a
// -platform the user typed wins over it.
TEST(PlataformaQt, TresIntentosX11SoloSiNadieEligioLaPlataforma) {
  const std::string x11 = "xcb;xcb;xcb";
  const struct {
    std::vector<std::string> argumentos;
    const char *qpa, *sesion, *display, *wayland;
    std::string lista;
  } casos[] = {
      {{"orbel"}, nullptr, "x11", ":0", nullptr, x11},
      {{"orbel"}, "", nullptr, ":0", "", x11},
      {{"orbel", "-platform", "offscreen"}, nullptr, "x11", ":0", nullptr, ""},
      {{"orbel", "--platform", "wayland"}, nullptr, "x11", ":0", nullptr, ""},
      {{"orbel", "-display", ":1"}, nullptr, "x11", ":0", nullptr, x11},
      {{"-platform"}, nullptr, "x11", ":0", nullptr, x11}, // argument 0 is the program's name
      {{"orbel"}, "offscreen", "x11", ":0", nullptr, ""},
      {{"orbel"}, nullptr, "x11", nullptr, nullptr, ""},
      {{"orbel"}, nullptr, "x11", "", nullptr, ""},
      {{"orbel"}, nullptr, "wayland", ":0", nullptr, ""},
      {{"orbel"}, nullptr, nullptr, ":0", "wayland-0", ""},
  };
  for (const auto &c : casos) {
    std::string traza;
    for (const auto &a : c.argumentos) traza += a + " ";
    SCOPED_TRACE(traza + "| " + (c.qpa ? c.qpa : "-") + " " + (c.sesion ? c.sesion : "-") + " " +
                 (c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-"));
    EXPECT_EQ(PlataformaQtPorDefecto(c.argumentos, c.qpa, c.sesion, c.display, c.wayland), c.lista);
  }
}
