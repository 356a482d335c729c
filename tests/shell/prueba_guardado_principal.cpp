// Saving over the started program when the machine works against it: a cleaner of temporary
// files that empties or deletes the working folder or the private temporary folder, another
// account that replaces that folder, a folder name typed that climbs out of the folder chosen.
// The real project database, real folders and real plan files throughout.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano.h"
#include "core/proyecto.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/comprueba_dir_escribible.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/observaciones.h"
#include "core/plano_actual.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/utilidades_ficheros.h"
#include "core/recinto_formas.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_info_plano.h"
#include "planeditor/frame_lst_planos.h"
#include "platform/dialogos_fichero.h"
#include "platform/error_base_datos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// A file's bytes as a short mark that tells two contents apart (and prints readably).
std::string Huella(const std::string &bytes) {
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry under a folder, with the bytes of each file: what a user would find there.
std::map<std::string, std::string> ContenidoCarpeta(const fs::path &carpeta) {
  std::map<std::string, std::string> r;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), carpeta).string();
    r[rel] = it->is_regular_file() && !it->is_symlink() ? Huella(LeeFicheroPrueba(it->path())) : "(carpeta)";
  }
  return r;
}

class GuardadoPrincipal : public ProyectosPrincipalPrueba {
protected:
  // A plan made through the list's "Nuevo" and the plan record dialog.
  void NuevoPlano(const std::string &nombre, const std::string &fichero) {
    AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
      d.edNombre->setText(QString::fromStdString(nombre));
      d.edFichero->setText(QString::fromStdString(fichero));
      d.bitbtAceptarClick();
    });
    v().frameLstPlanos1->bitbtNuevo->click();
  }
  // The project "Obra" with two plans, saved through Save as into {projects}/obra.
  fs::path ObraConDosPlanos() {
    NuevoPlano("Sotano", "01Sotano.pln");
    NuevoPlano("Planta 1", "02Planta 1.pln");
    ObtenProyecto()->nombre = "Obra";
    EligeEnCarpetas(proyectos_, "obra");
    EXPECT_TRUE(v().GuardarcomoProClick());
    const fs::path obra = proyectos_ / "obra";
    EXPECT_TRUE(fs::exists(obra / "01Sotano.pln"));
    EXPECT_TRUE(fs::exists(obra / "02Planta 1.pln"));
    return obra;
  }
  // The folder chooser answers once with that folder and that typed name, then is cancelled.
  static void EligeEnCarpetas(const fs::path &carpeta, const std::string &nombre) {
    auto respondido = std::make_shared<bool>(false);
    PonGanchoDialogo([carpeta, nombre, respondido](const DialogoMostrado &) {
      if (*respondido) return RespuestaDialogo{};
      *respondido = true;
      return RespuestaDialogo{true, carpeta.string(), nombre};
    });
  }
  static bool HuboCajaQueEmpieza(const std::string &inicio) {
    for (const std::string &t : TextosCajas())
      if (t.rfind(inicio, 0) == 0) return true;
    return false;
  }
  static fs::path Trabajo() { return ObtenDirTrabajo(); }
};

} // namespace

// A cleaner of temporary files removed the plan files of the working folder, or the whole folder,
// of a project left open: Save does not write the project without its plans over the saved one; it
// names what is missing, or says that the working folder is gone, and the saved project stays as
// it was.
TEST_F(GuardadoPrincipal, GuardarSinLosPlanosDeLaCarpetaDeTrabajoNoTocaElProyectoGuardado) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const auto guardado = ContenidoCarpeta(obra);

  // The plan files go; the current plan is in memory and is written again by the save.
  for (const char *fichero : {"01Sotano.pln", "02Planta 1.pln"}) fs::remove(Trabajo() / fichero);
  ObtenProyecto()->descripcion = "cambiada";
  LimpiaCajasMostradas();
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_TRUE(HuboCajaQueEmpieza("Faltan en la carpeta de trabajo los planos:\n Sotano (01Sotano.pln)\n"))
      << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ContenidoCarpeta(obra), guardado);

  // The whole working folder goes: the program's own words, and nothing else.
  fs::remove_all(Trabajo());
  LimpiaCajasMostradas();
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{
                "Ha desaparecido la carpeta de trabajo del proyecto:\n\n " + Trabajo().string() +
                "\n\n(puede haberla borrado un programa que limpia los archivos temporales).\n\n"
                "No se puede guardar el proyecto. El proyecto guardado se conserva como estaba."});
  EXPECT_EQ(ContenidoCarpeta(obra), guardado);
}

