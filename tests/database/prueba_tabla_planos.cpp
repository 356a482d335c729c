/*
 * Exercises the rows of the PLANOS table through the data module: inserting, updating,
 * synchronising with the plan list, clearing orphans and deleting with dependants. The tests build
 * plan records in memory, call the module, then read the tables back with plain SQL, so that
 * record and row are judged apart. Faults armed with PonFalloBaseDatos are put back to 0 before
 * the checks, which query the same database. The two deletion tests at the end also depend on the
 * global open plan, which they reset first.
 */
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/mayusculas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;

namespace {
class Planos : public ProyectoPrueba {
protected:
  void SetUp() override {
    // A fatal assertion in the base SetUp only returns from that function; the wrapper makes this
    // one stop as well, so no list is built on a project that did not open.
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    lista_ = CreaListaCabecerasPlano();
  }
  void TearDown() override { ListaDestruye(lista_); }
  // Gives the first column of the first row as text, with "?" for no row and "null" for a NULL, so
  // one comparison tells a missing row from a missing value.
  std::string Texto(const std::string &sql) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL(sql);
    q.Abre();
    return q.EsFin() ? "?" : q.CampoEn(0).EsNulo() ? "null" : q.CampoEn(0).ComoTexto();
  }
  // The plan exists in memory and in lista_ only; a test that needs a row has to insert or
  // synchronise it.
  Plano *NuevoPlano(const char *nombre) {
    Plano *p = CreaPlano();
    p->nombre = nombre;
    ListaAnnade(lista_, p);
    return p;
  }
  Lista *lista_ = nullptr;
};
} // namespace

TEST_F(Planos, TextosCortadosYObservaciones) {
  Plano *p = NuevoPlano("Planta");
  // Both texts exceed the 255 characters a column keeps: the description has 300, the name 256. As
  // ñ takes two bytes in UTF-8, a cut after 255 bytes would split the first ñ; a cut after 255
  // characters keeps it whole.
  p->descripcion = std::string(299, 'd') + "ñ";
  p->nombre = std::string(254, 'n') + "ññ"; // cut at a character, not a byte
  ASSERT_TRUE(m().InsertaPlano(p, nullptr));
  EXPECT_EQ(Entero("SELECT length(Descripcion) FROM PLANOS"), 255);
  EXPECT_EQ(Texto("SELECT NombrePlano FROM PLANOS"), std::string(254, 'n') + "ñ");
  EXPECT_EQ(Texto("SELECT Observaciones FROM PLANOS"), "null");
  // The remarks argument has three meanings: a text is stored, a null pointer on update keeps what
  // is there, and an empty text clears it so that reading back gives no value.
  ASSERT_TRUE(m().ActualizaPlano(p, "obs"));
  EXPECT_EQ(m().ObtenObservacionesPlano(p->identificador).value_or(""), "obs");
  p->nombreFichero = "PLANO1.DAT";
  ASSERT_TRUE(m().ActualizaPlano(p, nullptr));
  EXPECT_EQ(m().ObtenObservacionesPlano(p->identificador).value_or(""), "obs"); // kept
  EXPECT_EQ(Texto("SELECT NombreFichPlano FROM PLANOS"), "PLANO1.DAT");
  ASSERT_TRUE(m().ActualizaPlano(p, ""));
  EXPECT_FALSE(m().ObtenObservacionesPlano(p->identificador).has_value());
  EXPECT_FALSE(m().ActualizaPlano(nullptr, "x"));

  p->nombre = AMayusculas(p->nombre);
  EXPECT_EQ(m().ActualizaPlanoSiCambia(p), 0); // only the letter case differs
  p->descripcion = "otra";
  EXPECT_EQ(m().ActualizaPlanoSiCambia(p), 1);
  EXPECT_EQ(m().ActualizaPlanoSiCambia(nullptr), -2);
}

TEST_F(Planos, InsertaPlanoFallidoNoDejaNada) {
  Plano *p = NuevoPlano("Planta");
  // The armed fault makes the insert throw instead of answering false. By the time the exception
  // arrives the transaction must already be closed.
  PonFalloBaseDatos(2);
  EXPECT_THROW((void)m().InsertaPlano(p, nullptr), ErrorBaseDatos);
  PonFalloBaseDatos(0);
  EXPECT_FALSE(m().ConexionMDB.EstaEnTransaccion());
  EXPECT_EQ(m().CuentaPlanosId(p->identificador), 0);
}

TEST_F(Planos, SincronizaResuelveIdentificadoresRepetidos) {
  Plano *p = NuevoPlano("Planta");
  // Copied, because SincronizaPlano may overwrite the identifier array in place.
  const std::string viejo = p->identificador;
  EXPECT_EQ(m().SincronizaPlano(lista_, p), 1); // no row yet: inserted, not marked
  EXPECT_EQ(p->modificado, 0);
  EXPECT_EQ(m().SincronizaPlano(lista_, p), 0);
  // A second row with the same identifier leaves no way to tell which one is the plan's. The plan
  // gets a new identifier and a row of its own, so the table holds 2 old rows plus 1 new.
  Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano) VALUES (?, 'copia')", {viejo});
  EXPECT_EQ(m().SincronizaPlano(lista_, p), 1);
  EXPECT_NE(std::string(p->identificador), viejo);
  EXPECT_EQ(p->modificado, 1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 3);
  EXPECT_EQ(m().CuentaPlanosId(p->identificador), 1);

  // The two old rows have no entry: removed, with the placed rows of vanished plans.
  Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano) VALUES ('1', ?), ('2', 'NINGUNO'), ('3', ?)",
          {viejo, p->identificador});
  // Of the three placed rows only '3' names a plan in the list; '1' hangs on the replaced
  // identifier and '2' on a plan that has no row.
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), 1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS"), 1);
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), 0); // nothing left to do
}

