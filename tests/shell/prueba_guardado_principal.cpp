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
#include "platform/disco_duradero.h"
#include "platform/fichero_seguro.h"
#include "platform/progreso_operacion.h"
#include "comun/respeta_permisos_prueba.h"
#include "platform/error_base_datos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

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
  static bool HuboCajaQueEmpieza(const std::string &inicio) {
    for (const std::string &t : TextosCajas())
      if (t.rfind(inicio, 0) == 0) return true;
    return false;
  }
  static fs::path Trabajo() { return ObtenDirTrabajo(); }
  // The project folder as another user has it in a place of their own, the last project folder
  // from now on: where the copy is.
  static fs::path CopiaEnOtroSitio(const fs::path &obra) {
    const fs::path otro = CarpetaPrueba() / "otro usuario" / obra.filename();
    fs::create_directories(otro.parent_path());
    fs::copy(obra, otro, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    PonDirUltimoProyecto(otro.parent_path().c_str());
    return otro;
  }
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
// up while the new files are written (a small disk of its own where the process may mount one,
// else the copy's writes failing as a full disk fails them). A folder name as long as the file
// system allows saves: the save makes nothing beside the project folder.
TEST_F(GuardadoPrincipal, UnGuardadoQueFallaDiceElMotivoYNoDejaNada) {
  NuevoPlano("Sotano", "01Sotano.pln");
  ObtenProyecto()->nombre = "Obra";
  const std::string prefijo = "No se pudo salvar correctamente\n\n";

  {
    const std::string largo(250, 'n');
    LimpiaCajasMostradas();
    EligeEnCarpetas(proyectos_, largo);
    EXPECT_TRUE(v().GuardarcomoProClick()) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(proyectos_ / largo / "01Sotano.pln"));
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
// of its own once the user says yes to the box that asks. A plan deleted in the program still goes.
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
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{PreguntaNombresOcupados(
                               obra, " OBSERVACIONES.TXT  →  OBSERVACIONES (2).TXT\n", false)});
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
  const fs::path otro = CopiaEnOtroSitio(obra);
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
  fs::rename(obra / "02Planta 1.pln", obra / ".plano.pln");
  fs::rename(obra / "01Sotano.pln", obra / ".Planta baja.pln");
  EscribeFicheroPrueba(obra / "plano.pln.txt", "no es un plano");

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                               "Estos ficheros de planos tenían un nombre que Orbel reserva para sí mismo y se "
                               "han renombrado:\n\n .Planta baja.pln  →  Planta baja.pln\n .plano.pln  →  plano.pln\n\n"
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
  EXPECT_FALSE(fs::exists(obra / ".plano.pln"));
  EXPECT_FALSE(fs::exists(obra / ".Planta baja.pln"));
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

namespace {

// The file an entry is (its inode); 0 when there is none.
ino_t InodoDe(const fs::path &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t TipoDe(const fs::path &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

// Files that reach the project folder while Guardar runs (a mail client saving attachments, a
// scanner, an editor saving by writing a new file and renaming it over the old one), once the save
// has written its journal, while it puts its files in place and as it ends: among two thousand
// papers, every one is in the project folder afterwards, the editor's new version in place of the
// old, nothing said. A second place that opens the project finds it all, byte-equal.
TEST_F(GuardadoPrincipal, LoQueLlegaALaCarpetaMientrasSeGuardaNoSePierde) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  for (int i = 0; i < 2000; ++i)
    EscribeFicheroPrueba(obra / ("papel " + std::to_string(i) + ".txt"), "papel " + std::to_string(i));
  EscribeFicheroPrueba(obra / "carta.odt", "carta antigua");
  bool conDiario = false, colocando = false, acabando = false;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
    if (p.paso == PasoDisco::RENOMBRA && p.destino.parent_path() == obra &&
        p.destino.filename().string().starts_with(".guardado-en-curso") && !conDiario) {
      conDiario = true;
      for (int i = 0; i < 300; ++i)
        EscribeFicheroPrueba(obra / ("adjunto " + std::to_string(i) + ".pdf"), "adjunto " + std::to_string(i));
      EscribeFicheroPrueba(obra / ".~lock carta.odt", "carta nueva");
      fs::rename(obra / ".~lock carta.odt", obra / "carta.odt");
    } else if (p.paso == PasoDisco::RENOMBRA && p.ruta.parent_path() == obra &&
               p.ruta.filename().string().starts_with(".orbel-nuevo-") && !colocando) {
      colocando = true;
      EscribeFicheroPrueba(obra / "escaneado.pdf", "escaneado");
    } else if (p.paso == PasoDisco::BORRA && p.ruta.parent_path() == obra &&
               p.ruta.filename().string().starts_with(".guardado-en-curso") && !acabando) {
      acabando = true;
      EscribeFicheroPrueba(obra / "sincronizado.txt", "del servidor");
    }
  });
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  const bool guardado = v().GuardarProClick();
  PonGanchoPasosDisco(nullptr);
  ASSERT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
  EXPECT_TRUE(conDiario && colocando && acabando);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  int perdidos = 0;
  for (int i = 0; i < 2000; ++i)
    perdidos +=
        !fs::exists(obra / ("papel " + std::to_string(i) + ".txt")) ||
        LeeFicheroPrueba(obra / ("papel " + std::to_string(i) + ".txt")) != "papel " + std::to_string(i);
  for (int i = 0; i < 300; ++i)
    perdidos +=
        !fs::exists(obra / ("adjunto " + std::to_string(i) + ".pdf")) ||
        LeeFicheroPrueba(obra / ("adjunto " + std::to_string(i) + ".pdf")) != "adjunto " + std::to_string(i);
  EXPECT_EQ(perdidos, 0);
  EXPECT_EQ(LeeFicheroPrueba(obra / "carta.odt"), "carta nueva");
  EXPECT_FALSE(fs::exists(obra / "carta (2).odt"));
  EXPECT_EQ(LeeFicheroPrueba(obra / "escaneado.pdf"), "escaneado");
  EXPECT_EQ(LeeFicheroPrueba(obra / "sincronizado.txt"), "del servidor");
  EXPECT_TRUE(PlanosDe(obra) == PlanosDe(Trabajo()));

  // Another user opens the folder as it is now: the project whole, every paper beside it.
  const auto enObra = ContenidoCarpeta(obra);
  const fs::path otro = CopiaEnOtroSitio(obra);
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(NombresPlanosAbiertos(),
            (std::map<std::string, std::string>{{"01Sotano.pln", "Sotano"}, {"02Planta 1.pln", "Planta 1"}}));
  EXPECT_TRUE(ContenidoCarpeta(otro) == enObra);
}

// Other programs at work in the project folder at every step of the save: a scanner making sure of
// its folder inside the project ("mkdir -p obra/Escaneos", which re-creates the project folder
// when it is missing) and dropping a scan into it, and an editor saving "carta.txt" by writing an
// intermediate file, keeping the old version as "carta.txt~" and renaming the new one over it. The
// save lands and hides nothing: the scans are all in the one folder (no "Escaneos (2)"), the letter
// is the editor's last version, its backup as the editor left it, no "(2)" of either, nothing
// hidden beside the project, no box.
TEST_F(GuardadoPrincipal, LoQueOtrosProgramasHacenEnLaCarpetaDuranteElGuardadoNoSeEsconde) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "carta.txt", "versión 0");
  int pasos = 0;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &) {
    ++pasos;
    std::error_code ec;
    fs::create_directories(obra / "Escaneos", ec);
    EscribeFicheroPrueba(obra / "Escaneos" / ("escaneo " + std::to_string(pasos) + ".pdf"), "escaneo");
    EscribeFicheroPrueba(obra / ".carta.txt.tmp", "versión " + std::to_string(pasos));
    fs::copy_file(obra / "carta.txt", obra / "carta.txt~", fs::copy_options::overwrite_existing, ec);
    fs::rename(obra / ".carta.txt.tmp", obra / "carta.txt", ec);
  });
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  const bool guardado = v().GuardarProClick();
  PonGanchoPasosDisco(nullptr);
  ASSERT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  ASSERT_GT(pasos, 5);
  int escaneos = 0;
  for (const fs::directory_entry &e : fs::directory_iterator(obra / "Escaneos")) escaneos += e.is_regular_file();
  EXPECT_EQ(escaneos, pasos);
  EXPECT_EQ(LeeFicheroPrueba(obra / "carta.txt"), "versión " + std::to_string(pasos));
  EXPECT_EQ(LeeFicheroPrueba(obra / "carta.txt~"), "versión " + std::to_string(pasos - 1));
  for (const fs::directory_entry &e : fs::directory_iterator(obra))
    EXPECT_EQ(e.path().filename().string().find(" (2)"), std::string::npos) << e.path();
  for (const fs::directory_entry &e : fs::directory_iterator(proyectos_))
    EXPECT_FALSE(e.path().filename().string().starts_with(".obra")) << e.path();
  EXPECT_TRUE(PlanosDe(obra) == PlanosDe(Trabajo()));
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(NombresPlanosAbiertos(),
            (std::map<std::string, std::string>{{"01Sotano.pln", "Sotano"}, {"02Planta 1.pln", "Planta 1"}}));
}

