// What a save and an opening make of the files in a project folder that are not this program's:
// papers and a documents folder chosen in Save as, another program's files under the plan files'
// extension, a plan file whose name holds a line break. The started program, real folders, the
// real project database and real plan files throughout; the boxes as the user reads them.
#include "shell/proyectos_principal_prueba.h"

#include "core/fichero_plano.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "planeditor/form_info_plano.h"
#include "planeditor/frame_lst_planos.h"
#include "platform/dialogos_fichero.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>

#include <map>

namespace fs = std::filesystem;

namespace {

// The entries of a folder's top whose names hold `trozo`.
std::vector<std::string> NombresCon(const fs::path &carpeta, const std::string &trozo) {
  std::vector<std::string> r;
  for (const fs::directory_entry &e : fs::directory_iterator(carpeta))
    if (e.path().filename().string().find(trozo) != std::string::npos) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

class GuardadoAjenosPrincipal : public ProyectosPrincipalPrueba {
protected:
  static fs::path Trabajo() { return ObtenDirTrabajo(); }
  static std::string PreguntaSinProyecto(const fs::path &carpeta) {
    return "Ya existe el directorio:\n\n\"" + carpeta.string() +
           "\"\n\nNo guarda ningún proyecto de Orbel: el proyecto se guardará en él sin sustituir ninguno de "
           "sus ficheros, y los que tengan el nombre de uno del proyecto se conservarán con otro nombre.\n\n"
           "¿Desea guardar el proyecto en él?";
  }
};

} // namespace

// Save as over a folder of papers that is no project (a text of the user's named "notas.pln", a
// letter, a folder of photos): the question says that nothing of it is replaced, and after the
// save every paper is there byte for byte beside the project, which opens again.
TEST_F(GuardadoAjenosPrincipal, GuardarComoSobreUnaCarpetaDePapelesNoBorraNinguno) {
  const fs::path papeles = proyectos_ / "Papeles";
  EscribeFicheroPrueba(papeles / "notas.pln", "Llamar al cliente el lunes.\nPlano de la planta 2 pendiente.\n");
  EscribeFicheroPrueba(papeles / "carta.txt", "Estimado cliente:");
  EscribeFicheroPrueba(papeles / "Fotos" / "fachada.jpg", "JFIF fachada");
  const auto antes = ArbolConBytes(papeles);
  NuevoPlano("Sotano", "01Sotano.pln");
  ObtenProyecto()->nombre = "Obra";
  LimpiaCajasMostradas();
  EligeEnCarpetas(proyectos_, "Papeles");
  ASSERT_TRUE(v().GuardarcomoProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{PreguntaSinProyecto(papeles)});
  const auto despues = ArbolConBytes(papeles);
  for (const auto &[nombre, bytes] : antes) {
    SCOPED_TRACE(nombre);
    ASSERT_TRUE(despues.count(nombre));
    EXPECT_EQ(despues.at(nombre), bytes);
  }
  EXPECT_TRUE(fs::exists(papeles / "01Sotano.pln"));
  EXPECT_TRUE(fs::exists(papeles / "PROY.DAT"));

  // Saved again and opened: still there, and the project whole.
  ObtenProyecto()->modificado = 1;
  ASSERT_TRUE(v().GuardarProClick());
  ASSERT_EQ(AbreProyecto("Papeles"), ABRE_PROYECTO_OK);
  EXPECT_EQ(ObtenProyecto()->nombre, "Obra");
  EXPECT_EQ(ArbolConBytes(papeles).at("notas.pln"), antes.at("notas.pln"));
  EXPECT_FALSE(fs::exists(Trabajo() / "notas.pln"));
}

// Save as over the documents folder that holds the projects folder: the user's own PROY.DAT (not a
// project's: it does not read as one) and a text "plano-cliente.pln" are kept. The save never
// renames the PROY.DAT itself: a box asks first, and only on a yes it takes a name of its own beside
// the project's; on a no nothing is written and the save says it did not save. The projects folder
// and what it holds stay.
TEST_F(GuardadoAjenosPrincipal, GuardarComoSobreLaCarpetaDeDocumentosConservaSuProyDatYSusTextos) {
  const fs::path documentos = proyectos_.parent_path();
  ASSERT_EQ(documentos.filename(), "documentos");
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(documentos / "PROY.DAT", "PROY;Reforma del local;2019\n");
  EscribeFicheroPrueba(documentos / "plano-cliente.pln", "Plano del cliente: ver el PDF adjunto.");
  EscribeFicheroPrueba(documentos / "informe.odt", std::string("PK\x03\x04 informe", 12));
  const auto proyectosAntes = ArbolConBytes(proyectos_);
  const auto documentosAntes = ArbolConBytes(documentos);

  Responde({IDYES, IDNO});
  LimpiaCajasMostradas();
  EligeEnCarpetas(documentos.parent_path(), "documentos");
  EXPECT_FALSE(v().GuardarcomoProClick());
  EXPECT_EQ(TextosCajas(),
            (std::vector<std::string>{PreguntaSinProyecto(documentos),
                                      PreguntaNombresOcupados(documentos, " PROY.DAT  →  PROY (2).DAT\n", false),
                                      "No se pudo salvar correctamente"}));
  EXPECT_EQ(ArbolConBytes(documentos), documentosAntes);

  LimpiaCajasMostradas();
  EligeEnCarpetas(documentos.parent_path(), "documentos");
  ASSERT_TRUE(v().GuardarcomoProClick()) << ::testing::PrintToString(TextosCajas());
  ASSERT_EQ(TextosCajas().size(), 2u) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas()[0], PreguntaSinProyecto(documentos));
  EXPECT_EQ(TextosCajas()[1], PreguntaNombresOcupados(documentos, " PROY.DAT  →  PROY (2).DAT\n", false));
  EXPECT_EQ(LeeFicheroPrueba(documentos / "PROY (2).DAT"), "PROY;Reforma del local;2019\n");
  EXPECT_EQ(LeeFicheroPrueba(documentos / "plano-cliente.pln"), documentosAntes.at("plano-cliente.pln"));
  EXPECT_EQ(LeeFicheroPrueba(documentos / "informe.odt"), documentosAntes.at("informe.odt"));
  EXPECT_EQ(ArbolConBytes(proyectos_), proyectosAntes);
  EXPECT_TRUE(fs::exists(obra / "PROY.DAT"));

