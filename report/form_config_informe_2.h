// TFormConfigInforme_2: the report options dialog that both report drivers (printed and RTF) show
// before a report. Mode 0 is the project report, 1 the report of one plan. MuestraOpciones sets
// the caption, reloads the stored options (INFORME.CFG) into one check box per word, greys the
// boxes whose chapter is off and fills the observations memo. Aceptar writes every box into the
// record, saves it (program-wide record and file) and writes the observations (modal result
// mrOk); Cancelar leaves everything (mrCancel). A file that cannot be written is reported.
//
// While the dialog exists hints stay shown 10000 ms (5000 ms again once it is destroyed).
//
// Tests answer the dialog through a hook instead of the user: the hook may click the boxes and
// Aceptar; when it only changes Opciones() and returns true, that record is saved as it stands
// (MuestraOpciones ticks word 2 in it in plan mode).
#pragma once

#include "core/opciones_informe.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
};

class TFormConfigInforme_2 : public QDialog {
  Q_OBJECT

public:
  TFormConfigInforme_2(int modo, QWidget *propietario);
  ~TFormConfigInforme_2() override;

  Q_INVOKABLE void TraduceTextos();
  void MuestraOpciones();
  // Shows the dialog modally (or asks the test hook): mrOk after Aceptar, with the options saved;
  // mrCancel otherwise.
  int Ejecuta();
  int ObtenModo() const { return modo_; }
  OpcionesInforme &Opciones() { return opciones_; }
  // The check box standing for a word of the record; null for the words without a box.
  QCheckBox *CasillaPalabra(int palabra) const;

  // Handlers.
  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void chbNotaAdicionalClick();
  void chb_InfoAdicional_ObjLuminicosClick();
  void chbObservacionesClick();
  void chbListadoPlanosClick();
  void chbDisenoAlumbradoClick();
  void chbResultadosClick();
  void chb_Ilum_AntipanicoClick();
  void chb_Ilum_EvacuacionClick();
  void chb_Sennal_EVAC_TituloClick();
  void chb_Sennal_FIRE_TituloClick();
  void chb_Sennal_INFOR_TituloClick();
  void chbListadoResultadosClick();
  void chbPresupuestoProyClick();

  QLabel *lbTitulo = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;
  QCheckBox *chbCabecera = nullptr, *chbNotaAdicional = nullptr, *chb_InfoAdicional_Catalogo = nullptr,
            *chb_InfoAdicional_ObjLuminicos = nullptr, *chbObservaciones = nullptr, *chbDefAngulos = nullptr,
            *chbNotaTCA = nullptr, *chbListadoPlanos = nullptr, *chbDisenoAlumbrado = nullptr,
            *chbPlanoSituacionProductos = nullptr, *chPresupuestoPlano = nullptr, *chbResultados = nullptr,
            *chb_Ilum_Antipanico = nullptr, *chb_Ilum_Tramas = nullptr, *chb_Ilum_Isolux = nullptr,
            *chb_Ilum_ResultadoVolumetrico = nullptr, *chb_Ilum_Evacuacion = nullptr,
            *chb_Ilum_Recorrido = nullptr, *chb_Ilum_PuntosSeguridad = nullptr,
            *chb_Sennal_EVAC_Titulo = nullptr, *chb_Sennal_EVAC_AreaVision = nullptr,
            *chb_Sennal_EVAC_Instalacion = nullptr, *chb_Sennal_EVAC_RotulosIlumExt = nullptr,
            *chb_Sennal_FIRE_Titulo = nullptr, *chb_Sennal_FIRE_AreaVision = nullptr,
            *chb_Sennal_FIRE_Instalacion = nullptr, *chb_Sennal_FIRE_RotulosIlumExt = nullptr,
            *chb_Sennal_INFOR_Titulo = nullptr, *chb_Sennal_INFOR_AreaVision = nullptr,
            *chb_Sennal_INFOR_Instalacion = nullptr, *chb_Sennal_INFOR_RotulosIlumExt = nullptr,
            *chbListadoResultados = nullptr, *chb_ListadoResultados_Ilum = nullptr,
            *chb_ListadoResultados_Sennal = nullptr, *chbPresupuestoProy = nullptr,
            *chbPresupuestoProyDesglosado = nullptr, *chbFichasTecnicas = nullptr, *chbIndice = nullptr;
  QPlainTextEdit *memoObservaciones = nullptr;
  QGroupBox *gbInfoAdicional = nullptr, *gbPlanos = nullptr, *gbResultados = nullptr,
            *gbListadoResultados = nullptr, *gbPresupuesto = nullptr;
  QTabWidget *pgCtrlResultados = nullptr;
  QWidget *tbShIlum = nullptr, *tbShSennal = nullptr;
  QWidget *pnl_Ilum_Antipanico_ResultVolum = nullptr;

private:
  void AplicaDependencias();
  bool DesglosadoPermitido() const;

  int modo_;
  OpcionesInforme opciones_{};
  bool guardado_ = false;
};

// Test hook: answers the dialog (it may change the options or click its controls); true accepts.
using GanchoConfigInforme = std::function<bool(TFormConfigInforme_2 &)>;
void PonGanchoConfigInforme(GanchoConfigInforme gancho);

// Whether the catalogue program can print the itemised project list: not up to version 7.02, and
// version 7.03 only for the RTF report.
bool PermiteDesglosado(double version, bool rtf);
