/*
 * Builds Qt fonts from a Fuente and measures them. A shared helper makes the base font at a given
 * height; the cell proportion is measured on it at 1000 units, and the final font adds smoothing
 * and horizontal stretch to it.
 */
#include "platform/fuente_qt.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {
QFont FuenteBase(const Fuente &fuente, int32_t alto) {
  QFont f(QString::fromStdString(ObtenCaraInstalada(fuente.cara)));
  f.setPixelSize(std::max<int32_t>(alto, 1));
  f.setHintingPreference(QFont::PreferNoHinting);
  // Weight 0 stands for the normal weight; other values are forced into 1 to 1000.
  int32_t peso = fuente.peso == 0 ? FW_NORMAL : std::clamp<int32_t>(fuente.peso, 1, 1000);
  f.setWeight(static_cast<QFont::Weight>(peso));
  f.setItalic(fuente.cursiva);
  f.setUnderline(fuente.subrayado);
  f.setStrikeOut(fuente.tachado);
  return f;
}
} // namespace

double ObtenProporcionCelda(const Fuente &fuente) {
  static std::map<std::tuple<std::string, int32_t, bool>, double> cache;
  // The width is not part of the key because FuenteBase ignores it.
  auto clave = std::make_tuple(ObtenCaraInstalada(fuente.cara), fuente.peso, fuente.cursiva);
  auto it = cache.find(clave);
  if (it != cache.end()) return it->second;
  QFontMetricsF m(FuenteBase(fuente, 1000));
  double proporcion = (m.ascent() + m.descent()) / 1000.0;
  // Written as a negation so that a NaN also takes the fallback.
  if (!(proporcion > 0.1)) proporcion = 1.15;
  cache.emplace(clave, proporcion);
  return proporcion;
}

QFont CreaFuenteQt(const Fuente &fuente, int32_t alto, bool suavizado) {
  QFont f = FuenteBase(fuente, alto);
  f.setStyleStrategy(suavizado ? QFont::PreferAntialias : QFont::NoAntialias);
  if (fuente.ancho > 0) {
    // The requested average width sets the horizontal stretch of the face.
    QFontMetricsF m(FuenteBase(fuente, alto));
    // Measured on an unstretched font, so 100 means natural width: asking for 6 when the average
    // is 8 gives a stretch of 75.
    double medio = m.averageCharWidth();
    if (medio > 0)
      f.setStretch(std::clamp(static_cast<int>(std::lround(fuente.ancho * 100.0 / medio)), 1, 4000));
  }
  return f;
}

QString TextoDibujado(const Fuente &fuente, const std::string &texto) {
  return QString::fromStdString(EsFuenteSimbolos(fuente) ? TraduceTextoSimbolos(texto) : texto);
}
