// The additional information chapter: up to four short sections (the catalogue note, the
// lighting objectives note, the definition of axes and angles and the commissioning text), two to
// a landscape page, one in each half with a rule between them; and the last page with the maker's
// marks, logo and web address.
#include "report/informe.h"

#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/objetivo_iluminacion.h"
#include "core/observaciones.h"
#include "core/opciones_informe.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/modulo_idioma.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"

#include <string>
#include <vector>

namespace {
constexpr COLORREF kRojoAdicional = 0x000000FF; // RGB(255, 0, 0)

// A section title: Arial 4 mm, underlined, on the baseline `arriba`.
void TituloSeccion(ContextoDispositivo &dc, const char *texto, int32_t izquierda, int32_t arriba,
                   int32_t derecha) {
  TipoFuente titulo("Arial", -40, 0);
  titulo.PonSubrayado(1);
  titulo.Selecciona(&dc);
  (void)EscribeTextoAlineado(dc, izquierda, arriba, texto, derecha, 0); // a title is one line
  titulo.Restaura();
}

// Text written on from the cursor, its further parts from `izquierda` one line lower each.
void EscribeSeguido(ContextoDispositivo &dc, const char *texto, int32_t izquierda, int32_t derecha) {
  // The line height is that of the font selected in `dc` at this moment, so the caller selects its
  // font first.
  const int32_t h = ObtenAltoTexto(dc);
  int32_t x = ObtenXCursorTexto(), y = ObtenYCursorTexto();
  for (const char *resto = texto; resto && *resto;) {
    resto = EscribeTextoAlineado(dc, x, y, resto, derecha, 0);
    // The step down is taken while something remains, so `y` ends on the baseline of the last line
    // written. A text of three lines begun at (x, y) goes to y, y - h and y - 2h, the last two
    // from `izquierda`.
    if (resto && *resto) {
      x = izquierda;
      y -= h;
    }
  }
  // Callers take their next baseline from the cursor's y. A null or empty text puts the cursor
  // back where it was.
  PonCursorTexto(ObtenXCursorTexto(), y);
}

// The lines of a text split at each line end.
std::vector<std::string> Lineas(const std::string &texto) {
  // The result holds at least one line: "a\n\nb" gives "a", "" and "b", a closing line end adds an
  // empty last line, and an empty text gives one empty line.
  std::vector<std::string> r;
  size_t desde = 0;
  for (size_t i = texto.find('\n'); i != std::string::npos; i = texto.find('\n', desde)) {
    r.push_back(texto.substr(desde, i - desde));
    desde = i + 1;
  }
  r.push_back(texto.substr(desde));
  return r;
}

// A picture of the language module (or the program's own) fitted into the box, centred.
bool DibujaLogo(Informe &informe, const char *recurso, int32_t izquierda, int32_t arriba, int32_t derecha,
                int32_t abajo) {
  const ModuloIdioma *modulo = ObtenModuloIdioma();
  ImagenWMF *imagen = modulo ? CargaImagenWMFRecurso(modulo, recurso) : nullptr;
  // A picture the language module lacks is looked for in the program; the comparison spares a
  // second search of the same module.
  if (!imagen && modulo != ModuloIdioma::Programa())
    imagen = CargaImagenWMFRecurso(ModuloIdioma::Programa(), recurso);
  if (!imagen) return false; // the box stays empty
  RECT caja{izquierda, arriba, derecha, abajo};
  RECT limites{};
  // If the limits cannot be read, the picture gets the whole box. The height is top minus bottom
  // because y grows upwards.
  if (ObtenLimitesImagenWMF(imagen, &limites) == 1)
    caja = Informe::AjustaImagenCaja(izquierda, arriba, derecha, abajo, limites.right - limites.left,
                                     limites.top - limites.bottom, true);
  (void)DibujaImagenWMF(imagen, &informe.Dc(), &caja, 0); // a page takes every picture
  LiberaImagenWMF(imagen);
  return true;
}

} // namespace

void Informe::ImprimeInformacionAdicional() { ImprimeCapituloAdicional(1692, true); }