// A folder of the user's under the name a file of the project takes: a plan's file named as the
// folder of photos, the observations' file as a folder of notes. The save never renames them
// itself: a box names them before anything is written and offers to keep each under a name of its
// own; on a no nothing is written, on a yes each folder is kept whole under its new name. The next
// save says nothing more.
TEST_F(GuardadoPrincipal, UnaCarpetaDelUsuarioConElNombreDeUnFicheroDelProyectoSeConserva) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "Fotos" / "fachada.jpg", "JFIF fachada");
  EscribeFicheroPrueba(obra / "OBSERVACIONES.TXT" / "nota.txt", "mis notas");
  NuevoPlano("Album", "Fotos");
  ASSERT_TRUE(fs::is_regular_file(Trabajo() / "Fotos"));
  ASSERT_TRUE(GuardaObservaciones(Trabajo(), "las del informe"));

  const std::string pregunta = PreguntaNombresOcupados(
      obra, " Fotos  →  Fotos (2)\n OBSERVACIONES.TXT  →  OBSERVACIONES (2).TXT\n", true);
  // No: nothing is written, and the save says it did not save.
  const auto antes = ContenidoCarpeta(obra);
  Responde({IDNO});
  LimpiaCajasMostradas();
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), (std::vector<std::string>{pregunta, "No se pudo salvar correctamente"}));
  EXPECT_TRUE(ContenidoCarpeta(obra) == antes);
  EXPECT_TRUE(fs::is_directory(obra / "Fotos"));

  // Yes: the user renames them so, through the box, and the project is saved.
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{pregunta});
  EXPECT_EQ(LeeFicheroPrueba(obra / "Fotos (2)" / "fachada.jpg"), "JFIF fachada");
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES (2).TXT" / "nota.txt"), "mis notas");
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES.TXT"), "las del informe");
  EXPECT_TRUE(PlanosDe(obra).count("Fotos"));

  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(LeeFicheroPrueba(obra / "Fotos (2)" / "fachada.jpg"), "JFIF fachada");
  EXPECT_EQ(LeeFicheroPrueba(obra / "OBSERVACIONES (2).TXT" / "nota.txt"), "mis notas");
}

