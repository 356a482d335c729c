// The chapters of the RTF report that need no plan picture: covers, additional information and
// commissioning, plan information, location tables, product lists and the results summaries.
// Documents are read back by LibreOffice and pdftotext where what the reader sees is the point.
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"
#include "comun/resultados_prueba.h"
#include "rtf_pruebas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/nombre_marca.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/observaciones.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/tabla_cadenas.h"
#include "platform/modulo_idioma.h"
#include "core/proyecto.h"
#include "core/referencia_catalogo.h"
#include "database/enlace_catalogo.h"
#include "platform/formato.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

namespace fs = std::filesystem;

namespace {

// Exposes the product location tables, which the plan picture's chapter writes after its picture.
class InformeConTablas : public InformeRTF {
public:
  using InformeRTF::EscribeTablasSituacionProductos;
  using InformeRTF::InformeRTF;
};

class CapitulosRTF : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    Plano *p = ObtenPlanoActual();
    ASSERT_NE(p, nullptr);
    std::strcpy(p->identificador, "P1");
    p->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital";
  }

  // The catalogue the project works with.
  static void Catalogo(const char *nombre, uint16_t decimales, uint16_t precios) {
    InfoCatalogo *info = CreaInfoCatalogo(nombre, "Catálogo de prueba", "EUR", decimales, precios, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, 7.02);
    LiberaInfoCatalogo(info);
  }

  static void Opciones(std::initializer_list<int> encendidas) {
    OpcionesInforme o;
    ObtenOpcionesInforme(&o);
    for (int &w : o.opcion) w = 0;
    for (int w : encendidas) o.opcion[w] = 1;
    (void)GuardaOpcionesInforme(o); // the program-wide record is set even when the file is not written
  }

  // 12 products that are not marker lights (10 luminaires, 2 place-only items), 3 runs drawn in
  // another order than their first vertices', one with a label, and 2 independent marker lights.
  static void PlanoConProductos() {
    Ejecuta(
        "INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, TipoDpOrbel, Utilizados, Fabricante) VALUES "
        "(1, 'LUZ {A}', 'K1', 0, 10, 'KEMRO'), (2, 'CAJA', 'K2', 1, 2, 'travenio'), "
        "(3, 'BALIZA', 'K4', 4, 2, 'otro'), (4, 'TRAMO-A', 'K5', 4, 9, ' ')");
    ASSERT_EQ(m().CargaReferencias(), 0);
    for (int i = 1; i <= 10; ++i)
      Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Ref, CodRef, CoordenadaX, CoordenadaY, "
              "CoordenadaZ, Gamma, Alfa, Beta, TDpOrbel, Rotulo) VALUES (?, 'P1', 'LUZ {A}', 'K1', ?, 2, 3, "
              "?, 0, "
              "?, 0, ?)",
              {"L" + std::to_string(i), static_cast<double>(i), i == 1 ? M_PI / 2 : 0.0, i == 1 ? M_PI : 0.0,
               i == 2 ? 2 : 0});
    Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Ref, CodRef, CoordenadaX, CoordenadaY, "
            "CoordenadaZ, Gamma, TDpOrbel, Rotulo) VALUES ('C1', 'P1', 'CAJA', 'K2', 20, 1, 2.5, 1, 1, 0), "
            "('C2', 'P1', 'FANTASMA', NULL, 0.5, 1, 2.5, 1, 1, 0), "
            "('B1', 'P1', 'BALIZA', 'K4', 3.5, 0, 0, 0, 4, 0), ('B2', 'P1', 'BALIZA', 'K4', -0.25, 0, 0, 0, "
            "4, 0), "
            "('X1', 'OTRO', 'LUZ {A}', 'K1', 1, 1, 1, 0, 0, 0)");
    struct Tramo {
      const char *codigo, *nombre;
      double x;
      const char *etiqueta;
    } tramos[] = {{"T3", "TRAMO-C", 9, nullptr},
                  {"T1", "TRAMO-A", 1, nullptr},
                  {"T2", "TRAMO-B", 5, "Pasillo \\ norte"}};
    for (const Tramo &t : tramos) {
      Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodPlano, CodTramoProducto, nombreRef, codRef, Etiqueta, Z, "
              "Unidades, "
              "TDpOrbel) VALUES ('P1', ?, ?, 'K5', ?, 0.4, 3, 4)",
              {t.codigo, t.nombre, t.etiqueta});
      // The second vertex lies left of every first one: only the first vertex orders the runs.
      Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES (?, 0, ?, 0), "
              "(?, 1, -50, "
              "0)",
              {t.codigo, t.x, t.codigo});
    }
  }
};

// Lines of the page holding `trozo` in order: the position of each, npos for one missing.
std::vector<size_t> Posiciones(const std::string &t, std::initializer_list<const char *> trozos) {
  std::vector<size_t> v;
  for (const char *s : trozos) v.push_back(t.find(s));
  return v;
}

void EnOrden(const std::string &t, std::initializer_list<const char *> trozos) {
  const std::vector<size_t> v = Posiciones(t, trozos);
  size_t i = 0;
  for (const char *s : trozos) {
    EXPECT_NE(v[i], std::string::npos) << "missing \"" << s << "\" in\n" << t;
    if (i > 0 && v[i] != std::string::npos && v[i - 1] != std::string::npos) {
      EXPECT_LT(v[i - 1], v[i]) << "\"" << s << "\" comes too early in\n" << t;
    }
    ++i;
  }
}

} // namespace