// Walks the candidate sections in table order and gives each enabled one the next free half.
// `derecha` says that the left half is taken, which also means that a page is open. With options
// 39, 22 and 23 on and 38 off, the first page carries 39 and 22, and the second carries 23 alone.
void Informe::ImprimeCapituloAdicional(int tituloCatalogo, bool puestaEnMarcha) {
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  TipoFuente titulo("Arial", -50, 0);
  CambiaOrientacion('H');
  ContextoDispositivo &dc = Dc();
  FuentePequenna()->Selecciona(&dc);
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo(),
                u = UnidadesMm();
  const int32_t M = (L + R) / 2;
  // y grows upwards, so top is the larger value. With u = 10, L = 0 and R = 2700, M is 1350 and
  // the halves run from 50 to 1300 and from 1400 to 2650.
  const RECT mitades[2] = {{L + 5 * u, T - 20 * u, M - 5 * u, B + 20 * u},
                           {M + 5 * u, T - 20 * u, R - 5 * u, B + 20 * u}};
  // With the chapter off no page is opened, but the orientation is already landscape and the small
  // font selected.
  if (!o.opcion[1]) return;
  struct Seccion {
    // `palabra` is the index into OpcionesInforme::opcion and `entrada` the string listed in the
    // index. The printers go through one pointer type, so a new section needs the same
    // four-coordinate signature.
    int palabra, entrada;
    void (Informe::*imprime)(int32_t, int32_t, int32_t, int32_t);
  };
  std::vector<Seccion> secciones = {{38, tituloCatalogo, &Informe::ImprimeNotaCatalogo},
                                    {39, 1696, &Informe::ImprimeNotaObjetivos},
                                    {22, 150, &Informe::ImprimeDefinicionEjes}};
  if (puestaEnMarcha) secciones.push_back({23, 792, &Informe::ImprimePuestaEnMarcha});
  const Proyecto *proyecto = ObtenProyecto();
  const std::string nombre = proyecto ? proyecto->nombre : std::string();
  bool derecha = false;
  for (const Seccion &s : secciones) {
    // A section switched off uses up no half; the next enabled one moves into its place.
    if (!o.opcion[s.palabra]) continue;
    if (!derecha) {
      EmpiezaPagina();
      ImprimeCabeceraPlano(nombre.c_str(), nullptr, TomaNumPagina());
      ImprimeBloqueTitulo(titulo, TextoCadena(1813), 50, -1);
    } else {
      // The rule comes with the right half, so a page with a single section has none.
      LineaInforme(dc, M, (T - 20 * u) + 2 * u, M, B + 20 * u);
    }
    // The header has already taken this page's number with TomaNumPagina, hence the minus one. The
    // right half takes no number, so both sections of a page are listed under the same one.
    Indice().AnnadeEntrada(nullptr, TextoCadena(s.entrada), ObtenNumPagina() - 1);
    const RECT &r = mitades[derecha ? 1 : 0];
    (this->*s.imprime)(r.left, r.top, r.right, r.bottom);
    FuentePequenna()->Selecciona(&dc);
    if (derecha) AcabaPagina();
    derecha = !derecha;
  }
  // An odd number of sections leaves the last page open with its right half empty.
  if (derecha) AcabaPagina();
}

void Informe::ImprimeNotaCatalogo(int32_t L, int32_t T, int32_t R, int32_t B) {
  ImprimeNotaCatalogoMarca(L, T, R, B, 1692, "NOTATEXTO2", 1694, true);
}

// `T` is the running baseline: the title stands on it, the disclaimer starts 7 mm lower, and the
// label with the description follows wherever the disclaimer ended. `descripcionEntera` chooses
// between wrapping the description and keeping its first line.
void Informe::ImprimeNotaCatalogoMarca(int32_t L, int32_t T, int32_t R, int32_t B, int titulo,
                                       const char *descargo, int etiqueta, bool descripcionEntera) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TituloSeccion(dc, TextoCadena(titulo), L, T, R);
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(400);
  T -= 7 * u;
  (void)EscribeParrafo(dc, TextoRecurso(descargo), RECT{L, T, R, B}, 0); // cut at the bottom by design
  SaltaLinea(dc);
  // Taken from the cursor, not from a fixed distance, so the label moves down with a longer
  // disclaimer.
  T = ObtenYCursorTexto() - 6 * u;
  f->PonPeso(700);
  // The label is one line; a blank parts it from the description that follows it.
  (void)EscribeTextoAlineado(dc, L, T, (std::string(TextoCadena(etiqueta)) + " ").c_str(), R, 0);
  f->PonPeso(400);
  const char *descripcion = ObtenDescripcionCatalogo();
  // Either way the text goes on right after the label, at the cursor's x; wrapped lines return to
  // `L`.
  if (descripcionEntera)
    EscribeSeguido(dc, descripcion ? descripcion : "", L, R);
  else
    (void)EscribeTextoAlineado(dc, ObtenXCursorTexto(), T, descripcion ? descripcion : "", R,
                               0); // the rest is left out
}

