// TFormProdPresel: the modal window with the products grid on its own: browsing and managing the
// project's product list, and choosing a reference (placement palette, product and run editors,
// stair editor), which the opener reads with ObtenReferencia / ObtenCodigos after result 1. Enter,
// Escape and Cerrar close with result 2. While it exists it is FormProdPresel. Main thread only.
#pragma once

#include <QDialog>

class QPushButton;
class TFrameProdPresel;

class TFormProdPresel : public QDialog {
  Q_OBJECT

public:
  TFormProdPresel(QWidget *propietario, bool filtrar, bool luminarias, bool balizas, bool soloUbicables,
                  const char *idPlano, bool coberturaPlano);
  ~TFormProdPresel() override;

  void TraduceTextos();
  const char *ObtenReferencia() const;
  const char *ObtenCodigos() const;

  void FrameProdPresel1bitbtUbicarClick();
  void FrameProdPresel1dbgProductosDblClick();
  void bitbtCerrarClick();
  void bitbtExportarPresuClick();

  TFrameProdPresel *FrameProdPresel1 = nullptr;
  QPushButton *bitbtExportarPresu = nullptr, *bitbtCerrar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;
  void keyReleaseEvent(QKeyEvent *evento) override;
  void reject() override;
  // Closing the window closes the coverage distances dialog that follows its grid.
  void done(int resultado) override;

private:
  void CierraSinEleccion();
};

// The open products list window, or null.
extern TFormProdPresel *FormProdPresel;
