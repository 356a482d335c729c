#include "informe_prueba.h"

#include "core/carpetas_configuracion.h"
#include "core/conf_impresora.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "database/modulo_datos_oledb.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/fallo_base_datos.h"
#include "platform/dialogo_impresion.h"
#include "report/imprime_informe.h"
#include "report/form_config_informe_2.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ImprimeInforme : public InformePdf {
protected:
  void SetUp() override {
    InformePdf::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    IniciaProyectoPrueba();
    ObtenProyecto()->nombre = "Hospital comarcal";
    PreparaProyectoSinBaseIntercambio();
    PonGanchoConfigInforme([this](TFormConfigInforme_2 &d) {
      ++dialogosOpciones_;
      d.Opciones() = opciones_;
      return aceptaOpciones_;
    });
    PonGanchoDialogoImpresion([this](EleccionImpresora &e, uint32_t indicadores, uint32_t *error) {
      elecciones_.push_back(e);
      indicadores_ = indicadores;
      if (errorImpresora_) {
        *error = errorImpresora_;
        return false;
      }
      e.fichero = pdf_;
      e.impresora.clear();
      return true;
    });
  }
  void TearDown() override { PonGanchoConfigInforme(nullptr); }

  // The options the dialog gives back: only the words listed on.
  void Palabras(std::initializer_list<int> palabras) {
    opciones_ = OpcionesInforme{};
    for (int p : palabras) opciones_.opcion[p] = 1;
  }
  // A plan file of the working folder with its name; with an area and a placed unit its
  // calculation runs (and fails: the area has no outline to lay a grid on).
  std::string Plano(const char *nombre, bool conContenido) {
    ::Plano *p = CreaPlano();
    p->nombre = nombre;
    if (conContenido) {
      p->recintos = CreaListaRecintos();
      ListaAnnade(p->recintos, CreaRecinto(RECINTO_AREA));
    }
    EXPECT_EQ(GuardaPlanoEnDirTrabajo(p), 0);
    if (conContenido)
      (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta( // one row
          "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano) VALUES (?, ?)",
          {std::string(nombre), std::string(p->identificador)});
    const std::string fichero = p->nombreFichero;
    LiberaPlano(p);
    ReconstruyeListaPlanosProyecto();
    return fichero;
  }
  std::vector<std::string> Cajas() const {
    std::vector<std::string> r;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) r.push_back(c.texto + " | " + c.titulo);
    return r;
  }

  OpcionesInforme opciones_{};
  bool aceptaOpciones_ = true;
  int dialogosOpciones_ = 0;
  uint32_t errorImpresora_ = 0;
  uint32_t indicadores_ = 0;
  std::vector<EleccionImpresora> elecciones_;
};

TEST_F(ImprimeInforme, PaginasSegunLasOpciones) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const struct {
    std::vector<int> palabras;
    int paginas;                     // 0: no document
    std::vector<std::string> textos; // in this order
  } casos[] = {
      {{0}, 1, {"Proyecto de iluminación de", "Proyectista: Ana Ruiz"}},
      {{37}, 1, {"Índice", "página nº"}},
      {{0, 37}, 2, {"Proyectista", "Índice"}},
      // The project's product list without a catalogue program: the report's own; no data sheets
      // print, so the index lists no annex, nor its "Resumen" heading (below).
      {{11, 37}, 1, {"Índice", "página nº"}},
      // The data sheets asked for, but no catalogue program to print them: no annex either.
      {{11, 12, 37}, 1, {"Índice", "página nº"}},
      {{0, 2, 37}, 2, {"Proyecto de iluminación", "Índice"}}, // plans without areas print nothing
      {{}, 0, {}},
  };
  Plano("Planta baja", false);
  delete ObtenProyecto()->proyectista;
  ObtenProyecto()->proyectista = CreaProyectista("Ana Ruiz", "", "", "", "", "", "");
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.palabras));
    fs::remove(pdf_);
    opciones_ = OpcionesInforme{};
    for (int p : c.palabras) opciones_.opcion[p] = 1;
    EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_HECHO);
    if (c.paginas == 0) {
      EXPECT_FALSE(fs::exists(pdf_));
      continue;
    }
    ASSERT_TRUE(fs::exists(pdf_));
    const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
    EXPECT_EQ(NumPaginasPdf(w, pdf_), c.paginas);
    const std::string texto = TextoSeguidoPdf(pdf_);
    EXPECT_EQ(texto.find("ANEXO"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Fichas"), std::string::npos) << texto;
    size_t desde = 0;
    for (const std::string &t : c.textos) {
      const size_t en = texto.find(t, desde);
      EXPECT_NE(en, std::string::npos) << t << "\n" << texto << "\n" << ::testing::PrintToString(Cajas());
      if (en != std::string::npos) desde = en;
    }
  }
  EXPECT_EQ(indicadores_, PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION);
  // The printer chosen is kept and offered the next time.
  ASSERT_GE(elecciones_.size(), 2u);
  EXPECT_EQ(elecciones_.back().fichero, pdf_);
  EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
}

