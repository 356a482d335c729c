// The project's RTF report with the stand-in catalogue program as a process of its own: the
// broken-down budget handed to it when it is recent enough, the report's own product list when
// it is not, and the technical sheets asked of it.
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
    // No data sheets asked for, and the program started for the budget stays minimised.
    EXPECT_EQ(std::find(p.begin(), p.end(), "Orbel_ExportaFichaRTF"), p.end());
    const CatalogoSuplentePrueba::Programas programas = CatalogoSuplentePrueba::ProgramasEnMarcha();
    EXPECT_EQ(programas.enMarcha, c.presupuesto ? 1 : 0);
    EXPECT_EQ(programas.aLaVista, 0);
  }
}

} // namespace