// Save as with a typed name that is not a project folder of its own inside the folder chosen:
// nothing is made, asked or moved; the name is refused and the chooser comes back.
TEST_F(GuardadoPrincipal, GuardarComoConUnNombreQueSaleDeLaCarpetaElegidaSeRechaza) {
  const fs::path documentos = proyectos_.parent_path();
  EscribeFicheroPrueba(documentos / "carta.txt", "querida Ana");
  EscribeFicheroPrueba(proyectos_ / "notas.txt", "sueltas");
  fs::create_directories(proyectos_ / "Otra");
  ObtenProyecto()->nombre = "Obra";
  for (const char *nombre : {"..", ".", "", ".Obra", "Obra.anterior", "Obra.guardando", "a/b", "../Obra",
                             "DISTLUM", "TEMPAB12CD3"}) {
    SCOPED_TRACE(std::string("\"") + nombre + "\"");
    const auto antes = ContenidoCarpeta(documentos);
    LimpiaCajasMostradas();
    LimpiaDialogosMostrados();
    EligeEnCarpetas(proyectos_, nombre);
    EXPECT_FALSE(v().GuardarcomoProClick());
    const std::vector<std::string> cajas = TextosCajas();
    ASSERT_EQ(cajas.size(), 1u) << ::testing::PrintToString(cajas);
    EXPECT_EQ(cajas[0],
              "El nombre:\n\n\"" + std::string(nombre) +
                  "\"\n\nno vale para la carpeta de un proyecto: no puede estar vacío, ser \".\" ni "
                  "\"..\", llevar barras ni ser un nombre reservado.\n\n" +
                  TextoNombresReservadosProyecto());
    EXPECT_EQ(ObtenDialogosMostrados().size(), 2u); // the chooser again, then cancelled
    EXPECT_EQ(ContenidoCarpeta(documentos), antes);
    EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  }
  // A good name still saves, beside what was there.
  EligeEnCarpetas(proyectos_, "Obra");
  EXPECT_TRUE(v().GuardarcomoProClick());
  EXPECT_TRUE(fs::exists(proyectos_ / "Obra" / "PROY.DAT"));
  EXPECT_EQ(LeeFicheroPrueba(proyectos_ / "notas.txt"), "sueltas");
  EXPECT_EQ(LeeFicheroPrueba(documentos / "carta.txt"), "querida Ana");
}

// The private temporary folder deleted while the program runs (a second start then makes a new
// empty project there), or moved away by another account with a link to its own folder put in its
// place: the program writes nothing there, Save says why, and the saved project and the other
// folder stay as they were.
TEST_F(GuardadoPrincipal, UnaCarpetaTemporalBorradaOSustituidaNoSeEscribeNiSeGuardaEncima) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const auto guardado = ContenidoCarpeta(obra);
  const fs::path temporal = ObtenDirTemporal();
  const fs::path vecina = CarpetaPrueba() / "vecina";
  for (const bool sustituida : {false, true}) {
    SCOPED_TRACE(sustituida ? "replaced by a link" : "deleted, a new project made there");
    if (sustituida) {
      fs::rename(temporal, CarpetaPrueba() / "apartada");
      fs::create_directories(vecina / "PROYTMP");
      EscribeFicheroPrueba(vecina / "PROYTMP" / "informe.doc", "de la vecina");
      fs::create_directory_symlink(vecina, temporal);
    } else {
      fs::remove_all(temporal);
      fs::create_directories(Trabajo());
      // Written by the other start: this program's own writers refuse the folder now.
      Proyecto vacio;
      ASSERT_EQ(GuardaProyecto(CarpetaPrueba() / "PROY.DAT", &vacio), GUARDA_PROYECTO_OK);
      LiberaContenidoProyecto(&vacio);
      fs::copy_file(CarpetaPrueba() / "PROY.DAT", Trabajo() / "PROY.DAT");
    }
    const auto otra = ContenidoCarpeta(sustituida ? vecina : temporal);
    ObtenProyecto()->descripcion = "cambiada";
    EXPECT_EQ(MarcaPlanoModificado(), GUARDA_PLANO_NO_SE_CREA);
    LimpiaCajasMostradas();
    EXPECT_FALSE(v().GuardarProClick());
    ASSERT_EQ(TextosCajas().size(), 1u) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas()[0].rfind("La carpeta temporal de Orbel:\n\n " + temporal.string() +
                                         "\n\nya no es la que Orbel usaba al empezar",
                                     0),
              0u)
        << TextosCajas()[0];
    EXPECT_EQ(ContenidoCarpeta(obra), guardado);
    EXPECT_EQ(ContenidoCarpeta(sustituida ? vecina : temporal), otra);
    // Nor does a new project or the opening of one empty it; the box says why.
    ObtenProyecto()->modificado = 0;
    ObtenPlanoActual()->modificado = 0;
    for (const bool abre : {false, true}) {
      LimpiaCajasMostradas();
      // Should the project list come up, it is cancelled rather than left waiting.
      QTimer cancela;
      cancela.setSingleShot(true);
      QObject::connect(&cancela, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
      });
      cancela.start(200);
      if (abre)
        v().AbrirProClick();
      else
        v().NuevoProClick();
      EXPECT_EQ(TextosCajas().size(), 1u) << ::testing::PrintToString(TextosCajas());
      EXPECT_EQ(ContenidoCarpeta(sustituida ? vecina : temporal), otra) << (abre ? "Abrir" : "Nuevo");
      EXPECT_EQ(ObtenProyecto()->nombre, "Obra");
    }
  }
  // Leaving writes nothing there either.
  ObtenProyecto()->modificado = 0;
  ObtenPlanoActual()->modificado = 0;
  const auto otra = ContenidoCarpeta(vecina);
  ventana_.reset();
  FinalizaPrograma();
  EXPECT_EQ(ContenidoCarpeta(vecina), otra);
}

