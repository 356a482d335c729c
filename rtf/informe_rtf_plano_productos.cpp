// The product location plan page: the plan with its numbered products as a recorded picture
// enlarged to the page's width (turned a quarter turn when the plan lies the other way than its
// box), the disclaimer and the plan's notes as footnotes, then the product location tables.
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "rtf/imagen_wmf.h"
#include "rtf/metarchivo_rtf.h"
#include "rtf/texto_rtf.h"

namespace {

constexpr double kCuartoVueltaPlano = 1.5707963267948966;

} // namespace

MarcoPlanoProductosRTF CalculaMarcoPlanoProductos(double anchoPagina, double altoPagina, double margenIzq,
                                                  double margenDer, double margenSup, double margenInf,
                                                  const Plano *plano, bool girable) {
  MarcoPlanoProductosRTF m;
  // A plan without width or height counts as square.
  double rw = 1.0;
  if (plano) {
    const double ancho = std::fabs(plano->vistaDerecha - plano->vistaIzquierda);
    const double alto = std::fabs(plano->vistaArriba - plano->vistaAbajo);
    if (ancho > 0.0 && alto > 0.0) rw = alto / ancho;
  }
  m.x1 = anchoPagina - margenIzq - margenDer - 0.5;
  const double rp = anchoPagina > 0.0 ? altoPagina / anchoPagina : 1.0;
  double k = rw;
  // When turning is allowed the box follows the page and not the plan: k is at least 1 on a
  // portrait page and at most 1 otherwise, inverting rw where the plan lies the other way.
  if (girable) k = rp > 1.0 ? (rw >= 1.0 ? rw : 1.0 / rw) : (rw >= 1.0 ? 1.0 / rw : rw);
  m.y1 = std::trunc((m.x1 - 0.5) * k) + 3.0;
  const double limite = altoPagina - margenSup - margenInf - 1.0;
  if (limite < m.y1) m.y1 = limite;
  const double ancho = m.x1 - 0.5;
  // The truncation and the page limit may have changed the proportions, so the ratio comes from
  // the final edges and not from k.
  m.rb = ancho > 0.0 ? (m.y1 - 3.0) / ancho : 1.0;
  // A box no taller than it is wide pairs with rw of 1 or more, so a square plan is turned too.
  m.girado = girable && ((m.rb > 1.0 && rw < 1.0) || (m.rb <= 1.0 && rw >= 1.0));
  // Turning swaps the sides, hence the inverse ratio: a recording of 1500 by 1200 turns into the
  // shape of a 1500 by 1875 frame.
  const double alto = m.girado ? (m.rb > 0.0 ? 1500.0 / m.rb : 1500.0) : 1500.0 * m.rb;
  m.altoGrabacion = static_cast<int32_t>(std::trunc(alto));
  return m;
}

int InformeRTF::EscribePlanoProductos() { return EscribePlanoProductosMarca(false); }

int InformeRTFKEMRO::EscribePlanoProductos() { return EscribePlanoProductosMarca(true); }

// Failed writes do not stop the page; the last failure recorded is what it returns. With
// marcaKemro it opens no section, so it writes into the current one, and the plan is not turned.
int InformeRTF::EscribePlanoProductosMarca(bool marcaKemro) {
  Plano *plano = ObtenPlanoActual();
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  std::optional<std::string> notas;
  if (plano && ModuloDatosOLEDB) notas = ModuloDatosOLEDB->ObtenObservacionesPlano(plano->identificador);
  if (!marcaKemro) {
    Escribe(EscribeSaltoSeccion());
    const Proyecto *proyecto = ObtenProyecto();
    if (DefineSeccionConCabecera(proyecto ? proyecto->nombre.c_str() : "", plano ? plano->nombre.c_str() : "",
                                 'V') != 0)
      r = RTF_ERROR_ESCRITURA;
  }
  SeleccionaFuente("Tms Rmn");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(20);
    f->PonNegrita(true);
  }
  Escribe(EscribeParrafo(TextoCadena(140), 0, 0, 1.5, 0, "Centro"));

  const MarcoPlanoProductosRTF m = CalculaMarcoPlanoProductos(
      ObtenAnchoPagina(), ObtenAltoPagina(), ObtenMargenIzquierdo(), ObtenMargenDerecho(),
      ObtenMargenSuperior(), ObtenMargenInferior(), plano, !marcaKemro);
  ImagenWMF *imagen = CreaImagenWMFProductos(IMAGEN_EMF, RECT{0, 0, 1500, m.altoGrabacion});
  ImagenWMF *girada = nullptr;
  if (imagen && m.girado) {
    const RECT marco{0, 0, 1500, static_cast<int32_t>(std::trunc(1500.0 * m.rb))};
    girada = CreaImagenWMF(IMAGEN_EMF, &marco, nullptr, "");
    if (girada) {
      if (ContextoDispositivo *dc = ObtenDCImagenWMF(girada))
        (void)DibujaImagenWMFGirada(
            imagen, dc, 1500, 0, marco.bottom, 1500, 0, 1,
            kCuartoVueltaPlano);     // a picture that does not play leaves the frame empty
      (void)CierraImagenWMF(girada); // the image itself stands for the metafile's handle
    }
  }
  const double caja[4] = {0.5, m.x1, 3.0, m.y1};
  // The flag decides here, not the pointer: the first recording is released only after it has been
  // drawn into the turned one, and a turned picture that could not be created leaves imagen null.
  if (m.girado) {
    LiberaImagenWMF(imagen);
    imagen = girada;
  }
  if (EscribeImagenGrabada(imagen, caja) != 0) r = RTF_ERROR_ESCRITURA;

  // The disclaimer, and the plan's own notes, as footnoted "Nota" paragraphs.
  const auto Nota = [&](const std::string &texto) {
    if (FuenteRTF *f = ObtenFuenteActual()) {
      f->PonTamanno(8);
      f->PonNegrita(false);
    }
    // The footnote is built while the font is at 8 pt; the paragraph that carries it is then
    // written at 12 pt.
    const std::string parrafo = std::string(TextoCadena(1026)) + FormateaNotaPie(texto.c_str());
    if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(12);
    Escribe(EscribeParrafo(parrafo.c_str(), 0.5, 0, 0, 0, "Izquierda"));
  };
  Nota(TextoCadena(marcaKemro ? 1204 : 1203));
  if (notas && !notas->empty()) Nota(EscapaTextoRTF(*notas));

  if (const int c = EscribeTablasSituacionProductos(!marcaKemro, !marcaKemro); c != 0) r = c;
  return r;
}
