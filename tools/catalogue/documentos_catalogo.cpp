/*
 * Makes the catalogue's documents: data sheets on a printer, in a PDF or as RTF, and a budget on
 * paper or PDF. Both printed kinds take the same path: PreparaTrabajo sets the job up, each page
 * is drawn through a Pagina in millimetres, and Entrega ends or aborts the job and reports where
 * it went. The RTF sheets go through EscribeDocumentoEntero, which has them written to a working
 * path and gives them their final name only after RTFCompleto has seen their end. Failures come
 * back in a ResultadoDocumento with a numeric cause, which TextoCausaDocumento can turn into a
 * message in the user's language. The one piece of shared mutable state is the hook g_pausa, run
 * while a document is still unfinished.
 */
#include "documentos_catalogo.h"

#include "core/conf_impresora.h"
#include "core/idioma.h"
#include "core/texto_error_sistema.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "database/mensajes_catalogo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/formato.h"
#include "platform/imagen_jpeg.h"
#include "platform/mapa_bits.h"
#include "platform/carpetas_sistema.h"
#include "platform/fichero_seguro.h"
#include "platform/objetos_graficos.h"
#include "platform/trabajo_impresion.h"
#include "report/impresora_usuario.h"
#include "rtf/rtf.h"
#include "rtf/texto_rtf.h"
#include "ventana_catalogo.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Paper resolution of the printed documents: the pictures are drawn for it, pixel for pixel.
constexpr int kPpp = 300;

// Empty unless PonPausaDocumentos sets it, and then Pausa does nothing. It is called at a point
// where the document is begun but not delivered: after the first printed page, or after the RTF is
// written and before it takes its final name.
std::function<void()> g_pausa;
void Pausa() {
  if (g_pausa) g_pausa();
}

std::string U8(const QString &texto) { return texto.toStdString(); }
std::string Texto(bool ingles, const char *es, const char *en) { return ingles ? en : es; }

// A page of a print job measured in millimetres from the paper's top-left corner.
class Pagina {
public:
  // MM_TEXT makes one logical unit one device pixel, which is what Px produces. The transparent
  // background keeps a text's box from painting over the rules and pictures under it. Only a
  // reference to the job's context is kept, so a Pagina must not outlive its job.
  explicit Pagina(TrabajoImpresion &trabajo) : dc_(trabajo.Contexto()) {
    dc_.PonModoMapeo(MM_TEXT);
    dc_.PonModoFondo(TRANSPARENT);
  }

  // Rounds to the nearest pixel: at 300 pixels an inch, 100 mm is 1181.1 and gives 1181, and the
  // 18 mm margin is 212.6 and gives 213.
  static int32_t Px(double mm) { return static_cast<int32_t>(std::lround(mm * kPpp / 25.4)); }

