// The RTF report: its frame (fonts, document, sections, chapter title boxes), the logos page of
// each brand, the project's product list from a project database, and both wired into the budget
// export and the completion of the catalogue program's budget. Documents are read back by
// LibreOffice and pdftotext where the reader is what matters.
#include "rtf/informe_rtf.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "core/carpetas_configuracion.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos_prueba.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/presupuesto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "platform/dialogos_fichero.h"
#include "rtf/acciones_informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf_pruebas.h"

namespace fs = std::filesystem;

namespace {

class InformeRTFPrueba : public GestorProyectosPrueba {
protected:
  void TearDown() override {
    if (ModuloDatosOLEDB) DestruyeModuloDatos();
    GestorProyectosPrueba::TearDown();
  }

  void Empresa(const char *empresa) {
    ASSERT_NE(ObtenProyecto()->proyectista, nullptr);
    ObtenProyecto()->proyectista->empresa = empresa;
  }

  // A project database with three references: 3 units of a priced one, 2 of one of another
  // catalogue, an unused one; two placed luminaires with a sign whose product has no signs.
  void BaseProyecto(const char *catalogo, uint16_t precios) {
    const fs::path base = CarpetaPrueba() / "proyecto_informe.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(base));
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Catalogo, Price, "
                                          "TipoDpOrbel, Utilizados, NumRotulos) VALUES "
                                          "(1, 'SAFE 300 {A}', ?, 12.5, 0, 3, 0), (2, 'VIEJA 10', "
                                          "'OTRO_700', 8, 0, 2, 1), (3, 'SIN USO', ?, 5, 0, 0, 0)",
                                          {catalogo, catalogo});
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, Ref, Rotulo) VALUES "
        "('1', 'P1', 1, 'SAFE 300 {A}', 1), ('2', 'P1', 1, 'SAFE 300 {A}', 1), ('3', 'P1', 2, 'VIEJA 10', "
        "1)");
    ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
    InfoCatalogo *info = CreaInfoCatalogo(catalogo, "Catálogo de prueba", "EUR", 2, precios, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, 7.02);
    LiberaInfoCatalogo(info);
    ObtenProyecto()->nombre = "Hospital";
  }
};

} // namespace

TEST_F(InformeRTFPrueba, MarcoDelDocumento) {
  const fs::path f = CarpetaPrueba() / "marco.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    EXPECT_EQ(i.ObtenIndicador(), 1);
    EXPECT_EQ(i.DefineSeccion('H', 1, true, 2, 0.2, true), 0);
    EXPECT_EQ(i.EscribeCabeceraPlano("Hospital", nullptr, true, 1.8, 1.8, true), 0);
    EXPECT_EQ(i.EscribeTituloApartado("Uno", 4.0, 0.5, 9), 0);
    EXPECT_EQ(i.EscribeTituloApartado("Dos", 4.0, 0.5, 10), 0);
    EXPECT_EQ(i.EscribeTituloApartado("Tres", 4.0, 0.5, -1), 0);
    EXPECT_EQ(i.DefineSeccion('V', 1, false, 1, -1.0, true), 0);
  });
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ANSI", 0), 0u) << rtf.substr(0, 60);
  // The four fonts in their fixed order.
  EXPECT_NE(rtf.find("{\\f0\\froman"), std::string::npos);
  EXPECT_LT(rtf.find("Tms Rmn;}"), rtf.find("{\\f1\\fswiss"));
  EXPECT_LT(rtf.find("Helv;}"), rtf.find("{\\f2\\fdecor"));
  EXPECT_LT(rtf.find("Symbol;}"), rtf.find("{\\f3\\fswiss"));
  EXPECT_NE(rtf.find("Arial;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\deftab567"), std::string::npos);
  // Landscape A4 with two columns 0.2 cm apart; then portrait with no column words.
  EXPECT_NE(rtf.find("\\paperw16840\\paperh11907"), std::string::npos);
  EXPECT_NE(rtf.find("\\landscape"), std::string::npos);
  EXPECT_EQ(Cuenta(rtf, "\\cols2"), 1u);
  EXPECT_NE(rtf.find("\\paperw11907\\paperh16840"), std::string::npos);
  // The project label bold; no plan line without a plan.
  EXPECT_NE(rtf.find("\\b Proyecto :  \\b0 Hospital"), std::string::npos);
  EXPECT_EQ(rtf.find("Plano :"), std::string::npos);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "\n}\n");

  // Number boxes: 0.9 cm up to 9 (box from W - 1.7 cm), 1.8 cm from 10 (from W - 2.6 cm); none for
  // -1, whose title ends one gap before the margin. W = 27.2 cm = 15422 twips.
  EXPECT_NE(rtf.find("\\shpleft14459"), std::string::npos);  // 27.2 - 1.7 cm
  EXPECT_NE(rtf.find("\\shpleft13948"), std::string::npos);  // 27.2 - 2.6 cm
  EXPECT_NE(rtf.find("\\shpright15139"), std::string::npos); // 27.2 - 0.5 cm
  EXPECT_EQ(Cuenta(rtf, "\\cf7 "), 2u) << "grey numbers only for 9 and 10";

  // A file that cannot be created is reported by the status.
  std::unique_ptr<InformeRTF> malo = CreaInformeRTF(CarpetaPrueba() / "no" / "existe.rtf");
  EXPECT_EQ(malo->ObtenEstado(), 1);
}

