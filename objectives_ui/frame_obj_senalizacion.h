// TFrameObjSenalizacion: the frame that shows and edits one signage objective (of a plan, of the
// project, of the projects still to be created, or of one entry of the list by standard): the rule
// that fixes the viewing distance of signs, what must be signalled, nine distances, heights and
// limits, and a drawing of a sign's viewing cone. An objective equal in values to the placeholder
// "Ninguna" stands for no signage objective: saving it into the project or a plan stores none.
// Hosts as for TFrameObj (alPulsarModificar, alPulsarAceptar, alPulsarCancelar).
// Metres, lux; the cone angle is stored in radians and shown in degrees.
#pragma once

#include "objectives_ui/frame_base_objetivo.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ObjetivoSennalizacion;

// The paint box of the viewing cone: a fan of rays in the colour of the category "EVAC".
class CajaConoVision : public QWidget {
  Q_OBJECT

public:
  CajaConoVision(QWidget *padre, std::function<void(QPainter &)> pinta)
      : QWidget(padre), pinta_(std::move(pinta)) {}

protected:
  void paintEvent(QPaintEvent *evento) override;

private:
  std::function<void(QPainter &)> pinta_;
};

class TFrameObjSenalizacion : public TFrameBaseObjetivo {
  Q_OBJECT

public:
  explicit TFrameObjSenalizacion(QWidget *padre = nullptr);
  ~TFrameObjSenalizacion() override;
  TFrameObjSenalizacion(const TFrameObjSenalizacion &) = delete;
  TFrameObjSenalizacion &operator=(const TFrameObjSenalizacion &) = delete;

  // The kept copy becomes a copy of the objective (none for null); the working copy a copy of it,
  // or when there is none: in mode 0 a copy of the project's when the current plan follows it,
  // otherwise of the placeholder. The controls show the working copy.
  void MuestraObjetivo(const ObjetivoSennalizacion *objetivo, uint8_t modo);
  void MuestraValores(const ObjetivoSennalizacion *objetivo);
  void PonModoEdicion(bool editando) override;
  // 0, or -1 after a refused value (string 1430, or 1428 for a cone above 180 degrees).
  [[nodiscard]] int CompruebaValores() override;
  bool CoincideConNormativa(const std::string &nombre) const override;
  void RellenaNormativas(const ObjetivoSennalizacion *objetivo);

  // Save operations: 0 stored (or, for the placeholder's values, none stored), -1 refused.
  [[nodiscard]] int GuardaObjetivoProyecto() override;
  [[nodiscard]] int GuardaObjetivoPlano() override;
  [[nodiscard]] int GuardaObjetivoDefecto() override;
  [[nodiscard]] int GuardaObjetivoLista() override;

  const ObjetivoSennalizacion *ObtenObjetivoEditado() const { return editado_; }
  const ObjetivoSennalizacion *ObtenObjetivoGuardado() const { return guardado_; }
  const ObjetivoSennalizacion *ObtenObjetivoNinguno() const { return ninguno_; }
  // Drops the kept copy and shows the placeholder (a new entry of the list by standard).
  void MuestraNinguno(uint8_t modo);

  void TraduceTextos();

  // Handlers.
  void bitbtCancelarClick() override;
  void bitbtDefectoClick() override;
  void cbNormativasChange() override;
  void cbDistVisionChange();
  void edAnguloMaxConoVisionChange();
  void pbAnguloMaxConoVisionPaint(QPainter &pintor);

  QGroupBox *gbObjSenal = nullptr, *gbAnguloVision = nullptr;
  QLabel *pnlTitInstalacion = nullptr, *lbTitNormativa = nullptr, *lbTitDistVision = nullptr,
         *lbDistVisionKTE = nullptr, *lbDistMaxH_Salida_Sennal = nullptr,
         *lbDistMaxH_PSeguridad_Sennal = nullptr, *lbDistMaxSennales = nullptr,
         *lbAlturaColocacionRotulo = nullptr, *lbAlturaMinTechoBordeInferiorRotulo = nullptr,
         *lbLuxMinEnRotulosIlumExt = nullptr, *lbAnguloMaxConoVision = nullptr,
         *imgAnguloConoVision = nullptr;
  QComboBox *cbDistVision = nullptr;
  QLineEdit *edDistVision_KTE = nullptr, *edDistMaxH_Salida_Sennal = nullptr,
            *edDistMaxH_PSeguridad_Sennal = nullptr, *edDistMaxSennales = nullptr,
            *edAlturaMaxColocacionRotulo = nullptr, *edAlturaMinColocacionRotulo = nullptr,
            *edAlturaMinTechoBordeInferiorRotulo = nullptr, *edLuxMinEnRotulosIlumExt = nullptr,
            *edAnguloMaxConoVision = nullptr;
  QCheckBox *chbPtosSeguridad = nullptr, *chbRecorridos = nullptr, *chbSalidasHabituales = nullptr,
            *chbSalidasEmergencia = nullptr, *chbSalidasNOSALIDAS = nullptr;
  CajaConoVision *pbAnguloMaxConoVision = nullptr;

  std::optional<std::string> NombreEditado() const override;

protected:
  bool EditadoEsNinguno() const override;
  void LeeCampos(const std::string &nombre) override;

private:
  void ColoreaCampos(bool editando);
  const ObjetivoSennalizacion *ObjetivoItem(int indice) const;
  void RellenaReglas(int seleccion);
  // Copies of the placeholder or of an objective: the working copy replaced; false without memory.
  bool PonEditado(const ObjetivoSennalizacion *objetivo);
  // Steps 1 and 2 of the project and plan saves: the working copy read, the name checked, the
  // kept copy made (none for the placeholder's values). False when refused.
  bool LeeYGuarda();
  // A copy of the kept copy for the project or the plan; null without one (or without memory).
  ObjetivoSennalizacion *CopiaGuardado() const;

  ObjetivoSennalizacion *guardado_ = nullptr;
  ObjetivoSennalizacion *editado_ = nullptr;
  ObjetivoSennalizacion *ninguno_ = nullptr;
  ObjetivoSennalizacion *itemPropio_ = nullptr;
};
