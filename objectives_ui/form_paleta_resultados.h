// TFormPaletaResultados: the tool palette beside the results window in the work area's results
// mode. From it the user calculates the current plan ("Calcular", at the resolution chosen in the
// list), opens the plan's objectives, prints the plan report, exports it as RTF, exports the
// results to DXF, and through the embedded results frame chooses what the results window draws
// and opens the results table and the signage summary. It owns three switches that show the vision
// areas of the signs of each category; the view state it drives is program-wide
// (estado_vista_resultados.h). One palette exists while the work area does.
//
// Calcula drives the calculation in the design's order: the Esc notice, the photometry, the grids
// sized (strings 20 / 500), CalculaRejillas (string 356 on failure), the green frame and hint
// 715 / 716 on Calcular, the notice hidden, the results window repainted, the photometry freed.
// Main thread only.
#pragma once

#include "interfaz/form_paleta_control.h"

#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TFrameTodosResul;

class TFormPaletaResultados : public TFormPaletaControl {
  Q_OBJECT

public:
  explicit TFormPaletaResultados(QWidget *propietario);
  ~TFormPaletaResultados() override;

  // ---- Operations others call
  // Calculates the current plan unless its grids are valid.
  void Calcula();
  void PonModoTramas();
  void PonModoIsolux();
  void PonModoCortes();
  void PonModoRecorridos();
  void Actualiza() override;
  void TraduceTextos() override;

  // ---- Vision-area switches ("EVAC", "FIRE", "INFOR")
  void IniciaVerAreasVision();
  void PonVerAreaVisionEvac(uint8_t ver) { verEvac_ = ver; }
  uint8_t ObtenVerAreaVisionEvac() const { return verEvac_; }
  void PonVerAreaVisionFire(uint8_t ver) { verFire_ = ver; }
  uint8_t ObtenVerAreaVisionFire() const { return verFire_; }
  void PonVerAreaVisionInfor(uint8_t ver) { verInfor_ = ver; }
  uint8_t ObtenVerAreaVisionInfor() const { return verInfor_; }

  // ---- Queries of the results window's painting
  bool EsPestanaSennalizacionActiva() const;
  bool MuestraAreaVisionEvac() const;
  bool MuestraAreaVisionFire() const;
  bool MuestraAreaVisionInfor() const;

  // ---- Handlers
  void bitbtCalcularClick();
  void cbResolucionChange();
  void btObjetivosClick();
  void bitbtImprimirInformeClick();
  void bitbtExportarInformeClick();
  void bitbtExportarDXFClick();
  void FrameTodosResul1btValoresIsoluxClick();
  void FrameTodosResul1btResultadosClick();
  void FrameTodosResul1btResultSenalClick();

  // The plan objectives dialog (owner, current plan's objectives), shown modally by btObjetivos;
  // the objectives unit installs it. Empty: the button shows nothing.
  static void PonDialogoObjetivosPlano(std::function<void(QWidget *propietario)> dialogo);

  QWidget *Panel1;
  QPushButton *btObjetivos;
  QLabel *lbResolucion;
  QComboBox *cbResolucion;
  QFrame *shCalcular;
  QPushButton *bitbtCalcular;
  QGroupBox *gbResulTodos;
  TFrameTodosResul *FrameTodosResul1;
  QPushButton *bitbtImprimirInforme, *bitbtExportarInforme, *bitbtExportarDXF;
  QLabel *lbCancelar;

private:
  // Green frame and hint 715 when the grids are valid, no frame and hint 716 otherwise.
  void MuestraEstadoCalculo();
  // Switches the display mode: radio, enabling, results window invalidated.
  void CambiaModo(int8_t modo);
  void ColocaControles();
  // Marks the button, runs the work, removes the mark.
  void ConMarca(QWidget *boton, const std::function<void()> &trabajo);

  uint8_t verEvac_ = 1, verFire_ = 1, verInfor_ = 1;
};

// The work area's results palette; null while none exists.
TFormPaletaResultados *ObtenPaletaResultados();

// Points the tables of calls up into the interface (the results window's view of the palette, the
// calculation's interactive flag, the DXF export's calculation and isolux switch, the report
// writers' calculation and mode switches) at the work area's results palette. Each entry asks the
// palette only while it exists. Start-up calls it once, after the work area's own.
void ConectaPaletaResultados();
