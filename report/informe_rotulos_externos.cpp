// The externally lit signs of one plan and one sign category: the sign faces whose sheet gives the
// lighting kind "EXT" or "FOT". A landscape picture page with those signs numbered, then table
// pages, two blocks to a page, listing every such sign in the picture's numbering (products in
// the database's order of x, then y, marker lights left out; faces 0 to 4 of each) with its
// position, the angles of a luminaire carrying it and the illuminance computed on it, black when
// it reaches the plan's requirement and red when not; "--" in black when it cannot be computed.
#include "report/informe.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/imagen_wmf.h"
#include "rtf/rotulos_externos_informe.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Degrees per radian, 180 / pi: a stored angle of 1.5708 prints as 90.
constexpr double kGradosRotulos = 57.2957795131;

} // namespace

// Writes three lines of headings and moves the caller's `r.top` below them, ready for the first
// row. Heights grow upwards on the page, so going down means subtracting. `bordes` holds the left
// and right edge of each column in turn, in units of `u` from `r.left`.
void Informe::ImprimeCabeceraTablaRotulos(RECT &r, const int32_t *bordes, bool separador) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const auto X = [&](int i) { return r.left + bordes[i] * u; };
  const auto centra = [&](const char *t, int desde, int hasta, int32_t y) {
    (void)EscribeTextoAlineado(dc, X(desde), y, t, X(hasta), 6); // headings fit their columns
  };
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(700);
  (void)EscribeTextoAlineado(dc, X(0), r.top, TextoCadena(1534), X(3), 0); // a short heading
  centra(TextoCadena(139), 4, 15, r.top);
  (void)EscribeTextoAlineado(dc, X(0), r.top, TextoCadena(385), X(17), 2); // a short heading
  dc.MueveA(r.left, r.top - 3 * u);
  dc.LineaA(r.right, r.top - 3 * u);
  // The dividing line is drawn at the middle of the page body, not of the block, so one call per
  // page is enough.
  if (separador) {
    const int32_t medio = (CuerpoIzquierda() + CuerpoDerecha()) / 2;
    dc.MueveA(medio, r.top + 2 * u);
    dc.LineaA(medio, r.bottom);
  }
  f->PonPeso(400);
  centra("m.", 4, 9, r.top - 9 * u);
  centra("º", 10, 15, r.top - 9 * u);
  centra("lx.", 16, 17, r.top - 9 * u);
  const int32_t y = r.top - 16 * u;
  centra("x", 4, 5, y);
  centra("y", 6, 7, y);
  centra("h", 8, 9, y);
  {
    // In the Symbol font the letters g, a and b show as the Greek gamma, alpha and beta, the order
    // in which the rows write the angles. The font is put back before returning because the rows
    // are written with whatever font is then selected.
    TipoFuente simbolo("Symbol", 25, 0);
    simbolo.Selecciona(&dc);
    centra("g", 10, 11, y);
    centra("a", 12, 13, y);
    centra("b", 14, 15, y);
    simbolo.Restaura();
  }
  // The last heading line stands 16 units down, so 23 leaves one row height of 7 before the first
  // row.
  r.top -= 23 * u;
}

// Both this method and the table method leave without opening a page when the category is unknown
// or has no such signs.
void Informe::ImprimeRotulosIluminadosExternamente(const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  Plano *plano = ObtenPlanoActual();
  if (c < 0 || !HayRotulosExternos(plano, categoria)) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  AbrePaginaPlano(titulo, TextoCadena(1803 + c), 115, NumeroApartado(TextoCadena(1720 + c)));
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  {
    // The top is the larger value, as heights grow upwards: the frame lies 5 units below the
    // body's top and 6 above its bottom.
    const RECT F{L + 3 * u, T - 5 * u, R - 3 * u, B + 6 * u};
    DibujaImagenPlano(plano, F, [&](int32_t ancho, int32_t alto) {
      return CreaBitmapRotulosNumerados(ancho, alto, categoria);
    });
  }
  AcabaPagina();
  // The table opens its own pages, so the picture page has to be closed first.
  ImprimeTablaIluminacionRotulos(categoria);
}