  // The next save takes none of them for the project's either.
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(LeeFicheroPrueba(documentos / "PROY (2).DAT"), "PROY;Reforma del local;2019\n");
  EXPECT_EQ(LeeFicheroPrueba(documentos / "plano-cliente.pln"), documentosAntes.at("plano-cliente.pln"));
  EXPECT_EQ(NombresCon(documentos, "PROY"), (std::vector<std::string>{"PROY (2).DAT", "PROY.DAT"}));
}

// Save as over another project's folder: the question names what of it the save replaces (its
// project file, plans and database) and nothing of the user's papers there (a text "notas.pln", a
// letter), which stay; No leaves the folder as it was.
TEST_F(GuardadoAjenosPrincipal, GuardarComoSobreOtroProyectoNombraLoQueSustituye) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  EscribeFicheroPrueba(obra / "notas.pln", "notas de obra");
  EscribeFicheroPrueba(obra / "carta.txt", "carta");
  const auto antes = ArbolConBytes(obra);
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  NuevoPlano("Cubierta", "01Cubierta.pln");
  ObtenProyecto()->nombre = "Otra";

  Responde({IDNO});
  LimpiaCajasMostradas();
  EligeEnCarpetas(proyectos_, "obra");
  EXPECT_FALSE(v().GuardarcomoProClick());
  ASSERT_FALSE(TextosCajas().empty());
  const std::string pregunta = TextosCajas()[0];
  const std::string inicio = "Ya existe el directorio:\n\n\"" + obra.string() +
                             "\"\n\nAl sobreescribirlo se sustituirá lo que tiene del proyecto:\n\n";
  ASSERT_EQ(pregunta.rfind(inicio, 0), 0u) << pregunta;
  for (const char *sustituido : {" 01Sotano.pln\n", " 02Planta 1.pln\n", " PROY.DAT\n", " proyecto.mdb\n"})
    EXPECT_NE(pregunta.find(sustituido), std::string::npos) << sustituido << " in " << pregunta;
  for (const char *conservado : {"notas.pln", "carta.txt"})
    EXPECT_EQ(pregunta.find(conservado), std::string::npos) << conservado << " in " << pregunta;
  EXPECT_TRUE(pregunta.ends_with("\nSus demás ficheros y carpetas se conservarán.\n\n¿Desea sobreescribirlo?"))
      << pregunta;
  EXPECT_EQ(ArbolConBytes(obra), antes);

  // Yes: the other project's files go, the papers stay.
  LimpiaCajasMostradas();
  EligeEnCarpetas(proyectos_, "obra");
  ASSERT_TRUE(v().GuardarcomoProClick()) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(LeeFicheroPrueba(obra / "notas.pln"), "notas de obra");
  EXPECT_EQ(LeeFicheroPrueba(obra / "carta.txt"), "carta");
  EXPECT_FALSE(fs::exists(obra / "01Sotano.pln"));
  EXPECT_TRUE(fs::exists(obra / "01Cubierta.pln"));
}

