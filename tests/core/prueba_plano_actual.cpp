/*
 * Exercises the life of the current plan inside an open project: switching to another plan file,
 * saving, marking as modified, reloading, deleting, and finding a plan by its identifier. The
 * cases write plan files into the working folder, call the operation and then look at the global
 * plan, the project's list and count, and the files left on disk. Results such as `f.guardaFila`
 * or `f.regenera` are set beforehand to force a failure at one step. What matters throughout is
 * the state after a failure: which changes stay in memory, which files survive and what remains
 * marked as modified.
 */
#include "core/plano_actual.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mayusculas.h"

#include "core/gestor_proyectos_prueba.h"

namespace fs = std::filesystem;

using CambioPlanoActual = GestorProyectosPrueba;

TEST_F(CambioPlanoActual, CambiaPlanoLeeElFicheroYEscribeLaCopiaDeRecuperacion) {
  EscribePlano("PLN000001", "Planta baja");
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta baja");
  EXPECT_EQ(ObtenPlanoActual()->cargado, 1);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  // A successful change also leaves a recovery copy on disk before the user has edited anything.
  EXPECT_TRUE(fs::exists(ObtenRutaPlanoTemporal()));
  EXPECT_EQ(f.llamadasRefresco, 1);

  // The same file in other letter case does nothing at all.
  ObtenPlanoActual()->nombre = "editado";
  EXPECT_EQ(CambiaPlanoActual("pln000001"), CAMBIA_PLANO_OK);
  // The edited name would have been overwritten had the file been read again, and the refresh
  // count would have gone up to 2.
  EXPECT_EQ(ObtenPlanoActual()->nombre, "editado");
  EXPECT_EQ(f.llamadasRefresco, 1);
}

TEST_F(CambioPlanoActual, ResultadosDelRefrescoDeProductos) {
  EscribePlano("PLN000001", "A");
  EscribePlano("PLN000002", "B");
  f.refresco = 1; // changed: saved and the project marked modified
  // Cleared first, so that the 1 read below can come only from the change of plan.
  ObtenProyecto()->modificado = 0;
  EXPECT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  f.refresco = -1;
  // A failed refresh has its own result code, distinct from that of a plan that could not be read.
  EXPECT_EQ(CambiaPlanoActual("PLN000002"), CAMBIA_PLANO_SIN_DATOS_PRODUCTOS);
}

TEST_F(CambioPlanoActual, UnFicheroIlegibleDejaElPlanoActualComoEstaba) {
  EscribePlano("PLN000001", "A");
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  EscribeFicheroPrueba(fs::path(ObtenDirTrabajo()) / "ROTO", "FORM\x10\0\0\0DSALbasura");
  EXPECT_NE(CambiaPlanoActual("ROTO"), CAMBIA_PLANO_OK);
  // A failed read must not cost the user the open plan: both its name and its file name are still
  // those from before the call.
  EXPECT_EQ(ObtenPlanoActual()->nombre, "A");
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
}

TEST_F(CambioPlanoActual, CambiaPlanoNuloDaUnPlanoVacioFueraDelProyecto) {
  EscribePlano("PLN000001", "A");
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  // Null is a valid request, not an error: it leaves a blank current plan with `cargado` at 0 and
  // no file name, so nothing ties it to a file of the project.
  EXPECT_EQ(CambiaPlanoActual(nullptr), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0);
  EXPECT_TRUE(ObtenPlanoActual()->nombreFichero.empty());
}

TEST_F(CambioPlanoActual, GuardaPlanoActualNombraElFicheroYReconstruyeLaLista) {
  ObtenPlanoActual()->nombre = "Nuevo";
  ObtenPlanoActual()->cargado = 1; // as the new-plan dialog leaves it
  ObtenPlanoActual()->modificado = 1;
  ASSERT_EQ(GuardaPlanoActual(), GUARDA_PLANO_ACTUAL_OK);
  const std::string fichero = ObtenPlanoActual()->nombreFichero;
  // The generated name is PLN plus six more characters, 9 in all.
  ASSERT_EQ(fichero.size(), 9u);
  EXPECT_EQ(fichero.substr(0, 3), "PLN");
  EXPECT_TRUE(fs::exists(fs::path(ObtenDirTrabajo()) / fichero));
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);
  // The plan ends up unmodified because its file is now up to date, while the project ends up
  // modified because its list of plans has changed.
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  ASSERT_NE(ListaBusca(ObtenProyecto()->planos, "Nuevo"), nullptr);
}

// Forces two failures one after the other, the plan's row and then the copy of the database. In
// both cases the plan must stay marked as modified, or its unsaved changes could later be dropped
// without notice.
TEST_F(CambioPlanoActual, GuardaPlanoActualFallaSiFallaLaFilaOLaCopiaDeLaBase) {
  ObtenPlanoActual()->cargado = 1;
  ObtenPlanoActual()->modificado = 1;
  f.guardaFila = -1;
  EXPECT_EQ(GuardaPlanoActual(), GUARDA_PLANO_ACTUAL_FALLO);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  // Back to success, so that the second failure can come only from the database copy.
  f.guardaFila = 0;
  f.copiaDesdeTrabajo = 1;
  EXPECT_EQ(GuardaPlanoActual(), GUARDA_PLANO_ACTUAL_FALLO);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
}

