// Editing stairs: hit tests at their pixel limits, boxes and rectangle selection, vertex
// selection, insertion and deletion (with the question for the last pairs), and deleting the
// selection with the beacons' used counts in the project database.
#include <gtest/gtest.h>

#include <vector>

#include "comun/vista_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "platform/caja_mensaje.h"

namespace {

class EdicionEscaleras : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    Plano *plano = ObtenPlanoActual();
    PonEscalaPlanoPrueba(plano, 0.01, 0.0, 2.0); // 1 pixel per centimetre, y = 2 m at the top
    plano->escaleras = CreaListaEscaleras();
  }

  // A straight stair 3 m long and 1.2 m wide from (x, 0), in the plan's list.
  Escalera *Escalera3m(double x = 0.0, std::vector<double> vertices = {}) {
    Escalera *e = CreaEscaleraActual();
    std::vector<double> xs = {x};
    for (double v : vertices) xs.push_back(x + v);
    xs.push_back(x + 3.0);
    for (double v : xs) EXPECT_EQ(AnnadePuntoEscaleraActual({v, 0}, 1), PUNTO_ESCALERA_OK);
    EXPECT_EQ(GeneraSegundoLadoEscalera(e, {x + 1, 1.2}), SEGUNDO_LADO_OK);
    EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
    OlvidaEscaleraActual();
    EXPECT_EQ(AnnadeEscalera(ObtenPlanoActual()->escaleras, e), LISTA_OK);
    return e;
  }

  static int32_t EscalerasPlano() { return ListaObtenNumElementos(ObtenPlanoActual()->escaleras); }
};

TEST_F(EdicionEscaleras, UnClicSeLlevaLaEscaleraMasCercanaHasta15Pixeles) {
  Escalera *a = Escalera3m();
  Escalera *b = Escalera3m(4.0);
  // Side 1 is pixel row 200.
  EXPECT_EQ(BuscaEscaleraEnPunto(ObtenPlanoActual(), {1.0, -0.15}), a);
  EXPECT_EQ(BuscaEscaleraEnPunto(ObtenPlanoActual(), {1.0, -0.16}), nullptr);
  EXPECT_EQ(BuscaEscaleraEnPunto(ObtenPlanoActual(), {5.0, 0.6}), nullptr); // 60 px inside b
  EXPECT_EQ(BuscaEscaleraEnPunto(ObtenPlanoActual(), {5.0, 1.1}), b);
  const Punto dentro{1.0, 0.5};
  EXPECT_NEAR(DistanciaPuntoEscalera(&dentro, a), 0.5, 1e-9);
  CajaPlano caja;
  CajaEscalerasPlano(&caja);
  EXPECT_DOUBLE_EQ(caja.izquierda, 0.0);
  EXPECT_DOUBLE_EQ(caja.derecha, 7.0);
  EXPECT_DOUBLE_EQ(caja.arriba, 1.2);
  EXPECT_DOUBLE_EQ(caja.abajo, 0.0);
  EXPECT_EQ(SeleccionaSoloEscalerasEnRectangulo({-1, 2, 3.5, -1}), 1);
  EXPECT_TRUE(EsEscaleraSeleccionada(a));
  EXPECT_EQ(SeleccionaEscalerasEnRectangulo({-1, 2, 7.0, -1}), 1);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 2);
  EXPECT_EQ(SeleccionaSoloEscalerasEnRectangulo({3.5, 2, 6.9, -1}), 0);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
}

// Stairs at map coordinates (millimetres, far from 0): the box is theirs.
TEST_F(EdicionEscaleras, CajaDeEscalerasEnCoordenadasDeMapa) {
  Escalera3m(4000000000.0);
  Escalera3m(4000000010.0);
  CajaPlano caja;
  CajaEscalerasPlano(&caja);
  EXPECT_DOUBLE_EQ(caja.izquierda, 4000000000.0);
  EXPECT_DOUBLE_EQ(caja.derecha, 4000000013.0);
  EXPECT_NEAR(caja.arriba, 1.2, 1e-6);
  EXPECT_DOUBLE_EQ(caja.abajo, 0.0);
}

TEST_F(EdicionEscaleras, UnVerticeA119PixelesSeEligeYA120No) {
  Escalera *e = Escalera3m();
  PonEscaleraActual(e);
  // L(0) is pixel (0, 200).
  ASSERT_NE(SeleccionaVerticeEscaleraActual({119, 200}), nullptr);
  EXPECT_EQ(ObtenIndiceVerticeSeleccionado(), 0);
  EXPECT_EQ(SeleccionaVerticeEscaleraActual({120, 200}), nullptr);
  EXPECT_FALSE(HayVerticeSeleccionado());
  // R(0), contour index 3, at (0, 80): moved with its copy.
  ASSERT_NE(SeleccionaVerticeEscaleraActual({2, 82}), nullptr);
  EXPECT_EQ(ObtenIndiceVerticeSeleccionado(), 3);
  MueveVerticeSeleccionado(-0.5, 1.5);
  EXPECT_TRUE(EsVerticeSeleccionado({-0.5, 1.5}));
  EXPECT_DOUBLE_EQ(PuntoLadoEscalera(e, 2, 0)->x, -0.5);
}

