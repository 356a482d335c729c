// TFormDirProyNoValidoCambiar: the modal dialog shown when the projects folder is missing or not
// usable, at start-up and from the program settings. It explains why, and offers to choose another
// folder ("Elegir Directorio"), to close the program ("Cerrar Orbel", only while there is no main
// window yet) or to cancel (only once the main window exists). exec() gives the modal result:
// 1 a usable folder was chosen, stored as the projects folder and written to DIRPROYECTOS;
// 2 cancelled; 3 close the program. The close box and Escape do what the button shown does:
// close the program at start-up, cancel once the main window exists.
#pragma once

#include <QDialog>

#include <string>
#include <system_error>

class QLabel;
class QPushButton;

// The dialog's modal results.
enum : int {
  DIR_PROY_ELEGIDO = 1,
  DIR_PROY_CANCELADO = 2,
  DIR_PROY_CERRAR_ORBEL = 3
};

// The message of a CompruebaDirEscribible result on the projects folder: string 501 when the
// result is 1 and the folder text is empty, else 308 (1), 310 (3), 311 (4), 312 (5), 313 (6) or
// 314 (any other) with the folder in double quotes; a full disk (the test's `causa`) is said after
// it in the system's words.
std::string MensajeDirProyectosNoValido(int resultado, const std::string &carpeta,
                                        const std::error_code &causa = {});

// Why a folder chosen in the folder dialog cannot be the projects folder: a name that is not valid
// UTF-8 (the settings file keeps only UTF-8, so it could not be kept there), or what
// CompruebaDirEscribible finds. Empty when it can.
std::string MotivoRechazoDirProyectos(const std::string &carpeta);

class TFormDirProyNoValidoCambiar : public QDialog {
  Q_OBJECT

public:
  TFormDirProyNoValidoCambiar(QWidget *propietario, const char *carpeta, const char *mensaje);

  void TraduceTextos();

  void bitbtCambiarDirClick();
  void bitbtCerrarClick();
  void bitbtCancelarClick();

  const std::string &ObtenCarpeta() const { return carpeta_; }
  const std::string &ObtenMensaje() const { return mensaje_; }

  // The close box and Escape: "Cerrar Orbel" (3) at start-up, else cancel (2).
  void reject() override;

  QLabel *lbTexto;
  QPushButton *bitbtCambiarDir, *bitbtCerrar, *bitbtCancelar;

private:
  std::string carpeta_;
  std::string mensaje_;
};
