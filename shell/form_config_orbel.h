// TFormConfigOrbel: the program settings window (menu "Configuración Orbel"). What new projects
// start with and where projects live, each zone with its own Modificar / Aceptar / Cancelar and
// stored as it is accepted: the designer's details and logo for report covers (QORVE.CFG and the
// user folder), the default catalogue (user INI), the projects folder (user INI, DIRPROYECTOS)
// and the objectives lists with the default objectives (their definition files). While one zone
// is edited the other zones' edit buttons are disabled. There is no global OK: it only closes.
// The signage objective "Ninguna" can be neither modified nor deleted.
#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFramePortadaInforme;
class TFrameTodasNormativas;
struct Lista;

class TFormConfigOrbel : public QDialog {
  Q_OBJECT

public:
  explicit TFormConfigOrbel(QWidget *propietario);
  ~TFormConfigOrbel() override;

  Q_INVOKABLE void TraduceTextos();
  void ActivaZonas(bool activa);

  void FramePortadaInformebitbtModifClick();
  void framePortadaInformebitbtAceptarClick();
  void framePortadaInformebitbtCancelarClick();
  void framePortadaInformebitbtBorrarLogoClick();
  void cbCatalogosChange();
  void bitbtCambiarDirProyClick();
  void FrameObjIlumbitbtModifClick();
  void FrameObjIlumbitbtAceptarClick();
  void FrameObjIlumbitbtCancelarClick();
  void FrameObjSennalbitbtModifClick();
  void FrameObjSennalbitbtAceptarClick();
  void FrameObjSennalbitbtCancelarClick();
  void frameTodasNormativasbitbtBorrarSennalClick();
  void bitbtConfigGeneralClick();
  void bitbtCerrarClick();

  QWidget *pnlIzda = nullptr, *pnlDcha = nullptr, *pnllbTitParaProyNuevos = nullptr;
  QLabel *lbTitParaProyNuevos = nullptr, *lbCatalogoDef = nullptr, *lbDirProyectos = nullptr;
  TFramePortadaInforme *framePortadaInforme = nullptr;
  QWidget *shBordeIzdo = nullptr;
  QComboBox *cbCatalogos = nullptr;
  QLineEdit *edDirProyectos = nullptr;
  QPushButton *bitbtCambiarDirProy = nullptr, *bitbtConfigGeneral = nullptr, *bitbtCerrar = nullptr;
  TFrameTodasNormativas *frameTodasNormativas = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;

private:
  void RellenaCatalogos();
  Lista *catalogos_ = nullptr;
};
