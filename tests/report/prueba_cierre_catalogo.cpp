// The closing pages of the project report with the stand-in catalogue program running as a
// process of its own: the broken-down budget it prints after the document (its first page
// numbered on from the report's, listed in the index), the annex of the products' data sheets it
// prints beside the report (listed in the index without a page), the report's own product list
// when the catalogue program is too old for the budget, and string 146 when the catalogue program
// cannot be brought up for the sheets. The catalogue program started for them keeps its window
// minimised.
#include "informe_prueba.h"

#include "comun/catalogo_suplente_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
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
#include "platform/formato.h"
#include "report/imprime_informe.h"
#include "report/form_config_informe_2.h"

#include <gtest/gtest.h>

#include "core/texto_error_sistema.h"
#include "platform/procesos.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT",
                                                (CarpetaPrueba() / "proyecto.mdb").c_str()));
    AceptaDialogosInforme(opciones_, pdf_);
  }

  void TearDown() override { catalogo_.Cierra(); }

  // The products the project uses (two left unused), of the working catalogue, as the catalogue
  // program finds them in the exchange database: the luminaire shows its photometry, the sign
  // luminaire its pictogram and its photometry, the sign its pictogram.
  static void ProductosUsados() {
    InsertaProductosPrueba(
        "('ROT-SALIDA', 'C0201', 1, 3), ('LUM-N60', 'C0001', 0, 2), "
        "('LUM-SALIDA', 'C0211', 0, 1), ('LUM-N100', 'C0002', 0, 0), ('BAL-LED-A', 'C0101', 4, 0)");
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "UPDATE PRODUCTOS SET Catalogo = 'EUR_710', Precio = CASE Referencia "
        "WHEN 'ROT-SALIDA' THEN 21 WHEN 'LUM-N60' THEN 38.5 WHEN 'LUM-SALIDA' "
        "THEN 58 ELSE 1 END",
        {});
    ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  }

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

// The sheets of the products the project uses, beside the report: one page each in reference
// order, its reference and its pictures.
void CompruebaFichas(const fs::path &fichas) {
  ASSERT_TRUE(fs::exists(fichas)) << fichas;
  const std::vector<PalabraPdf> palabras = LeePalabrasPdf(fichas);
  EXPECT_EQ(NumPaginasPdf(palabras, fichas), 3);
  const char *referencias[] = {"LUM-N60", "LUM-SALIDA", "ROT-SALIDA"};
  for (int pagina = 1; pagina <= 3; ++pagina)
    EXPECT_NE(BuscaPalabra(palabras, referencias[pagina - 1], pagina), nullptr) << referencias[pagina - 1];
  EXPECT_EQ(BuscaPalabra(palabras, "LUM-N100"), nullptr); // not used
  // The photometric curve; the pictogram and the curve; the pictogram.
  EXPECT_EQ(ImagenesPorPaginaPdf(fichas), (std::vector<int>{1, 2, 1}));
}

TEST_F(CierreCatalogo, PresupuestoDesglosadoYFichasPorElCatalogo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 11, 43, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  // The index lists the budget at the page it will start on, the first numbered page, 1; then the
  // annex of data sheets without a page.
  const std::string texto = TextoSeguidoPdf(pdf_);
  EXPECT_NE(texto.find("Lista de productos usados en el proyecto 1 Resumen ANEXO Fichas Técnicas"),
            std::string::npos)
      << texto;
  const std::vector<std::string> p = Peticiones();
  ASSERT_EQ(p.size(), 2u) << LeeFicheroPrueba(catalogo_.diario);
  EXPECT_EQ(p[0].substr(0, p[0].find('|')), "Orbel_ImprimePresupuesto");
  EXPECT_NE(p[0].find("NP=1PL="), std::string::npos) << p[0];
  EXPECT_NE(p[0].find("PR=Hospital"), std::string::npos) << p[0];
  EXPECT_EQ(p[1], "ImprimeFichaCatalogo|0|-"); // every product's sheet
  // Started for them, minimised: no catalogue window over the program's.
  const CatalogoSuplentePrueba::Programas programas = CatalogoSuplentePrueba::ProgramasEnMarcha();
  EXPECT_EQ(programas.enMarcha, 1);
  EXPECT_EQ(programas.aLaVista, 0);
  // Neither the budget nor the data sheets failed (the link's own start-up messages aside).
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) EXPECT_NE(c.titulo, TextoCadena(110)) << c.texto;

  ASSERT_NO_FATAL_FAILURE(CompruebaFichas(CarpetaPrueba() / "informe - Fichas Técnicas.pdf"));
  // The budget beside them, on page 1 as the index says: each product used with its units, unit
  // price and amount, and the total.
  const fs::path presupuesto = CarpetaPrueba() / "informe - Presupuesto.pdf";
  ASSERT_TRUE(fs::exists(presupuesto));
  const std::string lineas = TextoSeguidoPdf(presupuesto);
  for (const char *t : {"Hospital", "LUM-N60 2 38.50 € 77.00 €", "LUM-SALIDA 1 58.00 € 58.00 €",
                        "ROT-SALIDA 3 21.00 € 63.00 €", "Total 198.00 €", "Página 1"})
    EXPECT_NE(lineas.find(t), std::string::npos) << t << "\n" << lineas;
  EXPECT_EQ(lineas.find("LUM-N100"), std::string::npos) << lineas;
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

