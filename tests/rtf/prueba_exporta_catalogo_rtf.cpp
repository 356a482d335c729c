// The project's RTF report with the stand-in catalogue program as a process of its own: the
// broken-down budget handed to it when it is recent enough, the report's own product list when
// it is not, and the technical sheets it writes beside the document, as LibreOffice reads them.
#include "comun/catalogo_suplente_prueba.h"
#include "comun/conversion_documentos.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/opciones_informe.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "rtf/exporta_informe_rtf.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExportaCatalogoRTF : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(catalogo_.Prepara(CarpetaPrueba()));
    ProyectoPrueba::SetUp();
    ObtenProyecto()->nombre = "Hospital";
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.copiaBaseDatosDesdeDirTrabajo = [] { return 0; };
    s.copiaBaseDatosADirTrabajo = [] { return 0; };
    PonServiciosGestorProyectos(std::move(s));
    fs::create_directories(ObtenDirTrabajo());
    rtf_ = CarpetaPrueba() / "informe.rtf";
    FuncionesExportaInformeRTF f;
    f.muestraOpciones = [this](int32_t) { return GuardaOpcionesInforme(opciones_); };
    PonFuncionesExportaInformeRTF(std::move(f));
    PonGanchoDialogo([this](const DialogoMostrado &) {
      RespuestaDialogo r;
      r.aceptado = true;
      r.ruta = rtf_.string();
      return r;
    });
  }

  void TearDown() override {
    catalogo_.Cierra();
    PonFuncionesExportaInformeRTF({});
    PonGanchoDialogo(nullptr);
  }

  // The stand-in of that program version installed and linked as the working catalogue.
  void Catalogo(const char *version) { catalogo_.Enlaza(version, true); }

  // The names of the requests the catalogue program received, in order.
  std::vector<std::string> Peticiones() const {
    std::vector<std::string> r;
    std::istringstream lineas(LeeFicheroPrueba(catalogo_.diario));
    for (std::string l; std::getline(lineas, l);) r.push_back(l.substr(0, l.find('|')));
    return r;
  }
  bool HayCaja(const std::string &texto) const {
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if (c.texto == texto) return true;
    return false;
  }

  CatalogoSuplentePrueba catalogo_;
  fs::path rtf_;
  OpcionesInforme opciones_{};
};

// A recent catalogue program writes the budget: the document ends after the cover without the
// report's own list or an outcome message (the catalogue link completes it); a 7.02 program is
// too old, and the report writes its own list, its logos page and tells the outcome.
TEST_F(ExportaCatalogoRTF, PresupuestoDesglosadoSegunLaVersion) {
  const struct {
    const char *version;
    bool presupuesto; // the budget was asked of the catalogue program
  } casos[] = {{"7.10", true}, {"7.02", false}};
  for (int p : {0, 11, 43, 12}) opciones_.opcion[p] = 1;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.version);
    CatalogoSuplentePrueba::CierraProgramas();
    ASSERT_NO_FATAL_FAILURE(Catalogo(c.version));
    LimpiaCajasMostradas();
    fs::remove(rtf_);
    EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO);
    ASSERT_TRUE(fs::exists(rtf_));
    EXPECT_NE(LeeFicheroPrueba(rtf_).find("Hospital"), std::string::npos);
    const std::string exito = "El documento:\n\n\" " + rtf_.string() + " \"\n\nse ha creado correctamente";
    EXPECT_EQ(HayCaja(exito), !c.presupuesto);
    const std::vector<std::string> p = Peticiones();
    const bool pedido = std::find(p.begin(), p.end(), "Orbel_ExportaPresupuesto") != p.end();
    EXPECT_EQ(pedido, c.presupuesto) << LeeFicheroPrueba(catalogo_.diario);
    // The data sheets asked for last, the document written; the program started for them stays
    // minimised.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "Orbel_ExportaFichaRTF");
    const CatalogoSuplentePrueba::Programas programas = CatalogoSuplentePrueba::ProgramasEnMarcha();
    EXPECT_EQ(programas.enMarcha, 1);
    EXPECT_EQ(programas.aLaVista, 0);
  }
}

