// The catalogue availability dialogs that the catalogue link shows when the project and the
// installed catalogues do not match:
// - TFormElegirCatalogo: pick another installed catalogue for the project (modal result 1 Aceptar,
//   2 Cancelar); the combo lists the installed catalogues from the last to the first.
// - TFormCatalogoNoDisponible: no catalogue program can be used; a link to the maker's download
//   page in the user's language.
// - TFormRefDescatalogadas: the project holds references of other catalogues; delete those not
//   placed (result 1) or ignore them (result 5).
// Each shows modally through Ejecuta, which tests answer with a hook instead of the user.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
struct Lista;

enum : int {
  mrIgnorarCatalogo = 5
};

class TFormElegirCatalogo : public QDialog {
  Q_OBJECT

public:
  // Without a text, string 1271 with the working catalogue's description.
  explicit TFormElegirCatalogo(QWidget *propietario, std::optional<std::string> mensaje = std::nullopt);
  ~TFormElegirCatalogo() override;

  Q_INVOKABLE void TraduceTextos();
  // Rebuilds the list of installed catalogues and the combo (also run when shown).
  void RellenaCatalogos();
  // The name of the catalogue selected in the combo; null when none (or "No disponible").
  const char *ObtenCatalogoElegido();
  int Ejecuta();

  void bitbtAceptarClick();
  void bitbtCancelarClick();

  QLabel *lbTexto = nullptr, *lbTitulo = nullptr;
  QComboBox *cbCatalogos = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;

private:
  std::optional<std::string> elegido_;
  Lista *catalogos_ = nullptr;
};

class TFormCatalogoNoDisponible : public QDialog {
  Q_OBJECT

public:
  explicit TFormCatalogoNoDisponible(QWidget *propietario);
  int Ejecuta();
  void bitbtCerrarClick();
  // Opens the download page in the language of the user INI (IDIOMA of section QORVE).
  void lbWebClick();

  QLabel *lbMensaje = nullptr, *lbWeb = nullptr, *Image1 = nullptr;
  QPushButton *bitbtCerrar = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;
};

class TFormRefDescatalogadas : public QDialog {
  Q_OBJECT

public:
  explicit TFormRefDescatalogadas(QWidget *propietario);
  int Ejecuta();
  void btBorrarClick();
  void btIgnorarClick();

  QLabel *lbTexto = nullptr;
  QPushButton *btBorrar = nullptr, *btIgnorar = nullptr;
};

// The host of the maker's download site, and the page address for a language code of the user INI
// (mapped, ignoring case, to ES, EN, FR, IT, PT or DE; anything else to EN).
extern const char *const kSitioDescargaCatalogo;
std::string DireccionDescargaCatalogo(const std::string &idioma);

// Installs these dialogs as the catalogue link's and the catalogue message window's actions.
void InstalaDialogosCatalogo();

// Test hook: answers every dialog of this file (the return value is the modal result).
using GanchoDialogoCatalogo = std::function<int(QDialog &)>;
void PonGanchoDialogoCatalogo(GanchoDialogoCatalogo gancho);