  // A text with its baseline at y; `alineacion` TA_LEFT, TA_RIGHT or TA_CENTER.
  void Escribe(double x, double y, const std::string &texto, double puntos, bool negrita = false,
               COLORREF color = RGB(0, 0, 0), uint32_t alineacion = TA_LEFT) {
    Letra(puntos, negrita);
    dc_.PonColorTexto(color);
    dc_.PonAlineacionTexto(alineacion | TA_BASELINE);
    dc_.DibujaTexto(Px(x), Px(y), texto);
  }
  // Measures with the same font Escribe would select and turns pixels back into millimetres, the
  // inverse of Px. The measured font stays selected afterwards; that does no harm because Escribe
  // selects its own each time.
  double Ancho(const std::string &texto, double puntos, bool negrita) {
    Letra(puntos, negrita);
    return dc_.ObtenExtensionTexto(texto).cx * 25.4 / kPpp;
  }
  // The text cut into lines no wider than `ancho` at word ends (a word wider than that keeps its
  // own line).
  std::vector<std::string> Lineas(const std::string &texto, double ancho, double puntos, bool negrita) {
    std::vector<std::string> lineas;
    std::string linea;
    size_t i = 0;
    while (i < texto.size()) {
      // With no space left, find gives npos and the minimum turns it into the end of the text, so
      // the last word is taken like the others.
      const size_t fin = std::min(texto.find(' ', i), texto.size());
      const std::string palabra = texto.substr(i, fin - i);
      const std::string prueba = linea.empty() ? palabra : linea + " " + palabra;
      // The test for an empty line comes first so that a word wider than the column starts a line
      // instead of pushing an empty one before it.
      if (!linea.empty() && Ancho(prueba, puntos, negrita) > ancho) {
        lineas.push_back(linea);
        linea = palabra;
      } else {
        linea = prueba;
      }
      // Steps over the space. After the last word this is one past the size, which also ends the
      // loop.
      i = fin + 1;
    }
    // The line still being built when the words run out. An empty text adds nothing and gives no
    // lines at all, so the caller's y does not move.
    if (!linea.empty()) lineas.push_back(linea);
    return lineas;
  }
  void Linea(double x1, double y1, double x2, double y2, COLORREF color, double grosor = 0.2) {
    // At least one pixel, so that a very thin rule does not round to zero width. The default 0.2
    // mm is 2.4 pixels and gives 2.
    dc_.SeleccionaPluma(CreaPluma(PS_SOLID, std::max<int32_t>(1, Px(grosor)), color));
    dc_.MueveA(Px(x1), Px(y1));
    dc_.LineaA(Px(x2), Px(y2));
  }
  void Marco(double x1, double y1, double x2, double y2, COLORREF color) {
    Linea(x1, y1, x2, y1, color);
    Linea(x2, y1, x2, y2, color);
    Linea(x2, y2, x1, y2, color);
    Linea(x1, y2, x1, y1, color);
  }
  // A picture filling the box, pixel for pixel when it was drawn for the paper's resolution.
  void Imagen(const QImage &imagen, double x, double y, double ancho, double alto) {
    // Four bytes a pixel, the size the row copy below counts on. Rows are copied one at a time
    // because each QImage has its own row length in memory, which may include padding.
    const QImage rgb = imagen.convertToFormat(QImage::Format_RGB32);
    MapaBits mapa(rgb.width(), rgb.height());
    QImage &destino = mapa.Datos().imagen;
    for (int fila = 0; fila < rgb.height(); ++fila)
      std::memcpy(destino.scanLine(fila), rgb.constScanLine(fila), static_cast<size_t>(rgb.width()) * 4);
    // The size is the difference of the two rounded edges, not the rounded size, so boxes that
    // share an edge meet without a gap or an overlap. With x and width both 10.03 mm the edges
    // fall on pixels 118 and 237, a width of 119, where rounding the width alone would give 118.
    dc_.EstiraBloque(Px(x), Px(y), Px(x + ancho) - Px(x), Px(y + alto) - Px(y), mapa.Contexto(), 0, 0,
                     rgb.width(), rgb.height(), SRCCOPY);
  }

private:
  void Letra(double puntos, bool negrita) {
    Fuente f;
    f.cara = "Arial";
    // A negative height asks for the character height without the internal leading, which is how
    // point sizes are counted. At 72 points an inch, 18 points are 75 pixels and 10.5 points are
    // 43.75, rounded to 44.
    f.alto = -static_cast<int32_t>(std::lround(puntos * kPpp / 72.0));
    f.peso = negrita ? FW_BOLD : FW_NORMAL;
    dc_.SeleccionaFuente(f);
  }
  ContextoDispositivo &dc_;
};

constexpr COLORREF kGris = RGB(110, 110, 110);
constexpr COLORREF kRaya = RGB(200, 200, 200);
constexpr COLORREF kAzul = RGB(0, 60, 130);

// The band at the top and the foot of every page: the catalogue and what the page holds above,
// the document's name and the page below.
void Bandas(Pagina &p, double anchoPapel, double altoPapel, const CatalogoDocumento &catalogo,
            const std::string &cabecera, const std::string &documento, const std::string &pie) {
  // The same 18 mm side margins that DibujaFicha and ImprimePresupuesto work out for themselves;
  // change them together or the body no longer lines up with the bands. The rules lie 15 mm from
  // the top and bottom edges, so the body has to stay between them.
  const double izquierda = 18, derecha = anchoPapel - 18;
  p.Escribe(izquierda, 13, catalogo.descripcion, 8, false, kGris);
  p.Escribe(derecha, 13, cabecera, 8, true, kAzul, TA_RIGHT);
  p.Linea(izquierda, 15, derecha, 15, kAzul, 0.4);
  p.Linea(izquierda, altoPapel - 15, derecha, altoPapel - 15, kRaya);
  p.Escribe(izquierda, altoPapel - 10.5, documento, 8, false, kGris);
  p.Escribe(derecha, altoPapel - 10.5, pie, 8, false, kGris, TA_RIGHT);
}