TEST_F(EdicionEscaleras, InsertarCercaDelLado2AnnadeElParSobreSuSegmento) {
  Escalera *e = Escalera3m();
  PonEscaleraActual(e);
  ASSERT_EQ(InsertaVerticeEscalera({1.5, 1.0}), 0);
  ASSERT_EQ(NumVerticesEscalera(e), 3);
  EXPECT_NEAR(PuntoLadoEscalera(e, 2, 1)->x, 1.5, 1e-9);
  EXPECT_NEAR(PuntoLadoEscalera(e, 2, 1)->y, 1.2, 1e-9);
  EXPECT_NEAR(PuntoLadoEscalera(e, 1, 1)->x, 1.5, 1e-9);
  EXPECT_NEAR(PuntoLadoEscalera(e, 1, 1)->y, 0.0, 1e-9);
  EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
  EXPECT_EQ(ListaObtenNumElementos(e->tramos), 5);
}

TEST_F(EdicionEscaleras, BorrarUnVerticeDeLosDosUltimosParesPreguntaAntesDeBorrarLaEscalera) {
  Escalera *e = Escalera3m();
  PonEscaleraActual(e);
  int respuesta = IDNO;
  PonGanchoCajaMensaje([&](const CajaMensajeMostrada &) { return respuesta; });
  EXPECT_EQ(BorraVerticeEscalera(e, 1), BORRA_VERTICE_CANCELADO);
  EXPECT_EQ(NumVerticesEscalera(e), 2);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Si borras este punto se borrará la Escalera.\n\n¿Continuar?");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
  respuesta = IDYES;
  EXPECT_EQ(BorraVerticeEscalera(e, 1), BORRA_VERTICE_ESCALERA);
  EXPECT_EQ(EscalerasPlano(), 0);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);

  // Three pairs: the pair of the vertex goes, whichever side was picked.
  Escalera *f = Escalera3m(0.0, {1.0});
  ASSERT_EQ(NumVerticesEscalera(f), 3);
  EXPECT_EQ(BorraVerticeEscalera(f, 4), BORRA_VERTICE_HECHO); // R(1)
  ASSERT_EQ(NumVerticesEscalera(f), 2);
  EXPECT_EQ(ListaObtenNumElementos(f->lado2), 2);
  EXPECT_DOUBLE_EQ(PuntoLadoEscalera(f, 1, 1)->x, 3.0);
  EXPECT_DOUBLE_EQ(PuntoLadoEscalera(f, 2, 1)->x, 3.0);
  EXPECT_EQ(BorraVerticeEscalera(f, 4), BORRA_VERTICE_NULO);
  EXPECT_EQ(ObtenCajasMostradas().size(), 2u);
}

TEST_F(EdicionEscaleras, BorrarLaSeleccionDescuentaLasBalizasYMarcaElPlano) {
  InsertaProductosPrueba("('BALIZA', 'B1', 4, 20)");
  Escalera *conBalizas = Escalera3m();
  conBalizas->balizas = CreaBaseEscalera();
  conBalizas->balizas->codigo = "B1";
  conBalizas->balizas->referencia = "BALIZA";
  conBalizas->balizas->numBalizas = 6;
  Escalera *sin = Escalera3m(4.0);
  Escalera *queda = Escalera3m(8.0);
  (void)CambiaSeleccionEscalera(conBalizas);
  (void)CambiaSeleccionEscalera(sin);
  PonEscaleraMoviendo(sin);
  ObtenPlanoActual()->modificado = 0;
  EXPECT_EQ(BorraEscalerasSeleccionadas(), 2);
  EXPECT_EQ(EscalerasPlano(), 1);
  EXPECT_EQ(ListaObtenPrimero(ObtenPlanoActual()->escaleras), queda);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 14);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  // Nothing selected: nothing changes.
  ObtenPlanoActual()->modificado = 0;
  EXPECT_EQ(BorraEscalerasSeleccionadas(), 0);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  // Moving a stair moves its sections too.
  ASSERT_EQ(DesplazaEscalera(queda, 1.0, 0.5), 0);
  EXPECT_DOUBLE_EQ(PuntoLadoEscalera(queda, 1, 0)->x, 9.0);
  EXPECT_DOUBLE_EQ(static_cast<const TramoEscalera *>(ListaObtenElemento(queda->tramos, 2))->puntos[0].y,
                   0.5);
  EXPECT_EQ(DesplazaEscalera(nullptr, 1.0, 0.5), 1);
}

} // namespace