TEST_F(InformeRTFPrueba, OrientacionDelPlano) {
  InformeRTF i(CarpetaPrueba() / "o.rtf");
  Plano p;
  struct Caso {
    double izq, arr, der, aba;
    char esperada;
  } casos[] = {{-1, 19, 19, -1, 'V'},
               {0, 10, 20, 0, 'H'},
               {0, 30, 20, 0, 'V'},
               {5, 5, 5, 0, 'V'},
               // Collinear content: no height, or no width and no height, is square.
               {0, 0, 20, 0, 'V'},
               {3, 4, 3, 4, 'V'}};
  for (const Caso &c : casos) {
    p.vistaIzquierda = c.izq, p.vistaArriba = c.arr, p.vistaDerecha = c.der, p.vistaAbajo = c.aba;
    EXPECT_EQ(i.ObtenOrientacionPlano(&p), c.esperada) << c.der;
  }
}

TEST_F(InformeRTFPrueba, PaginaDeLogosSoloParaLaMarca) {
  struct Caso {
    const char *programa;
    const char *empresa;
    size_t formas; // pictures written
    const char *web;
  } casos[] = {
      {"orbel", "travenio", 6, kWebTravenio},
      {"orbel", "TRAVENIO S.A.", 0, nullptr},
      {"orbel", "", 0, nullptr},
      {"orbel", "Kemro", 0, nullptr},
      {"KEMRO.EXE", "kemro", 3, kWebKemro},
      {"kemro", "Travenio", 0, nullptr},
  };
  int n = 0;
  for (const Caso &c : casos) {
    PonNombreFicheroPrograma(c.programa);
    Empresa(c.empresa);
    uint8_t indicador = 9;
    const std::string rtf =
        DocumentoInformeRTF(CarpetaPrueba() / ("logos" + std::to_string(n++) + ".rtf"), [&](InformeRTF &i) {
          EXPECT_EQ(i.EscribePaginaLogos(), 0) << c.empresa;
          indicador = i.ObtenIndicador();
        });
    EXPECT_EQ(Cuenta(rtf, "\\sn pib"), c.formas) << c.programa << " " << c.empresa;
    EXPECT_EQ(indicador, c.formas ? 0 : 1) << "the flag is left alone when nothing is written";
    if (c.web) {
      EXPECT_NE(rtf.find(c.web), std::string::npos);
      EXPECT_NE(rtf.find("\\landscape"), std::string::npos);
      EXPECT_EQ(rtf.find("{PAGE}"), std::string::npos) << "no page number";
    } else {
      EXPECT_EQ(rtf.find("\\sect"), std::string::npos);
    }
  }
}

