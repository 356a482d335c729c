#include "platform/progreso_operacion.h"

#include "platform/form_barra_progreso.h"
#include "platform/ventanas.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include <memory>

namespace {
std::unique_ptr<TFormBarraProgeso> g_formProgreso;
RegistroProgresoOperacion g_registroProgreso;
bool g_progresoEnCurso = false;
std::chrono::steady_clock::time_point g_inicioProgreso;
std::chrono::steady_clock::time_point g_ultimoPintadoProgreso; // when the form last painted
std::string g_textoProgreso;
RelojProgresoOperacion g_relojProgreso;
bool g_cursorProgreso = false;

std::chrono::steady_clock::time_point AhoraProgreso() { return g_relojProgreso ? g_relojProgreso() : std::chrono::steady_clock::now(); }

// The form, once the operation has lasted longer than a moment, as the operation stands; then
// painted, when it shows for the first time, when `siempre`, or when it last painted at least
// INTERVALO_PINTADO_PROGRESO ago (sooner, its widgets are left as they were painted: the next
// painting brings them up to date). Without a widget application (a command-line run) there is no
// form to show.
void MuestraFormProgreso(bool siempre = false) {
  if (!g_progresoEnCurso) return;
  const std::chrono::steady_clock::time_point ahora = AhoraProgreso();
  if (g_formProgreso) {
    if (!siempre && ahora - g_ultimoPintadoProgreso < INTERVALO_PINTADO_PROGRESO) return;
  } else {
    if (ahora - g_inicioProgreso < DEMORA_PROGRESO_OPERACION) return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
    g_formProgreso = std::make_unique<TFormBarraProgeso>();
    g_formProgreso->ProgressBar1->setRange(0, g_registroProgreso.maximo < 0 ? 0 : g_registroProgreso.maximo);
    g_formProgreso->PonPaso(1);
    CentraVentana(static_cast<QWidget *>(g_formProgreso.get()), ObtenVentanaConFoco());
    g_formProgreso->show();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    g_cursorProgreso = true;
  }
  g_formProgreso->Label1->setText(QString::fromStdString(g_textoProgreso));
  g_formProgreso->ProgressBar1->setValue(g_registroProgreso.posicion);
  g_formProgreso->Pinta();
  // From the painting's end: a first painting that waited for the window system counts from there.
  g_ultimoPintadoProgreso = AhoraProgreso();
}

// Whether the bar has just come to its end: the form shows it there at once.
bool LlegaAlFinal() {
  return g_registroProgreso.posicion == g_registroProgreso.maximo &&
         (!g_formProgreso || g_formProgreso->ProgressBar1->value() != g_registroProgreso.posicion);
}
} // namespace

void MuestraProgresoOperacion(int32_t maximo, const std::string &texto) {
  CierraProgresoOperacion();
  g_registroProgreso = {};
  g_registroProgreso.textos.push_back(texto);
  g_registroProgreso.maximo = maximo;
  g_registroProgreso.posicion = 0;
  g_textoProgreso = texto;
  g_progresoEnCurso = true;
  g_inicioProgreso = AhoraProgreso();
  MuestraFormProgreso();
}

void PonTextoProgresoOperacion(const std::string &texto) {
  if (!g_progresoEnCurso) return;
  g_textoProgreso = texto;
  g_registroProgreso.textos.push_back(texto);
  MuestraFormProgreso();
}

void AvanzaProgresoOperacion() {
  if (!g_progresoEnCurso) return;
  // As the bar steps: by one, and past its end back round from its start.
  int32_t v = g_registroProgreso.posicion + 1;
  if (v > g_registroProgreso.maximo) v -= g_registroProgreso.maximo;
  if (v >= 0 && v <= g_registroProgreso.maximo) g_registroProgreso.posicion = v;
  MuestraFormProgreso(LlegaAlFinal());
}

void PonPosicionProgresoOperacion(int32_t posicion) {
  if (!g_progresoEnCurso) return;
  // A position outside the bar's range leaves it where it was, as the bar does.
  if (posicion >= 0 && posicion <= g_registroProgreso.maximo) g_registroProgreso.posicion = posicion;
  MuestraFormProgreso(LlegaAlFinal());
}

void CierraProgresoOperacion() {
  g_progresoEnCurso = false;
  const bool mostrado = g_formProgreso != nullptr;
  g_formProgreso.reset();
  if (g_cursorProgreso) QGuiApplication::restoreOverrideCursor();
  g_cursorProgreso = false;
  // The form leaves the screen, and what it covered is painted again, before the operation goes on.
  if (mostrado) TFormBarraProgeso::AtiendeVentanas();
}

void PonRelojProgresoOperacion(RelojProgresoOperacion reloj) { g_relojProgreso = std::move(reloj); }

const RegistroProgresoOperacion &ObtenRegistroProgresoOperacion() { return g_registroProgreso; }

void *ObtenFormProgresoOperacion() { return g_formProgreso.get(); }
