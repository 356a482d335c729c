// The closing pages of the project report with the stand-in catalogue program running as a
// process of its own: the broken-down budget it prints after the document (its first page
// numbered on from the report's, listed in the index), the data sheets, and the report's own
// product list when the catalogue program is too old for the budget.
#include "informe_prueba.h"

#include "comun/catalogo_suplente_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/opciones_informe.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogo_impresion.h"
#include "report/imprime_informe.h"
#include "report/form_config_informe_2.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class CierreCatalogo : public InformePdf {
protected:
  void SetUp() override {
    InformePdf::SetUp();
    ASSERT_NO_FATAL_FAILURE(catalogo_.Prepara(CarpetaPrueba()));

    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    IniciaProyectoPrueba();
    ObtenProyecto()->nombre = "Hospital";
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.copiaBaseDatosDesdeDirTrabajo = [] { return 0; };
    s.copiaBaseDatosADirTrabajo = [] { return 0; };
    PonServiciosGestorProyectos(std::move(s));
    fs::create_directories(ObtenDirTrabajo());
    AceptaDialogosInforme(opciones_, pdf_);
  }

  void TearDown() override { catalogo_.Cierra(); }

  // The stand-in of that program version installed and linked as the working catalogue.
  void Catalogo(const char *version) { catalogo_.Enlaza(version, false); }

  // The requests the catalogue program received, by name.
  std::vector<std::string> Peticiones() const {
    std::vector<std::string> r;
    std::istringstream lineas(LeeFicheroPrueba(catalogo_.diario));
    for (std::string l; std::getline(lineas, l);) r.push_back(l);
    return r;
  }

  CatalogoSuplentePrueba catalogo_;
  OpcionesInforme opciones_{};
};

TEST_F(CierreCatalogo, PresupuestoDesglosadoYFichasPorElCatalogo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 11, 43, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  // The index lists the budget at the page it will start on: the first numbered page, 1; the
  // data sheets as an annex without a page.
  const std::string texto = TextoSeguidoPdf(pdf_);
  EXPECT_NE(texto.find("Lista de productos usados en el proyecto 1 Resumen ANEXO Fichas Técnicas"),
            std::string::npos)
      << texto;
  const std::vector<std::string> p = Peticiones();
  ASSERT_EQ(p.size(), 2u) << LeeFicheroPrueba(catalogo_.diario);
  EXPECT_EQ(p[0].substr(0, p[0].find('|')), "Orbel_ImprimePresupuesto");
  EXPECT_NE(p[0].find("NP=1PL="), std::string::npos) << p[0];
  EXPECT_NE(p[0].find("PR=Hospital"), std::string::npos) << p[0];
  EXPECT_EQ(p[1].substr(0, p[1].find('|')), "ImprimeFichaCatalogo");
  // Neither the budget nor the data sheets failed (the link's own start-up messages aside).
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) EXPECT_NE(c.titulo, TextoCadena(110)) << c.texto;
}

TEST_F(CierreCatalogo, CatalogoAntiguoDejaLaListaAlInforme) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.03"));
  for (int p : {0, 11, 43, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  const std::string texto = TextoSeguidoPdf(pdf_);
  // No budget entry: the report's own product list adds its entry when it prints. No data sheets
  // were asked for: the index promises no annex.
  EXPECT_EQ(texto.find("Lista de productos usados en el proyecto"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ANEXO"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Fichas Técnicas"), std::string::npos) << texto;
  for (const std::string &l : Peticiones())
    EXPECT_EQ(l.find("Orbel_ImprimePresupuesto"), std::string::npos) << l;
}

// The same with the data sheets asked for: the catalogue program prints them, the index lists the
// annex after the report's own product list.
TEST_F(CierreCatalogo, CatalogoAntiguoConFichasListaElAnexo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.03"));
  for (int p : {0, 11, 43, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("Resumen ANEXO Fichas Técnicas"), std::string::npos);
  const std::vector<std::string> p = Peticiones();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back().substr(0, p.back().find('|')), "ImprimeFichaCatalogo");
}

TEST_F(CierreCatalogo, SoloFichasSinListaDeProductos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("Resumen ANEXO Fichas Técnicas"), std::string::npos);
  const std::vector<std::string> p = Peticiones();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back().substr(0, p.back().find('|')), "ImprimeFichaCatalogo");
  for (const std::string &l : p) EXPECT_EQ(l.find("Orbel_ImprimePresupuesto"), std::string::npos) << l;
}

} // namespace