// The data sheets after the report's own product list (a catalogue program too old for the
// budget) or alone: the index lists the annex after them, the catalogue program prints them.
TEST_F(CierreCatalogo, FichasTrasLaListaPropiaOSolas) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  const struct {
    const char *version;
    std::vector<int> palabras;
    const char *indice;
  } casos[] = {{"7.03",
                {0, 11, 43, 12, 37},
                "Lista de productos usados en el proyecto 1 Resumen ANEXO Fichas Técnicas"},
               {"7.10", {0, 12, 37}, "Resumen ANEXO Fichas Técnicas"}};
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  for (const auto &c : casos) {
    SCOPED_TRACE(c.version);
    CatalogoSuplentePrueba::CierraProgramas();
    fs::remove(CarpetaPrueba() / "informe - Fichas Técnicas.pdf");
    ASSERT_NO_FATAL_FAILURE(Catalogo(c.version));
    opciones_ = OpcionesInforme{};
    for (int p : c.palabras) opciones_.opcion[p] = 1;
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    const std::string texto = TextoSeguidoPdf(pdf_);
    EXPECT_NE(texto.find(c.indice), std::string::npos) << texto;
    const std::vector<std::string> p = Peticiones();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "ImprimeFichaCatalogo|0|-");
    for (const std::string &l : p) EXPECT_EQ(l.find("Orbel_ImprimePresupuesto"), std::string::npos) << l;
    ASSERT_NO_FATAL_FAILURE(CompruebaFichas(CarpetaPrueba() / "informe - Fichas Técnicas.pdf"));
  }
}

// A catalogue listed as installed whose program does not come up: the report is written whole
// (its index promising the annex, the catalogue being available when the index was printed),
// then string 146 says the sheets could not be printed, which file and why.
TEST_F(CierreCatalogo, CatalogoQueNoArrancaAvisaConLa146) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (GestorFichConfig *ini : {ObtenIniUsuario(), ObtenIniCatalogos()})
    ASSERT_TRUE(ini->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", "/bin/true"));
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  TiemposEnlaceCatalogo t = ObtenTiemposEnlaceCatalogo();
  t.msEsperaVentana = 500; // its window never comes
  PonTiemposEnlaceCatalogo(t);
  for (int p : {0, 12, 37}) opciones_.opcion[p] = 1;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("Hospital"), std::string::npos);
  // The box says which file and why: the program ended without a window.
  bool aviso = false;
  const std::string esperado = std::string(TextoCadena(146)) + "\n\n\"" +
                               (CarpetaPrueba() / "informe - Fichas Técnicas.pdf").string() +
                               "\"\n\nEl programa del catálogo:\n\n\"/bin/true\"\n\nterminó sin abrir su ventana.";
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    aviso |= c.texto == esperado && c.titulo == TextoCadena(110);
  EXPECT_TRUE(aviso) << esperado;
  EXPECT_FALSE(EsCatalogoDisponible()); // marked unavailable for the next report
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "informe - Fichas Técnicas.pdf"));
}

} // namespace

namespace {

// What a document's writing may leave behind if it is not whole: a temporary beside the report,
// or the print job's file in the temporary folder.
void CompruebaSinRestos(const fs::path &carpeta) {
  for (const auto &e : fs::directory_iterator(carpeta)) {
    const std::string nombre = e.path().filename().string();
    EXPECT_EQ(nombre.find(".tmp"), std::string::npos) << nombre;
    EXPECT_NE(nombre.rfind(".orbel", 0), 0u) << nombre;
  }
  for (const auto &e : fs::directory_iterator(fs::temp_directory_path()))
    EXPECT_EQ(e.path().filename().string().rfind("orbel-impresion", 0), std::string::npos) << e.path();
}

// The boxes with string 146 shown since the last look, their texts.
std::vector<std::string> Avisos146() {
  std::vector<std::string> r;
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    if (c.titulo == TextoCadena(110) && c.texto.rfind(TextoCadena(146), 0) == 0) r.push_back(c.texto);
  LimpiaCajasMostradas();
  return r;
}

} // namespace