namespace {

// The bytes of every plan file of a folder (any file the plan reader takes for a plan), by name.
std::map<std::string, std::string> PlanosDe(const fs::path &carpeta) {
  std::map<std::string, std::string> r;
  Lista *planos = ListaCabecerasPlanoDirectorio(carpeta);
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(planos))
    r[c->nombreFichero] = LeeFicheroPrueba(carpeta / c->nombreFichero);
  ListaDestruye(planos);
  return r;
}

// The name of each plan of the open project, read from its file as the plan list opens it.
std::map<std::string, std::string> NombresPlanosAbiertos() {
  std::map<std::string, std::string> r;
  std::vector<std::string> ficheros;
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(ObtenProyecto()->planos))
    ficheros.push_back(c->nombreFichero);
  for (const std::string &f : ficheros)
    r[f] = CambiaPlanoActual(f.c_str()) == CAMBIA_PLANO_OK ? ObtenPlanoActual()->nombre : "(no se lee)";
  return r;
}

} // namespace

// The plan record dialog's "Fichero" refuses, with its bad-name box, every name the project
// folder, its database and the save keep for themselves, in any letter case, whether the plan is
// made, modified or duplicated; the field keeps the focus and nothing is written.
TEST_F(GuardadoPrincipal, ElFicheroDeUnPlanoNoTomaUnNombreQueElProyectoGuardaParaSi) {
  NuevoPlano("Sotano", "01Sotano.pln");
  ASSERT_TRUE(fs::exists(Trabajo() / "01Sotano.pln"));
  const auto antes = ContenidoCarpeta(Trabajo());
  const char *reservados[] = {".copia-completa",
                              "proyecto.mdb-journal",
                              "Proyecto.mdb-WAL",
                              "proyecto.mdb-shm",
                              "PROY.DAT",
                              "proy.dat",
                              "PLANO.TMP",
                              "proyecto.mdb",
                              "DISTLUM",
                              "pictogramas",
                              "TEMPAB12CD3",
                              "Obra.guardando",
                              "x.anterior.conservada-2",
                              ".oculto.pln"};
  for (QPushButton *boton : {v().frameLstPlanos1->bitbtNuevo, v().frameLstPlanos1->bitbtModificar,
                             v().frameLstPlanos1->bitbtDuplicar}) {
    SCOPED_TRACE(boton->objectName().toStdString());
    bool visto = false;
    AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
      visto = true;
      d.edNombre->setText(QStringLiteral("Planta 1"));
      for (const char *nombre : reservados) {
        SCOPED_TRACE(nombre);
        d.edFichero->setText(QString::fromUtf8(nombre));
        LimpiaCajasMostradas();
        d.bitbtAceptarClick();
        EXPECT_EQ(TextosCajas(),
                  std::vector<std::string>{"El nombre del fichero:\n\n\"" + std::string(nombre) +
                                           "\"\n\nno vale para un plano: es un nombre reservado.\n\n" +
                                           TextoNombresReservadosProyecto()});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.edFichero->selectedText().toStdString(), nombre);
      }
      d.bitbtCancelarClick();
    });
    v().frameLstPlanos1->PonFilaActual(0);
    boton->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(ContenidoCarpeta(Trabajo()), antes);
  }
  // A name that only looks like one of them is a plan's.
  NuevoPlano("Planta 1", "proyecto.mdb-journal.pln");
  EXPECT_TRUE(fs::exists(Trabajo() / "proyecto.mdb-journal.pln"));
}

