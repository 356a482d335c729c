// Texts drawn on a bitmap again in the same state reuse their measures and the mask of their
// glyphs. A reused mask must leave exactly the pixels of the painter's own drawing, which any clip
// region forces (here one of the whole bitmap). Each text is
// drawn at several places (twice at some, partly outside the bitmap at one) and then again with one
// thing changed at a time, so that a mask reused for a state it does not belong to shows.
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Stripes three pixels wide of changing colours, so that a pixel written where it should not shows.
void PintaFondo(MapaBits &m) {
  ContextoDispositivo &dc = m.Contexto();
  for (int x = 0; x < m.Ancho(); x += 3)
    dc.RellenaRectangulo(RECT{x, 0, x + 3, m.Alto()},
                         CreaBrochaSolida(RGB(x % 251, 255 - x % 253, (x * 7) % 256)));
}

// The rows in which two bitmaps of the same size differ ("" when none).
std::string FilasDistintas(const MapaBits &a, const MapaBits &b) {
  std::string filas;
  for (int y = 0; y < a.Alto(); ++y)
    if (std::memcmp(a.Fila(y), b.Fila(y), static_cast<size_t>(a.Ancho()) * 4) != 0)
      filas += std::to_string(y) + " ";
  return filas;
}

// The scene drawn twice on the stripes: straight (texts reused) and under a clip of the whole
// bitmap, which cuts nothing but under which every text is measured and painted anew.
void ComparaConPintor(int ancho, int alto, const std::function<void(ContextoDispositivo &)> &escena) {
  MapaBits directo(ancho, alto), pintor(ancho, alto);
  PintaFondo(directo);
  PintaFondo(pintor);
  const Region todo = Region::Rectangulo(0, 0, ancho, alto);
  ASSERT_EQ(pintor.Contexto().SeleccionaRecorte(&todo), SIMPLEREGION);
  escena(directo.Contexto());
  escena(pintor.Contexto());
  EXPECT_EQ(FilasDistintas(directo, pintor), "");
}

Fuente FuenteDe(const char *cara, int32_t alto, int32_t peso, int32_t escapamiento, bool cursiva = false) {
  Fuente f;
  f.cara = cara;
  f.alto = alto;
  f.peso = peso;
  f.escapamiento = f.orientacion = escapamiento;
  f.cursiva = cursiva;
  return f;
}

// One change of the drawing state at a time, from the first row on.
struct EstadoTexto {
  const char *nombre;
  Fuente fuente;
  std::string texto;
  COLORREF color = RGB(0, 0, 0);
  int modoFondo = TRANSPARENT;
  COLORREF colorFondo = RGB(255, 255, 255);
  uint32_t alineacion = TA_LEFT | TA_TOP;
  int32_t extra = 0, cortes = 0;
};

} // namespace

TEST(TextosRepetidos, TextosRepetidosIgualesAlPintor) {
  const Fuente arial = FuenteDe("Arial", -14, 400, 0);
  const EstadoTexto estados[] = {
      {"first", arial, "Salida 12"},
      {"colour changed", arial, "Salida 12", RGB(200, 0, 0)},
      {"opaque background", arial, "Salida 12", RGB(200, 0, 0), OPAQUE},
      {"background colour changed", arial, "Salida 12", RGB(200, 0, 0), OPAQUE, RGB(0, 90, 255)},
      {"other text of the same length", arial, "Salida 13", RGB(200, 0, 0), OPAQUE, RGB(0, 90, 255)},
      {"centred at the bottom", arial, "Salida 13", RGB(0, 120, 0), TRANSPARENT, 0, TA_CENTER | TA_BOTTOM},
      {"right on the baseline", arial, "Salida 13", RGB(0, 120, 0), TRANSPARENT, 0, TA_RIGHT | TA_BASELINE},
      {"bold", FuenteDe("Arial", -14, 700, 0), "Salida 13"},
      {"italic serif", FuenteDe("Times New Roman", -16, 400, 0, true), "Salida 13"},
      {"height in cells", FuenteDe("Arial", 20, 400, 0), "Salida 13"},
      {"turned 30 degrees", FuenteDe("Arial", -14, 400, 300), "Salida 13"},
      {"turned 90 degrees", FuenteDe("Arial", -14, 400, 900), "Salida 13", RGB(0, 0, 160), OPAQUE},
      {"turned back 45 degrees", FuenteDe("Arial", -14, 400, -450), "Salida 13", RGB(0, 0, 160), OPAQUE},
      {"justified", arial, "a b c d", RGB(90, 0, 90), TRANSPARENT, 0, TA_LEFT | TA_TOP, 12, 3},
      {"justified wider", arial, "a b c d", RGB(90, 0, 90), TRANSPARENT, 0, TA_LEFT | TA_TOP, 24, 3},
      {"default height", FuenteDe("Arial", 0, 400, 0), "Salida 13"},
  };
  // Each state in a band of its own, so that no later text covers an earlier one; the same states
  // once more on the right in logical units of 2/3 pixel (a default height follows the scale).
  const POINT lugares[] = {{20, 0}, {150, 0}, {20, 0}, {151, 1}, {-12, 0}, {380, 0}};
  ComparaConPintor(840, 1700, [&](ContextoDispositivo &dc) {
    for (const bool escalado : {false, true}) {
      SCOPED_TRACE(escalado ? "logical units of 2/3 pixel" : "pixels");
      if (escalado) {
        dc.PonModoMapeo(MM_ANISOTROPIC);
        dc.PonExtensionVentana(3, 3);
        dc.PonExtensionVista(2, 2);
      }
      const int escala = escalado ? 3 : 2; // logical units per two pixels
      const int x0 = escalado ? 420 : 0;
      int banda = 0;
      for (const EstadoTexto &e : estados) {
        dc.SeleccionaFuente(e.fuente);
        dc.PonAlineacionTexto(e.alineacion);
        dc.PonJustificacionTexto(e.extra, e.cortes);
        const int y = 100 * banda++ + 65;
        dc.PonColorTexto(e.color);
        dc.PonModoFondo(e.modoFondo);
        dc.PonColorFondo(e.colorFondo);
        for (const POINT &l : lugares)
          dc.DibujaTexto((x0 + l.x) * escala / 2, (y + l.y) * escala / 2, e.texto);
      }
    }
  });
}

// More distinct texts than the bitmap keeps: the cache starts again empty on the way and every text
// is still drawn right, the ones drawn before it started again among them.
TEST(TextosRepetidos, MasTextosDeLosQueCabenIgualesAlPintor) {
  ComparaConPintor(200, 60, [](ContextoDispositivo &dc) {
    dc.SeleccionaFuente(FuenteDe("Arial", -9, 400, 0));
    dc.PonModoFondo(TRANSPARENT);
    for (int vuelta = 0; vuelta < 2; ++vuelta)
      for (int k = 0; k < 4200; k += vuelta ? 7 : 1) {
        dc.PonColorTexto(RGB(static_cast<uint8_t>(k * 13), 0, static_cast<uint8_t>(k)));
        dc.DibujaTexto(4 + (k * 37) % 180, 2 + (k * 11) % 50, std::to_string(k));
      }
  });
}
