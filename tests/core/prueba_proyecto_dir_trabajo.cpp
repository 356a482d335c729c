/*
 * Exercises the life of a project across three places: the saved project folder, the working
 * folder that holds the open project, and the temporary folder. The tests share the process-wide
 * project, current plan, message box record and services, so each sets up the state it needs
 * before it acts. Most build a saved "Hospital" project first, then open, edit, damage or save it
 * again, and compare the result codes, the files on disk and the boxes shown. Failures are forced
 * through service fields, a copy hook and a child process that gets killed. Message box hooks
 * stand in for the user's answers.
 */
#include "core/proyecto_dir_trabajo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/configuracion_general.h"
#include "core/fichero_proyecto.h"
#include "core/lista_proyectos.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/salida.h"
#include "core/utilidades_ficheros.h"
#include "platform/progreso_operacion.h"

namespace fs = std::filesystem;

namespace {

// Marks a chunk file as written by a program too new for this one (oldest reader date 2999).
void HazNuevo(const fs::path &ruta) {
  // Opening for both reading and writing keeps the file's contents; out alone would truncate it to
  // nothing. A missing file is not created, so the path must name a chunk file that has already
  // been saved.
  std::fstream f(ruta, std::ios::in | std::ios::out | std::ios::binary);
  // The eight date digits are overwritten in place at byte 32, so the file keeps its length and
  // the rest of its bytes.
  f.seekp(32);
  f.write("29990101", 8);
}

// Fixture for the tests below. The helpers that can fail report through EXPECT or through a value
// that matches no expectation, because the ASSERT macros only work in functions that return void.
class ProyectoDirTrabajo : public GestorProyectosPrueba {
protected:
  // A saved project {projects}/Hospital with two plans, made through the manager itself.
  void PonServicio(const std::function<void(ServiciosGestorProyectos &)> &cambia) {
    // The whole set of services is fetched, changed and put back, so a test replaces just the
    // entry it cares about and the others keep their current behaviour.
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    cambia(s);
    PonServiciosGestorProyectos(std::move(s));
  }

  // The boxes shown so far, each answered by the hook.
  static const CajaMensajeMostrada *CajaConTexto(const std::string &texto) {
    // The text must match exactly, line breaks included. The pointer returned refers into the
    // recorded list, so it has to be used before LimpiaCajasMostradas empties that list.
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if (c.texto == texto) return &c;
    // Null tells the caller that no such box was shown; tests that go on to read the title or type
    // check for it first.
    return nullptr;
  }

  // Reads a plan file into a local Plano, so the current plan is left alone. An unreadable file
  // gives "(ilegible)", which equals none of the names the tests write, and the contents are
  // released on both outcomes.
  static std::string NombrePlanoGuardado(const fs::path &ruta) {
    Plano p;
    const int r = CargaPlano(&p, ruta);
    std::string nombre = r == 0 ? p.nombre : "(ilegible)";
    LiberaContenidoPlano(&p);
    return nombre;
  }

  // Builds the project in the working folder, with two plans, and saves it through
  // GuardaProyectoEnDir. It also leaves the projects folder as the last project folder, which the
  // tests count on when they open "Hospital" by its bare folder name. The project is still open on
  // return.
  fs::path CreaProyectoGuardado() {
    EXPECT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    ObtenProyecto()->nombre = "Hospital";
    ObtenProyecto()->carpeta = "Hospital";
    EscribePlano("PLN000001", "Planta baja");
    EscribePlano("PLN000002", "Planta 1");
    PonDirUltimoProyecto(ObtenDirProyectos());
    const fs::path destino = fs::path(ObtenDirProyectos()) / "Hospital";
    EXPECT_EQ(GuardaProyectoEnDir(destino.c_str()), CARPETA_PROYECTO_OK);
    return destino;
  }
};

} // namespace