// A project saved by a version that let such names through (its plans under "proyecto.mdb-journal",
// which the database engine would take for its journal and delete, and "PLANO.TMP") opens with
// every plan, named in a box as renamed, and saves and opens again whole.
TEST_F(GuardadoPrincipal, UnProyectoConPlanosDeNombreReservadoSeAbreYSeGuardaSinPerderlos) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  fs::rename(obra / "01Sotano.pln", obra / "PLANO.TMP");
  fs::rename(obra / "02Planta 1.pln", obra / "proyecto.mdb-journal");
  const std::string sotano = LeeFicheroPrueba(obra / "PLANO.TMP");
  const std::string planta = LeeFicheroPrueba(obra / "proyecto.mdb-journal");

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  ASSERT_FALSE(TextosCajas().empty());
  EXPECT_EQ(TextosCajas()[0],
            "Estos ficheros de planos tenían un nombre que Orbel reserva para sí mismo y se han "
            "renombrado:\n\n PLANO.TMP  →  PLANO.TMP.pln\n proyecto.mdb-journal  →  "
            "proyecto.mdb-journal.pln\n\nAl guardar el proyecto se guardarán con su nombre nuevo.")
      << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas().size(), 1u) << ::testing::PrintToString(TextosCajas());
  const std::map<std::string, std::string> nombres = {{"PLANO.TMP.pln", "Sotano"},
                                                      {"proyecto.mdb-journal.pln", "Planta 1"}};
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);
  // Nothing of the plans' content was lost on the way: each still holds its products and outline
  // as read (the plan reader agrees with what was saved).
  Plano leido;
  ASSERT_EQ(CargaPlano(&leido, Trabajo() / "proyecto.mdb-journal.pln"), CARGA_PLANO_OK);
  EXPECT_EQ(leido.nombre, "Planta 1");
  LiberaContenidoPlano(&leido);
  EXPECT_FALSE(planta.empty());
  EXPECT_FALSE(sotano.empty());

  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  const auto guardados = PlanosDe(obra);
  EXPECT_EQ(guardados.size(), 2u);
  EXPECT_TRUE(guardados.count("PLANO.TMP.pln") && guardados.count("proyecto.mdb-journal.pln"))
      << ::testing::PrintToString(ContenidoCarpeta(obra));
  EXPECT_FALSE(fs::exists(obra / "PLANO.TMP"));
  EXPECT_FALSE(fs::exists(obra / "proyecto.mdb-journal"));

  // Opened again: no box, every plan there byte for byte as saved.
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_TRUE(PlanosDe(Trabajo()) == guardados);
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);
}

namespace {

// A file system of `bytes` mounted on the folder for the life of the object, when this process
// may mount one (as root); else nothing is mounted.
class DiscoPequenno {
public:
  DiscoPequenno(const fs::path &carpeta, size_t bytes) : carpeta_(carpeta) {
    fs::create_directories(carpeta);
    montado_ = ::mount("tmpfs", carpeta.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~DiscoPequenno() {
    if (montado_) ::umount2(carpeta_.c_str(), MNT_DETACH);
  }
  bool Montado() const { return montado_; }

private:
  fs::path carpeta_;
  bool montado_ = false;
};

} // namespace

// A save that fails says why, in the system's terms, and leaves nothing behind: a disk that fills
// up during the copy (a small disk of its own where the process may mount one, else the copy's
// writes failing as a full disk fails them) and a folder name that is valid but too long for the
// hidden copy the save makes beside it.
TEST_F(GuardadoPrincipal, UnGuardadoQueFallaDiceElMotivoYNoDejaNada) {
  NuevoPlano("Sotano", "01Sotano.pln");
  ObtenProyecto()->nombre = "Obra";
  const std::string prefijo = "No se pudo salvar correctamente\n\n";

  // A name of 250 characters: the folder chooser makes its folder, the save's copy cannot be.
  {
    const std::string largo(250, 'n');
    const auto antes = ContenidoCarpeta(proyectos_);
    LimpiaCajasMostradas();
    EligeEnCarpetas(proyectos_, largo);
    EXPECT_FALSE(v().GuardarcomoProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                                 prefijo + "Un nombre es demasiado largo para el sistema de archivos.\n\n"
                                           "El guardado hace su copia junto a la carpeta del proyecto, con "
                                           "un nombre once caracteres más largo: acorte el nombre de la "
                                           "carpeta."});
    EXPECT_EQ(ContenidoCarpeta(proyectos_), antes);
  }

  // A full disk.
  const fs::path lleno = CarpetaPrueba() / "disco-lleno";
  DiscoPequenno disco(lleno, 48 * 1024);
  if (!disco.Montado()) {
    // Not allowed to mount here: every write of the copy fails as on a full disk.
    PonGanchoCopiaFichero([](OperacionCopia operacion, size_t) {
      if (operacion == OperacionCopia::LECTURA) return true;
      errno = ENOSPC;
      return false;
    });
  }
  SCOPED_TRACE(disco.Montado() ? "a small disk of its own" : "the copy's writes failing");
  if (disco.Montado()) {
    ASSERT_GT(fs::file_size(Trabajo() / "proyecto.mdb"), 48u * 1024u);
  }
  const auto antes = ContenidoCarpeta(lleno);
  LimpiaCajasMostradas();
  EligeEnCarpetas(lleno, "Obra");
  EXPECT_FALSE(v().GuardarcomoProClick());
  PonGanchoCopiaFichero(nullptr);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{prefijo + "No queda espacio libre en el disco."});
  EXPECT_EQ(ContenidoCarpeta(lleno), antes);
}

