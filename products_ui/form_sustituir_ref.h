// TFormSustituirRef: the modal dialog of "Sustituir por...": the reference to replace above a
// products grid that lists only references of the same kind (marker lights; luminaires and marker
// lights; place-only items); the user picks the replacement and accepts. The substitution itself
// is the products window's (SustituyeReferencia). While it exists it is FormSustituirRef.
// Main thread only.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class TFrameProdPresel;

// Replaces one reference by another in the current plan (enPlano) or in every plan of the project
// (units held unplaced of a reference that is not luminous move to the new one): 0 done, else a
// failure. It runs the function the products window installs; without one it fails.
using FuncionSustitucionReferencia =
    std::function<int(bool enPlano, const char *codigosViejos, const char *nombreViejo,
                      const char *codigosNuevos, const char *nombreNuevo)>;
void PonSustitucionReferencia(FuncionSustitucionReferencia funcion);
int SustituyeReferencia(bool enPlano, const char *codigosViejos, const char *nombreViejo,
                        const char *codigosNuevos, const char *nombreNuevo);

// Same reference: both with codes equal (any letter case), or neither with codes and the names
// equal (any letter case).
bool EsMismaReferencia(const char *codigosA, const char *nombreA, const char *codigosB, const char *nombreB);

class TFormSustituirRef : public QDialog {
  Q_OBJECT

public:
  TFormSustituirRef(QWidget *propietario, const char *idPlano, const char *codigos, const char *nombre,
                    bool coberturaPlano);
  ~TFormSustituirRef() override;

  void TraduceTextos();
  const char *ObtenReferenciaASustituir() const { return nombreViejo_ ? nombreViejo_->c_str() : nullptr; }
  const char *ObtenCodigosASustituir() const { return codigosViejos_ ? codigosViejos_->c_str() : nullptr; }
  const char *ObtenReferenciaNueva() const { return nombreNuevo_ ? nombreNuevo_->c_str() : nullptr; }
  const char *ObtenCodigosNuevos() const { return codigosNuevos_ ? codigosNuevos_->c_str() : nullptr; }

  void bitbtAceptarClick();
  void bitbtCancelarClick();

  QFrame *pnlTitRef = nullptr;
  QLabel *lbTitRef = nullptr, *lbRefASustituir = nullptr;
  TFrameProdPresel *FrameProdPresel1 = nullptr;
  QPushButton *bitbtAceptar = nullptr, *bitbtCancelar = nullptr;

protected:
  void showEvent(QShowEvent *evento) override;

private:
  std::optional<std::string> nombreViejo_, codigosViejos_, nombreNuevo_, codigosNuevos_;
  std::string idPlano_;
};

extern TFormSustituirRef *FormSustituirRef;
