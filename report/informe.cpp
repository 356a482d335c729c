/*
 * Draws the parts the report's pages share: frames, headers, title blocks, plan pictures and the
 * designer's logo. The page size read from the device is turned into a body rectangle in tenths of
 * a millimetre, and the drawing code places its lines and texts relative to that rectangle.
 * Orientation therefore has to be settled before a page is started and laid out. Methods that
 * borrow the job's context put back the pens, brushes, fonts and text settings they change,
 * because the page bodies go on drawing with the same context. Logo drawing goes from finding the
 * file, through its format, to one fitting routine that keeps the proportions.
 */
#include "report/informe.h"

#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/logo_proyectista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/trabajo_impresion.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/imagen_wmf.h"

#include <cmath>
#include <cstdlib>

namespace {
// The high byte 0x02 marks a palette-relative colour in a Windows COLORREF; the low three bytes
// are the usual blue, green and red.
constexpr COLORREF kBlanco = 0x02FFFFFF;
constexpr COLORREF kGrisClaro = 0x02C0C0C0;

// A pen or brush selected for the life of the object; the previous one is put back.
class PlumaSeleccionada {
public:
  // Selecting returns the pen that was in place, so one call both installs the new pen and records
  // what the destructor must put back. The scope of the object is the extent of the selection.
  PlumaSeleccionada(ContextoDispositivo &dc, const Pluma &pluma)
      : dc_(dc), anterior_(dc.SeleccionaPluma(pluma)) {}
  ~PlumaSeleccionada() { dc_.SeleccionaPluma(anterior_); }
  // A copy would put the previous pen back a second time, possibly over a later selection.
  PlumaSeleccionada(const PlumaSeleccionada &) = delete;
  PlumaSeleccionada &operator=(const PlumaSeleccionada &) = delete;

private:
  ContextoDispositivo &dc_;
  Pluma anterior_;
};

class BrochaSeleccionada {
public:
  BrochaSeleccionada(ContextoDispositivo &dc, const Brocha &brocha)
      : dc_(dc), anterior_(dc.SeleccionaBrocha(brocha)) {}
  ~BrochaSeleccionada() { dc_.SeleccionaBrocha(anterior_); }
  BrochaSeleccionada(const BrochaSeleccionada &) = delete;
  BrochaSeleccionada &operator=(const BrochaSeleccionada &) = delete;

private:
  ContextoDispositivo &dc_;
  Brocha anterior_;
};

} // namespace

void LineaInforme(ContextoDispositivo &dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  dc.MueveA(x0, y0);
  dc.LineaA(x1, y1);
}

// The job is held by reference and must outlive the report. The margins already have their values
// from the member initialisers when CalculaCuerpo runs here.
Informe::Informe(TrabajoImpresion &trabajo) : trabajo_(trabajo) {
  ContextoDispositivo &dc = Dc();
  dc.PonModoMapeo(MM_LOMETRIC);
  dc.PonModoFondo(TRANSPARENT);
  CalculaCuerpo();
  fuenteGrande_ = std::make_unique<TipoFuente>("Arial", -6 * unidadesMm_, 0);
  fuentePequenna_ = std::make_unique<TipoFuente>("Arial", 30, 0);
}

Informe::~Informe() {
  fuenteGrande_.reset();
  fuentePequenna_.reset();
}

ContextoDispositivo &Informe::Dc() const { return trabajo_.Contexto(); }

// HORZSIZE and VERTSIZE are whole millimetres. A 210 × 297 page gives left 150, top -270, right
// (210 - 10) * 10 = 2000 and bottom (10 - 297) * 10 = -2870. Top and bottom are negative because y
// grows upwards from the page's top edge, so "lower" means subtracting.
void Informe::CalculaCuerpo() {
  anchoPagina_ = Dc().ObtenCapacidad(HORZSIZE);
  altoPagina_ = Dc().ObtenCapacidad(VERTSIZE);
  cuerpoIzquierda_ = margenIzquierdo_ * unidadesMm_;
  cuerpoArriba_ = -(margenSuperior_ * unidadesMm_);
  cuerpoDerecha_ = (anchoPagina_ - margenDerecho_) * unidadesMm_;
  cuerpoAbajo_ = (margenInferior_ - altoPagina_) * unidadesMm_;
}