TEST_F(CapitulosRTF, LasTablasDeSituacionNumeranComoElPlano) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  ASSERT_NO_FATAL_FAILURE(PlanoConProductos());
  const fs::path f = CarpetaPrueba() / "situacion.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    i.ObtenApartados()->AnnadeApartado("Información del plano");
    i.ObtenApartados()->AnnadeApartado("SITUACIÓN DE LUMINARIAS");
    i.ObtenApartados()->AnnadeApartado("Situación de balizamiento");
    EXPECT_EQ(i.EscribeTablaLuminarias(), 0);
    EXPECT_EQ(i.EscribeTablaTramos(), 0);
    EXPECT_EQ(i.EscribeTablaBalizas(), 0);
    ASSERT_EQ(i.ObtenIndice()->Entradas().size(), 3u);
    EXPECT_EQ(i.ObtenIndice()->Entradas()[0].texto, "Situación de luminarias");
    EXPECT_EQ(i.ObtenIndice()->Entradas()[2].texto, "Situación de balizamiento")
        << "two entries of that title";
  });
  // Angles padded to three characters; the place-only items have none.
  EXPECT_NE(rtf.find(" 90\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("180\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("  0\\cell"), std::string::npos);
  // The chapters' section numbers: 2 (any letter case) and 3 for both marker-light chapters.
  EXPECT_EQ(Cuenta(rtf, "\\cf7 "), 3u) << "three grey number boxes";

  const std::vector<std::string> paginas = PaginasPDF(f);
  ASSERT_EQ(paginas.size(), 3u) << "each chapter opens its own section";
  const std::string luminarias = Compacta(paginas[0]);
  EnOrden(luminarias,
          {"Situación de", "luminarias", "Nº Referencia Coordenadas", "1 LUZ {A} 1.00 2.00 3.00 90 0 180",
           "2 LUZ {A} 2.00", "10 LUZ {A} 10.00", "11 FANTASMA 0.50 1.00 2.50", "12 CAJA 20.00 1.00 2.50"});
  EXPECT_EQ(luminarias.find("OTRO"), std::string::npos);
  EXPECT_EQ(luminarias.find("BALIZA"), std::string::npos);

  const std::string tramos = Compacta(paginas[1]);
  EnOrden(tramos, {"Tramos de balizas", "Altura Cantidad", "13 TRAMO-A 0.40 3", "14 TRAMO-B 0.40 3",
                   "Pasillo \\ norte", "15 TRAMO-C 0.40 3"});
  EXPECT_EQ(Cuenta(tramos, "Pasillo"), 1u);

  const std::string balizas = Compacta(paginas[2]);
  EnOrden(balizas, {"Balizas independientes", "16 BALIZA -0.25 0.00 0.00", "17 BALIZA 3.50 0.00 0.00"});
}

TEST_F(CapitulosRTF, UnPlanoSinProductosNoEscribeCapitulos) {
  const std::string rtf = DocumentoInformeRTF(CarpetaPrueba() / "vacio.rtf", [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeTablaLuminarias(), 0);
    EXPECT_EQ(i.EscribeTablaTramos(), 0);
    EXPECT_EQ(i.EscribeTablaBalizas(), 0);
    EXPECT_EQ(i.ObtenIndicador(), 1) << "the first-chapter flag keeps its value";
    EXPECT_TRUE(i.ObtenIndice()->Entradas().empty());
  });
  EXPECT_EQ(rtf.find("\\sect"), std::string::npos);
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
}

TEST_F(CapitulosRTF, LasTablasDeLaPaginaDeProductosNumeranComoSuDibujo) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  ASSERT_NO_FATAL_FAILURE(PlanoConProductos());
  Catalogo("EUR_710", 2, 1);
  const fs::path f = CarpetaPrueba() / "productos_plano.rtf";
  {
    InformeConTablas i(f);
    ASSERT_EQ(i.IniciaDocumento(), 0);
    i.DefineSeccion('V', 1, true, 1, -1.0, true);
    i.PonIndicador(0);
    i.EscribeParrafo("Dibujo del plano", 0, 0, 0, 0, "Izquierda");
    EXPECT_EQ(i.EscribeTablasSituacionProductos(true, true), 0);
    ASSERT_EQ(i.TerminaDocumento(), 0);
    EXPECT_EQ(i.ObtenEstado(), 0);
  }
  const std::string rtf = LeeFicheroPrueba(f);
  EXPECT_EQ(Cuenta(rtf, "{\\footnote"), 3u) << "the catalogue's description under each \"Referencia\"";
  std::string todo;
  for (const std::string &p : PaginasPDF(f)) todo += Compacta(p);
  // Luminaires 1 to 12, then the runs 13 to 15 and the independent marker lights 16 and 17, the
  // numbers the plan picture prints, although the marker lights' table comes first.
  EnOrden(todo,
          {"Dibujo del plano", "Situación de las Luminarias", "1 LUZ {A} KEMRO 1.00 2.00 3.00 90 0 180 --",
           "2 LUZ {A} KEMRO 2.00 2.00 3.00 0 0 0 2", "11 FANTASMA Travenio 0.50", "12 CAJA Travenio 20.00",
           "Situación del Balizamiento", "Balizas Independientes", "16 BALIZA Travenio -0.25",
           "17 BALIZA Travenio 3.50", "Tramos de Balizamiento", "13 TRAMO-A Travenio 0.40 3",
           "14 TRAMO-B Travenio 0.40 3 Pasillo \\ norte", "15 TRAMO-C"});
  EXPECT_EQ(Cuenta(todo, "Situación del Balizamiento"), 1u);
  EXPECT_NE(todo.find("Catálogo de prueba"), std::string::npos) << "the footnote";
}