// One sheet on its page, as the window shows it: the picture square, then the reference, the
// description and the data lines.
void DibujaFicha(Pagina &p, double anchoPapel, double altoPapel, const CatalogoDocumento &catalogo,
                 const FichaDocumento &ficha, int numero, int total) {
  const ProductoMuestra &producto = ficha.producto;
  const std::string documento = Texto(catalogo.ingles, "Ficha técnica", "Data sheet");
  Bandas(p, anchoPapel, altoPapel, catalogo, documento + " · " + producto.referencia,
         NombreFichasTecnicas(catalogo.ingles), FormateaC("%d / %d", numero, total));

  // The square of the window's picture, 100 mm a side, its pictures drawn for the paper.
  constexpr double kLado = 100.0;
  // Centred across the paper: on a 210 mm sheet the square runs from 55 to 155 mm. Its top at 24
  // mm clears the rule of the upper band.
  const double x0 = (anchoPapel - kLado) / 2, y0 = 24;
  const double mmPorPunto = kLado / kLadoFichaMuestra;
  // Pixels for each point of the window's square, so that the pictures are composed at the size
  // they take on paper and Imagen has next to nothing to stretch. The whole side comes to about
  // 1181 pixels.
  const double escala = mmPorPunto * kPpp / 25.4;
  const std::vector<PiezaFichaMuestra> piezas =
      ComponeImagenFichaMuestra(producto, ficha.fotometria, ficha.pictograma, escala);
  for (const PiezaFichaMuestra &pieza : piezas)
    p.Imagen(pieza.imagen, x0 + pieza.caja.x() * mmPorPunto, y0 + pieza.caja.y() * mmPorPunto,
             pieza.caja.width() * mmPorPunto, pieza.caja.height() * mmPorPunto);
  // With no pictures to place, a note in the middle of the square says so. The frame is drawn in
  // either case, after the pictures, so that they do not cover it.
  if (piezas.empty())
    p.Escribe(anchoPapel / 2, y0 + kLado / 2,
              Texto(catalogo.ingles, "Sin fotometría ni pictograma", "No photometry or pictogram"), 10, false,
              kGris, TA_CENTER);
  p.Marco(x0, y0, x0 + kLado, y0 + kLado, kRaya);

  const double izquierda = 18, derecha = anchoPapel - 18;
  double y = y0 + kLado + 14;
  p.Escribe(izquierda, y, producto.referencia, 18, true);
  y += 8;
  // Each wrapped line moves y down 5.5 mm, so a long description pushes the data lines below it
  // instead of running into them.
  for (const std::string &l : p.Lineas(producto.descripcion, derecha - izquierda, 11, false)) {
    p.Escribe(izquierda, y, l, 11);
    y += 5.5;
  }
  y += 6;
  const double columna = izquierda + 52;
  for (const auto &[nombre, valor] :
       DatosFichaMuestra(producto, catalogo.ingles, PrecioMuestra(producto.precio, catalogo.nombre))) {
    p.Escribe(izquierda, y, U8(nombre), 10.5, false, kGris);
    p.Escribe(columna, y, U8(valor), 10.5, true);
    p.Linea(izquierda, y + 2.5, derecha, y + 2.5, kRaya, 0.15);
    y += 8;
  }
}

// Must run before IniciaDocumento. A file wins over a printer when the destination names both;
// with neither, the empty printer name is passed on and Entrega reports it as "lp". The paper
// comes in tenths of a millimetre, so 2100 is 210 mm. Without `reemplaza` a file already at the
// name is kept and the new one takes a free name beside it.
void PreparaTrabajo(TrabajoImpresion &trabajo, const DestinoImpresionCatalogo &destino) {
  trabajo.PonPapel(destino.anchoPapel, destino.altoPapel, false);
  trabajo.PonResolucion(kPpp);
  if (!destino.fichero.empty())
    trabajo.PonFicheroSalida(destino.fichero);
  else
    trabajo.PonImpresora(destino.impresora);
  trabajo.PonSustitucion(destino.reemplaza ? FicheroEntero::Sustitucion::REEMPLAZA
                                           : FicheroEntero::Sustitucion::NOMBRE_LIBRE);
}

// Why a document's file was not written: the system's reason, or a read-only file at its name.
int64_t CausaFichero(const std::error_code &causa, const fs::path &fichero) {
  // A refused permission is told apart only when the file at the name is itself read-only; a
  // folder that refuses writing keeps the system's code. EIO stands in when the system left no
  // reason, so a failure does not come back with cause zero.
  if (causa == std::errc::permission_denied && EsFicheroSoloLectura(fichero)) return CAUSA_DOCUMENTO_SOLO_LECTURA;
  return causa ? causa.value() : EIO;
}

// The read-only case is recognised here and not by the system, so its text is given here; any
// other cause keeps the text it came with.
std::string TextoCausa(int64_t causa, const std::string &error) {
  return causa == CAUSA_DOCUMENTO_SOLO_LECTURA ? std::string("a read-only file is at the name; it was kept")
                                               : error;
}

