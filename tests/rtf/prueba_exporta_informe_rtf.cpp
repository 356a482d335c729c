// The RTF export commands run headless on a project whose plan calculates: the options dialog,
// the save dialog and the work area are answered through their hooks and tables; documents are
// read back as written and, where what the reader sees is the point, through LibreOffice.
#include "calculation/luminarias_prueba.h"
#include "rtf_pruebas.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/config_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/opciones_informe.h"
#include "core/ficha_rotulo.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/presupuesto.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/disco_duradero.h"
#include "rtf/acciones_informe_rtf.h"
#include "database/escritores_informe_rtf.h"
#include "comun/proyecto_prueba.h"
#include "rtf/escritor_rtf.h"
#include "rtf/exporta_informe_rtf.h"
#include "rtf/consultas_informe_rtf.h"
#include "rtf/rotulos_externos_informe.h"
#include "core/version_programa.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/formato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ExportaInformeRTF : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    PreparaProyectoSinBaseIntercambio();
    ObtenProyecto()->nombre = "Hospital comarcal";

    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    plano_prueba::AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    plano_prueba::AnnadeRecinto(RECINTO_RECORRIDO, {{1, 1}, {9, 1}, {9, 7}});
    Coloca("ISO", 2.5, 4, 2.8);
    Plan()->nombre = "Planta baja";
    ASSERT_EQ(GuardaPlanoEnDirTrabajo(Plan()), 0);
    fichero_ = Plan()->nombreFichero;
    ReconstruyeListaPlanosProyecto();
    (void)PreparaCalculoPlano(); // as loading a plan does; the calculation checks its grids
    PonTamCeldaCercano(ObtenRejillaCalculo(1), 0.5);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), 0.5);

    FuncionesExportaInformeRTF f;
    f.muestraOpciones = [this](int32_t modo) {
      dialogosOpciones_.push_back(modo);
      (void)GuardaOpcionesInforme(opciones_); // the stored record is what counts
      return aceptaOpciones_;
    };
    f.obtenModo = [this] { return modo_; };
    f.activaModo = [this](int32_t m) {
      modo_ = m;
      modos_.push_back(m);
    };
    PonFuncionesExportaInformeRTF(std::move(f));
    PonGanchoDialogo([this](const DialogoMostrado &d) {
      guardados_.push_back(d);
      RespuestaDialogo r;
      r.aceptado = !rtf_.empty();
      r.ruta = rtf_.string();
      return r;
    });
    rtf_ = CarpetaPrueba() / "informes" / "informe.rtf";
    fs::create_directories(rtf_.parent_path());
    // The placed reference belongs to no working catalogue: the project command asks 447 first.
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      return c.texto == TextoCadena(447) ? respuesta447_ : BotonPorDefectoCaja(c.tipo);
    });
    LimpiaCajasMostradas();
  }
  void TearDown() override {
    PonGanchoCajaMensaje(nullptr);
    PonFuncionesExportaInformeRTF({});
    PonGanchoDialogo(nullptr);
  }

  void Palabras(const std::vector<int> &palabras) {
    opciones_ = OpcionesInforme{};
    for (int p : palabras) opciones_.opcion[p] = 1;
  }
  std::vector<std::string> Cajas() const {
    std::vector<std::string> r;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) r.push_back(c.texto + " | " + c.titulo);
    return r;
  }
  std::string Exito() const {
    return "El documento:\n\n\" " + rtf_.string() + " \"\n\nse ha creado correctamente | Exportador de Datos";
  }

  OpcionesInforme opciones_{};
  bool aceptaOpciones_ = true;
  int respuesta447_ = IDNO;
  std::vector<int32_t> dialogosOpciones_;
  int32_t modo_ = 1;
  std::vector<int32_t> modos_;
  std::vector<DialogoMostrado> guardados_;
  fs::path rtf_;
  std::string fichero_;
};

