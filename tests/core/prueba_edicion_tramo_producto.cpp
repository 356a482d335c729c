// The marker-light run being edited: vertex pick, move, insert and delete, kept in step with the
// database.
#include "core/edicion_tramo_producto.h"

#include "core/tramos_prueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The run (0, 5) – (2, 5) – (2, 3) m of the current plan, selected and loaded for editing; at
// 100 px per metre its vertices are the pixels (0, 500), (200, 500) and (200, 700).
class EdicionTramo : public TramosPrueba {
protected:
  void SetUp() override {
    TramosPrueba::SetUp();
    tramo_ = Tramo({{0, 5}, {2, 5}, {2, 3}});
    // The order matters: the toggle selects the run only because the selection was emptied first,
    // the selected run then becomes the one being edited, and only after that can its vertices be
    // loaded.
    VaciaSeleccionTramosProducto();
    AlternaSeleccionTramoProducto(tramo_.c_str());
    EditaTramoProductoSeleccionado();
    ASSERT_EQ(CargaVerticesTramoProductoEnEdicion(), 0);
  }
  // "x,y;…" of the loaded array.
  static std::string Array() {
    // The numbers are metres times 100, not screen pixels. Plan y grows upwards and screen y
    // downwards, so the vertex (2, 3) prints as 200,300 but is clicked at (200, 700). With no
    // array loaded the text is empty.
    std::string r;
    const Punto *v = ObtenVerticesTramoProductoEnEdicion();
    for (int32_t i = 0; v && i < ObtenNumVerticesTramoProductoEnEdicion(); ++i)
      r += std::to_string(static_cast<int>(v[i].x * 100)) + "," +
           std::to_string(static_cast<int>(v[i].y * 100)) + ";";
    return r;
  }
  std::string tramo_;
};