// Follows one project round the full circle: saved, replaced by an empty one, opened again and
// saved under a second folder.
TEST_F(ProyectoDirTrabajo, NuevoAbrirYGuardar) {
  const fs::path destino = CreaProyectoGuardado();
  EXPECT_TRUE(fs::exists(destino / "PROY.DAT"));
  EXPECT_TRUE(fs::exists(destino / "PLN000002"));
  EXPECT_TRUE(fs::exists(destino / "proyecto.mdb"));

  // A new project empties the working folder.
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  // The saved copy has these same file names, so their absence here shows that the working folder
  // was emptied and not merely that the project in memory was reset.
  EXPECT_FALSE(fs::exists(Trabajo() / "PLN000001"));
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());

  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  const RegistroProgresoOperacion &progreso = ObtenRegistroProgresoOperacion();
  // Opening announces a single text, and the position is expected to finish at 2 of 3, short of
  // the maximum.
  EXPECT_EQ(progreso.textos, std::vector<std::string>{"Sincronizando la Base de Luminarias..."});
  EXPECT_EQ(progreso.maximo, 3);
  EXPECT_EQ(progreso.posicion, 2);
  EXPECT_EQ(ObtenProyecto()->nombre, "Hospital");
  EXPECT_EQ(ObtenProyecto()->numPlanos, 2);
  EXPECT_EQ(ObtenProyecto()->guardado, 1);
  EXPECT_TRUE(fs::exists(Trabajo() / "PLN000001"));
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0); // each plan is read when it becomes current
  ASSERT_EQ(CambiaPlanoActual("PLN000002"), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta 1");

  // Another folder: a second copy; the first stays.
  const fs::path otro = fs::path(ObtenDirProyectos()) / "Copia";
  ASSERT_EQ(GuardaProyectoEnDir(otro.c_str()), CARPETA_PROYECTO_OK);
  EXPECT_TRUE(fs::exists(otro / "PLN000001"));
  EXPECT_TRUE(fs::exists(destino / "PLN000001"));
}

// A folder that exists but holds no PROY.DAT does not leave the program without a project: a new
// one is put in its place and the result code says so. Its carpeta is empty, so it is not tied to
// the folder that was asked for.
TEST_F(ProyectoDirTrabajo, AbrirSinProyectoDaMenosDosYUnProyectoNuevo) {
  PonDirUltimoProyecto(ObtenDirProyectos());
  fs::create_directories(fs::path(ObtenDirProyectos()) / "Vacia");
  EXPECT_EQ(AbreProyecto("Vacia"), ABRE_PROYECTO_NUEVO_EN_SU_LUGAR);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_TRUE(fs::exists(Trabajo() / "PROY.DAT")); // the new project's own file
}

TEST_F(ProyectoDirTrabajo, FallosDeLaBaseDeDatosAlAbrir) {
  CreaProyectoGuardado();
  // The two failures are tried one at a time. preparaBase goes back to 0 before regenera is set,
  // otherwise the second opening would stop at the first failure again and never reach the
  // exchange database.
  f.preparaBase = -1;
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_SIN_BASE_DATOS);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  f.preparaBase = 0;
  f.regenera = 1;
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_SIN_BASE_INTERCAMBIO);
  bool mostrado = false;
  // The box may appear among others, so the whole list is searched; text and title must match in
  // the same box.
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    mostrado |=
        c.texto == "Error copiando la Base de Datos a:\n\n " + ObtenDirTemporal() && c.titulo == "ERROR";
  EXPECT_TRUE(mostrado);
}

// A damaged plan leads to a question instead of an error. Answering no gives a new, empty project,
// and answering yes opens the damaged one; both return ABRE_PROYECTO_OK, so only the project's
// state tells them apart.
TEST_F(ProyectoDirTrabajo, PlanoDannadoSePreguntaYNoAbandona) {
  const fs::path destino = CreaProyectoGuardado();
  // Cutting the saved plan to half its length makes it unreadable while it still exists under its
  // name. The damage is done in the saved folder, since that is what AbreProyecto reads from.
  std::string bytes = LeeFicheroPrueba(destino / "PLN000002");
  bytes.resize(bytes.size() / 2);
  EscribeFicheroPrueba(destino / "PLN000002", bytes);

  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  // ASSERT is needed here because the next lines index the first box.
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Los ficheros están dañados:\n PLN000002\n"),
            std::string::npos);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Proyectos");
  // After the no, neither the project nor its plans remain: carpeta is empty and even the
  // undamaged PLN000001 is absent from the working folder.
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_FALSE(fs::exists(Trabajo() / "PLN000001"));

  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  EXPECT_EQ(ObtenProyecto()->carpeta, "Hospital");
}