// A language switch between two prints: each document is in the language the program has when it
// asks, the same catalogue program running all along (it reads the language at each request).
TEST_F(CierreCatalogo, CadaDocumentoEnElIdiomaDelMomento) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 11, 43, 12}) opciones_.opcion[p] = 1;
  const struct {
    const char *idioma, *fichas, *presupuesto, *ficha, *pagina, *otraFicha;
  } idiomas[] = {
      {"ES", "informe - Fichas Técnicas.pdf", "informe - Presupuesto.pdf", "Ficha técnica", "Página 1", "Data sheet"},
      {"EN", "informe - Data Sheets.pdf", "informe - Budget.pdf", "Data sheet", "Page 1", "Ficha técnica"},
      {"ES", "informe - Fichas Técnicas.pdf", "informe - Presupuesto.pdf", "Ficha técnica", "Página 1", "Data sheet"},
  };
  for (const auto &i : idiomas) {
    SCOPED_TRACE(i.idioma);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", i.idioma));
    for (const char *f : {i.fichas, i.presupuesto}) fs::remove(CarpetaPrueba() / f);
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    EXPECT_TRUE(Avisos146().empty());
    const std::string fichas = TextoSeguidoPdf(CarpetaPrueba() / i.fichas);
    EXPECT_NE(fichas.find(i.ficha), std::string::npos) << fichas;
    EXPECT_EQ(fichas.find(i.otraFicha), std::string::npos) << fichas;
    const std::string presupuesto = TextoSeguidoPdf(CarpetaPrueba() / i.presupuesto);
    EXPECT_NE(presupuesto.find(i.pagina), std::string::npos) << presupuesto;
  }
  EXPECT_EQ(CatalogoSuplentePrueba::ProgramasEnMarcha().enMarcha, 1);
}

// The annex that cannot be made whole in its place is said in front of the user: string 146 with
// the file and the reason, and nothing truncated or temporary left. A read-only file at the
// annex's name is never replaced: beside a new report the annex takes a free name; when the user
// has just confirmed replacing the report, the annex is refused and the file kept. A report name
// the file system takes is printed whatever its length: only the annex's longer name fails.
TEST_F(CierreCatalogo, AnexoNoHechoSeDiceYNadaSeEstropea) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const long maximo = ::pathconf(CarpetaPrueba().c_str(), _PC_NAME_MAX);
  ASSERT_GT(maximo, 40);
  const fs::path informe = CarpetaPrueba() / "informe.pdf";
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  const fs::path largo = CarpetaPrueba() / (std::string(static_cast<size_t>(maximo) - 4, 'n') + ".pdf");
  enum class Prepara { CARPETA, SOLO_LECTURA_NUEVO, SOLO_LECTURA_SUSTITUIDO, NOMBRE_LARGO };
  const struct Caso {
    const char *nombre;
    Prepara prepara;
    std::string causa; // the reason string 146 gives; empty: no message
  } casos[] = {
      {"a folder at the annex's name", Prepara::CARPETA,
       TextoErrorSistema(std::make_error_code(std::errc::is_a_directory))},
      {"read-only, beside a new report", Prepara::SOLO_LECTURA_NUEVO, ""},
      {"read-only, the report replaced", Prepara::SOLO_LECTURA_SUSTITUIDO,
       "Ya hay un fichero de solo lectura con ese nombre: se ha dejado como estaba."},
      {"a report name as long as a name can be", Prepara::NOMBRE_LARGO,
       TextoErrorSistema(std::make_error_code(std::errc::filename_too_long))},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const fs::path &f : {informe, anexo, largo}) {
      if (fs::exists(f)) fs::permissions(f, fs::perms::owner_all, fs::perm_options::add);
      fs::remove_all(f);
    }
    fs::remove(CarpetaPrueba() / "informe - Fichas Técnicas (2).pdf");
    pdf_ = informe;
    switch (c.prepara) {
    case Prepara::CARPETA: fs::create_directories(anexo); break;
    case Prepara::SOLO_LECTURA_SUSTITUIDO:
      EscribeFicheroPrueba(informe, "el informe de antes"); // the dialog confirmed replacing it
      [[fallthrough]];
    case Prepara::SOLO_LECTURA_NUEVO:
      EscribeFicheroPrueba(anexo, "del usuario");
      fs::permissions(anexo, fs::perms(0444));
      break;
    case Prepara::NOMBRE_LARGO: pdf_ = largo; break;
    }
    LimpiaCajasMostradas();
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    EXPECT_NE(TextoSeguidoPdf(pdf_).find("Hospital"), std::string::npos); // the report itself, whole
    const std::vector<std::string> avisos = Avisos146();
    if (c.causa.empty()) {
      EXPECT_TRUE(avisos.empty()) << ::testing::PrintToString(avisos);
      ASSERT_NO_FATAL_FAILURE(CompruebaFichas(CarpetaPrueba() / "informe - Fichas Técnicas (2).pdf"));
    } else {
      ASSERT_EQ(avisos.size(), 1u);
      EXPECT_NE(avisos[0].find(c.causa), std::string::npos) << avisos[0];
      // The file named: its path, or its name shortened in its middle when the path is too long
      // to travel.
      EXPECT_NE(avisos[0].find(c.prepara == Prepara::NOMBRE_LARGO ? "nnn…nnn"
                                                                   : "\"" + anexo.string() + "\""),
                std::string::npos)
          << avisos[0];
      if (c.prepara == Prepara::NOMBRE_LARGO) {
        EXPECT_NE(avisos[0].find("n - Fichas Técnicas.pdf\""), std::string::npos) << avisos[0];
      }
    }
    if (c.prepara == Prepara::SOLO_LECTURA_NUEVO || c.prepara == Prepara::SOLO_LECTURA_SUSTITUIDO) {
      EXPECT_EQ(LeeFicheroPrueba(anexo), "del usuario");
    }
    if (c.prepara == Prepara::CARPETA) {
      EXPECT_TRUE(fs::is_directory(anexo));
    }
    CompruebaSinRestos(CarpetaPrueba());
  }
  pdf_ = informe;
}

