// A project manager started in the test's folders with every service of the other subsystems
// stood in by counters and switches, so that each test can make one service fail.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
  int preparaBase = 0;
  int llamadasRefresco = 0;
  int llamadasRestaura = 0;
  int llamadasPreparaCalculo = 0;
  // The plans table of every project database that reads (a non-empty proyecto.mdb).
  std::vector<PlanoBaseDatos> planosBase;
};

class GestorProyectosPrueba : public ::testing::Test {
protected:
  ServiciosFalsos f;

  void SetUp() override {
    ServiciosGestorProyectos s;
    s.borraBaseIntercambio = [] {};
    // The exchange database is a plain file here, copied as the real one is.
    s.regeneraBaseIntercambio = [this] {
      if (f.regenera != 0) return f.regenera;
      std::error_code ec;
      std::filesystem::copy_file(Trabajo() / "proyecto.mdb", Temporal() / "proyecto.mdb",
                                 std::filesystem::copy_options::overwrite_existing, ec);
      return ec ? 1 : 0;
    };
    s.abreBaseIntercambio = [] { return 0; };
    s.copiaBaseDatosDesdeDirTrabajo = [this] {
      if (f.copiaDesdeTrabajo != 0) return f.copiaDesdeTrabajo;
      std::error_code ec;
      std::filesystem::copy_file(Temporal() / "proyecto.mdb", Trabajo() / "proyecto.mdb",
                                 std::filesystem::copy_options::overwrite_existing, ec);
      return ec ? 1 : 0;
    };
    s.copiaBaseDatosADirTrabajo = [this] {
      ++f.llamadasRestaura;
      return 0;
    };
    s.cargaBaseProductosPreseleccionados = [this] {
      EscribeFicheroPrueba(Temporal() / "proyecto.mdb", "base de productos");
      return 0;
    };
    s.preparaBaseDatosProyecto = [this](const std::string &) { return f.preparaBase; };
    s.leePlanosBaseDatos = [this](const std::string &carpeta) -> std::optional<std::vector<PlanoBaseDatos>> {
      std::error_code ec;
      const std::filesystem::path base = std::filesystem::path(carpeta) / "proyecto.mdb";
      if (!std::filesystem::is_regular_file(base, ec) || std::filesystem::file_size(base, ec) == 0) return std::nullopt;
      return f.planosBase;
    };
    s.guardaPlanoBaseDatos = [this](Plano *) { return f.guardaFila; };
    s.borraPlanoBaseDatos = [this](const std::string &) { return f.borraFilas; };
    s.actualizaDatosReferenciasPlano = [this](Plano *) {
      ++f.llamadasRefresco;
      return f.refresco;
    };
    s.leeLuminariasPlano = [](Plano *) { return 0; };
    // Stand-in for the objectives dialogs' comparison: the values of these tests differ by name.
    s.comparaObjetivosSennalizacion = [](const ObjetivoSennalizacion *, const ObjetivoSennalizacion *) {
      return true;
    };
    s.preparaCalculoPlano = [this] { ++f.llamadasPreparaCalculo; };
    PonServiciosGestorProyectos(std::move(s));
    (void)CreaCarpetaUsuario(); // a folder that is not there shows in the manager's own checks
    CalculaCarpetaCompartida();
    CreaInisPrograma();
    ASSERT_EQ(IniciaGestorProyectos(), 0);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    EscribeFicheroPrueba(Temporal() / "proyecto.mdb", "base de intercambio");
    EscribeFicheroPrueba(Trabajo() / "proyecto.mdb", "base de intercambio");
  }

  static std::filesystem::path Trabajo() { return ObtenDirTrabajo(); }
  static std::filesystem::path Temporal() { return ObtenDirTemporal(); }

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
