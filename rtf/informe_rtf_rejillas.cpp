// The older forms of the anti-panic lighting chapter, written into the current section of a
// portrait page: the shading of one calculation height with the illuminance legend and the
// objectives against the grid's results, and the isolux curves of one height; each with the
// maintenance factor, the calculation's resolution and the notes. The second brand lays them out
// a little differently, prints other formats and its own notes.
#include <array>
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/metarchivo_rtf.h"

#include <string>
#include <utility>

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano_actual.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"

namespace {

// The objective's value in its format; "----" when it is negative (-1.0: not set).
std::string Objetivo(double valor, const char *formato) {
  return valor < 0.0 ? std::string("----") : FormateaC(formato, valor);
}

} // namespace

int InformeRTF::EscribeRejillaAltura(RejillaCalculo *rejilla) {
  return EscribeRejillaAlturaMarca(rejilla, false);
}
int InformeRTFKEMRO::EscribeRejillaAltura(RejillaCalculo *rejilla) {
  return EscribeRejillaAlturaMarca(rejilla, true);
}
int InformeRTF::EscribeIsolux(RejillaCalculo *rejilla) { return EscribeIsoluxMarca(rejilla, false); }
int InformeRTFKEMRO::EscribeIsolux(RejillaCalculo *rejilla) { return EscribeIsoluxMarca(rejilla, true); }