void Informe::CambiaOrientacion(char orientacion) {
  if (orientacion == 'H')
    (void)trabajo_.PonOrientacion(true); // false: already landscape, nothing to reset
  else if (orientacion == 'V')
    (void)trabajo_.PonOrientacion(false); // false: already portrait
  // Width and height swap with the orientation, so edges a caller copied before this call no
  // longer fit the page.
  CalculaCuerpo();
}

void Informe::EmpiezaPagina() {
  if (!trabajo_.IniciaPagina()) throw FalloInforme("StartPage: " + trabajo_.ObtenUltimoError());
  // The layout depends on tenths of a millimetre with y upwards, so the mode is set again for each
  // page instead of relying on the constructor's setting.
  Dc().PonModoMapeo(MM_LOMETRIC);
}

void Informe::AcabaPagina() {
  if (!trabajo_.TerminaPagina()) throw FalloInforme("EndPage: " + trabajo_.ObtenUltimoError());
}

// ---- Page furniture

void Informe::ImprimeCabeceraProyecto(const char *proyecto) {
  ContextoDispositivo &dc = Dc();
  const int32_t L = cuerpoIzquierda_, T = cuerpoArriba_, R = cuerpoDerecha_, B = cuerpoAbajo_;
  TipoFuente etiqueta("Arial", -25, 0);
  LineaInforme(dc, L, T, R, T);
  LineaInforme(dc, L, T, L, B);
  LineaInforme(dc, R, T, R, B);
  LineaInforme(dc, L, B, R, B);
  etiqueta.Selecciona(&dc);
  etiqueta.PonPeso(700);
  (void)EscribeTextoAlineado(dc, L + 50, T + 20, TextoCadena(116), R, 0); // one line: the label fits
  etiqueta.PonPeso(300);
  (void)EscribeTextoAlineado(dc, -1, -1, proyecto ? proyecto : "", (L + R) / 2, 0); // one line, cut
  etiqueta.Restaura();
  // This must come after the frame: the white box, 22 by 5 mm, straddles the bottom line and
  // blanks a stretch of it, and the logo then goes inside in a 16 by 3 mm area.
  if (HayLogoProyectista()) {
    PlumaSeleccionada pluma(dc, CreaPluma(PS_SOLID, 0, kBlanco));
    BrochaSeleccionada brocha(dc, CreaBrochaSolida(kBlanco));
    dc.Rectangulo(L + 100, B + 25, L + 320, B - 25);
    ImprimeLogoProyectista(L + 130, B + 15, L + 290, B - 15, true);
  }
}