// Another program's file under the plan files' extension in a project folder: the opening says once
// that it is no plan of this program and is left as it is, and asks nothing; it never comes into the
// working folder, every save keeps it in the folder byte for byte (no copy "(2)"), and another user
// opening the folder finds it there. A damaged plan of this program is still asked about.
TEST_F(GuardadoAjenosPrincipal, UnPlnDeOtroProgramaSeDiceUnaVezYSeConserva) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const std::string ajeno = std::string("PLN2\0\x01\x02 planning data of another program", 38);
  EscribeFicheroPrueba(obra / "calendario.pln", ajeno);
  EscribeFicheroPrueba(obra / "Replanteo.PLN", "plan de replanteo\n");
  const std::string aviso =
      "Estos ficheros de la carpeta del proyecto no son planos de Orbel, aunque su nombre acabe en \".pln\":\n\n"
      " Replanteo.PLN\n calendario.pln\n\nSon de otro programa: Orbel no los abre y los deja en la carpeta tal "
      "como están, también al guardar el proyecto.";

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, aviso);
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo & 0xFu, static_cast<uint32_t>(MB_OK));
  EXPECT_EQ(ObtenProyecto()->nombre, "Obra");
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
  EXPECT_FALSE(fs::exists(Trabajo() / "calendario.pln"));

  for (int vez = 0; vez < 2; ++vez) {
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    ASSERT_TRUE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  }
  EXPECT_EQ(LeeFicheroPrueba(obra / "calendario.pln"), ajeno);
  EXPECT_EQ(LeeFicheroPrueba(obra / "Replanteo.PLN"), "plan de replanteo\n");
  EXPECT_EQ(NombresCon(obra, "calendario"), std::vector<std::string>{"calendario.pln"});
  EXPECT_EQ(NombresCon(obra, "Replanteo"), std::vector<std::string>{"Replanteo.PLN"});

  // Another user opens the folder as it is now.
  const fs::path otro = CarpetaPrueba() / "otro usuario" / "obra";
  fs::create_directories(otro.parent_path());
  fs::copy(obra, otro, fs::copy_options::recursive);
  PonDirUltimoProyecto(otro.parent_path().c_str());
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{aviso});
  EXPECT_EQ(LeeFicheroPrueba(otro / "calendario.pln"), ajeno);
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);

  // What a cut write leaves of a plan of this program is still a damaged plan, asked about.
  EscribeFicheroPrueba(otro / "03Planta 2.pln", "");
  LimpiaCajasMostradas();
  Responde({IDOK, IDNO});
  EXPECT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  ASSERT_EQ(TextosCajas().size(), 2u) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas()[0], aviso);
  EXPECT_EQ(TextosCajas()[1].rfind("Los ficheros están dañados:\n 03Planta 2.pln\n", 0), 0u) << TextosCajas()[1];
  EXPECT_EQ(LeeFicheroPrueba(otro / "calendario.pln"), ajeno);
}