namespace {
// A grid page's title, the string `cadena` of the measuring plane's height, centred at 20 pt bold
// in Tms Rmn 2 cm down, then a line break: 0, or 2 when a write failed.
int EscribeTituloRejilla(InformeRTF &i, int cadena, double altura) {
  i.SeleccionaFuente("Tms Rmn");
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(20);
    f->PonNegrita(true);
  }
  int r = 0;
  if (i.EscribeParrafo(FormateaC(TextoCadena(cadena), altura).c_str(), 0, 0, 2.0, 0, "Centro") != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  if (i.EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  return r;
}
} // namespace

int InformeRTF::EscribeRejillaAlturaMarca(RejillaCalculo *rejilla, bool marcaKemro) {
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const auto Tamanno = [this](int puntos) {
    if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(puntos);
  };
  const double altura = rejilla ? rejilla->alturaPlano : 0.0;
  const double W = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();

  Escribe(EscribeTituloRejilla(*this, 142, altura));

  // The shading, then its legend under it.
  const double derecha = marcaKemro ? W - 0.5 : W;
  if (rejilla)
    Escribe(EscribeImagenGrabada(
        CreaImagenWMFSombreado(IMAGEN_EMF, MarcoImagenRTF(1500, 0, derecha, 4.0, B - 10.0), rejilla),
        std::array<double, 4>{0, derecha, 4.0, B - 10.0}.data(), true));
  // The first brand's lines may start beside the legend; the second brand's start under it.
  Escribe(EscribeImagenGrabada(
      CreaImagenWMFLeyenda(IMAGEN_EMF, MarcoImagenRTF(1000, 7.0, 16.0, B - 10.0, B - 7.5), true),
      std::array<double, 4>{7.0, 16.0, B - 10.0, B - 7.5}.data(), marcaKemro));

  Tamanno(12);
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonNegrita(false);
  if (!marcaKemro) Escribe(EscribeSaltoLinea());
  const ObjetivoIluminacion sinObjetivo{};
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const ObjetivoIluminacion &o = objetivo ? *objetivo : sinObjetivo;
  const std::string mantenimiento = EsIgual(o.factorMantenimiento, -1.0)
                                        ? std::string()
                                        : FormateaC(TextoCadena(362), o.factorMantenimiento);
  Escribe(EscribeParrafo(mantenimiento.c_str(), 0.5, 0, marcaKemro ? 2.7 : 1.9, 0, "Izquierda"));
  Escribe(EscribeParrafo(FormateaC(TextoCadena(363), rejilla ? rejilla->tamCelda : 0.0).c_str(), 0.5, 0, 0, 0,
                         "Izquierda"));
  if (marcaKemro) {
    Tamanno(6);
    Escribe(EscribeSaltoLinea());
    Tamanno(12);
  } else {
    Escribe(EscribeSaltoLinea());
  }

  // The objectives against the grid's results.
  Escribe(AnnadeTabulador(10.0, "Izquierda"));
  Escribe(AnnadeTabulador(14.0, "Izquierda"));
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonSubrayadoPalabras(true);
  Escribe(EscribeParrafoTabulado(FormateaC("\\tab %s \\tab %s", TextoCadena(364), TextoCadena(365)).c_str(),
                                 0, 0));
  Escribe(EscribeSaltoLinea());
  BorraTabuladores();
  for (double t : {6.0, 10.0, 14.0}) Escribe(AnnadeTabulador(t, "Izquierda"));
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonSubrayadoPalabras(false);

  const ResultadosCalculo sinResultados{};
  const ResultadosCalculo &res = rejilla ? rejilla->resultados : sinResultados;
  const double superficie = rejilla ? CalculaSuperficieRejilla(rejilla) : 0.0;
  const double cumple = rejilla ? CalculaSuperficieCumpleObjetivo(rejilla) : 0.0;
  // A grid without surface covers nothing of it.
  const double porcentaje = superficie > 0.0 ? cumple * 100.0 / superficie : 0.0;
  const auto Fila = [&](int etiqueta, const std::string &objetivoCelda, const std::string &resultado) {
    Escribe(EscribeParrafoTabulado(
        ("\\tab " + std::string(TextoCadena(etiqueta)) + "\\tab " + objetivoCelda + "\\tab " + resultado)
            .c_str(),
        0, 0));
  };
  Fila(368, Objetivo(o.uniformidadPlano, "%.1lf mx/mn."), FormateaC("%.1lf mx/mn", res.uniformidad));
  Fila(371, Objetivo(o.iluminanciaPlano, TextoCadena(390)),
       FormateaC(marcaKemro ? "%4.1lf %% %s %4.1lf m²" : "%.1lf %% %s %.1lf m²", porcentaje, TextoCadena(389),
                 superficie));
  // The second brand reports the lumens on the floor only.
  if (!marcaKemro)
    Fila(369, Objetivo(o.lumenesM2, "%.1lf lm/m²"), FormateaC("%.2lf lm/m²", res.lumenesPorMetroCuadrado));
  else if (altura == 0.0)
    Fila(369, Objetivo(o.lumenesM2, "%4.2lf lm/m²"), FormateaC("%4.2lf lm/m²", res.lumenesPorMetroCuadrado));
  Fila(370, "----", FormateaC(marcaKemro ? "%4.2lf lx" : "%.2lf lx", res.media));
  BorraTabuladores();

  const int notas =
      marcaKemro ? EscribeNotasResultadosKemro(altura == 0.0 ? 0.4 : 0.9) : EscribeNotasResultados(1.0);
  if (notas != 0) r = notas;
  return r;
}

int InformeRTF::EscribeIsoluxMarca(RejillaCalculo *rejilla, bool marcaKemro) {
  int r = 0;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double altura = rejilla ? rejilla->alturaPlano : 0.0;
  const double W = ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();

  Escribe(EscribeTituloRejilla(*this, 143, altura));

  const double izquierda = marcaKemro ? 0.0 : 0.5;
  if (rejilla)
    Escribe(EscribeImagenGrabada(
        CreaImagenWMFIsolux(IMAGEN_EMF, MarcoImagenRTF(1500, izquierda, W - 0.5, 4.0, B - 10.0), rejilla),
        std::array<double, 4>{izquierda, W - 0.5, 4.0, B - 10.0}.data(), true));

  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(12);
    f->PonNegrita(false);
  }
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const double factor = objetivo ? objetivo->factorMantenimiento : -1.0;
  const std::string mantenimiento =
      EsIgual(factor, -1.0) ? std::string(" ") : FormateaC(TextoCadena(362), factor);
  Escribe(EscribeParrafo(mantenimiento.c_str(), 0.5, 0, 0.5, 0, "Izquierda"));
  Escribe(EscribeParrafo(FormateaC(TextoCadena(363), rejilla ? rejilla->tamCelda : 0.0).c_str(), 0.5, 0, 0, 0,
                         "Izquierda"));

  const int notas = marcaKemro ? EscribeNotasResultadosKemro(5.8) : EscribeNotasResultados(6.6);
  if (notas != 0) r = notas;
  return r;
}
