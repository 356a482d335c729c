/*
 * Checks the export of a project's budget: when it is refused, and how the RTF document is written
 * when the program itself writes it. Enlace links a catalogue, a dialog hook stands in for the
 * user's choice of file, and a replaceable writer stands in for the report code. The tests then
 * look at the dialogs and message boxes shown, the remembered document path and the RTF folder.
 * That remembered state is shared by the whole program, so the order of the exports within a test
 * matters.
 */
#include "database/presupuesto.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "comun/listas_catalogo_prueba.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/lista.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "platform/dialogos_fichero.h"
#include "shell/estado_programa.h"

namespace fs = std::filesystem;

namespace {

class Presupuesto : public GestorProyectosPrueba {
protected:
  // The catalogue information belongs to this helper, which frees it once the link has been
  // started.
  void Enlace(const char *nombre) {
    InfoCatalogo *info = CreaInfoCatalogo(nombre, "Catálogo de prueba", "EUR", 2, 1, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, -1.0);
    LiberaInfoCatalogo(info);
  }
};

} // namespace

// The refusal is a single box that tells the user to change the project's catalogue.
TEST_F(Presupuesto, UnCatalogoAntiguoSoloExportaEnRTF) {
  Enlace("EUR_000");
  ExportaPresupuestoCatalogo(0, 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "El Catálogo es demasiado antiguo para exportar el "
                                            "Presupuesto.\nDebe cambiar el Catálogo del Proyecto.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Módulo del Catálogo");
}

// Four exports run in a row on the same state: cancelled, written, failed in the writer, and
// cancelled again. Each relies on what the one before left remembered.
TEST_F(Presupuesto, ConUnCatalogoViejoElPresupuestoRTFLoEscribeElPrograma) {
  Enlace("EUR_710");
  ObtenProyecto()->nombre = "Hospital";
  const fs::path elegido = CarpetaPrueba() / "informes" / "Presupuesto de Hospital.rtf";
  fs::create_directories(elegido.parent_path());

  // Cancelled: nothing is written and nothing remembered.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  int escritos = 0;
  // The writer returns 0 for success and another value for failure. This one also counts its
  // calls, which shows that a cancelled dialog never reaches it.
  PonEscritoresInformeRTF({.escribePresupuesto =
                               [&](const std::string &f) {
                                 ++escritos;
                                 EscribeFicheroPrueba(f, "{\\rtf1 lista}");
                                 return 0;
                               },
                           .escribeContraPortada = nullptr});
  ExportaPresupuestoRTF();
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].nombrePorDefecto, "Presupuesto de Hospital.rtf");
  EXPECT_EQ(ObtenDialogosMostrados()[0].titulo, "Guardar fichero RTF");
  EXPECT_EQ(escritos, 0);
  EXPECT_TRUE(RutaDocumentoRTF().empty());
  EXPECT_EQ(ObtenDirectorioRTF(), nullptr);

  // The reply now accepts the dialog with a chosen path; the default-made reply used before means
  // cancelled.
  PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, elegido.string(), ""}; });
  ExportaPresupuestoRTF();
  EXPECT_EQ(escritos, 1);
  EXPECT_EQ(RutaDocumentoRTF(), elegido.string());
  ASSERT_NE(ObtenDirectorioRTF(), nullptr);
  EXPECT_EQ(fs::path(ObtenDirectorioRTF()), elegido.parent_path());
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().back().texto,
            "El documento:\n\n\" " + elegido.string() + " \"\n\nse ha creado correctamente");

  // A writer that fails is reported, not passed off as done.
  PonEscritoresInformeRTF(
      {.escribePresupuesto = [](const std::string &) { return 2; }, .escribeContraPortada = nullptr});
  // The dialog now opens in the folder of the document written before, so the folder is remembered
  // between exports.
  ExportaPresupuestoRTF();
  EXPECT_EQ(ObtenDialogosMostrados().back().carpetaInicial, elegido.parent_path().string());
  EXPECT_NE(ObtenCajasMostradas().back().texto.find("NO se ha generado correctamente."), std::string::npos);

  // Cancelled once a document was chosen: the remembered path and RTF folder stay as they were.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  // Counted before the call, because boxes from the earlier exports are still in the list and a
  // cancelled export must add none.
  const size_t cajas = ObtenCajasMostradas().size();
  ExportaPresupuestoRTF();
  EXPECT_EQ(RutaDocumentoRTF(), elegido.string());
  ASSERT_NE(ObtenDirectorioRTF(), nullptr);
  EXPECT_EQ(fs::path(ObtenDirectorioRTF()), elegido.parent_path());
  EXPECT_EQ(ObtenCajasMostradas().size(), cajas);
}

// The synchronisation of an earlier project leaves the program-wide reference list loaded with a
// used reference of another catalogue; once the program's state is released, the next project's
// budget neither asks about it nor tries to update it through the catalogue program.
TEST_F(Presupuesto, LasReferenciasDeUnProyectoAnteriorNoSobrevivenALaLiberacionDelPrograma) {
  // The reference has a catalogue other than the linked one and a counter of 2, which together
  // make it one the budget would ask about. The list is handed to the program and the test does
  // not free it.
  Lista *referencias = CreaListaReferenciasPrueba();
  ReferenciaCatalogo *vieja = AnnadeReferenciaPrueba(referencias, "VIEJA 10");
  vieja->Catalogo = "OTRO_700";
  vieja->Utilizados = 2;
  PonListaReferencias(referencias);

  LiberaEstadoPrograma();
  // The release also takes away the state the fixture had prepared, so SetUp is run again; a fatal
  // failure inside it would otherwise not stop this test.
  ASSERT_NO_FATAL_FAILURE(SetUp());
  Enlace("EUR_710");
  ObtenProyecto()->nombre = "Hospital";
  const fs::path elegido = CarpetaPrueba() / "Presupuesto de Hospital.rtf";
  PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, elegido.string(), ""}; });
  int escritos = 0;
  // The comma expression counts the call and then returns 0. No document is written: the writer's
  // result alone decides that the success message is shown.
  PonEscritoresInformeRTF({.escribePresupuesto = [&](const std::string &) { return ++escritos, 0; },
                           .escribeContraPortada = nullptr});
  // Clears what the preparation may have shown, so that the count below covers the export alone.
  LimpiaCajasMostradas();
  ExportaPresupuestoRTF();
  EXPECT_EQ(escritos, 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << "no question about other catalogues' references";
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("se ha creado correctamente"), std::string::npos);
}
