// TFrameLstNormativas: the list of lighting objectives by standard alone, with its objective frame
// and the buttons Seleccionar, Nuevo and Borrar; the tick marks the standard for new projects.
// Hosted by TFormSelObjPredef, which reads the name stored by Seleccionar.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TFrameObj;
struct ObjetivoIluminacion;

class TFrameLstNormativas : public QWidget {
  Q_OBJECT

public:
  explicit TFrameLstNormativas(QWidget *padre = nullptr);
  ~TFrameLstNormativas() override;
  TFrameLstNormativas(const TFrameLstNormativas &) = delete;
  TFrameLstNormativas &operator=(const TFrameLstNormativas &) = delete;

  void PonNormativas(const char *nombre, uint8_t modo);
  // The name stored by Seleccionar; null when none.
  const char *ObtenNormativaSeleccionada() const { return seleccionada_ ? seleccionada_->c_str() : nullptr; }
  void TraduceTextos();

  void framObjbitbtModifClick();
  void framObjbitbtAceptarClick();
  void framObjbitbtCancelarClick();
  void bitbtNuevoClick();
  void bitbtBorrarClick();
  void bitbtSeleccionarClick();
  void bitbtGuardarPorDefectoClick() {}
  void chlstBxPredefinidosClickCheck(QListWidgetItem *item);

  // Told after Seleccionar stored a name (the dialog closes with OK).
  std::function<void()> alSeleccionar;

  QLabel *lbTitulo = nullptr, *lbLeyenda = nullptr;
  QListWidget *chlstBxPredefinidos = nullptr;
  TFrameObj *framObj = nullptr;
  QPushButton *bitbtSeleccionar = nullptr, *bitbtNuevo = nullptr, *bitbtBorrar = nullptr,
              *bitbtGuardarPorDefecto = nullptr;
  QWidget *shBorde = nullptr;

private:
  void Rellena(const std::string &nombre);
  void MuestraEntrada(const std::string &nombre);
  void HabilitaLista(bool habilitada);

  ObjetivoIluminacion *mostrado_ = nullptr;
  uint8_t modo_ = 0;
  uint8_t nuevo_ = 0;
  bool rellenando_ = false;
  std::optional<std::string> seleccionada_;
};