// Last step of both printed documents. `dibujado` false means a page failed to start or end: the
// job is aborted and never reaches TerminaDocumento.
ResultadoDocumento Entrega(TrabajoImpresion &trabajo, const DestinoImpresionCatalogo &destino,
                           bool dibujado) {
  ResultadoDocumento r;
  r.destino = !destino.fichero.empty()    ? destino.fichero.string()
              : destino.impresora.empty() ? std::string("lp")
                                          : destino.impresora;
  if (!dibujado) {
    trabajo.AbortaDocumento();
    r.error = trabajo.ObtenUltimoError().empty() ? "cannot draw a page" : trabajo.ObtenUltimoError();
    r.causa = trabajo.ObtenCausaError() ? trabajo.ObtenCausaError().value() : EIO;
    return r;
  }
  r.hecho = trabajo.TerminaDocumento();
  // The delivered file may not be the one asked for: with "informe.pdf" already taken and no
  // replacement it can be "informe (2).pdf". The result has to name the real one. A job sent to a
  // printer has no delivered file and keeps the printer's name.
  if (r.hecho && !trabajo.ObtenFicheroEntregado().empty()) r.destino = trabajo.ObtenFicheroEntregado().string();
  if (!r.hecho) {
    r.causa = CausaFichero(trabajo.ObtenCausaError(), destino.fichero);
    r.error = TextoCausa(r.causa, trabajo.ObtenUltimoError());
  }
  return r;
}

// A print job that could not start: its file cannot be written there.
ResultadoDocumento NoIniciado(const TrabajoImpresion &trabajo, const DestinoImpresionCatalogo &destino) {
  ResultadoDocumento r;
  r.destino = destino.fichero.string();
  r.error = trabajo.ObtenUltimoError();
  r.causa = trabajo.ObtenCausaError() ? trabajo.ObtenCausaError().value() : EIO;
  return r;
}

} // namespace

// Starts from the destination's defaults and replaces only what the saved choice holds, so a
// missing or partial choice still gives something printable.
DestinoImpresionCatalogo LeeDestinoImpresionPrograma() {
  DestinoImpresionCatalogo destino;
  ConfImpresora guardada;
  if (!LeeImpresoraUsuario(guardada)) return destino;
  if (const NombresDispositivo *n = guardada.ObtenDevNames()) {
    destino.impresora = n->dispositivo;
    destino.fichero = n->salida;
  }
  // Width and height are taken together or not at all; one of them at zero leaves the default
  // paper whole instead of mixing two sizes.
  if (const ModoDispositivo *m = guardada.ObtenDevMode(); m && m->anchoPapel > 0 && m->largoPapel > 0) {
    destino.anchoPapel = m->anchoPapel;
    destino.altoPapel = m->largoPapel;
  }
  return destino;
}

// An empty path when there is no user settings file or no value kept under the key.
fs::path LeeInformeRTFPrograma() {
  const GestorFichConfig *ini = ObtenIniUsuario();
  return ini ? fs::path(ini->LeeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo, 4096))
             : fs::path();
}

bool InformeSustituidoPrograma(const fs::path &informe) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  if (!ini || informe.empty()) return false;
  const std::string sustituido = ini->LeeValor(kSeccionInformeRTFCatalogo, kClaveInformeSustituidoCatalogo, 4096);
  // Compares the paths as written, without looking at the disk: the same file reached through a
  // link or a ".." does not match. An empty value is ruled out first.
  return !sustituido.empty() && fs::path(sustituido) == informe;
}

void PonPausaDocumentos(std::function<void()> pausa) { g_pausa = std::move(pausa); }

// Runs `escribe` on a working path, never on `fichero` itself, and only Consolida gives the
// content its final name. The writer must have everything on disk and its file closed when it
// returns true; on false the function leaves before Consolida.
ResultadoDocumento EscribeDocumentoEntero(const fs::path &fichero, bool reemplaza,
                                          const std::function<bool(const fs::path &)> &escribe) {
  ResultadoDocumento r;
  r.destino = fichero.string();
  FicheroEntero contenido;
  std::error_code causa;
  if (!contenido.Abre(fichero, causa)) {
    r.causa = causa.value();
    r.error = "cannot write " + fichero.string() + ": " + causa.message();
    return r;
  }
  // Successful calls do not clear errno, so without this an older error could be reported as the
  // reason of this write. If it is still zero after a failure, EIO is used.
  errno = 0;
  if (!escribe(contenido.Ruta())) {
    // The system's reason of the write that failed, when the writer left one.
    r.causa = errno != 0 ? errno : EIO;
    r.error = "cannot write " + fichero.string() + ": " + std::error_code(static_cast<int>(r.causa), std::generic_category()).message();
    return r;
  }
  // Gives the name actually used, which differs from `fichero` when that was taken and `reemplaza`
  // is false; an empty result is a failure with its reason in `causa`.
  const std::optional<fs::path> final =
      contenido.Consolida(reemplaza ? FicheroEntero::Sustitucion::REEMPLAZA : FicheroEntero::Sustitucion::NOMBRE_LIBRE,
                          causa);
  if (!final) {
    r.causa = CausaFichero(causa, fichero);
    r.error = TextoCausa(r.causa, "cannot write " + fichero.string() + ": " + causa.message());
    return r;
  }
  r.destino = final->string();
  r.hecho = true;
  return r;
}