// The catalogue program killed while it handles the request for the sheets: string 146 says the
// catalogue program ended before finishing, and no sheets, whole or not, nor any temporary stay.
// (Its log is a pipe nobody reads, so that it is surely inside the request when it is killed.)
TEST_F(CierreCatalogo, CatalogoMuertoMientrasImprimeSeDice) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path tubo = CarpetaPrueba() / "diario.fifo";
  ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
  setenv("ORBEL_CATALOGO_DIARIO", tubo.c_str(), 1);
  std::atomic<bool> fin{false};
  std::thread verdugo([&fin] {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(60000));
    while (!fin && std::chrono::steady_clock::now() < limite) {
      for (const VentanaBus &v : ListaVentanasBus()) {
        if (v.pid == ::getpid() || v.clase != TextoCadena(343)) continue;
        // Blocked writing its log, inside the request; killed there.
        std::ifstream wchan("/proc/" + std::to_string(v.pid) + "/wchan");
        std::string donde;
        std::getline(wchan, donde);
        if (donde == "wait_for_partner") {
          ::kill(static_cast<pid_t>(v.pid), SIGKILL);
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  fin = true;
  verdugo.join();
  const std::vector<std::string> avisos = Avisos146();
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find("El programa del catálogo terminó antes de acabar el documento."),
            std::string::npos)
      << avisos[0];
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "informe - Fichas Técnicas.pdf"));
  CompruebaSinRestos(CarpetaPrueba());
  setenv("ORBEL_CATALOGO_DIARIO", catalogo_.diario.c_str(), 1);
}

// The catalogue program cut short halfway through writing the sheets (the size of the files it may
// write limited under it: the system ends it at that write, as a kill or a crash would): the
// previous annex of the report, which the user has just confirmed replacing, stays whole, nothing
// truncated or temporary is left, and string 146 says the catalogue program ended.
TEST_F(CierreCatalogo, CatalogoCortadoAMitadDeEscribirDejaElAnexoAnterior) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  EscribeFicheroPrueba(pdf_, "el informe de antes");
  EscribeFicheroPrueba(anexo, "el anexo de antes, entero");
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
  pid_t catalogo = 0;
  for (const VentanaBus &v : ListaVentanasBus())
    if (v.pid != ::getpid() && v.clase == TextoCadena(343)) catalogo = static_cast<pid_t>(v.pid);
  ASSERT_GT(catalogo, 0);
  const struct rlimit limite {8192, 8192};
  ASSERT_EQ(::prlimit(catalogo, RLIMIT_FSIZE, &limite, nullptr), 0);
  LimpiaCajasMostradas();
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  const std::vector<std::string> avisos = Avisos146();
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find("El programa del catálogo terminó antes de acabar el documento."),
            std::string::npos)
      << avisos[0];
  EXPECT_EQ(LeeFicheroPrueba(anexo), "el anexo de antes, entero");
  CompruebaSinRestos(CarpetaPrueba());
}