void Informe::ImprimeNotaObjetivos(int32_t L, int32_t T, int32_t R, int32_t B) {
  ImprimeNotaObjetivosMarca(L, T, R, B, 1203);
}

void Informe::ImprimeNotaObjetivosMarca(int32_t L, int32_t T, int32_t R, int32_t B, int descargo) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TituloSeccion(dc, TextoCadena(1696), L, T, R);
  T -= 7 * u;
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  (void)EscribeParrafo(dc, TextoRecurso("NOTATEXTO1"), RECT{L, T, R, B}, 0); // cut at the bottom by design
  SaltaLinea(dc);
  T = ObtenYCursorTexto() - 7 * u;
  // `T` is captured by reference, so a call uses its value at that moment. The heading leaves the
  // cursor at its end, where EscribeSeguido goes on; the weight returns to 400 first because the
  // body text uses the same font object.
  const auto Encabezado = [&](const std::string &texto, bool parrafo) {
    f->PonPeso(700);
    if (parrafo)
      (void)EscribeParrafo(dc, texto.c_str(), RECT{L, T, R, B}, 0); // one line
    else
      (void)EscribeTextoAlineado(dc, L, T, texto.c_str(), R, 0); // one line
    f->PonPeso(400);
  };
  // The asterisk refers to the footnote written at the foot of the half.
  Encabezado(FormateaC("%s *: ", TextoCadena(1697)), false);
  const Proyecto *proyecto = ObtenProyecto();
  // Without a project or a lighting objective, string 1698 stands in for the objective's name.
  const std::string norma =
      proyecto && proyecto->objetivo ? proyecto->objetivo->nombre : std::string(TextoCadena(1698));
  EscribeSeguido(dc, norma.c_str(), L, R);
  T = ObtenYCursorTexto() - 7 * u;

  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  // The observations are read from the working directory when option 20 is on. Option off, nothing
  // read and an empty text all leave out the heading too.
  const std::optional<std::string> observaciones =
      o.opcion[20] ? LeeObservaciones(ObtenDirTrabajo()) : std::nullopt;
  if (observaciones && !observaciones->empty()) {
    Encabezado(FormateaC("%s: ", TextoCadena(1699)), true);
    std::string texto = *observaciones;
    // Lineas splits at '\n' alone, so the '\r' of a Windows line end would otherwise be printed
    // with the line.
    std::erase(texto, '\r');
    const int32_t h = ObtenAltoTexto(dc);
    bool primera = true;
    for (const std::string &l : Lineas(texto)) {
      // The first line goes on after the heading; later ones start at `L`, one line lower. An
      // empty line writes nothing but keeps this step, so in "a\n\nb" the "b" stands 2h below the
      // "a".
      if (!primera) PonCursorTexto(L, ObtenYCursorTexto() - h);
      primera = false;
      EscribeSeguido(dc, l.c_str(), L, R);
    }
    T = ObtenYCursorTexto() - 7 * u;
  }
  Encabezado(FormateaC("%s: ", TextoCadena(1700)), true);
  EscribeSeguido(dc, TextoRecurso("NOTA_INFORME_PTOSEG_SUPERFICIE"), L, R);
  T = ObtenYCursorTexto() - 7 * u;
  Encabezado(FormateaC("%s: ", TextoCadena(1026)), true);
  EscribeSeguido(dc, TextoCadena(descargo), L, R);
  const std::string pie = FormateaC("(*) %s", TextoCadena(1701));
  const int32_t h = ObtenAltoTexto(dc);
  // The footnote has a fixed place that does not depend on `T`. It lies below the half's bottom
  // edge: the halves end 20 mm above the body's bottom, so its first line stands 15 mm above it.
  int32_t y = B - 5 * u;
  for (const char *resto = pie.c_str(); resto && *resto; y -= h)
    resto = EscribeTextoAlineado(dc, L, y, resto, R, 0);
}

