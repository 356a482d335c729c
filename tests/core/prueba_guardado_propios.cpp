// Which files of a project folder a save takes for the project's own: only those under the exact
// names the program writes (a user's file under one of them in another letter case is the
// user's), in DISTLUM and the pictogram folder only what the opening brought or a save wrote, and,
// when another program saved the project since this one opened it, what that program's version
// holds, so that the project that opens next is the last save's.
#include "core/proyecto_dir_trabajo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_proyectos_prueba.h"

namespace fs = std::filesystem;

namespace {

class GuardadoPropios : public GestorProyectosPrueba {
protected:
  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.obtenCarpetaPictogramas = [] { return std::string("PICTOGRAMAS"); };
    // The database of these tests lists its plans on its lines after "planos".
    s.leePlanosBaseDatos = [](const std::string &carpeta) -> std::optional<std::vector<PlanoBaseDatos>> {
      std::istringstream base(LeeFicheroPrueba(fs::path(carpeta) / "proyecto.mdb"));
      std::string linea;
      if (!std::getline(base, linea) || linea != "planos") return std::nullopt;
      std::vector<PlanoBaseDatos> filas;
      while (std::getline(base, linea)) filas.push_back({"", linea, linea});
      return filas;
    };
    PonServiciosGestorProyectos(std::move(s));
  }
  static fs::path Destino() { return fs::path(ObtenDirProyectos()) / "Hospital"; }

  // The working folder's database, listing these plans of it.
  static void PonBaseDatos(const std::vector<std::string> &planos) {
    std::string texto = "planos\n";
    for (const std::string &p : planos) texto += p + "\n";
    EscribeFicheroPrueba(Trabajo() / "proyecto.mdb", texto);
  }

  // A new project of one plan (PLN000001) with `ficheros` in its working folder (a path
  // relative to it, and the bytes), saved into {projects}/Hospital.
  void GuardaProyectoNuevo(const std::map<std::string, std::string> &ficheros) {
    fs::remove_all(Destino());
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    ObtenProyecto()->nombre = "Hospital";
    ObtenProyecto()->carpeta = "Hospital";
    PonDirUltimoProyecto(ObtenDirProyectos());
    EscribePlano("PLN000001", "Planta baja");
    PonBaseDatos({"PLN000001"});
    for (const auto &[ruta, bytes] : ficheros) EscribeFicheroPrueba(Trabajo() / ruta, bytes);
    ReconstruyeListaPlanosProyecto();
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  }

  // The plan files of the project as it opens now, in name order.
  static std::vector<std::string> PlanosAlAbrir() {
    if (AbreProyecto("Hospital") != ABRE_PROYECTO_OK) return {"(no se abre)"};
    std::vector<std::string> ficheros;
    Lista *planos = ObtenProyecto()->planos;
    for (int32_t i = 1; planos && i <= ListaObtenNumElementos(planos); ++i)
      ficheros.push_back(static_cast<CabeceraPlano *>(ListaObtenElemento(planos, i))->nombreFichero);
    std::sort(ficheros.begin(), ficheros.end());
    return ficheros;
  }

  static std::vector<std::string> Preguntas() {
    std::vector<std::string> r;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if ((c.tipo & 0xF) != MB_OK) r.push_back(c.texto);
    return r;
  }
};

} // namespace