TEST_F(ImprimeInforme, CancelarLasOpcionesNoImprime) {
  Palabras({0});
  aceptaOpciones_ = false;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_CANCELADO);
  EXPECT_EQ(ImprimeInformePlano(nullptr, ObtenPlanoActual()), INFORME_CANCELADO);
  EXPECT_EQ(dialogosOpciones_, 2);
  EXPECT_TRUE(elecciones_.empty());
  EXPECT_FALSE(fs::exists(pdf_));
}

TEST_F(ImprimeInforme, ImpresoraDesaparecidaSeOlvida) {
  Palabras({0});
  const GestorFichConfig *ini = ObtenIniUsuario();
  ASSERT_NE(ini, nullptr);
  ModoDispositivo modo;
  modo.orientacion = 2;
  modo.anchoPapel = 2100;
  modo.largoPapel = 2970;
  NombresDispositivo nombres;
  nombres.dispositivo = "Planta2-Laser";
  ASSERT_EQ(ConfImpresora::Guarda("QORVE", "IMPRESORA", &modo, &nombres, ini->ObtenRuta()), 0);
  errorImpresora_ = PDERR_PRINTERNOTFOUND;
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_CANCELADO);
  ASSERT_EQ(elecciones_.size(), 1u);
  EXPECT_EQ(elecciones_[0].impresora, "Planta2-Laser"); // the kept printer was offered
  EXPECT_TRUE(elecciones_[0].apaisado);
  EXPECT_EQ(Cajas(), std::vector<std::string>{std::string(TextoCadena(331)) + " | ERROR"});
  EXPECT_EQ(ini->LeeValor("QORVE", "IMPRESORA", 1024), "");
  EXPECT_FALSE(fs::exists(pdf_));

  // Any other failure, or a cancel, is silent.
  LimpiaCajasMostradas();
  errorImpresora_ = 0xFFFF;
  EXPECT_EQ(ImprimeInformePlano(nullptr, ObtenPlanoActual()), INFORME_CANCELADO);
  EXPECT_TRUE(Cajas().empty());
  EXPECT_EQ(indicadores_, PD_RETURNDC | PD_NOPAGENUMS);
}

TEST_F(ImprimeInforme, DocumentoQueNoSePuedeAbrir) {
  Palabras({0, 37});
  TrabajoImpresion::SimulaFalloIniciaDocumento(true);
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_ERROR);
  const std::string esperado = std::string(TextoCadena(108)) + " | Orbel v 8.04";
  EXPECT_EQ(Cajas(), std::vector<std::string>{esperado});
  EXPECT_FALSE(fs::exists(pdf_));
}

// A database failure in the middle of the document (the data page counts the project's signs)
// aborts it: no output, string 108, the report released.
TEST_F(ImprimeInforme, FalloDeBaseDeDatosAbortaElDocumento) {
  Palabras({0, 37});
  Proyecto *p = ObtenProyecto();
  delete p->sennalizacion;
  p->sennalizacion = new IndicadorSennalizacion{4, 1};
  LiberaInfoCatalogo(p->catalogo);
  p->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  PonGanchoDialogoImpresion([this](EleccionImpresora &e, uint32_t, uint32_t *) {
    e.fichero = pdf_;
    PonFalloBaseDatos(1);
    return true;
  });
  int r = 0;
  EXPECT_NO_THROW(r = ImprimeInformeProyecto(nullptr));
  EXPECT_TRUE(FalloBaseDatosProducido());
  PonFalloBaseDatos(0);
  EXPECT_EQ(r, INFORME_ERROR);
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_EQ(Cajas(), std::vector<std::string>{std::string(TextoCadena(108)) + " | Orbel v 8.04"});
}

