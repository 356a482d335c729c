// TFormResul: the modal results table "RESULTADOS DEL CÁLCULO", which compares the calculated
// lighting of the current plan with the plan's lighting objective, row by row (objective, value on
// the first measuring plane, value over the volume between the two planes, mark). Opened only over
// a valid calculation; building it refreshes the route and point statistics stored in the
// calculation results that the reports read. It keeps nothing after it closes. Enter and Escape
// close it, as its Cerrar button does. The caller centres it, shows it with exec() and destroys it.
#pragma once

#include "objectives_ui/tabla_resultados.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class TFormResul : public QDialog {
  Q_OBJECT

public:
  explicit TFormResul(QWidget *propietario);

  Q_INVOKABLE void TraduceTextos();
  void bitbtCerrarClick();

  // The cells of a row (FilaTablaResultados): objective, plane, volume (null for rows without
  // one), mark.
  struct CeldasFila {
    QLabel *titulo = nullptr, *objetivo = nullptr, *plano = nullptr, *volumen = nullptr, *marca = nullptr;
  };
  const CeldasFila &ObtenCeldas(int fila) const { return celdas_[static_cast<size_t>(fila)]; }
  const TablaResultados &ObtenTabla() const { return tabla_; }

  QLabel *lbTitParametro, *lbTitObjetivo, *lbTitResulPlano, *lbAlturaPlanoMedida1, *lbTituResulVol,
      *lbVolumen, *lbTitCumplir, *lbTitSuperficie, *lbSuperficie, *lbTitIluminacionMedia, *lbIluminacionMedia,
      *lbTitFactorMantenimiento, *lbFactorMantenimiento;
  QPushButton *bitbtCerrar;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;

private:
  void Rellena();

  std::array<CeldasFila, NUM_FILAS_RESULTADOS> celdas_{};
  TablaResultados tabla_;
};
