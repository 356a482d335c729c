// EscritorRTF: metafile pictures in positioned frames, picture shapes (metafile or JPEG) and text
// boxes. Frames are in twips; shapes in twips for their rectangle and in English metric units
// for wrap distances (360045 per cm) and text margins (360000 per cm).
#include <cmath>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <system_error>

#include "core/idioma.h"
#include "platform/formato.h"
#include "platform/modulo_idioma.h"
#include "platform/imagen_jpeg.h"
#include "platform/recursos.h"
#include "rtf/escritor_rtf.h"

namespace {

// Builds the start of a paragraph frame placed from the page margins, turning centimetres into
// twips at 567 per cm. The group stays open: the caller adds the picture and must end with
// "\par}". A frame from 2 to 7 cm across gets a position of 1134 and a width of 2835.
std::string AperturaMarco(double izquierda, double derecha, double arriba, double abajo,
                          bool sinTextoAlLado) {
  // The sizes are absolute values, so sides given in reverse still give a positive width and
  // height; the position is taken from izquierda and arriba as they come.
  return std::string("{\\pard\\plain\\phmrg\\pvmrg") + (sinTextoAlLado ? "\\nowrap" : "") + "\\posx" +
         NumeroRTF(izquierda * 567) + "\\posy" + NumeroRTF(arriba * 567) + "\\absw" +
         NumeroRTF(std::fabs(derecha - izquierda) * 567) + "\\absh" +
         NumeroRTF(std::fabs(abajo - arriba) * 567);
}

// Fits the box to a picture of aspect `a` (width / height); centred in the box when asked.
void AjustaCaja(double a, bool centrar, double &izquierda, double &derecha, double &arriba, double &abajo) {
  // Bounds of zero height make the aspect infinite, or NaN when the width is zero too. The box is
  // then left as it was, so the picture fills it.
  if (!std::isfinite(a) || a <= 0) return;
  const double w = std::fabs(derecha - izquierda), h = std::fabs(abajo - arriba);
  double fw, fh;
  // A picture relatively wider than the box is limited by the width, otherwise by the height. In a
  // 10 × 5 box, aspect 4 gives 10 × 2.5 and aspect 1 gives 5 × 5. A box of no height goes to the
  // second branch and gives 0 × 0, with no division by h left to spoil the result.
  if (std::fabs(w / h) <= a) {
    fw = w;
    fh = w / a;
  } else {
    fh = h;
    fw = h * a;
  }
  // Half of the spare room goes before the picture: in the 10 × 5 box with aspect 4, the top moves
  // down 1.25. Without centring, the left and top stay where they were.
  if (centrar) {
    izquierda += (w - fw) * 0.5;
    arriba += (h - fh) * 0.5;
  }
  // The far sides are worked out from the near ones, so this must follow the centring shift; done
  // before it, the box would keep the wrong size.
  derecha = izquierda + fw;
  abajo = arriba + fh;
}

// The opening of a metafile picture w × h cm at its own scale; the goal size (twips) too, as
// readers take \picw of a metafile as hundredths of a millimetre.
std::string CabeceraWMF(double w, double h) {
  // A 5 × 3 cm picture gives \picw 500 and \pich 300 with goals of 2835 and 1701. The line end
  // closes the last control word: a digit straight after it would be read as part of the 2. The
  // \pict group is left open for the data.
  return "{\\pict\\picw" + NumeroRTF(w * 100) + "\\pich" + NumeroRTF(h * 100) + "\\picwgoal" +
         NumeroRTF(w * 567) + "\\pichgoal" + NumeroRTF(h * 567) +
         "\\picscalex100\\picscaley100\\wmetafile2\n";
}
} // namespace