void Informe::ImprimeDefinicionEjes(int32_t L, int32_t T, int32_t R, int32_t B) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TituloSeccion(dc, TextoCadena(150), L, T, R);
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(400);
  const int32_t T2 = T - 7 * u;
  RECT p{L, T2, R, B + 45 * u};
  // The box keeps a height to width ratio of 1.3325 and is centred by taking `m` off both sides. A
  // height of 1066 gives w = 800, and in a half 1251 wide m is 225.
  const double h = std::abs(p.bottom - p.top);
  const double w = h / 1.3325;
  const auto m = static_cast<int32_t>((p.right - p.left - w) * 0.5);
  p.left += m;
  p.right -= m;
  // Without a language module the picture is left out and the definitions keep their places, since
  // they are set from the box and not from the picture.
  if (const ModuloIdioma *modulo = ObtenModuloIdioma()) {
    ImagenWMF *imagen = CargaImagenWMFRecurso(modulo, "METAEJES");
    if (!imagen && modulo != ModuloIdioma::Programa())
      imagen = CargaImagenWMFRecurso(ModuloIdioma::Programa(), "METAEJES");
    if (imagen) {
      (void)DibujaImagenWMF(imagen, &dc, &p, 0); // a page takes every picture
      LiberaImagenWMF(imagen);
    }
  }
  // The box ends 45 mm above `B`, so the definitions begin 30 mm above it.
  int32_t y0 = p.bottom - 15 * u;
  RECT etiquetas{L, y0, L + 5 * u, B};
  RECT textos{L + 10 * u, y0, R, B};
  // In the Symbol font the letters g, a and b print as the Greek gamma, alpha and beta.
  TipoFuente simbolo("Symbol", 30, 0);
  const std::pair<const char *, const char *> definiciones[] = {
      {"g :", "TXT_DEF_GAMMA"}, {"a :", "TXT_DEF_ALFA"}, {"b :", "TXT_DEF_BETA"}};
  bool primera = true;
  for (const auto &[etiqueta, recurso] : definiciones) {
    f->Selecciona(&dc);
    textos.top += ObtenAltoTexto(dc);
    (void)EscribeParrafo(dc, TextoRecurso(recurso), textos, 0); // cut at the bottom by design
    SaltaLinea(dc);
    // Read before the label is written, because that write moves the cursor; the next definition
    // has to hang from the end of this paragraph.
    const int32_t y = ObtenYCursorTexto();
    f->Restaura();
    simbolo.Selecciona(&dc);
    // Once is enough: `simbolo` lives through the whole loop and nothing else changes its weight.
    if (primera) simbolo.PonPeso(700);
    primera = false;
    (void)EscribeTextoAlineado(dc, L, etiquetas.top, etiqueta, L + 5 * u, 2); // a short label
    simbolo.Restaura();
    etiquetas.top = textos.top = y - 5 * u;
  }
  f->Selecciona(&dc);
}

// `T` runs down from block to block and the bottom limit is not used, so the length of the
// language strings decides where the section ends.
void Informe::ImprimePuestaEnMarcha(int32_t L, int32_t T, int32_t R, int32_t /*B*/) {
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TituloSeccion(dc, TextoCadena(792), L, T, R);
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(400);
  T -= 14 * u;
  // Title 1 in three runs: the quoted term, with its marks, in red.
  const std::string t1 = std::string(TextoRecurso("TIT_TCA_PARRAFO1")).substr(0, 1023);
  // A plain quote or the byte 0x84 opens the term; a plain quote or 0x93 closes it.
  size_t abre = t1.find_first_of("\"\x84");
  const COLORREF anterior = dc.ObtenColorTexto();
  int32_t x = L;
  // The runs share one baseline; `x` advances by the measured width, so the next run joins on
  // without a gap.
  const auto Tramo = [&](const std::string &texto) {
    (void)EscribeTextoAlineado(dc, x, T, texto.c_str(), R, 0); // what does not fit is dropped
    x += dc.ObtenExtensionTexto(texto).cx;
  };
  if (abre == std::string::npos) {
    Tramo(t1);
  } else {
    Tramo(t1.substr(0, abre));
    size_t cierra = t1.find_first_of("\"\x93", abre + 1);
    // `fin` is one past the closing mark, so the mark is red too. In `Ver "abc" hoy` abre is 4,
    // cierra 8 and fin 9. Without a closing mark the red runs to the end and the last run is
    // empty.
    const size_t fin = cierra == std::string::npos ? t1.size() : cierra + 1;
    dc.PonColorTexto(kRojoAdicional);
    Tramo(t1.substr(abre, fin - abre));
    dc.PonColorTexto(anterior);
    Tramo(t1.substr(fin));
  }
  const int32_t h = ObtenAltoTexto(dc);
  // Source lines drop 4 mm and wrapped ones h. With u = 10 and h = 35, a line that wraps once goes
  // to T - 40 and T - 75, and the next source line to T - 115. An empty line still takes its 4 mm.
  const auto Bloque = [&](const char *texto) {
    for (const std::string &l : Lineas(texto)) {
      T -= 4 * u;
      int32_t y = T;
      for (const char *resto = l.c_str(); resto && *resto;) {
        resto = EscribeTextoAlineado(dc, L, y, resto, R, 0);
        if (resto && *resto) y -= h;
      }
      T = y;
    }
  };
  dc.PonColorTexto(anterior);
  Bloque(TextoRecurso("TXT_TCA_PARRAFO11"));
  f->PonPeso(700);
  Bloque(TextoRecurso("TXT_TCA_PARRAFO12"));
  T -= 8 * u;
  f->PonPeso(400);
  dc.PonColorTexto(kRojoAdicional);
  // This title is not split by Lineas, and its wrapped lines stand 4 mm plus h apart, against h in
  // Bloque.
  for (const char *resto = TextoRecurso("TIT_TCA_PARRAFO2"); resto && *resto;) {
    T -= 4 * u;
    resto = EscribeTextoAlineado(dc, L, T, resto, R, 0);
    if (resto && *resto) T -= h;
  }
  dc.PonColorTexto(anterior);
  Bloque(TextoRecurso("TXT_TCA_PARRAFO2"));
  T -= 8 * u;
  dc.PonColorTexto(kRojoAdicional);
  Bloque(TextoRecurso("TIT_TCA_PARRAFO3"));
  dc.PonColorTexto(anterior);
  Bloque(TextoRecurso("TXT_TCA_PARRAFO3"));
}