// The user's own folder without write permission (0555) stays with its mode, save after save, and
// nothing is left hidden beside the project. What a save of an earlier version left hidden in its
// old copy comes back at the next start (a read-only folder too: moving a folder to another parent
// writes its ".." entry), and the box says what. Another account's subfolders (0755 as the usual
// umask makes them, or read-only) do not stop the save and are left untouched.
TEST_F(GuardadoPrincipal, UnaCarpetaDelUsuarioSinPermisoDeEscrituraNoSeQuedaOculta) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "Archivo" / "acta.txt", "acta firmada");
  fs::permissions(obra / "Archivo", fs::perms(0555));
  const fs::path anterior = proyectos_ / ".obra.anterior";
  const auto modo = [](const fs::path &r) { return fs::symlink_status(r).permissions() & fs::perms::all; };
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("save " + std::to_string(vez));
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    const bool guardado = GuardaRespetandoPermisos();
    EXPECT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(LeeFicheroPrueba(obra / "Archivo" / "acta.txt"), "acta firmada");
    EXPECT_EQ(modo(obra / "Archivo"), fs::perms(0555));
    EXPECT_FALSE(fs::exists(fs::symlink_status(anterior)));
  }

  // An earlier save left the old copy hidden, with a read-only folder and a file of the user's.
  const std::string proyecto = LeeFicheroPrueba(obra / "PROY.DAT");
  fs::create_directories(anterior);
  EscribeFicheroPrueba(anterior / "PROY.DAT", "el proyecto de antes");
  EscribeFicheroPrueba(anterior / "Viejo" / "plano de 1990.dxf", "0\nSECTION");
  fs::permissions(anterior / "Viejo", fs::perms(0555));
  EscribeFicheroPrueba(anterior / "resto.txt", "se quedó");
  LimpiaCajasMostradas();
  {
    RespetaPermisos permisos;
    RecuperaGuardadosInterrumpidos(proyectos_);
  }
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                               "Un guardado interrumpido había dejado oculta la carpeta de estos proyectos en:\n " +
                               proyectos_.string() +
                               "\n\nSe ha recuperado:\n obra: lo suyo que un guardado había dejado en la copia "
                               "anterior\n  de vuelta en la carpeta del proyecto:\n Viejo\n resto.txt\n"});
  EXPECT_EQ(LeeFicheroPrueba(obra / "Viejo" / "plano de 1990.dxf"), "0\nSECTION");
  EXPECT_EQ(modo(obra / "Viejo"), fs::perms(0555));
  EXPECT_EQ(LeeFicheroPrueba(obra / "resto.txt"), "se quedó");
  EXPECT_EQ(LeeFicheroPrueba(obra / "PROY.DAT"), proyecto);
  EXPECT_FALSE(fs::exists(fs::symlink_status(anterior)));

  // Another account's subfolders, made with the usual umask (0755) or read-only, which this
  // account may not write into: the save needs nothing of them, lands, and leaves them untouched.
  if (::geteuid() != 0) return; // no other account's folder to make
  for (const auto &[nombre, modo] : {std::pair{"Instalador", 0755}, std::pair{"Archivo del instalador", 0555}}) {
    EscribeFicheroPrueba(obra / nombre / "esquema.dwg", "AC1032");
    ASSERT_EQ(::chown((obra / nombre).c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((obra / nombre / "esquema.dwg").c_str(), 65534, 65534), 0);
    fs::permissions(obra / nombre, fs::perms(modo));
  }
  const auto delInstalador = [&] {
    auto r = ContenidoCarpeta(obra);
    std::erase_if(r, [](const auto &e) { return e.first.find("nstalador") == std::string::npos; });
    return r;
  };
  const auto antes = delInstalador();
  const ino_t inodo = InodoDe(obra / "Instalador");
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  const bool guardado = GuardaRespetandoPermisos();
  EXPECT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_TRUE(delInstalador() == antes);
  EXPECT_EQ(InodoDe(obra / "Instalador"), inodo);
  EXPECT_EQ(fs::status(obra / "Instalador").permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_TRUE(PlanosDe(obra) == PlanosDe(Trabajo()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(proyectos_ / ".obra.guardando")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(proyectos_ / ".obra.anterior")));
}

// Another account's file that this one cannot read (mode 600) in a shared project folder: every
// save keeps it, the very file it was, without reading it.
TEST_F(GuardadoPrincipal, UnFicheroQueNoSePuedeLeerSeConservaSinLeerlo) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path ajeno = obra / "presupuesto del instalador.xlsx";
  EscribeFicheroPrueba(ajeno, "PK del instalador");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(ajeno.c_str(), 65534, 65534), 0);
  }
  fs::permissions(ajeno, ::geteuid() == 0 ? fs::perms(0600) : fs::perms::none);
  const ino_t inodo = InodoDe(ajeno);
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("save " + std::to_string(vez));
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    const bool guardado = GuardaRespetandoPermisos(true);
    EXPECT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(InodoDe(ajeno), inodo);
    EXPECT_FALSE(fs::exists(fs::symlink_status(proyectos_ / ".obra.anterior")));
  }
  fs::permissions(ajeno, fs::perms(0600));
  EXPECT_EQ(LeeFicheroPrueba(ajeno), "PK del instalador");
}

