#include "platform/traduccion_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {
// Owned by the application, so that it goes with it.
QPointer<QTranslator> g_traduccion;
} // namespace

bool PonIdiomaDialogosQt(std::string_view codigo) {
  QCoreApplication *aplicacion = QCoreApplication::instance();
  if (!aplicacion) return false;
  if (g_traduccion) {
    QCoreApplication::removeTranslator(g_traduccion);
    delete g_traduccion;
  }
  const QString idioma = QString::fromUtf8(codigo.data(), static_cast<qsizetype>(codigo.size())).toLower();
  // Qt's texts are English; QLocale would take an unknown code for the C locale.
  if (idioma.isEmpty() || idioma == QLatin1String("en")) return false;
  const QLocale local(idioma);
  if (local.language() == QLocale::C) return false;
  auto *traduccion = new QTranslator(aplicacion);
  if (!traduccion->load(local, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traduccion;
    return false;
  }
  QCoreApplication::installTranslator(traduccion);
  g_traduccion = traduccion;
  return true;
}
