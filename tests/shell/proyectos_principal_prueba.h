// The program started as a user starts it (real folders, the real data module on a real project
// database, the stand-in catalogue installed by its own set-up run) with its main window shown
// off screen: the fixture of the tests of the project commands, the plan list, the plan record
// dialog, the report cover frame and the zones of the PROYECTO tab. Message boxes are answered
// from a queue (then Yes for questions, OK for the rest); modal dialogs of the program are driven
// by a function that runs once the dialog is up.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "comun/carpetas_programa_prueba.h"
#include "comun/dialogo_modal_prueba.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/utilidades_sistema.h"
#include "platform/caja_mensaje.h"
#include "platform/procesos.h"
#include "shell/form_principal.h"
#include "shell/inicio_programa.h"

class ProyectosPrincipalPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PreparaPrimerArranque());
    proyectos_ = CarpetaPrueba() / "documentos" / "proyectos";
    std::filesystem::create_directories(proyectos_);
    ASSERT_TRUE(
        GestorFichConfig(ObtenFicheroIniUsuario()).EscribeValor("QORVE", "DIRPROYECTOS", proyectos_.c_str()));
    IniciaModulosPrograma();
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) -> int {
      if (!respuestas_.empty()) {
        const int r = respuestas_.front();
        respuestas_.pop_front();
        return r;
      }
      const uint32_t botones = c.tipo & 0xF;
      return botones == MB_YESNO || botones == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    InicializaPrograma();
    LimpiaCajasMostradas();
    ventana_ = std::make_unique<TFormPrincipal>();
    ventana_->resize(1100, 760);
    ventana_->show();
  }
  void TearDown() override {
    ventana_.reset();
    FinalizaPrograma();
    unsetenv("ORBEL_DIR_PROGRAMA");
    PonNombreFicheroPrograma(nullptr);
  }

  TFormPrincipal &v() { return *ventana_; }

  // The next boxes' answers, in order.
  void Responde(std::initializer_list<int> respuestas) { respuestas_.insert(respuestas_.end(), respuestas); }

  // Runs `f` on the modal dialog of that class once it is up (see AlAbrirDialogo).
  template <class Dialogo>
  static void AlAbrir(std::function<void(Dialogo &)> f) {
    AlAbrirDialogo<Dialogo>(std::move(f));
  }

  // The texts of the boxes shown so far.
  static std::vector<std::string> TextosCajas() {
    std::vector<std::string> r;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) r.push_back(c.texto);
    return r;
  }
  static bool HuboCaja(const std::string &texto) {
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas())
      if (c.texto == texto) return true;
    return false;
  }

  std::filesystem::path proyectos_;
  std::deque<int> respuestas_;
  std::unique_ptr<TFormPrincipal> ventana_;
};