namespace {

// The boxes of the report's caption shown since the last look, their texts.
std::vector<std::string> AvisosInforme() {
  std::vector<std::string> r;
  for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
    if (c.titulo == TextoCadena(110)) r.push_back(c.texto);
  LimpiaCajasMostradas();
  return r;
}


} // namespace

// What the catalogue program answers after making a document is its own: the sheets and the budget
// made whole and answered 0 or 2 are no failure, and no box is shown. A document it says it did
// not make is still said, with the file and the reason, whatever it answers.
TEST_F(CierreCatalogo, LaRespuestaDelCatalogoTrasUnDocumentoHechoEsSuya) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  const fs::path presupuesto = CarpetaPrueba() / "informe - Presupuesto.pdf";
  for (const char *respuesta : {"0", "2"}) {
    SCOPED_TRACE(respuesta);
    setenv("ORBEL_CATALOGO_RESPUESTA_HECHO", respuesta, 1);
    CatalogoSuplentePrueba::CierraProgramas(); // the one started next answers so
    ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
    opciones_ = OpcionesInforme{};
    for (int p : {0, 11, 43, 12}) opciones_.opcion[p] = 1;
    for (const fs::path &f : {pdf_, anexo, presupuesto}) fs::remove_all(f);
    LimpiaCajasMostradas();
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    const std::vector<std::string> hechos = AvisosInforme();
    EXPECT_TRUE(hechos.empty()) << ::testing::PrintToString(hechos);
    ASSERT_NO_FATAL_FAILURE(CompruebaFichas(anexo));
    EXPECT_NE(TextoSeguidoPdf(presupuesto).find("Total 198.00 €"), std::string::npos);
    const std::vector<std::string> p = Peticiones();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "ImprimeFichaCatalogo|0|-");

    // The annex it cannot make: a folder at its name.
    fs::remove_all(anexo);
    fs::create_directories(anexo);
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    const std::vector<std::string> avisos = AvisosInforme();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0], std::string(TextoCadena(146)) + "\n\n\"" + anexo.string() + "\"\n\n" +
                             TextoErrorSistema(std::make_error_code(std::errc::is_a_directory)));
    fs::remove_all(anexo);
  }
}