TEST_F(InformeRTFPrueba, PaginaDeLogosConUnaImagenQueFalta) {
  // A language module that names one mark's file, and the file is not there: that box stays
  // empty, the others are written, and the failure is the look-up's code.
  Empresa("TRAVENIO");
  struct SinEuropa : InformeRTF {
    using InformeRTF::InformeRTF;
    int Escribe() {
      static const LogoPagina logos[] = {
          {"AENOR_NEGRO", -4, -3, 8, 10}, {"NO_EXISTE", 0, 1, 8, 10}, {"EUROPA_NEGRO", 2, 3, 8, 10}};
      return EscribePaginaLogosMarca("travenio", logos, 3, LogoPagina{nullptr, -4, 4, 12.5, 15.5}, "x");
    }
  };
  const fs::path f = CarpetaPrueba() / "falta.rtf";
  {
    SinEuropa i(f);
    i.IniciaDocumento();
    EXPECT_EQ(i.Escribe(), kErrorRecursoNoEncontrado);
    i.TerminaDocumento();
  }
  EXPECT_EQ(Cuenta(LeeFicheroPrueba(f), "\\sn pib"), 2u);
}

TEST_F(InformeRTFPrueba, LibreOfficeMuestraLaPaginaDeLogosEnUnaPaginaNueva) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  Empresa("Travenio");
  const fs::path f = CarpetaPrueba() / "plano_y_logos.rtf";
  DocumentoInformeRTF(f, [](InformeRTF &i) {
    i.DefineSeccion('V', 1, true, 1, -1.0, true);
    i.PonIndicador(0);
    i.EscribeParrafo("Capítulo del plano", 0, 0, 0, 0, "Izquierda");
    EXPECT_EQ(i.EscribePaginaLogos(), 0);
  });
  const std::vector<std::string> paginas = PaginasPDF(f);
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_NE(paginas[0].find("Capítulo del plano"), std::string::npos);
  EXPECT_EQ(paginas[0].find(kWebTravenio), std::string::npos);
  EXPECT_NE(paginas[1].find(kWebTravenio), std::string::npos) << paginas[1];
  EXPECT_NE(paginas[1].find("TRAVENIO"), std::string::npos) << "the brand's logo draws its name";
}

// The reference of the other catalogue, as the program's list holds it.
const ReferenciaCatalogo *Vieja() {
  for (const NodoLista *n = ObtenListaReferencias()->primero; n; n = n->siguiente)
    if (static_cast<const ReferenciaCatalogo *>(n->elemento)->Referencia == "VIEJA 10")
      return static_cast<const ReferenciaCatalogo *>(n->elemento);
  return nullptr;
}

TEST_F(InformeRTFPrueba, ListaDeProductosDelProyecto) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  BaseProyecto("EUR_710", 1);
  const fs::path f = CarpetaPrueba() / "productos.rtf";
  const std::string rtf = DocumentoInformeRTF(f, [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeProductosProyecto(), 0);
    ASSERT_EQ(i.ObtenIndice()->Entradas().size(), 1u);
    EXPECT_EQ(i.ObtenIndice()->Entradas()[0].texto, "Lista de productos usados en el proyecto");
    EXPECT_EQ(i.ObtenIndice()->Entradas()[0].pagina, 33);
  });
  // The first price not available carries the footnote; the second (the generic labels) and the
  // total the asterisk alone. The name with braces is escaped.
  EXPECT_EQ(Cuenta(rtf, "{\\footnote"), 1u);
  EXPECT_EQ(Cuenta(rtf, "N.D. \\super *"), 2u) << "the first through its footnote mark";
  EXPECT_NE(rtf.find("37.50 \\super *"), std::string::npos) << "the total marked";
  EXPECT_NE(rtf.find("SAFE 300 \\{A\\}"), std::string::npos);
  // The other catalogue's price is left out of the document, not out of the program's list.
  ASSERT_NE(Vieja(), nullptr);
  EXPECT_EQ(Vieja()->PrecioReferencia, 8.0);

  const std::vector<std::string> paginas = PaginasPDF(f);
  ASSERT_EQ(paginas.size(), 1u);
  const std::string t = Compacta(paginas[0]);
  // The title without the blanks before it, right-aligned on one line.
  EXPECT_NE(rtf.find("\\qr Resumen: Lista de productos\\par}"), std::string::npos);
  EXPECT_LT(t.find("Resumen:"), t.find("Lista de productos")) << t;
  EXPECT_NE(t.find("Cantidad Referencia Precio (€)"), std::string::npos) << t;
  EXPECT_NE(t.find(" 3 SAFE 300 {A} 37.50"), std::string::npos) << "the line amount, not the unit price\n"
                                                                << t;
  EXPECT_LT(t.find(" 2 VIEJA 10"), t.find("N.D.")) << t;
  EXPECT_NE(t.find(" 2 rótulos genéricos N.D."), std::string::npos) << t;
  EXPECT_EQ(t.find("SIN USO"), std::string::npos) << "no row without units";
  EXPECT_NE(t.find("Precio Total (PVP) 37.50"), std::string::npos) << t;
  EXPECT_NE(t.find("El precio no está disponible"), std::string::npos) << "the footnote";
}

