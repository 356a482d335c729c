// Start-up's installation of the tables of calls up into the user interface: every entry filled,
// the empty ones named, and the stand-ins for the windows not built yet doing what their absence
// means.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"
#include "shell/funciones_interfaz.h"
#include "shell/tablas_interfaz_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/enlace_paleta_resultados.h"
#include "core/idioma.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/sincroniza_proyecto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "planeditor/form_edi_salida.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Une(const std::vector<std::string> &v) {
  std::string s;
  for (const std::string &e : v) s += e + "\n";
  return s;
}

class FuncionesInterfaz : public testing::Test {
protected:
  void TearDown() override {
    RestableceTablasInterfaz();
    LimpiaCajasMostradas();
  }
};

} // namespace

// With every table emptied each entry is named once, as "Table.entry", from all fourteen tables; after
// the installation none is left empty, and emptying one table names exactly its entries.
TEST_F(FuncionesInterfaz, InstalaLlenaCadaEntrada) {
  VaciaTablasInterfaz();
  const std::vector<std::string> todas = EntradasVaciasFuncionesInterfaz();
  std::set<std::string> nombres, tablas;
  for (const std::string &e : todas) {
    const size_t punto = e.find('.');
    ASSERT_NE(punto, std::string::npos) << e;
    ASSERT_LT(punto + 1, e.size()) << e;
    nombres.insert(e);
    tablas.insert(e.substr(0, punto));
  }
  EXPECT_EQ(nombres.size(), todas.size()) << Une(todas);
  EXPECT_EQ(tablas, (std::set<std::string>{
                        "AccionesCambioIdioma", "AccionesEnlaceCatalogo", "AccionesSalidas",
                        "AccionesVentanaMensajes", "BitmapsPlanoInformeRTF", "DibujosPlanoInformeRTF",
                        "EscritoresInformeRTF", "FuncionesExportaInformeRTF", "FuncionesInterfazCalculo",
                        "FuncionesInterfazDXF", "FuncionesPaletaResultados", "ServiciosEditorPlano",
                        "ServiciosGestorProyectos", "ServiciosSincronizacion"}));

  InstalaFuncionesInterfaz();
  EXPECT_TRUE(EntradasVaciasFuncionesInterfaz().empty()) << Une(EntradasVaciasFuncionesInterfaz());

  PonAccionesSalidas({});
  AccionesEnlaceCatalogo enlace = ObtenAccionesEnlaceCatalogo();
  enlace.eligeCatalogo = nullptr;
  PonAccionesEnlaceCatalogo(std::move(enlace));
  EXPECT_EQ(
      EntradasVaciasFuncionesInterfaz(),
      (std::vector<std::string>{"AccionesEnlaceCatalogo.eligeCatalogo", "AccionesSalidas.editaSalida"}));
}

// The calculation writes into the plan windows' status bar, so the work area fills one table.
TEST_F(FuncionesInterfaz, CalculoEscribeEnLaBarraDelEditor) {
  InstalaFuncionesInterfaz();
  std::vector<std::pair<std::string, int32_t>> escritos;
  ServiciosEditorPlano editor = ObtenServiciosEditorPlano();
  editor.ponTextoBarraEstado = [&](const std::string &t, int32_t panel) { escritos.emplace_back(t, panel); };
  editor.borraBarraEstado = [&] { escritos.emplace_back("(borrada)", -1); };
  PonServiciosEditorPlano(std::move(editor));

  PonTextoBarraEstadoCalculo("Calculando 50%", 3);
  PonTextoBarraEstadoCalculo(nullptr, 1);
  BorraBarraEstadoCalculo();
  EXPECT_EQ(escritos, (std::vector<std::pair<std::string, int32_t>>{
                          {"Calculando 50%", 3}, {"", 1}, {"(borrada)", -1}}));
  EXPECT_FALSE(HayAreaTrabajo());
  EXPECT_EQ(ObtenTrazadorActivo(), nullptr);
}

// The exit editor cancelled leaves the exit as it was; the catalogue chooser, not built yet,
// answers as if cancelled, the "catalogue not available" dialog is the plain message of string
// 349, and a language switch gives new projects and plans the name of string 2.
TEST_F(FuncionesInterfaz, SinVentanasComoSiSeCancelara) {
  InstalaFuncionesInterfaz();
  Salida salida{};
  salida.x = 2.5;
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormEdiSalida *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edX->setText("9");
    d->bitbtCancelarClick();
  });
  EXPECT_FALSE(EditaSalida(&salida));
  EXPECT_DOUBLE_EQ(salida.x, 2.5);
  EXPECT_EQ(ObtenAccionesEnlaceCatalogo().eligeCatalogo("Elija"), std::nullopt);

  LimpiaCajasMostradas();
  ObtenAccionesEnlaceCatalogo().muestraCatalogoNoDisponible();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(349));

  const std::string antes = ObtenNombreProyectoPorDefecto();
  PonNombresPorDefecto("Otro", "Otro");
  ObtenAccionesCambioIdioma().ponNombresPorDefecto();
  EXPECT_STREQ(ObtenNombreProyectoPorDefecto(), TextoCadena(2));
  PonNombresPorDefecto(antes.c_str(), antes.c_str());
}

// The project manager compares signage objectives by value (its plan synchronisation relies on
// it), not with an answer fixed in advance.
TEST_F(FuncionesInterfaz, GestorComparaObjetivosPorValor) {
  InstalaFuncionesInterfaz();
  const auto &compara = ObtenServiciosGestorProyectos().comparaObjetivosSennalizacion;
  ObjetivoSennalizacion a, b;
  EXPECT_TRUE(compara(&a, &b));
  b.distanciaTecho = 0.3;
  EXPECT_FALSE(compara(&a, &b));
}