// Several files that are too new share one question, with PROY.DAT listed after the plans. Once it
// is answered with yes the project opens and the tolerance for newer files is switched on.
TEST_F(ProyectoDirTrabajo, FicherosNuevosSePreguntanConPROYDATAlFinal) {
  const fs::path destino = CreaProyectoGuardado();
  HazNuevo(destino / "PLN000001");
  HazNuevo(destino / "PROY.DAT");
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Los ficheros son incompatibles:\n PLN000001\nPROY.DAT \n"),
            std::string::npos);
  EXPECT_EQ(ObtenProyecto()->nombre, "Hospital");
  EXPECT_TRUE(ObtenToleraVersionNueva());
}

// Saves over an existing project while failing one write at a time, and checks after each failure
// that the saved folder is exactly as before: no changed plan, no added plan, none lost.
TEST_F(ProyectoDirTrabajo, UnaCopiaQueFallaAMitadDejaIntactoElProyectoGuardado) {
  const fs::path destino = CreaProyectoGuardado();
  const std::string antes = LeeFicheroPrueba(destino / "PLN000001");
  // A file the program knows nothing about, placed inside the project folder; replacing the
  // project's files must not take it away.
  fs::create_directories(destino / "Documentos");
  EscribeFicheroPrueba(destino / "Documentos" / "nota.txt", "del usuario");
  // One plan changes, one is new and PLN000002 stays as it was, so a half-done save would show up
  // as altered bytes, an extra file or a missing one.
  EscribePlano("PLN000001", "Cambiado");
  EscribePlano("PLN000003", "Nuevo");

  // Fail at every write in turn until a save gets through.
  int fallos = 0;
  // Round n lets n - 1 writes through and fails the nth. If a full save needs five writes, rounds
  // 1 to 5 fail, round 6 never reaches its sixth write and succeeds, and fallos ends at 5.
  for (int n = 1;; ++n) {
    // The count starts again each round. The hook holds a reference to it, so the hook has to be
    // removed before the round ends and the variable disappears.
    int escrituras = 0;
    PonGanchoCopiaFichero(
        [&](OperacionCopia op, size_t) { return op != OperacionCopia::ESCRITURA || ++escrituras != n; });
    const int r = GuardaProyectoEnDir(destino.c_str());
    PonGanchoCopiaFichero(nullptr);
    if (r == 0) break;
    ++fallos;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(LeeFicheroPrueba(destino / "PLN000001"), antes);
    EXPECT_FALSE(fs::exists(destino / "PLN000003"));
    EXPECT_TRUE(fs::exists(destino / "PLN000002"));
    // Stops the loop if the save keeps failing for some reason other than the injected write.
    ASSERT_LT(n, 100);
  }
  // At least three writes must have been failed; otherwise the loop would have proved little about
  // a save interrupted halfway.
  EXPECT_GT(fallos, 2);
  EXPECT_NE(LeeFicheroPrueba(destino / "PLN000001"), antes);
  EXPECT_TRUE(fs::exists(destino / "PLN000003"));
  EXPECT_EQ(LeeFicheroPrueba(destino / "Documentos" / "nota.txt"), "del usuario");
  // No staging folder is left beside the project, and the listing would not show one anyway.
  for (const auto &e : fs::directory_iterator(ObtenDirProyectos()))
    EXPECT_NE(e.path().filename().string()[0], '.');
}

// Simulates a restart within one process: memory is reset while the files on disk stay.
// MarcaPlanoModificado is what puts the edit into PLANO.TMP, so it must run before the reset.
TEST_F(ProyectoDirTrabajo, RecuperacionDePlanoTmpTrasUnFinalSucio) {
  CreaProyectoGuardado();
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  ObtenPlanoActual()->nombre = "Editado sin guardar";
  ASSERT_EQ(MarcaPlanoModificado(), 0);

  // The next run: the working folder and PLANO.TMP are still there, the current plan is not.
  ReiniciaPlanoActual();
  ReiniciaProyecto();
  // Memory holds nothing at this point, so the answer has to come from the files in the working
  // folder.
  ASSERT_TRUE(HayProyectoEnDirTrabajo());
  f.refresco = 1; // the product refresh changed something: the edit is kept and marked modified
  ASSERT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_OK);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Editado sin guardar");
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_EQ(ObtenPlanoActual()->cargado, 1);

  // A refresh error throws the recovered plan away.
  f.refresco = -1;
  ASSERT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_OK);
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0);
  EXPECT_FALSE(fs::exists(ObtenRutaPlanoTemporal()));
}

