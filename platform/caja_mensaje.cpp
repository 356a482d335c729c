/*
 * Shows modal Qt boxes from Win32-style flag words and turns the pressed button back into an ID
 * result. The low nibble of the flags picks an ordered button list, shared by the dialog and the
 * default-button lookup, so a position in that list has meaning. An installed hook replaces the
 * dialog: it gives the answer, and box and answer are recorded. Hook, records and beep count are
 * globals without a lock, so calls belong on one thread.
 */
#include "platform/caja_mensaje.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {
GanchoCajaMensaje g_gancho;
std::vector<CajaMensajeMostrada> g_mostradas;
int g_avisos = 0;

struct BotonCaja {
  QMessageBox::StandardButton qt;
  int resultado;
};

// Order matters: the default-button flag is an index into this list. Unlisted types fall back to a
// lone OK, so the list is never empty and index 0 is valid.
std::vector<BotonCaja> BotonesDeTipo(uint32_t tipo) {
  switch (tipo & 0xF) {
  case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_ABORTRETRYIGNORE:
    return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
  case MB_YESNOCANCEL:
    return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
  case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
  default: return {{QMessageBox::Ok, IDOK}};
  }
}

int RespuestaDeEscape(uint32_t tipo) {
  switch (tipo & 0xF) {
  case MB_OKCANCEL:
  case MB_YESNOCANCEL:
  case MB_RETRYCANCEL: return IDCANCEL;
  case MB_YESNO: return IDNO;
  case MB_ABORTRETRYIGNORE: return IDABORT;
  default: return IDOK;
  }
}
} // namespace

int BotonPorDefectoCaja(uint32_t tipo) {
  auto botones = BotonesDeTipo(tipo);
  // Bits 8 to 11 hold a zero-based position. MB_YESNO | MB_DEFBUTTON2 is 0x104, giving 1 and IDNO;
  // MB_OK | MB_DEFBUTTON2 also gives 1, past its single button, so it falls back to IDOK.
  size_t i = (tipo >> 8) & 0xF;
  if (i >= botones.size()) i = 0;
  return botones[i].resultado;
}

namespace {
// ORBEL_CAJAS_STDERR=1: every box's title and text also go to stderr, one line each (line breaks
// written as "\\n"), so that a test driving the real program sees what it was told.
void EscribeCajaEnStderr(const std::string &texto, const std::string &titulo) {
  const char *v = std::getenv("ORBEL_CAJAS_STDERR");
  if (!v || !*v || std::string(v) == "0") return;
  std::string linea = "[caja] " + titulo + ": ";
  for (char c : texto) {
    if (c == '\n')
      linea += "\\n";
    else
      linea += c;
  }
  linea += '\n';
  std::fputs(linea.c_str(), stderr);
  std::fflush(stderr);
}
} // namespace

int MuestraCajaMensaje(HVentana propietario, const std::string &texto, const std::string &titulo,
                       uint32_t tipo) {
  EscribeCajaEnStderr(texto, titulo);
  if (g_gancho) {
    CajaMensajeMostrada caja{texto, titulo, tipo, 0};
    // The record is added after the hook returns, so the hook does not yet find this box in the
    // list, and a box it opens itself is recorded first.
    caja.respuesta = g_gancho(caja);
    g_mostradas.push_back(caja);
    return caja.respuesta;
  }
  // Widgets need a QApplication; with none, or only a QCoreApplication, the default answer is
  // returned and nothing is recorded.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return BotonPorDefectoCaja(tipo);

  QMessageBox caja(static_cast<QWidget *>(propietario));
  caja.setWindowTitle(QString::fromStdString(titulo));
  caja.setText(QString::fromStdString(texto));
  switch (tipo & 0xF0) {
  case MB_ICONERROR: caja.setIcon(QMessageBox::Critical); break;
  case MB_ICONQUESTION: caja.setIcon(QMessageBox::Question); break;
  case MB_ICONWARNING: caja.setIcon(QMessageBox::Warning); break;
  case MB_ICONINFORMATION: caja.setIcon(QMessageBox::Information); break;
  default: break;
  }
  auto botones = BotonesDeTipo(tipo);
  QMessageBox::StandardButtons conjunto;
  // The set is a bit mask and loses the order, so the list is still needed for the default button
  // and the result.
  for (const auto &b : botones) conjunto |= b.qt;
  caja.setStandardButtons(conjunto);
  size_t def = (tipo >> 8) & 0xF;
  if (def >= botones.size()) def = 0;
  caja.setDefaultButton(botones[def].qt);
  if (tipo & (MB_TOPMOST | MB_SYSTEMMODAL)) caja.setWindowFlag(Qt::WindowStaysOnTopHint);
  caja.exec();
  QAbstractButton *pulsado = caja.clickedButton();
  for (const auto &b : botones)
    if (pulsado && pulsado == caja.button(b.qt)) return b.resultado;
  return RespuestaDeEscape(tipo);
}

void EmiteAviso() {
  // Counted before the hook test, so silent beeps count too.
  ++g_avisos;
  if (const char *v = std::getenv("ORBEL_CAJAS_STDERR"); v && *v && std::string(v) != "0") {
    std::fputs("[aviso]\n", stderr);
    std::fflush(stderr);
  }
  if (g_gancho) return;
  if (qobject_cast<QApplication *>(QCoreApplication::instance())) QApplication::beep();
}

// An empty function removes the hook and brings real dialogs back; earlier records stay.
void PonGanchoCajaMensaje(GanchoCajaMensaje gancho) { g_gancho = std::move(gancho); }
bool HayGanchoCajaMensaje() { return static_cast<bool>(g_gancho); }
const std::vector<CajaMensajeMostrada> &ObtenCajasMostradas() { return g_mostradas; }
void LimpiaCajasMostradas() {
  g_mostradas.clear();
  g_avisos = 0;
}
int ObtenNumAvisosEmitidos() { return g_avisos; }
