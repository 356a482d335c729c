// The printed product lists of the project and of the plan, read back from the PDF.
#include "informe_prueba.h"

#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ListasProductosInforme : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    Plano *p = ObtenPlanoActual();
    ASSERT_NE(p, nullptr);
    std::strcpy(p->identificador, "P1");
    p->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    pdf_ = CarpetaPrueba() / "productos.pdf";
  }

  static void Catalogo(const char *nombre, uint16_t decimales, uint16_t precios) {
    InfoCatalogo *info = CreaInfoCatalogo(nombre, "Catálogo de prueba", "EUR", decimales, precios, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, 7.02);
    LiberaInfoCatalogo(info);
  }

  // 3 units of a priced reference of the working catalogue, 2 of one of another catalogue, one
  // unused; generic sign labels on `rotulos` placed products of the plan.
  void TresReferencias(int rotulos) {
    Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Catalogo, Price, TipoDpOrbel, Utilizados, "
            "NumRotulos, Fabricante) VALUES (1, 'SAFE 300 {A}', 'S1', 'EUR_710', 12.5, 0, 3, 0, 'kemro'), "
            "(2, 'VIEJA 10', 'V1', 'OTRO_700', 8, 0, 2, 0, 'x'), (3, 'SIN USO', 'U1', 'EUR_710', 5, 0, 0, 0, "
            "'x')");
    ASSERT_EQ(m().CargaReferencias(), 0);
    for (int i = 0; i < rotulos; ++i)
      Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, Ref, Rotulo) VALUES (?, 'P1', "
              "2, 'VIEJA 10', 1)",
              {"G" + std::to_string(i)});
  }

  std::vector<PalabraPdf> Imprime(const std::function<void(Informe &)> &imprime) {
    return ImprimePdf(pdf_, "Productos", imprime);
  }

  fs::path pdf_;
};

// The texts in the order given, each after the one before; the first one missing is reported.
void EnOrden(const std::string &t, std::initializer_list<const char *> trozos) {
  size_t desde = 0;
  for (const char *s : trozos) {
    const size_t i = t.find(s, desde);
    ASSERT_NE(i, std::string::npos) << "\"" << s << "\" after position " << desde << " in\n" << t;
    desde = i + std::strlen(s);
  }
}

TEST_F(ListasProductosInforme, ProyectoConPreciosOtroCatalogoYRotulosGenericos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Catalogo("EUR_710", 2, 1);
  ASSERT_NO_FATAL_FAILURE(TresReferencias(2));
  int32_t entradaPagina = -1;
  const std::vector<PalabraPdf> w = Imprime([&](Informe &i) {
    i.ImprimeProductosProyecto();
    EXPECT_EQ(i.ObtenNumPagina(), 2);
    ASSERT_EQ(i.Indice().Entradas().size(), 1u);
    EXPECT_EQ(i.Indice().Entradas()[0].texto, "Lista de productos usados en el proyecto");
    entradaPagina = i.Indice().Entradas()[0].pagina;
  });
  EXPECT_EQ(entradaPagina, 1);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 1);
  const std::string t = TextoSeguidoPdf(pdf_);
  EnOrden(t, {"Resumen:", "Cantidad", "Referencia", "Precio (€)", "3 SAFE 300 {A}", "37.50", "2 VIEJA 10",
              "N.D. *", "2 rótulos genéricos", "N.D.*", "Precio Total (PVP)", "37.50 *",
              "(*) El precio no está disponible"});
  EXPECT_EQ(t.find("SIN USO"), std::string::npos) << "no row without units";
  // The price column ends at the left block's right edge (mid − 5 mm = 146 mm on A4 landscape).
  const PalabraPdf *precio = BuscaPalabra(w, "37.50");
  ASSERT_TRUE(precio);
  EXPECT_NEAR(precio->xMax, 146.0, 0.8);
  const PalabraPdf *cantidad = BuscaPalabra(w, "Cantidad");
  ASSERT_TRUE(cantidad);
  EXPECT_NEAR(cantidad->xMin, 20.0, 0.8);
}