// Without PROY.DAT the load reports that there is no project and leaves the open one in memory
// untouched. When the exchange database is gone as well, that is the failure reported, so it takes
// precedence over the missing project.
TEST_F(ProyectoDirTrabajo, CargaProyectoDirTrabajoSinBaseDeIntercambioOSinProyecto) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ObtenProyecto()->nombre = "Abierto";
  fs::remove(Trabajo() / "PROY.DAT");
  EXPECT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_SIN_PROYECTO);
  EXPECT_EQ(ObtenProyecto()->nombre, "Abierto");
  fs::remove(Temporal() / "proyecto.mdb");
  EXPECT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_SIN_BASE_INTERCAMBIO);
}

// The same recovery with a real process that dies by SIGKILL, so no shutdown code can run. The
// child edits a plan and sends one byte through a pipe, the parent kills it on receiving that
// byte, and then starts the manager on the files left behind.
TEST_F(ProyectoDirTrabajo, UnFinalSucioDejaPlanoTmpYElSiguienteArranqueRecuperaLaEdicion) {
  CreaProyectoGuardado();
  ASSERT_FALSE(fs::exists(ObtenRutaPlanoTemporal())); // whatever is recovered comes from the child
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  // The child must leave only through _exit or the signal. A failed ASSERT would return from the
  // test body and let the child carry on with the rest of the test program, and a normal exit
  // would run the parent's inherited cleanup.
  if (hijo == 0) {
    // The run that is killed: it opens the project, edits a plan and says so once PLANO.TMP holds
    // the edit; it never reaches its shutdown.
    ::close(tubo[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // On any failure the child ends without writing. The parent then reads end of file instead of
    // the byte, and the test fails there rather than waiting.
    if (AbreProyecto("Hospital") != 0 || CambiaPlanoActual("PLN000002") != 0) ::_exit(1);
    ObtenPlanoActual()->nombre = "Planta 1 reformada";
    if (InsertaSalidaPlanoActual(CreaSalida(SALIDA_EMERGENCIA, 12.5, 3.25)) < 0) ::_exit(1);
    if (MarcaPlanoModificado() != 0) ::_exit(1);
    const char listo = 'L';
    if (::write(tubo[1], &listo, 1) != 1) ::_exit(1);
    // Waits to be killed. The loop is there because pause returns after a signal that has a
    // handler.
    for (;;) ::pause();
  }
  ::close(tubo[1]);
  char aviso = 0;
  // Blocks until the byte arrives or the child ends. End of file can only be seen because the
  // parent has already closed its own write end; the result is kept and checked later, so that the
  // child is killed and collected first.
  const bool listo = ::read(tubo[0], &aviso, 1) == 1 && aviso == 'L';
  ::close(tubo[0]);
  ::kill(hijo, SIGKILL);
  int estado = 0;
  // Collects the child before any check on its result can leave the test, so no process is left
  // behind.
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(listo) << "the child ended before its edit was saved";
  // A child that had already ended through _exit(1) would show an exit code here instead of a
  // signal.
  ASSERT_TRUE(WIFSIGNALED(estado));
  EXPECT_EQ(WTERMSIG(estado), SIGKILL);
  ASSERT_TRUE(fs::exists(ObtenRutaPlanoTemporal()));

  // The next start, in the same folders: the working folder's project is offered and recovered.
  LiberaProyectoYPlanoActual();
  // Starts the manager again on the same folders, then clears project and plan, so that whatever
  // is found afterwards was read from disk.
  ASSERT_EQ(IniciaGestorProyectos(), INICIA_GESTOR_OK);
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  ASSERT_TRUE(HayProyectoEnDirTrabajo());
  ASSERT_EQ(CargaProyectoDirTrabajo(), CARGA_DIR_TRABAJO_OK);
  EXPECT_EQ(ObtenProyecto()->nombre, "Hospital");
  const Plano *actual = ObtenPlanoActual();
  EXPECT_EQ(actual->nombre, "Planta 1 reformada");
  EXPECT_EQ(actual->nombreFichero, "PLN000002");
  EXPECT_EQ(actual->modificado, 1);
  EXPECT_EQ(actual->cargado, 1);
  // Both list checks are ASSERTs because the element is dereferenced next. List positions begin at
  // 1, so the only exit is element 1.
  ASSERT_NE(actual->salidas, nullptr);
  ASSERT_EQ(ListaObtenNumElementos(actual->salidas), 1);
  const auto *salida = static_cast<const Salida *>(ListaObtenElemento(actual->salidas, 1));
  EXPECT_EQ(salida->tipo, SALIDA_EMERGENCIA);
  EXPECT_DOUBLE_EQ(salida->x, 12.5);
  // The plan file itself still holds the saved plan: the edit lives only in the recovery copy.
  EXPECT_EQ(NombrePlanoGuardado(Trabajo() / "PLN000002"), "Planta 1");
}

// Checks the question asked before a modified project is left. Cancel returns 1 and stops the
// caller, no returns 0 without saving, and yes returns 0 after saving.
TEST_F(ProyectoDirTrabajo, PreguntaGuardarSegunLaRespuesta) {
  const fs::path destino = CreaProyectoGuardado();
  ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  // Cleared by hand, so that the first call starts with nothing modified and must stay silent.
  ObtenProyecto()->modificado = 0;
  LimpiaCajasMostradas();
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_SIGUE); // nothing modified: nothing asked
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  struct Caso {
    const char *nombre;
    int respuesta;
    int resultado;
    // Yes comes last because it is the one answer that alters the saved folder; the two before it
    // can then be checked against the plan as first saved.
    bool guarda;
  } casos[] = {{"Cancelar", IDCANCEL, 1, false}, {"No", IDNO, 0, false}, {"Si", IDYES, 0, true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each round uses its own name, so finding it in the saved file proves that this round did the
    // save.
    const std::string editado = std::string("Editado ") + c.nombre;
    ObtenPlanoActual()->nombre = editado;
    ASSERT_EQ(MarcaPlanoModificado(), 0);
    LimpiaCajasMostradas();
    const int respuesta = c.respuesta;
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
    EXPECT_EQ(PreguntaGuardarProyecto(), c.resultado);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    const CajaMensajeMostrada &caja = ObtenCajasMostradas()[0];
    EXPECT_EQ(caja.texto, "El proyecto \"Hospital\" ha sido modificado\n¿ Desea grabarlo antes ?");
    EXPECT_EQ(caja.titulo, "Gestor de Proyectos");
    // The low four bits of the type hold the set of buttons; the mask leaves icon and other flags
    // out of the comparison.
    EXPECT_EQ(caja.tipo & 0xF, static_cast<uint32_t>(MB_YESNOCANCEL));
    EXPECT_EQ(NombrePlanoGuardado(destino / "PLN000001") == editado, c.guarda);
    EXPECT_EQ(ObtenPlanoActual()->modificado, c.guarda ? 0 : 1);
    if (c.guarda) {
      EXPECT_EQ(ObtenProyecto()->modificado, 0);
      EXPECT_EQ(ObtenProyecto()->guardado, 1);
    }
  }
}

// A project without a folder must get one from the chooser before its first save. The test goes
// through cancelling, choosing a folder, saving again and choosing a folder that cannot be used.
TEST_F(ProyectoDirTrabajo, LaPrimeraGuardaEligeLaCarpetaConElSelectorDelPrograma) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ObtenProyecto()->nombre = "Obra nueva";
  ObtenProyecto()->modificado = 1;
  ObtenProyecto()->sennalizacionRevisada = 0;
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  // The chooser service reads this through a reference, so assigning to it changes the next
  // choice. While it has no value the chooser behaves as if cancelled.
  std::optional<std::string> eleccion;
  int llamadas = 0;
  PonServicio([&](ServiciosGestorProyectos &s) {
    s.eligeCreaDir = [&] {
      ++llamadas;
      return eleccion;
    };
    s.haySennalizacion = [] { return true; };
  });
  // A last folder outside the projects folder, so that the check below can tell that it was moved
  // before the chooser was called.
  PonDirUltimoProyecto("/otra/parte");

  // Cancelled in the chooser: nothing saved, the chooser started from the projects folder.
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_PARA);
  EXPECT_EQ(llamadas, 1);
  EXPECT_STREQ(ObtenDirUltimoProyecto(), ObtenDirProyectos());
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_EQ(ObtenProyecto()->guardado, 0);

  // Chosen (with a trailing separator): its last part names the project folder.
  const fs::path otros = CarpetaPrueba() / "otros";
  // For ".../otros/Obra/" the project folder becomes "Obra" and the last project folder
  // ".../otros"; the trailing separator must not produce an empty name.
  eleccion = (otros / "Obra").string() + "/";
  LimpiaCajasMostradas();
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_SIGUE);
  EXPECT_EQ(ObtenProyecto()->carpeta, "Obra");
  EXPECT_EQ(fs::path(ObtenDirUltimoProyecto()), otros);
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  EXPECT_EQ(ObtenProyecto()->guardado, 1);
  Proyecto guardado;
  // Reads PROY.DAT back from disk to show that the chosen folder name was set before the file was
  // written, not just in memory afterwards.
  ASSERT_EQ(CargaProyecto(otros / "Obra" / "PROY.DAT", &guardado), 0);
  EXPECT_EQ(guardado.nombre, "Obra nueva");
  EXPECT_EQ(guardado.carpeta, "Obra");
  LiberaContenidoProyecto(&guardado);
  // The projects of the last project folder, listed again as after every save.
  RecargaListaProyectosConfiguracion();
  Lista *listados = ObtenConfiguracionGeneral()->proyectos;
  ASSERT_NE(listados, nullptr);
  ASSERT_EQ(ListaObtenNumElementos(listados), 1);
  EXPECT_EQ(static_cast<EntradaListaProyectos *>(ListaObtenElemento(listados, 1))->carpeta, "Obra");
  LiberaConfiguracionGeneral();
  // The signage review was asked before the save, and the yes recorded.
  const CajaMensajeMostrada *revision =
      CajaConTexto("¿Está revisada la señalización del proyecto:\n\n Obra nueva?");
  ASSERT_NE(revision, nullptr);
  EXPECT_EQ(revision->tipo, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(ObtenProyecto()->sennalizacionRevisada, 1);

  // Once the project has its folder the chooser is not shown again.
  ObtenProyecto()->modificado = 1;
  // llamadas stays at 2: one cancelled call and one that chose the folder.
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_SIGUE);
  EXPECT_EQ(llamadas, 2);

  // The file-system root cannot be a project's folder.
  ObtenProyecto()->carpeta.clear();
  ObtenProyecto()->modificado = 1;
  // The root has no last part to name a folder after, so the choice is refused and carpeta stays
  // empty.
  eleccion = "/";
  LimpiaCajasMostradas();
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_PARA);
  EXPECT_TRUE(ObtenProyecto()->carpeta.empty());
  EXPECT_NE(
      CajaConTexto("No se pudo salvar correctamente\n\nEl Directorio:\n\n\"/\"\n\nno es válido porque no se "
                   "puede escribir en él"),
      nullptr);
}