// The private temporary folder deleted (a second start made a new one there, with its exchange
// database), or moved away by another account with a link to its own folder put in its place:
// the plan dialog (new, modify, duplicate) and the data module write nothing there. The dialog
// says why, as the saves do; a write of the data module to the exchange database is refused, and
// opening it again says why; the saved project and the other folder stay as they were.
TEST_F(GuardadoPrincipal, ElDialogoDePlanosYLaBaseDeDatosNoEscribenEnUnaCarpetaTemporalSustituida) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const auto guardado = ContenidoCarpeta(obra);
  const fs::path temporal = ObtenDirTemporal();
  ASSERT_EQ(fs::path(ModuloDatosOLEDB->ObtenRutaBaseDatos()), temporal / "proyecto.mdb");
  const std::string base = LeeFicheroPrueba(temporal / "proyecto.mdb");
  const fs::path vecina = CarpetaPrueba() / "vecina";
  const std::string aviso =
      "La carpeta temporal de Orbel:\n\n " + temporal.string() + "\n\nya no es la que Orbel usaba al empezar";
  // A failed write to the exchange database is told as such while the folder is the program's own.
  EXPECT_EQ(TextoFalloBaseDatosTemporal(temporal.string()),
            "No se pudo modificar la Base de Datos:\n\n" + temporal.string() + "\\proyecto.mdb");
  for (const bool sustituida : {false, true}) {
    SCOPED_TRACE(sustituida ? "replaced by a link" : "deleted, made again by a new start");
    const fs::path otra = sustituida ? vecina : temporal;
    if (sustituida) {
      fs::rename(temporal, CarpetaPrueba() / "apartada");
      fs::create_directories(vecina);
      fs::create_directory_symlink(vecina, temporal);
    } else {
      fs::remove_all(temporal);
    }
    // What a program starting there would have made: the exchange database and its working copy.
    EscribeFicheroPrueba(otra / "proyecto.mdb", base);
    EscribeFicheroPrueba(otra / "PROYTMP" / "proyecto.mdb", base);
    const auto antes = ContenidoCarpeta(otra);

    for (QPushButton *boton : {v().frameLstPlanos1->bitbtNuevo, v().frameLstPlanos1->bitbtModificar,
                               v().frameLstPlanos1->bitbtDuplicar}) {
      SCOPED_TRACE(boton->objectName().toStdString());
      LimpiaCajasMostradas();
      bool abierto = false;
      AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
        abierto = true;
        d.edNombre->setText(QStringLiteral("Planta 2"));
        d.edFichero->setText(QStringLiteral("03Planta 2.pln"));
        d.bitbtAceptarClick();
      });
      boton->click();
      EXPECT_TRUE(abierto);
      ASSERT_EQ(TextosCajas().size(), 1u) << ::testing::PrintToString(TextosCajas());
      EXPECT_EQ(TextosCajas()[0].rfind(aviso, 0), 0u) << TextosCajas()[0];
      EXPECT_EQ(ContenidoCarpeta(otra), antes);
    }

    // The data module's connection, still open on the database it had, writes nothing more.
    try {
      ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PLANOS");
      ADD_FAILURE() << "the statement ran";
    } catch (const ErrorBaseDatos &e) {
      EXPECT_EQ(e.ObtenCodigo(), kErrorBaseDatosCarpetaSustituida) << e.what();
    }
    // Opened again, it opens nothing there, and says why.
    ModuloDatosOLEDB->DesconectaMDB();
    LimpiaCajasMostradas();
    EXPECT_FALSE(ModuloDatosOLEDB->ConectaMDB());
    ASSERT_EQ(TextosCajas().size(), 1u) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas()[0].rfind(aviso, 0), 0u) << TextosCajas()[0];
    // What the other commands say when a write of theirs to it fails.
    EXPECT_EQ(TextoFalloBaseDatosTemporal(temporal.string()), TextosCajas()[0]);
    EXPECT_EQ(ContenidoCarpeta(otra), antes);
    EXPECT_EQ(ContenidoCarpeta(obra), guardado);
  }
  // Leaving deletes nothing there either: the exchange database there is not the program's.
  ObtenProyecto()->modificado = 0;
  ObtenPlanoActual()->modificado = 0;
  const auto antes = ContenidoCarpeta(vecina);
  ventana_.reset();
  FinalizaPrograma();
  EXPECT_EQ(ContenidoCarpeta(vecina), antes);
}

