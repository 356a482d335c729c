// The plan pictures of the RTF report: metafiles recorded from the plan windows' report renderers
// and the route graph drawn into a bitmap.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/leyendas_informe.h"

#include <cmath>
#include <utility>

#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"

namespace {

DibujosPlanoInformeRTF &TablaDibujos() {
  static DibujosPlanoInformeRTF tabla;
  return tabla;
}

// The recording of a frame: the drawing into the inner rectangle (the frame less 50 units on
// each side), then the axes when asked, the recording closed and the screen's view given back.
// Null, with nothing drawn and the view untouched, when the recording cannot start.
template <typename Dibujo>
ImagenWMF *Graba(int tipo, const RECT &marco, bool ejes, Dibujo &&dibujo) {
  ImagenWMF *imagen = CreaImagenWMF(tipo, &marco, nullptr, "");
  if (!imagen) return nullptr;
  ContextoDispositivo *dc = ObtenDCImagenWMF(imagen);
  const RECT interior = RectanguloInteriorImagen(marco);
  if (dc) {
    dibujo(*dc, interior);
    if (ejes && TablaDibujos().dibujaEjes) TablaDibujos().dibujaEjes(*dc);
  }
  (void)CierraImagenWMF(imagen); // the image itself stands for an enhanced metafile's handle
  if (TablaDibujos().actualizaVista) TablaDibujos().actualizaVista();
  return imagen;
}

} // namespace

void PonDibujosPlanoInformeRTF(DibujosPlanoInformeRTF dibujos) { TablaDibujos() = std::move(dibujos); }
const DibujosPlanoInformeRTF &ObtenDibujosPlanoInformeRTF() { return TablaDibujos(); }

RECT RectanguloInteriorImagen(const RECT &marco) {
  return RECT{marco.left + 50, marco.top + 50, marco.right - 50, marco.bottom - 50};
}

RECT MarcoImagenRTF(double ancho, double izquierda, double derecha, double arriba, double abajo) {
  const double anchoCaja = derecha - izquierda, altoCaja = abajo - arriba;
  // A box without width gives a square picture rather than a division by zero.
  const double proporcion = anchoCaja > 0.0 ? altoCaja / anchoCaja : 1.0;
  return RECT{0, 0, static_cast<int32_t>(ancho), static_cast<int32_t>(std::trunc(ancho * proporcion))};
}

ImagenWMF *InformeRTF::CreaImagenWMFSombreado(int tipo, const RECT &marco, RejillaCalculo *rejilla) {
  return Graba(tipo, marco, true, [rejilla](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaSombreado) TablaDibujos().dibujaSombreado(dc, rejilla, &r);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFIsolux(int tipo, const RECT &marco, RejillaCalculo *rejilla) {
  return Graba(tipo, marco, true, [rejilla](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaIsolux) TablaDibujos().dibujaIsolux(dc, rejilla, &r);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFProductos(int tipo, const RECT &marco) {
  return Graba(tipo, marco, true, [](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaProductos) TablaDibujos().dibujaProductos(dc, &r);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFRecorrido(int tipo, const RECT &marco, int32_t recorrido) {
  return Graba(tipo, marco, true, [recorrido](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaRecorrido) TablaDibujos().dibujaRecorrido(dc, &r, recorrido);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFGraficoRecorrido(int tipo, const RECT &marco, int32_t recorrido,
                                                     RejillaCalculo *rejilla) {
  return Graba(tipo, marco, false, [recorrido, rejilla](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaGraficoRecorrido)
      TablaDibujos().dibujaGraficoRecorrido(dc, r, rejilla, recorrido);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFPuntos(int tipo, const RECT &marco) {
  return Graba(tipo, marco, true, [](ContextoDispositivo &dc, const RECT &r) {
    if (TablaDibujos().dibujaPuntos) TablaDibujos().dibujaPuntos(dc, &r);
  });
}

ImagenWMF *InformeRTF::CreaImagenWMFLeyenda(int tipo, const RECT &marco, bool titulo) {
  ImagenWMF *imagen = CreaImagenWMF(tipo, &marco, nullptr, "");
  if (!imagen) return nullptr;
  if (ContextoDispositivo *dc = ObtenDCImagenWMF(imagen)) DibujaLeyenda(*dc, marco, titulo);
  (void)CierraImagenWMF(imagen); // the image itself stands for an enhanced metafile's handle
  if (TablaDibujos().actualizaVista) TablaDibujos().actualizaVista();
  return imagen;
}

std::unique_ptr<MapaBits> InformeRTF::CreaBitmapGraficoRecorrido(double ancho, double alto, int32_t recorrido,
                                                                 RejillaCalculo *rejilla) {
  const int32_t w = static_cast<int32_t>(ancho), h = static_cast<int32_t>(alto);
  if (w <= 0 || h <= 0) return nullptr;
  auto mapa = std::make_unique<MapaBits>(w, h);
  if (mapa->Ancho() != w || mapa->Alto() != h) return nullptr;
  ContextoDispositivo &dc = mapa->Contexto();
  const Brocha anterior = dc.SeleccionaBrocha(CreaBrochaSolida(0x02FFFFFF));
  const POINT contorno[] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  dc.Poligono(contorno, 5);
  (void)dc.SeleccionaBrocha(anterior); // the white brush is done with
  // A bitmap is true colour: palette-relative colours draw as their RGB, no palette to realise.
  if (TablaDibujos().dibujaGraficoRecorrido)
    TablaDibujos().dibujaGraficoRecorrido(dc, RECT{35, 35, w - 35, h - 35}, rejilla, recorrido);
  if (TablaDibujos().actualizaVista) TablaDibujos().actualizaVista();
  return mapa;
}