// Writes the three parts in order and goes on after a failure, so that the closing braces are
// still attempted and the groups around the picture can balance. The result is returned without
// touching estado_; the callers that report errors store it there.
int EscritorRTF::EscribeImagenEntera(std::string_view apertura, std::string_view datos,
                                     std::string_view cierre) {
  int resultado = EscribeFragmento(apertura);
  if (EscribeDatosImagen(datos) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento(cierre) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  return resultado;
}

// Takes in l a frame opening already built, adds the picture scaled to fit bw × bh, and writes the
// lot. Both sizes are in units of 100 per cm, not in cm as elsewhere in the class. The caller
// records a failure in estado_.
int EscritorRTF::EscribeImagenWMFEnCaja(std::string l, const MetarchivoRTF &imagen, double bw, double bh) {
  double picw = bw, pich = bh;
  if (imagen.tieneLimites) {
    // Bounds are ordered left, top, right, bottom. The first operand is made a double so that the
    // subtraction is not done in the bounds' own type, and the absolute values accept bounds that
    // run backwards.
    const double a = std::fabs(double(imagen.limites[2]) - imagen.limites[0]) /
                     std::fabs(double(imagen.limites[3]) - imagen.limites[1]);
    // Empty bounds give an infinite or NaN aspect, and the picture then takes the full box size
    // set above.
    if (std::isfinite(a) && a > 0) {
      // Same rule as AjustaCaja but without moving anything: a 400 × 200 box with aspect 1 has
      // ratio 2, so the height rules and the picture is 200 × 200. At 5.67 twips per unit its goal
      // is 1134, which is 2 cm.
      if (bw / bh <= a) {
        picw = bw;
        pich = bw / a;
      } else {
        pich = bh;
        picw = bh * a;
      }
    }
  }
  // The goal size (twips) too: readers take \\picw of a metafile as hundredths of a millimetre.
  l += "{\\pict\\picw" + NumeroRTF(picw) + "\\pich" + NumeroRTF(pich) + "\\picwgoal" +
       NumeroRTF(picw * 5.67) + "\\pichgoal" + NumeroRTF(pich * 5.67) + "\\wmetafile2\n";
  return EscribeImagenEntera(l, imagen.bits, "}\\par}");
}

// Writes a metafile already in memory, stretched to the frame: its own bounds are not looked at,
// so a caller that wants the proportions kept must pass a box of the right shape.
int EscritorRTF::EscribeImagenWMF(const MetarchivoRTF *metarchivo, double izquierda, double derecha,
                                  double arriba, double abajo) {
  // Refused before anything is written, so no group is left open in the document.
  if (!metarchivo) {
    estado_ = RTF_SIN_METARCHIVO;
    return RTF_SIN_METARCHIVO;
  }
  std::string l = AperturaMarco(izquierda, derecha, arriba, abajo, marcosSinTextoAlLado_);
  l += CabeceraWMF(std::fabs(derecha - izquierda), std::fabs(abajo - arriba));
  // The first brace closes \pict, \par ends the framed paragraph and the last brace closes the
  // group that AperturaMarco opened.
  int resultado = EscribeImagenEntera(l, metarchivo->bits, "}\\par}");
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Same steps as EscribeImagenWMF, but an enhanced metafile is announced by \emfblip and gives just
// its goal size, in twips.
int EscritorRTF::EscribeImagenEMF(const MetarchivoRTF *metarchivo, double izquierda, double derecha,
                                  double arriba, double abajo) {
  if (!metarchivo) {
    estado_ = RTF_SIN_METARCHIVO;
    return RTF_SIN_METARCHIVO;
  }
  std::string l = AperturaMarco(izquierda, derecha, arriba, abajo, marcosSinTextoAlLado_);
  l += "{\\pict\\emfblip\\picwgoal" + NumeroRTF(std::fabs(derecha - izquierda) * 567) + "\\pichgoal" +
       NumeroRTF(std::fabs(abajo - arriba) * 567) + "\n";
  int resultado = EscribeImagenEntera(l, metarchivo->bits, "}\\par}");
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// The frame and picture header are written before the resource is looked up, which is why a name
// that is not found does not change the result: the call still returns RTF_OK if the writing went
// well.
int EscritorRTF::EscribeImagenRecursoWMF(const char *recurso, double izquierda, double derecha, double arriba,
                                         double abajo) {
  const double w = std::fabs(derecha - izquierda), h = std::fabs(abajo - arriba);
  std::string l = AperturaMarco(izquierda, derecha, arriba, abajo, marcosSinTextoAlLado_);
  l += CabeceraWMF(w, h);
  int resultado = EscribeFragmento(l);
  // The picture of that name in the current language module (the program's own when none is
  // loaded), else a built-in resource of that name. A missing one leaves the picture empty; the
  // frame is still closed.
  std::optional<MetarchivoRTF> imagen;
  if (recurso) {
    const ModuloIdioma *modulo = ObtenModuloIdioma() ? ObtenModuloIdioma() : ModuloIdioma::Programa();
    const std::optional<std::string> bytes = modulo->LeeImagen(recurso);
    imagen = LeeMetarchivoRTF(bytes ? std::string_view(*bytes) : ObtenRecursoIncorporado(recurso));
  }
  // A null name or an unreadable picture leaves imagen empty and skips the data, without counting
  // as an error.
  if (imagen && EscribeDatosImagen(imagen->bits) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento("}\\par}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Writes the start of a drawing shape and leaves two groups open, \shp and \shpinst, which
// CierraForma closes. Mind the order of the arguments: the wrap distances come left, right, top,
// bottom, but the text margins come left, top, right, bottom. They are all doubles, so the
// compiler will not notice a swap.
int EscritorRTF::EscribeInicioForma(double izquierda, double derecha, double arriba, double abajo,
                                    double sepIzq, double sepDer, double sepSup, double sepInf,
                                    double margenTextoIzq, double margenTextoSup, double margenTextoDer,
                                    double margenTextoInf, bool linea) {
  FormaRTF f;
  RellenaForma(f, izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf, linea, margenTextoIzq,
               margenTextoSup, margenTextoDer, margenTextoInf);
  std::string l = "{\\shp{\\*\\shpinst";
  l += "\\shpleft" + NumeroRTF(f.izquierda) + "\\shptop" + NumeroRTF(f.arriba) + "\\shpright" +
       NumeroRTF(f.derecha) + "\\shpbottom" + NumeroRTF(f.abajo);
  // Placed from the margins, or down from the top of the paragraph it hangs on or of the paper
  // while that is asked for (a shape goes to the page of its paragraph, so chapters hang theirs on
  // a paragraph of the page). The text wraps round it, unless asked for none or placed from a
  // paragraph: then it never pushes the text, which keeps its own spacing.
  const bool desdeParrafo = formasDesde_ == FormasDesde::Parrafo;
  int posicionVertical = 0; // posrelv: the margin 0, the page 1, the paragraph 2
  // The base of the position is written twice, as \shpbx and \shpby words here and as the posrelh
  // and posrelv properties below. A new kind of base has to change both, or readers that trust one
  // or the other will place the shape differently.
  l += formasDesdeColumna_ ? "\\shpbxcolumn" : "\\shpbxmargin";
  if (desdeParrafo) {
    l += "\\shpbypara";
    posicionVertical = 2;
  } else if (formasDesde_ == FormasDesde::Pagina) {
    l += "\\shpbypage";
    posicionVertical = 1;
  } else {
    l += "\\shpbymargin";
  }
  // The || is evaluated before the ?:, so either condition selects wrap type 3, no wrapping; type
  // 2 wraps round the rectangle. The 0 lets text run on both sides.
  l += formasSinAjuste_ || desdeParrafo ? "\\shpwr3\\shpwrk0" : "\\shpwr2\\shpwrk0";
  // posrelh: the margin 0, the column 2.
  l += FormateaC("{\\sp{\\sn posrelh}{\\sv %d}}{\\sp{\\sn posrelv}{\\sv %d}}", formasDesdeColumna_ ? 2 : 0,
                 posicionVertical);
  const std::pair<const char *, double> propiedades[8] = {
      {"dxWrapDistLeft", f.sepIzq},   {"dxWrapDistRight", f.sepDer}, {"dxWrapDistTop", f.sepSup},
      {"dxWrapDistBottom", f.sepInf}, {"dxTextLeft", f.margenIzq},   {"dxTextRight", f.margenDer},
      {"dyTextTop", f.margenSup},     {"dyTextBottom", f.margenInf}};
  // Two of the properties have a space after \sp. It merely ends the control word and is swallowed
  // by the reader, so both spellings mean the same.
  for (int i = 0; i < 8; ++i)
    l += std::string(i == 3 || i == 6 ? "{\\sp {\\sn " : "{\\sp{\\sn ") + propiedades[i].first + "}{\\sv " +
         NumeroRTF(propiedades[i].second) + "}}";
  // Transparent: the page frame and what lies under a box stay visible.
  l += FormateaC("{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv %d}}", f.linea ? 1 : 0);
  const int resultado = EscribeFragmento(l);
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Ends the \shpinst and \shp groups. It must be called once for each EscribeInicioForma, also when
// something in between has failed, or the rest of the document would fall inside the shape.
int EscritorRTF::CierraForma() {
  const int resultado = EscribeFragmento("}}");
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Writes a picture shape as a chain of nested groups: shape, pib property, its value, and the
// \pict with the data. After an error the later pieces are still tried, so that the nesting can
// close.
int EscritorRTF::EscribeFormaMetarchivo(const MetarchivoRTF &imagen, double izquierda, double derecha,
                                        double arriba, double abajo, double sepIzq, double sepDer,
                                        double sepSup, double sepInf, bool linea, bool centrar) {
  if (imagen.tieneLimites) {
    const double a = std::fabs(double(imagen.limites[2]) - imagen.limites[0]) /
                     std::fabs(double(imagen.limites[3]) - imagen.limites[1]);
    // The sides are this method's own copies. Fitting them before the shape is opened makes the
    // shape's rectangle and the picture's goal size agree; a metafile without bounds fills the box
    // as given.
    AjustaCaja(a, centrar, izquierda, derecha, arriba, abajo);
  }
  int resultado = EscribeInicioForma(izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf, 0, 0,
                                     0, 0, linea);
  const double w = std::fabs(derecha - izquierda) * 567, h = std::fabs(abajo - arriba) * 567;
  std::string l = "{\\sp{\\sn pib}{\\sv ";
  // Whatever is not WMF is written as EMF, so a new Tipo would need its own branch here.
  if (imagen.tipo == MetarchivoRTF::Tipo::WMF)
    l += "{\\pict\\picwgoal" + NumeroRTF(w) + "\\pichgoal" + NumeroRTF(h) + "\\wmetafile2\n";
  else
    l += "{\\pict\\emfblip\\picwgoal" + NumeroRTF(w) + "\\pichgoal" + NumeroRTF(h) + "\n";
  if (EscribeFragmento(l) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeDatosImagen(imagen.bits) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  // This brace closes \pict; the next two close \sv and \sp, and CierraForma closes the shape
  // itself.
  if (EscribeFragmento("}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento("}}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (CierraForma() != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Reads the whole file, parses it and hands over to EscribeFormaMetarchivo. Both error returns
// come before the first write, so a bad file leaves the document untouched.
int EscritorRTF::EscribeFormaFicheroWMF(const char *fichero, double izquierda, double derecha, double arriba,
                                        double abajo, double sepIzq, double sepDer, double sepSup,
                                        double sepInf, bool linea, bool centrar) {
  std::error_code ec;
  // A null or empty name, a missing file and a directory all count as a missing picture. Passing
  // ec makes the check report a failure as false instead of throwing.
  if (!fichero || !*fichero || !std::filesystem::is_regular_file(fichero, ec)) {
    estado_ = RTF_FALTA_IMAGEN;
    return RTF_FALTA_IMAGEN;
  }
  std::ifstream f(fichero, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that exists but cannot be opened sets failbit, not badbit: bytes is then empty and it
  // is up to LeeMetarchivoRTF to accept or refuse it.
  const std::optional<MetarchivoRTF> imagen = f.bad() ? std::nullopt : LeeMetarchivoRTF(bytes);
  if (!imagen) {
    estado_ = RTF_ERROR_LECTURA_IMAGEN;
    return RTF_ERROR_LECTURA_IMAGEN;
  }
  return EscribeFormaMetarchivo(*imagen, izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf,
                                linea, centrar);
}

// Places the JPEG in the box exactly as given; EscribeFormaJPEGAjustada is the one that keeps the
// proportions. The \pict carries the image's own ancho and alto and no goal size, leaving the
// shape's rectangle to set the size on the page.
int EscritorRTF::EscribeFormaJPEG(const ImagenJPEG &imagen, double izquierda, double derecha, double arriba,
                                  double abajo, double sepIzq, double sepDer, double sepSup, double sepInf,
                                  bool linea) {
  int resultado = EscribeInicioForma(izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf, 0, 0,
                                     0, 0, linea);
  const std::string l = "{\\sp{\\sn pib}{\\sv {\\pict \\picw" + NumeroRTF(imagen.ancho) + "\\pich" +
                        NumeroRTF(imagen.alto) + "\\jpegblip\n";
  if (EscribeFragmento(l) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeDatosImagen(imagen.datos) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento("}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (EscribeFragmento("}}") != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (CierraForma() != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// Puts the JPEG in a paragraph of its own that flows with the text, unlike the frames and shapes,
// which have a position. Indents, size and space before come in cm. The paragraph formatting is
// inside the group, so it does not reach the text that follows.
int EscritorRTF::EscribeParrafoJPEG(const ImagenJPEG &imagen, double sangriaIzq, double sangriaDer,
                                    double ancho, double alto, double espacioAntes, bool linea) {
  std::string l = "{\\pard\\plain";
  // A thin box round the paragraph, 10 twips or half a point wide, with no gap to the picture. It
  // has to come after \pard, which would clear it.
  if (linea) l += "\\box\\brdrs\\brdrw10\\brsp0";
  l += "\\sb" + NumeroRTF(espacioAntes * 567) + "\\sa0\\li" + NumeroRTF(sangriaIzq * 567) + "\\ri" +
       NumeroRTF(sangriaDer * 567) + "\\ql {\\pict\\picw" + NumeroRTF(imagen.ancho) + "\\pich" +
       NumeroRTF(imagen.alto) + "\\picwgoal" + NumeroRTF(std::fabs(ancho) * 567) + "\\pichgoal" +
       NumeroRTF(std::fabs(alto) * 567) + "\\jpegblip\n";
  int resultado = EscribeImagenEntera(l, imagen.datos, "}\\par}\n");
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

// The JPEG counterpart of EscribeImagenWMF: the goal size is that of the frame, so an image of
// other proportions is stretched to it.
int EscritorRTF::EscribeMarcoJPEG(const ImagenJPEG &imagen, double izquierda, double derecha, double arriba,
                                  double abajo) {
  std::string l = AperturaMarco(izquierda, derecha, arriba, abajo, marcosSinTextoAlLado_);
  l += "{\\pict\\picw" + NumeroRTF(imagen.ancho) + "\\pich" + NumeroRTF(imagen.alto) + "\\picwgoal" +
       NumeroRTF(std::fabs(derecha - izquierda) * 567) + "\\pichgoal" +
       NumeroRTF(std::fabs(abajo - arriba) * 567) + "\\jpegblip\n";
  int resultado = EscribeImagenEntera(l, imagen.datos, "}\\par}\n");
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}

int EscritorRTF::EscribeFormaJPEGAjustada(const ImagenJPEG &imagen, double izquierda, double derecha,
                                          double arriba, double abajo, double sepIzq, double sepDer,
                                          double sepSup, double sepInf, bool linea, bool centrar) {
  // The conversion to double comes before the division, as a whole-number one would turn 1600 /
  // 1200 into 1 instead of 1.33. That image in an 8 × 8 box becomes 8 × 6, moved down 1 when
  // centred. An alto of zero skips the fitting.
  if (imagen.alto != 0)
    AjustaCaja(std::fabs(double(imagen.ancho) / imagen.alto), centrar, izquierda, derecha, arriba, abajo);
  return EscribeFormaJPEG(imagen, izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf, linea);
}

int EscritorRTF::EscribeFormaFicheroJPEG(const char *fichero, double izquierda, double derecha, double arriba,
                                         double abajo, double sepIzq, double sepDer, double sepSup,
                                         double sepInf, bool linea, bool centrar) {
  // Here just a null or empty name counts as missing; a name that fails to load gives
  // RTF_ERROR_LECTURA_IMAGEN. EscribeFormaFicheroWMF differs, as it looks for the file first.
  if (!fichero || !*fichero) {
    estado_ = RTF_FALTA_IMAGEN;
    return RTF_FALTA_IMAGEN;
  }
  ImagenJPEG imagen;
  if (!CargaImagenJPEGFichero(fichero, imagen)) {
    estado_ = RTF_ERROR_LECTURA_IMAGEN;
    return RTF_ERROR_LECTURA_IMAGEN;
  }
  return EscribeFormaJPEGAjustada(imagen, izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf,
                                  linea, centrar);
}

// The bitmap is turned into a JPEG in memory and then follows the JPEG path, so no bitmap data is
// written to the document. A null name gives the same code as a failed conversion.
int EscritorRTF::EscribeFormaFicheroBMP(const char *fichero, double izquierda, double derecha, double arriba,
                                        double abajo, double sepIzq, double sepDer, double sepSup,
                                        double sepInf, bool linea, bool centrar) {
  ImagenJPEG imagen;
  if (!fichero || !ConvierteFicheroBMPEnJPEG(fichero, imagen)) {
    estado_ = RTF_ERROR_LECTURA_IMAGEN;
    return RTF_ERROR_LECTURA_IMAGEN;
  }
  return EscribeFormaJPEGAjustada(imagen, izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf,
                                  linea, centrar);
}

// Here the sides come left, top, right, bottom, while EscribeInicioForma takes left, right, top,
// bottom; the call below reorders them. A null texto gives an empty shape, with its border if
// linea is set.
int EscritorRTF::EscribeCuadroTexto(double izquierda, double arriba, double derecha, double abajo,
                                    double sepIzq, double sepDer, double sepSup, double sepInf,
                                    double margenTextoIzq, double margenTextoSup, double margenTextoDer,
                                    double margenTextoInf, bool linea, const char *alineacion,
                                    const char *texto) {
  int resultado = EscribeInicioForma(izquierda, derecha, arriba, abajo, sepIzq, sepDer, sepSup, sepInf,
                                     margenTextoIzq, margenTextoSup, margenTextoDer, margenTextoInf, linea);
  if (texto) {
    std::string l = "{\\shptxt \\pard\\plain " + ObtenFormatoFuente();
    if (!alineacion) {
      l += "\\ql ";
    } else {
      // Indexed by the alignment code, so the order must follow the ALINEA_ constants, and
      // ALINEA_JUSTIFICADO must remain the index of the last entry.
      static const char *const kPalabras[] = {"\\ql ", "\\qc ", "\\qr ", "\\qj "};
      // The left code is not proof enough that the word was understood: it is accepted just when
      // the word is "Izquierda" itself, in upper or lower case. Any other word with that code
      // writes no alignment.
      const int16_t c = ObtenCodigoAlineacion(alineacion);
      // Only the four text words write an alignment; "Arriba", "Abajo" or an unknown word none.
      const bool conocida =
          c <= ALINEA_JUSTIFICADO && (c != ALINEA_IZQUIERDA || strcasecmp(alineacion, "Izquierda") == 0);
      if (conocida) l += kPalabras[c];
    }
    // The text goes in as it is, with no escaping here, so backslashes and braces in it act as RTF
    // and its braces must balance.
    l += texto;
    // The box's last paragraph ends with its mark: without it a reader (LibreOffice) drops the
    // paragraph's alignment, and a right-aligned or centred text comes out left-aligned.
    l += "\\par}";
    if (EscribeFragmento(l) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  }
  if (CierraForma() != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  if (resultado != RTF_OK) estado_ = resultado;
  return resultado;
}