void Informe::ImprimeCabeceraPlano(const char *proyecto, const char *plano, int32_t pagina) {
  ContextoDispositivo &dc = Dc();
  const int32_t L = cuerpoIzquierda_, T = cuerpoArriba_, R = cuerpoDerecha_, B = cuerpoAbajo_;
  TipoFuente etiqueta("Arial", -25, 0);
  TipoFuente numero("Arial", -30, 0);
  LineaInforme(dc, L, T, R, T);
  LineaInforme(dc, L, T, L, B);
  LineaInforme(dc, R, T, R, B);
  etiqueta.Selecciona(&dc);
  etiqueta.PonPeso(700);
  (void)EscribeTextoAlineado(dc, L + 50, T + 20, TextoCadena(116), R, 0); // one line: the label fits
  etiqueta.PonPeso(300);
  (void)EscribeTextoAlineado(dc, -1, -1, proyecto ? proyecto : "", (L + R) / 2, 0); // one line, cut
  if (plano) {
    etiqueta.PonPeso(700);
    (void)EscribeTextoAlineado(dc, L + 50, T - 40, TextoCadena(117), R, 0); // one line: the label fits
    etiqueta.PonPeso(300);
    // Read after the label and before the name is written, so x is where the name starts; wrapped
    // lines return to it and line up under the first one instead of under the label.
    const int32_t x = ObtenXCursorTexto(), h = ObtenAltoTexto(dc);
    int32_t y = T - 40;
    // Each call writes one line and returns the text that did not fit; the loop moves down one
    // text height per line until nothing is left.
    for (const char *resto = EscribeTextoAlineado(dc, -1, -1, plano, R - 50, 0); resto && *resto;)
      resto = EscribeTextoAlineado(dc, x, y -= h, resto, R - 50, 0);
  }
  LineaInforme(dc, L, B, R, B);
  // The label font is put back before the number font is selected, so the two selections do not
  // nest.
  etiqueta.Restaura();
  numero.Selecciona(&dc);
  numero.PonPeso(400);
  const COLORREF color = dc.PonColorTexto(kNegroInforme);
  const uint32_t alineacion = dc.PonAlineacionTexto(TA_RIGHT | TA_TOP);
  const int modoFondo = dc.PonModoFondo(TRANSPARENT);
  const int32_t h = ObtenAltoTexto(dc);
  // Centres the number in the 5 mm strip above the bottom line. With a text height of 30 the top
  // is at B + 40 and the foot at B + 10, leaving 1 mm on both sides.
  dc.DibujaTexto(R - 50, (B + 50) - ((50 - h) / 2), FormateaC("%d", pagina));
  dc.PonColorTexto(color);
  dc.PonAlineacionTexto(alineacion);
  dc.PonModoFondo(modoFondo);
  numero.Restaura();
  if (HayLogoProyectista()) {
    PlumaSeleccionada pluma(dc, CreaPluma(PS_SOLID, 0, kBlanco));
    BrochaSeleccionada brocha(dc, CreaBrochaSolida(kBlanco));
    dc.Rectangulo(L + 100, B + 25, L + 320, B - 25);
    ImprimeLogoProyectista(L + 130, B + 15, L + 290, B - 15, true);
  }
}

// The caller must have selected the title's font: lines are counted and written with whatever font
// the context holds. The large number font is selected only to measure and later to draw, and is
// put back each time.
void Informe::ImprimeTituloPagina(const char *titulo, int32_t izquierda, int32_t arriba, int32_t derecha,
                                  int32_t abajo, double margenDerecho, int32_t numero) {
  ContextoDispositivo &dc = Dc();
  {
    PlumaSeleccionada pluma(dc, CreaPluma(PS_SOLID, 5, kBlanco));
    dc.Rectangulo(izquierda, arriba, derecha, abajo);
  }
  // The limit moves left from the right edge. With derecha 2000, a 5 mm margin and a number 150
  // wide it goes 1950, 1800, 1770, 1740: the title ends at 1740, the separator stands at 1770 and
  // the number runs from 1800 to 1950. Without a number the title ends at 1920 and the separator
  // stands at 1950.
  int32_t limite = derecha - static_cast<int32_t>(margenDerecho * unidadesMm_);
  const std::string textoNumero = FormateaC("%d", numero);
  if (numero != -1) {
    TipoFuente grande("Arial", -140, 0);
    grande.PonPeso(700);
    grande.Selecciona(&dc);
    limite -= dc.ObtenExtensionTexto(textoNumero).cx;
    limite -= 30;
    grande.Restaura();
  }
  limite -= 30;
  const int32_t desde = izquierda + 30;
  const char *texto = titulo ? titulo : "";
  // An empty title counts as one line, which keeps the starting height from falling below the
  // block.
  const int lineas = std::max(CuentaLineasTexto(dc, desde, texto, limite), 1);
  const int32_t h = ObtenAltoTexto(dc);
  // Starts high enough for the last line to land on the bottom: three lines of height 60 go at
  // abajo + 120, abajo + 60 and abajo.
  int32_t y = abajo + h * (lineas - 1);
  for (const char *resto = texto; resto && *resto; y -= h)
    resto = EscribeTextoAlineado(dc, desde, y, resto, limite, 2);
  {
    PlumaSeleccionada pluma(dc, CreaPluma(PS_SOLID, 3, kNegroInforme));
    LineaInforme(dc, limite + 30, arriba, limite + 30, abajo);
  }
  if (numero != -1) {
    TipoFuente grande("Arial", -140, 0);
    grande.PonPeso(700);
    grande.Selecciona(&dc);
    const COLORREF color = dc.PonColorTexto(kGrisClaro);
    (void)EscribeTextoAlineado(dc, limite + 60, abajo, textoNumero.c_str(),
                               derecha - static_cast<int32_t>(margenDerecho * unidadesMm_), 0); // short
    dc.PonColorTexto(color);
    grande.Restaura();
  }
}

