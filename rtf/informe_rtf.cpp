#include "rtf/informe_rtf.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/logo_proyectista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

namespace {
// The width in cm of a text of Arial (or a reader's font of the same widths) at that size: the
// advance of each letter in thousandths of the size; a letter outside ASCII (an accented one)
// as a lowercase vowel, an RTF control word as the letter it stands for.
double AnchoTextoArial(std::string_view texto, int puntos) {
  static const auto anchos = [] {
    std::array<int, 128> a{};
    a.fill(556);
    const auto Pon = [&a](const char *letras, int ancho) {
      for (const char *c = letras; *c; ++c) a[static_cast<unsigned char>(*c)] = ancho;
    };
    Pon(" !,./:;I[]\\fijlt", 278);
    Pon("ijl", 222);
    Pon("()-`r{}", 333);
    Pon("Jcksvxyz", 500);
    Pon("FTZ", 611);
    Pon("ABEKPSVXY", 667);
    Pon("CDHNRUw", 722);
    Pon("GOQ", 778);
    Pon("Mm", 833);
    Pon("%", 889);
    Pon("W", 944);
    return a;
  }();
  double milesimas = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c == '\\') { // a control word and its blank, or an escaped letter, count as one letter
      while (i + 1 < texto.size() && texto[i + 1] != ' ' && texto[i + 1] != '\\') ++i;
      milesimas += 556;
    } else if (c >= 0x80) {
      if ((c & 0xC0) != 0x80) milesimas += 556; // the first byte of a UTF-8 sequence
    } else {
      milesimas += anchos[c];
    }
  }
  return milesimas / 1000.0 * puntos / 72.0 * 2.54;
}

// The chapters' pages: the landscape paper's height and the body's top and bottom margins.
constexpr double kAltoApaisado = 21.0, kMargenSuperior = 2.7, kMargenInferior = 1.0;
} // namespace

InformeRTF::InformeRTF(const std::filesystem::path &fichero) : RTF(fichero) {
  // Chapters select these by name; their numbers are fixed by this order.
  AnnadeFuente("roman", "Tms Rmn");
  AnnadeFuente("swiss", "Helv");
  AnnadeFuente("decor", "Symbol");
  AnnadeFuente("swiss", "Arial");
  indice_.reset(new (std::nothrow) InformeIndice);
  apartados_.reset(new (std::nothrow) InformeApartadosPlano);
}

InformeRTF::~InformeRTF() = default;

