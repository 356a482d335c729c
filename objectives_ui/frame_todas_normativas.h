// TFrameTodasNormativas: the lists of objectives by standard, lighting and signage, on two
// owner-drawn tabs. Each tab holds a check list of the entries (the ticked one is the objective
// given to new projects and is stored as the default objective of its kind), the objective frame
// that shows the selected entry (read-only until Modificar or Nuevo) and the buttons Nuevo and
// Borrar. The signage list ends with the item "Ninguna": ticked, new projects get no signage
// objective. Every change is written to the definition files at once; a file that cannot be
// written is reported and the change is kept in memory.
//
// The program settings dialog hosts it: PonObjetivos (default lighting name, 2, 2, default signage
// name or "Ninguna"); Enter and Escape of the host go to the frame's Aceptar and Cancelar handlers
// of the tab whose border (shBordeIlum, shBordeSennal) is shown.
#pragma once

#include "objectives_ui/frame_pestanas_objetivos.h"

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TFrameBaseObjetivo;
class TFrameObj;
class TFrameObjSenalizacion;
struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;

class TFrameTodasNormativas : public TFramePestanasObjetivos {
  Q_OBJECT

public:
  explicit TFrameTodasNormativas(QWidget *padre = nullptr);
  ~TFrameTodasNormativas() override;
  TFrameTodasNormativas(const TFrameTodasNormativas &) = delete;
  TFrameTodasNormativas &operator=(const TFrameTodasNormativas &) = delete;

  void PonObjetivos(const char *nombreIluminacion, uint8_t modoIluminacion, uint8_t modoSennalizacion,
                    const char *nombreSennalizacion);
  void PonNormativasIluminacion(const char *nombre, uint8_t modo);
  void PonNormativasSennalizacion(const char *nombre, uint8_t modo);
  // The name stored by a Seleccionar button (none until then).
  const std::optional<std::string> &ObtenNormativaSeleccionada() const { return seleccionada_; }
  void TraduceTextos();

  // Handlers.
  void FrameObjIlumbitbtModifClick();
  void FrameObjIlumbitbtAceptarClick();
  void FrameObjIlumbitbtCancelarClick();
  void FrameObjSennalbitbtModifClick();
  void FrameObjSennalbitbtAceptarClick();
  void FrameObjSennalbitbtCancelarClick();
  void bitbtNuevoIlumClick();
  void bitbtNuevoSennalClick();
  void bitbtBorrarIlumClick();
  void bitbtBorrarSennalClick();
  void bitbtSeleccionarIlumClick();
  void bitbtSeleccionarSennalClick();
  void chlstBxPredefinidosIlumClickCheck(QListWidgetItem *item);
  void chlstBxPredefinidosSennalClickCheck(QListWidgetItem *item);
  void chlstBxPredefinidosIlumSeleccion();
  void chlstBxPredefinidosSennalSeleccion();

  QLabel *lbLeyendaIlum = nullptr, *lbLeyendaSennal = nullptr;
  QWidget *tbShIluminacion = nullptr, *tbShSennalizacion = nullptr;
  QListWidget *chlstBxPredefinidosIlum = nullptr, *chlstBxPredefinidosSennal = nullptr;
  TFrameObj *FrameObjIlum = nullptr;
  TFrameObjSenalizacion *FrameObjSennal = nullptr;
  QPushButton *bitbtNuevoIlum = nullptr, *bitbtBorrarIlum = nullptr, *bitbtGuardarPorDefectoIlum = nullptr,
              *bitbtSeleccionarIlum = nullptr;
  QPushButton *bitbtNuevoSennal = nullptr, *bitbtBorrarSennal = nullptr,
              *bitbtGuardarPorDefectoSennal = nullptr, *bitbtSeleccionarSennal = nullptr;

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  void RellenaListaIluminacion(const std::string &nombre);
  void RellenaListaSennalizacion(const std::string &nombre);
  void MuestraEntradaIluminacion(const std::string &nombre);
  void MuestraEntradaSennalizacion(const std::string &nombre);
  void HabilitaLista(bool iluminacion, bool habilitada);
  // The tab's frame and list (lighting or signage).
  TFrameBaseObjetivo *MarcoDe(bool iluminacion) const;
  QListWidget *ListaDe(bool iluminacion) const;
  void RellenaLista(bool iluminacion, const std::string &nombre);
  void MuestraEntrada(bool iluminacion, const std::string &nombre);
  // What the frames' Modificar, Aceptar and Cancelar and the lists' selection do on either tab.
  void Modifica(bool iluminacion);
  void Acepta(bool iluminacion);
  void Cancela(bool iluminacion);
  void Selecciona(bool iluminacion);
  void MuestraSeleccion(bool iluminacion);
  void Borra(bool iluminacion);
  void Marca(bool iluminacion, QListWidgetItem *item);

  ObjetivoIluminacion *mostradoIlum_ = nullptr;
  ObjetivoSennalizacion *mostradoSennal_ = nullptr; // null for the "Ninguna" item
  uint8_t modoIlum_ = 2;
  uint8_t modoSennal_ = 2;
  uint8_t nuevo_ = 0;
  bool rellenando_ = false;
  std::optional<std::string> seleccionada_;
};
