/*
 * Gives an address to the hook if one is set, before touching Qt, and otherwise to the desktop.
 */
#include "platform/escritorio.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {
GanchoEscritorio g_ganchoEscritorio;
std::vector<std::string> g_abiertas;
} // namespace

bool AbreEnEscritorio(HVentana, const std::string &direccion) {
  if (direccion.empty()) return false;
  if (g_ganchoEscritorio) {
    // Recorded before the hook answers, so an address it refuses is listed too.
    g_abiertas.push_back(direccion);
    return g_ganchoEscritorio(direccion);
  }
  // QDesktopServices needs a GUI application; without one the answer is false.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  const QString texto = QString::fromStdString(direccion);
  // A path without a scheme is a local document; anything else is given as written.
  const QUrl url = texto.startsWith('/') ? QUrl::fromLocalFile(texto) : QUrl(texto, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

void PonGanchoEscritorio(GanchoEscritorio gancho) { g_ganchoEscritorio = std::move(gancho); }
// A reference to the live list: later openings and clearing show through it.
const std::vector<std::string> &ObtenDireccionesAbiertas() { return g_abiertas; }
void LimpiaDireccionesAbiertas() { g_abiertas.clear(); }
