// The program's state that the main window and its dialogs need in a test: the user folder and
// INI, the language chosen from a program folder of the test's own (where a test may install
// language modules), the currency table, the project's plan list and the desktop hook. Everything
// is released after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "platform/escritorio.h"

class VentanaPrincipalPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    IniciaTablaMonedas();
    RestableceIdioma();
    RestableceTablasTexto();
    PonNombreFicheroPrograma("orbel");
    programa_ = CarpetaPrueba() / "programa";
    std::filesystem::create_directories(programa_ / "DATOS");
    setenv("ORBEL_DIR_PROGRAMA", programa_.c_str(), 1);
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CreaInisPrograma();
    PonGanchoEscritorio([](const std::string &) { return true; });
    LimpiaDireccionesAbiertas();
    Proyecto *p = ObtenProyecto();
    planosPrevios_ = p->planos;
    p->planos = nullptr;
    p->modificado = 0;
    ObtenPlanoActual()->modificado = 0;
  }
  void TearDown() override {
    Proyecto *p = ObtenProyecto();
    ListaDestruye(p->planos);
    p->planos = planosPrevios_;
    p->modificado = 0;
    PonGanchoEscritorio(nullptr);
    LimpiaDireccionesAbiertas();
    LiberaTablaMonedas();
    RestableceIdioma();
    RestableceTablasTexto();
    DestruyeInisPrograma();
    unsetenv("ORBEL_DIR_PROGRAMA");
    PonNombreFicheroPrograma(nullptr);
  }
  // Chooses the language stored in the user INI ("ES" when none is given).
  void IniciaIdiomaPrueba(const char *codigo = "ES") {
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", codigo));
    ASSERT_EQ(IniciaIdioma(), 0);
  }
  // A language module beside the program.
  void InstalaModulo(const char *fichero, const std::string &contenido) {
    EscribeFicheroPrueba(programa_ / fichero, contenido);
  }
  // One plan in the open project's plan list.
  void AnnadePlanoAlProyecto(const char *nombre) {
    Proyecto *p = ObtenProyecto();
    if (!p->planos) p->planos = CreaListaCabecerasPlano();
    CabeceraPlano *c = CreaCabeceraPlano();
    c->nombre = nombre;
    ASSERT_EQ(ListaAnnade(p->planos, c), 0);
  }

  std::filesystem::path programa_;
  Lista *planosPrevios_ = nullptr;
};
