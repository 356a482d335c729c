// TFrameLstPlanos: the list of the open project's plans, read from the PLANOS table of the project
// database, with its filter (every plan, or the plans whose name, file, description or
// observations contain a text), its sort (by any column, the title click toggling the direction)
// and the plan commands: open ("Visualizar"), create, modify, duplicate and delete. Hosted by the
// main window twice (the PROYECTO tab with every button, the PLANOS tab's search panel without
// delete) and by the pick-a-plan dialog (list and filter only).
//
// The frame keeps the identifier of the plan to stay on (the grid returns to it after every
// rebuild) and the identifier last clicked, which the PLANOS tab uses to open a plan once per
// click. Without a data module there is no list: the commands then do nothing.
//
// TFormLstPlanos: the modal dialog in which the products plan window picks the plan that receives
// the exported products; it accepts only a plan with a calculation area or a pedestal.
#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ModeloPlanos;
class TFormBarraProgeso;

// One row of the list: the PLANOS columns the frame shows and the identifier.
struct FilaPlano {
  std::string idPlano, nombrePlano, descripcion, observaciones, nombreFichPlano;
};

// The rows of PLANOS, filtered and sorted as the frame asks (the logic of ActualizaConsulta without
// widgets). The filter text, when given, is matched as plain text inside any of the four texts;
// the sort column must be one of the four field names (another sorts by name). Database failures
// reach the caller.
std::vector<FilaPlano> LeeFilasPlanos(const std::string *filtro, const std::string &columnaOrden,
                                      bool ascendente);

class TFrameLstPlanos : public QWidget {
  Q_OBJECT

public:
  explicit TFrameLstPlanos(QWidget *owner = nullptr);
  ~TFrameLstPlanos() override;

  void TraduceTextos();
  // Rebuilds the list from the database and returns to the selected plan when it is still there.
  void ActualizaConsulta();
  // Reads the list again and moves to the current plan.
  void SeleccionaPlanoActual();
  // The current row's identifier (remembered as the selected one); "" with no row.
  std::string ObtenIdPlanoSeleccionado();
  void PonIdPlanoSeleccionado(const std::string &id) { idSeleccionado_ = id; }
  std::string ObtenNombrePlanoSeleccionado();
  std::string ObtenFichPlanoSeleccionado() const;
  const std::string &ObtenIdPlanoPulsado() const { return idPulsado_; }
  void PonIdPlanoPulsado(const std::string &id) { idPulsado_ = id; }
  void GridMueveRegistro(int n);
  void GridAjustaAnchuraColumnas();
  // For a narrow host: name and file columns only, "Visualizar" above the other buttons.
  void PonFormaEstrecha();
  int NumFilas() const;
  int FilaActual() const;
  const FilaPlano *Fila(int fila) const;
  // Moves the grid to a row (0-based), as a click would, without opening anything.
  void PonFilaActual(int fila);
  const std::string &ObtenColumnaOrden() const { return columnaOrden_; }
  bool EsAscendente() const { return ascendente_; }

  // ---- Handlers
  void bitbtVisualizarClick();
  void bitbtNuevoClick();
  void bitbtModificarClick();
  void bitbtDuplicarClick();
  void bitbtEliminarClick();
  void rbTodosClick();
  void rbTextoClick();
  void edBusquedaKeyPress(int tecla);
  void dbgPlanosTitleClick(int columna);
  void dbgPlanosDblClick();
  // True when the key was handled (Enter, up, down).
  bool dbgPlanosKeyDown(int tecla);
  void dbgPlanosRuedaRaton(int delta);

  // A host that frames the commands (the main window's border) wraps each button's command.
  std::function<void(const std::function<void()> &comando)> envuelveComando;
  // A host that handles the grid's keys itself (the PLANOS tab opens the plan on up and down).
  std::function<void(int tecla)> teclaGrid;
  // The wheel over the grid, when set, instead of moving the row alone.
  std::function<void(int delta)> ruedaGrid;
  // A click on a row (the PLANOS tab opens the plan of a row other than the last clicked).
  std::function<void(int fila)> pulsaFila;

  // ---- Components
  QTableView *dbgPlanos = nullptr;
  QGroupBox *gbMostrar = nullptr;
  QRadioButton *rbTodos = nullptr, *rbTexto = nullptr;
  QLineEdit *edBusqueda = nullptr;
  QPushButton *bitbtVisualizar = nullptr, *bitbtNuevo = nullptr, *bitbtModificar = nullptr,
              *bitbtDuplicar = nullptr, *bitbtEliminar = nullptr;

protected:
  void resizeEvent(QResizeEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void VaAIdSeleccionado();
  // Create, modify or duplicate through the plan record dialog (mode 2, 0, 1).
  void EditaPlano(int modo);
  void Ejecuta(const std::function<void()> &comando);
  void ColocaBotones(bool estrecho);

  ModeloPlanos *modelo_ = nullptr;
  QGridLayout *botones_ = nullptr;
  std::string idPulsado_;
  std::string idSeleccionado_;
  std::string nombreSeleccionado_;
  std::string columnaOrden_ = "nombrePlano";
  bool ascendente_ = true;
  bool hayFiltro_ = false;
  std::string filtro_;
  TFormBarraProgeso *progreso_ = nullptr;
};

class TFormLstPlanos : public QDialog {
  Q_OBJECT

public:
  explicit TFormLstPlanos(QWidget *owner = nullptr);
  ~TFormLstPlanos() override;

  void TraduceTextos();
  const std::string &ObtenIdPlano() const { return idPlano_; }
  const std::string &ObtenNombrePlano() const { return nombrePlano_; }
  void bitbtAceptarClick();

  QLabel *lbExplicacion = nullptr;
  TFrameLstPlanos *FrameLstPlanos1 = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;

private:
  std::string idPlano_, nombrePlano_;
};

// The open pick-a-plan dialog, null when none (the main window's list refresh reaches it).
extern TFormLstPlanos *FormLstPlanos;