TEST_F(InformeRTFPrueba, ListaDeProductosSinPreciosNiReferencias) {
  BaseProyecto("XXX_000", 0);
  std::string rtf = DocumentoInformeRTF(CarpetaPrueba() / "sin_precios.rtf",
                                        [](InformeRTF &i) { EXPECT_EQ(i.EscribeProductosProyecto(), 0); });
  // A legacy catalogue clears no price, but it has none to show: no price heading, no N.D., no total.
  EXPECT_EQ(rtf.find("Precio"), std::string::npos);
  EXPECT_EQ(rtf.find("N.D."), std::string::npos);
  EXPECT_NE(rtf.find("   3\\cell"), std::string::npos) << "quantities right-aligned in four places";
  // No references: nothing at all, not even a section.
  PonListaReferencias(nullptr);
  rtf = DocumentoInformeRTF(CarpetaPrueba() / "vacio.rtf", [](InformeRTF &i) {
    EXPECT_EQ(i.EscribeProductosProyecto(), 0);
    EXPECT_EQ(i.ObtenIndicador(), 1);
  });
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
}

TEST_F(InformeRTFPrueba, ElPresupuestoDelProgramaEsLaListaDeProductos) {
  // A catalogue program older than 7.03: the budget export writes the product list itself.
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  BaseProyecto("EUR_710", 1);
  PonAccionesInformeRTF();
  // The project holds a reference of another catalogue: the budget goes on without updating it.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    return (c.tipo & MB_YESNOCANCEL) == MB_YESNOCANCEL ? IDNO : BotonPorDefectoCaja(c.tipo);
  });
  const fs::path elegido = CarpetaPrueba() / "Presupuesto de Hospital.rtf";
  PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, elegido.string(), ""}; });
  LimpiaCajasMostradas();
  ExportaPresupuestoRTF();
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().back().texto,
            "El documento:\n\n\" " + elegido.string() + " \"\n\nse ha creado correctamente");
  const std::vector<std::string> paginas = PaginasPDF(elegido);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_NE(Compacta(paginas[0]).find(" 3 SAFE 300 {A} 37.50"), std::string::npos) << paginas[0];

  // A file that cannot be created is reported, not passed off as written.
  const fs::path imposible = CarpetaPrueba() / "no" / "existe.rtf";
  PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, imposible.string(), ""}; });
  ExportaPresupuestoRTF();
  EXPECT_NE(ObtenCajasMostradas().back().texto.find("NO se ha generado correctamente."), std::string::npos);
}

