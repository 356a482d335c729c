#include "platform/mensajes_pendientes.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

// Each mark still held, outermost first: the windows open when it began, the event loops then
// running, and whether it is a pump's.
struct NivelComando {
  std::vector<QPointer<QWindow>> abiertas;
  int bucles = 0;
  bool bombeo = false;
};
std::vector<NivelComando> g_nivelesComando;
int g_entradasDescartadas = 0;
// What waits for the end of the commands (TrasComandoEnCurso), in the order asked, and whether a
// turn of the event loop that runs it is already asked for.
std::vector<std::function<void()>> g_trasComando;
bool g_turnoPedido = false;

void EjecutaTrasComando();

// A turn of the event loop that runs what waits, asked once.
void PideTurno() {
  if (g_turnoPedido || g_trasComando.empty() || !QCoreApplication::instance()) return;
  g_turnoPedido = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &EjecutaTrasComando, Qt::QueuedConnection);
}

void EjecutaTrasComando() {
  g_turnoPedido = false;
  // A command started before this turn came (the posted call ran in its box's loop): its end
  // asks for another.
  if (!g_nivelesComando.empty()) return;
  std::vector<std::function<void()>> acciones;
  acciones.swap(g_trasComando);
  for (std::function<void()> &accion : acciones) accion();
}

bool EsEntradaUsuario(const QEvent &evento) {
  switch (evento.type()) {
  // Sent by the shortcut map, never by the window system: the focus window's shortcut.
  case QEvent::Shortcut: return true;
  case QEvent::ShortcutOverride:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
  case QEvent::NativeGesture: return evento.spontaneous();
  default: return false;
  }
}

// The top-level window an event goes to: the receiver's, or the focus window for receivers that
// are neither a window nor a widget (the action or shortcut a key sequence triggers).
QWindow *VentanaDe(QObject *receptor) {
  QWindow *ventana = qobject_cast<QWindow *>(receptor);
  if (!ventana && receptor->isWidgetType()) ventana = static_cast<QWidget *>(receptor)->window()->windowHandle();
  if (!ventana && !receptor->isWidgetType()) ventana = QGuiApplication::focusWindow();
  while (ventana && ventana->parent()) ventana = ventana->parent();
  return ventana;
}

bool AbiertaAlEmpezar(const QWindow *ventana) {
  for (const NivelComando &nivel : g_nivelesComando)
    for (const QPointer<QWindow> &v : nivel.abiertas)
      if (v == ventana) return true;
  return false;
}

// A window's close is the window system's too when the program asks for it (close() goes through
// it, as spontaneous as the frame's close box): the frame's close box is the one that comes from
// an event loop run since the innermost mark began, or from a pump.
bool EsCierreDelMarco(const QEvent &evento) {
  if (evento.type() != QEvent::Close || !evento.spontaneous() || g_nivelesComando.empty()) return false;
  const NivelComando &ultimo = g_nivelesComando.back();
  return ultimo.bombeo || QThread::currentThread()->loopLevel() > ultimo.bucles;
}

class FiltroComandoEnCurso : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *receptor, QEvent *evento) override {
    if (g_nivelesComando.empty() || (!EsEntradaUsuario(*evento) && !EsCierreDelMarco(*evento))) return false;
    QWindow *ventana = VentanaDe(receptor);
    if (!ventana || !AbiertaAlEmpezar(ventana)) return false;
    ++g_entradasDescartadas;
    // A close dropped is a close refused: whoever asked it (QWindow::close) learns the window stays.
    if (evento->type() == QEvent::Close) evento->ignore();
    return true;
  }
};

QPointer<FiltroComandoEnCurso> g_filtroComando;

void InstalaFiltro() {
  if (g_filtroComando) return;
  // Owned by the application: it goes with it, and the next application gets its own.
  g_filtroComando = new FiltroComandoEnCurso(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(g_filtroComando);
}

} // namespace

ComandoEnCurso::ComandoEnCurso(bool bombeo) {
  NivelComando nivel;
  nivel.bombeo = bombeo;
  nivel.bucles = QThread::currentThread()->loopLevel();
  if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    InstalaFiltro();
    for (QWindow *v : QGuiApplication::topLevelWindows())
      if (v->isVisible()) nivel.abiertas.emplace_back(v);
  }
  g_nivelesComando.push_back(std::move(nivel));
}

ComandoEnCurso::~ComandoEnCurso() {
  g_nivelesComando.pop_back();
  if (g_nivelesComando.empty()) PideTurno();
}

void TrasComandoEnCurso(std::function<void()> accion) {
  if (!accion) return;
  g_trasComando.push_back(std::move(accion));
  if (g_nivelesComando.empty()) PideTurno();
}

bool HayComandoEnCurso() { return !g_nivelesComando.empty(); }

int ObtenNumEntradasDescartadas() { return g_entradasDescartadas; }

int ProcesaMensajesPendientes() {
  if (!QCoreApplication::instance()) return 0;
  QAbstractEventDispatcher *despachador = QAbstractEventDispatcher::instance(QThread::currentThread());
  if (!despachador) return 0;
  // Bounded, so that a handler that keeps posting work cannot hold the caller for ever.
  constexpr int MAXIMO_RONDAS = 1000;
  const ComandoEnCurso bombeo(true);
  int rondas = 0;
  while (rondas < MAXIMO_RONDAS && despachador->processEvents(QEventLoop::AllEvents)) rondas++;
  return rondas;
}