// The second brand's tables follow its plan picture in the same section, without the catalogue
// footnotes, and give its own name to references the catalogue does not hold.
TEST_F(CapitulosRTF, LasTablasDeProductosDeLaSegundaMarca) {
  ASSERT_NO_FATAL_FAILURE(PlanoConProductos());
  PonNombreFicheroPrograma("KEMRO.EXE");
  const fs::path f = CarpetaPrueba() / "productos_kemro.rtf";
  {
    InformeConTablas i(f);
    ASSERT_EQ(i.IniciaDocumento(), 0);
    EXPECT_EQ(i.EscribeTablasSituacionProductos(false, false), 0);
    ASSERT_EQ(i.TerminaDocumento(), 0);
  }
  const std::string rtf = LeeFicheroPrueba(f);
  EXPECT_EQ(rtf.find("{\\footnote"), std::string::npos);
  EXPECT_EQ(rtf.find("\\sect"), std::string::npos);
  EXPECT_NE(rtf.find("FANTASMA\\cell \\plain\\ql \\f0 \\fs24 \\cf1 Kemro\\cell"), std::string::npos);
  // Another maker's reference gives the running brand; the first brand's its own name.
  EXPECT_NE(rtf.find("BALIZA\\cell \\plain\\ql \\f0 \\fs24 \\cf1 Kemro\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("CAJA\\cell \\plain\\ql \\f0 \\fs24 \\cf1 Travenio\\cell"), std::string::npos);
}

TEST(NombreMarca, ElFabricanteSeImprimeComoMarca) {
  struct Caso {
    const char *programa, *fabricante, *esperado;
  } casos[] = {{"orbel", "KEMRO", "KEMRO"},
               {"orbel", "travenio", "Travenio"},
               {"orbel", "", "Travenio"},
               {"orbel", "Otro S.A.", "Travenio"},
               {"orbel", nullptr, "Travenio"},
               {"kemro.exe", "Otro", "Kemro"},
               {"kemro.exe", "TRAVENIO", "Travenio"},
               {"kemro.exe", nullptr, "Kemro"}};
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    EXPECT_EQ(ObtenNombreMarca(c.fabricante), c.esperado)
        << c.programa << " " << (c.fabricante ? c.fabricante : "null");
  }
}

namespace {

struct Marca {
  const char *programa;
  const char *empresa;
  const char *catalogo; // heading of the catalogue note
  bool puestaEnMarcha;  // the commissioning note
  const char *web;
};

} // namespace

// The opening of a report as both export commands write it: the cover, the additional
// information with the catalogue and axes notes on one page, and the logos page, in that
// order; the plan's information page with its notes and its numbered sections.
TEST_F(CapitulosRTF, PortadaInformacionAdicionalYPlanoEnLibreOffice) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  CargarTextosRecurso(ModuloIdioma::Programa());
  Catalogo("EUR_710", 2, 1);
  Opciones({0, 1, 2, 20, 22, 38});
  fs::create_directories(ObtenDirTrabajo());
  ASSERT_TRUE(GuardaObservaciones(ObtenDirTrabajo(), "Primera línea\r\nSegunda {línea}\r\n"));
  Proyecto *proyecto = ObtenProyecto();
  proyecto->descripcion = "Reforma del ala norte";
  ASSERT_NE(proyecto->proyectista, nullptr);
  proyecto->proyectista->proyectista = "Ana Pérez";
  proyecto->proyectista->correo = "ana@example.com";
  Plano *plano = ObtenPlanoActual();
  plano->descripcion = "Sótano y garaje";
  ASSERT_NE(plano->objetivo, nullptr);
  plano->objetivo->factorMantenimiento = 0.8;
  Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, Observaciones) VALUES ('P1', 'Planta baja', 'Según "
          "pliego')");

  const Marca marcas[] = {{"orbel", "Travenio", "Catálogo TRAVENIO", true, kWebTravenio},
                          {"kemro.exe", "KEMRO", "Catálogo KEMRO", false, kWebKemro}};
  for (const Marca &m : marcas) {
    SCOPED_TRACE(m.programa);
    PonNombreFicheroPrograma(m.programa);
    proyecto->proyectista->empresa = m.empresa;
    const fs::path f = CarpetaPrueba() / (std::string("informe_") + m.empresa + ".rtf");
    const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
      EXPECT_EQ(i.EscribePortadaSennalizacion(), 0);
      EXPECT_EQ(i.EscribeInformacionAdicional(), 0);
      EXPECT_EQ(i.EscribePaginaLogos(), 0);
    });
    // The axes picture of the language module, with its bytes.
    const size_t ejes = rtf.find("\\wmetafile2\n");
    ASSERT_NE(ejes, std::string::npos);
    EXPECT_NE(rtf.substr(ejes + 13, 6), "}\\par}") << "an empty picture";
    const std::vector<std::string> paginas = PaginasPDF(f, false);
    ASSERT_EQ(paginas.size(), 3u);
    std::vector<std::string> t;
    for (const std::string &p : paginas) t.push_back(Compacta(p));
    EnOrden(t[0],
            {"Proyecto de iluminación de", "emergencia", "Proyecto:", "Descripción:", "Reforma del ala norte",
             "Proyectista:", "Ana Pérez", "Empresa proyectista:", m.empresa, "Mail:", "ana@example.com"});
    EXPECT_EQ(t[0].find("Fax:"), std::string::npos) << "empty particulars are left out";
    EXPECT_EQ(t[0].find("señalización"), std::string::npos) << "no signs in the project";
    // One note in each text column.
    EnOrden(t[1], {"Información", m.catalogo, "No es correcto utilizar", "Catálogo de prueba"});
    EXPECT_NE(t[1].find("utilizado: Catálogo de prueba"), std::string::npos)
        << "the label, a blank, the catalogue";
    EnOrden(t[1],
            {"Definición de ejes y ángulos", "Ángulo que forman la proyección", "Autogiro del aparato"});
    EXPECT_EQ(t[1].find(m.puestaEnMarcha ? "catálogos Kemro" : "catálogos Travenio"), std::string::npos);
    EXPECT_NE(t[2].find(m.web), std::string::npos);
  }

  // The plan's page: its notes at the foot of the left column, its name over its sections.
  PonNombreFicheroPrograma("orbel");
  const fs::path f = CarpetaPrueba() / "plano.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    for (const char *apartado : {"Situación de luminarias", "Antipánico", "Lista de productos"})
      i.ObtenApartados()->AnnadeApartado(apartado);
    EXPECT_EQ(i.EscribeInformacionPlano(), 0);
    ASSERT_EQ(i.ObtenIndice()->Entradas().size(), 1u);
    EXPECT_FALSE(i.ObtenIndice()->Entradas()[0].tieneTitulo) << "no plan name in the entry";
  });
  EXPECT_NE(rtf.find("\\b Factor de mantenimiento: \\b0 0.800"), std::string::npos);
  // Ten empty 20 pt lines push the table of both halves (the three sections beside the notes)
  // to the foot of the page; no column break.
  EXPECT_EQ(rtf.find("\\column "), std::string::npos);
  EXPECT_EQ(Cuenta(rtf.substr(0, rtf.find("\\trowd")), "\\fs40 \\cf1 \\par"), 10u);
  const std::vector<std::string> paginas = PaginasPDF(f, false);
  ASSERT_EQ(paginas.size(), 1u);
  const std::string t = Compacta(paginas[0]);
  EnOrden(t, {"Información del plano", "Planta baja",
              "Cálculos realizados según especificaciones del cliente:", "Según pliego",
              "Descripción: Sótano y garaje", "Factor de mantenimiento: 0.800", "Resolución del cálculo:"});
  EnOrden(t, {"Planta baja", "Antipánico 2", "Lista de productos 3"});
  EXPECT_NE(t.find("Situación de luminarias"), std::string::npos) << t;
}