// A catalogue program that stops answering (stopped) while the report asks it for the data sheets
// or the budget: once the hung time passes, whatever it is, the box names the document and says
// that the catalogue program did not answer in time and was closed; the program this run started
// is ended and reaped, the catalogue stays available (the sheets offered again), and the next
// report starts it again and gets its document without a box.
TEST_F(CierreCatalogo, CatalogoQueNoRespondeSeDiceYElSiguienteInformeLoArranca) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  const std::string cerrado = "El programa del catálogo no respondió a tiempo y se ha cerrado: se pondrá en "
                              "marcha de nuevo cuando se le vuelva a pedir.";
  AjustesBus colgado;
  colgado.msColgado = 200; // the stopped program never takes the request: any hung time will do
  const struct {
    const char *documento;
    std::vector<int> palabras;
    std::string aviso;
    fs::path fichero;
  } casos[] = {
      {"data sheets", {0, 12}, TextoCadena(146), CarpetaPrueba() / "informe - Fichas Técnicas.pdf"},
      {"budget", {0, 11, 43}, FormateaC(TextoCadena(387), ObtenDescripcionCatalogo()),
       CarpetaPrueba() / "informe - Presupuesto.pdf"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.documento);
    CatalogoSuplentePrueba::CierraProgramas();
    fs::remove(c.fichero);
    opciones_ = OpcionesInforme{};
    for (int p : c.palabras) opciones_.opcion[p] = 1;
    ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
    std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    const pid_t detenido = static_cast<pid_t>(v->pid);
    ASSERT_NO_FATAL_FAILURE(CatalogoSuplentePrueba::Detiene(detenido));
    LimpiaCajasMostradas();
    PonAjustesBus(colgado);
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    PonAjustesBus(AjustesBus{});
    EXPECT_EQ(AvisosInforme(),
              std::vector<std::string>{c.aviso + "\n\n\"" + c.fichero.string() + "\"\n\n" + cerrado});
    EXPECT_FALSE(fs::exists(c.fichero));
    errno = 0;
    EXPECT_EQ(::waitpid(detenido, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(EsCatalogoDisponible());

    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    EXPECT_TRUE(AvisosInforme().empty());
    EXPECT_TRUE(fs::exists(c.fichero)) << LeeFicheroPrueba(catalogo_.diario);
  }
}

// A document the catalogue program put under a free name (a file of the user's at its usual name
// beside a new report) is said: where it went, and that the file at the usual name was kept.
TEST_F(CierreCatalogo, DocumentoConNombreLibreSeDiceDondeFue) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 11, 43, 12}) opciones_.opcion[p] = 1;
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  const fs::path presupuesto = CarpetaPrueba() / "informe - Presupuesto.pdf";
  fs::remove(pdf_); // a new report: nothing beside it is replaced
  EscribeFicheroPrueba(anexo, "del usuario");
  EscribeFicheroPrueba(presupuesto, "también del usuario");
  // A file of the same form the catalogue program did not write now is not taken for its document.
  EscribeFicheroPrueba(CarpetaPrueba() / "informe - Presupuesto (3).pdf", "de antes");
  LimpiaCajasMostradas();
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  const fs::path anexo2 = CarpetaPrueba() / "informe - Fichas Técnicas (2).pdf";
  const fs::path presupuesto2 = CarpetaPrueba() / "informe - Presupuesto (2).pdf";
  EXPECT_EQ(AvisosInforme(),
            (std::vector<std::string>{
                "El presupuesto se ha guardado como:\n\n\"" + presupuesto2.string() +
                    "\"\n\nporque ya había otro fichero con el nombre \"informe - Presupuesto.pdf\", que se ha "
                    "dejado como estaba.",
                "Las fichas técnicas se han guardado como:\n\n\"" + anexo2.string() +
                    "\"\n\nporque ya había otro fichero con el nombre \"informe - Fichas Técnicas.pdf\", que se "
                    "ha dejado como estaba."}));
  EXPECT_EQ(LeeFicheroPrueba(anexo), "del usuario");
  EXPECT_EQ(LeeFicheroPrueba(presupuesto), "también del usuario");
  ASSERT_NO_FATAL_FAILURE(CompruebaFichas(anexo2));
  EXPECT_NE(TextoSeguidoPdf(presupuesto2).find("Total 198.00 €"), std::string::npos);
}

