// The situation plan section read back from the PDF: the plan page with its picture, the numbered
// tables of luminaires, runs and independent marker lights (one numbering with the picture), the
// column rule (left column, right column under a repeated header, a new page without a new index
// entry), and the coordinate table headers.
#include "informe_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/recinto_formas.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class SituacionInforme : public ProyectoPrueba, protected AreaTrabajoInforme {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    Plano *p = ObtenPlanoActual();
    std::strcpy(p->identificador, "PLANO-SITUACION");
    p->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    ASSERT_NO_FATAL_FAILURE(InsertaProductosPrueba(
        "('LUZ ESTANCA 300 LM', 'K1', 0, 0), ('SOLO', 'K2', 1, 0), ('BALIZA LED', 'K4', 4, 0)"));
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    Recinto *area = CreaRecintoPorPuntos(RECINTO_AREA, {{0, 0}, {30, 0}, {30, 12}, {0, 12}}, true);
    ListaAnnade(p->recintos, area);
    p->vistaIzquierda = -1, p->vistaArriba = 13, p->vistaDerecha = 31, p->vistaAbajo = -1;
    AbreAreaTrabajo();
    trabajo->ActivaModoProductos();
    pdf_ = CarpetaPrueba() / "situacion.pdf";
  }
  void TearDown() override {
    CierraAreaTrabajo();
    LiberaRejillasCalculo();
    ProyectoPrueba::TearDown();
  }
  void Producto(const char *nombre, const char *codigo, uint16_t tipo, double x, double y) {
    Plano *plano = ObtenPlanoActual();
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = nombre;
    p->codigoReferencia = codigo;
    p->tipo = tipo;
    p->x = x;
    p->y = y;
    p->z = 2.5;
    ASSERT_EQ(GeneraUuidProductoColocado(plano->productos, p), 0);
    ListaAnnade(plano->productos, p);
    ASSERT_EQ(m().InsertaLuminariaColocada(p, plano), 0);
  }
  void Tramo(std::initializer_list<Punto> vertices, int32_t unidades) {
    char codigo[kTamCodigoTramoProducto] = {};
    ASSERT_EQ(CreaTramoProducto(codigo, ObtenPlanoActual()->identificador, "K4", "BALIZA LED", 4, unidades,
                                nullptr, 0.5),
              0);
    for (const Punto &p : vertices) ASSERT_EQ(m().InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
  }
  std::vector<PalabraPdf> Imprime(std::vector<InformeIndice::Entrada> *indice) {
    return ImprimePdf(pdf_, "Situacion", [&](Informe &i) {
      i.ImprimePlanoSituacion();
      if (indice) *indice = i.Indice().Entradas();
    });
  }

  std::filesystem::path pdf_;
};

// The words of a page in reading order.
std::vector<std::string> Palabras(const std::vector<PalabraPdf> &w, int pagina) {
  std::vector<std::string> v;
  for (const PalabraPdf &p : w)
    if (p.pagina == pagina) v.push_back(p.texto);
  return v;
}