// Which options give a document, and what it holds, in the project command.
TEST_F(ExportaInformeRTF, ProyectoSegunLasOpciones) {
  const std::string resumen = "Resumen: Resultados lum";
  const struct {
    std::vector<int> palabras;
    bool documento;
    std::vector<std::string> contiene; // in the RTF as written
    std::vector<std::string> falta;
  } casos[] = {
      {{}, false, {}, {}},
      {{12}, false, {}, {}}, // the technical sheets alone: only the catalogue's request
      {{40}, false, {}, {}}, // the summaries' group without a summary
      {{1}, false, {}, {}},  // the additional information without a note
      {{0}, true, {"Hospital comarcal"}, {"Planta baja"}},
      {{40, 41}, true, {resumen, "Planta baja"}, {}}, // calculated and summarised, no plan chapter
      {{2}, true, {}, {"Planta baja"}},               // a plan without sections: no chapter
      {{2, 17, 7}, true, {"Planta baja"}, {resumen}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.palabras));
    fs::remove(rtf_);
    LimpiaCajasMostradas();
    guardados_.clear();
    Palabras(c.palabras);
    const int r = ExportaInformeProyectoRTF();
    EXPECT_EQ(fs::exists(rtf_), c.documento);
    EXPECT_EQ(guardados_.size(), c.documento ? 1u : 0u);
    if (!c.documento) {
      EXPECT_EQ(r, EXPORTA_RTF_SIN_DOCUMENTO);
      EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
      continue;
    }
    EXPECT_EQ(r, EXPORTA_RTF_HECHO);
    std::vector<std::string> cajas{Exito()};
    if (c.palabras.size() == 3)
      cajas.insert(cajas.begin(), std::string(TextoCadena(447)) + " | " + TextoCadena(22));
    EXPECT_EQ(Cajas(), cajas);
    const std::string texto = LeeFicheroPrueba(rtf_);
    for (const std::string &t : c.contiene) EXPECT_NE(texto.find(t), std::string::npos) << t;
    for (const std::string &t : c.falta) EXPECT_EQ(texto.find(t), std::string::npos) << t;
    EXPECT_EQ(ObtenListaResultados(), nullptr); // each export ends with the list destroyed
  }
  EXPECT_EQ(dialogosOpciones_, std::vector<int32_t>(std::size(casos), 0));
}

// The success box comes once the document is closed and on the disk: read the moment the box
// shows, it is the whole document, its bytes and its folder's entry flushed to the disk. So for
// the project's and the plan's report and for the product list written on its own.
TEST_F(ExportaInformeRTF, ExitoConElDocumentoEnteroEnElDisco) {
  PonAccionesInformeRTF();
  const std::string exito = "El documento:\n\n\" " + rtf_.string() + " \"\n\nse ha creado correctamente";
  std::string leido;
  std::vector<PasoDiscoHecho> pasos, pasosAlAvisar;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &p) { pasos.push_back(p); });
  PonGanchoCajaMensaje([&](const CajaMensajeMostrada &c) {
    if (c.texto == exito) {
      leido = LeeFicheroPrueba(rtf_);
      pasosAlAvisar = pasos;
    }
    return c.texto == TextoCadena(447) ? respuesta447_ : BotonPorDefectoCaja(c.tipo);
  });
  const struct {
    const char *orden;
    std::vector<int> palabras;
    std::function<void()> exporta;
  } casos[] = {
      {"project", {0, 2, 17, 7, 11}, [] { (void)ExportaInformeProyectoRTF(); }},
      {"plan", {17, 7}, [this] { (void)ExportaInformePlanoRTF(Plan()); }},
      {"product list", {}, [] { ExportaPresupuestoRTF(); }},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.orden);
    fs::remove(rtf_);
    leido.clear();
    pasos.clear();
    pasosAlAvisar.clear();
    LimpiaCajasMostradas();
    Palabras(c.palabras);
    c.exporta();
    const std::vector<std::string> cajas = Cajas();
    ASSERT_NE(std::find(cajas.begin(), cajas.end(), Exito()), cajas.end()) << ::testing::PrintToString(cajas);
    const std::string entero = LeeFicheroPrueba(rtf_);
    ASSERT_GT(entero.size(), 4096u); // more than a write buffer holds
    EXPECT_EQ(leido.size(), entero.size());
    EXPECT_TRUE(leido == entero);
    EXPECT_EQ(leido[leido.find_last_not_of('\n')], '}');
    struct stat st {};
    ASSERT_EQ(stat(rtf_.c_str(), &st), 0);
    const auto Hecho = [&](PasoDisco paso, ino_t inodo) {
      return std::any_of(pasosAlAvisar.begin(), pasosAlAvisar.end(),
                         [&](const PasoDiscoHecho &p) { return p.paso == paso && p.inodo == inodo; });
    };
    struct stat carpeta {};
    ASSERT_EQ(stat(rtf_.parent_path().c_str(), &carpeta), 0);
    EXPECT_TRUE(Hecho(PasoDisco::SINCRONIZA_FICHERO, st.st_ino));
    EXPECT_TRUE(Hecho(PasoDisco::SINCRONIZA_CARPETA, carpeta.st_ino));
  }
  PonGanchoPasosDisco(nullptr);
  PonEscritoresInformeRTF({});
}