// Plan pages that are not the document's last section, each followed by another chapter, keep
// their right column (the plan's name over its sections) on their own page beside the notes:
// one page per plan page, and the chapter after it on the next.
TEST_F(CapitulosRTF, VariasPaginasDePlanEnUnDocumento) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  CargarTextosRecurso(ModuloIdioma::Programa());
  Plano *plano = ObtenPlanoActual();
  plano->descripcion = "Sótano y garaje";
  ASSERT_NE(plano->objetivo, nullptr);
  plano->objetivo->factorMantenimiento = 0.8;
  Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, Observaciones) VALUES ('P1', 'Planta baja', 'Según "
          "pliego')");
  for (int paginas : {2, 3}) {
    SCOPED_TRACE(paginas);
    const fs::path f = CarpetaPrueba() / ("planos" + std::to_string(paginas) + ".rtf");
    (void)DocumentoInformeRTF(f, [paginas](InformeRTF &i) {
      for (const char *apartado : {"Situación de luminarias", "Antipánico", "Lista de productos"})
        i.ObtenApartados()->AnnadeApartado(apartado);
      for (int k = 0; k < paginas; ++k) EXPECT_EQ(i.EscribeInformacionPlano(), 0);
      EXPECT_EQ(i.EscribePortadaSennalizacion(), 0);
    });
    const std::vector<std::string> texto = PaginasPDF(f, false);
    ASSERT_EQ(texto.size(), static_cast<size_t>(paginas + 1));
    for (int k = 0; k < paginas; ++k) {
      SCOPED_TRACE(k);
      const std::string t = Compacta(texto[k]);
      EnOrden(t, {"Información del plano", "Cálculos realizados según especificaciones del cliente:",
                  "Según pliego", "Factor de mantenimiento: 0.800", "Resolución del cálculo:"});
      EnOrden(t, {"Planta baja", "Antipánico 2", "Lista de productos 3"});
      EXPECT_NE(t.find("Situación de luminarias"), std::string::npos) << t;
    }
    EXPECT_EQ(texto[paginas].find("Información del plano"), std::string::npos);
    EXPECT_NE(Compacta(texto[paginas]).find("Proyecto de iluminación de"), std::string::npos)
        << texto[paginas];
  }
}

// One to four notes fill one or two pages, two to a page; nothing at all without notes. Every page
// has the rule between its columns, the page of one note in its left column too.
TEST_F(CapitulosRTF, LasNotasVanDosPorPagina) {
  struct Caso {
    const char *programa;
    std::initializer_list<int> palabras;
    size_t notas, paginas; // notes written; pages of the chapter
  } casos[] = {
      {"orbel", {1, 22}, 1, 1},
      {"orbel", {1, 38, 39}, 2, 1},
      {"orbel", {1, 38, 39, 22}, 3, 2},
      {"orbel", {1, 38, 39, 22, 23}, 4, 2},
      {"kemro", {1, 38, 39, 22, 23}, 3, 2},
      {"kemro", {1, 23}, 0, 0},
      {"orbel", {38, 39, 22, 23}, 0, 0},
      {"orbel", {1}, 0, 0},
  };
  int n = 0;
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    Opciones(c.palabras);
    uint8_t indicador = 9;
    const std::string rtf =
        DocumentoInformeRTF(CarpetaPrueba() / ("notas" + std::to_string(n++) + ".rtf"), [&](InformeRTF &i) {
          EXPECT_EQ(i.EscribeInformacionAdicional(), 0);
          indicador = i.ObtenIndicador();
        });
    SCOPED_TRACE(std::string(c.programa) + " " + std::to_string(n));
    size_t encabezados = 0;
    for (const char *nota : {"Puesta en marcha", "Catálogo", "Objetivos lumínicos", "Definición de ejes"})
      encabezados += Cuenta(rtf, CodificaTextoRTF(std::string("\\ul \\ql ") + nota));
    EXPECT_EQ(encabezados, c.notas);
    // Each page after the first opens a section of its own (the first follows no chapter here).
    EXPECT_EQ(Cuenta(rtf, "{\\sect}"), c.paginas > 0 ? c.paginas - 1 : 0);
    EXPECT_EQ(Cuenta(rtf, "{\\page}"), 0u);
    EXPECT_EQ(Cuenta(rtf, "\\column "), c.notas / 2);
    EXPECT_EQ(Cuenta(rtf, CodificaTextoRTF(" Información adicional")), c.paginas) << "a title on each page";
    // The rule: a 0.01 cm box down the middle of the 27.2 cm text width, 1.8 cm from the body's top.
    EXPECT_EQ(Cuenta(rtf, "\\shpleft7708\\shptop1021\\shpright7714"), c.paginas) << "a rule on each page";
    EXPECT_EQ(indicador, c.notas ? 0 : 1);
    if (c.notas == 0) {
      EXPECT_EQ(rtf.find("\\sect"), std::string::npos);
    }
  }
}