// What the working catalogue changes: prices, the other catalogue's price, the star and the note.
TEST_F(ListasProductosInforme, SegunElCatalogoDeTrabajo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const struct Caso {
    const char *catalogo;
    uint16_t decimales, precios;
    int rotulos;
    std::vector<const char *> presentes, ausentes;
  } casos[] = {
      // Legacy catalogue: the other catalogue's reference keeps its price and counts in the total,
      // yet the total carries the star and the note.
      {"EUR_000", 2, 1, 0, {"2 VIEJA 10 16.00", "Precio Total (PVP) 53.50 *", "(*) El precio"}, {"N.D."}},
      // No prices: quantities and names only, one generic label in the singular.
      {"XXX_000", 2, 0, 1, {"3 SAFE 300 {A}", "1 rótulo genérico"}, {"Precio", "N.D.", "(*)", "37.5"}},
      // A current catalogue at 3 decimals: the other reference is not available.
      {"EUR_710", 3, 1, 0, {"37.500", "VIEJA 10 N.D. *", "Precio Total (PVP) 37.500 *"}, {"genérico N.D."}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.catalogo);
    Ejecuta("DELETE FROM PRODUCTOS");
    Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
    Catalogo(c.catalogo, c.decimales, c.precios);
    ASSERT_NO_FATAL_FAILURE(TresReferencias(c.rotulos));
    (void)Imprime([](Informe &i) { i.ImprimeProductosProyecto(); }); // read back as text below
    const std::string t = TextoSeguidoPdf(pdf_);
    for (const char *s : c.presentes) EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    for (const char *s : c.ausentes) EXPECT_EQ(t.find(s), std::string::npos) << s << "\n" << t;
  }
}

// A reference of the working catalogue without a price reads N.D.: the total leaves it out, so it
// carries the star and the note, as with a reference of another catalogue.
TEST_F(ListasProductosInforme, UnPrecioDesconocidoMarcaElTotal) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Catalogo("EUR_710", 2, 1);
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Catalogo, Price, TipoDpOrbel, Utilizados, "
          "NumRotulos, Fabricante) VALUES (1, 'SAFE 300 {A}', 'S1', 'EUR_710', 12.5, 0, 3, 0, 'kemro'), "
          "(2, 'SIN PRECIO', 'N1', 'EUR_710', 0, 0, 1, 0, 'kemro')");
  ASSERT_EQ(m().CargaReferencias(), 0);
  (void)Imprime([](Informe &i) { i.ImprimeProductosProyecto(); }); // read back as text below
  EnOrden(TextoSeguidoPdf(pdf_), {"3 SAFE 300 {A}", "37.50", "1 SIN PRECIO", "N.D. *", "Precio Total (PVP)",
                                  "37.50 *", "(*) El precio no está disponible"});
}

TEST_F(ListasProductosInforme, SinReferenciasNoHayPagina) {
  Catalogo("EUR_710", 2, 1);
  TrabajoImpresion trabajo;
  trabajo.PonFicheroSalida(pdf_);
  ASSERT_TRUE(trabajo.IniciaDocumento("Vacio"));
  Informe informe(trabajo);
  informe.ImprimeProductosProyecto();
  informe.ImprimeProductosPlano();
  EXPECT_EQ(informe.ObtenNumPagina(), 1);
  EXPECT_TRUE(informe.Indice().Entradas().empty());
}

