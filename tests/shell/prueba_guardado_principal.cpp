// Saving over the started program when the machine works against it: a cleaner of temporary
// files that empties or deletes the working folder or the private temporary folder, another
// account that replaces that folder, a folder name typed that climbs out of the folder chosen.
// The real project database, real folders and real plan files throughout.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano.h"
#include "core/proyecto.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/plano_actual.h"
#include "core/proyecto_dir_trabajo.h"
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

#include <map>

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
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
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
  for (const char *nombre : {"..", ".", "", ".Obra", "Obra.anterior", "Obra.guardando", "a/b", "../Obra"}) {
    SCOPED_TRACE(std::string("\"") + nombre + "\"");
    const auto antes = ContenidoCarpeta(documentos);
    LimpiaCajasMostradas();
    LimpiaDialogosMostrados();
    EligeEnCarpetas(proyectos_, nombre);
    EXPECT_FALSE(v().GuardarcomoProClick());
    const std::vector<std::string> cajas = TextosCajas();
    ASSERT_EQ(cajas.size(), 1u) << ::testing::PrintToString(cajas);
    EXPECT_EQ(cajas[0], "El nombre:\n\n\"" + std::string(nombre) +
                            "\"\n\nno vale para la carpeta de un proyecto: no puede estar vacío, ser \".\" ni "
                            "\"..\", llevar barras, empezar por un punto ni acabar en \".guardando\" o \".anterior\".");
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