// The catalogue program stopped or killed in the middle of the data sheets (the report's PDF
// already whole), also where the folder has no hard links: the box names the annex and says what
// happened (it ended; it did not answer in time, and was closed); nothing of the annex is left
// under its name; the catalogue stays available and the next report, and the next after a new
// start of the program, get their sheets.
TEST_F(CierreCatalogo, CatalogoDetenidoOMuertoEnMitadDeLasFichasSeDiceYElSiguienteLasTiene) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  const std::string terminado = "El programa del catálogo terminó antes de acabar el documento.";
  const std::string cerrado = "El programa del catálogo no respondió a tiempo y se ha cerrado: se pondrá en "
                              "marcha de nuevo cuando se le vuelva a pedir.";
  AjustesBus colgado;
  colgado.msColgado = 200; // stopped, it answers nothing: any hung time will do
  const struct {
    const char *nombre;
    int senal;
    bool sinEnlaces;
    const std::string &causa;
  } casos[] = {
      {"killed", SIGKILL, false, terminado},
      {"stopped", SIGSTOP, false, cerrado},
      {"killed, no hard links", SIGKILL, true, terminado},
      {"stopped, no hard links", SIGSTOP, true, cerrado},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    CatalogoSuplentePrueba::CierraProgramas();
    fs::remove(anexo);
    if (c.sinEnlaces) setenv("ORBEL_CATALOGO_SIN_ENLACES", "1", 1);
    int64_t parado = 0;
    {
      PausaCatalogoPrueba pausa(CarpetaPrueba());
      // Up and taking requests before the hung time is shortened: one still starting takes none.
      ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
      const std::optional<VentanaBus> v = ObtenVentanaCatalogo();
      ASSERT_TRUE(v);
      ASSERT_TRUE(EnviaMensajeBus(*v, MensajesCatalogo[MC_RELEE_CATALOGO], 0, 0));
      std::thread verdugo([&] {
        parado = pausa.Espera();
        if (parado > 0) ::kill(static_cast<pid_t>(parado), c.senal);
      });
      LimpiaCajasMostradas();
      PonAjustesBus(colgado);
      EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
      PonAjustesBus(AjustesBus{});
      verdugo.join();
    }
    ASSERT_GT(parado, 0);
    EXPECT_NE(TextoSeguidoPdf(pdf_).find("Hospital"), std::string::npos);
    const std::vector<std::string> avisos = Avisos146();
    ASSERT_EQ(avisos.size(), 1u) << ::testing::PrintToString(avisos);
    EXPECT_EQ(avisos[0], std::string(TextoCadena(146)) + "\n\n\"" + anexo.string() + "\"\n\n" + c.causa);
    EXPECT_FALSE(fs::exists(anexo));
    EXPECT_TRUE(EsCatalogoDisponible());
    unsetenv("ORBEL_CATALOGO_SIN_ENLACES");

    // The next report starts it again and gets its sheets, without a box.
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    EXPECT_TRUE(Avisos146().empty());
    ASSERT_NO_FATAL_FAILURE(CompruebaFichas(anexo));
    // The one stopped or killed was ended and reaped by the link.
    errno = 0;
    EXPECT_EQ(::waitpid(static_cast<pid_t>(parado), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // A new start of the program: nothing of the failure is left to it.
    CatalogoSuplentePrueba::CierraProgramas();
    FinalizaEnlaceCatalogo();
    LiberaCatalogosDescartados();
    fs::remove(anexo);
    ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
    EXPECT_TRUE(EsCatalogoDisponible());
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    EXPECT_TRUE(Avisos146().empty());
    ASSERT_NO_FATAL_FAILURE(CompruebaFichas(anexo));
  }
}

// The catalogue program started for the data sheets and stopped before it shows its window (the
// report's PDF whole): once the bus's hung time passes the box names the annex and says that the
// catalogue program did not answer and was closed; the program is ended and reaped, no second
// one is started meanwhile, the catalogue stays available, and the next report starts one again
// and gets its sheets from it alone.
TEST_F(CierreCatalogo, CatalogoDetenidoAntesDeAbrirSuVentanaSeCierraYNoSeArrancanDos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_PROGRAMAS("pdfimages");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  CatalogoSuplentePrueba::CierraProgramas(); // the report starts it
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  AjustesBus colgado;
  colgado.msColgado = 200; // stopped, it shows nothing: any hung time will do
  int64_t parado = 0;
  {
    PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
    std::thread verdugo([&] {
      parado = pausa.Espera();
      if (parado > 0) CatalogoSuplentePrueba::Detiene(parado);
    });
    LimpiaCajasMostradas();
    PonAjustesBus(colgado);
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    PonAjustesBus(AjustesBus{});
    verdugo.join();
    EXPECT_TRUE(CatalogoSuplentePrueba::ProcesosHijos().empty());
  }
  ASSERT_GT(parado, 0);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("Hospital"), std::string::npos);
  EXPECT_EQ(Avisos146(), std::vector<std::string>{std::string(TextoCadena(146)) + "\n\n\"" + anexo.string() +
                                                  "\"\n\nEl programa del catálogo no respondió a tiempo y se ha "
                                                  "cerrado: se pondrá en marcha de nuevo cuando se le vuelva a "
                                                  "pedir."});
  EXPECT_FALSE(fs::exists(anexo));
  errno = 0;
  EXPECT_EQ(::waitpid(static_cast<pid_t>(parado), nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(EsCatalogoDisponible());

  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  EXPECT_TRUE(Avisos146().empty());
  ASSERT_NO_FATAL_FAILURE(CompruebaFichas(anexo));
  EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos().size(), 1u);
}

// The references of another catalogue, the user answering Yes to their update before the report,
// the catalogue's program slower to show its window than the link waits for it (held as it
// starts): the report stops before its document, the box says that the program did not open its
// window in time (never that the catalogue cannot be opened), and the catalogue stays available
// and listed. Once its window has come, the next report has the references updated by that
// program, no second one started, and is printed.
TEST_F(CierreCatalogo, ReferenciasDeOtroCatalogoConSuProgramaLentoNoLoDanPorPerdido) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Catalogo = 'EUR_600' WHERE Referencia = 'ROT-SALIDA'",
                                        {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  CatalogoSuplentePrueba::CierraProgramas(); // the update starts it
  for (int p : {0, 11}) opciones_.opcion[p] = 1;
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) {
    return c.texto == TextoCadena(447) ? IDYES : BotonPorDefectoCaja(c.tipo);
  });
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  TiemposEnlaceCatalogo cortos = normales;
  cortos.msEsperaVentana = 300; // passes while the program is held
  {
    PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
    LimpiaCajasMostradas();
    fs::remove(catalogo_.diario);
    PonTiemposEnlaceCatalogo(cortos);
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_ERROR);
    PonTiemposEnlaceCatalogo(normales);
    std::vector<std::string> cajas;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) cajas.push_back(c.titulo + ": " + c.texto);
    EXPECT_EQ(cajas, (std::vector<std::string>{std::string(TextoCadena(22)) + ": " + TextoCadena(447),
                                               "Módulo del Catálogo: El programa del catálogo no abrió su ventana "
                                               "a tiempo: se volverá a buscar cuando se le vuelva a pedir."}));
    EXPECT_FALSE(fs::exists(pdf_));
    const int64_t retenido = pausa.Espera();
    ASSERT_GT(retenido, 0);
    EXPECT_TRUE(EsCatalogoDisponible());
    Lista *lista = ObtenListaCatalogos();
    EXPECT_NE(BuscaCatalogoEnLista(lista, "EUR_710"), nullptr);
    ListaDestruye(lista);
    EXPECT_TRUE(Peticiones().empty());
    // Let go: its window comes.
    pausa.Suelta();
    const std::optional<VentanaBus> v = CatalogoSuplentePrueba::EsperaVentana("EUR_710");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->pid, retenido);
  }
  LimpiaCajasMostradas();
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
  PonGanchoCajaMensaje(nullptr);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("Hospital"), std::string::npos);
  const std::vector<std::string> p = Peticiones();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0].substr(0, p[0].find('|')), "Orbel_ActualizaReferencia") << LeeFicheroPrueba(catalogo_.diario);
  const std::optional<VentanaBus> v = ObtenVentanaCatalogo();
  ASSERT_TRUE(v);
  EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(), std::vector<int64_t>{v->pid});
}

