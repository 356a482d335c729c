// The areas window's vertex editing of one element (states 17 and 18): picking a vertex within
// 2 pixels, deleting it, and ending the edit with the re-origin rule. The element is the plan's;
// the window only borrows it and its vertices while the edit lasts.
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"
#include "core/vista_plano.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"

#include <QApplication>

#include <cstdlib>

void TFormVenRecintos::IniciaEdicionRecinto(Recinto *recinto) {
  // Its vertices are edited one by one in a point list: a drawing element is given one first, and
  // is not edited when memory is short for it.
  if (recinto && !DaListaDePuntos(recinto)) recinto = nullptr;
  recintoEdicion_ = recinto;
  if (!recinto) return;
  estado_ = EstadoVenRecintos::EdicionVertices;
  tipoElemento_ = recinto->tipo;
  Invalida();
}

void TFormVenRecintos::TerminaEdicionRecinto() {
  if (recintoEdicion_) {
    const int16_t tipo = recintoEdicion_->tipo;
    if (tipo == RECINTO_AREA) AplicaReglaOrigen();
    if (tipo != RECINTO_RECORRIDO) {
      InvalidaRejilla(ObtenRejillaCalculo(1));
      InvalidaRejilla(ObtenRejillaCalculo(2));
    }
  }
  recintoEdicion_ = nullptr;
  QuitaSeleccionVerticeRecinto();
  (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  BorraBarraEstadoEditor();
  setCursor(Qt::CrossCursor);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  estado_ = EstadoVenRecintos::Reposo;
  Invalida();
}

void TFormVenRecintos::QuitaSeleccionVerticeRecinto() {
  vertice_ = verticeSiguiente_ = verticeAnterior_ = nullptr;
}

Punto *TFormVenRecintos::SeleccionaVerticeRecinto(POINT q) {
  QuitaSeleccionVerticeRecinto();
  if (!recintoEdicion_ || !recintoEdicion_->puntos) return nullptr;
  const Plano *plano = ObtenPlanoActual();
  Punto *anterior = nullptr;
  Punto *primero = nullptr, *ultimo = nullptr;
  for (Punto *p : Elementos<Punto>(recintoEdicion_->puntos)) {
    if (!primero) primero = p;
    ultimo = p;
    if (vertice_ && !verticeSiguiente_) verticeSiguiente_ = p;
    if (!vertice_) {
      const int32_t px = PasaXPlanoAPantalla(plano, p->x), py = PasaYPlanoAPantalla(plano, p->y);
      if (std::abs(px - q.x) < 3 && std::abs(py - q.y) < 3) {
        vertice_ = p;
        verticeAnterior_ = anterior;
      }
    }
    anterior = p;
  }
  if (!vertice_) return nullptr;
  if (recintoEdicion_->cerrado) {
    if (!verticeSiguiente_ && primero != vertice_) verticeSiguiente_ = primero;
    if (!verticeAnterior_ && ultimo != vertice_) verticeAnterior_ = ultimo;
  }
  return vertice_;
}

bool TFormVenRecintos::BorraVerticeRecinto() {
  if (!recintoEdicion_ || !vertice_) return false;
  Plano *plano = ObtenPlanoActual();
  Recinto *recinto = recintoEdicion_;
  if (QuitaPuntoRecinto(plano, recinto, vertice_) != 1) return false;
  QuitaSeleccionVerticeRecinto();
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)MarcaPlanoModificado(); // the recovery copy's failure does not undo the change
  if (recinto->numPuntos < 2) {
    // Taken out of the plan: the edit ends here, over no element, and the element is freed.
    (void)DeseleccionaRecinto(recinto);
    recintoEdicion_ = nullptr;
    const bool area = recinto->tipo == RECINTO_AREA;
    LiberaRecinto(recinto);
    if (area) AplicaReglaOrigen();
    TerminaEdicionRecinto();
    return true;
  }
  (void)CalculaIluminanciaPuntos(); // points that cannot be calculated keep -1
  Invalida();
  return true;
}