// The user's files under a name of the program's own in another letter case (a "presupuesto.txt"
// beside the catalogue's PRESUPUESTO.TXT, an "observaciones.txt", a "Presupuesto.rtf", a
// "Proyecto.mdb") are never brought into the working folder: the user edits them in the project
// folder, adds a plan and saves, and every edit is still there, the project's own files beside
// them saved. The names the program itself gives or finds in any letter case are its own in any
// case: the designer's logo and the legacy table of a project written on Windows come in.
TEST_F(GuardadoPropios, UnFicheroDelUsuarioConElNombreDeUnoDelProyectoEnOtroCasoEsDelUsuario) {
  GuardaProyectoNuevo({{"OBSERVACIONES.TXT", "las del proyecto"}, {"PRESUPUESTO.TXT", "el del catálogo"}});
  if (HasFatalFailure()) return;
  struct Caso {
    const char *nombre;
    bool delUsuario;
  } casos[] = {{"presupuesto.txt", true}, {"observaciones.txt", true}, {"Presupuesto.rtf", true},
               {"Presupuesto.TXT", true}, {"Proyecto.mdb", true},      {"proy.dat", true},
               {"Proyectista.JPG", false}, {"lumpres.dbf", false}};
  for (const Caso &c : casos) EscribeFicheroPrueba(Destino() / c.nombre, std::string("el mío: ") + c.nombre);

  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(fs::exists(Trabajo() / c.nombre), !c.delUsuario);
  }
  EXPECT_EQ(LeeFicheroPrueba(Trabajo() / "OBSERVACIONES.TXT"), "las del proyecto");
  EXPECT_EQ(LeeFicheroPrueba(Trabajo() / "PRESUPUESTO.TXT"), "el del catálogo");

  // The user edits theirs in the project folder; the project gets a plan and is saved.
  for (const Caso &c : casos)
    if (c.delUsuario) EscribeFicheroPrueba(Destino() / c.nombre, std::string("editado: ") + c.nombre);
  EscribePlano("PLN000002", "Planta 1");
  PonBaseDatos({"PLN000001", "PLN000002"});
  ReconstruyeListaPlanosProyecto();
  EscribeFicheroPrueba(Trabajo() / "OBSERVACIONES.TXT", "las nuevas");
  LimpiaCajasMostradas();
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  EXPECT_EQ(Preguntas(), std::vector<std::string>{});
  for (const Caso &c : casos)
    if (c.delUsuario) {
      EXPECT_EQ(LeeFicheroPrueba(Destino() / c.nombre), std::string("editado: ") + c.nombre);
    }
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "OBSERVACIONES.TXT"), "las nuevas");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "PRESUPUESTO.TXT"), "el del catálogo");
  EXPECT_EQ(PlanosAlAbrir(), (std::vector<std::string>{"PLN000001", "PLN000002"}));
}

// The user copies a photometric file into the project's DISTLUM and a picture into its pictogram
// folder after the opening; the project drops one of its photometric files and gets a new one.
// The save deletes only the dropped one: the user's files stay, save after save; and a user's file
// at a name the save needs there is not replaced without the user's word.
TEST_F(GuardadoPropios, LoQueElUsuarioPoneEnDistlumYEnLaCarpetaDePictogramasNoSeBorra) {
  GuardaProyectoNuevo({{"DISTLUM/a.ies", "a"}, {"DISTLUM/b.ies", "b"}, {"PICTOGRAMAS/salida.png", "salida"}});
  if (HasFatalFailure()) return;
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  EscribeFicheroPrueba(Destino() / "DISTLUM" / "mia.ies", "la mía");
  EscribeFicheroPrueba(Destino() / "PICTOGRAMAS" / "mio.png", "el mío");
  fs::remove(Trabajo() / "DISTLUM" / "b.ies");
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "c.ies", "c");
  EscribePlano("PLN000002", "Planta 1");
  PonBaseDatos({"PLN000001", "PLN000002"});
  ReconstruyeListaPlanosProyecto();

  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("save " + std::to_string(vez));
    LimpiaCajasMostradas();
    ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
    EXPECT_EQ(Preguntas(), std::vector<std::string>{});
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "mia.ies"), "la mía");
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "PICTOGRAMAS" / "mio.png"), "el mío");
    EXPECT_FALSE(fs::exists(Destino() / "DISTLUM" / "b.ies"));
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "a.ies"), "a");
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "c.ies"), "c");
    EXPECT_EQ(LeeFicheroPrueba(Destino() / "PICTOGRAMAS" / "salida.png"), "salida");
  }

  // The user's file at the name of a photometric file the project gets: the save asks first.
  EscribeFicheroPrueba(Destino() / "DISTLUM" / "d.ies", "otra mía");
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "d.ies", "d");
  LimpiaCajasMostradas();
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  EXPECT_EQ(Preguntas().size(), 1u);
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "d (2).ies"), "otra mía");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "d.ies"), "d");
}

