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
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "comun/carpetas_programa_prueba.h"
#include "comun/dialogo_modal_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/respeta_permisos_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/proyecto.h"
#include "core/utilidades_sistema.h"
#include "planeditor/form_info_plano.h"
#include "planeditor/frame_lst_planos.h"
#include "platform/dialogos_fichero.h"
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
  // Guardar with the permission bits binding even for the administrator (RespetaPermisos), as
  // for another account when `comoOtraCuenta`.
  bool GuardaRespetandoPermisos(bool comoOtraCuenta = false) {
    const RespetaPermisos permisos(comoOtraCuenta);
    return v().GuardarProClick();
  }

  // The next boxes' answers, in order.
  void Responde(std::initializer_list<int> respuestas) { respuestas_.insert(respuestas_.end(), respuestas); }

  // Runs `f` on the modal dialog of that class once it is up (see AlAbrirDialogo).
  template <class Dialogo>
  static void AlAbrir(std::function<void(Dialogo &)> f) {
    AlAbrirDialogo<Dialogo>(std::move(f));
  }

  // A plan made through the list's "Nuevo" and the plan record dialog.
  void NuevoPlano(const std::string &nombre, const std::string &fichero) {
    AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
      d.edNombre->setText(QString::fromStdString(nombre));
      d.edFichero->setText(QString::fromStdString(fichero));
      d.bitbtAceptarClick();
    });
    v().frameLstPlanos1->bitbtNuevo->click();
  }
  // The project "Obra" with two plans, saved through Save as into {projects}/obra.
  std::filesystem::path ObraConDosPlanos() {
    NuevoPlano("Sotano", "01Sotano.pln");
    NuevoPlano("Planta 1", "02Planta 1.pln");
    ObtenProyecto()->nombre = "Obra";
    EligeEnCarpetas(proyectos_, "obra");
    EXPECT_TRUE(v().GuardarcomoProClick());
    const std::filesystem::path obra = proyectos_ / "obra";
    EXPECT_TRUE(std::filesystem::exists(obra / "01Sotano.pln"));
    EXPECT_TRUE(std::filesystem::exists(obra / "02Planta 1.pln"));
    return obra;
  }
  // The folder chooser answers once with that folder and that typed name, then is cancelled.
  static void EligeEnCarpetas(const std::filesystem::path &carpeta, const std::string &nombre) {
    auto respondido = std::make_shared<bool>(false);
    PonGanchoDialogo([carpeta, nombre, respondido](const DialogoMostrado &) {
      if (*respondido) return RespuestaDialogo{};
      *respondido = true;
      return RespuestaDialogo{true, carpeta.string(), nombre};
    });
  }

  // Every entry under a folder, each file with its bytes, each folder marked as such.
  static std::map<std::string, std::string> ArbolConBytes(const std::filesystem::path &carpeta) {
    std::map<std::string, std::string> r;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
      r[std::filesystem::relative(it->path(), carpeta).string()] =
          it->is_regular_file() && !it->is_symlink() ? LeeFicheroPrueba(it->path()) : "(carpeta)";
    return r;
  }

  // The texts of the boxes shown so far.
  static std::vector<std::string> TextosCajas() {
    std::vector<std::string> r;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) r.push_back(c.texto);
    return r;
  }
  // The question of a save that finds entries of the user's at names the project needs (`lineas`:
  // " a  →  a (2)\n" each); `carpetas` when a folder is among them.
  static std::string PreguntaNombresOcupados(const std::filesystem::path &obra, const std::string &lineas,
                                             bool carpetas) {
    return "En la carpeta del proyecto:\n\n " + obra.string() + "\n\nhay " +
           (carpetas ? "ficheros y carpetas suyos" : "ficheros suyos") +
           " con el nombre que el proyecto necesita para sus ficheros. Orbel no los sustituye: puede "
           "conservarlos con otro nombre,\n\n" +
           lineas +
           "\ny guardar el proyecto.\n\n¿Desea cambiarles el nombre y guardar? Si responde No, no se guarda "
           "nada.";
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