// 60 luminaires fill the left column, the right column under a repeated header with the separator,
// then a new page with its title block but no new index entry; the runs and the marker lights
// follow on their own page, numbered on from 61, the marker lights after a gap in the same column.
TEST_F(SituacionInforme, SesentaLuminariasRecorrenDosColumnasYOtraPagina) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  for (int i = 0; i < 60; ++i) Producto("LUZ ESTANCA 300 LM", "K1", 0, 1 + (i % 15) * 2, 1 + (i / 15) * 3);
  Producto("SOLO", "K2", 1, 29, 11);
  Tramo({{5, 11.5}, {12, 11.5}}, 4);
  Tramo({{2, 11.5}, {4, 11.5}}, 2);
  Producto("BALIZA LED", "K4", 4, 20, 0.5);
  Producto("BALIZA LED", "K4", 4, 10, 0.5);
  std::vector<InformeIndice::Entrada> indice;
  const std::vector<PalabraPdf> w = Imprime(&indice);
  // Plan page, two pages of luminaires (61 rows), one of runs and marker lights.
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 4);
  ASSERT_EQ(indice.size(), 3u);
  EXPECT_EQ(indice[0].texto, "Plano de situación de luminarias");
  EXPECT_EQ(indice[0].pagina, 1);
  EXPECT_EQ(indice[1].texto, "Situación de luminarias");
  EXPECT_EQ(indice[1].pagina, 2);
  EXPECT_EQ(indice[2].texto, "Situación de balizamiento");
  EXPECT_EQ(indice[2].pagina, 4);

  // 18 rows to a column: page 2 holds 1 … 36 under two headers, page 3 goes on from 37 in its
  // left column and from 55 in its right one.
  const std::vector<std::string> p2 = Palabras(w, 2), p3 = Palabras(w, 3);
  EXPECT_EQ(std::count(p2.begin(), p2.end(), "Coordenadas"), 2);
  EXPECT_EQ(std::count(p3.begin(), p3.end(), "Coordenadas"), 2);
  const PalabraPdf *continua = BuscaPalabra(w, "37", 3);
  ASSERT_TRUE(continua);
  EXPECT_NEAR(continua->xMin, 20.0, 1.0);
  EXPECT_EQ(BuscaPalabra(w, "37", 2), nullptr);
  EXPECT_NE(std::find(p3.begin(), p3.end(), "Situación"), p3.end()) << "the title block repeats";
  // Row numbers: the first word of each row, in the left column of page 2 from 1.
  const PalabraPdf *uno = BuscaPalabra(w, "1", 2);
  ASSERT_TRUE(uno);
  EXPECT_NEAR(uno->xMin, 20.0, 1.0) << "column left edge R.left + 5 mm";
  // The right column starts at mid + 5 mm (156 mm on A4 landscape), the separator at 151 mm.
  const PalabraPdf *nCol2 = nullptr;
  for (const PalabraPdf &p : w)
    if (p.pagina == 2 && p.texto == "Nº" && p.xMin > 140) nCol2 = &p;
  ASSERT_TRUE(nCol2);
  EXPECT_NEAR(nCol2->xMin, 156.0, 1.0);
  const PaginaGris g2 = LeePaginaPdf(pdf_, 2);
  int oscuros = 0;
  for (int y = 600; y < 1700; y += 10)
    oscuros += g2.Oscuro(1510, y) || g2.Oscuro(1511, y) || g2.Oscuro(1509, y);
  EXPECT_GT(oscuros, 90) << "the vertical separator of the right column";

  // The place-only item is number 61 (type 1 after type 0), the runs 62 (first vertex x = 2) and
  // 63, the marker lights 64 (x = 10) and 65.
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("61 SOLO 29.00 11.00 2.50"), std::string::npos) << t;
  EXPECT_NE(t.find("62 BALIZA LED 0.50 2"), std::string::npos) << "the 2-unit run first";
  EXPECT_NE(t.find("63 BALIZA LED 0.50 4"), std::string::npos);
  EXPECT_NE(t.find("Balizas independientes"), std::string::npos);
  EXPECT_NE(t.find("64 BALIZA LED 10.00 0.50 2.50"), std::string::npos);
  EXPECT_NE(t.find("65 BALIZA LED 20.00 0.50 2.50"), std::string::npos);
  // A luminaire carries its angles; the place-only item none.
  EXPECT_NE(t.find("1 LUZ ESTANCA 300 LM 1.00 1.00 2.50 0 0 0"), std::string::npos) << t;
}

// A plan with luminaires and marker lights but no runs: the marker lights open their own page
// with their own index entry; a plan without products prints the plan page alone. The picture
// stays inside its frame on the plan page.
TEST_F(SituacionInforme, SinTramosYSinProductos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  {
    std::vector<InformeIndice::Entrada> indice;
    const std::vector<PalabraPdf> w = Imprime(&indice);
    EXPECT_EQ(NumPaginasPdf(w, pdf_), 1);
    EXPECT_EQ(indice.size(), 1u);
  }
  Producto("LUZ ESTANCA 300 LM", "K1", 0, 3, 3);
  Producto("BALIZA LED", "K4", 4, 6, 3);
  std::vector<InformeIndice::Entrada> indice;
  const std::vector<PalabraPdf> w = Imprime(&indice);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 3);
  ASSERT_EQ(indice.size(), 3u);
  EXPECT_EQ(indice[2].texto, "Situación de balizamiento");
  EXPECT_EQ(indice[2].pagina, 3);
  const std::string t = TextoSeguidoPdf(pdf_);
  EXPECT_NE(t.find("Balizas independientes"), std::string::npos);
  EXPECT_NE(t.find("2 BALIZA LED 6.00 3.00 2.50"), std::string::npos) << t;

  // The picture takes the frame's proportions (a longer side of 2500 pixels) and fits inside the
  // frame {R.left + 3 mm, R.top - 5 mm, R.right - 3 mm, R.bottom + 6 mm}: drawing inside it, none
  // in the strips between the frame and the page's border.
  const PaginaGris g = LeePaginaPdf(pdf_, 1);
  const int izquierda = 150 + 30, derecha = 2870 - 30, arriba = 270 + 50, abajo = 2000 - 60;
  int dentro = 0;
  for (int y = arriba; y < abajo; y += 4)
    for (int x = izquierda; x < derecha; x += 4) dentro += g.Oscuro(x, y);
  EXPECT_GT(dentro, 200) << "the plan is drawn in the frame";
  int fuera = 0;
  for (int y = abajo + 3; y < 2000 - 5; y += 2)
    for (int x = izquierda; x < derecha - 200; x += 2) fuera += g.Oscuro(x, y);
  for (int y = arriba; y < abajo; y += 2)
    for (int x = derecha + 3; x < 2870 - 5; x += 2) fuera += g.Oscuro(x, y);
  EXPECT_EQ(fuera, 0) << "nothing between the frame and the page's border";
}

} // namespace