// Two kinds of unusable folder, with different messages: one that exists but takes no files, and
// one that cannot be created. In both the answer was yes, yet the caller is told to stop.
TEST_F(ProyectoDirTrabajo, UnaCarpetaDondeNoSePuedeEscribirNoSeGuarda) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ObtenProyecto()->modificado = 1;
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });

  // The process folders of /proc exist and take no new file, whoever runs the test.
  PonDirUltimoProyecto("/proc");
  // The destination is the last project folder joined with carpeta, here "/proc/self", and the
  // message quotes that path.
  ObtenProyecto()->carpeta = "self";
  LimpiaCajasMostradas();
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_PARA);
  const CajaMensajeMostrada *caja =
      CajaConTexto("No se pudo salvar correctamente\n\nEl Directorio:\n\n\"/proc/self\"\n\nno es válido "
                   "porque no se puede "
                   "escribir en él");
  ASSERT_NE(caja, nullptr);
  EXPECT_EQ(caja->titulo, "Gestor de Proyectos");
  EXPECT_EQ(caja->tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
  // The project still counts as modified after the refused save, so the question will be asked
  // again.
  EXPECT_EQ(ObtenProyecto()->modificado, 1);

  // A folder that cannot be made at all (below a file): the save itself fails, and says why.
  const fs::path fichero = EscribeFicheroPrueba(CarpetaPrueba() / "un_fichero", "x");
  PonDirUltimoProyecto(fichero.c_str());
  ObtenProyecto()->carpeta = "Obra";
  LimpiaCajasMostradas();
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_PARA);
  ASSERT_NE(CajaConTexto("No se pudo salvar correctamente\n\nUna parte de la ruta no es una carpeta."),
            nullptr)
      << (ObtenCajasMostradas().empty() ? std::string() : ObtenCajasMostradas().back().texto);
  EXPECT_EQ(ObtenProyecto()->guardado, 0);
}

