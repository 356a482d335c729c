// A record of what the windows show, for whoever checks the program's texts from outside (a
// translation reviewed on the running program, a test that drives it): when the environment
// variable ORBEL_REGISTRO_TEXTOS names a file, every top-level window's texts are appended to it
// as the window is shown, and again as parts of it are shown later (a tab page, a palette).
//
// Each text is one line, "<window title>\t<text>": the window's title, and of its visible widgets
// the labels, buttons, group boxes, tab captions, menus and their actions, combo box items, table
// headers and the hints they show under the pointer. Accelerator marks are removed, rich text is written as plain text, a text of
// several lines gives one line each, and a line already written is not written again. A window
// without a title (a menu, a pop-up) is named by its own title or by the window it belongs to.
// Without the variable nothing is installed and nothing is written.
#pragma once

#include <QObject>
#include <QPointer>

#include <set>
#include <string>
#include <vector>

class QApplication;
class QWidget;

class RegistroTextosVentanas : public QObject {
public:
  // Writes to `ruta` (appended to, created when missing); `padre` owns it.
  RegistroTextosVentanas(std::string ruta, QObject *padre);

  // The lines of one window as they are written (without removing repeated ones).
  static std::vector<std::string> LineasVentana(QWidget *ventana);

protected:
  bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
  // The windows shown since the last turn of the event loop, written once their own show
  // handling has filled them.
  void EscribePendientes();

  std::string ruta_;
  std::set<std::string> escritas_;
  std::vector<QPointer<QWidget>> pendientes_;
  bool programado_ = false;
};

// Installs the record on the application when ORBEL_REGISTRO_TEXTOS names a file; returns it
// (owned by the application), or null when the variable is unset or empty.
RegistroTextosVentanas *InstalaRegistroTextosVentanas(QApplication &app);
