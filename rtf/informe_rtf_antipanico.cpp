// The plan pictures' chapters: the luminaire location plan and the anti-panic lighting at one
// calculation height.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/leyendas_informe.h"
#include "rtf/metarchivo_rtf.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/redondeo.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"

namespace {

BitmapsPlanoInformeRTF &Bitmaps() {
  static BitmapsPlanoInformeRTF tabla;
  return tabla;
}

void PonFuente(InformeRTF &i, int puntos, bool negrita, bool subrayado, bool subrayadoPalabras) {
  i.SeleccionaFuente("Arial");
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(puntos);
    f->PonNegrita(negrita);
    // One underline or none: each setter replaces the other's kind, so the one asked for goes last.
    if (subrayadoPalabras)
      f->PonSubrayadoPalabras(true);
    else
      f->PonSubrayado(subrayado);
  }
}

// The plan's bitmap for the box {left, right, top, bottom} (cm), drawn as the plan lies and
// turned when that fills the box better, as a JPEG; none without a bitmap.
std::unique_ptr<ImagenJPEG>
CreaJPEGPlano(const double caja[4], const std::function<std::unique_ptr<MapaBits>(int32_t, int32_t)> &crea) {
  const double marco[4] = {caja[0], caja[2], caja[1], caja[3]}; // {left, top, right, bottom}
  SIZE tam{1, 1};
  double angulo = 0.0;
  CalculaTamannoImagenPlano(marco, ObtenPlanoActual(), &tam, &angulo);
  std::unique_ptr<MapaBits> mapa = crea ? crea(tam.cx, tam.cy) : nullptr;
  std::unique_ptr<MapaBits> girado = mapa && angulo != 0.0 ? GiraBitmap(mapa.get(), angulo) : std::move(mapa);
  return ConvierteBitmapEnJpeg(std::move(girado));
}

} // namespace

void PonBitmapsPlanoInformeRTF(BitmapsPlanoInformeRTF bitmaps) { Bitmaps() = std::move(bitmaps); }
const BitmapsPlanoInformeRTF &ObtenBitmapsPlanoInformeRTF() { return Bitmaps(); }

int InformeRTF::EscribeImagenPlanoJPEG(const double caja[4], const CreaBitmapPlano &crea) {
  std::unique_ptr<ImagenJPEG> jpeg = CreaJPEGPlano(caja, crea);
  if (!jpeg) {
    PonEstado(RTF_SIN_MEMORIA);
    return RTF_SIN_MEMORIA;
  }
  return EscribeFormaJPEG(*jpeg, caja[0], caja[1], caja[2], caja[3], 0, 0, 0, 0, false) == RTF_OK
             ? RTF_OK
             : RTF_ERROR_ESCRITURA;
}

int InformeRTF::EscribeImagenJPEG(const double caja[4], std::unique_ptr<MapaBits> mapa, bool linea) {
  std::unique_ptr<ImagenJPEG> jpeg = ConvierteBitmapEnJpeg(std::move(mapa));
  if (!jpeg) {
    PonEstado(RTF_SIN_MEMORIA);
    return RTF_SIN_MEMORIA;
  }
  return EscribeFormaJPEG(*jpeg, caja[0], caja[1], caja[2], caja[3], 0, 0, 0, 0, linea) == RTF_OK
             ? RTF_OK
             : RTF_ERROR_ESCRITURA;
}

int InformeRTF::EscribeImagenGrabada(ImagenWMF *imagen, const double caja[4], bool sinTextoAlLado) {
  if (!imagen) return 0;
  const MetarchivoRTF metarchivo = ObtenMetarchivoRTF(*imagen);
  PonMarcosSinTextoAlLado(sinTextoAlLado);
  const int escrito = imagen->tipo == IMAGEN_EMF
                          ? EscribeImagenEMF(&metarchivo, caja[0], caja[1], caja[2], caja[3])
                          : EscribeImagenWMF(&metarchivo, caja[0], caja[1], caja[2], caja[3]);
  PonMarcosSinTextoAlLado(false);
  LiberaImagenWMF(imagen);
  return escrito == RTF_OK ? 0 : RTF_ERROR_ESCRITURA;
}