// The announcement of a document put under a free name takes only the name asked for: another
// program's "carta (2).pdf" written beside "carta.pdf" while the catalogue program makes the
// sheets is not taken for them, whether the sheets took a free name or their own.
TEST_F(CierreCatalogo, OtroFicheroConNumeroNoSeTomaPorElDocumento) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_NO_FATAL_FAILURE(ProductosUsados());
  ASSERT_NO_FATAL_FAILURE(Catalogo("7.10"));
  for (int p : {0, 12}) opciones_.opcion[p] = 1;
  const fs::path anexo = CarpetaPrueba() / "informe - Fichas Técnicas.pdf";
  const fs::path anexo2 = CarpetaPrueba() / "informe - Fichas Técnicas (2).pdf";
  const fs::path carta = CarpetaPrueba() / "carta.pdf", carta2 = CarpetaPrueba() / "carta (2).pdf";
  for (const bool delUsuario : {true, false}) {
    SCOPED_TRACE(delUsuario ? "a file of the user's at the annex's name" : "the annex at its own name");
    CatalogoSuplentePrueba::CierraProgramas();
    for (const fs::path &f : {pdf_, anexo, anexo2, carta, carta2}) fs::remove(f);
    EscribeFicheroPrueba(carta, "otra carta");
    if (delUsuario) EscribeFicheroPrueba(anexo, "del usuario");
    {
      PausaCatalogoPrueba pausa(CarpetaPrueba());
      std::thread otro([&] {
        if (pausa.Espera() > 0) EscribeFicheroPrueba(carta2, "de otro programa");
        pausa.Suelta();
      });
      LimpiaCajasMostradas();
      EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
      otro.join();
    }
    ASSERT_TRUE(fs::exists(carta2));
    std::vector<std::string> avisos;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if (c.titulo == TextoCadena(110)) avisos.push_back(c.texto);
    if (delUsuario) {
      EXPECT_EQ(avisos, std::vector<std::string>{"Las fichas técnicas se han guardado como:\n\n\"" + anexo2.string() +
                                                 "\"\n\nporque ya había otro fichero con el nombre \"informe - "
                                                 "Fichas Técnicas.pdf\", que se ha dejado como estaba."});
      EXPECT_EQ(LeeFicheroPrueba(anexo), "del usuario");
    } else {
      EXPECT_TRUE(avisos.empty()) << ::testing::PrintToString(avisos);
      EXPECT_TRUE(fs::exists(anexo));
    }
    EXPECT_EQ(LeeFicheroPrueba(carta2), "de otro programa");
  }
}
