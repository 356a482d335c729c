// The product exporter: copies of luminaires and runs displaced by destination - origin with new
// identifiers, the plan saved, a failed copy read back from the plan's file, and the calculation
// grids invalidated only when calculable elements were copied onto their own plan.
#include "database/exportador_prod.h"
#include "comun/proyecto_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/producto_colocado.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/bus_mensajes.h"
#include "platform/consulta_base_datos.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A project whose current plan "PLN000001" (one luminaire LUM at (1, 2)) is read from the working
// folder, its data module on a database with the products BALIZA (KB, marker light), LUM (KL,
// calculable), SINCOD (no code, calculable) and PIEZA (KP, place-only), and a run of the plan
// from (0, 0) to (1, 0).
class Exportador : public GestorProyectosPrueba {
protected:
  // The order matters: the products go in by plain SQL, so CargaReferencias must run before a
  // luminaire that names them is placed. The plan is then saved with its one luminaire, so that
  // memory and file agree when each test starts.
  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    const std::filesystem::path f = CarpetaPrueba() / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(f));
    m().ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados) VALUES ('BALIZA', 'KB', 4, 0), "
        "('LUM', 'KL', 0, 0), ('SINCOD', NULL, 0, 0), ('PIEZA', 'KP', 1, 0)",
        {});
    ASSERT_EQ(m().CargaReferencias(), 0);

    id_ = EscribePlano("PLN000001", "Planta baja");
    ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
    ProductoColocado *l = Luminaria("LUM", "KL", 0, 1, 2);
    ASSERT_EQ(m().CopiaLuminariasAPlanoActual(Lista1(l), 0, 0), 0);
    // The plan holds its own copy of the luminaire, so the original is freed here. Lista1 only
    // lends it for the call.
    LiberaProductoColocado(l);
    ASSERT_EQ(GuardaPlanoActual(), 0);
    ASSERT_EQ(Productos(ObtenPlanoActual()), 1);
    tramo_ = Tramo(id_.c_str(), "KB", "BALIZA");

    RegistraMensajesCatalogo();
    const uint32_t relee = RegistraMensajeBus("ReleeCatalogo");
    // The listener is registered after the plan has been made and saved, so difusiones_ counts
    // just the ReleeCatalogo messages that arrive from here on. Each message is answered with 0.
    oyente_ = std::make_unique<ExtremoBus>("PruebaExportador", "Oyente",
                                           [this, relee](uint32_t n, const MensajeBus &) {
                                             if (n == relee) ++difusiones_;
                                             return int64_t{0};
                                           });
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
  }
  // The listener's callback captures this, so it is destroyed before the base fixture is taken
  // down. Only the nodes of lista1_ are freed, because its elements belong to whoever passed them
  // in.
  void TearDown() override {
    ListaDestruyeNodos(lista1_);
    oyente_.reset();
    GestorProyectosPrueba::TearDown();
  }

  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  // The caller owns the result. A null code leaves codigoReferencia unset, which stands for a
  // product without a code. The text on face 2 of the sign table is there so that a test can tell
  // whether a copy brought the table along.
  static ProductoColocado *Luminaria(const char *ref, const char *cod, uint16_t tipo, double x, double y) {
    ProductoColocado *l = CreaProductoColocado();
    l->referencia = ref;
    if (cod) l->codigoReferencia = cod;
    l->tipo = tipo;
    l->x = x;
    l->y = y;
    GeneraUuid(l->idColocado);
    l->tablaRotulos = CreaTablaCarasRotulo();
    l->tablaRotulos->caras[2].nombreRotulo = "SALIDA";
    return l;
  }
  // A borrowing list of one element.
  Lista *Lista1(void *e) {
    // The nodes of the previous list go first, so a list returned earlier is no longer valid after
    // the next call. On the first call lista1_ is still null.
    ListaDestruyeNodos(lista1_);
    lista1_ = ListaCrea();
    ListaAnnade(lista1_, e);
    return lista1_;
  }
  // Writes a run of two vertices, (0, 0) and (1, 0), and returns its new code. The order -1 puts
  // each vertex after those already there, which is why VerticesCopias reads them back in this
  // sequence. The checks are EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  std::string Tramo(const char *plano, const char *codRef, const char *nombreRef) {
    char codigo[kTamIdentificador];
    GeneraUuid(codigo);
    EXPECT_EQ(m().InsertaTramo(codigo, plano, codRef, nombreRef, 4, 2, nullptr, 2.5), 0);
    EXPECT_EQ(m().InsertaVerticeTramo(codigo, -1, 0, 0), 0);
    EXPECT_EQ(m().InsertaVerticeTramo(codigo, -1, 1, 0), 0);
    return codigo;
  }
  // A plan without a list of products counts as zero.
  static int32_t Productos(const Plano *p) { return p->productos ? ListaObtenNumElementos(p->productos) : 0; }
  // The number of luminaires in the plan's file.
  int32_t ProductosEnFichero() {
    // The plan lives on the stack, so only its contents are released, not the Plano itself. It is
    // loaded apart from the current plan, which lets a test compare the file with what is in
    // memory.
    Plano p;
    EXPECT_EQ(CargaPlanoDirTrabajo(&p, "PLN000001"), 0);
    const int32_t n = Productos(&p);
    LiberaContenidoPlano(&p);
    return n;
  }
  // "x,y;…" of the vertices of every run of a plan but the given one.
  std::string VerticesCopias(const char *plano, const std::string &salvo) {
    // The order by run and then by Orden keeps the text stable, and leaving out the original run
    // means that only copies appear. A plan with no other run gives an empty string.
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL(
        "SELECT v.X, v.Y FROM TRAMOSPRODUCTOSPOLILINEAS v JOIN TRAMOSPRODUCTOS1 t ON t.CodTramoProducto = "
        "v.CodTramoProducto WHERE t.CodPlano = ? AND t.CodTramoProducto <> ? ORDER BY v.CodTramoProducto, "
        "v.Orden");
    q.AnnadeParametro(plano);
    q.AnnadeParametro(salvo);
    std::string r;
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r += q.Campo("X").ComoTexto() + "," + q.Campo("Y").ComoTexto() + ";";
    return r;
  }
  // Each code gets a zeroed buffer of kTamIdentificador bytes, of which at most kTamIdentificador
  // - 2 are written, so the text is terminated even when it is cut. The caller releases the list
  // with ListaDestruye.
  Lista *TramosDe(std::initializer_list<const char *> codigos) {
    Lista *l = ListaCrea();
    for (const char *c : codigos) {
      char *copia = static_cast<char *>(std::calloc(kTamIdentificador, 1));
      std::strncpy(copia, c, kTamIdentificador - 2);
      ListaAnnade(l, copia);
    }
    return l;
  }
  // Marks both grids as valid, so that a 0 found afterwards can only come from the export that
  // follows.
  static void ValidaRejillas() {
    ObtenRejillaCalculo(1)->valida = 1;
    ObtenRejillaCalculo(2)->valida = 1;
  }

  std::string id_;
  std::string tramo_;
  int difusiones_ = 0;
  Lista *lista1_ = nullptr;