TEST_F(CambioPlanoActual, MarcaPlanoModificadoEscribePlanoTmp) {
  ObtenPlanoActual()->nombre = "Con cambio";
  ASSERT_EQ(MarcaPlanoModificado(), 0);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  Plano leido;
  // Reads the temporary file back as a plan, which shows that it holds the edited name and is
  // complete enough to be loaded.
  ASSERT_EQ(CargaPlano(&leido, ObtenRutaPlanoTemporal()), 0);
  EXPECT_EQ(leido.nombre, "Con cambio");
  LiberaContenidoPlano(&leido);
}

TEST_F(CambioPlanoActual, RecargaPlanoActualDescartaLoQueHayEnMemoria) {
  EscribePlano("PLN000001", "Del fichero");
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  ObtenPlanoActual()->nombre = "En memoria";
  ObtenPlanoActual()->modificado = 1;
  // CambiaPlanoActual does nothing when asked for the file already open, so going back to the
  // saved contents needs this separate call. It does not save first: the name in memory is lost.
  ASSERT_EQ(RecargaPlanoActual(), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Del fichero");
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
}

TEST_F(CambioPlanoActual, BorraPlanoActualPasaAlOtroYElUnicoDejaUnPlanoVacio) {
  const std::string a = EscribePlano("PLN000001", "A");
  const std::string b = EscribePlano("PLN000002", "B");
  // Rebuilt once both files are written, so that the list starts with two plans; the count then
  // goes to 1 and to 0 with the deletions.
  ReconstruyeListaPlanosProyecto();
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  EXPECT_EQ(BorraPlanoProyecto("no-existe"), BORRA_PLANO_NO_EXISTE);

  // Deletion goes by identifier, the value EscribePlano returns, and not by file name. Deleting
  // the current plan makes the remaining one current.
  ASSERT_EQ(BorraPlanoProyecto(a.c_str()), BORRA_PLANO_OK);
  EXPECT_FALSE(fs::exists(fs::path(ObtenDirTrabajo()) / "PLN000001"));
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B");
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);

  ASSERT_EQ(BorraPlanoProyecto(b.c_str()), BORRA_PLANO_OK);
  // With no plan left to move to, the current plan is a blank one instead of a null pointer.
  EXPECT_EQ(ObtenPlanoActual()->cargado, 0);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 0);
}

TEST_F(CambioPlanoActual, BorraPlanoSinPoderBorrarSusFilasRestauraLaBaseYNoBorraElFichero) {
  const std::string a = EscribePlano("PLN000001", "A");
  ReconstruyeListaPlanosProyecto();
  // Makes the deletion of the rows fail. The database is restored once and the file is still
  // there: restoring the database could not bring back an erased file, so the file may go only
  // after the rows have.
  f.borraFilas = false;
  EXPECT_EQ(BorraPlanoProyecto(a.c_str()), BORRA_PLANO_FALLA_BASE_DATOS);
  EXPECT_EQ(f.llamadasRestaura, 1);
  EXPECT_TRUE(fs::exists(fs::path(ObtenDirTrabajo()) / "PLN000001"));
}

// The plan's file is gone: the plan list loses it even when the current plan cannot be saved
// afterwards, and the current plan keeps its changes, still marked modified.
TEST_F(CambioPlanoActual, BorraPlanoConElGuardadoFallidoQuitaElPlanoDeLaLista) {
  EscribePlano("PLN000001", "A");
  const std::string b = EscribePlano("PLN000002", "B");
  ReconstruyeListaPlanosProyecto();
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  // A modified current plan together with a failing row makes the save fail, although the plan
  // being deleted is the other one.
  ObtenPlanoActual()->modificado = 1;
  f.guardaFila = -1;
  EXPECT_EQ(BorraPlanoProyecto(b.c_str()), BORRA_PLANO_OK);
  EXPECT_FALSE(fs::exists(fs::path(ObtenDirTrabajo()) / "PLN000002"));
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);
  // The count and the list are checked separately, since they are two records of the same fact and
  // must agree.
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 1);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "A");
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
}

TEST_F(CambioPlanoActual, ElPlanoQueSigueAlProyectoTomaSuObjetivoAlCambiar) {
  EscribePlano("PLN000001", "A");
  // The plan's file was written with the earlier objective. A plan starts out following the
  // project, so on opening it takes 3.5 and is marked modified, because memory and file now
  // differ.
  ObtenProyecto()->objetivo->iluminanciaPlano = 3.5; // the project's objective changed meanwhile
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  ASSERT_NE(ObtenPlanoActual()->objetivo, nullptr);
  EXPECT_DOUBLE_EQ(ObtenPlanoActual()->objetivo->iluminanciaPlano, 3.5);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_EQ(ActualizaObjetivosPlano(ObtenPlanoActual()), 0); // already in line
}