// A plan that already reaches beyond the largest measure a plan file holds (a wall planted far
// away, the view fitted to the whole plan): Save does not write it, and says which measure and the
// limit; with the view brought back, it saves.
TEST_F(GuardadoPrincipal, UnPlanoMasAllaDelLimiteDiceAlGuardarPorQueNoSeGuarda) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(CambiaPlanoActual("02Planta 1.pln"), CAMBIA_PLANO_OK);
  ASSERT_TRUE(v().GuardarProClick());
  const auto guardado = ContenidoCarpeta(obra);
  Plano *plano = ObtenPlanoActual();
  const VistaPlano vista = ObtenVistaPlano(plano);
  ListaAnnade(plano->recintos, CreaRecintoPorPuntos(RECINTO_PARED, {{3e15, 0}, {3e15, 4}}, false));
  double ventana[4];
  CalculaVentanaElementosConMargen(plano, ventana); // "fit to plan"
  PonVentanaPlano(plano, ventana);
  ActualizaPixelesPlano(plano);
  plano->modificado = 1;
  LimpiaCajasMostradas();
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{
                "No se pudo salvar el plano correctamente\n\nLa vista del plano vale 3e+15, más allá "
                "de 1e+15 m, la mayor medida que guarda un plano: el plano no se ha escrito, y su "
                "fichero guarda la última versión que se puede abrir.\n\nAcerque la vista a una "
                "parte del plano y vuelva a guardar."});
  EXPECT_EQ(ContenidoCarpeta(obra), guardado);

  PonVistaPlano(plano, vista);
  ActualizaPixelesPlano(plano);
  LimpiaCajasMostradas();
  EXPECT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_NE(ContenidoCarpeta(obra), guardado);
}

namespace {

// The identifier of the open project's plan kept in that file.
std::string IdPlano(const std::string &fichero) {
  for (CabeceraPlano *c : Elementos<CabeceraPlano>(ObtenProyecto()->planos))
    if (c->nombreFichero == fichero) return std::string(c->identificador, strnlen(c->identificador, kTamIdentificador));
  return {};
}

// The entries of `todo` whose names are among `nombres`.
std::map<std::string, std::string> Solo(const std::map<std::string, std::string> &todo,
                                        std::initializer_list<const char *> nombres) {
  std::map<std::string, std::string> r;
  for (const char *n : nombres)
    if (todo.count(n)) r[n] = todo.at(n);
  return r;
}

} // namespace

// A designer keeps the job's papers with the project: what they put into the project folder while
// it is open (a letter, a PDF, the printed report and its annex, hidden notes, a link, a subfolder)
// stays through every save and opening, as they left it there, byte for byte; a file of theirs
// changed or deleted while the project is open stays changed or deleted. A file of theirs under the
// name of one the program writes (here the observations) is kept beside the program's under a name
// of its own, and a box says so once. A plan deleted in the program still goes.
TEST_F(GuardadoPrincipal, LosFicherosDelUsuarioEnLaCarpetaDelProyectoNoSePierdenAlGuardar) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "carta.odt", std::string("PK\x03\x04 carta al cliente\0\xff", 24));
  EscribeFicheroPrueba(obra / "plano firmado.pdf", "%PDF-1.4 firmado");
  EscribeFicheroPrueba(obra / "Obra.rtf", "{\\rtf1 Informe}");
  EscribeFicheroPrueba(obra / "Obra - Fichas Técnicas.rtf", "{\\rtf1 Fichas}");
  EscribeFicheroPrueba(obra / ".notas.txt", "llamar al arquitecto");
  EscribeFicheroPrueba(obra / "Fotos" / "fachada.jpg", "JFIF fachada");
  fs::create_symlink("carta.odt", obra / "carta actual");
  EscribeFicheroPrueba(obra / "OBSERVACIONES.TXT", "mis observaciones");
  ASSERT_TRUE(GuardaObservaciones(Trabajo(), "las del informe"));
  ASSERT_EQ(BorraPlanoProyecto(IdPlano("02Planta 1.pln").c_str()), BORRA_PLANO_OK);
  const std::initializer_list<const char *> delUsuario = {
      "carta.odt", "plano firmado.pdf", "Obra.rtf", "Obra - Fichas Técnicas.rtf", ".notas.txt", "Fotos/fachada.jpg"};
  const auto suyos = Solo(ContenidoCarpeta(obra), delUsuario);
  ASSERT_EQ(suyos.size(), 6u);

  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{"La carpeta del proyecto:\n\n " + obra.string() +
                                     "\n\ntenía ficheros con el nombre de otros del proyecto. Se conservan los "
                                     "dos; los de la carpeta, con otro nombre:\n\n OBSERVACIONES.TXT  →  "
                                     "OBSERVACIONES (2).TXT"});
  EXPECT_EQ(Solo(ContenidoCarpeta(obra), delUsuario), suyos);
  EXPECT_EQ(fs::read_symlink(obra / "carta actual"), "carta.odt");
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES.TXT"), "las del informe");
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES (2).TXT"), "mis observaciones");
  EXPECT_FALSE(fs::exists(obra / "02Planta 1.pln"));
  EXPECT_TRUE(fs::exists(obra / "01Sotano.pln"));
  EXPECT_FALSE(fs::exists(obra / ".copia-completa.pln"));

  // Saved again: the same, and nothing said.
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(Solo(ContenidoCarpeta(obra), delUsuario), suyos);
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES (2).TXT"), "mis observaciones");

  // Opened again: only the project's files come into the working folder; while it is open the
  // designer changes the letter and deletes the PDF, and the save keeps both as they did.
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(Trabajo() / "carta.odt"));
  EXPECT_TRUE(PlanosDe(Trabajo()) == PlanosDe(obra));
  EXPECT_EQ(LeeObservaciones(Trabajo()).value_or(""), "las del informe");
  EscribeFicheroPrueba(obra / "carta.odt", "carta corregida");
  fs::remove(obra / "plano firmado.pdf");
  ObtenProyecto()->modificado = 1;
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(LeeFicheroPrueba(obra / "carta.odt"), "carta corregida");
  EXPECT_FALSE(fs::exists(obra / "plano firmado.pdf"));
  auto esperados = suyos;
  esperados.erase("plano firmado.pdf");
  esperados["carta.odt"] = Huella("carta corregida");
  EXPECT_EQ(Solo(ContenidoCarpeta(obra), delUsuario), esperados);
  EXPECT_TRUE(PlanosDe(obra) == PlanosDe(Trabajo()));

  // Another user opens the folder as it is now: the project whole, the papers beside it.
  const fs::path otro = CarpetaPrueba() / "otro usuario" / "obra";
  fs::create_directories(otro.parent_path());
  fs::copy(obra, otro, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  PonDirUltimoProyecto(otro.parent_path().c_str());
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(NombresPlanosAbiertos(), (std::map<std::string, std::string>{{"01Sotano.pln", "Sotano"}}));
  EXPECT_EQ(ContenidoCarpeta(otro), ContenidoCarpeta(obra));
}