TEST_F(EdicionTramo, SeleccionDeVerticeMenosDeSeisPixelesPorEje) {
  char codigo[kTamCodigoTramoProducto];
  ObtenCodigoTramoProductoEnEdicion(codigo);
  EXPECT_EQ(codigo, tramo_);
  EXPECT_EQ(ObtenNumVerticesTramoProductoEnEdicion(), 3);
  EXPECT_EQ(Array(), "0,500;200,500;200,300;");

  struct Caso {
    POINT p;
    int indice; // -1: none
  };
  // Each axis is measured apart: (205, 495) is about 7 pixels away from its vertex in a straight
  // line and still hits, while 6 pixels along a single axis miss.
  for (const Caso &c : {Caso{{205, 495}, 1}, Caso{{206, 500}, -1}, Caso{{200, 694}, -1}, Caso{{195, 705}, 2},
                        Caso{{-5, 505}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    const Punto *v = SeleccionaVerticeTramoProductoEnEdicion(c.p);
    EXPECT_EQ(HayVerticeSeleccionadoTramoProducto(), c.indice >= 0);
    if (c.indice < 0) {
      EXPECT_EQ(v, nullptr); // a failed pick leaves no vertex selected
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ObtenIndiceVerticeSeleccionadoTramoProducto(), c.indice);
    EXPECT_EQ(v->x, ObtenVerticesTramoProductoEnEdicion()[c.indice].x);
    EXPECT_EQ(v->y, ObtenVerticesTramoProductoEnEdicion()[c.indice].y);
  }
  SeleccionaVerticeTramoProductoEnEdicion({200, 500});
  // This check takes metres and has a wider margin than the pick: 0.09 on both axes, nine pixels,
  // is inside, and 0.1 on one axis is outside.
  EXPECT_TRUE(EsVerticeSeleccionadoTramoProducto({2.09, 4.91}));
  EXPECT_FALSE(EsVerticeSeleccionadoTramoProducto({2.1, 5}));
}

TEST_F(EdicionTramo, MoverSoloSiLaBaseLoAcepta) {
  EXPECT_EQ(MueveVerticeSeleccionadoTramoProducto(1, 1), -4); // nothing selected
  ASSERT_NE(SeleccionaVerticeTramoProductoEnEdicion({200, 500}), nullptr);
  // While the failure is on, the move is refused and neither the array nor the selected vertex may
  // change; otherwise the editor would hold a point that the database does not have.
  PonFalloBaseDatos(1);
  EXPECT_EQ(MueveVerticeSeleccionadoTramoProducto(3, 6), -1);
  PonFalloBaseDatos(0);
  EXPECT_EQ(Array(), "0,500;200,500;200,300;");
  EXPECT_EQ(ObtenVerticeSeleccionadoTramoProducto()->x, 2);
  // The new position is in metres, and the array, the database and the selected vertex all take
  // it.
  ASSERT_EQ(MueveVerticeSeleccionadoTramoProducto(3, 6), 0);
  EXPECT_EQ(Array(), "0,500;300,600;200,300;");
  EXPECT_EQ(Vertices(tramo_), "0,5;3,6;2,3;");
  EXPECT_EQ(ObtenVerticeSeleccionadoTramoProducto()->y, 6);
}

TEST_F(EdicionTramo, InsertarEnElSegmentoMasCercano) {
  // Nearer to the second segment (x = 2, from y 5 down to 3): its foot is (2, 4).
  ASSERT_EQ(InsertaVerticeTramoProductoEnEdicion({2.3, 4}), 0);
  // The point is 0.3 from the second segment and about 1.04 from the first, whose nearest point is
  // (2, 5). The new vertex takes the index of the segment's end, 2, and becomes the selected one.
  EXPECT_EQ(ObtenIndiceVerticeSeleccionadoTramoProducto(), 2);
  ASSERT_TRUE(HayVerticeSeleccionadoTramoProducto());
  EXPECT_DOUBLE_EQ(ObtenVerticeSeleccionadoTramoProducto()->x, 2);
  EXPECT_DOUBLE_EQ(ObtenVerticeSeleccionadoTramoProducto()->y, 4);
  EXPECT_EQ(ObtenNumVerticesTramoProductoEnEdicion(), 4);
  EXPECT_EQ(Array(), "0,500;200,500;200,400;200,300;"); // between the former ends of the segment
  EXPECT_EQ(Vertices(tramo_), "0,5;2,5;2,4;2,3;");

  // On the first segment, below it: the foot of the perpendicular.
  ASSERT_EQ(InsertaVerticeTramoProductoEnEdicion({0.5, 4.8}), 0);
  EXPECT_EQ(ObtenIndiceVerticeSeleccionadoTramoProducto(), 1);
  EXPECT_EQ(Array(), "0,500;50,500;200,500;200,400;200,300;");

  // Behind the first vertex the new one stays on the segment, at its start.
  ASSERT_EQ(InsertaVerticeTramoProductoEnEdicion({-1, 5}), 0);
  // The foot of (-1, 5) would fall outside the segment, so it is held at (0, 5). The new vertex
  // coincides with the first and is kept all the same, as index 1.
  EXPECT_EQ(ObtenIndiceVerticeSeleccionadoTramoProducto(), 1);
  EXPECT_EQ(Vertices(tramo_), "0,5;0,5;0.5,5;2,5;2,4;2,3;");
}

TEST_F(EdicionTramo, BorrarConTresOMasVertices) {
  EXPECT_EQ(BorraVerticeSeleccionadoTramoProducto(), -4); // nothing selected
  ASSERT_NE(SeleccionaVerticeTramoProductoEnEdicion({200, 500}), nullptr);
  const int antes = Difusiones();
  ASSERT_EQ(BorraVerticeSeleccionadoTramoProducto(), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_FALSE(HayVerticeSeleccionadoTramoProducto());
  // The index falls back to 0, which is also that of the first vertex, so
  // HayVerticeSeleccionadoTramoProducto has to be asked whether anything is selected.
  EXPECT_EQ(ObtenIndiceVerticeSeleccionadoTramoProducto(), 0);
  EXPECT_EQ(ObtenNumVerticesTramoProductoEnEdicion(), 2);
  EXPECT_EQ(Array(), "0,500;200,300;");
  EXPECT_EQ(Vertices(tramo_), "0,5;2,3;");
  // Losing one vertex sends no broadcast, unlike losing the whole run.
  EXPECT_EQ(Difusiones(), antes);
}

TEST_F(EdicionTramo, BorrarConDosVerticesPreguntaAntes) {
  ASSERT_NE(SeleccionaVerticeTramoProductoEnEdicion({200, 700}), nullptr);
  // Leaves the two vertices (0, 5) and (2, 5) and clears the selection, hence the second pick
  // below.
  ASSERT_EQ(BorraVerticeSeleccionadoTramoProducto(), 0);
  ASSERT_NE(SeleccionaVerticeTramoProductoEnEdicion({0, 500}), nullptr);
  const int antes = Difusiones();

  // Both refusals return 1 and must leave the run, its selection and the picked vertex as they
  // were, so that the question can be asked again in the next turn of the loop.
  for (int respuesta : {IDNO, IDCANCEL}) {
    SCOPED_TRACE(respuesta);
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
    EXPECT_EQ(BorraVerticeSeleccionadoTramoProducto(), 1);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    const CajaMensajeMostrada &caja = ObtenCajasMostradas()[0];
    EXPECT_EQ(caja.texto, "Si borras este punto se borrará el tramo.\n\n¿Continuar?");
    EXPECT_EQ(caja.titulo, "ORBEL");
    EXPECT_EQ(caja.tipo, static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(Vertices(tramo_), "0,5;2,5;");
    EXPECT_TRUE(EsTramoProductoSeleccionado(tramo_.c_str()));
    EXPECT_TRUE(HayVerticeSeleccionadoTramoProducto());
    EXPECT_EQ(Difusiones(), antes);
  }

  // With yes the run leaves the database, the selection and the editor together, and a single
  // broadcast announces it.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDYES; });
  EXPECT_EQ(BorraVerticeSeleccionadoTramoProducto(), 0);
  EXPECT_EQ(CuentaTramosProductoPlano(plano()), 0);
  EXPECT_EQ(Vertices(tramo_), "");
  EXPECT_EQ(Difusiones(), antes + 1);
  EXPECT_EQ(ObtenNumTramosProductoSeleccionados(), 0);
  ASSERT_NE(ObtenSeleccionTramosProducto(), nullptr); // emptied, not destroyed
  char codigo[kTamCodigoTramoProducto];
  ObtenCodigoTramoProductoEnEdicion(codigo);
  EXPECT_STREQ(codigo, "");
  EXPECT_EQ(ObtenVerticesTramoProductoEnEdicion(), nullptr);
  EXPECT_FALSE(HayVerticeSeleccionadoTramoProducto());
}

} // namespace
