// A project manager started in the test's folders with every service of the other subsystems
// stood in by counters and switches, so that each test can make one service fail.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/fichero_plano.h"
#include "core/ini_programa.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/version_fichero.h"
#include "platform/caja_mensaje.h"

struct ServiciosFalsos {
  int refresco = 0;          // what the product refresh answers
  int copiaDesdeTrabajo = 0; // exchange database → working folder
  int regenera = 0;
  int guardaFila = 0;
  bool borraFilas = true;
  int llamadasRefresco = 0;
  int llamadasRestaura = 0;
  int llamadasPreparaCalculo = 0;
};

class GestorProyectosPrueba : public ::testing::Test {
 protected:
  ServiciosFalsos f;

  void SetUp() override {
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    ServiciosGestorProyectos s;
    s.borraBaseIntercambio = [] {};
    s.regeneraBaseIntercambio = [this] { return f.regenera; };
    s.abreBaseIntercambio = [] { return 0; };
    s.copiaBaseDatosDesdeDirTrabajo = [this] { return f.copiaDesdeTrabajo; };
    s.copiaBaseDatosADirTrabajo = [this] { ++f.llamadasRestaura; return 0; };
    s.cargaBaseProductosPreseleccionados = [] { return 0; };
    s.preparaBaseDatosProyecto = [](const std::string &) { return 0; };
    s.guardaPlanoBaseDatos = [this](Plano *) { return f.guardaFila; };
    s.borraPlanoBaseDatos = [this](const std::string &) { return f.borraFilas; };
    s.actualizaDatosReferenciasPlano = [this](Plano *) { ++f.llamadasRefresco; return f.refresco; };
    s.leeLuminariasPlano = [](Plano *) { return 0; };
    // Stand-in for the objectives dialogs' comparison: the values of these tests differ by name.
    s.comparaObjetivosSennalizacion = [](const ObjetivoSennalizacion *, const ObjetivoSennalizacion *) { return true; };
    s.preparaCalculoPlano = [this] { ++f.llamadasPreparaCalculo; };
    PonServiciosGestorProyectos(std::move(s));
    CreaCarpetaUsuario();
    CalculaCarpetaCompartida();
    CreaInisPrograma();
    ASSERT_EQ(IniciaGestorProyectos(), 0);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
  }

  void TearDown() override {
    FinalizaGestorProyectos();
    DestruyeInisPrograma();
    LiberaProyectoYPlanoActual();
    PonServiciosGestorProyectos({});
    PonToleraVersionNueva(false);
    LiberaObjetivoIluminacionDefecto();
    PonGanchoCajaMensaje(nullptr);
    LimpiaCajasMostradas();
  }

  // Writes a plan file into the working folder and returns its identifier.
  std::string EscribePlano(const std::string &fichero, const std::string &nombre) {
    Plano p;
    IniciaPlano(ObtenProyecto(), &p);
    p.nombre = nombre;
    p.nombreFichero = fichero;
    EXPECT_EQ(GuardaPlano(&p, std::filesystem::path(ObtenDirTrabajo()) / fichero), 0);
    std::string id = p.identificador;
    LiberaContenidoPlano(&p);
    return id;
  }
};