int InformeRTF::IniciaDocumento() {
  int r = 0;
  if (EscritorRTF::IniciaDocumento(1.0, "ANSI") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (PonTabuladorDefecto(1.0) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::TerminaDocumento() { return CierraGrupo() != RTF_OK ? RTF_ERROR_ESCRITURA : 0; }

char InformeRTF::ObtenOrientacionPlano(const Plano *plano) const {
  if (!plano) return 'V';
  const double alto = plano->vistaArriba - plano->vistaAbajo;
  const double ancho = plano->vistaDerecha - plano->vistaIzquierda;
  // A view with no width or no height (collinear content) counts as square.
  if (ancho == 0.0 || alto == 0.0) return 'V';
  return alto / ancho >= 1.0 ? 'V' : 'H';
}

int InformeRTF::DefineSeccion(char orientacion, int primeraPagina, bool numeroPagina, int columnas,
                              double separacion, bool logoProyectista) {
  SeleccionaFuente("Arial");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonCursiva(false);
  }
  const int negro = ObtenIndiceColor(0, 0, 0);
  const bool vertical = orientacion == 'V';
  PonAltoPagina(vertical ? 29.7 : kAltoApaisado);
  PonAnchoPagina(vertical ? kAltoApaisado : 29.7);
  int r = 0;
  // The chapter's own lines (project, plan, title) stand above the top margin, in the header's
  // band: an empty header 1 cm from the paper's edge and the frame drawn round it keep them inside
  // the frame in every reader.
  if (DefinePagina(ObtenAnchoPagina(), ObtenAltoPagina(), 1.5, 1.0, kMargenSuperior, kMargenInferior, 1.0,
                   1.0, true, true, primeraPagina, true, true, true, true, 10, 10, 10, 10, negro, negro,
                   negro, negro) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  // The designer's logo hangs on that header: at the foot of every page of the section, on the page
  // number's line 1 cm above the paper's edge, inside the frame and under no text of the body.
  if (EscribeFragmento("{\\header \\pard\\plain\\fs2 ") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (logoProyectista) {
    const double pie = ObtenAltoPagina() - 1.0;
    const bool sinAjuste = ObtenFormasSinAjuste();
    PonFormasSinAjuste(true);
    PonFormasDesdePagina(true);
    if (const int logo = EscribeLogoProyectista(1.5, 3.7, pie - 0.4, pie); logo != 0) r = logo;
    PonFormasDesdePagina(false);
    PonFormasSinAjuste(sinAjuste);
  }
  if (EscribeFragmento("\\par}\n") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (DefinePiePagina(nullptr, nullptr, " ", 0.5, 0.5, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0,
                      numeroPagina, "Derecha", false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  if (columnas > 1 && DefineColumnas(columnas, separacion) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::DefineSeccionConCabecera(const char *proyecto, const char *plano, char orientacion) {
  SeleccionaFuente("Tms Rmn");
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonCursiva(true);
  }
  const int negro = ObtenIndiceColor(0, 0, 0);
  const bool vertical = orientacion == 'V';
  PonAltoPagina(vertical ? 29.7 : 21.0);
  PonAnchoPagina(vertical ? 21.0 : 29.7);
  int r = 0;
  if (DefinePagina(ObtenAnchoPagina(), ObtenAltoPagina(), 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, true, true, 1, true,
                   true, true, true, 10, 10, 10, 10, negro, negro, negro, negro) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  const std::string izquierda =
      FormateaC("%s %s", TextoCadena(116), EscapaTextoRTF(proyecto ? proyecto : "").c_str());
  const std::string derecha =
      plano ? FormateaC("%s %s", TextoCadena(117), EscapaTextoRTF(plano).c_str()) : std::string();
  const std::optional<std::filesystem::path> logo = ObtenLogoProyectista();
  const std::string ficheroLogo = logo ? logo->string() : std::string();
  if (DefineCabeceraPagina(izquierda.c_str(), nullptr, derecha.c_str(), 0.5, 0.5, nullptr, 0, 0, nullptr, 0,
                           0, logo ? ficheroLogo.c_str() : nullptr, 2.5, 1.0, false, nullptr, false, true,
                           false, false, 0, 10, 0, 0, 0, negro, 0, 0) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  if (DefinePiePagina(nullptr, nullptr, nullptr, 0.5, 0.5, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, true,
                      "Derecha", true, false, false, false, 10, 0, 0, 0, negro, 0, 0, 0) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeCabeceraPlano(const char *proyecto, const char *plano, bool lineaCentral,
                                     double inicioLinea, double finLinea, bool reservaPie) {
  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  const double h = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.5;
  int r = 0;
  // The lines over the chapter push nothing: its first paragraph keeps its own space before, and
  // a reader that keeps wrapped shapes inside the text area (LibreOffice, in a section of columns)
  // would move the lines above the top margin down into the text.
  const bool sinAjuste = ObtenFormasSinAjuste();
  PonFormasSinAjuste(true);
  const std::string lineaProyecto =
      FormateaC("\\b %s \\b0 %s", TextoCadena(116), EscapaTextoRTF(proyecto ? proyecto : "").c_str());
  if (EscribeCuadroTexto(0, -(h + 0.2), W - 7.0, -0.2, 0, 0, 0, 0, 0.5, 0, 0.5, 0.1, false, "Izquierda",
                         lineaProyecto.c_str()) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  // The project's own pages (no plan) leave the plan line out, as the printed report does.
  if (plano) {
    const std::string lineaPlano =
        FormateaC("\\b %s \\b0 %s", TextoCadena(117), EscapaTextoRTF(plano).c_str());
    if (EscribeCuadroTexto(0, 0.2, W, h + 0.2, 0, 0, 0, 0, 0.5, 0, 0.5, 0, false, "Izquierda",
                           lineaPlano.c_str()) != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
  }
  PonFormasSinAjuste(sinAjuste);
  if (lineaCentral && EscribeReglaColumnas(inicioLinea, finLinea) != 0) r = RTF_ERROR_ESCRITURA;
  if (reservaPie && EscribeCuadroTexto(0, B - 2.0, W - 0.01, B - 0.6, 0, 0, 0, 0, 0, 0, 0, 0, false, "Centro",
                                       "  ") != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeReglaColumnas(double inicio, double fin) {
  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  const bool sinAjuste = ObtenFormasSinAjuste();
  PonFormasSinAjuste(true);
  const int r = EscribeCuadroTexto((W - 0.01) / 2, inicio, (W + 0.01) / 2, B - fin, 0, 0, 0, 0, 0, 0, 0, 0,
                                   true, "Centro", nullptr) != RTF_OK
                    ? RTF_ERROR_ESCRITURA
                    : 0;
  PonFormasSinAjuste(sinAjuste);
  return r;
}

int InformeRTF::EscribeTituloApartado(const char *titulo, double ancho, double separacion, int numero) {
  double R = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  int r = 0;
  const bool sinAjuste = ObtenFormasSinAjuste();
  PonFormasSinAjuste(true); // as the lines over the chapter
  SeleccionaFuente("Arial");
  FuenteRTF *f = ObtenFuenteActual();
  if (numero != -1) {
    // The number large and light, as the printed report's: a 36-point digit of bold Arial is
    // 0.71 cm wide, the box gives it 0.9 cm.
    if (f) {
      f->PonTamanno(36);
      f->PonNegrita(true);
      f->PonColor(ObtenIndiceColor(192, 192, 192));
    }
    const double b = numero <= 9 ? 0.9 : 1.8;
    const double izquierda = R - (b + separacion + 0.3);
    if (EscribeCuadroTexto(izquierda, -1.5, R, 0, 0, 0, 0, 0, 0.3, 0, separacion, 0, false, "Derecha",
                           FormateaC("%d", numero).c_str()) != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
    R = izquierda;
  } else {
    R -= separacion;
  }
  if (f) {
    f->PonTamanno(14);
    f->PonNegrita(false);
    f->PonColor(ObtenIndiceColor(0, 0, 0));
  }
  // The title right-aligned against the rule, on one line when it fits: the blanks before it (the
  // texts carry some, which pushed a right-aligned title onto two lines) are left out, and the box
  // widens to the title up to the printed report's widest block. A longer title breaks in its own
  // box, as in the printed report.
  std::string_view texto = titulo ? titulo : "";
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  constexpr double kAnchoMaximo = 11.5;
  const double necesario = AnchoTextoArial(texto, 14) + 0.3 + 0.2;
  const double anchoCaja = std::min(necesario <= kAnchoMaximo ? std::max(ancho, necesario) : ancho, R);
  if (EscribeCuadroTexto(R - anchoCaja, -1.5, R, 0, 0, 0, 0, 0, 0, 0, 0.3, 0, false, "Derecha",
                         std::string(texto).c_str()) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  if (EscribeCuadroTexto(R - 0.01, -1.5, R + 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, "Centro", nullptr) !=
      RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  if (f) {
    f->PonTamanno(8);
    f->PonNegrita(false);
  }
  PonFormasSinAjuste(sinAjuste);
  return r;
}

int InformeRTF::EscribeLogoProyectista(double izquierda, double derecha, double arriba, double abajo) {
  const double x = izquierda + (derecha - izquierda - 1.6) * 0.5;
  const double y = arriba + (abajo - arriba - 0.3) * 0.5;
  const std::optional<std::filesystem::path> logo = BuscaLogoProyectista(ObtenDirTrabajo());
  if (!logo) return 0;
  const std::string fichero = logo->string();
  int r;
  switch (FormatoLogo(fichero.c_str())) {
  case 0:
  case 1:
    r = EscribeFormaFicheroJPEG(fichero.c_str(), x, x + 1.6, y, y + 0.3, 0, 0, 0, 0, false, true);
    break;
  case 2: r = EscribeFormaFicheroBMP(fichero.c_str(), x, x + 1.6, y, y + 0.3, 0, 0, 0, 0, false, true); break;
  case 3:
  case 4: r = EscribeFormaFicheroWMF(fichero.c_str(), x, x + 1.6, y, y + 0.3, 0, 0, 0, 0, false, true); break;
  default: PonEstado(10); r = 10;
  }
  return r;
}

int InformeRTF::AbreSeccion(char orientacion, bool numeroPagina, int columnas, double separacion,
                            bool logoProyectista) {
  // A failed break shows in the writer's status; the chapter goes on.
  if (ObtenIndicador() == 0)
    EscribeNuevaSeccion();
  else
    PonIndicador(0);
  int r = DefineSeccion(orientacion, 1, numeroPagina, columnas, separacion, logoProyectista) != 0
              ? RTF_ERROR_ESCRITURA
              : 0;
  // A section whose first paragraph is a table row is run on after the previous page by some word
  // processors (LibreOffice): a one-point empty paragraph opens the chapter's body.
  if (EscribeFragmento("{\\pard\\plain\\fs2\\par}") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::NumeroApartado(const char *titulo) const {
  return apartados_ ? apartados_->BuscaNumero(titulo) : -1;
}

int InformeRTF::AbreCapitulo(const AperturaCapitulo &a) {
  int r = AbreSeccion(a.orientacion, true, a.columnas, a.separacionColumnas, true);
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c = EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", a.plano, a.lineaCentral,
                                         a.inicioLinea, a.finLinea, false);
      c != 0)
    r = c;
  if (EscribeTituloApartado(a.titulo, a.anchoTitulo, a.separacionTitulo, NumeroApartado(a.apartado)) != 0)
    r = RTF_ERROR_ESCRITURA;
  if (a.entradaIndice && indice_) indice_->AnnadeEntrada(nullptr, a.entradaIndice, 33);
  return r;
}

InformeRTF::PaginaCapitulo InformeRTF::AbrePaginaPlano(const char *apartado, const char *titulo,
                                                       double anchoTitulo, int columnas,
                                                       const char *entradaIndice) {
  return AbrePaginaPlano(ObtenPlanoActual(), apartado, titulo, anchoTitulo, columnas, entradaIndice);
}

InformeRTF::PaginaCapitulo InformeRTF::AbrePaginaPlano(const Plano *plano, const char *apartado,
                                                       const char *titulo, double anchoTitulo, int columnas,
                                                       const char *entradaIndice) {
  AperturaCapitulo a;
  a.columnas = columnas;
  a.separacionColumnas = columnas > 1 ? 0.2 : -1.0;
  a.plano = plano ? plano->nombre.c_str() : nullptr;
  a.lineaCentral = columnas > 1;
  a.apartado = apartado;
  a.titulo = titulo;
  a.anchoTitulo = anchoTitulo;
  a.entradaIndice = entradaIndice;
  PaginaCapitulo p;
  p.resultado = AbreCapitulo(a);
  p.ancho = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  p.alto = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  return p;
}

std::unique_ptr<InformeRTF> CreaInformeRTF(const std::filesystem::path &fichero) {
  if (EsConfiguracionKemro()) return std::make_unique<InformeRTFKEMRO>(fichero);
  return std::make_unique<InformeRTF>(fichero);
}
