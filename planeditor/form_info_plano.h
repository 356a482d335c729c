// TFormInfoPlano: the modal dialog that creates a plan of the open project, changes an existing
// plan's record (name, description, observations, plan file name) or duplicates a plan. It works
// on the project as it lies in the working folder: the plan files there and the PLANOS rows of the
// exchange database, which is copied into the working folder after a change that succeeded and
// put back from it after one that failed.
//
// What OK does is all or nothing for the user: a rename whose later steps fail renames the file
// back and leaves the project's plan list as it was; a duplicate or a creation whose database work
// fails leaves no plan file and no row, and the open plan as it was. Plan names keep their letter
// case exactly (file names are case-sensitive here): changing only the case renames record, row and
// file together.
//
// Modal result 1 after OK did its work (also after a database failure that was reported), 2 for
// Cancel or Escape; a refused check keeps the dialog open with the focus on the offending edit.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

enum ModoInfoPlano : uint8_t {
  kModoInfoPlanoModifica = 0,
  kModoInfoPlanoDuplica = 1,
  kModoInfoPlanoCrea = 2,
};

// Results of the checks.
enum ResultadoCompruebaNombrePlano : int {
  NOMBRE_PLANO_OK = 0,
  NOMBRE_PLANO_VACIO = -1,
  NOMBRE_PLANO_REPETIDO = -2,
  NOMBRE_PLANO_APOSTROFO = -3,
};
enum ResultadoCompruebaFicheroPlano : int {
  FICHERO_PLANO_OK = 0,
  FICHERO_PLANO_REPETIDO = -1,
  FICHERO_PLANO_CARACTER = -2,
  FICHERO_PLANO_RESERVADO = -3,
};

// The file name proposed for a plan name: the plan count + 1 with two digits at least, the name
// and ".pln" ("03Planta baja.pln" for the third plan).
std::string PropuestaFicheroPlano(int32_t numPlanos, const std::string &nombre);
// The name check: empty, apostrophe, or used by another plan (the database's own comparison,
// which ignores case; in modify mode the edited plan itself does not count).
int CompruebaNombrePlano(const std::string &nombre, uint8_t modo, const std::string &idPlano);
// The file-name check: a refused character (\ / : * ? " ' < > |), a name the project folder keeps
// for itself (EsNombreReservadoProyecto), or used by another plan.
int CompruebaNombreFicheroPlano(const std::string &fichero, uint8_t modo, const std::string &idPlano);

class TFormInfoPlano : public QDialog {
  Q_OBJECT

public:
  TFormInfoPlano(QWidget *owner, uint8_t modo, const std::string &idPlano);

  uint8_t ObtenModo() const { return modo_; }
  const std::string &ObtenIdPlano() const { return idPlano_; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void edNombreExit();
  int CompruebaNombre();
  int CompruebaNombreFichero();

  QLabel *lbNombre = nullptr, *lbDescripcion = nullptr, *lbObservaciones = nullptr, *lbFichero = nullptr;
  QLineEdit *edNombre = nullptr, *edDescripcion = nullptr, *edObservaciones = nullptr, *edFichero = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void keyPressEvent(QKeyEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void Modifica(const std::string &rutaVieja, const std::string &rutaNueva, const std::string &ficheroViejo);
  void Duplica(const std::string &rutaVieja, const std::string &rutaNueva);
  void Crea(const std::string &rutaNueva);
  void AvisoEdit(QLineEdit *edit, const std::string &texto, int titulo, bool encima = false);
  void AvisoBaseDatos(int texto);

  uint8_t modo_;
  std::string idPlano_;
};