// The plan command writes the plan's sections whatever word 2 says, and leaves the work area in
// results mode; the project command gives the user's plan and mode back.
TEST_F(ExportaInformeRTF, PlanoFuerzaSusApartadosYModos) {
  Palabras({17, 7});
  modo_ = 2;
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_HECHO);
  EXPECT_EQ(dialogosOpciones_, std::vector<int32_t>{1});
  EXPECT_EQ(Cajas(), std::vector<std::string>{Exito()});
  const std::string texto = LeeFicheroPrueba(rtf_);
  EXPECT_NE(texto.find("Planta baja"), std::string::npos);
  EXPECT_NE(texto.find(TextoCadena(1723)), std::string::npos) << "the plan's section list";
  OpcionesInforme guardadas;
  ObtenOpcionesInforme(&guardadas);
  EXPECT_EQ(guardadas.opcion[2], 0); // forced for the command only
  ASSERT_FALSE(modos_.empty());
  EXPECT_EQ(modos_.back(), 3);
  EXPECT_TRUE(SonRejillasValidas());
  EXPECT_EQ(guardados_.at(0).nombrePorDefecto, "Planta baja.rtf");
  EXPECT_EQ(guardados_.at(0).titulo, TextoCadena(435));

  // The project command: the mode the user was in comes back at the end.
  modos_.clear();
  modo_ = 2;
  LimpiaCajasMostradas();
  Palabras({2, 17, 7});
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO) << ::testing::PrintToString(Cajas());
  ASSERT_FALSE(modos_.empty());
  EXPECT_NE(std::find(modos_.begin(), modos_.end(), 3), modos_.end()) << "the plan was calculated";
  EXPECT_EQ(modos_.back(), 2);
  ASSERT_NE(ObtenPlanoActual(), nullptr);
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, fichero_);
  EXPECT_EQ(guardados_.at(1).nombrePorDefecto, "Hospital comarcal.rtf");
}

