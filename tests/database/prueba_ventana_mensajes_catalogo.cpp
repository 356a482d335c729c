/*
 * Checks how catalogue messages are handled: each test hands a message to the handler and then
 * compares what is left behind, namely the recorded boxes, the counters, the RTF files or the plan
 * in memory. The fixture registers the messages and installs actions that only count, so nothing
 * really exits or redraws. Most messages go straight to the handling procedure, while the last
 * test sends one through the bus. Actions, writers and recorded boxes are shared by the whole
 * program, so they are set up again before each test and the boxes are cleared between steps.
 */
#include "database/ventana_mensajes_catalogo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/gestor_proyectos_prueba.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/mensajes_catalogo.h"
#include "database/presupuesto.h"

namespace fs = std::filesystem;

namespace {

class VentanaMensajes : public GestorProyectosPrueba {
protected:
  // Counted by the lambdas installed in SetUp, which hold `this`. GoogleTest builds a new fixture
  // object for each test, so the counts start at 0.
  int salidas = 0;
  int grids = 0;
  int portadas = 0;

  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    RegistraMensajesCatalogo();
    // Has to be set for each test, because one of them switches it to 0.
    PonAtiendeMensajesCatalogo(1);
    AccionesVentanaMensajes a;
    a.terminaPrograma = [this] { ++salidas; };
    a.actualizaGrids = [this] { ++grids; };
    // The budget writer stays null because the tests put PRESUPUESTO.RTF in the work folder
    // themselves. The back cover writer answers 0, which counts as success.
    PonEscritoresInformeRTF(
        {.escribePresupuesto = nullptr, .escribeContraPortada = [this](const std::string &f) {
           ++portadas;
           EscribeFicheroPrueba(f, "{\\rtf1 Contraportada}");
           return 0;
         }});
    PonAccionesVentanaMensajes(std::move(a));
  }

  // One index picks both the name and the registered number, so the two cannot disagree. The
  // handler runs within the call and its answer comes back directly, without the bus.
  static int64_t Envia(int mensaje, int64_t wParam = 0, std::optional<std::string> texto = std::nullopt) {
    MensajeBus m;
    m.nombre = NombresMensajesCatalogo[mensaje];
    m.wParam = wParam;
    m.texto = std::move(texto);
    return ProcVentanaMensajesCatalogo(MensajesCatalogo[mensaje], m);
  }
};

} // namespace

TEST_F(VentanaMensajes, SinAtenderMensajesNoHaceNadaSalvoCerrar) {
  PonAtiendeMensajesCatalogo(0);
  for (int m = 0; m < NUM_MENSAJES_CATALOGO; ++m) EXPECT_EQ(Envia(m, 1, "x"), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(grids, 0);
  MensajeBus cierra;
  // The request to close is carried by `tipo`, and it is obeyed even while the catalogue messages
  // are being ignored.
  cierra.tipo = TipoMensajeBus::CIERRA;
  ProcVentanaMensajesCatalogo(0, cierra);
  EXPECT_EQ(salidas, 1);
}

TEST_F(VentanaMensajes, ReferenciaNoActualizadaNombraLaReferencia) {
  struct Caso {
    int mensaje;
    int64_t wParam;
    std::optional<std::string> texto;
    const char *nombre;
  } casos[] = {
      {MC_REFERENCIA_NO_ACTUALIZADA, 7, "SAFE 300", "SAFE 300"},
      {MC_REFERENCIA_NO_ACTUALIZADA, 0, std::nullopt, ""},
      {MC_REFERENCIA_NO_ACTUALIZADA_CODIGO, 7, "CODIGO-DESCONOCIDO", ""},
  };
  // The name shown is the text of the message, or empty when there is no text. The variant that
  // carries a code shows an empty name for this unknown code rather than the code itself.
  for (const Caso &c : casos) {
    LimpiaCajasMostradas();
    EXPECT_EQ(Envia(c.mensaje, c.wParam, c.texto), 0);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto,
              std::string("El catálogo no ha podido actualizar la referencia:\n\n\" ") + c.nombre +
                  " \"\n\no alguno de sus acabados.");
    EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Módulo del Catálogo");
  }
  // One refresh of the grids for each of the three cases, although each reported a failure.
  EXPECT_EQ(grids, 3);
}