int InformeRTF::EscribeTituloSituacionLuminarias() {
  const PaginaCapitulo pagina =
      AbrePaginaPlano(TextoCadena(1714), TextoCadena(1810), 6.0, 1, TextoCadena(1788));
  int r = pagina.resultado;
  const double W = pagina.ancho, B = pagina.alto;
  const double caja[4] = {0.5, W - 0.5, 1.5, B - 2.0};
  if (const int c = EscribeImagenPlanoJPEG(caja, Bitmaps().creaBitmapProductos); c != RTF_OK) r = c;
  if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribeAntipanico(RejillaCalculo *rejilla, bool tramas, bool isolux) {
  return EscribeAntipanicoMarca(rejilla, tramas, isolux, false);
}

int InformeRTFKEMRO::EscribeAntipanico(RejillaCalculo *rejilla, bool tramas, bool isolux) {
  return EscribeAntipanicoMarca(rejilla, tramas, isolux, true);
}

int InformeRTF::EscribeAntipanicoMarca(RejillaCalculo *rejilla, bool tramas, bool isolux, bool marcaKemro) {
  // The plan's writer adds the index entry once for both heights.
  const PaginaCapitulo pagina = AbrePaginaPlano(TextoCadena(1717), TextoCadena(1806), 5.2, 1);
  int r = pagina.resultado;
  const double W = pagina.ancho, B = pagina.alto;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double altura = rejilla ? rejilla->alturaPlano : 0.0;

  // The height line.
  PonFuente(*this, 12, false, true, false);
  std::string linea;
  if (tramas && isolux)
    linea = FormateaC(TextoCadena(1733), altura);
  else if (tramas)
    linea = FormateaC(TextoCadena(1731), altura);
  else if (isolux)
    linea = FormateaC(TextoCadena(1732), altura);
  const double altoLinea = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.0;
  Escribe(EscribeParrafo(linea.c_str(), 0.5, 0, 1.0, 0, "Izquierda"));

  // The plan picture in the box {0.5, W - 0.5, 2.5, B - 4.0}. It stands in a paragraph of its
  // own, in line with the text, so that the rows flow under it in every reader (a floating
  // picture lets some place it from the paragraph it hangs on and set the rows above it); the
  // space before brings its top 2.5 cm below the margin, under the height line.
  const double caja[4] = {0.5, W - 0.5, 2.5, B - 4.0};
  CreaBitmapPlano crea;
  if (Bitmaps().creaBitmapResultados && rejilla && (tramas || isolux))
    crea = [rejilla, tramas, isolux](int32_t w, int32_t h) {
      return Bitmaps().creaBitmapResultados(w, h, rejilla, tramas, isolux);
    };
  const double antesImagen = caja[2] - 1.0 - altoLinea;
  // Without a picture its place stays empty: the rows start at its foot all the same.
  double antesFilas = antesImagen + (caja[3] - caja[2]);
  if (std::unique_ptr<ImagenJPEG> jpeg = CreaJPEGPlano(caja, crea); !jpeg) {
    PonEstado(RTF_SIN_MEMORIA);
    r = RTF_SIN_MEMORIA;
  } else {
    if (EscribeParrafoJPEG(*jpeg, caja[0], W - caja[1], caja[1] - caja[0], caja[3] - caja[2], antesImagen,
                           false) != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
    antesFilas = 0.0;
  }

  // The legends under the picture, in the legend column beside the rows: the title, the
  // shading's grey scale and, below it or straight under the title, the isolux levels. They hang
  // on the rows' heading, the first paragraph under the picture, and are placed down from its top
  // (the picture's foot): on the page of their plan in every reader.
  if (tramas || isolux) {
    PonFuente(*this, 8, false, false, false);
    const double h = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.0;
    const double y0 = antesFilas + 0.3;
    PonFormasDesdeParrafo(true);
    Escribe(EscribeCuadroTexto(W - 6.0, y0, W - 0.5, y0 + h + 0.2, 0, 0, 0, 0, 0, 0, 0, 0, false, "Izquierda",
                               TextoCadena(361)));
    const double T = y0 + h + 0.2;
    const double anchoLeyenda = 5.5;
    const auto EscribeLeyendaJPEG = [this](const double caja[4], std::unique_ptr<MapaBits> mapa) {
      std::unique_ptr<ImagenJPEG> jpeg = ConvierteBitmapEnJpeg(std::move(mapa));
      if (!jpeg) {
        PonEstado(RTF_SIN_MEMORIA);
        return static_cast<int>(RTF_SIN_MEMORIA);
      }
      return EscribeFormaJPEG(*jpeg, caja[0], caja[1], caja[2], caja[3], 0, 0, 0, 0, false) == RTF_OK
                 ? static_cast<int>(RTF_OK)
                 : static_cast<int>(RTF_ERROR_ESCRITURA);
    };
    if (tramas) {
      const double caja[4] = {W - 6.0, W - 0.5, T, T + 1.2};
      const auto alto = static_cast<int32_t>(750.0 * 1.2 / anchoLeyenda);
      if (const int c = EscribeLeyendaJPEG(caja, CreaBitmapLeyenda(750, alto, false)); c != RTF_OK) r = c;
    }
    if (isolux) {
      const double arriba = tramas ? T + 1.2 + 0.2 : T;
      const double caja[4] = {W - 6.0, W - 0.5, arriba, arriba + 0.5};
      const auto alto = static_cast<int32_t>(750.0 * 0.5 / anchoLeyenda);
      if (const int c =
              EscribeLeyendaJPEG(caja, CreaBitmapLeyendaIsolux(750, alto, ObtenPlanoActual(), false));
          c != RTF_OK)
        r = c;
    }
    PonFormasDesdeParrafo(false);
  }

  // The objectives against the results of this height.
  PonFuente(*this, 8, true, false, true);
  Escribe(AnnadeTabulador(5.5, "Izquierda"));
  Escribe(AnnadeTabulador(12.5, "Izquierda"));
  Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s", TextoCadena(364), TextoCadena(365)).c_str(),
                                 antesFilas, 0));
  Escribe(EscribeSaltoLinea());
  BorraTabuladores();
  for (double t : {0.5, 5.5, 12.5}) Escribe(AnnadeTabulador(t, "Izquierda"));
  PonFuente(*this, 8, false, false, false);
  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  const ResultadosCalculo vacio{};
  const ResultadosCalculo &res = rejilla ? rejilla->resultados : vacio;
  const auto Fila = [&](int etiqueta, const std::string &objetivo, const std::string &resultado) {
    Escribe(EscribeParrafoTabulado(
        FormateaC("\\tab %s\\tab %s\\tab %s", TextoCadena(etiqueta), objetivo.c_str(), resultado.c_str())
            .c_str(),
        0, 0));
  };
  const auto Objetivo = [](double valor, const char *formato) {
    return valor < 0.0 ? std::string("----") : FormateaC(formato, valor);
  };
  if (o && !EsIgual(o->uniformidadPlano, -1.0)) {
    const double u = res.uniformidad, objetivo = o->uniformidadPlano;
    const bool cumple =
        marcaKemro ? u <= objetivo : RedondeaMultiplo(u, 0.01) <= RedondeaMultiplo(objetivo, 0.01);
    const char *formato = marcaKemro ? "%.1lf" : "%.2lf";
    const std::string valor = FormateaC(formato, u);
    Fila(368, Objetivo(objetivo, marcaKemro ? "%.1lf mx/mn." : "%.2lf mx/mn."),
         cumple ? valor + " mx/mn" : FormateaC("\\cf%d %s \\cf%d mx/mn", rojo, valor.c_str(), negro));
  }
  if (o && !EsIgual(o->iluminanciaPlano, -1.0)) {
    const double superficie = rejilla ? CalculaSuperficieRejilla(rejilla) : 0.0;
    const double cumple = rejilla ? CalculaSuperficieCumpleObjetivo(rejilla) : 0.0;
    // A grid without surface covers nothing of it.
    const double porcentaje = superficie > 0.0 ? cumple * 100.0 / superficie : 0.0;
    Fila(371, Objetivo(o->iluminanciaPlano, TextoCadena(390)),
         FormateaC("%.1lf %% %s %.1lf m²", porcentaje, TextoCadena(389), superficie));
  }
  if (o && !EsIgual(o->lumenesM2, -1.0) && (!marcaKemro || altura == 0.0)) {
    const double l = res.lumenesPorMetroCuadrado, objetivo = o->lumenesM2;
    const bool cumple =
        marcaKemro ? l >= objetivo : RedondeaMultiplo(l, 0.01) >= RedondeaMultiplo(objetivo, 0.01);
    Fila(369, Objetivo(objetivo, marcaKemro ? "%.1lf lm/m²" : "%.2lf lm/m²"),
         cumple ? FormateaC("%.2lf lm/m²", l)
                : FormateaC(marcaKemro ? "\\cf%d %.1lf \\cf%d lm/m²" : "\\cf%d %.2lf \\cf%d lm/m²", rojo, l,
                            negro));
  }
  Fila(370, "----", FormateaC("%.2lf lx", res.media));
  BorraTabuladores();

  return r;
}