// The current plan is saved before the project is copied to its folder. When guardaFila makes the
// plan fail, the whole operation stops and the folder "Obra" is not even created. carpeta is set
// beforehand so that the chooser plays no part.
TEST_F(ProyectoDirTrabajo, PreguntaGuardarSeDetieneSiNoSeGuardaElPlano) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ObtenProyecto()->carpeta = "Obra";
  PonDirUltimoProyecto(ObtenDirProyectos());
  ObtenPlanoActual()->cargado = 1;
  ASSERT_EQ(MarcaPlanoModificado(), 0);
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  f.guardaFila = -1;
  EXPECT_EQ(PreguntaGuardarProyecto(), GUARDAR_PROYECTO_PARA);
  EXPECT_FALSE(fs::exists(fs::path(ObtenDirProyectos()) / "Obra"));
}

// The question appears only when the review is pending and the project has signage. A yes records
// the review as 1, a no leaves it at 0, and when nothing is asked the value does not change.
TEST_F(ProyectoDirTrabajo, RevisionDeLaSennalizacion) {
  struct Caso {
    uint16_t revisada;
    bool haySennalizacion;
    int respuesta;
    bool pregunta;
    uint16_t queda;
  } casos[] = {
      {0, true, IDYES, true, 1},
      {0, true, IDNO, true, 0},
      {1, true, IDYES, false, 1},
      {0, false, IDYES, false, 0},
  };
  ObtenProyecto()->nombre = "Hospital";
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << c.revisada << c.haySennalizacion << c.respuesta);
    // Copied into a local and captured by value, because the service stays installed after this
    // round's variables are gone.
    const bool hay = c.haySennalizacion;
    PonServicio([hay](ServiciosGestorProyectos &s) { s.haySennalizacion = [hay] { return hay; }; });
    const int respuesta = c.respuesta;
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
    LimpiaCajasMostradas();
    ObtenProyecto()->sennalizacionRevisada = c.revisada;
    ConfirmaSenalizacionRevisada();
    EXPECT_EQ(ObtenCajasMostradas().size(), c.pregunta ? 1u : 0u);
    EXPECT_EQ(ObtenProyecto()->sennalizacionRevisada, c.queda);
  }
}

