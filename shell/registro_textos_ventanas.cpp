#include "shell/registro_textos_ventanas.h"

#include "core/protege_manejador.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

// A text as the user reads it: accelerator marks removed ("&&" is a plain "&"), rich text as its
// plain text.
QString TextoLeido(const QString &texto) {
  QString t = texto;
  if (Qt::mightBeRichText(t)) t = QTextDocumentFragment::fromHtml(t).toPlainText();
  QString r;
  r.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == u'&') {
      if (i + 1 < t.size() && t[i + 1] == u'&') r += u'&', ++i;
      continue;
    }
    r += t[i];
  }
  return r;
}

// The texts of a menu and of its submenus; `profundidad` keeps a menu that holds itself finite.
void AnnadeMenu(const QMenu *menu, std::vector<QString> &textos, int profundidad = 0) {
  if (!menu || profundidad > 8) return;
  textos.push_back(menu->title());
  for (const QAction *a : menu->actions()) {
    textos.push_back(a->text());
    AnnadeMenu(a->menu(), textos, profundidad + 1);
  }
}

// The texts of one widget that a user reads.
std::vector<QString> TextosWidget(QWidget *w) {
  std::vector<QString> r;
  if (auto *l = qobject_cast<QLabel *>(w)) r.push_back(l->text());
  if (auto *b = qobject_cast<QAbstractButton *>(w)) r.push_back(b->text());
  if (auto *g = qobject_cast<QGroupBox *>(w)) r.push_back(g->title());
  if (auto *t = qobject_cast<QTabBar *>(w))
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i)) r.push_back(t->tabText(i));
  if (auto *c = qobject_cast<QComboBox *>(w))
    for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i));
  if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
    for (int i = 0; i < h->count(); ++i)
      if (!h->isSectionHidden(i))
        r.push_back(h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString());
  if (auto *m = qobject_cast<QMenu *>(w)) r.push_back(m->title());
  for (const QAction *a : w->actions()) {
    r.push_back(a->text());
    r.push_back(a->toolTip());
    AnnadeMenu(a->menu(), r);
  }
  r.push_back(w->toolTip());
  return r;
}

// What names a window in the record: its title, a menu's own title, else the title of the window
// it belongs to.
QString TituloVentana(QWidget *ventana) {
  if (!ventana->windowTitle().isEmpty()) return ventana->windowTitle();
  if (auto *m = qobject_cast<QMenu *>(ventana); m && !m->title().isEmpty()) return TextoLeido(m->title());
  for (QWidget *p = ventana->parentWidget(); p; p = p->parentWidget())
    if (!p->window()->windowTitle().isEmpty()) return p->window()->windowTitle();
  return {};
}

} // namespace

RegistroTextosVentanas::RegistroTextosVentanas(std::string ruta, QObject *padre)
    : QObject(padre), ruta_(std::move(ruta)) {}

std::vector<std::string> RegistroTextosVentanas::LineasVentana(QWidget *ventana) {
  std::vector<std::string> lineas;
  if (!ventana) return lineas;
  const QString titulo = TituloVentana(ventana);
  std::vector<QString> textos{ventana->windowTitle()};
  std::vector<QWidget *> widgets{ventana};
  for (QWidget *w : ventana->findChildren<QWidget *>())
    // Only what shows in this window: the windows it owns are written when they are shown.
    if (w->window() == ventana && w->isVisibleTo(ventana)) widgets.push_back(w);
  for (QWidget *w : widgets)
    for (const QString &t : TextosWidget(w)) textos.push_back(t);
  for (const QString &texto : textos) {
    const QString leido = TextoLeido(texto);
    for (QString linea : leido.split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]")))) {
      linea = linea.trimmed();
      if (!linea.isEmpty()) lineas.push_back((titulo + u'\t' + linea).toStdString());
    }
  }
  return lineas;
}

bool RegistroTextosVentanas::eventFilter(QObject *objeto, QEvent *evento) {
  if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
  (void)ProtegeManejador(nullptr, [&] {
    QWidget *ventana = static_cast<QWidget *>(objeto)->window();
    for (const QPointer<QWidget> &p : pendientes_)
      if (p == ventana) return;
    pendientes_.emplace_back(ventana);
    if (programado_) return;
    programado_ = true;
    // After the window's own show handling, which may still fill it.
    QTimer::singleShot(0, this, [this] { (void)ProtegeManejador(nullptr, [this] { EscribePendientes(); }); });
  });
  return false; // the record only looks: every event goes on as it came
}

void RegistroTextosVentanas::EscribePendientes() {
  programado_ = false;
  std::vector<QPointer<QWidget>> ventanas;
  ventanas.swap(pendientes_);
  std::string nuevas;
  for (const QPointer<QWidget> &ventana : ventanas) {
    if (!ventana) continue; // gone before its turn
    for (std::string &linea : LineasVentana(ventana))
      if (escritas_.insert(linea).second) nuevas += linea + '\n';
  }
  if (nuevas.empty()) return;
  std::ofstream f(ruta_, std::ios::app | std::ios::binary);
  f << nuevas;
}

RegistroTextosVentanas *InstalaRegistroTextosVentanas(QApplication &app) {
  const char *ruta = std::getenv("ORBEL_REGISTRO_TEXTOS");
  if (!ruta || !*ruta) return nullptr;
  auto *registro = new RegistroTextosVentanas(ruta, &app);
  app.installEventFilter(registro);
  return registro;
}
