#include "database/presupuesto.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/gestor_proyectos_prueba.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "platform/dialogos_fichero.h"

namespace fs = std::filesystem;

namespace {

class Presupuesto : public GestorProyectosPrueba {
 protected:
  void Enlace(const char *nombre) {
    InfoCatalogo *info = CreaInfoCatalogo(nombre, "Catálogo de prueba", "EUR", 2, 1, 0);
    IniciaEnlaceCatalogo(info, "", nullptr, nullptr, -1.0);
    LiberaInfoCatalogo(info);
  }
  void TearDown() override {
    FinalizaEnlaceCatalogo();
    PonGanchoDialogo(nullptr);
    LimpiaDialogosMostrados();
    PonEscritoresInformeRTF({});
    PonRutaDocumentoRTF("");
    GestorProyectosPrueba::TearDown();
  }
};

}  // namespace

TEST_F(Presupuesto, UnCatalogoAntiguoSoloExportaEnRTF) {
  Enlace("EUR_000");
  ExportaPresupuestoCatalogo(0, 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "El Catálogo es demasiado antiguo para exportar el Presupuesto.\nDebe cambiar el Catálogo del Proyecto.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Módulo del Catálogo");
}

TEST_F(Presupuesto, ConUnCatalogoViejoElPresupuestoRTFLoEscribeElPrograma) {
  Enlace("EUR_710");
  ObtenProyecto()->nombre = "Hospital";
  const fs::path elegido = CarpetaPrueba() / "informes" / "Presupuesto de Hospital.rtf";
  fs::create_directories(elegido.parent_path());

  // Cancelled: nothing is written and nothing remembered.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  int escritos = 0;
  PonEscritoresInformeRTF({.escribePresupuesto = [&](const std::string &f) {
    ++escritos;
    EscribeFicheroPrueba(f, "{\\rtf1 lista}");
    return 0;
  }, .escribeContraPortada = nullptr});
  ExportaPresupuestoRTF();
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].nombrePorDefecto, "Presupuesto de Hospital.rtf");
  EXPECT_EQ(ObtenDialogosMostrados()[0].titulo, "Guardar fichero RTF");
  EXPECT_EQ(escritos, 0);
  EXPECT_TRUE(RutaDocumentoRTF().empty());
  EXPECT_EQ(ObtenDirectorioRTF(), nullptr);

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
  PonEscritoresInformeRTF({.escribePresupuesto = [](const std::string &) { return 2; }, .escribeContraPortada = nullptr});
  ExportaPresupuestoRTF();
  EXPECT_EQ(ObtenDialogosMostrados().back().carpetaInicial, elegido.parent_path().string());
  EXPECT_NE(ObtenCajasMostradas().back().texto.find("NO se ha generado correctamente."), std::string::npos);

  // Cancelled once a document was chosen: the remembered path and RTF folder stay as they were.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  const size_t cajas = ObtenCajasMostradas().size();
  ExportaPresupuestoRTF();
  EXPECT_EQ(RutaDocumentoRTF(), elegido.string());
  ASSERT_NE(ObtenDirectorioRTF(), nullptr);
  EXPECT_EQ(fs::path(ObtenDirectorioRTF()), elegido.parent_path());
  EXPECT_EQ(ObtenCajasMostradas().size(), cajas);
}