TEST_F(VentanaMensajes, PresupuestoRTF) {
  // No destination document: the completion fails and says so.
  Envia(MC_PRESUPUESTO_RTF_OK);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("NO se ha generado correctamente."), std::string::npos);

  const fs::path informe = EscribeFicheroPrueba(CarpetaPrueba() / "informe.rtf", "{\\rtf1 Informe}");
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.RTF", "{\\rtf1 Presupuesto}");
  PonRutaDocumentoRTF(informe.string());
  LimpiaCajasMostradas();
  Envia(MC_PRESUPUESTO_RTF_OK);
  // Joining drops the closing brace of the document and the opening brace of each added part, puts
  // a section break between them and closes once at the end. "{\rtf1 Informe}" plus "{\rtf1
  // Presupuesto}" gives "{\rtf1 Informe{\sect}\sectd \rtf1 Presupuesto}", and the back cover
  // follows in the same way.
  EXPECT_EQ(LeeFicheroPrueba(informe),
            "{\\rtf1 Informe{\\sect}\\sectd \\rtf1 Presupuesto{\\sect}\\sectd \\rtf1 Contraportada}");
  EXPECT_FALSE(fs::exists(Trabajo() / "PRESUPUESTO.RTF"));
  EXPECT_FALSE(fs::exists(Trabajo() / "Orbel_ContraPortada.rtf"));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "El documento:\n\n\" " + informe.string() + " \"\n\nse ha creado correctamente");

  // The back cover cannot be written: the document keeps the budget without it, and says so.
  const fs::path informe2 = EscribeFicheroPrueba(CarpetaPrueba() / "informe2.rtf", "{\\rtf1 Otro}");
  EscribeFicheroPrueba(Trabajo() / "PRESUPUESTO.RTF", "{\\rtf1 Presupuesto}");
  PonRutaDocumentoRTF(informe2.string());
  // Leaves a half-written file and answers 2, so the answer and not the presence of the file must
  // decide whether the back cover is added.
  PonEscritoresInformeRTF({.escribePresupuesto = nullptr, .escribeContraPortada = [](const std::string &f) {
                             EscribeFicheroPrueba(f, "{\\rtf1 a medias");
                             return 2;
                           }});
  LimpiaCajasMostradas();
  Envia(MC_PRESUPUESTO_RTF_OK);
  EXPECT_EQ(LeeFicheroPrueba(informe2), "{\\rtf1 Otro{\\sect}\\sectd \\rtf1 Presupuesto}");
  EXPECT_FALSE(fs::exists(Trabajo() / "Orbel_ContraPortada.rtf"));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "El documento:\n\n\" " + informe2.string() + " \" \n\nNO se ha generado correctamente.");

  LimpiaCajasMostradas();
  Envia(MC_PRESUPUESTO_RTF_ERROR);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  // rfind from position 0 compares only the start of the text, so the rest of the message is left
  // open.
  EXPECT_EQ(ObtenCajasMostradas()[0].texto.rfind("El Catálogo:\n\n \" ", 0), 0u);
}

TEST_F(VentanaMensajes, UnaActualizacionFallidaRecargaElPlanoDeSuFichero) {
  EscribePlano("PLN000001", "Del fichero");
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
  // Changed only in memory, so finding the old name afterwards shows that the plan was read again
  // from its file.
  ObtenPlanoActual()->nombre = "Cambiado en memoria";
  LimpiaCajasMostradas();
  // Without a data module the project products cannot be refreshed.
  Envia(MC_REFERENCIA_ACTUALIZADA);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Error actualizando las referencias de los productos no ubicados");
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Del fichero");
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
}

TEST_F(VentanaMensajes, BaseActualizadaSinCatalogoEnMarchaRegeneraLaBase) {
  int regeneraciones = 0;
  // Starts from the services in place and replaces one, so the others keep working.
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.regeneraBaseIntercambio = [&] {
    ++regeneraciones;
    return 0;
  };
  PonServiciosGestorProyectos(s);
  ObtenProyecto()->catalogo = CreaInfoCatalogo("EUR_710", "Europa", "EUR", 2, 1, 0);
  Envia(MC_BASE_ACTUALIZADA);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "No se pudo cambiar la versión de Catálogo");
  EXPECT_EQ(regeneraciones, 1);
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_710");
}

TEST_F(VentanaMensajes, LaVentanaSeEncuentraEnElBusYAtiende) {
  ASSERT_TRUE(VentanaMensajesCatalogo());
  const std::optional<VentanaBus> v = BuscaVentanaBus("VentanaQorve", "VentanaMensajes");
  ASSERT_TRUE(v);
  const std::optional<int64_t> r =
      EnviaMensajeBusTiempo(*v, MensajesCatalogo[MC_PRESUPUESTO_RTF_ERROR], 0, 0, std::nullopt, 5000);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  DestruyeVentanaMensajesCatalogo();
  EXPECT_FALSE(BuscaVentanaBus("VentanaQorve", "VentanaMensajes"));
}