private:
  std::unique_ptr<ExtremoBus> oyente_;
};

// The displacement is destination minus origin: (4 - 1, 3.5 - 1) = (3, 2.5). The luminaire at (1,
// 2) must therefore appear at (4, 4.5), and the run from (0, 0) to (1, 0) must become (3, 2.5) to
// (4, 2.5).
TEST_F(Exportador, CopiaDesplazadaConIdentificadoresNuevosYGuardaElPlano) {
  Plano *actual = ObtenPlanoActual();
  auto *original = static_cast<ProductoColocado *>(ListaObtenPrimero(actual->productos));
  Lista *tramos = TramosDe({tramo_.c_str()});
  // The plan's own list is both the source and the list that grows. This works because the
  // exporter copies its input when it is built, which is also why the list of runs can be
  // destroyed on the next line.
  ExportadorProd e(actual, actual->productos, tramos);
  ListaDestruye(tramos);
  e.PonPuntoOrigen({1, 1});
  e.PonPuntoDestino({4, 3.5});
  e.PonPlanoDestino(id_.c_str(), "Planta baja");
  // Cleared so that the 1 checked at the end is the export's doing and not a leftover from SetUp.
  ObtenProyecto()->modificado = 0;

  ASSERT_EQ(e.Exporta(), 0);
  ASSERT_EQ(Productos(actual), 2);
  ProductoColocado *copia = nullptr;
  // The copy is found by its identifier, without assuming where in the list it was inserted. List
  // positions start at 1.
  for (int32_t i = 1; i <= 2; ++i) {
    auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(actual->productos, i));
    if (std::strcmp(p->idColocado, original->idColocado) != 0) copia = p;
  }
  ASSERT_NE(copia, nullptr); // a new identifier
  EXPECT_DOUBLE_EQ(copia->x, 4);
  EXPECT_DOUBLE_EQ(copia->y, 4.5);
  ASSERT_NE(copia->tablaRotulos, nullptr);
  EXPECT_EQ(copia->tablaRotulos->caras[2].nombreRotulo, "SALIDA");
  EXPECT_EQ(VerticesCopias(id_.c_str(), tramo_), "3,2.5;4,2.5;"); // the run under a new code
  // Rows and counters of the copies.
  ConsultaBaseDatos q(m().ConexionMDB);
  q.PonSQL("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND IdColocado = ?");
  q.AnnadeParametro(id_);
  q.AnnadeParametro(std::string(copia->idColocado));
  q.Abre();
  EXPECT_EQ(q.CampoEn(0).ComoEntero(), 1);
  // Saved: the file holds the copy, the plan is clean and the project modified.
  EXPECT_EQ(ProductosEnFichero(), 2);
  EXPECT_EQ(actual->modificado, 0);
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  // One broadcast covers the whole export, although both a luminaire and a run were copied.
  EXPECT_EQ(difusiones_, 1);
}