// Looks only at the last two bytes, the closing brace and the newline after it, so a file cut
// short anywhere before them is caught. A file of fewer than two bytes fails at the seek and
// counts as incomplete.
bool RTFCompleto(const fs::path &ruta) {
  std::FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return false;
  char fin[2] = {};
  const bool bien = std::fseek(f, -2, SEEK_END) == 0 && std::fread(fin, 1, 2, f) == 2;
  std::fclose(f);
  return bien && fin[0] == '}' && fin[1] == '\n';
}

// A null module asks the text functions for the language they have without one, used when `ingles`
// is false. The English module is loaded on the first call, whichever language that call asks for,
// and the outcome is kept: a failed load is not tried again.
std::string TextoCausaDocumento(int64_t causa, bool ingles) {
  // The program's English module, read once from beside this program.
  static const std::unique_ptr<ModuloIdioma> ingles_ = [] {
    // The table ends at the entry whose code is null.
    for (const Idioma *i = ObtenTablaIdiomas(); i->codigo; ++i)
      if (std::string_view(i->codigo) == "EN")
        return ModuloIdioma::CargaFichero(ObtenCarpetaPrograma() / i->fichero_modulo);
    return std::unique_ptr<ModuloIdioma>();
  }();
  const ModuloIdioma *modulo = ingles ? ingles_.get() : nullptr;
  // Without the English module the answer is empty rather than a text in the wrong language, so
  // callers must be ready for an empty string.
  if (ingles && !modulo) return {};
  if (causa == CAUSA_DOCUMENTO_SOLO_LECTURA) return TextoFicheroSoloLectura(modulo);
  // Only values from 1 to 4095 are read as errno codes. The program's own read-only cause is dealt
  // with before; anything else gives an empty text.
  if (causa > 0 && causa <= 4095)
    return TextoErrorSistema(std::error_code(static_cast<int>(causa), std::generic_category()), modulo);
  return {};
}

// Only the last extension is dropped: "informe final.pdf" gives "informe final - Data Sheets.rtf"
// in the same folder, and "a.b.pdf" would keep "a.b". The extension is passed with its dot.
fs::path RutaJuntoA(const fs::path &documento, const std::string &que, const char *extension) {
  return documento.parent_path() / (documento.stem().string() + " - " + que + extension);
}

std::string NombreFichasTecnicas(bool ingles) { return Texto(ingles, "Fichas Técnicas", "Data Sheets"); }
std::string NombrePresupuesto(bool ingles) { return Texto(ingles, "Presupuesto", "Budget"); }

ResultadoDocumento ImprimeFichas(const CatalogoDocumento &catalogo, const std::vector<FichaDocumento> &fichas,
                                 const DestinoImpresionCatalogo &destino) {
  ResultadoDocumento r;
  // Checked before the job exists, so an empty choice neither starts a document nor touches the
  // destination.
  if (fichas.empty()) {
    r.destino = destino.fichero.string();
    r.error = "no product to print";
    r.causa = CAUSA_DOCUMENTO_SIN_PRODUCTOS;
    return r;
  }
  TrabajoImpresion trabajo;
  PreparaTrabajo(trabajo, destino);
  if (!trabajo.IniciaDocumento(NombreFichasTecnicas(catalogo.ingles) + " - " + catalogo.nombre))
    return NoIniciado(trabajo, destino);
  const double ancho = destino.anchoPapel / 10.0, alto = destino.altoPapel / 10.0;
  bool dibujado = true;
  // One page a sheet. The first page that fails to start or end stops the loop, and `dibujado`
  // carries that to Entrega, which then aborts the job.
  for (size_t i = 0; i < fichas.size() && dibujado; ++i) {
    dibujado = trabajo.IniciaPagina();
    if (!dibujado) break;
    // Made anew after each IniciaPagina, so every page gets its mapping mode and background mode
    // set before anything is drawn.
    Pagina pagina(trabajo);
    DibujaFicha(pagina, ancho, alto, catalogo, fichas[i], static_cast<int>(i + 1),
                static_cast<int>(fichas.size()));
    dibujado = trabajo.TerminaPagina();
    if (i == 0) Pausa();
  }
  return Entrega(trabajo, destino, dibujado);
}