RECT Informe::AjustaImagenCaja(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                               double ancho, double alto, bool centra) {
  RECT r{izquierda, arriba, derecha, abajo};
  // A zero picture side or a box without width would lead to a division by zero below, so the box
  // is returned as it came.
  if (!(ancho != 0.0) || !(alto != 0.0) || derecha == izquierda) return r;
  const double rb = std::fabs(static_cast<double>(arriba - abajo) / (derecha - izquierda));
  const double rp = std::fabs(alto / ancho);
  // Compares height over width of box and picture. In a box 160 wide and 30 high, a 200 × 100
  // picture (0.1875 against 0.5) takes the full height and 30 / 0.5 = 60 of width; a 1000 × 100
  // one (0.1) takes the full width and 16 of height.
  if (rb <= rp)
    r.right = izquierda + static_cast<int32_t>(std::abs(arriba - abajo) / rp);
  else
    r.bottom = arriba - static_cast<int32_t>(std::abs(derecha - izquierda) * rp);
  // Half the unused space goes on either side: the 60 wide picture moves 50 to the right, the 16
  // high one moves 7 down, which is a subtraction because y grows upwards.
  if (centra) {
    const int32_t dx = ((derecha - izquierda) - (r.right - izquierda)) / 2;
    const int32_t dy = ((arriba - abajo) - (arriba - r.bottom)) / 2;
    r.left += dx;
    r.right += dx;
    r.top -= dy;
    r.bottom -= dy;
  }
  return r;
}

void Informe::ImprimeBloqueTitulo(TipoFuente &fuente, const char *titulo, int32_t anchoMm, int32_t numero) {
  const int32_t R = cuerpoDerecha_, T = cuerpoArriba_, u = unidadesMm_;
  fuente.Selecciona(&Dc());
  // The block stands on the body's top line and reaches 15 mm up into the top margin, flush with
  // the right edge.
  ImprimeTituloPagina(titulo, R - anchoMm * u, T + 15 * u, R, T, 5.0, numero);
  fuente.Restaura();
}

// On a 297 × 210 page the body runs from 150 to 2870 with its middle at 1510, so the blocks span
// 200 to 1460 and 1560 to 2820, both from -470 down to -1800.
void Informe::CalculaBloquesTabla(RECT (&bloques)[2]) const {
  const int32_t u = unidadesMm_;
  const double medio = (cuerpoIzquierda_ + cuerpoDerecha_) / 2.0;
  bloques[0] = {cuerpoIzquierda_ + 5 * u, cuerpoArriba_ - 20 * u, static_cast<int32_t>(medio - 5 * u),
                cuerpoAbajo_ + 20 * u};
  bloques[1] = {static_cast<int32_t>(medio + 5 * u), cuerpoArriba_ - 20 * u, cuerpoDerecha_ - 5 * u,
                cuerpoAbajo_ + 20 * u};
}

// Opening the page consumes a page number, so a caller must not take another for the same page.
// The page is left open, and the caller ends it with AcabaPagina.
void Informe::AbrePaginaPlano(TipoFuente &fuente, const char *titulo, int32_t anchoMm, int32_t numero) {
  EmpiezaPagina();
  const Proyecto *proyecto = ObtenProyecto();
  const Plano *plano = ObtenPlanoActual();
  ImprimeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", plano ? plano->nombre.c_str() : "",
                       TomaNumPagina());
  if (titulo) ImprimeBloqueTitulo(fuente, titulo, anchoMm, numero);
}

