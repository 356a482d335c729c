// The plan window of products mode until the products window is built: a plan window of the base
// that draws the plan as the products window does, without products, runs, stairs or tools — the
// grid, the plan's geometry (the DXF drawing while the work area shows the template), the exits
// when signage is on, the point objects, the origin cross — and then, like every plan window,
// empties the status bar, writes the plan-name caption and takes the keyboard focus.
#pragma once

#include "planeditor/form_ven_edicion.h"

class VentanaPlanoProductos : public TFormVenEdicion {
  Q_OBJECT

public:
  explicit VentanaPlanoProductos(QWidget *propietario);

  void FormPaint() override;
  void DibujaVentana(ContextoDispositivo &dc, const RECT &cliente);
  // The window has no tool yet: no prompt, no texts of its own.
  std::string ObtenTextoEstado() const { return std::string(); }
  void TraduceTextos() { Invalida(); }
};