namespace {
// A picture as JPEG in a paragraph of its own, `ancho` cm wide, centred in the text column.
void ParrafoImagen(RTF &rtf, const QImage &imagen, double ancho, double alto, double columna, double antes) {
  const QImage rgb = imagen.convertToFormat(QImage::Format_RGB32);
  // The encoder is given only a width and a height, no row length, so the pixels are packed here
  // without padding between rows.
  std::vector<uint32_t> pixeles(static_cast<size_t>(rgb.width()) * rgb.height());
  for (int fila = 0; fila < rgb.height(); ++fila)
    std::memcpy(&pixeles[static_cast<size_t>(fila) * rgb.width()], rgb.constScanLine(fila),
                static_cast<size_t>(rgb.width()) * 4);
  ImagenJPEG jpeg;
  if (!CodificaPixelesEnJPEG(pixeles.data(), rgb.width(), rgb.height(), jpeg)) return;
  // Equal margins on both sides centre the picture: 10 cm wide in a 17 cm column leaves 3.5 cm
  // each side. A picture wider than the column gets zero, not a negative margin.
  const double margen = std::max(0.0, (columna - ancho) / 2);
  (void)rtf.EscribeParrafoJPEG(jpeg, margen, margen, ancho, alto, antes, false);
}

// Sets every attribute on each call, because the font belongs to the writer and would otherwise
// carry the bold or colour of the paragraph before.
void FuenteParrafo(RTF &rtf, int puntos, bool negrita, int color) {
  rtf.SeleccionaFuente("Arial");
  if (FuenteRTF *f = rtf.ObtenFuenteActual()) {
    f->PonTamanno(puntos);
    f->PonNegrita(negrita);
    f->PonCursiva(false);
    f->PonColor(color);
  }
}
} // namespace

namespace {
// Results of the single writes are dropped on purpose with (void); the writer's state is asked for
// once at the end. The writer is a local, so it is closed only on return, and the caller has to
// check the end of the file after that.
bool EscribeFichasRTF(const CatalogoDocumento &catalogo, const std::vector<FichaDocumento> &fichas,
                      const fs::path &fichero) {
  RTF rtf(fichero);
  rtf.AnnadeFuente("swiss", "Arial");
  if (rtf.ObtenEstado() != RTF_OK || rtf.IniciaDocumento(1.0, "ANSI") != RTF_OK) return false;
  // The writer's own colours: black, the grey of the notes and the silver of the rules.
  const int negro = rtf.ObtenIndiceColor(0, 0, 0);
  const int gris = rtf.ObtenIndiceColor(175, 175, 175);
  const int plata = rtf.ObtenIndiceColor(192, 192, 192);
  constexpr double kMargen = 2.0, kAncho = 21.0;
  // 21 cm of paper less two margins of 2 cm leaves a 17 cm text column, which the pictures and the
  // table are measured against.
  const double columna = kAncho - 2 * kMargen;
  const std::string nombre = NombreFichasTecnicas(catalogo.ingles);
  FuenteParrafo(rtf, 8, false, gris);
  (void)rtf.DefinePagina(kAncho, 29.7, kMargen, kMargen, 2.0, 2.0, 1.0, 1.0, false, false, 1, false, false,
                         false, false, 0, 0, 0, 0, negro, negro, negro, negro);
  (void)rtf.DefinePiePagina(EscapaTextoRTF(catalogo.descripcion + " · " + nombre).c_str(), nullptr, nullptr,
                            0.0, 0.0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, true, "Derecha", false,
                            false, false, false, 0, 0, 0, 0, negro, negro, negro, negro);
  // The picture square of the window, 10 cm a side, its pictures drawn at 300 pixels an inch.
  constexpr double kLado = 10.0;
  const double cmPorPunto = kLado / kLadoFichaMuestra;
  // The printed sheet's scale worked out in centimetres: 10 cm at 300 pixels an inch is again
  // about 1181 pixels a side.
  const double escala = cmPorPunto * kPpp / 2.54;
  for (size_t i = 0; i < fichas.size(); ++i) {
    const FichaDocumento &ficha = fichas[i];
    const ProductoMuestra &p = ficha.producto;
    // The break goes before each sheet but the first, so the document does not end on a blank
    // page.
    if (i > 0) (void)rtf.EscribeSaltoPagina();
    FuenteParrafo(rtf, 8, true, negro);
    (void)rtf.EscribeParrafoConBordes(
        EscapaTextoRTF(Texto(catalogo.ingles, "Ficha técnica", "Data sheet") + " · " + p.referencia).c_str(),
        0, 0, 0, 0.3, "Derecha", true, false, false, false, 10, 0, 0, 0, negro, negro, negro, negro);
    // More space above the first picture, to part it from the heading; the pictures after it get
    // 0.2 cm.
    double antes = 0.4;
    for (const PiezaFichaMuestra &pieza :
         ComponeImagenFichaMuestra(p, ficha.fotometria, ficha.pictograma, escala)) {
      ParrafoImagen(rtf, pieza.imagen, pieza.caja.width() * cmPorPunto, pieza.caja.height() * cmPorPunto,
                    columna, antes);
      antes = 0.2;
    }
    FuenteParrafo(rtf, 18, true, negro);
    (void)rtf.EscribeParrafo(EscapaTextoRTF(p.referencia).c_str(), 0, 0, 0.6, 0.1, "Izquierda");
    FuenteParrafo(rtf, 11, false, negro);
    (void)rtf.EscribeParrafo(EscapaTextoRTF(p.descripcion).c_str(), 0, 0, 0, 0.4, "Izquierda");
    // The columns are defined afresh for each sheet, so that they do not add to those of the sheet
    // before. Their widths, 5 and 12 cm, fill the text column.
    rtf.BorraColumnasTabla();
    (void)rtf.AnnadeColumnaTabla("Centro", "Izquierda", 5.0);
    (void)rtf.AnnadeColumnaTabla("Centro", "Izquierda", columna - 5.0);
    (void)rtf.IniciaTabla(plata, "Izquierda");
    for (const auto &[dato, valor] :
         DatosFichaMuestra(p, catalogo.ingles, PrecioMuestra(p.precio, catalogo.nombre))) {
      FuenteParrafo(rtf, 10, false, negro);
      (void)rtf.EscribeCelda(1, EscapaTextoRTF(U8(dato)).c_str());
      FuenteParrafo(rtf, 10, true, negro);
      (void)rtf.EscribeCelda(2, EscapaTextoRTF(U8(valor)).c_str());
    }
    rtf.TerminaTabla();
    // A tiny empty paragraph after the table, so that a page break or the end of the document does
    // not come straight after its last row.
    FuenteParrafo(rtf, 2, false, negro);
    (void)rtf.EscribeParrafo("", 0, 0, 0, 0, "Izquierda");
  }
  return rtf.CierraGrupo() == RTF_OK && rtf.ObtenEstado() == RTF_OK;
}
} // namespace

