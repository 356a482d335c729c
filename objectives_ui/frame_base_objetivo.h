// TFrameBaseObjetivo: what the lighting and the signage objective frames (TFrameObj,
// TFrameObjSenalizacion) have in common: the standards combo and the name field, the edit buttons
// (bitbtModif, bitbtAceptar, bitbtCancelar, bitbtDefecto, bitbtPredefinidos) with the handlers a
// host may put in place of the frame's own, the buttons of the editing and read-only states, the
// frame's mode, the outcome of the last value and name checks, the hint shown while the objective
// differs from the standard of its name, and the order in which values are checked and read.
// Each frame keeps its objective copies, its fields and what it does with them.
//
// A frame builds its widgets in its own constructor, calling CreaNormativaYNombre,
// CreaBotonesEdicion and ColocaGrupoYBotones where its widgets stand in the focus order.
#pragma once

#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/valores_objetivos.h"

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

class TFrameBaseObjetivo : public QWidget {
public:
  explicit TFrameBaseObjetivo(QWidget *padre);
  TFrameBaseObjetivo(const TFrameBaseObjetivo &) = delete;
  TFrameBaseObjetivo &operator=(const TFrameBaseObjetivo &) = delete;

  virtual void PonModoEdicion(bool editando) = 0;
  // True while the editing state is shown (Aceptar visible).
  bool EstaEditando() const;
  // 0, or -1 after a refused value (its message shown, the focus on the field).
  [[nodiscard]] virtual int CompruebaValores() = 0;
  // The check, then the name (from the combo while it is shown, else from the name field) and the
  // controls read into the working copy: 0, or -1 (also without a working copy).
  [[nodiscard]] int LeeValores();
  // The working copy's name: refused when empty, or in mode 2 when it is "Ninguna" on an
  // objective that differs from the placeholder (string 1429). Stores and returns the outcome.
  bool CompruebaNombre();
  // False only when the standard of that name differs from the working copy.
  virtual bool CoincideConNormativa(const std::string &nombre) const = 0;
  // The colour an item of the standards combo is drawn in: white when focused; red when it
  // carries the working copy's name and differs from it; black otherwise.
  QColor ColorItemNormativa(int indice, bool enfocado) const;

  // Save operations: 0 stored, -1 refused (still editing).
  [[nodiscard]] virtual int GuardaObjetivoProyecto() = 0;
  [[nodiscard]] virtual int GuardaObjetivoPlano() = 0;
  [[nodiscard]] virtual int GuardaObjetivoDefecto() = 0;
  [[nodiscard]] virtual int GuardaObjetivoLista() = 0;
  // The save operation of the frame's mode: plan, project or new projects.
  [[nodiscard]] int GuardaObjetivoModo();

  bool SonValoresCorrectos() const { return valoresCorrectos_ != 0; }
  bool EsNombreCorrecto() const { return nombreCorrecto_ != 0; }
  void AnulaNombreCorrecto() { nombreCorrecto_ = 0; }
  uint8_t ObtenModo() const { return modo_; }
  void PonModo(uint8_t modo) { modo_ = modo; }
  // The hint that the frame shows (while the standard's values differ; else empty).
  QString ObtenHintNormativa() const { return hintNormativa_; }
  bool HayHintNormativa() const { return !hintNormativa_.isEmpty(); }
  // The working copy's name (empty when it has none); no value while there is no working copy.
  virtual std::optional<std::string> NombreEditado() const = 0;

  // Handlers.
  void bitbtModifClick();
  void bitbtAceptarClick();
  virtual void bitbtCancelarClick() = 0;
  virtual void bitbtDefectoClick() = 0;
  virtual void cbNormativasChange() = 0;

  // While set, Modificar, Aceptar and Cancelar run these instead of the frame's own handlers.
  std::function<void()> alPulsarModificar, alPulsarAceptar, alPulsarCancelar;

  QLabel *lbNormativa = nullptr, *lbNombre = nullptr;
  QComboBox *cbNormativas = nullptr;
  QLineEdit *edNombre = nullptr;
  QPushButton *bitbtModif = nullptr, *bitbtAceptar = nullptr, *bitbtCancelar = nullptr,
              *bitbtDefecto = nullptr, *bitbtPredefinidos = nullptr;

protected:
  // The standards combo (its items drawn in ColorItemNormativa's colours), the name field and
  // their labels, inside the group.
  void CreaNormativaYNombre(QWidget *grupo);
  // The five buttons, none of them a default button.
  void CreaBotonesEdicion();
  // The group's grid, with the frames' margins and spacing.
  static QGridLayout *CreaRejillaGrupo(QGroupBox *grupo);
  // The group above the row of buttons (the default values and the predefined objectives on the
  // left, Modificar, Aceptar and Cancelar on the right), Aceptar, Cancelar and the predefined
  // objectives hidden, and the buttons and the combo connected to their handlers.
  void ColocaGrupoYBotones(QGroupBox *grupo);
  void TraduceTextosBotones();
  // Editing: Aceptar and Cancelar shown, the default values and the predefined objectives usable;
  // read-only: Modificar shown instead.
  void MuestraBotonesEdicion(bool editando);
  // The closed combo shows its selected item in that item's colour.
  void ActualizaColorCombo();
  // The combo's item of that name selected (none for a null name), and the hint (string
  // `cadenaAviso`, with the name and the plan's or the project's name) when `difiere`; then
  // the combo's colour.
  void SeleccionaNormativa(const std::string *nombre, bool difiere, int cadenaAviso);
  // Each field's text with ',' as '.', then the field's refusal: the number of the string that
  // refuses its text, or 0. The first refusal is shown and the field focused: -1.
  using RechazoCampo = std::function<int(QLineEdit *campo, const std::string &texto)>;
  [[nodiscard]] int CompruebaCampos(const std::vector<QLineEdit *> &campos, const RechazoCampo &rechazo);
  void MuestraAvisoOrbel(const std::string &texto);

  // True when the working copy's values are those of the placeholder "Ninguna".
  virtual bool EditadoEsNinguno() const = 0;
  // The checked controls and the name read into the working copy, which exists.
  virtual void LeeCampos(const std::string &nombre) = 0;

  uint8_t modo_ = MODO_OBJETIVO_PLANO;
  uint8_t valoresCorrectos_ = 1;
  uint8_t nombreCorrecto_ = 1;
  QString hintNormativa_;
};

// A number field of a frame and the objective's value it shows, with that many decimals.
template <class Frame, class Objetivo>
struct CampoValorObjetivo {
  QLineEdit *Frame::*campo;
  double Objetivo::*valor;
  int decimales;
};

// Each field of the table shows its value ("" for -1.0).
template <class Campos, class Frame, class Objetivo>
void MuestraCamposValor(const Campos &campos, const Frame &f, const Objetivo &objetivo) {
  for (const auto &c : campos) PonTextoCampo(f.*c.campo, TextoValor(objetivo.*c.valor, c.decimales));
}

// Each value of the table read from its field (-1.0 for an empty one).
template <class Campos, class Frame, class Objetivo>
void LeeCamposValor(const Campos &campos, const Frame &f, Objetivo &objetivo) {
  for (const auto &c : campos) objetivo.*c.valor = LeeTextoValor((f.*c.campo)->text().toStdString());
}
