// TFormResumen: the modal signage summary "Resultados de la Señalización" over the frame
// TFrameResumSennalizacion_2, which compares the signage of the current plan with the plan's
// signage objective: what must be signalled and how much of it is (PARÁMETRO, OBJETIVO,
// SEÑALIZADOS, CUMPLIDO), the distance, height, ceiling and lux checks of the signage manager, the
// cone of vision of a sign as a fan of rays, and the floor area covered by the vision areas of
// each sign category. No lighting calculation is needed. Opened only when the plan has a signage
// objective; the caller centres it, shows it with exec() and destroys it.
#pragma once

#include "objectives_ui/resumen_sennalizacion.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;

class TFrameResumSennalizacion_2 : public QWidget {
  Q_OBJECT

public:
  explicit TFrameResumSennalizacion_2(QWidget *padre);

  void TraduceTextos();
  // Fills every cell from the current plan.
  void Rellena();
  // Paints the cone of vision into the paint box.
  void pbAnguloMaxConoVisionPaint(QPainter &p);

  // One row: parameter, objective cell, result cell (null where hidden) and CUMPLIDO mark; the
  // "Señalizar" rows also carry an OBJETIVO mark.
  struct Fila {
    QLabel *parametro = nullptr, *objetivo = nullptr, *marcaObjetivo = nullptr, *resultado = nullptr,
           *cumplido = nullptr;
    MarcaSennal marcaObjetivoActual = MarcaSennal::GuionNegro, cumplidoActual = MarcaSennal::GuionNegro;
  };
  // 0 vision distance, 1 cone, 2..6 the "Señalizar" rows, 7..12 the distance and height rows.
  static constexpr int kNumFilas = 13;
  const Fila &ObtenFila(int i) const { return filas_[i]; }
  QLabel *ObtenSuperficie(int categoria) const { return superficies_[categoria]; }
  QWidget *ObtenPaintBoxCono() const { return pbAnguloMaxConoVision_; }
  const ResumenSennalizacion &ObtenResumen() const { return resumen_; }

  QLabel *lbTitParam, *lbTitObjetivo, *lbTitSennalizados, *lbTitCumplir, *lbTitPlano;

private:
  void PonMarca(QLabel *etiqueta, MarcaSennal marca);
  void PonCeldaObjetivo(QLabel *celda, const std::string &texto, bool conHint);

  Fila filas_[kNumFilas];
  QLabel *titulosSuperficie_[3] = {};
  QLabel *superficies_[3] = {};
  QWidget *pbAnguloMaxConoVision_ = nullptr;
  ResumenSennalizacion resumen_;
};

class TFormResumen : public QDialog {
  Q_OBJECT

public:
  // Mode 1: the signage summary.
  TFormResumen(QWidget *propietario, int modo);

  Q_INVOKABLE void TraduceTextos();
  void bitbtCerrarClick();

  TFrameResumSennalizacion_2 *FrameResumSennalizacion;
  QPushButton *bitbtCerrar;
};
