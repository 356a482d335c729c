// TFrameTodosObjs: the lighting and signage objectives of the project or of the current plan, on
// two owner-drawn tabs (lighting first). A tab change is refused while the active tab's frame is
// being edited (string 1436). The edit border (shBordeIlum, shBordeSennal) frames the frame being
// edited. The host decides what the frames' Modificar, Aceptar and Cancelar do: TFormObjTodos
// (the plan objectives dialog) does it for the plan; the main window's project tab embeds this
// frame with EnlazaBotonesProyecto, which gives the buttons their project-level meaning.
#pragma once

#include "objectives_ui/frame_pestanas_objetivos.h"

#include <cstdint>
#include <functional>

class TFrameObj;
class TFrameObjSenalizacion;

class TFrameTodosObjs : public TFramePestanasObjetivos {
  Q_OBJECT

public:
  explicit TFrameTodosObjs(QWidget *padre = nullptr);
  ~TFrameTodosObjs() override;
  TFrameTodosObjs(const TFrameTodosObjs &) = delete;
  TFrameTodosObjs &operator=(const TFrameTodosObjs &) = delete;

  // Every frame bound to the project (EnlazaBotonesProyecto) shows the project's objectives again
  // (after a standard was changed or deleted in the lists); its host is told that it left edit.
  static void RefrescaObjetivosProyecto();

  // The signage tab shown exactly when the project has signage.
  void ActualizaPestanaSennalizacion();
  void PonTamanoLetra(int puntos);
  // The active tab's border around its frame (3 pixels larger on every side) / both hidden.
  void MuestraBorde();
  void TraduceTextos();
  // Shows the project's objectives (mode 1) in both frames, read-only.
  void MuestraObjetivosProyecto();
  // The buttons of both frames act on the project's objectives: Modificar edits and shows the
  // border, Aceptar saves into the project (and the current plan when it follows), Cancelar
  // restores. `alCambiarEdicion` (may be empty) is told after each of them, so that the host can
  // enable or disable its other zones (EditandoObjetivo says which). `alGuardar` (may be empty) is
  // told after an Aceptar whose objective was stored (not after a refused value), last.
  void EnlazaBotonesProyecto(std::function<void()> alCambiarEdicion, std::function<void()> alGuardar = {});
  bool EsPestanaVisible(int indice) const;

  QWidget *tbShIluminacion = nullptr, *tbShSenalizacion = nullptr;
  TFrameObj *FrameObjIlum = nullptr;
  TFrameObjSenalizacion *FrameObjSenal = nullptr;

private:
  bool deProyecto_ = false;
  std::function<void()> alCambiarEdicion_;
};