namespace {

// Starts from the services already installed and replaces one of them, so the others keep working.
// The path is captured by value because the function stored outlives this call.
void PonRutaBaseDatos(const std::string &ruta) {
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.obtenRutaBaseDatosActual = [ruta] { return ruta; };
  PonServiciosGestorProyectos(std::move(s));
}

} // namespace

TEST_F(CambioPlanoActual, ObtenPlanoPorIdEnElProyectoAbierto) {
  const std::string a = EscribePlano("PLN000001", "A");
  const std::string b = EscribePlano("PLN000002", "B");
  ReconstruyeListaPlanosProyecto();
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  const std::string bEnMayusculas = AMayusculas(b);
  // If the identifier had no letters, its upper-case form would be equal and the letter-case check
  // below would prove nothing.
  ASSERT_NE(bEnMayusculas, b); // the identifiers carry letters

  // On the exchange database, or on none, the plans are the working folder's.
  for (const std::string &base : {(fs::path(ObtenDirTemporal()) / "proyecto.mdb").string(), std::string()}) {
    SCOPED_TRACE(base);
    PonRutaBaseDatos(base);
    Plano *plano = nullptr;
    EXPECT_EQ(ObtenPlanoPorId(a.c_str(), &plano), PLANO_POR_ID_ACTUAL_O_NINGUNO);
    // The current plan is returned as the live object, not a copy, so the caller must not free it.
    // A plan read from its file, as in the next step, belongs to the caller.
    EXPECT_EQ(plano, ObtenPlanoActual());

    plano = nullptr;
    ASSERT_EQ(ObtenPlanoPorId(b.c_str(), &plano), PLANO_POR_ID_LEIDO);
    ASSERT_NE(plano, nullptr);
    EXPECT_NE(plano, ObtenPlanoActual());
    EXPECT_EQ(plano->nombre, "B");
    LiberaPlano(plano);

    // An unknown identifier, or a known one in other letter case, leaves the out value alone.
    Plano centinela;
    // One result code covers both the current plan and no plan at all, so the out value is what
    // tells them apart. Since it is left untouched when nothing matches, callers must set it to
    // null beforehand.
    plano = &centinela;
    EXPECT_EQ(ObtenPlanoPorId("00000000-0000-0000-0000-000000000000", &plano), PLANO_POR_ID_ACTUAL_O_NINGUNO);
    EXPECT_EQ(ObtenPlanoPorId(bEnMayusculas.c_str(), &plano), PLANO_POR_ID_ACTUAL_O_NINGUNO);
    EXPECT_EQ(ObtenPlanoPorId(AMayusculas(a).c_str(), &plano), PLANO_POR_ID_ACTUAL_O_NINGUNO);
    EXPECT_EQ(plano, &centinela);
  }

  // Listed but its file no longer readable.
  fs::remove(fs::path(ObtenDirTrabajo()) / "PLN000002");
  Plano *plano = nullptr;
  EXPECT_EQ(ObtenPlanoPorId(b.c_str(), &plano), PLANO_POR_ID_FALLO);
  EXPECT_EQ(plano, nullptr);
  EXPECT_EQ(ObtenPlanoPorId(b.c_str(), nullptr), PLANO_POR_ID_FALLO);
}

TEST_F(CambioPlanoActual, ObtenPlanoPorIdJuntoAOtraBaseDeDatos) {
  const std::string propio = EscribePlano("PLN000001", "Del proyecto abierto");
  ReconstruyeListaPlanosProyecto();
  // Another project's folder, whose database the data module is on: its plan files are scanned.
  const fs::path otra = CarpetaPrueba() / "otro proyecto";
  fs::create_directories(otra);
  Plano ajeno;
  IniciaPlano(ObtenProyecto(), &ajeno);
  ajeno.nombre = "Del otro proyecto";
  ASSERT_EQ(GuardaPlano(&ajeno, otra / "PLNAJENO1"), 0);
  // The identifier is kept apart because the plan is released before the search.
  const std::string idAjeno = ajeno.identificador;
  LiberaContenidoPlano(&ajeno);
  // From here on the database lies in the other folder, and the search follows it: the open
  // project's own plan is no longer found, although it is still in the project's list.
  PonRutaBaseDatos((otra / "proyecto.mdb").string());

  Plano *plano = nullptr;
  ASSERT_EQ(ObtenPlanoPorId(idAjeno.c_str(), &plano), PLANO_POR_ID_LEIDO);
  EXPECT_EQ(plano->nombre, "Del otro proyecto");
  LiberaPlano(plano);
  plano = nullptr;
  EXPECT_EQ(ObtenPlanoPorId(propio.c_str(), &plano), PLANO_POR_ID_ACTUAL_O_NINGUNO); // not in that folder
  EXPECT_EQ(plano, nullptr);
}

TEST_F(CambioPlanoActual, UnaBaseDeIntercambioQueNoSeRehaceSeDiceYElCambioSigue) {
  EscribePlano("PLN000001", "A");
  // The plan change still returns OK, so the message box is the only sign of the failure.
  f.regenera = 1;
  EXPECT_EQ(CambiaPlanoActual("PLN000001"), CAMBIA_PLANO_OK);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "A");
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Error copiando el fichero");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Productos");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION));
}