TEST(PuestaEnMarcha, LaFraseEntreComillasSaleEnRojo) {
  struct Caso {
    const char *texto;
    bool bajas;
    const char *esperado;
  } casos[] = {
      {"El concepto \"Puesta en Marcha\" incluye: ", false,
       "El concepto \\cf3 \"Puesta en Marcha\"\\cf1  incluye: "},
      {"The \u201ECommissioning\u201C includes", true, "The \\cf3 \u201ECommissioning\u201C\\cf1  includes"},
      {"The \u201ECommissioning\u201C includes", false, "The \u201ECommissioning\u201C includes"},
      {"Sin comillas", true, "Sin comillas"},
      {"Sin \"cierre", true, "Sin \"cierre"},
      {"\"", false, "\""},
      {"", true, ""},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(ColoreaFraseEntreComillas(c.texto, 3, 1, c.bajas), c.esperado) << c.texto;
}

// The objectives note: the project's norm (or "Sin norma") with its asterisk, the client's
// observations line by line without carriage returns and escaped, the brand's disclaimer.
TEST_F(CapitulosRTF, NotaDeObjetivos) {
  Opciones({1, 20, 39});
  fs::create_directories(ObtenDirTrabajo());
  ASSERT_TRUE(GuardaObservaciones(ObtenDirTrabajo(), "Primera línea\r\nSegunda {línea}\r\n"));
  struct Caso {
    const char *programa;
    bool norma;
    const char *esperado;
    const char *descargo;
  } casos[] = {{"orbel", true, "Cálculos realizados según norma *: \\b0 EN \\{1838\\}", "TRAVENIO no se"},
               {"kemro", false, "Cálculos realizados según norma *: \\b0 Sin norma", "KEMRO no se"}};
  int n = 0;
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    ObjetivoIluminacion *&objetivo = ObtenProyecto()->objetivo;
    if (c.norma) {
      ASSERT_NE(objetivo, nullptr);
      objetivo->nombre = "EN {1838}";
    } else {
      LiberaObjetivoIluminacion(objetivo);
      objetivo = nullptr;
    }
    const std::string rtf =
        DocumentoInformeRTF(CarpetaPrueba() / ("objetivos" + std::to_string(n++) + ".rtf"),
                            [](InformeRTF &i) { EXPECT_EQ(i.EscribeInformacionAdicional(), 0); });
    EXPECT_NE(rtf.find(CodificaTextoRTF(c.esperado)), std::string::npos) << c.programa;
    EXPECT_NE(rtf.find(CodificaTextoRTF("Primera línea \\par Segunda \\{línea\\} \\par ")),
              std::string::npos);
    EXPECT_EQ(rtf.find('\r'), std::string::npos);
    EXPECT_NE(rtf.find(c.descargo), std::string::npos);
  }
}

// The lighting summary: one block per plan, two to a page; results against the objective,
// rounded to 0.01 before they are compared; no "nan" for a plan with no calculated surface.
TEST_F(CapitulosRTF, ResumenDeIluminacion) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  CreaListaResultados();
  Resultados *uno = ResultadosPlanoPrueba("Planta 1", false);
  uno->iluminacion->primeros->uniformidad = 40.004;
  uno->numRecorridos = 5;
  uno->iluminacion->recorridosMinimo = 3;
  uno->iluminacion->recorridosUniformidad = 5;
  const fs::path f1 = CarpetaPrueba() / "resumen1.rtf";
  const std::string rtf1 =
      DocumentoInformeRTF(f1, [](InformeRTF &i) { EXPECT_EQ(i.EscribeTituloResumen(), 0); });
  EXPECT_NE(rtf1.find("40.00 (cumplido)"), std::string::npos);
  EXPECT_NE(rtf1.find("\\cf3 3 de 5 (60 %) cumplido \\cf1"), std::string::npos) << "the shortfall in red";
  EXPECT_NE(rtf1.find("5 de 5 (100 %) cumplido"), std::string::npos);
  std::vector<std::string> paginas = PaginasPDF(f1, false);
  ASSERT_EQ(paginas.size(), 1u);
  EnOrden(Compacta(paginas[0]),
          {"Resumen:", "Resultados lumínicos", "Plano : Planta 1", "Objetivos", "Antipánico",
           "Iluminación mínima", "0.20 lx", "80.0 % de 100.0 m²", "Recorridos de evacuación"});

  // Three plans: the third alone on a second page. The second plan's uniformity misses by 0.01
  // after rounding; the third has no calculated surface.
  Resultados *dos = ResultadosPlanoPrueba("Planta 2", false);
  dos->iluminacion->primeros->uniformidad = 40.006;
  Resultados *tres = ResultadosPlanoPrueba("Planta 3", false);
  tres->iluminacion->superficiePrimera = 0.0;
  tres->iluminacion->superficieCumplePrimera = 0.0;
  const fs::path f3 = CarpetaPrueba() / "resumen3.rtf";
  const std::string rtf3 =
      DocumentoInformeRTF(f3, [](InformeRTF &i) { EXPECT_EQ(i.EscribeTituloResumen(), 0); });
  EXPECT_NE(rtf3.find("\\cf3 40.01 (no cumplido) \\cf1"), std::string::npos);
  EXPECT_EQ(rtf3.find("nan"), std::string::npos);
  EXPECT_EQ(rtf3.find("inf"), std::string::npos);
  EXPECT_EQ(Cuenta(rtf3, "\\column "), 1u);
  paginas = PaginasPDF(f3, false);
  ASSERT_EQ(paginas.size(), 2u);
  EnOrden(Compacta(paginas[0]), {"Planta 1", "Planta 2"});
  EXPECT_EQ(paginas[0].find("Planta 3"), std::string::npos);
  EnOrden(Compacta(paginas[1]), {"Planta 3", "-- de 0.0 m²"});
}