// Saves a project whose signage review is pending and opens it twice, first without signage and
// then with it; the warning must appear only the second time.
TEST_F(ProyectoDirTrabajo, AlAbrirUnProyectoConLaSennalizacionSinRevisarSeAvisa) {
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  ObtenProyecto()->nombre = "Hospital";
  ObtenProyecto()->carpeta = "Hospital";
  ObtenProyecto()->sennalizacionRevisada = 0;
  const fs::path destino = fs::path(ObtenDirProyectos()) / "Hospital";
  ASSERT_EQ(GuardaProyectoEnDir(destino.c_str()), CARPETA_PROYECTO_OK);
  PonDirUltimoProyecto(ObtenDirProyectos());

  for (const bool hay : {false, true}) {
    SCOPED_TRACE(hay);
    PonServicio([hay](ServiciosGestorProyectos &s) { s.haySennalizacion = [hay] { return hay; }; });
    LimpiaCajasMostradas();
    ASSERT_EQ(AbreProyecto("Hospital"), ABRE_PROYECTO_OK);
    const CajaMensajeMostrada *aviso = CajaConTexto("Por favor revise la señalización");
    // Passes when the box is absent and there is no signage, or present and there is; any other
    // combination stops the test.
    ASSERT_EQ(aviso != nullptr, hay);
    if (aviso) {
      EXPECT_EQ(aviso->titulo, "Aviso");
      EXPECT_EQ(aviso->tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST));
    }
  }
}
