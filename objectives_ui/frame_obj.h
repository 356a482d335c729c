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

#include "objectives_ui/frame_base_objetivo.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ObjetivoIluminacion;

class TFrameObj : public TFrameBaseObjetivo {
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
  void PonModoEdicion(bool editando) override;
  // 0, or -1 after a refused value (string 990 shown, the focus on the field).
  [[nodiscard]] int CompruebaValores() override;
  // False only when a standard of that name exists and its values differ from the working copy.
  bool CoincideConNormativa(const std::string &nombre) const override;
  void RellenaNormativas(const ObjetivoIluminacion *objetivo);

  // Save operations: 0 stored, -1 refused (still editing; nothing stored).
  [[nodiscard]] int GuardaObjetivoProyecto() override;
  [[nodiscard]] int GuardaObjetivoPlano() override;
  [[nodiscard]] int GuardaObjetivoDefecto() override;
  [[nodiscard]] int GuardaObjetivoLista() override;

  const ObjetivoIluminacion *ObtenObjetivoEditado() const { return editado_; }
  const ObjetivoIluminacion *ObtenObjetivoGuardado() const { return guardado_; }
  const ObjetivoIluminacion *ObtenObjetivoNinguno() const { return ninguno_; }

  void TraduceTextos();

  // Handlers.
  void bitbtCancelarClick() override;
  void chbAltura2Click();
  void bitbtDefectoClick() override;
  void bitbtPredefinidosClick();
  void cbNormativasChange() override;

  QGroupBox *gbObjetivos = nullptr, *gbAltura2 = nullptr;
  QLabel *lbEvacuacion = nullptr, *lbLxRecorrido = nullptr, *lbLxMinRecorrido = nullptr,
         *lbLxMediosRecorrido = nullptr, *lbUnifRecorrido = nullptr, *lbLxPSeguridad = nullptr,
         *lbSupPtoSeg = nullptr, *lbAntipanico = nullptr, *lbLxPlano = nullptr, *lbUnifPlano = nullptr,
         *lbLumM2 = nullptr, *lbAltura1 = nullptr, *lbAltura2 = nullptr, *lbFacMan = nullptr,
         *lbFacManValores = nullptr;
  QComboBox *cbSupPtoSeg = nullptr;
  QLineEdit *edLxRecorrido = nullptr, *edLxMediosRecorrido = nullptr, *edUnifRecorrido = nullptr,
            *edLxPSeguridad = nullptr, *edLxPlano = nullptr, *edUnifPlano = nullptr, *edLumM2 = nullptr,
            *edAltura1 = nullptr, *edAltura2 = nullptr, *edFacMan = nullptr;
  QCheckBox *chbAltura2 = nullptr;

  std::optional<std::string> NombreEditado() const override;

protected:
  bool EditadoEsNinguno() const override;
  void LeeCampos(const std::string &nombre) override;

private:
  void ColoreaCampos(bool editando);
  void PonColorAltura2();
  // The objective named by the combo's item, or null.
  const ObjetivoIluminacion *ObjetivoItem(int indice) const;

  ObjetivoIluminacion *guardado_ = nullptr;
  ObjetivoIluminacion *editado_ = nullptr;
  ObjetivoIluminacion *ninguno_ = nullptr;
  ObjetivoIluminacion *itemPropio_ =
      nullptr; // the objective offered in the combo when no standard has its name
};

// Set while MuestraValores fills the controls of any lighting objectives frame.
bool RellenandoControlesObjetivo();