TEST_F(CapitulosRTF, ResumenDeSennalizacion) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  CreaListaResultados();
  // Plans 1, 3 and 4 have a signage objective; plan 2 none and takes no half page.
  Resultados *uno = ResultadosPlanoPrueba("Planta 1", true);
  uno->numSalidas = 2; // exits without any EVAC sign
  uno->objetivoSennalizacion->alturaMinimaRotulo = 2.0;
  uno->objetivoSennalizacion->distanciaEntreLuminariasRotulo = 15.0;
  auto *fire = new ResultadosSennalizacion;
  fire->categoria = "FIRE";
  fire->alturaMinima = 1.5;
  fire->distanciaEntreRotulos = -1.0;
  ASSERT_EQ(ListaAnnade(uno->sennalizacion, fire), 0);
  ResultadosPlanoPrueba("Planta 2", false);
  ResultadosPlanoPrueba("Planta 3", true);
  ResultadosPlanoPrueba("Planta 4", true);
  const fs::path f = CarpetaPrueba() / "sennalizacion.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeTituloResumenSennalizacion(), 0);
    ASSERT_EQ(i.ObtenIndice()->Entradas().size(), 1u);
  });
  EXPECT_NE(rtf.find("\\cf3 0 de 2 (0 %) cumplido \\cf1"), std::string::npos);
  // The lowest height: blank for EVAC and INFOR (no signs), red for FIRE (below 2.00).
  EXPECT_NE(rtf.find(CodificaTextoRTF("mínima = 2.00")), std::string::npos);
  EXPECT_NE(rtf.find("\\cf3 1.50 \\cf1"), std::string::npos);
  // The luminaire-luminaire distance is never computed: three blank cells after its objective.
  const size_t distancia = rtf.find(CodificaTextoRTF("máxima = 15.00"));
  ASSERT_NE(distancia, std::string::npos);
  EXPECT_EQ(Cuenta(rtf.substr(distancia, rtf.find("\\row", distancia) - distancia), "  \\cell"), 3u);
  const std::vector<std::string> paginas = PaginasPDF(f, false);
  ASSERT_EQ(paginas.size(), 2u);
  EnOrden(Compacta(paginas[0]), {"Planta 1", "Planta 3"});
  EXPECT_EQ(paginas[0].find("Planta 2"), std::string::npos);
  EnOrden(Compacta(paginas[1]), {"Resumen:", "Resultados señalización", "Planta 4"});

  // No plan with a signage objective: nothing at all.
  CreaListaResultados();
  ResultadosPlanoPrueba("Planta 2", false);
  const std::string nada = DocumentoInformeRTF(CarpetaPrueba() / "sin.rtf", [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeTituloResumenSennalizacion(), 0);
    EXPECT_TRUE(i.ObtenIndice()->Entradas().empty());
  });
  EXPECT_EQ(nada.find("\\sect"), std::string::npos);
}

// In English the signage summary words every objective in English: its "minimum" or "maximum"
// comes from the string table as every other text of the report.
TEST_F(CapitulosRTF, ResumenDeSennalizacionEnIngles) {
  auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(ingles);
  ASSERT_TRUE(CargarTablaCadenas(ingles.get()).empty());
  CreaListaResultados();
  ObjetivoSennalizacion *o = ResultadosPlanoPrueba("Planta 1", true)->objetivoSennalizacion;
  struct Caso {
    double ObjetivoSennalizacion::*campo;
    double valor;
    const char *texto;
  };
  const std::vector<Caso> casos = {
      {&ObjetivoSennalizacion::alturaMinimaRotulo, 2.0, "minimum = 2.00"},
      {&ObjetivoSennalizacion::alturaMaximaRotulo, 3.5, "maximum = 3.50"},
      {&ObjetivoSennalizacion::distanciaTecho, 0.25, "minimum = 0.25"},
      {&ObjetivoSennalizacion::distanciaEntreLuminariasRotulo, 15.0, "maximum = 15.00"},
      {&ObjetivoSennalizacion::distanciaSalidaRotulo, 20.0, "maximum = 20.00"},
      {&ObjetivoSennalizacion::distanciaPuntoSeguridadRotulo, 12.0, "maximum = 12.00"},
      {&ObjetivoSennalizacion::iluminanciaRotuloExterno, 5.0, "minimum = 5.00"},
  };
  for (const Caso &c : casos) o->*c.campo = c.valor;
  const std::string rtf = DocumentoInformeRTF(CarpetaPrueba() / "sennalizacion-en.rtf", [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeTituloResumenSennalizacion(), 0);
  });
  for (const Caso &c : casos) EXPECT_NE(rtf.find(c.texto), std::string::npos) << c.texto;
  for (const char *espannol : {"mínima", "máxima", "mínimo"})
    EXPECT_EQ(rtf.find(CodificaTextoRTF(espannol)), std::string::npos) << espannol;
}