// A plan file whose name begins with a dot (a project of another system, or made before names were
// checked): the opening brings it in under a name a plan may have, says so, and the plan and what
// is placed on it stay; the save keeps it under that name, and it opens again whole.
TEST_F(GuardadoPrincipal, UnPlanoDeNombreOcultoSeAbreRenombradoYSeGuarda) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  fs::rename(obra / "02Planta 1.pln", obra / ".plano");
  fs::rename(obra / "01Sotano.pln", obra / ".Planta baja");
  EscribeFicheroPrueba(obra / "plano.pln.txt", "no es un plano");

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                               "Estos ficheros de planos tenían un nombre que Orbel reserva para sí mismo y se "
                               "han renombrado:\n\n .Planta baja  →  Planta baja.pln\n .plano  →  plano.pln\n\n"
                               "Al guardar el proyecto se guardarán con su nombre nuevo."});
  const std::map<std::string, std::string> nombres = {{"Planta baja.pln", "Sotano"}, {"plano.pln", "Planta 1"}};
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);

  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  const auto guardados = PlanosDe(obra);
  EXPECT_EQ(guardados.size(), 2u) << ::testing::PrintToString(ContenidoCarpeta(obra));
  EXPECT_TRUE(guardados.count("plano.pln") && guardados.count("Planta baja.pln"));
  EXPECT_FALSE(fs::exists(obra / ".plano"));
  EXPECT_FALSE(fs::exists(obra / ".Planta baja"));
  EXPECT_EQ(LeeFicheroPrueba(obra / "plano.pln.txt"), "no es un plano");

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(PlanosDe(Trabajo()), guardados);
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);
}

