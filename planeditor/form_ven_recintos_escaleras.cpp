// The areas window's stair drawing tool: the contour of side 1 clicked vertex by vertex (states 22
// and 23, the right button taking the last vertex back), then the width (state 24), which builds
// side 2 and the sections and puts the stair into the plan with the plan's ceiling height and a
// step every 0.3 m of its flights. The feedback is part of the window's painting: each step repaints.
#include "calculation/iluminancia_puntos.h"
#include "core/colores_editor.h"
#include "core/texto_nombrado.h"
#include "core/comprobar_valores.h"
#include "core/geometria.h"
#include "core/primitivas_rop.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "database/modulo_datos_oledb.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/herramientas_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"

#include <QCursor>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kHuellaPorDefecto = 0.3; // metres of flight per step of a new stair

} // namespace

void TFormVenRecintos::IniciaCreacionEscalera() {
  DeseleccionaTodo();
  PonEstado(EstadoVenRecintos::EscaleraPrimerVertice);
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::AnnadeVerticeEscalera(int32_t x, int32_t y) {
  const Punto p = PuntoPlano(x, y);
  if (estado_ == EstadoVenRecintos::EscaleraPrimerVertice) {
    if (!CreaEscaleraActual()) return;
    midiendo_ = true;
    OcultaPista();
  }
  if (AnnadePuntoEscaleraActual(p, 1) != PUNTO_ESCALERA_OK) {
    // Out of memory: the stair being drawn goes, as a cancelled one would.
    BorraEscaleraActual();
    ReiniciaHerramienta();
    Invalida();
    return;
  }
  primerPixel_ = segundoPixel_ = POINT{x, y};
  primerPunto_ = segundoPunto_ = p;
  estado_ = EstadoVenRecintos::EscaleraSiguientes;
  ActualizaPaleta();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
}

void TFormVenRecintos::QuitaVerticeEscalera(int32_t x, int32_t y) {
  Punto ultimo{};
  const int32_t quedan = QuitaUltimoVerticeEscaleraActual(&ultimo);
  if (quedan <= 0) {
    BorraEscaleraActual();
    estado_ = EstadoVenRecintos::EscaleraPrimerVertice;
    midiendo_ = false;
    BorraBarraEstadoEditor();
    PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
    OcultaPista();
  } else {
    primerPunto_ = ultimo;
    segundoPunto_ = PuntoPlano(x, y);
    segundoPixel_ = POINT{x, y};
  }
  Invalida();
}

void TFormVenRecintos::TerminaContornoEscalera() {
  if (NumVerticesEscalera(ObtenEscaleraActual()) >= 2) {
    IniciaAnchoEscalera();
    return;
  }
  (void)MuestraCajaMensaje(this, TextoNombrado("ESC_MINIMO_VERTICES", "No ha marcado un mínimo de 2 vértices.\nNo se creará la Escalera."), "ORBEL",
                           MB_OK | MB_ICONEXCLAMATION); // OK only
  BorraEscaleraActual();
  ReiniciaHerramienta();
  ActualizaPaleta();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
  setFocus(Qt::OtherFocusReason);
}

void TFormVenRecintos::IniciaAnchoEscalera() {
  estado_ = EstadoVenRecintos::EscaleraAncho;
  midiendo_ = false;
  OcultaPista();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  ActualizaPaleta();
  Invalida();
}

void TFormVenRecintos::TerminaAnchoEscalera(int32_t x, int32_t y) {
  Escalera *e = ObtenEscaleraActual();
  Plano *plano = ObtenPlanoActual();
  std::vector<ApoyoFueraDeContorno> avisos;
  const bool construida = e && GeneraSegundoLadoEscalera(e, PuntoPlano(x, y)) == SEGUNDO_LADO_OK &&
                          RehaceTramosEscalera(e, &avisos) == REHACE_TRAMOS_OK;
  for (const ApoyoFueraDeContorno &a : avisos)
    (void)MuestraCajaMensaje(this, TextoApoyoFueraDeContorno(a), "ORBEL",
                             MB_OK | MB_ICONEXCLAMATION); // OK only
  if (!construida) {
    // A width of nothing (the click on the line of the last segment) builds no stair.
    (void)MuestraCajaMensaje(this, TextoNombrado("ESC_NO_SE_CREARA", "No se creará la Escalera."), "ORBEL",
                             MB_OK | MB_ICONEXCLAMATION); // OK only
    BorraEscaleraActual();
    ReiniciaHerramienta();
    ActualizaPaleta();
    Invalida();
    return;
  }
  const double altura = plano->alturaTecho;
  const double longitud = LongitudTramosEscalera(e);
  const auto peldannos = static_cast<int32_t>(RedondeaEntero(longitud / kHuellaPorDefecto));
  e->huella = peldannos > 0 ? longitud / peldannos : 0.0;
  e->contrahuella = peldannos > 0 ? altura / peldannos : 0.0;
  PonDesnivelYPeldanosEscalera(e, altura, peldannos);
  // The stair goes into the plan as drawn (the stair editor, when the user opens it, edits it there).
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  OlvidaEscaleraActual();
  if (!plano->escaleras || AnnadeEscalera(plano->escaleras, e) != LISTA_OK) {
    LiberaEscalera(e);
    ReiniciaHerramienta();
    Invalida();
    return;
  }
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
  InvalidaRejillas();
  (void)CalculaIluminanciaPuntos(); // a point without its photometry keeps its old value
  ReiniciaHerramienta();
  (void)CambiaSeleccionEscalera(e); // the new stair alone
  // The stair editor opens on it: accepted, the edited stair takes its place (selected, the stair
  // as drawn freed); cancelled, it stays as drawn.
  (void)EditaDatosEscalera(e, this);
  ActualizaPaleta();
  BorraBarraEstadoEditor();
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
  setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- duplicating, editing, turning

void TFormVenRecintos::IniciaDuplicacionEscalera() {
  if (estado_ != EstadoVenRecintos::Reposo || CuentaEscalerasSeleccionadas() != 1) return;
  Escalera *e = static_cast<Escalera *>(ListaObtenPrimero(ObtenListaEscalerasSeleccionadas()));
  std::vector<POINT> &contorno = ContornoArrastre();
  (void)ContornoEscaleraPixeles(e, contorno); // a selected stair is never null
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  TomaPrimerPunto(cursor.x(), cursor.y());
  for (POINT &q : contorno) q = POINT{q.x + 20, q.y - 20};
  estado_ = EstadoVenRecintos::DuplicarEscalera;
  PonEscaleraDuplicando(e);
  setCursor(Qt::DragCopyCursor);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  ActualizaPaleta();
  Captura(true);
  Invalida();
}

void TFormVenRecintos::ColocaCopiaEscalera(int32_t x, int32_t y) {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  const Escalera *original =
      seleccion ? static_cast<const Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
  Escalera *copia = CopiaEscalera(original);
  Captura(false);
  setCursor(Qt::CrossCursor);
  Plano *plano = ObtenPlanoActual();
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  if (!copia || !plano->escaleras || AnnadeEscalera(plano->escaleras, copia) != LISTA_OK) {
    LiberaEscalera(copia);
    ContornoArrastre().clear();
    ReiniciaHerramienta();
    Invalida();
    return;
  }
  const Punto destino = PuntoPlano(x + 20, y - 20);
  (void)DesplazaEscalera(copia, destino.x - primerPunto_.x, destino.y - primerPunto_.y); // never null here
  if (const BaseEscalera *b = copia->balizas; b && ModuloDatosOLEDB)
    // A counter the database could not change is set right when the project's counters are
    // recounted; the copy stays.
    (void)ModuloDatosOLEDB->SumaUtilizados(b->codigo ? b->codigo->c_str() : nullptr,
                                           b->referencia ? b->referencia->c_str() : nullptr, b->numBalizas);
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
  InvalidaRejillas();
  (void)CalculaIluminanciaPuntos(); // a point without its photometry keeps its old value
  ContornoArrastre().clear();
  ReiniciaHerramienta();
  (void)CambiaSeleccionEscalera(copia);
  Invalida();
}

void TFormVenRecintos::IniciaEdicionGeometriaEscalera() {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
  if (!e) return;
  PonEscaleraActual(e);
  estado_ = EstadoVenRecintos::EdicionEscalera;
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
}

void TFormVenRecintos::SueltaVerticeEscalera(int32_t x, int32_t y) {
  const Punto p = PuntoPlano(x, y);
  MueveVerticeSeleccionado(p.x, p.y);
  estado_ = EstadoVenRecintos::EdicionEscalera;
  Invalida();
}

void TFormVenRecintos::TerminaEdicionEscalera() {
  Escalera *e = ObtenEscaleraActual();
  if (e) {
    std::vector<ApoyoFueraDeContorno> avisos;
    (void)RehaceTramosEscalera(e, &avisos); // an edited stair has its two sides
    for (const ApoyoFueraDeContorno &a : avisos)
      (void)MuestraCajaMensaje(this, TextoApoyoFueraDeContorno(a), "ORBEL",
                               MB_OK | MB_ICONEXCLAMATION); // OK only
    PonDesnivelYPeldanosEscalera(e, e->altura, e->peldannos);
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    InvalidaRejillas();
  }
  ReiniciaHerramienta();
  OlvidaEscaleraActual();
  if (e && CuentaEscalerasSeleccionadas() == 0) (void)CambiaSeleccionEscalera(e);
  Invalida();
}

void TFormVenRecintos::IniciaOrientacionEscalera() {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
  if (!e || ObtenEscaleraActual()) return;
  QuitaSeleccionVertice();
  PonEscaleraOrientando(e);
  estado_ = EstadoVenRecintos::OrientacionEscaleraBase;
  setCursor(Qt::SizeAllCursor);
  PonTextoBarraEstadoEditor(ObtenTextoEstado(), 5);
  Invalida();
}

void TFormVenRecintos::GiraEscaleraHasta(int32_t x, int32_t y) {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr;
  const Punto p = PuntoPlano(x, y);
  if (e) {
    const double giro = AnguloDireccion(&primerPunto_, &p) - AnguloDireccion(&primerPunto_, &segundoPunto_);
    GiraEscalera(e, giro, primerPunto_.x, primerPunto_.y);
  }
  segundoPunto_ = p;
  segundoPixel_ = POINT{x, y};
}

void TFormVenRecintos::DibujaGiroEscalera(ContextoDispositivo &dc) {
  const Plano *plano = ObtenPlanoActual();
  const POINT base{PasaXPlanoAPantalla(plano, primerPunto_.x), PasaYPlanoAPantalla(plano, primerPunto_.y)};
  DibujaLineaROP(dc, base.x, base.y, base.x + 100, base.y, ColorBlanco, R2_XORPEN);
  const double a = AnguloDireccion(&primerPunto_, &segundoPunto_);
  if (a == 0.0) return;
  DibujaLineaROP(dc, base.x, base.y, base.x + static_cast<int32_t>(100 * std::cos(a)),
                 base.y - static_cast<int32_t>(100 * std::sin(a)), ColorBlanco, R2_XORPEN);
  const double r = (PasaXPantallaAPlano(plano, 100) - PasaXPantallaAPlano(plano, 0)) / 3.0;
  const Punto desde{primerPunto_.x + r, primerPunto_.y};
  const Punto hasta{primerPunto_.x + r * std::cos(a), primerPunto_.y + r * std::sin(a)};
  std::unique_ptr<Punto, decltype(&std::free)> arco(PuntosArco(&desde, &hasta, &primerPunto_, 20),
                                                    &std::free);
  if (!arco) return;
  std::vector<POINT> pixeles;
  for (int i = 0; i < 20; ++i)
    pixeles.push_back(
        POINT{PasaXPlanoAPantalla(plano, arco.get()[i].x), PasaYPlanoAPantalla(plano, arco.get()[i].y)});
  DibujaPolilineaROP(dc, static_cast<int>(pixeles.size()), pixeles.data(), ColorBlanco, R2_XORPEN);
  const POINT fin = pixeles.back();
  const POINT punta[3] = {
      {fin.x + static_cast<int32_t>(12 * std::cos(a - PI / 4)),
       fin.y - static_cast<int32_t>(12 * std::sin(a - PI / 4))},
      fin,
      {fin.x + static_cast<int32_t>(12 * std::cos(a - 3 * PI / 4)),
       fin.y - static_cast<int32_t>(12 * std::sin(a - 3 * PI / 4))},
  };
  DibujaPolilineaROP(dc, 3, punta, ColorBlanco, R2_XORPEN);
}

// ---------------------------------------------------------------- stair menus

void TFormVenRecintos::menuEscaleraEditarDatosClick() {
  Lista *seleccion = ObtenListaEscalerasSeleccionadas();
  if (Escalera *e = seleccion ? static_cast<Escalera *>(ListaObtenPrimero(seleccion)) : nullptr)
    (void)EditaDatosEscalera(e, this); // accepted or not, the window shows what the plan holds
  Invalida();
}

void TFormVenRecintos::menuEscaleraBorrarClick() {
  // The deletion marks the plan and invalidates the grids itself.
  (void)BorraEscalerasSeleccionadas(); // the count is of no use here
  Invalida();
}

void TFormVenRecintos::menuEscaleraEdiAnadirPuntoClick() {
  if (InsertaVerticeEscalera(PuntoPlano(puntoMenu_.x, puntoMenu_.y)) != 0)
    (void)MuestraCajaMensaje(this, TextoCadena(38), TextoCadena(26), MB_OK | MB_ICONEXCLAMATION); // OK only
  Invalida();
}

void TFormVenRecintos::menuEscaleraEdiBorrarPtoClick() {
  const int r = BorraVerticeSeleccionado();
  if (r == BORRA_VERTICE_ESCALERA) {
    // The whole stair went with its last pair.
    (void)MarcaPlanoModificado(); // the plan in memory is what counts
    InvalidaRejillas();
    TerminaEdicionEscalera();
    return;
  }
  Invalida();
}