// The project command in results mode gives back the display mode, the height and the cell size
// the user had, and calculates again when the grids were valid.
TEST_F(ExportaInformeRTF, ProyectoRestauraLosResultados) {
  int32_t modoResultados = 1, altura = 2;
  std::vector<int32_t> modosPaleta;
  int calculos = 0, refrescos = 0;
  FuncionesExportaInformeRTF f = ObtenFuncionesExportaInformeRTF();
  f.obtenModoResultados = [&] { return modoResultados; };
  f.obtenAlturaResultados = [&] { return altura; };
  f.ponAlturaResultados = [&](int32_t a) { altura = a; };
  f.actualizaPaleta = [&] { ++refrescos; };
  PonFuncionesExportaInformeRTF(std::move(f));
  FuncionesPaletaResultados p;
  p.calcula = [&] {
    ++calculos;
    (void)CalculaPlanoActual(); // its outcome is read from the grids
  };
  p.ponModo = [&](int32_t m) { modosPaleta.push_back(m); };
  PonFuncionesPaletaResultados(std::move(p));

  ASSERT_EQ(CalculaPlanoActual(), 0);
  const int32_t indice = ObtenRejillaCalculo(1)->indiceActual;
  const double tam = ObtenRejillaCalculo(1)->tamCelda;
  modo_ = 3;
  Palabras({2, 24, 19, 5});
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO);
  EXPECT_EQ(modos_.back(), 3);
  ASSERT_GE(modosPaleta.size(), 2u);
  EXPECT_NE(std::find(modosPaleta.begin(), modosPaleta.end(), 3), modosPaleta.end()) << "routes";
  EXPECT_EQ(modosPaleta.back(), 1); // the user's isolux display
  EXPECT_EQ(altura, 2);
  EXPECT_EQ(refrescos, 1);
  EXPECT_GE(calculos, 2); // the plan's, then the user's valid grids again
  EXPECT_EQ(ObtenRejillaCalculo(2)->indiceActual, indice);
  EXPECT_EQ(ObtenRejillaCalculo(2)->tamCelda, tam);
  EXPECT_TRUE(SonRejillasValidas());
  PonFuncionesPaletaResultados({});
}

// The plan command needs the plan's entry in the project's plan list: without one, message 86
// and no file, before any save dialog.
TEST_F(ExportaInformeRTF, PlanoSinEntradaEnLaLista) {
  Palabras({0});
  ::Plano *suelto = CreaPlano();
  suelto->nombre = "Suelto";
  suelto->nombreFichero = "NO_ESTA.PLN";
  for (::Plano *plano : {suelto, static_cast<::Plano *>(nullptr)}) {
    SCOPED_TRACE(plano ? "plan outside the list" : "no plan");
    LimpiaCajasMostradas();
    EXPECT_EQ(ExportaInformePlanoRTF(plano), EXPORTA_RTF_ERROR);
    EXPECT_EQ(Cajas(), std::vector<std::string>{std::string(TextoCadena(86)) + " | ERROR"});
    EXPECT_FALSE(fs::exists(rtf_));
    EXPECT_TRUE(guardados_.empty());
  }
  LiberaPlano(suelto);
}

// Cancels: the options dialog or the save dialog; nothing written and nothing said. A file that
// cannot be created: 439 and nothing else.
TEST_F(ExportaInformeRTF, CancelacionesYFicheroImposible) {
  Palabras({0});
  aceptaOpciones_ = false;
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_CANCELADO);
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_CANCELADO);
  EXPECT_TRUE(guardados_.empty());
  aceptaOpciones_ = true;
  const fs::path elegido = rtf_;
  rtf_.clear();
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_CANCELADO);
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_CANCELADO);
  EXPECT_EQ(guardados_.size(), 2u);
  EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
  EXPECT_FALSE(fs::exists(elegido));

  rtf_ = CarpetaPrueba() / "no" / "existe" / "informe.rtf";
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_SIN_FICHERO);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(
      ObtenCajasMostradas()[0].texto,
      "No se ha creado el documento:\n\n \" " + rtf_.string() +
          " \"\n\nCompruebe que el archivo no existe o \nsi existe y está abierto ciérrelo y reintente la "
          "exportación.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(335));
  EXPECT_FALSE(fs::exists(rtf_));
}