// Two references on the plan through its runs, 3 units of a priced one and 2 of one of another
// catalogue, one generic sign label; a third reference unused.
class ListasRTF : public CapitulosRTF {
protected:
  void SetUp() override {
    CapitulosRTF::SetUp();
    Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Catalogo, Price, TipoDpOrbel, Utilizados, "
            "NumRotulos, Fabricante) VALUES (1, 'SAFE 300 {A}', 'S1', 'EUR_710', 12.5, 0, 3, 0, 'kemro'), "
            "(2, 'VIEJA 10', 'V1', 'OTRO_700', 8, 0, 2, 1, 'Travenio'), (3, 'SIN USO', 'U1', 'EUR_710', 5, "
            "0, 0, 0, "
            "'x')");
    ASSERT_EQ(m().CargaReferencias(), 0);
    Ejecuta(
        "INSERT INTO TRAMOSPRODUCTOS1 (CodPlano, CodTramoProducto, nombreRef, codRef, Z, Unidades, TDpOrbel) "
        "VALUES ('P1', 'T1', 'SAFE 300 {A}', 'S1', 0, 3, 0), ('P1', 'T2', 'VIEJA 10', 'V1', 0, 2, 0)");
    Ejecuta(
        "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, Ref, Rotulo) VALUES ('1', 'P1', 1, "
        "'SAFE 300 {A}', 1)");
  }

  static double PrecioVieja() {
    for (const ReferenciaCatalogo *r : Elementos<const ReferenciaCatalogo>(ObtenListaReferencias()))
      if (r->Referencia == "VIEJA 10") return r->PrecioReferencia;
    return -1;
  }
};

TEST_F(ListasRTF, PreciosDeLaListaDelPlano) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  Catalogo("EUR_710", 3, 1);
  EXPECT_EQ(m().CuentaRotulosGenericosPlano(ObtenPlanoActual()), 1);
  const fs::path f = CarpetaPrueba() / "plano.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    i.ObtenApartados()->AnnadeApartado("LISTA DE PRODUCTOS");
    EXPECT_EQ(i.EscribeProductosPlano(), 0);
    ASSERT_EQ(i.ObtenIndice()->Entradas().size(), 1u);
    EXPECT_EQ(i.ObtenIndice()->Entradas()[0].texto, "Lista de productos usados en el plano");
  });
  EXPECT_EQ(Cuenta(rtf, "{\\footnote"), 1u) << "only the first price not available explains itself";
  EXPECT_EQ(Cuenta(rtf, "N.D. \\super *"), 2u) << "the first through its footnote mark, the second alone";
  EXPECT_NE(rtf.find("37.500 \\super *"), std::string::npos)
      << "the total in the catalogue's decimals, marked";
  EXPECT_EQ(PrecioVieja(), 8.0) << "the program's reference list keeps its price";
  const std::vector<std::string> paginas = PaginasPDF(f);
  ASSERT_EQ(paginas.size(), 1u);
  const std::string t = Compacta(paginas[0]);
  EnOrden(t,
          {"Lista de", "productos", "Cantidad Referencia Precio (€)", " 3 SAFE 300 {A} 37.500", " 2 VIEJA 10",
           "N.D.", " 1 rótulo genérico N.D.", "Precio Total (PVP) 37.500", "El precio no está disponible"});
  EXPECT_EQ(t.find("SIN USO"), std::string::npos);
}

// A legacy working catalogue clears no price; one without prices shows none.
TEST_F(ListasRTF, CatalogosAntiguos) {
  struct Caso {
    const char *catalogo;
    uint16_t precios;
    const char *vieja; // the other catalogue's reference row, as written
    bool total;
  } casos[] = {{"EUR_000", 1, "16.00\\cell", true},
               {"ESP_000", 1, "16.00\\cell", true},
               {"XXX_000", 0, "VIEJA 10\\cell \\plain\\qr \\f3 \\fs16 \\cf1  \\cell", false},
               {"EUR_710", 1, "N.D. ", true}};
  int n = 0;
  for (const Caso &c : casos) {
    Catalogo(c.catalogo, 2, c.precios);
    const std::string rtf =
        DocumentoInformeRTF(CarpetaPrueba() / ("antiguo" + std::to_string(n++) + ".rtf"),
                            [](InformeRTF &i) { EXPECT_EQ(i.EscribeProductosPlano(), 0); });
    EXPECT_NE(rtf.find(c.vieja), std::string::npos) << c.catalogo;
    EXPECT_EQ(rtf.find("Precio Total") != std::string::npos, c.total) << c.catalogo;
    EXPECT_EQ(PrecioVieja(), 8.0);
  }
}

TEST_F(ListasRTF, ListaConFabricanteDeCadaMarca) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  Catalogo("EUR_710", 2, 1);
  struct Caso {
    const char *programa;
    size_t notas; // footnotes: the disclaimer, the catalogue's description, the first N.D.
    const char *descargo;
  } casos[] = {{"orbel", 3, "TRAVENIO no se responsabiliza"}, {"kemro", 2, "KEMRO no se responsabiliza"}};
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    const fs::path f = CarpetaPrueba() / (std::string("fabricante_") + c.programa + ".rtf");
    const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
      i.EscribeParrafo("Capítulo anterior", 0, 0, 0, 0, "Izquierda");
      EXPECT_EQ(i.EscribeProductosPlanoFabricante(), 0);
      EXPECT_EQ(i.ObtenIndicador(), 1) << "the list continues the current section";
    });
    EXPECT_EQ(Cuenta(rtf, "{\\footnote"), c.notas) << c.programa;
    EXPECT_EQ(rtf.find("\\sect"), std::string::npos);
    const std::vector<std::string> paginas = PaginasPDF(f);
    std::string t;
    for (const std::string &p : paginas) t += Compacta(p);
    EnOrden(t, {"Capítulo anterior", "Lista de productos usados en el plano", "Nota", "Cantidad Referencia",
                "Fabricante Precio (€)", "3 SAFE 300 {A} kemro 37.50", "2 VIEJA 10 Travenio N.D. *",
                "1 rótulo genérico", "Total rótulos N.D. *", "Precio Total (PVP) 37.50", c.descargo});
  }
  // Without references the heading and header rows stay and the list says so.
  PonListaReferencias(nullptr);
  DocumentoInformeRTF(CarpetaPrueba() / "sin_referencias.rtf",
                      [](InformeRTF &i) { EXPECT_EQ(i.EscribeProductosProyectoFabricante(), 3); });
}