TEST_F(Exportador, ListasCopiadasYClonadas) {
  ProductoColocado *a = Luminaria("LUM", "KL", 0, 1, 1), *b = Luminaria("PIEZA", "KP", 1, 2, 2),
                   *c = Luminaria("BALIZA", "KB", 4, 3, 3);
  Lista *luminarias = ListaCrea();
  // With this destructor, ListaDestruye frees the luminaires as well as the nodes. Whatever the
  // exporter returns afterwards must then come from its own copies.
  ListaPonDestructor(luminarias, [](void *p) { LiberaProductoColocado(static_cast<ProductoColocado *>(p)); });
  for (ProductoColocado *p : {a, b, c}) ListaAnnade(luminarias, p);
  Lista *tramos = TramosDe({"T1", "T2", "T3"});
  // Built on the heap because its deletion is part of the test: deleting the exporter that
  // ExportadorActual points to must set that pointer back to null.
  auto *e = new ExportadorProd(ObtenPlanoActual(), luminarias, tramos);
  ExportadorActual = e;
  ListaDestruye(luminarias); // the exporter holds its own copies
  ListaDestruye(tramos);
  auto orden = [](Lista *l, bool sonTramos) {
    std::string r;
    for (int32_t i = 1; i <= ListaObtenNumElementos(l); ++i) {
      void *x = ListaObtenElemento(l, i);
      r += sonTramos ? static_cast<const char *>(x) : static_cast<ProductoColocado *>(x)->referencia->c_str();
      r += " ";
    }
    return r;
  };
  // Each copy goes after the first: e1, en … e2.
  EXPECT_EQ(orden(e->ObtenTramos(), true), "T1 T3 T2 ");
  EXPECT_EQ(orden(e->ObtenLuminarias(), false), "LUM BALIZA PIEZA ");
  EXPECT_STREQ(e->ObtenIdPlanoOrigen(), id_.c_str());
  EXPECT_STREQ(e->ObtenNombrePlanoOrigen(), "Planta baja");
  EXPECT_EQ(e->ObtenNombrePlanoDestino(), nullptr);
  e->PonPlanoDestino("OTRO", "Planta primera");
  e->PonPuntoOrigen({1, 2});
  e->PonPuntoDestino({3, 4});

  ExportadorProd *clon = e->Clona();
  ASSERT_NE(clon, nullptr);
  EXPECT_EQ(ExportadorActual, e); // building the clone leaves the pending exporter alone
  // The clone inserts the already reordered T1 T3 T2 by the same rule: T1, then T1 T3, then T1 T2
  // T3. Cloning thus brings back the order first given, so the two lists hold the same codes in a
  // different sequence.
  EXPECT_EQ(orden(clon->ObtenTramos(), true), "T1 T2 T3 ");
  EXPECT_STREQ(clon->ObtenIdPlanoDestino(), "OTRO");
  EXPECT_STREQ(clon->ObtenNombrePlanoDestino(), "Planta primera");
  EXPECT_EQ(clon->ObtenPuntoDestino().y, 4);
  EXPECT_NE(ListaObtenPrimero(clon->ObtenLuminarias()),
            ListaObtenPrimero(e->ObtenLuminarias())); // deep copies
  delete e;
  EXPECT_EQ(ExportadorActual, nullptr);
  delete clon;
}