ResultadoDocumento ExportaFichasRTF(const CatalogoDocumento &catalogo,
                                    const std::vector<FichaDocumento> &fichas, const fs::path &fichero,
                                    bool reemplaza) {
  if (fichas.empty()) {
    ResultadoDocumento r;
    r.destino = fichero.string();
    r.error = "no product to write";
    r.causa = CAUSA_DOCUMENTO_SIN_PRODUCTOS;
    return r;
  }
  return EscribeDocumentoEntero(fichero, reemplaza, [&](const fs::path &ruta) {
    // Whole once the writer is closed: its last bytes written.
    const bool escrito = EscribeFichasRTF(catalogo, fichas, ruta);
    Pausa();
    // Both tests are needed: the writer's state is read before it closes, so a failure while its
    // last bytes go out shows only in the file itself.
    return escrito && RTFCompleto(ruta);
  });
}

ResultadoDocumento ImprimePresupuesto(const CatalogoDocumento &catalogo,
                                      const PresupuestoCatalogo &presupuesto,
                                      const std::vector<std::string> &descripciones, int primeraPagina,
                                      const DestinoImpresionCatalogo &destino) {
  const std::string &proyecto = presupuesto.proyecto;
  ResultadoDocumento r;
  TrabajoImpresion trabajo;
  PreparaTrabajo(trabajo, destino);
  const std::string titulo = NombrePresupuesto(catalogo.ingles);
  if (!trabajo.IniciaDocumento(titulo + " - " + proyecto)) return NoIniciado(trabajo, destino);
  const bool ingles = catalogo.ingles;
  const double ancho = destino.anchoPapel / 10.0, alto = destino.altoPapel / 10.0;
  const double izquierda = 18, derecha = ancho - 18;
  // Right edges of the three number columns, whose texts are aligned to the right. On 210 mm paper
  // they fall at 130, 160 and 192 mm.
  const double xUnidades = derecha - 62, xPrecio = derecha - 32, xImporte = derecha;
  const std::string moneda = " " + U8(MonedaMuestra(catalogo.nombre));
  // Amounts stay whole cents until they become text, so large sums lose nothing to floating point:
  // 1240 is written as 12.40 and the catalogue's currency.
  auto dinero = [&](int64_t centimos) { return TextoCentimos(centimos) + moneda; };

  struct Fila {
    std::string referencia, descripcion, unidades, precio, importe;
  };
  // All rows are made before the first page, so the page loop can tell when it has reached the
  // last one. Descriptions match the items by position; an item beyond the end of that list gets
  // an empty one and takes less height.
  std::vector<Fila> filas;
  for (size_t i = 0; i < presupuesto.partidas.size(); ++i) {
    const PartidaPresupuesto &l = presupuesto.partidas[i];
    filas.push_back({l.referencia, i < descripciones.size() ? descripciones[i] : std::string(),
                     std::to_string(l.unidades), dinero(l.precio), dinero(l.importe)});
  }
  if (presupuesto.rotulos > 0)
    filas.push_back({Texto(ingles, "Rótulos genéricos", "Generic sign labels"), "",
                     std::to_string(presupuesto.rotulos), dinero(presupuesto.precioRotulo),
                     dinero(presupuesto.importeRotulos)});

  bool dibujado = true;
  // Index of the next row and also the state of the total: below the number of rows there are rows
  // left, equal to it only the total is missing, and one more means the total is printed and the
  // loop can end.
  size_t siguiente = 0;
  int pagina = primeraPagina;
  // The body runs at least once, so a budget without rows still gets a page with its headings and
  // total.
  do {
    dibujado = trabajo.IniciaPagina();
    if (!dibujado) break;
    Pagina p(trabajo);
    Bandas(p, ancho, alto, catalogo, titulo, titulo + " · " + proyecto,
           FormateaC("%s %d", Texto(ingles, "Página", "Page").c_str(), pagina));
    double y = 28;
    // Only the first page carries the title and the project, which push the table down 20 mm;
    // later pages begin with the column headings.
    if (siguiente == 0) {
      p.Escribe(izquierda, y, titulo, 18, true);
      y += 8;
      p.Escribe(izquierda, y, proyecto, 12);
      y += 12;
    }
    // Takes y by reference and leaves it at the first row, 8 mm below the headings.
    const auto cabecera = [&] {
      p.Escribe(izquierda, y, Texto(ingles, "Referencia", "Reference"), 9, true, kGris);
      p.Escribe(xUnidades, y, Texto(ingles, "Unidades", "Units"), 9, true, kGris, TA_RIGHT);
      p.Escribe(xPrecio, y, Texto(ingles, "Precio", "Price"), 9, true, kGris, TA_RIGHT);
      p.Escribe(xImporte, y, Texto(ingles, "Importe", "Amount"), 9, true, kGris, TA_RIGHT);
      p.Linea(izquierda, y + 2, derecha, y + 2, kAzul, 0.3);
      y += 8;
    };
    cabecera();
    // A row may start only above the last 35 mm, which leaves room for its description over the
    // foot. On paper 297 mm high the limit is 262: rows with descriptions take 12.5 mm, so the
    // first page starts them at 56 and holds 17, and the next starts at 36 and holds 19.
    while (siguiente < filas.size() && y < alto - 35) {
      const Fila &f = filas[siguiente++];
      p.Escribe(izquierda, y, f.referencia, 10, true);
      p.Escribe(xUnidades, y, f.unidades, 10, false, RGB(0, 0, 0), TA_RIGHT);
      p.Escribe(xPrecio, y, f.precio, 10, false, RGB(0, 0, 0), TA_RIGHT);
      p.Escribe(xImporte, y, f.importe, 10, false, RGB(0, 0, 0), TA_RIGHT);
      if (!f.descripcion.empty()) {
        y += 4.5;
        p.Escribe(izquierda, y, f.descripcion, 8.5, false, kGris);
      }
      // No grey rule after the last row, since the blue rule of the total follows it.
      if (siguiente < filas.size()) p.Linea(izquierda, y + 2.5, derecha, y + 2.5, kRaya, 0.15);
      y += 8;
    }
    // If the rows filled the page, the total waits: `siguiente` stays equal to the number of rows,
    // the loop goes round once more, and the next page holds the headings and the total alone.
    if (siguiente == filas.size() && y < alto - 35) {
      p.Linea(izquierda, y - 3, derecha, y - 3, kAzul, 0.3);
      y += 2;
      p.Escribe(xPrecio, y, Texto(ingles, "Total", "Total"), 11, true, RGB(0, 0, 0), TA_RIGHT);
      p.Escribe(xImporte, y, dinero(presupuesto.total), 11, true, RGB(0, 0, 0), TA_RIGHT);
      siguiente = filas.size() + 1; // the total is on paper
    }
    dibujado = trabajo.TerminaPagina();
    // Once only, with the first page ended and the job still open.
    if (pagina == primeraPagina) Pausa();
    ++pagina;
  } while (dibujado && siguiente <= filas.size());
  return Entrega(trabajo, destino, dibujado);
}
