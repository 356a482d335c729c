// TFramePortadaInforme: the designer's details printed on the reports' cover (designer, company,
// address, town, telephone, fax, e-mail) and the designer's logo, a picture file named
// "proyectista" with its format's extension kept in a folder the host gives. Read-only until
// Modificar, then Aceptar or Cancelar; the host adds the saving step that fits it: the program
// settings keep the details for new projects (GuardaEnConfiguracion: the configuration's record,
// the logo in the user folder), the main window's project tab keeps them in the open project
// (GuardaEnProyecto: the project's record, the logo in the working folder).
//
// A picture is taken only when it can be loaded: a chosen file that cannot be read is refused
// (string 1212) and the previous logo stays, both on screen and in the folder. The folder's old
// logo files are deleted only once the new one is known to be usable, and the new file is then
// stored as "proyectista." with its own extension.
#pragma once

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
struct Proyectista;

class TFramePortadaInforme : public QWidget {
  Q_OBJECT

public:
  explicit TFramePortadaInforme(QWidget *owner = nullptr);
  ~TFramePortadaInforme() override;

  // Keeps a copy of the record and, when a folder is given, the folder and the logo found in it;
  // shows everything and leaves edit mode.
  void MuestraProyectista(const Proyectista *proyectista,
                          const std::optional<std::filesystem::path> &carpeta);
  // The saving steps of the two hosts (run before bitbtAceptarClick). 0 saved; -1 the logo could not
  // be stored (the message has been shown; the details are saved all the same).
  int GuardaEnConfiguracion();
  int GuardaEnProyecto();

  void bitbtModifClick();
  void bitbtAceptarClick();
  void bitbtCancelarClick();
  void bitbtCambiarLogoClick();
  void bitbtBorrarLogoClick();
  void imgLogoDblClick();

  void TraduceTextos();
  void MuestraDatos();
  void RecogeDatos();
  void PonModoEdicion(bool editando);
  bool EstaEditando() const;

  const std::optional<std::filesystem::path> &ObtenCarpetaLogo() const { return carpetaLogo_; }
  const std::optional<std::filesystem::path> &ObtenFicheroLogo() const { return ficheroLogo_; }
  const std::optional<std::filesystem::path> &ObtenFicheroLogoNuevo() const { return ficheroLogoNuevo_; }
  const Proyectista *ObtenProyectista() const { return proyectista_; }
  bool HayImagenLogo() const;

  QLabel *lbProyectista = nullptr, *lbEmpresa = nullptr, *lbDireccion = nullptr, *lbLocalidad = nullptr,
         *lbTelefono = nullptr, *lbFax = nullptr, *lbMail = nullptr, *lbLogo = nullptr;
  QLineEdit *edProyectista = nullptr, *edEmpresa = nullptr, *edDireccion = nullptr, *edLocalidad = nullptr,
            *edTelefono = nullptr, *edFax = nullptr, *edMail = nullptr;
  QWidget *pnlLogotipo = nullptr;
  QLabel *imgLogo = nullptr;
  QPushButton *bitbtModif = nullptr, *bitbtAceptar = nullptr, *bitbtCancelar = nullptr,
              *bitbtCambiarLogo = nullptr, *bitbtBorrarLogo = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  // Step 3 of the saving: the folder's logo files after the edit. 0, or -1 after message 1212.
  int GuardaLogo();
  void PonImagen(const QPixmap &imagen);

  Proyectista *proyectista_ = nullptr;
  std::optional<std::filesystem::path> carpetaLogo_;
  std::optional<std::filesystem::path> ficheroLogo_;
  std::optional<std::filesystem::path> ficheroLogoNuevo_;
  QPixmap imagen_;
  bool editando_ = false;
};
