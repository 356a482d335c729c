// TFormValoresIsolux: the isolux levels dialog of a plan. The plan keeps the default levels
// ("Por defecto") or a list of its own ("Personalizar"), edited here value by value; accepting
// stores the plan's level text, rebuilds the custom table, empties both grids' isolux caches
// (prepared again for a valid grid) and has the results window repainted. Modal; the caller shows
// it with exec() (1 accepted, 2 cancelled) and destroys it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
struct Plano;

class TFormValoresIsolux : public QDialog {
  Q_OBJECT

public:
  TFormValoresIsolux(QWidget *propietario, Plano *plano);
  ~TFormValoresIsolux() override;

  // Captions and hints from the string table.
  void TraduceTextos();

  void rbDefectoClick();
  void rbPersonalizarClick();
  void bitbtAnadirClick();
  void bitbtBorrarClick();
  void bitbtBorrarTodosClick();
  void bitbtAceptarClick();
  void bitbtCancelarClick();

  const std::vector<double> &ObtenNiveles() const { return niveles_; }

  QRadioButton *rbDefecto, *rbPersonalizar;
  QLabel *lbNuevo, *lbListaValores;
  QLineEdit *edValor;
  QListWidget *lbValores;
  QPushButton *bitbtAceptar, *bitbtCancelar, *bitbtAnadir, *bitbtBorrar, *bitbtBorrarTodos;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void showEvent(QShowEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void RellenaLista();
  void ActivaEdicion(bool activa);
  // Applies the choice to the plan (the accept button's work, also run by Enter).
  void AplicaValores();

  Plano *plano_;
  std::vector<double> niveles_;
};