TEST_F(InformeRTFPrueba, ElPresupuestoDelCatalogoSeCompletaConLaContraportada) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  BaseProyecto("EUR_710", 1);
  Empresa("TRAVENIO");
  PonAccionesInformeRTF();
  RegistraMensajesCatalogo();
  PonAtiendeMensajesCatalogo(1);
  // The project's report so far, and the budget the catalogue program left in the work folder.
  const fs::path informe = CarpetaPrueba() / "informe.rtf";
  DocumentoInformeRTF(informe, [](InformeRTF &i) { i.EscribeProductosProyecto(); });
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.RTF",
                       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Presupuesto del catalogo\\par }");
  PonRutaDocumentoRTF(informe.string());
  LimpiaCajasMostradas();
  MensajeBus m;
  m.nombre = NombresMensajesCatalogo[MC_PRESUPUESTO_RTF_OK];
  ProcVentanaMensajesCatalogo(MensajesCatalogo[MC_PRESUPUESTO_RTF_OK], m);
  PonAtiendeMensajesCatalogo(0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "El documento:\n\n\" " + informe.string() + " \"\n\nse ha creado correctamente");
  EXPECT_FALSE(fs::exists(Trabajo() / "Orbel_ContraPortada.rtf"));

  const std::vector<std::string> paginas = PaginasPDF(informe);
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_NE(paginas[0].find("SAFE 300 {A}"), std::string::npos);
  EXPECT_NE(paginas[1].find("Presupuesto del catalogo"), std::string::npos);
  EXPECT_NE(paginas[2].find(kWebTravenio), std::string::npos) << paginas[2];
}

// A chapter this program does not write yet answers CAPITULO_NO_ESCRITO, never the 0 of a chapter
// written, and the document writer passes the difference on; the two chapters it writes (the
// budget's product list and its back cover) still answer 0, also when they have nothing to write.
TEST_F(InformeRTFPrueba, CapituloNoEscritoNoPasaPorEscrito) {
  using Capitulo = int (InformeRTF::*)();
  const std::pair<const char *, Capitulo> sinEscribir[] = {
      {"pagina de prueba", &InformeRTF::EscribePaginaPrueba},
  };
  int n = 0;
  for (const auto &[nombre, capitulo] : sinEscribir) {
    const fs::path fichero = CarpetaPrueba() / ("capitulo" + std::to_string(n++) + ".rtf");
    int directo = 0;
    DocumentoInformeRTF(fichero, [&](InformeRTF &i) { directo = (i.*capitulo)(); });
    EXPECT_EQ(directo, CAPITULO_NO_ESCRITO) << nombre;
    EXPECT_EQ(EscribeDocumentoRTF(fichero.string(), [&](InformeRTF &i) { return (i.*capitulo)(); }),
              CAPITULO_NO_ESCRITO)
        << nombre;
  }
  InformeRTF informe(CarpetaPrueba() / "firma.rtf");
  EXPECT_EQ(informe.EscribeCoberturaSennalizacion(nullptr, ""), RTF_CATEGORIA_DESCONOCIDA);   // no plan
  EXPECT_EQ(informe.EscribeInstalacionSennalizacion(nullptr, ""), RTF_CATEGORIA_DESCONOCIDA); // no plan
  EXPECT_NE(CAPITULO_NO_ESCRITO, 0);

  // Written chapters: the product list of a project without references writes nothing, and that
  // is its whole content. The back cover of a designer who is not the brand has no logos page:
  // there is nothing to append behind a budget (a page with only its number, else).
  Empresa("Otra empresa");
  EXPECT_EQ(EscribePresupuestoRTF((CarpetaPrueba() / "presupuesto.rtf").string()), 0);
  EXPECT_EQ(EscribeContraPortadaRTF((CarpetaPrueba() / "contraportada.rtf").string()),
            CONTRAPORTADA_NO_DEBIDA);
  Empresa("travenio");
  EXPECT_EQ(EscribeContraPortadaRTF((CarpetaPrueba() / "contraportada_marca.rtf").string()), 0);
  EXPECT_NE(LeeFicheroPrueba(CarpetaPrueba() / "contraportada_marca.rtf").find(kWebTravenio),
            std::string::npos);
  // A file that cannot be created still says so first.
  EXPECT_EQ(EscribeDocumentoRTF((CarpetaPrueba() / "no" / "hay.rtf").string(),
                                [](InformeRTF &i) { return i.EscribePaginaPrueba(); }),
            RTF_SIN_FICHERO);
}
