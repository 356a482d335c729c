// TFormLstProys: the modal dialog in which the user picks a project, from the list of the projects
// found in a folder or by browsing to a project folder. The main window uses it for Open (with the
// new-project button) and for Delete (without it). The dialog only chooses; the caller opens or
// deletes.
//
// The listing shown belongs to the configuration block; the projects-folder button replaces it
// there with the projects folder's listing. Results: 11 a project was chosen (by name or by
// folder), 12 nothing chosen, 13 make a new project.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
struct Lista;

enum ResultadoLstProys : int {
  LST_PROYS_ELEGIDO = 11,
  LST_PROYS_NADA = 12,
  LST_PROYS_NUEVO = 13,
};

class TFormLstProys : public QDialog {
  Q_OBJECT

public:
  using TextoEntrada = const char *(*)(const void *entrada);
  // The listing is the configuration block's; `ocultaNuevo` hides the new-project button.
  TFormLstProys(QWidget *owner, TextoEntrada texto, Lista *listado, const std::string &titulo,
                const std::string &tituloLista, bool ocultaNuevo);

  // The chosen project name and the folder chosen by browsing (or the projects folder after the
  // listing was switched to it); nothing when none.
  const std::optional<std::string> &ObtenProyectoElegido() const { return proyectoElegido_; }
  const std::optional<std::string> &ObtenDirectorioElegido() const { return directorioElegido_; }
  std::string ObtenUbicacion() const;
  // The listing shown (the configuration block's, replaced by the projects-folder button).
  Lista *ObtenListado() const { return listado_; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void bitbtProyNuevoClick();
  void bitbtDirProysClick();
  void bitbtExplorarClick();

  QGroupBox *gbTitulo = nullptr;
  QLabel *lbUbicacion = nullptr, *lbTitLista = nullptr;
  QListWidget *lbxProys = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr, *bitbtExplorar = nullptr,
              *bitbtDirProys = nullptr, *bitbtProyNuevo = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;

private:
  void LlenaLista();

  TextoEntrada texto_;
  Lista *listado_;
  std::optional<std::string> proyectoElegido_;
  std::optional<std::string> directorioElegido_;
};