// A file system that makes no hard links (FAT and exFAT sticks, many network shares: refused with
// EPERM), and one that does: each entry of the user's stays the very file it was (never moved nor
// copied), a named pipe and a socket (a tool's rendezvous) as what they are, and the save shows its
// progress to the end.
TEST_F(GuardadoPrincipal, LosFicherosDelUsuarioNoSeCopianYLasTuberiasYLosSocketsSeConservan) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  std::vector<std::string> suyos;
  for (int i = 0; i < 200; ++i) {
    suyos.push_back("foto " + std::to_string(i) + ".jpg");
    EscribeFicheroPrueba(obra / suyos.back(), "JFIF " + std::to_string(i));
  }
  suyos.push_back("levantamiento.dwg");
  EscribeFicheroPrueba(obra / suyos.back(), std::string(4 << 20, 'd'));
  ASSERT_EQ(::mkfifo((obra / "tubo").c_str(), 0600), 0);
  const int enchufe = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(enchufe, 0);
  {
    const fs::path aqui = fs::current_path();
    fs::current_path(obra); // a socket's path is short: bound by its bare name
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    std::strcpy(dir.sun_path, "enchufe");
    const int r = ::bind(enchufe, reinterpret_cast<const sockaddr *>(&dir), sizeof dir);
    fs::current_path(aqui);
    ASSERT_EQ(r, 0) << std::strerror(errno);
  }
  suyos.push_back("tubo");
  suyos.push_back("enchufe");
  std::map<std::string, ino_t> inodos;
  for (const std::string &n : suyos) inodos[n] = InodoDe(obra / n);

  for (const bool sinEnlaces : {true, false}) {
    SCOPED_TRACE(sinEnlaces ? "no hard links" : "hard links");
    if (sinEnlaces) PonCarenciasSistemaFicheros({.sinFicherosSinNombre = true, .sinEnlaces = true});
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    const bool guardado = v().GuardarProClick();
    PonCarenciasSistemaFicheros({});
    ASSERT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    std::map<std::string, ino_t> ahora;
    for (const std::string &n : suyos) ahora[n] = InodoDe(obra / n);
    EXPECT_EQ(ahora, inodos);
    EXPECT_EQ(TipoDe(obra / "tubo"), S_IFIFO);
    EXPECT_EQ(TipoDe(obra / "enchufe"), S_IFSOCK);
    EXPECT_EQ(LeeFicheroPrueba(obra / "foto 7.jpg"), "JFIF 7");
    EXPECT_EQ(fs::file_size(obra / "levantamiento.dwg"), size_t{4} << 20);
    EXPECT_FALSE(fs::exists(fs::symlink_status(proyectos_ / ".obra.anterior")));
    const RegistroProgresoOperacion &progreso = ObtenRegistroProgresoOperacion();
    EXPECT_EQ(progreso.textos, std::vector<std::string>{"Guardando el proyecto..."});
    EXPECT_GT(progreso.maximo, 0);
    EXPECT_EQ(progreso.posicion, progreso.maximo);
  }
  ::close(enchufe);
}

// "No" to the question about the user's entries at names the project needs: nothing was written
// and nothing disappeared, so the save says only that it did not save, whatever the box itself
// left in the system's error number (a real window's box reads files of its own).
TEST_F(GuardadoPrincipal, ResponderNoALosNombresOcupadosNoDaUnMotivoFalso) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "OBSERVACIONES.TXT" / "nota.txt", "mis notas");
  ASSERT_TRUE(GuardaObservaciones(Trabajo(), "las del informe"));
  const std::string pregunta =
      PreguntaNombresOcupados(obra, " OBSERVACIONES.TXT  →  OBSERVACIONES (2).TXT\n", true);
  const auto antes = ContenidoCarpeta(obra);
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    errno = ENOENT;
    return (c.tipo & 0xF) == MB_YESNO ? IDNO : IDOK;
  });
  LimpiaCajasMostradas();
  ObtenProyecto()->modificado = 1;
  EXPECT_FALSE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), (std::vector<std::string>{pregunta, "No se pudo salvar correctamente"}));
  EXPECT_TRUE(ContenidoCarpeta(obra) == antes);
}