// A plan whose calculation leaves no valid grids ends both reports without a document.
TEST_F(ImprimeInforme, CalculoFallidoNoDaDocumento) {
  Palabras({0, 2, 17, 7, 37});
  const std::string planta = Plano("Planta baja", false);
  const std::string fichero = Plano("Sotano", true);
  ASSERT_EQ(CambiaPlanoActual(planta.c_str()), 0);
  EXPECT_EQ(ImprimeInformeProyecto(nullptr), INFORME_ERROR);
  EXPECT_FALSE(fs::exists(pdf_));
  // The user's plan is current again.
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, planta);
  // The calculation told the user why (it cannot lay a grid on the area).
  const std::string calculo = std::string(TextoCadena(500)) + " | " + TextoCadena(29);
  EXPECT_EQ(Cajas(), std::vector<std::string>{calculo});
  LimpiaCajasMostradas();

  ASSERT_EQ(CambiaPlanoActual(fichero.c_str()), 0);
  EXPECT_EQ(ImprimeInformePlano(nullptr, ObtenPlanoActual()), INFORME_ERROR);
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_EQ(Cajas(), std::vector<std::string>{calculo});
  // The options as the user stored them: the plan report's word 2 was its own.
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  EXPECT_EQ(o.opcion[2], 1);
}

// To a printer the document goes through the spooler's own client: `lp -d <queue> -- <file>`. A
// stand-in `lp` first on the PATH takes the document as the spooler would.
TEST_F(ImprimeInforme, ImpresoraCupsPorLp) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const fs::path bin = CarpetaPrueba() / "bin";
  const fs::path recibido = CarpetaPrueba() / "recibido.pdf";
  const fs::path argumentos = CarpetaPrueba() / "argumentos";
  EscribeFicheroPrueba(bin / "lp", "#!/bin/sh\necho \"$@\" > '" + argumentos.string() + "'\ncp \"$4\" '" +
                                       recibido.string() + "'\n");
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  PonGanchoDialogoImpresion([this](EleccionImpresora &e, uint32_t, uint32_t *) {
    elecciones_.push_back(e);
    e.impresora = "Planta2-Laser";
    e.fichero.clear();
    return true;
  });
  Palabras({0});
  const int primero = ImprimeInformePlano(nullptr, ObtenPlanoActual());
  const int segundo = ImprimeInformePlano(nullptr, ObtenPlanoActual());
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(primero, INFORME_HECHO);
  EXPECT_EQ(segundo, INFORME_HECHO);
  const std::string args = LeeFicheroPrueba(argumentos);
  EXPECT_EQ(args.substr(0, args.find(" -- ")), "-d Planta2-Laser");
  ASSERT_TRUE(fs::exists(recibido));
  EXPECT_NE(TextoSeguidoPdf(recibido).find("Hospital comarcal"), std::string::npos);
  EXPECT_FALSE(fs::exists(pdf_));
  // The queue is kept and offered the next time.
  ASSERT_EQ(elecciones_.size(), 2u);
  EXPECT_EQ(elecciones_[1].impresora, "Planta2-Laser");
  EXPECT_TRUE(elecciones_[1].fichero.empty());
}

TEST(NombreDocumentoInforme, CortadoA31Caracteres) {
  EXPECT_EQ(NombreDocumentoInforme("Hospital"), "Orbel: Hospital");
  const std::string largo = NombreDocumentoInforme("Reforma integral del hospital comarcal de la ribera");
  EXPECT_EQ(largo, "Orbel: Reforma integral del hos");
  EXPECT_EQ(largo.size(), 31u);
  // A name cut inside a two-byte character loses the whole character.
  EXPECT_EQ(NombreDocumentoInforme("Ampliación de la escuela ñ"), "Orbel: Ampliación de la escuel");
  EXPECT_EQ(NombreDocumentoInforme(nullptr), "Orbel: ");
  // A whole two-byte character just at the cut stays.
  EXPECT_EQ(NombreDocumentoInforme("Reforma de gran pabellón"), "Orbel: Reforma de gran pabelló");
  EXPECT_EQ(NombreDocumentoInforme("Reforma del gran pabellón"), "Orbel: Reforma del gran pabell");
}

} // namespace