// Two exports in a row: the second save dialog opens in the folder of the first document, which
// is kept as the last document and the stored RTF folder.
TEST_F(ExportaInformeRTF, RecuerdaLaCarpeta) {
  Palabras({0});
  PonRutaDocumentoRTF("");
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_HECHO);
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_HECHO);
  ASSERT_EQ(guardados_.size(), 2u);
  EXPECT_NE(guardados_[0].carpetaInicial, rtf_.parent_path().string());
  EXPECT_EQ(guardados_[1].carpetaInicial, rtf_.parent_path().string());
  EXPECT_EQ(RutaDocumentoRTF(), rtf_.string());
  ASSERT_NE(ObtenDirectorioRTF(), nullptr);
  EXPECT_EQ(fs::path(ObtenDirectorioRTF()), rtf_.parent_path());
}

// The user interrupts the plan's calculation: 444 and no outcome message; the document is ended
// as far as it went.
TEST_F(ExportaInformeRTF, CalculoInterrumpido) {
  FuncionesPaletaResultados p;
  p.calcula = [] { InvalidaRejilla(ObtenRejillaCalculo(1)); }; // as Esc leaves the grids
  PonFuncionesPaletaResultados(std::move(p));
  Palabras({0, 2, 40, 41});
  const std::string cancelado = std::string(TextoCadena(444)) + " | " + TextoCadena(335);
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_ERROR);
  EXPECT_EQ(Cajas(), std::vector<std::string>{cancelado});
  const std::string plano = LeeFicheroPrueba(rtf_);
  EXPECT_NE(plano.find("Hospital comarcal"), std::string::npos);
  EXPECT_EQ(plano.substr(plano.find_last_not_of("\r\n")), "}\n") << "the document is closed";

  LimpiaCajasMostradas();
  EXPECT_EQ(ExportaInformeProyectoRTF(), EXPORTA_RTF_ERROR);
  EXPECT_EQ(Cajas(), std::vector<std::string>{cancelado});
  EXPECT_EQ(LeeFicheroPrueba(rtf_).find("Resumen: Resultados lum"), std::string::npos)
      << "no plan summarised";
  PonFuncionesPaletaResultados({});
}

// The plan is current already, but its grids are still as the program made them, never sized for
// a plan (the results were never shown): the report calculates it at its own cell size, as any
// other plan it makes current, and nothing is cancelled.
TEST_F(ExportaInformeRTF, PlanoActualConRejillasSinDimensionar) {
  Palabras({40, 41});
  for (const bool proyecto : {true, false}) {
    SCOPED_TRACE(proyecto ? "proyecto" : "plano");
    ASSERT_EQ(IniciaRejillasCalculo(), REJILLA_OK);
    LimpiaCajasMostradas();
    fs::remove(rtf_);
    EXPECT_EQ(proyecto ? ExportaInformeProyectoRTF() : ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_HECHO);
    EXPECT_EQ(Cajas(), std::vector<std::string>{Exito()});
    ASSERT_NE(ObtenRejillaCalculo(1), nullptr);
    EXPECT_NEAR(ObtenRejillaCalculo(1)->tamCelda, ObtenTamCeldaCalculo(Plan()), 0.01);
  }
}

// The references of another catalogue, with a product list in the report: Cancel ends the
// command; Yes with no catalogue program to update them shows 349 and writes nothing.
TEST_F(ExportaInformeRTF, ReferenciasDeOtroCatalogo) {
  const struct {
    std::vector<int> palabras;
    int respuesta;
    bool pregunta;
    int resultado;
    bool documento;
  } casos[] = {
      {{0, 11}, IDCANCEL, true, EXPORTA_RTF_CANCELADO, false},
      {{0, 2, 17, 7}, IDYES, true, EXPORTA_RTF_ERROR, false},
      {{0, 2, 17}, IDCANCEL, false, EXPORTA_RTF_HECHO, true}, // no product list: no question
      {{0, 11}, IDNO, true, EXPORTA_RTF_HECHO, true},
  };
  const std::string pregunta = std::string(TextoCadena(447)) + " | " + TextoCadena(22);
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.palabras));
    fs::remove(rtf_);
    LimpiaCajasMostradas();
    Palabras(c.palabras);
    respuesta447_ = c.respuesta;
    EXPECT_EQ(ExportaInformeProyectoRTF(), c.resultado);
    EXPECT_EQ(fs::exists(rtf_), c.documento);
    const std::vector<std::string> cajas = Cajas();
    EXPECT_EQ(!cajas.empty() && cajas[0] == pregunta, c.pregunta);
    if (c.respuesta == IDYES) {
      EXPECT_EQ(cajas, (std::vector<std::string>{pregunta, std::string(TextoCadena(349)) + " | ERROR"}));
    }
  }
}

