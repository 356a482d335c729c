// The closing pages of the project report with the stand-in catalogue program running as a
// process of its own: the broken-down budget it prints after the document (its first page
// numbered on from the report's, listed in the index), no annex of data sheets, and the report's
// own product list when the catalogue program is too old for the budget. The catalogue program
// started for the budget keeps its window minimised.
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

TEST_F(CierreCatalogo, PresupuestoDesglosadoSinAnexoDeFichas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 11, 43, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  // The index lists the budget at the page it will start on: the first numbered page, 1; no
  // annex of data sheets that nothing prints.
  const std::string texto = TextoSeguidoPdf(pdf_);
  EXPECT_NE(texto.find("Lista de productos usados en el proyecto 1"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ANEXO"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Fichas Técnicas"), std::string::npos) << texto;
  const std::vector<std::string> p = Peticiones();
  ASSERT_EQ(p.size(), 1u) << LeeFicheroPrueba(catalogo_.diario);
  EXPECT_EQ(p[0].substr(0, p[0].find('|')), "Orbel_ImprimePresupuesto");
  EXPECT_NE(p[0].find("NP=1PL="), std::string::npos) << p[0];
  EXPECT_NE(p[0].find("PR=Hospital"), std::string::npos) << p[0];
  // Started for the budget, minimised: no catalogue window over the program's.
  const CatalogoSuplentePrueba::Programas programas = CatalogoSuplentePrueba::ProgramasEnMarcha();
  EXPECT_EQ(programas.enMarcha, 1);
  EXPECT_EQ(programas.aLaVista, 0);
  // The budget did not fail (the link's own start-up messages aside).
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

// The data sheets as stored options (a file of an earlier version), after the report's own product
// list or alone: the index promises no annex, the catalogue program is neither asked for them nor
// started.
TEST_F(CierreCatalogo, FichasGuardadasNiAnexoNiCatalogo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const struct {
    const char *version;
    std::vector<int> palabras;
  } casos[] = {{"7.03", {0, 11, 43, 12, 37}}, {"7.10", {0, 12, 37}}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.version);
    CatalogoSuplentePrueba::CierraProgramas();
    ASSERT_NO_FATAL_FAILURE(Catalogo(c.version));
    opciones_ = OpcionesInforme{};
    for (int p : c.palabras) opciones_.opcion[p] = 1;
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    const std::string texto = TextoSeguidoPdf(pdf_);
    EXPECT_EQ(texto.find("ANEXO"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Fichas Técnicas"), std::string::npos) << texto;
    EXPECT_TRUE(Peticiones().empty()) << LeeFicheroPrueba(catalogo_.diario);
    EXPECT_EQ(CatalogoSuplentePrueba::ProgramasEnMarcha().enMarcha, 0);
  }
}

} // namespace