// Plan files named after what the program and the catalogue write into the working folder (the
// budgets, the back cover, the observations, the new logo) are renamed at the opening and kept:
// the writers then write under their own names without touching a plan, and the project saves and
// opens again with every plan. The plan dialog refuses those names; an ordinary name that begins
// as the writability probe's ("Temperatura") is a plan's.
TEST_F(GuardadoPrincipal, LosPlanosConNombreDeLoQueEscribenElProgramaYElCatalogoSeConservan) {
  NuevoPlano("Sotano", "01Sotano.pln");
  NuevoPlano("Planta 1", "02Planta 1.pln");
  NuevoPlano("Planta 2", "03Planta 2.pln");
  NuevoPlano("Cubierta", "04Cubierta.pln");
  ObtenProyecto()->nombre = "Obra";
  EligeEnCarpetas(proyectos_, "obra");
  ASSERT_TRUE(v().GuardarcomoProClick());
  const fs::path obra = proyectos_ / "obra";
  const std::pair<const char *, const char *> renombres[] = {{"01Sotano.pln", kFicheroPresupuestoTexto},
                                                             {"02Planta 1.pln", kFicheroPresupuestoRTF},
                                                             {"03Planta 2.pln", kFicheroPresupuestoFIEBDC},
                                                             {"04Cubierta.pln", kFicheroContraPortada}};
  for (const auto &[de, a] : renombres) fs::rename(obra / de, obra / a);

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                               "Estos ficheros de planos tenían un nombre que Orbel reserva para sí mismo y se "
                               "han renombrado:\n\n Orbel_ContraPortada.rtf  →  Orbel_ContraPortada.rtf.pln\n "
                               "PRESUPUESTO.BC3  →  PRESUPUESTO.BC3.pln\n PRESUPUESTO.RTF  →  PRESUPUESTO.RTF.pln\n "
                               "PRESUPUESTO.TXT  →  PRESUPUESTO.TXT.pln\n\nAl guardar el proyecto se guardarán "
                               "con su nombre nuevo."});
  const std::map<std::string, std::string> nombres = {{"Orbel_ContraPortada.rtf.pln", "Cubierta"},
                                                      {"PRESUPUESTO.BC3.pln", "Planta 2"},
                                                      {"PRESUPUESTO.RTF.pln", "Planta 1"},
                                                      {"PRESUPUESTO.TXT.pln", "Sotano"}};
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);

  // The budgets the catalogue writes, the back cover the RTF report writes and deletes.
  for (const char *escrito : kFicherosEscritosDirTrabajo)
    if (escrito[0] != '.') EscribeFicheroPrueba(Trabajo() / escrito, std::string("escrito por ") + escrito);
  fs::remove(Trabajo() / kFicheroContraPortada);
  fs::remove(Trabajo() / kFicheroPresupuestoRTF);
  fs::remove(Trabajo() / kFicheroLogoNuevo);
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  const auto planos = PlanosDe(obra);
  EXPECT_EQ(planos.size(), 4u);
  for (const auto &[fichero, nombre] : nombres) EXPECT_TRUE(planos.count(fichero)) << fichero;

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_TRUE(PlanosDe(Trabajo()) == planos);
  EXPECT_EQ(NombresPlanosAbiertos(), nombres);

  // In the plan dialog.
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    d.edNombre->setText(QStringLiteral("Bodega"));
    for (const char *escrito : kFicherosEscritosDirTrabajo) {
      SCOPED_TRACE(escrito);
      d.edFichero->setText(QString::fromUtf8(escrito));
      LimpiaCajasMostradas();
      d.bitbtAceptarClick();
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{"El nombre del fichero:\n\n\"" + std::string(escrito) +
                                                        "\"\n\nno vale para un plano: es un nombre reservado.\n\n" +
                                                        TextoNombresReservadosProyecto()});
    }
    d.bitbtCancelarClick();
  });
  v().frameLstPlanos1->bitbtNuevo->click();
  for (const char *nombre : {"Temperatura", "Tempranillo", "Temporada01"}) {
    NuevoPlano(nombre, nombre);
    EXPECT_TRUE(fs::exists(Trabajo() / nombre)) << nombre;
  }
}

// A full disk is said as a full disk when Guardar's folder test finds no byte free, as when the disk
// fills during the copy; the saved project stays as it was. On a small disk of its own where the
// process may mount one, filled to its last byte; else the test's write failing as on a full disk.
TEST_F(GuardadoPrincipal, UnDiscoSinUnByteLibreSeDiceLlenoAlGuardar) {
  const fs::path lleno = CarpetaPrueba() / "disco-lleno";
  DiscoPequenno disco(lleno, 4 * 1024 * 1024);
  SCOPED_TRACE(disco.Montado() ? "a small disk of its own" : "the test's write failing");
  NuevoPlano("Sotano", "01Sotano.pln");
  ObtenProyecto()->nombre = "Obra";
  EligeEnCarpetas(lleno, "Obra");
  ASSERT_TRUE(v().GuardarcomoProClick()) << ::testing::PrintToString(TextosCajas());
  if (disco.Montado()) {
    // Filled to the last byte: a file as large as the disk takes, then one byte at a time.
    std::FILE *relleno = std::fopen((lleno / "relleno").c_str(), "wb");
    ASSERT_NE(relleno, nullptr);
    std::setvbuf(relleno, nullptr, _IONBF, 0);
    const std::string trozo(4096, 'x');
    while (std::fwrite(trozo.data(), 1, trozo.size(), relleno) == trozo.size()) {
    }
    while (std::fwrite("x", 1, 1, relleno) == 1) {
    }
    std::fclose(relleno);
    EXPECT_EQ(fs::space(lleno).available, 0u);
  } else {
    PonGanchoEscrituraPruebaDir([lleno](const fs::path &carpeta) {
      if (carpeta.string().rfind(lleno.string(), 0) != 0) return true;
      errno = ENOSPC;
      return false;
    });
  }
  const auto antes = ContenidoCarpeta(lleno / "Obra");
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{"No se pudo salvar correctamente\n\nNo queda espacio libre en el disco."});
  EXPECT_EQ(ContenidoCarpeta(lleno / "Obra"), antes);

  // Save as into that disk says the same.
  LimpiaCajasMostradas();
  EligeEnCarpetas(lleno, "Obra");
  Responde({IDYES});
  EXPECT_FALSE(v().GuardarcomoProClick());
  EXPECT_EQ(TextosCajas().back(), "No se pudo salvar correctamente\n\nNo queda espacio libre en el disco.")
      << ::testing::PrintToString(TextosCajas());
  PonGanchoEscrituraPruebaDir(nullptr);
}