// The outcome message of each status, and the folder of a path with either separator.
TEST(MensajesExportaRTF, ResultadoYCarpeta) {
  const struct {
    int estado;
    std::string texto;
  } casos[] = {
      {RTF_OK, "El documento:\n\n\" C:\\a b\\x.rtf \"\n\nse ha creado correctamente"},
      {RTF_SIN_MEMORIA, "El documento:\n\n\" C:\\a b\\x.rtf \"\n\nNO se ha generado correctamente porque no "
                        "hay memoria suficiente."},
      {RTF_ERROR_LECTURA_IMAGEN,
       "El documento:\n\n\" C:\\a b\\x.rtf \"\n\nNO se ha generado correctamente porque "
       "no se ha podido leer\nalgún archivo cuyo contenido se quería insertar."},
      {RTF_ERROR_ESCRITURA, "El documento:\n\n\" C:\\a b\\x.rtf \" \n\nNO se ha generado correctamente."},
      {RTF_SIN_TABLA, "El documento:\n\n\" C:\\a b\\x.rtf \" \n\nNO se ha generado correctamente."},
  };
  for (const auto &c : casos) EXPECT_EQ(MensajeResultadoRTF(c.estado, "C:\\a b\\x.rtf"), c.texto) << c.estado;
  EXPECT_EQ(CarpetaDeRutaRTF("C:\\a b\\x.rtf"), "C:\\a b");
  EXPECT_EQ(CarpetaDeRutaRTF("/tmp/i/x.rtf"), "/tmp/i");
  EXPECT_EQ(CarpetaDeRutaRTF("x.rtf"), "");
}

} // namespace

namespace {

// With signage on, the plan command writes the coverage and installation chapters of the
// categories the plan has signs of, numbered after the plan's section of the category.
TEST_F(ExportaInformeRTF, PlanoConSennalizacion) {
  Proyecto *proyecto = ObtenProyecto();
  LiberaIndicadorSennalizacion(proyecto->sennalizacion);
  proyecto->sennalizacion = CreaIndicadorSennalizacion(1);
  if (!proyecto->catalogo) proyecto->catalogo = CreaInfoCatalogo("CATALOGO", "", "EUR", 2, 0, 1);
  proyecto->catalogo->usaTablasSennalizacion = 1;
  Lista *fichas = ListaCrea();
  ListaPonDestructor(fichas, LiberaFichaRotulo);
  PonListaFichasRotulo(fichas);
  auto *ficha = new FichaRotulo();
  ficha->CodRotulo = 1;
  ficha->Ambito = "EVAC";
  ficha->TipoIluminacion = "INT";
  ficha->AlturaTecnica = 150;
  ficha->AnchuraTecnica = 300;
  ListaAnnade(fichas, ficha);
  ProductoColocado *rotulo = Coloca("ISO", 5, 4, 2.5);
  rotulo->tablaRotulos = CreaTablaCarasRotulo();
  rotulo->tablaRotulos->caras[1].codigoRotulo = 1;
  rotulo->carasConRotulo = 2;
  Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  Plan()->objetivoSennalizacion->distanciaSalidaRotulo = 10.0;
  // The evacuation and the fire categories, coverage, installation and externally lit signs.
  Palabras({24, 25, 26, 27, 28, 29, 30, 31, 32});
  EXPECT_EQ(ExportaInformePlanoRTF(Plan()), EXPORTA_RTF_HECHO) << ::testing::PrintToString(Cajas());
  const std::string texto = LeeFicheroPrueba(rtf_);
  // The document's character set: "ó" is one byte.
  const std::string cobertura = "evacuaci\xF3n: Cobertura", instalacion = "evacuaci\xF3n: Instalaci\xF3n";
  const size_t c = texto.find(cobertura), i = texto.find(instalacion);
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(i, std::string::npos);
  EXPECT_LT(c, i) << "coverage first";
  EXPECT_EQ(texto.find("antiincendios:"), std::string::npos) << "no fire signs on the plan";
  // The plan's only numbered section is the evacuation signage: both title boxes carry 1.
  EXPECT_EQ(Cuenta(texto, "\\qr 1\\par}"), 2u);
}

} // namespace