// The plan's section list built from the options and the plan's contents numbers the plan's
// chapters: the information page lists the sections and the run table carries its number.
TEST_F(CapitulosRTF, LosApartadosDelPlanoNumeranSusCapitulos) {
  Opciones({7, 8, 17});
  Ejecuta(
      "INSERT INTO TRAMOSPRODUCTOS1 (CodPlano, CodTramoProducto, nombreRef, Z, Unidades) VALUES ('P1', 'T1', "
      "'TRAMO', 0.4, 3)");
  Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES ('T1', 0, 0, 0)");
  const std::string rtf = DocumentoInformeRTF(CarpetaPrueba() / "apartados.rtf", [](InformeRTF &i) {
    i.ObtenApartados()->ConstruyeApartados(ObtenPlanoActual());
    ASSERT_EQ(i.ObtenApartados()->ObtenNumApartados(), 3);
    EXPECT_EQ(i.EscribeInformacionPlano(), 0);
    EXPECT_EQ(i.EscribeTablaTramos(), 0);
    i.ObtenApartados()->Vacia();
  });
  const std::string gris = "\\f3 \\fs40 \\cf7 \\b ";
  for (const char *apartado : {"Plano de situación de luminarias %s 1", "Situación de balizamiento %s 2",
                               "Lista de productos %s 3"}) {
    const std::string celda = CodificaTextoRTF(FormateaC(apartado, gris.c_str()));
    EXPECT_NE(rtf.find(celda), std::string::npos) << celda;
  }
  // The run chapter's number box: the large grey 2.
  EXPECT_NE(rtf.find("\\fs72 \\cf7 \\b \\qr 2\\par}"), std::string::npos);
}

// User texts with RTF's special characters and letters outside ASCII come out of the word
// processor as they were typed; texts of any length are written whole.
TEST_F(CapitulosRTF, LosTextosDelUsuarioSalenComoSeEscribieron) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  const std::string proyecto = "Hospital {Norte} \\ Ñandú";
  const std::string plano = "Planta {2} \\par baja ĝ";
  ObtenProyecto()->nombre = proyecto;
  ObtenProyecto()->proyectista->proyectista = "José \\b0 {Müller}";
  ObtenPlanoActual()->nombre = plano;
  Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, Observaciones) VALUES ('P1', 'P', '{Pliego} \\ ñ')");
  const fs::path f = CarpetaPrueba() / "textos.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    EXPECT_EQ(i.EscribePortadaSennalizacion(), 0);
    EXPECT_EQ(i.EscribeInformacionPlano(), 0);
  });
  EXPECT_NE(rtf.find(CodificaTextoRTF("\\{Pliego\\} \\\\ ñ")), std::string::npos);
  const std::vector<std::string> paginas = PaginasPDF(f, false);
  ASSERT_GE(paginas.size(), 2u);
  EXPECT_NE(paginas[0].find(proyecto), std::string::npos) << paginas[0];
  EXPECT_NE(paginas[0].find("José \\b0 {Müller}"), std::string::npos) << paginas[0];
  std::string resto;
  for (size_t p = 1; p < paginas.size(); ++p) resto += paginas[p];
  EXPECT_NE(resto.find(plano), std::string::npos) << resto;
  EXPECT_NE(resto.find("{Pliego} \\ ñ"), std::string::npos) << resto;

  // The project's observations have no length limit: a long text reaches the document whole.
  Opciones({1, 20, 39});
  fs::create_directories(ObtenDirTrabajo());
  const std::string largas = std::string(30000, 'x') + "fin";
  ASSERT_TRUE(GuardaObservaciones(ObtenDirTrabajo(), largas.c_str()));
  const std::string nota = DocumentoInformeRTF(
      CarpetaPrueba() / "larga.rtf", [](InformeRTF &i) { EXPECT_EQ(i.EscribeInformacionAdicional(), 0); });
  EXPECT_NE(nota.find(largas + " \\par "), std::string::npos);
}

// The plain covers and the single-column additional information, which no export command
// writes: every particular of the base cover, the second brand's shorter one; the second brand's
// catalogue text and no commissioning page.
TEST_F(CapitulosRTF, PortadaSencillaYCapituloDeUnaColumna) {
  CargarTextosRecurso(ModuloIdioma::Programa());
  Opciones({20, 21, 22, 23});
  Proyectista *p = ObtenProyecto()->proyectista;
  p->proyectista = "Ana";
  p->direccion = "Calle Mayor 1";
  p->poblacion = "Soria";
  p->telefono = "975";
  p->correo = "a@b.es";
  struct Caso {
    const char *programa;
    std::vector<const char *> estan, faltan;
  } casos[] = {
      {"orbel",
       {"Proyecto: \\b0 Hospital", "Proyectista: \\b0 Ana", "Fax: \\b0 \\par", "Localidad: \\b0 Soria",
        "Puesta en marcha de la instalaci", "catálogos Travenio", "\\cf3 \"Puesta en Marcha\"\\cf1"},
       {"catálogos Kemro"}},
      {"kemro",
       {"Dirección: \\b0 Calle Mayor 1 Soria", "Teléfono: \\b0 975 / \\b Mail: \\b0 a@b.es",
        "catálogos Kemro"},
       {"Proyectista:", "Fax:", "Localidad:", "Puesta en marcha de la instalaci", "catálogos Travenio"}},
  };
  int n = 0;
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    const std::string rtf =
        DocumentoInformeRTF(CarpetaPrueba() / ("sencilla" + std::to_string(n++) + ".rtf"), [](InformeRTF &i) {
          EXPECT_EQ(i.EscribePortada(), 0);
          EXPECT_EQ(i.EscribeCapituloInformacionAdicional(), 0);
          EXPECT_EQ(i.EscribeTextoPuestaEnMarcha(), 0);
        });
    for (const char *t : c.estan)
      EXPECT_NE(rtf.find(CodificaTextoRTF(t)), std::string::npos) << c.programa << ": " << t;
    for (const char *t : c.faltan)
      EXPECT_EQ(rtf.find(CodificaTextoRTF(t)), std::string::npos) << c.programa << ": " << t;
  }
}
