// TFrameObj: the frame that shows and edits one lighting objective (of a plan, of the project, of
// the projects still to be created, or of one entry of the list by standard). It keeps the
// objective as last accepted and a working copy, switches between read-only and editing, checks
// every typed value and offers the save operations its hosts call when the user accepts.
//
// Hosts: TFrameTodosObjs (the project tab and the plan objectives dialog), TFrameTodasNormativas
// and TFrameLstNormativas. A host that manages the edit buttons itself sets alPulsarModificar,
// alPulsarAceptar and alPulsarCancelar; while one is empty the button runs the frame's own handler.
// Lux and metres; -1.0 in a value means "not set" and shows as an empty field.
#pragma once

#include "objectives_ui/valores_objetivos.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ObjetivoIluminacion;

class TFrameObj : public QWidget {
  Q_OBJECT

public:
  explicit TFrameObj(QWidget *padre = nullptr);
  ~TFrameObj() override;
  TFrameObj(const TFrameObj &) = delete;
  TFrameObj &operator=(const TFrameObj &) = delete;

  // Both copies become copies of the objective (which stays the caller's), the controls show it.
  // A null objective shows nothing.
  void MuestraObjetivo(const ObjetivoIluminacion *objetivo, uint8_t modo);
  // The controls show any objective; the copies are untouched.
  void MuestraValores(const ObjetivoIluminacion *objetivo);
  void PonModoEdicion(bool editando);
  // True while the editing state is shown (Aceptar visible).
  bool EstaEditando() const;
  // 0, or -1 after a refused value (string 990 shown, the focus on the field).
  [[nodiscard]] int CompruebaValores();
  // The check, then the controls read into the working copy: 0 or -1.
  [[nodiscard]] int LeeValores();
  // The working copy's name: refused when empty, or in mode 2 when it is "Ninguna" on an objective
  // with values (string 1429). Stores and returns the outcome.
  bool CompruebaNombre();
  // False only when a standard of that name exists and its values differ from the working copy.
  bool CoincideConNormativa(const std::string &nombre) const;
  void RellenaNormativas(const ObjetivoIluminacion *objetivo);
  // The colour an item of the standards combo is drawn in (white when focused; red when it carries
  // the working copy's name and the standard of that name differs; black otherwise).
  QColor ColorItemNormativa(int indice, bool enfocado) const;

  // Save operations: 0 stored, -1 refused (still editing; nothing stored).
  [[nodiscard]] int GuardaObjetivoProyecto();
  [[nodiscard]] int GuardaObjetivoPlano();
  [[nodiscard]] int GuardaObjetivoDefecto();
  [[nodiscard]] int GuardaObjetivoLista();
  // The save operation of the frame's mode: plan, project or new projects.
  [[nodiscard]] int GuardaObjetivoModo();

  bool SonValoresCorrectos() const { return valoresCorrectos_ != 0; }
  bool EsNombreCorrecto() const { return nombreCorrecto_ != 0; }
  void AnulaNombreCorrecto() { nombreCorrecto_ = 0; }
  uint8_t ObtenModo() const { return modo_; }
  void PonModo(uint8_t modo) { modo_ = modo; }
  const ObjetivoIluminacion *ObtenObjetivoEditado() const { return editado_; }
  const ObjetivoIluminacion *ObtenObjetivoGuardado() const { return guardado_; }
  const ObjetivoIluminacion *ObtenObjetivoNinguno() const { return ninguno_; }
  // The hint that the frame shows (string 1266 while the standard's values differ; else empty).
  QString ObtenHintNormativa() const { return hintNormativa_; }
  bool HayHintNormativa() const { return !hintNormativa_.isEmpty(); }

  void TraduceTextos();

  // Handlers.
  void bitbtModifClick();
  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void chbAltura2Click();
  void bitbtDefectoClick();
  void bitbtPredefinidosClick();
  void cbNormativasChange();

  std::function<void()> alPulsarModificar, alPulsarAceptar, alPulsarCancelar;

  QGroupBox *gbObjetivos = nullptr, *gbAltura2 = nullptr;
  QLabel *lbNormativa = nullptr, *lbNombre = nullptr, *lbEvacuacion = nullptr, *lbLxRecorrido = nullptr,
         *lbLxMinRecorrido = nullptr, *lbLxMediosRecorrido = nullptr, *lbUnifRecorrido = nullptr,
         *lbLxPSeguridad = nullptr, *lbSupPtoSeg = nullptr, *lbAntipanico = nullptr, *lbLxPlano = nullptr,
         *lbUnifPlano = nullptr, *lbLumM2 = nullptr, *lbAltura1 = nullptr, *lbAltura2 = nullptr,
         *lbFacMan = nullptr, *lbFacManValores = nullptr;
  QComboBox *cbNormativas = nullptr, *cbSupPtoSeg = nullptr;
  QLineEdit *edNombre = nullptr, *edLxRecorrido = nullptr, *edLxMediosRecorrido = nullptr,
            *edUnifRecorrido = nullptr, *edLxPSeguridad = nullptr, *edLxPlano = nullptr,
            *edUnifPlano = nullptr, *edLumM2 = nullptr, *edAltura1 = nullptr, *edAltura2 = nullptr,
            *edFacMan = nullptr;
  QCheckBox *chbAltura2 = nullptr;
  QPushButton *bitbtModif = nullptr, *bitbtAceptar = nullptr, *bitbtCancelar = nullptr,
              *bitbtDefecto = nullptr, *bitbtPredefinidos = nullptr;

private:
  void ColoreaCampos(bool editando);
  void PonColorAltura2();
  void ActualizaColorCombo();
  // The objective named by the combo's item, or null.
  const ObjetivoIluminacion *ObjetivoItem(int indice) const;

  ObjetivoIluminacion *guardado_ = nullptr;
  ObjetivoIluminacion *editado_ = nullptr;
  ObjetivoIluminacion *ninguno_ = nullptr;
  ObjetivoIluminacion *itemPropio_ =
      nullptr; // the objective offered in the combo when no standard has its name
  uint8_t modo_ = MODO_OBJETIVO_PLANO;
  uint8_t valoresCorrectos_ = 1;
  uint8_t nombreCorrecto_ = 1;
  QString hintNormativa_;
};

// Set while MuestraValores fills the controls of any lighting objectives frame.
bool RellenandoControlesObjetivo();