// Two programs have the project open (this one, B, and another, A, each with its working folder).
// A adds a plan, observations and a budget, and saves; then B adds a plan of its own and saves.
// B's version replaces A's whole: the project opens with B's plans alone, A's plan and its
// observations are gone, A's budget is replaced without a question, and the user's files stay
// (a letter, a photometric file of theirs), with the photometric file A added, which no version
// lists.
TEST_F(GuardadoPropios, DosProgramasAnnadenUnPlanoYSeAbreElProyectoDelUltimoGuardado) {
  GuardaProyectoNuevo({{"DISTLUM/a.ies", "a"}});
  if (HasFatalFailure()) return;
  EscribeFicheroPrueba(Destino() / "carta.txt", "carta al cliente");

  // Program B opens the project; its working folder is kept aside while A runs.
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  const fs::path deB = CarpetaPrueba() / "programa B";
  fs::remove_all(deB);
  fs::copy(Trabajo(), deB, fs::copy_options::recursive);

  // Program A opens it, adds its plan and files, and saves.
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  EscribePlano("PLNAAAAAA", "Planta de A");
  PonBaseDatos({"PLN000001", "PLNAAAAAA"});
  EscribeFicheroPrueba(Trabajo() / "OBSERVACIONES.TXT", "las de A");
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.BC3", "el de A");
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "x.ies", "x de A");
  ReconstruyeListaPlanosProyecto();
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  ASSERT_TRUE(fs::exists(Destino() / "PLNAAAAAA"));
  EscribeFicheroPrueba(Destino() / "DISTLUM" / "mia.ies", "la mía");

  // Program B goes on with what it had open, adds its plan and files, and saves.
  for (const auto &e : fs::directory_iterator(Trabajo())) fs::remove_all(e.path());
  fs::copy(deB, Trabajo(), fs::copy_options::recursive);
  ASSERT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_OK);
  ObtenProyecto()->carpeta = "Hospital";
  EscribePlano("PLNBBBBBB", "Planta de B");
  PonBaseDatos({"PLN000001", "PLNBBBBBB"});
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.BC3", "el de B");
  EscribeFicheroPrueba(Trabajo() / "DISTLUM" / "x.ies", "x de B");
  ReconstruyeListaPlanosProyecto();
  LimpiaCajasMostradas();
  ASSERT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  EXPECT_EQ(Preguntas(), std::vector<std::string>{});

  EXPECT_FALSE(fs::exists(Destino() / "PLNAAAAAA"));
  EXPECT_FALSE(fs::exists(Destino() / "OBSERVACIONES.TXT"));
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "PRESUPUESTO.BC3"), "el de B");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "x.ies"), "x de B");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "a.ies"), "a");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "mia.ies"), "la mía");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "carta.txt"), "carta al cliente");
  EXPECT_EQ(PlanosAlAbrir(), (std::vector<std::string>{"PLN000001", "PLNBBBBBB"}));
}

// A record whose lines name paths out of the project folder, or into a folder of the user's there
// (a record damaged, or written by hand), never makes a save take what they name for the project's:
// the save lands and those files stay as they were.
TEST_F(GuardadoPropios, UnRegistroQueNombraRutasFueraDeLasCarpetasDelProyectoNoLasToma) {
  GuardaProyectoNuevo({{"DISTLUM/a.ies", "a"}});
  if (HasFatalFailure()) return;
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  const fs::path otra = fs::path(ObtenDirProyectos()) / "Otra";
  EscribeFicheroPrueba(otra / "carta.txt", "carta");
  EscribeFicheroPrueba(Destino() / "Documentos" / "acta.txt", "acta");
  const fs::path registro = Trabajo() / kFicheroPropiosDirTrabajo;
  ASSERT_TRUE(fs::exists(registro));
  EscribeFicheroPrueba(registro, LeeFicheroPrueba(registro) + "../Otra/carta.txt\nDISTLUM/../../Otra/carta.txt\n" +
                                     "Documentos/acta.txt\n/" + (otra / "carta.txt").string() + "\n");

  LimpiaCajasMostradas();
  EXPECT_EQ(GuardaProyectoEnDir(Destino().c_str()), CARPETA_PROYECTO_OK);
  EXPECT_EQ(ObtenCajasMostradas().size(), 0u);
  EXPECT_EQ(LeeFicheroPrueba(otra / "carta.txt"), "carta");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "Documentos" / "acta.txt"), "acta");
  EXPECT_EQ(LeeFicheroPrueba(Destino() / "DISTLUM" / "a.ies"), "a");
}