// EliminaPlanosHuerfanos answers 1 when it removed something, 0 when there was nothing to remove
// and -1 when the database failed.
TEST_F(Planos, HuerfanosDistingueFalloCambioYNada) {
  Plano *p = NuevoPlano("Planta");
  ASSERT_TRUE(m().InsertaPlano(p, nullptr));
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), 0);
  Ejecuta("INSERT INTO PLANOS (IdPlano) VALUES ('OTRO')");
  Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades) VALUES ('T', 'OTRO', 1)");
  PonFalloBaseDatos(1);
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), -1); // the read failed: a failure, not a change
  PonFalloBaseDatos(0);
  // Here the failure does not reach the caller as an exception: it is shown in a message box and
  // turned into -1.
  EXPECT_EQ(ObtenCajasMostradas().back().texto, "Error ");
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 2);
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), 1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 1);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM TRAMOSPRODUCTOS1"), 0); // dependants went with it
  // As many rows as entries: no plan row goes, even with another identifier.
  Ejecuta("DELETE FROM PLANOS");
  Ejecuta("INSERT INTO PLANOS (IdPlano) VALUES ('AJENO')");
  EXPECT_EQ(m().EliminaPlanosHuerfanos(lista_), 0);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 1);
  EXPECT_TRUE(m().BorraPlano("AJENO", false));
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 0);
}

TEST_F(Planos, BorrarUnPlanoDescuentaLasBalizasDeSusEscaleras) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados) VALUES "
          "(1, 'BALIZA', 'KB', 4, 10, 0), (2, 'PILOTO', NULL, 4, 2, 0)");
  // The open plan: two stairs, one of them with a code-less reference whose counter is too low.
  ReiniciaPlanoActual();
  Plano *actual = ObtenPlanoActual();
  // BorraPlano recognises the open plan by its identifier, so it must have one before its row is
  // inserted.
  if (!actual->identificador[0]) GeneraUuidPlano(lista_, actual);
  ASSERT_TRUE(m().InsertaPlano(actual, nullptr));
  actual->escaleras = CreaListaEscaleras();
  struct Balizas {
    const char *codigo, *nombre;
    int32_t numero;
  };
  // The first stair is found by code despite the letter case, the second by name because it has no
  // code. The counters go from 10 to 10 - 6 = 4, and from 2 to 0, since 2 - 5 stops at zero.
  for (const Balizas &b : {Balizas{"kb", "BALIZA", 6}, Balizas{nullptr, "piloto", 5}}) {
    Escalera *e = CreaEscalera();
    e->balizas = CreaBaseEscalera();
    if (b.codigo) e->balizas->codigo = b.codigo;
    e->balizas->referencia = b.nombre;
    e->balizas->numBalizas = b.numero;
    AnnadeEscalera(actual->escaleras, e);
  }
  EXPECT_TRUE(m().BorraPlano(actual->identificador, true));
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = 1"), 4);
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = 2"), 0);
  EXPECT_EQ(Entero("SELECT COUNT(*) FROM PLANOS"), 0);

  // Without dependants, or for a plan known nowhere, no counter moves.
  ASSERT_TRUE(m().InsertaPlano(actual, nullptr));
  EXPECT_TRUE(m().BorraPlano(actual->identificador, false));
  Ejecuta("INSERT INTO PLANOS (IdPlano) VALUES ('DESCONOCIDO')");
  EXPECT_TRUE(m().BorraPlano("DESCONOCIDO", true));
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = 1"), 4);
  // The open plan is global; resetting it keeps these stairs out of later tests.
  ReiniciaPlanoActual();
}

TEST_F(Planos, BorrarUnPlanoCerradoLeeSusEscalerasDeSuFichero) {
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, NoUbicados) VALUES "
          "(1, 'BALIZA', 'KB', 4, 10, 0)");
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  fs::create_directories(ObtenDirTrabajo());
  // A plan of the working folder that is not the open one, with a stair of 6 beacons.
  Plano *cerrado = CreaPlano();
  GeneraUuidPlano(lista_, cerrado);
  cerrado->escaleras = CreaListaEscaleras();
  Escalera *e = CreaEscalera();
  e->balizas = CreaBaseEscalera();
  e->balizas->codigo = "KB";
  e->balizas->referencia = "BALIZA";
  e->balizas->numBalizas = 6;
  AnnadeEscalera(cerrado->escaleras, e);
  ASSERT_EQ(GuardaPlanoEnDirTrabajo(cerrado), 0);
  // The identifier and the file path are copied before LiberaPlano frees the record they come
  // from.
  const std::string id = cerrado->identificador;
  const fs::path fichero = fs::path(ObtenDirTrabajo()) / cerrado->nombreFichero;
  LiberaPlano(cerrado);
  ReconstruyeListaPlanosProyecto();

  // The plan is not the open one, so its 6 beacons have to come from the saved file: 10 - 6 = 4.
  EXPECT_TRUE(m().BorraPlano(id.c_str(), true));
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = 1"), 4);

  // A plan file that can no longer be read leaves its beacons counted: a failure.
  EscribeFicheroPrueba(fichero, "FORM roto");
  // Had the 6 beacons been subtracted again, the counter would have dropped from 4 to 0; staying
  // at 4 shows that nothing was.
  EXPECT_FALSE(m().BorraPlano(id.c_str(), true));
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = 1"), 4);
}