// The data sheets of the products the project uses, written by the catalogue program beside the
// RTF report and named after it, as LibreOffice reads them: one page each in reference order, with
// the reference and the pictures (the curve; the pictogram and the curve; the pictogram). With
// only the sheets asked for, no report is written and they go beside the last one.
TEST_F(ExportaCatalogoRTF, FichasTecnicasJuntoAlInforme) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfimages");
  InsertaProductosPrueba("('ROT-SALIDA', 'C0201', 1, 3), ('LUM-N60', 'C0001', 0, 2), "
                         "('LUM-SALIDA', 'C0211', 0, 1), ('LUM-N100', 'C0002', 0, 0)");
  ASSERT_TRUE(
      ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", (CarpetaPrueba() / "proyecto.mdb").c_str()));
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  const fs::path fichas = CarpetaPrueba() / "informe - Fichas Técnicas.rtf";
  for (const std::vector<int> &palabras : {std::vector<int>{0, 12}, std::vector<int>{12}}) {
    SCOPED_TRACE(palabras.size() == 1 ? "sheets only" : "with the cover");
    opciones_ = OpcionesInforme{};
    for (int p : palabras) opciones_.opcion[p] = 1;
    fs::remove(fichas);
    fs::remove(rtf_);
    EXPECT_EQ(ExportaInformeProyectoRTF(),
              palabras.size() == 1 ? EXPORTA_RTF_SIN_DOCUMENTO : EXPORTA_RTF_HECHO);
    EXPECT_EQ(fs::exists(rtf_), palabras.size() > 1);
    ASSERT_TRUE(fs::exists(fichas)) << LeeFicheroPrueba(catalogo_.diario);
    const fs::path pdf = ConvierteDocumentos({fichas}, CarpetaPrueba() / "convertido").front();
    const std::string texto = EjecutaOrden("pdftotext -layout " + Comillas(pdf) + " -");
    size_t desde = 0;
    for (const char *referencia : {"LUM-N60", "LUM-SALIDA", "ROT-SALIDA"}) {
      const size_t en = texto.find(referencia, desde);
      EXPECT_NE(en, std::string::npos) << referencia << "\n" << texto;
      if (en != std::string::npos) desde = en;
    }
    EXPECT_EQ(texto.find("LUM-N100"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Luminaria con rótulo Salida, 60 lm"), std::string::npos) << texto;
    EXPECT_EQ(ImagenesPorPaginaPdf(pdf), (std::vector<int>{1, 2, 1}));
  }
}

// The RTF sheets that cannot be written in their place are said as an export, in the program's
// language: that the data sheets could not be exported, the file and the reason; the report itself
// written whole, nothing temporary left; a read-only file at their name is kept.
TEST_F(ExportaCatalogoRTF, FichasQueNoSeEscribenSeDicen) {
  InsertaProductosPrueba("('LUM-N60', 'C0001', 0, 2)");
  ASSERT_TRUE(
      ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", (CarpetaPrueba() / "proyecto.mdb").c_str()));
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  const struct {
    const char *idioma;
    bool carpeta; // else a read-only file of the user's, the report replaced
    const char *fichas;
    std::string texto, causa;
  } casos[] = {
      {"ES", true, "informe - Fichas Técnicas.rtf", "No se pudieron exportar las fichas técnicas a RTF", ""},
      {"ES", false, "informe - Fichas Técnicas.rtf", "No se pudieron exportar las fichas técnicas a RTF",
       "Ya hay un fichero de solo lectura con ese nombre: se ha dejado como estaba."},
      {"EN", true, "informe - Data Sheets.rtf", "The data sheets could not be exported to RTF", ""},
      {"EN", false, "informe - Data Sheets.rtf", "The data sheets could not be exported to RTF",
       "A read-only file already has that name: it was left as it was."},
  };
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  // The program's English module, beside the program as it is installed.
  setenv("ORBEL_DIR_PROGRAMA", CarpetaBinarios().c_str(), 1);
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.idioma) + (c.carpeta ? ", a folder" : ", read-only"));
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", c.idioma));
    ASSERT_EQ(IniciaIdioma(), 0);
    ASSERT_STREQ(ObtenTablaIdiomas()[ObtenIndiceIdioma()].codigo, c.idioma);
    const fs::path fichas = CarpetaPrueba() / c.fichas;
    if (c.carpeta) {
      fs::create_directories(fichas);
    } else {
      fs::remove_all(fichas);
      EscribeFicheroPrueba(fichas, "del usuario");
      fs::permissions(fichas, fs::perms(0444));
      EscribeFicheroPrueba(rtf_, "el informe de antes"); // replaced, as the dialog confirmed
    }
    LimpiaCajasMostradas();
    EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO);
    EXPECT_NE(LeeFicheroPrueba(rtf_).find("Hospital"), std::string::npos);
    const std::string causa =
        c.carpeta ? TextoErrorSistema(std::make_error_code(std::errc::is_a_directory)) : c.causa;
    const std::string esperado = c.texto + "\n\n\"" + fichas.string() + "\"\n\n" + causa;
    EXPECT_TRUE(HayCaja(esperado)) << esperado;
    if (!c.carpeta) {
      EXPECT_EQ(LeeFicheroPrueba(fichas), "del usuario");
    }
    for (const auto &e : fs::directory_iterator(CarpetaPrueba()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", "ES"));
  ASSERT_EQ(IniciaIdioma(), 0);
  unsetenv("ORBEL_DIR_PROGRAMA");
}

} // namespace

namespace {

// The RTF sheets put under a free name beside a new report (a file of the user's at their usual
// name) are said, with where they went; the user's file is kept.
TEST_F(ExportaCatalogoRTF, FichasConNombreLibreSeDiceDondeFueron) {
  InsertaProductosPrueba("('LUM-N60', 'C0001', 0, 2)");
  ASSERT_TRUE(
      ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", (CarpetaPrueba() / "proyecto.mdb").c_str()));
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path fichas = CarpetaPrueba() / "informe - Fichas Técnicas.rtf";
  const fs::path libre = CarpetaPrueba() / "informe - Fichas Técnicas (2).rtf";
  fs::remove(rtf_); // a new report: nothing beside it is replaced
  EscribeFicheroPrueba(fichas, "del usuario");
  LimpiaCajasMostradas();
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO);
  EXPECT_TRUE(HayCaja("Las fichas técnicas se han guardado como:\n\n\"" + libre.string() +
                      "\"\n\nporque ya había otro fichero con el nombre \"informe - Fichas Técnicas.rtf\", que se ha "
                      "dejado como estaba."));
  EXPECT_EQ(LeeFicheroPrueba(fichas), "del usuario");
  EXPECT_NE(LeeFicheroPrueba(libre).find("LUM-N60"), std::string::npos);
}

} // namespace