// The rows hold offsets: left and right from the page's centre, top and bottom downwards from the
// frame's top. Five marks share the band from 800 to 1000, the wide logo lies under them, and the
// web address follows at 1250.
void Informe::ImprimeUltimaPagina() {
  static const LogoUltimaPagina kLogos[] = {
      {"AENOR_NEGRO", -400, -300, 800, 1000}, {"AENOR_AMBIENTE_NEGRO", -260, -160, 800, 1000},
      {"IQNET_NEGRO", -120, 30, 800, 1000},   {"TRAVENIO_DOZ_URED", 70, 220, 800, 1000},
      {"EUROPA_NEGRO", 260, 410, 800, 1000},  {"TRAVENIO_NEGRO", -175, 175, 1100, 1150},
  };
  // The count must match the rows of kLogos; a new row needs it raised.
  ImprimeUltimaPaginaMarca("TRAVENIO", kLogos, 6, kWebTravenio, 1250);
}

void Informe::ImprimeUltimaPaginaMarca(const char *empresa, const LogoUltimaPagina *logos, int numLogos,
                                       const char *web, int32_t bajadaWeb) {
  const Proyecto *proyecto = ObtenProyecto();
  // The page belongs to projects whose designer's company is `empresa`, compared without regard to
  // case. Otherwise nothing changes, the logo counters included.
  if (!proyecto || !proyecto->proyectista || !IgualSinMayusculas(proyecto->proyectista->empresa, empresa))
    return;
  CambiaOrientacion('H');
  ContextoDispositivo &dc = Dc();
  FuentePequenna()->Selecciona(&dc);
  EmpiezaPagina();
  const int32_t L = CuerpoIzquierda(), T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  LineaInforme(dc, L, T, R, T);
  LineaInforme(dc, L, B, R, B);
  LineaInforme(dc, L, T, L, B);
  LineaInforme(dc, R, T, R, B);
  const double cx = (L + R) * 0.5;
  // After the page the two counters differ by the number of logos whose picture was not found.
  logosDibujados_ = 0;
  logosPedidos_ = numLogos;
  for (int i = 0; i < numLogos; ++i) {
    const LogoUltimaPagina &l = logos[i];
    // With the centre at 1485, offsets -400 and -300 give a box from 1085 to 1185.
    if (DibujaLogo(*this, l.recurso, static_cast<int32_t>(cx + l.desde), T - l.arriba,
                   static_cast<int32_t>(cx + l.hasta), T - l.abajo))
      ++logosDibujados_;
  }
  (void)EscribeTextoAlineado(dc, static_cast<int32_t>(cx - 400), T - bajadaWeb, web,
                             static_cast<int32_t>(cx + 400),
                             6); // the address is short
  AcabaPagina();
}