// 50 references: the left block fills, the right block takes the header row again, then a new
// page; the total follows the last row.
TEST_F(ListasProductosInforme, BloquesYPaginasConElTotalTrasLaUltimaFila) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Catalogo("EUR_710", 2, 1);
  std::string valores;
  for (int i = 1; i <= 50; ++i)
    valores += (i > 1 ? ", " : "") + std::string("(") + std::to_string(i) + ", 'REF-" + std::to_string(i) +
               "', 'EUR_710', 1, " + std::to_string(i) + ")";
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Catalogo, Price, Utilizados) VALUES " + valores);
  ASSERT_EQ(m().CargaReferencias(), 0);
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.ImprimeProductosProyecto();
    EXPECT_EQ(i.ObtenNumPagina(), 3);
  });
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 2);
  int cabeceras[2][2] = {};
  for (const PalabraPdf &p : w)
    if (p.texto == "Cantidad") ++cabeceras[p.pagina - 1][p.xMin > 151 ? 1 : 0];
  EXPECT_EQ(cabeceras[0][0], 1);
  EXPECT_EQ(cabeceras[0][1], 1);
  EXPECT_EQ(cabeceras[1][0], 1);
  // The second page has its own header, title and page number.
  EXPECT_TRUE(BuscaPalabra(w, "Resumen:", 2));
  EXPECT_TRUE(BuscaPalabra(w, "2", 2));
  const PalabraPdf *ultima = BuscaPalabra(w, "REF-50");
  const PalabraPdf *total = BuscaPalabra(w, "(PVP)");
  ASSERT_TRUE(ultima && total);
  EXPECT_EQ(ultima->pagina, 2);
  EXPECT_EQ(total->pagina, 2);
  EXPECT_NEAR(total->yMax - ultima->yMax, 9.0, 0.5) << "3 mm to the rule, 6 mm to the total";
  EXPECT_TRUE(BuscaPalabra(w, "1275.00", 2)) << TextoPdf(w); // 1 + 2 + ... + 50
  // Rows 6 mm apart.
  const PalabraPdf *r1 = BuscaPalabra(w, "REF-1"), *r2 = BuscaPalabra(w, "REF-2");
  ASSERT_TRUE(r1 && r2);
  EXPECT_NEAR(r2->yMax - r1->yMax, 6.0, 0.3);
}

// The plan list counts the plan's placed products and its runs' units; references of other plans
// stay out; the title carries the section number; no index entry of its own.
TEST_F(ListasProductosInforme, ListaDelPlanoCuentaTramos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Catalogo("EUR_710", 2, 1);
  Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Catalogo, Price, TipoDpOrbel, Utilizados) "
          "VALUES (1, 'LUZ 1', 'L1', 'EUR_710', 10, 0, 15), (2, 'OTRO PLANO', 'O1', 'EUR_710', 3, 0, 1)");
  ASSERT_EQ(m().CargaReferencias(), 0);
  Plano *plano = ObtenPlanoActual();
  if (!plano->productos) plano->productos = CreaListaProductosColocados();
  for (int i = 0; i < 2; ++i) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "LUZ 1";
    p->codigoReferencia = "L1";
    ASSERT_EQ(ListaAnnade(plano->productos, p), LISTA_OK);
  }
  Ejecuta(
      "INSERT INTO TRAMOSPRODUCTOS1 (CodPlano, CodTramoProducto, nombreRef, codRef, Z, Unidades, TDpOrbel) "
      "VALUES ('P1', 'T1', 'LUZ 1', 'L1', 0, 12, 4)");
  const std::vector<PalabraPdf> w = Imprime([](Informe &i) {
    i.Apartados().AnnadeApartado("LISTA DE PRODUCTOS");
    i.ImprimeProductosPlano();
    EXPECT_TRUE(i.Indice().Entradas().empty());
  });
  const std::string t = TextoSeguidoPdf(pdf_);
  EnOrden(t,
          {"Plano", "Planta baja", "Lista de productos", "14 LUZ 1", "140.00", "Precio Total (PVP) 140.00"});
  EXPECT_EQ(t.find("OTRO PLANO"), std::string::npos) << t;
  EXPECT_EQ(t.find("(*)"), std::string::npos) << t;
  const PalabraPdf *titulo = BuscaPalabra(w, "productos");
  ASSERT_TRUE(titulo) << TextoPdf(w);
  bool numero = false;
  for (const PalabraPdf &p : w)
    numero = numero || (p.texto == "1" && p.yMax - p.yMin > 10.0 && p.xMin > titulo->xMax);
  EXPECT_TRUE(numero) << "the section number in the title block\n" << TextoPdf(w);
}

} // namespace