// Another account's private file named as a plan ("edificio.pln", mode 600) in a shared project
// folder, which this account cannot read: the project opens all the same, the box of other
// programs' ".pln" files names it as one that cannot be read, and every save leaves it untouched.
TEST_F(GuardadoAjenosPrincipal, UnPlnDeOtraCuentaQueNoSePuedeLeerNoImpideAbrir) {
  if (::geteuid() != 0) GTEST_SKIP() << "no other account's file to make";
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path privado = obra / "edificio.pln";
  EscribeFicheroPrueba(privado, "planning data of another account");
  ASSERT_EQ(::chown(privado.c_str(), 65534, 65534), 0);
  fs::permissions(privado, fs::perms(0600));
  struct stat antes {};
  ASSERT_EQ(::lstat(privado.c_str(), &antes), 0);

  LimpiaCajasMostradas();
  int abierto = 0;
  {
    RespetaPermisos permisos(true);
    abierto = AbreProyecto("obra");
  }
  EXPECT_EQ(abierto, ABRE_PROYECTO_OK);
  EXPECT_EQ(ObtenProyecto()->nombre, "Obra");
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
  EXPECT_EQ(TextosCajas(),
            std::vector<std::string>{
                "Estos ficheros de la carpeta del proyecto no son planos de Orbel, aunque su nombre acabe en "
                "\".pln\":\n\n edificio.pln (no se puede leer)\n\nSon de otro programa: Orbel no los abre y los "
                "deja en la carpeta tal como están, también al guardar el proyecto."});

  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  const bool guardado = GuardaRespetandoPermisos(true);
  EXPECT_TRUE(guardado) << ::testing::PrintToString(TextosCajas());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  struct stat despues {};
  ASSERT_EQ(::lstat(privado.c_str(), &despues), 0);
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_EQ(despues.st_mtime, antes.st_mtime);
  EXPECT_EQ(LeeFicheroPrueba(privado), "planning data of another account");
}

// A plan file whose name holds a line break (put into the folder by hand, or given in the plan
// dialog) is the project's own through every save: no copy of it is kept as the user's ("(2)",
// "(3)", …), and the project opens again with it, byte for byte.
TEST_F(GuardadoAjenosPrincipal, UnPlanoConUnSaltoDeLineaEnSuNombreNoSeDuplicaAlGuardar) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  fs::rename(obra / "02Planta 1.pln", obra / "Planta\n1.pln");
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  ASSERT_TRUE(fs::exists(Trabajo() / "Planta\n1.pln"));
  NuevoPlano("Planta 2", "Planta\n2.pln");
  const std::vector<std::string> planos = NombresCon(Trabajo(), "Planta");

  for (int vez = 0; vez < 3; ++vez) {
    SCOPED_TRACE(vez);
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    ASSERT_TRUE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(NombresCon(obra, "Planta"), planos);
  }
  const std::string planta1 = LeeFicheroPrueba(obra / "Planta\n1.pln");

  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(LeeFicheroPrueba(Trabajo() / "Planta\n1.pln"), planta1);
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), static_cast<int32_t>(planos.size()) + 1);
  ObtenProyecto()->modificado = 1;
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(NombresCon(obra, "Planta"), planos);
  EXPECT_EQ(LeeFicheroPrueba(obra / "Planta\n1.pln"), planta1);
}
