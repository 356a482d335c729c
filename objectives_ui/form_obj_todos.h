// TFormObjTodos: the modal plan objectives dialog, opened from the palettes. It hosts a
// TFrameTodosObjs whose frames show copies of the objectives it was given; Aceptar on a tab saves
// that tab's objective with the frame's mode (0 the current plan, 1 the project, 2 new projects).
// Enter accepts the tab whose border shows, Escape cancels it; with none in edit both close.
//
// A palette opens it for the current plan:
//   Plano *plano = ObtenPlanoActual();
//   TFormObjTodos d(this, MODO_OBJETIVO_PLANO, plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO,
//                   plano->objetivo);
//   CentraVentana(&d, main window); d.exec();
#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class TFrameBaseObjetivo;
class TFrameTodosObjs;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;

class TFormObjTodos : public QDialog {
  Q_OBJECT

public:
  TFormObjTodos(QWidget *propietario, uint8_t modoSennalizacion,
                const ObjetivoSennalizacion *objetivoSennalizacion, uint8_t modoIluminacion,
                const ObjetivoIluminacion *objetivoIluminacion);

  void TraduceTextos();

  // Handlers.
  void FrameObjIlumbitbtModifClick();
  void FrameObjIlumbitbtAceptarClick();
  void FrameObjIlumbitbtCancelarClick();
  void FrameObjSenalbitbtModifClick();
  void FrameObjSenalbitbtAceptarClick();
  void FrameObjSenalbitbtCancelarClick();
  void bitbtCerrarClick();
  void bitbtAceptarClick();
  void bitbtCancelarClick();

  TFrameTodosObjs *FrameTodosObjs1 = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr, *bitbtCerrar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void reject() override;

private:
  // What Modificar, Aceptar and Cancelar do on either tab's frame.
  void ModificaMarco(TFrameBaseObjetivo *marco);
  void AceptaMarco(TFrameBaseObjetivo *marco);
  void CancelaMarco(TFrameBaseObjetivo *marco);
  // The frame whose edit border shows; null when none is being edited.
  TFrameBaseObjetivo *MarcoEnEdicion() const;

  uint8_t modo_ = 0;
};