void Informe::DibujaImagenPlano(const Plano *plano, const RECT &marco,
                                const std::function<std::unique_ptr<MapaBits>(int32_t, int32_t)> &crea) {
  const double lados[4] = {static_cast<double>(marco.left), static_cast<double>(marco.top),
                           static_cast<double>(marco.right), static_cast<double>(marco.bottom)};
  SIZE tamanno{};
  double angulo = 0.0;
  CalculaTamannoImagenPlano(lados, plano, &tamanno, &angulo, kLadoImagenPlano);
  std::unique_ptr<MapaBits> imagen = crea(tamanno.cx, tamanno.cy);
  // The unturned picture is released only once the turned one has been made from it.
  if (imagen && angulo != 0.0) imagen = GiraBitmap(imagen.get(), angulo);
  (void)DibujaBitmapProporcional(Dc(), imagen.get(), marco.left, marco.top, marco.right,
                                 marco.bottom); // the rectangle the picture took is not needed
}

void Informe::ImprimeLogoProyectista(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                                     bool centra) {
  const std::optional<std::filesystem::path> logo = BuscaLogoProyectista(ObtenDirTrabajo());
  if (!logo) return;
  // Only the format is decided here; the drawing methods look the logo up again for themselves
  // instead of receiving this path. A format outside 0 to 4 draws nothing.
  switch (FormatoLogo(logo->string().c_str())) {
  case 0:
  case 1: ImprimeLogoJPEG(izquierda, arriba, derecha, abajo, centra); break;
  case 2: ImprimeLogoBMP(izquierda, arriba, derecha, abajo, centra); break;
  case 3:
  case 4: ImprimeLogoWMF(izquierda, arriba, derecha, abajo, centra); break;
  default: break;
  }
}

void Informe::ImprimeLogoWMF(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo, bool centra) {
  const std::optional<std::filesystem::path> ruta = ObtenLogoProyectista();
  if (!ruta) return;
  ImagenWMF *imagen = CargaImagenWMFFichero(*ruta);
  if (!imagen) return;
  RECT caja{izquierda, arriba, derecha, abajo};
  RECT limites{};
  // When the limits cannot be read the picture fills the whole box, without keeping its
  // proportions. Top minus bottom is passed as the height, and its sign does not matter because
  // AjustaImagenCaja takes absolute ratios.
  if (ObtenLimitesImagenWMF(imagen, &limites) == 1)
    caja = AjustaImagenCaja(izquierda, arriba, derecha, abajo, limites.right - limites.left,
                            limites.top - limites.bottom, centra);
  (void)DibujaImagenWMF(imagen, &Dc(), &caja, 0); // always 0
  // The loaded picture is owned here and has to be released; a return added between loading and
  // this point would leak it.
  LiberaImagenWMF(imagen);
}

// Shared by the JPEG and BMP logos, since MapaBits::CargaFichero takes either path. A file that
// does not load, or gives an empty bitmap, leaves the box blank.
void Informe::DibujaMapaBitsLogo(const std::string &ruta, int32_t izquierda, int32_t arriba, int32_t derecha,
                                 int32_t abajo, bool centra) {
  std::unique_ptr<MapaBits> mapa = MapaBits::CargaFichero(ruta);
  if (!mapa || mapa->Ancho() <= 0 || mapa->Alto() <= 0) return;
  // The fitted rectangle's bottom lies below its top, so the height handed to the blit is
  // negative: the picture extends downwards from r.top and stays upright in the y-upwards mode.
  const RECT r = AjustaImagenCaja(izquierda, arriba, derecha, abajo, mapa->Ancho(), mapa->Alto(), centra);
  (void)Dc().EstiraBloque(r.left, r.top, r.right - r.left, r.bottom - r.top, mapa->Contexto(), 0, 0,
                          mapa->Ancho(), mapa->Alto(), SRCCOPY); // a page takes every blit
}

void Informe::ImprimeLogoJPEG(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                              bool centra) {
  if (const std::optional<std::filesystem::path> ruta = ObtenLogoProyectista())
    DibujaMapaBitsLogo(ruta->string(), izquierda, arriba, derecha, abajo, centra);
}

void Informe::ImprimeLogoBMP(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo, bool centra) {
  if (const std::optional<std::filesystem::path> ruta = ObtenLogoProyectista())
    DibujaMapaBitsLogo(ruta->string(), izquierda, arriba, derecha, abajo, centra);
}