// Two conditions must hold together for the grids to be invalidated: something calculable is
// copied, and the destination is the plan it came from. Each case varies one of them.
TEST_F(Exportador, RejillasInvalidadasSoloConCopiasCalculablesEnElMismoPlano) {
  // A run with a null code, so its product can only be found by the reference SINCOD.
  const std::string sinCodigo = Tramo(id_.c_str(), nullptr, "SINCOD");
  struct Caso {
    const char *nombre;
    const char *luminaria; // reference of the one luminaire copied, or none
    const char *codLuminaria;
    uint16_t tipo;
    std::string tramo;
    bool mismoPlano;
    bool invalida;
  };
  const Caso casos[] = {
      {"luminaria calculable", "LUM", "KL", 0, tramo_, true, true},
      {"solo balizas y piezas", "PIEZA", "KP", 1, tramo_, true, false},
      {"tramo calculable sin código", nullptr, nullptr, 0, sinCodigo, true, true},
      {"calculable en otro plano", "LUM", "KL", 0, sinCodigo, false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ProductoColocado *l = c.luminaria ? Luminaria(c.luminaria, c.codLuminaria, c.tipo, 5, 5) : nullptr;
    // The case without a luminaire passes an empty list and not a null one, because a null list
    // makes Exporta return -1.
    Lista *luminarias = ListaCrea();
    if (l) ListaAnnade(luminarias, l);
    Lista *tramos = TramosDe({c.tramo.c_str()});
    ExportadorProd e(ObtenPlanoActual(), luminarias, tramos);
    // Only the nodes are freed here, since the list has no destructor for its luminaire, which is
    // released separately on the next line.
    ListaDestruyeNodos(luminarias);
    LiberaProductoColocado(l);
    ListaDestruye(tramos);
    e.PonPlanoDestino(c.mismoPlano ? id_.c_str() : "00000000-0000-0000-0000-0000000000FF", "x");
    // HayElementosCalculables does not look at the destination. In the last case it is true
    // because LUM is calculable, although the grids stay valid because the copy goes to another
    // plan.
    EXPECT_EQ(e.HayElementosCalculables(), c.invalida || !c.mismoPlano);
    // Repeated for each case, since the one before may have left the grids invalid.
    ValidaRejillas();
    EXPECT_EQ(e.Exporta(), 0);
    EXPECT_EQ(ObtenRejillaCalculo(1)->valida == 0, c.invalida);
    EXPECT_EQ(ObtenRejillaCalculo(2)->valida == 0, c.invalida);
  }
}

TEST_F(Exportador, SinListaDeLuminariasFallaYRecargaElPlanoDeSuFichero) {
  Plano *actual = ObtenPlanoActual();
  // Changes in memory only: the reload must drop them.
  actual->nombre = "cambiado en memoria";
  // This luminaire is never saved, so the plan has two in memory and one in its file. Finding one
  // after the export proves that the plan was read again.
  ProductoColocado *suelta = Luminaria("LUM", "KL", 0, 7, 7);
  ASSERT_EQ(InsertaLuminariaPlanoActual(suelta), 0);
  ASSERT_EQ(Productos(actual), 2);

  Lista *tramos = TramosDe({tramo_.c_str()});
  ExportadorProd e(actual, nullptr, tramos);
  ListaDestruye(tramos);
  e.PonPuntoOrigen({0, 0});
  e.PonPuntoDestino({0, 0});
  e.PonPlanoDestino(id_.c_str(), "Planta baja");
  EXPECT_EQ(e.Exporta(), -1);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta baja");
  EXPECT_EQ(Productos(ObtenPlanoActual()), 1);
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
  // The runs were copied all the same (offset 0, 0: onto themselves, under a new code).
  EXPECT_EQ(VerticesCopias(id_.c_str(), tramo_), "0,0;1,0;");
  // The broadcast is sent even though the export returned -1.
  EXPECT_EQ(difusiones_, 1);
}

// Makes the first database call of the export fail, then the second, and so on, until an export
// ends without reaching the chosen call. Every point of failure is covered this way without
// knowing how many calls there are.
TEST_F(Exportador, UnFalloDeLaBaseEnLaCopiaDejaElPlanoComoEnSuFichero) {
  ProductoColocado *a = Luminaria("LUM", "KL", 0, 1, 1), *b = Luminaria("LUM", "KL", 0, 2, 2);
  Lista *luminarias = ListaCrea();
  ListaAnnade(luminarias, a);
  ListaAnnade(luminarias, b);
  Lista *tramos = TramosDe({tramo_.c_str()});
  for (int llamada = 1;; ++llamada) {
    SCOPED_TRACE(llamada);
    // A new exporter for each attempt, built before the failure is armed so that only the calls
    // made by Exporta can be hit.
    ExportadorProd e(ObtenPlanoActual(), luminarias, tramos);
    e.PonPlanoDestino(id_.c_str(), "Planta baja");
    PonFalloBaseDatos(llamada);
    const int r = e.Exporta();
    // The result is read before the failure is disarmed, and it is disarmed before the checks so
    // that they cannot trip over it.
    const bool fallo = FalloBaseDatosProducido();
    PonFalloBaseDatos(0);
    // Whatever happened, the plan in memory is the one in its file.
    EXPECT_EQ(Productos(ObtenPlanoActual()), ProductosEnFichero());
    if (!fallo) {
      EXPECT_EQ(r, 0);
      break;
    }
    EXPECT_NE(r, 0);
    // Stops the loop if failures never run out, which would otherwise leave it without an end.
    ASSERT_LT(llamada, 200);
  }
  ListaDestruyeNodos(luminarias);
  LiberaProductoColocado(a);
  LiberaProductoColocado(b);
  ListaDestruye(tramos);
}

TEST_F(Exportador, UnGuardadoFallidoDaMenosUno) {
  // Makes the copy out of the working folder fail, so the -1 comes from saving and not from
  // copying the products. Memory is compared with the file and not with a fixed number of
  // luminaires.
  f.copiaDesdeTrabajo = -1;
  ExportadorProd e(ObtenPlanoActual(), ObtenPlanoActual()->productos, nullptr);
  e.PonPlanoDestino(id_.c_str(), "Planta baja");
  EXPECT_EQ(e.Exporta(), -1);
  EXPECT_EQ(Productos(ObtenPlanoActual()), ProductosEnFichero());
}

} // namespace