namespace {

// The lists' queries of generic labels and externally lit signs let a database failure go up to
// the report, as every other query of it: a failure never reads as "none".
TEST_F(ExportaInformeRTF, LasConsultasDeRotulosNoCallanUnFallo) {
  const std::function<void()> consultas[] = {[] { (void)RotulosGenericosProyecto(); },
                                              [] { (void)RotulosGenericosPlano(); },
                                              [this] { (void)RotulosExternos(Plan(), "EVAC"); }};
  for (const auto &consulta : consultas) {
    PonFalloBaseDatos(1);
    EXPECT_THROW(consulta(), ErrorBaseDatos);
    EXPECT_TRUE(FalloBaseDatosProducido());
    PonFalloBaseDatos(0);
    EXPECT_NO_THROW(consulta());
  }
}

// A database failure while either command writes its document is caught there: the user is told
// the document was not made (108), the unfinished file is gone and the results list emptied; the
// project command gives the user's plan back. Faults planned at a spread of the commands' calls.
TEST_F(ExportaInformeRTF, UnFalloDeLaBaseDeDatosNoEscapaDelComando) {
  const std::string noGenerado =
      std::string(TextoCadena(108)) + " | " + FormateaC(TextoCadena(103), VersionPrograma);
  for (const bool proyecto : {true, false}) {
    SCOPED_TRACE(proyecto ? "proyecto" : "plano");
    Palabras({0, 2, 17, 8, 7, 24, 18, 3, 19, 5, 11});
    int fallos = 0;
    for (int n = 1;; n += 1 + n / 4) {
      SCOPED_TRACE(::testing::Message() << "fallo en la llamada " << n);
      fs::remove(rtf_);
      LimpiaCajasMostradas();
      PonFalloBaseDatos(n);
      int r = -1;
      EXPECT_NO_THROW(r = proyecto ? ExportaInformeProyectoRTF() : ExportaInformePlanoRTF(Plan()));
      const bool fallo = FalloBaseDatosProducido();
      PonFalloBaseDatos(0);
      if (!fallo) {
        EXPECT_EQ(r, EXPORTA_RTF_HECHO);
        EXPECT_TRUE(fs::exists(rtf_));
        break;
      }
      // Never reported as written. A few faults the report meets in its own steps end in the
      // document's "not written" message; every other one reaches the command: 108.
      ASSERT_FALSE(Cajas().empty());
      EXPECT_NE(Cajas().back(), Exito());
      EXPECT_EQ(ObtenListaResultados(), nullptr);
      if (r == EXPORTA_RTF_HECHO) continue;
      ++fallos;
      ASSERT_EQ(r, EXPORTA_RTF_ERROR) << ::testing::PrintToString(Cajas());
      EXPECT_EQ(Cajas().back(), noGenerado);
      EXPECT_FALSE(fs::exists(rtf_));
      ASSERT_NE(ObtenPlanoActual(), nullptr);
      if (proyecto) {
        EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta baja");
      }
      ASSERT_LT(n, 2000) << "a fault at every call";
    }
    EXPECT_GE(fallos, 3);
  }
}

} // namespace