void Informe::ImprimeTablaIluminacionRotulos(const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  Plano *plano = ObtenPlanoActual();
  if (c < 0 || !HayRotulosExternos(plano, categoria)) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  const int32_t numero = NumeroApartado(TextoCadena(1720 + c));
  const std::string textoTitulo = TextoCadena(1803 + c);
  const auto abrePagina = [&] { AbrePaginaPlano(titulo, textoTitulo.c_str(), 115, numero); };

  const int32_t medio = (L + R) / 2;
  // The two blocks leave a gap of 10 units around the middle, where the dividing line runs.
  const RECT bloques[2] = {{L + 5 * u, T - 20 * u, medio - 5 * u, B + 20 * u},
                           {medio + 5 * u, T - 20 * u, R - 5 * u, B + 20 * u}};
  const int32_t W = (bloques[0].right - bloques[0].left) / u;
  // Even indexes are left edges and odd ones right edges, with 3 units between columns. The
  // columns from index 4 on are counted back from the right edge, so only the picture column
  // stretches: with W = 120 it runs from 13 to 29 and the illuminance from 110 to 120.
  const int32_t bordes[18] = {0,      10,     13,     W - 91, W - 88, W - 78, W - 75, W - 65, W - 62,
                              W - 52, W - 49, W - 39, W - 36, W - 26, W - 23, W - 13, W - 10, W};
  const double requerida = IluminanciaRequeridaRotulos(plano);
  // A requirement of -1.0 means none is set; every computed value is then printed in black.
  const bool exige = !EsIgual(requerida, -1.0);
  const std::string requisito = TextoRequisitoRotulos(requerida);

  RECT r{};
  int bloque = 0;
  const auto abreBloque = [&](int b) {
    bloque = b;
    // A fresh copy each time, since the headings and rows lower `r.top` and `bloques` must keep
    // the full height for later pages.
    r = bloques[b];
    (void)EscribeTextoAlineado(dc, r.left + bordes[0] * u, r.top + 7 * u, requisito.c_str(),
                               r.left + bordes[17] * u, 2); // one line: the rest is cut
    ImprimeCabeceraTablaRotulos(r, bordes, b == 1);
  };
  abrePagina();
  abreBloque(0);

  const auto X = [&](int i) { return r.left + bordes[i] * u; };
  const auto centra = [&](const std::string &t, int i) {
    (void)EscribeTextoAlineado(dc, X(i), r.top, t.c_str(), X(i + 1), 6); // short values
  };
  // Never reset between blocks or pages, so that the numbers keep matching those in the picture.
  int32_t fila = 0;
  for (const RotuloExterno &rotulo : RotulosExternos(plano, categoria)) {
    // Tested before writing, so a full block opens another only when a row still needs it. With
    // the bottom at 20 units, a row at 27 is written and one at 26 moves on: from the left block
    // to the right one, from the right one to a new page.
    if (r.top - 7 * u < r.bottom) {
      if (bloque == 0) {
        abreBloque(1);
      } else {
        AcabaPagina();
        abrePagina();
        abreBloque(0);
      }
    }
    ProductoColocado *p = rotulo.producto;
    centra(FormateaC("%d", ++fila), 0);
    if (ImagenWMF *pictograma =
            ObtenGestorSennalizacion().CargaPictogramaRotulo(ObtenBitCara(rotulo.cara), p)) {
      // The picture stands on the row's text line and rises 5 units, within the row step of 7.
      const RECT caja{X(2), r.top + 5 * u, X(3), r.top};
      (void)DibujaImagenWMF(pictograma, &dc, &caja, 1); // a picture that cannot play leaves the cell empty
      LiberaImagenWMF(pictograma);
    }
    centra(FormateaC("%.2lf", p->x), 4);
    centra(FormateaC("%.2lf", p->y), 6);
    centra(FormateaC("%.2lf", p->z), 8);
    // Either text may be missing and is then passed as null. A sign not carried by a luminaire
    // leaves its three angle cells blank.
    if (EsReferenciaLuminaria(p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr,
                              p->referencia ? p->referencia->c_str() : nullptr)) {
      centra(FormateaC("%3.0lf", p->gamma * kGradosRotulos), 10);
      centra(FormateaC("%3.0lf", p->alfa * kGradosRotulos), 12);
      centra(FormateaC("%3.0lf", p->beta * kGradosRotulos), 14);
    }
    const double e = CalculaIluminanciaRotuloExterno(rotulo);
    // This test must come before the comparison, or the -1.0 mark would be printed as a failing
    // figure.
    if (EsIgual(e, -1.0)) {
      const COLORREF anterior = dc.PonColorTexto(kNegroInforme);
      centra("--", 16);
      dc.PonColorTexto(anterior);
    } else {
      // The unrounded value is compared: against a requirement of 5, a result of 4.996 prints as
      // 5.00 but in red.
      const COLORREF anterior = dc.PonColorTexto(!exige || e >= requerida ? kNegroInforme : kRojoInforme);
      centra(FormateaC("%.2lf", e), 16);
      // Puts the colour back so that the next row and any new headings do not inherit the red.
      dc.PonColorTexto(anterior);
    }
    r.top -= 7 * u;
  }
  AcabaPagina();
}
