// The signage coverage and installation chapters of one plan and one sign category: the plan with
// the category's visibility zones and the coverage of routes, exits and point objects; then the
// sign heights, ceiling clearance, distances and illuminance against the plan's signage objective.
// The figures are the signage manager's, the same as the printed report's.
#include "rtf/informe_rtf_sennalizacion.h"

#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/informe_rtf.h"
#include "rtf/leyendas_informe.h"
#include "rtf/rotulos_externos_informe.h"
#include "rtf/tabla_situacion_rtf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calculation/gestor_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_sennalizacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salidas_plano.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"

namespace {

bool FijadoRTF(double valor) { return !EsIgual(valor, -1.0); }

void FuenteArial(InformeRTF &i, int puntos, bool negrita, bool subrayadoPalabras) {
  i.SeleccionaFuente("Arial");
  if (FuenteRTF *f = i.ObtenFuenteActual()) {
    f->PonTamanno(puntos);
    f->PonNegrita(negrita);
    f->PonSubrayadoPalabras(subrayadoPalabras);
  }
}

// A result "palabra = valor", the number between the red and the black colour when it misses.
// `blancos` is what stands between "=" and the number.
std::string Medida(int palabra, double valor, bool falla, int rojo, int negro, const char *blancos = " ") {
  if (falla) return FormateaC("%s =%s\\cf%d %.2lf \\cf%d", TextoCadena(palabra), blancos, rojo, valor, negro);
  return FormateaC("%s =%s%.2lf", TextoCadena(palabra), blancos, valor);
}

} // namespace

std::string TextoCoberturaRTF(int32_t cubiertos, int32_t total, int rojo, int negro) {
  if (total <= 0) return {};
  cubiertos = std::clamp<int32_t>(cubiertos, 0, total);
  const double p = static_cast<double>(cubiertos) / total * 100.0;
  if (p >= 100.0)
    return FormateaC("%d %s %d (%.0lf %%) %s", cubiertos, TextoCadena(389), total, p, TextoCadena(1724));
  return FormateaC("\\cf%d %d %s %d (%.0lf %%) %s \\cf%d", rojo, cubiertos, TextoCadena(389), total, p,
                   TextoCadena(1724), negro);
}

std::string NombreNormaVisionRTF(const ObjetivoSennalizacion *objetivo) {
  std::string nombre = GestorSennalizacion::ObtenNombreNorma(objetivo);
  if (objetivo && objetivo->regla == REGLA_FIJA)
    nombre += EsIgual(objetivo->distanciaVisionFija, -1.0)
                  ? FormateaC(" %s", "(--)")
                  : FormateaC(" (%.2lf m.)", objetivo->distanciaVisionFija);
  return nombre;
}

int InformeRTF::EscribeCoberturaSennalizacion(Plano *plano, const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (!plano || c < 0) return RTF_CATEGORIA_DESCONOCIDA;
  const PaginaCapitulo pagina = AbrePaginaPlano(plano, TextoCadena(1720 + c), TextoCadena(1797 + c), 8.0, 1);
  int r = pagina.resultado;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double W = pagina.ancho, H = pagina.alto;
  // The signage plan of the category, turned to fill its box.
  const double caja[4] = {0.5, W - 0.5, 1.5, H - 5.0};
  CreaBitmapPlano crea;
  if (const auto &sennalizacion = ObtenBitmapsPlanoInformeRTF().creaBitmapSennalizacion)
    crea = [&sennalizacion, categoria](int32_t w, int32_t h) { return sennalizacion(w, h, categoria); };
  if (const int e = EscribeImagenPlanoJPEG(caja, crea); e != RTF_OK) r = e;

  // The exits or point objects legend under it (blank for information signs).
  const double arriba = caja[3] + 0.2;
  const double leyenda[4] = {0.5, 15.5, arriba, arriba + 0.5};
  const auto alto = static_cast<int32_t>(1400.0 * (leyenda[3] - leyenda[2]) / (leyenda[1] - leyenda[0]));
  if (const int e = EscribeImagenJPEG(leyenda, CreaBitmapLeyendaSalidas(1400, alto, plano, categoria));
      e != RTF_OK)
    r = e;

  // The objectives against the results, in two columns at 10 and 15 cm under the legend: each
  // piece in a text box of one line, which every reader places from the margins as it does the
  // pictures, whether or not it lets the page's text flow around them. The pictures and the boxes
  // come first in the page's text, so that a reader that places them from the paragraph holding
  // them puts them there too.
  struct Linea {
    std::string objetivo, resultado; // the texts at the 10 cm and the 15 cm columns
    bool cabecera = false;
  };
  std::vector<Linea> lineas;
  lineas.push_back({TextoCadena(364), TextoCadena(365), true});
  lineas.push_back({"", "", true});
  const ObjetivoSennalizacion *o = plano->objetivoSennalizacion;
  lineas.push_back({TextoCadena(1518), NombreNormaVisionRTF(o)});

  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
  const auto Cobertura = [&](int etiqueta, int32_t cubiertos, int32_t total) {
    lineas.push_back({"", FormateaC("%s: %s", TextoCadena(etiqueta),
                                    TextoCoberturaRTF(cubiertos, total, rojo, negro).c_str())});
  };
  GestorSennalizacion &g = ObtenGestorSennalizacion();
  if (c == 0) {
    const int32_t recorridos = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
    if (recorridos > 0 || CuentaSalidas(plano) > 0) lineas.push_back({TextoCadena(1738), ""});
    if (recorridos > 0) {
      // The summaries' tracer, kept by the manager; the plan's pixels are the windows' again after.
      TrazadorSennalizacion *trazador = g.ObtenTrazador();
      if (!trazador) trazador = g.CreaTrazador(plano);
      int32_t cubiertos = 0;
      if (trazador) {
        trazador->ProyectaRecintos();
        cubiertos = trazador->CuentaRecorridosCubiertos();
      }
      Cobertura(1520, cubiertos, recorridos);
      ActualizaPixelesPlano(plano);
    }
    if (o && FijadoRTF(o->distanciaSalidaRotulo)) {
      const struct {
        int16_t tipo;
        int etiqueta;
      } salidas[] = {{1, 1739}, {0, 1740}, {2, 1741}};
      for (const auto &s : salidas)
        if (const int32_t total = CuentaSalidasTipo(plano, s.tipo); total > 0)
          Cobertura(s.etiqueta, g.CuentaSalidasCubiertas(s.tipo, true), total);
    }
  } else if (c == 1) {
    if (HayPuntoDeTipo(PUNTO_SEGURIDAD) || HayPuntoDeTipo(PUNTO_EXTINTOR) ||
        HayPuntoDeTipo(PUNTO_CUADRO_ELECTRICO))
      lineas.push_back({TextoCadena(1738), ""});
    const int32_t puntos = std::max<int32_t>(ListaObtenNumElementos(plano->puntosSeguridad), 0);
    if (puntos > 0 && o && FijadoRTF(o->distanciaPuntoSeguridadRotulo))
      Cobertura(1524, g.CuentaPuntosCubiertos(true), puntos);
  }
  double y = leyenda[3] + 0.2;
  for (const Linea &l : lineas) {
    FuenteArial(*this, 8, l.cabecera, l.cabecera);
    const double h = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.4;
    const auto Caja = [&](double izquierda, double derecha, const std::string &texto) {
      if (!texto.empty())
        Escribe(EscribeCuadroTexto(izquierda, y, derecha, y + h, 0, 0, 0, 0, 0, 0, 0, 0, false, "Izquierda",
                                   texto.c_str()));
    };
    Caja(10.0, l.resultado.empty() ? W - 0.5 : 15.0, l.objetivo);
    Caja(15.0, W - 0.5, l.resultado);
    y += h;
  }
  FuenteArial(*this, 8, false, false);
  for (int k = 0; k < 5; ++k) Escribe(EscribeSaltoLinea());
  return r;
}

int InformeRTF::EscribeInstalacionSennalizacion(Plano *plano, const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (!plano || c < 0) return RTF_CATEGORIA_DESCONOCIDA;
  const PaginaCapitulo pagina = AbrePaginaPlano(plano, TextoCadena(1720 + c), TextoCadena(1800 + c), 8.0, 1);
  int r = pagina.resultado;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double W = pagina.ancho, H = pagina.alto;

  // Small empty lines bring the table down the page.
  FuenteArial(*this, 4, false, false);
  const double h = ObtenFuenteActual() ? ObtenFuenteActual()->ObtenAltoLinea() : 0.0;
  const int lineas = h > 0.0 ? static_cast<int>(std::floor((H - (30.0 * h - 3.0)) / h)) : 0;
  for (int k = 0; k < lineas; ++k) Escribe(EscribeSaltoLinea());

  TablaSituacion t(*this, r);
  t.Columna("Centro", "Izquierda", W - 13.5);
  t.Columna("Arriba", "Izquierda", 6.0);
  t.Columna("Arriba", "Izquierda", 3.5);
  t.Columna("Arriba", "Izquierda", 3.5);
  t.Inicia();
  FuenteArial(*this, 8, true, true);
  t.Fila(false, {"", "", TextoCadena(364), TextoCadena(365)});
  FuenteArial(*this, 8, false, false);
  t.Vacia(false);
  t.Vacia(false);

  if (const ObjetivoSennalizacion *o = plano->objetivoSennalizacion) {
    const GestorSennalizacion &g = ObtenGestorSennalizacion();
    const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);
    const auto Fila = [&](const char *etiqueta, const std::string &objetivo, const std::string &resultado) {
      t.Fila(false, {"", etiqueta, objetivo, resultado});
    };
    const auto Objetivo = [](int palabra, double valor, const char *formato = "%s = %.2lf ") {
      return FormateaC(formato, TextoCadena(palabra), valor);
    };

    if (FijadoRTF(o->alturaMinimaRotulo) || FijadoRTF(o->alturaMaximaRotulo)) {
      double minima = -1.0, maxima = -1.0;
      (void)g.CalculaAlturasRotulos(plano, categoria, &minima, &maxima); // -1.0 outputs: no figure
      bool filaMinima = false;
      if (FijadoRTF(o->alturaMinimaRotulo) && !EsIgual(minima, -1.0)) {
        Fila(TextoCadena(1663), Objetivo(1726, o->alturaMinimaRotulo),
             Medida(1726, minima, minima < o->alturaMinimaRotulo, rojo, negro, "  "));
        filaMinima = true;
      }
      if (FijadoRTF(o->alturaMaximaRotulo) && !EsIgual(maxima, -1.0))
        Fila(filaMinima ? "" : TextoCadena(1663), Objetivo(1728, o->alturaMaximaRotulo),
             Medida(1728, maxima, maxima > o->alturaMaximaRotulo, rojo, negro, "  "));
    }

    if (FijadoRTF(o->distanciaTecho)) {
      double techo = -1.0;
      (void)g.CalculaDistanciaTechoRotulos(plano, categoria, &techo); // -1.0: no figure
      if (!EsIgual(techo, -1.0)) {
        t.Vacia(false);
        Fila(TextoCadena(1664), Objetivo(1726, o->distanciaTecho),
             Medida(1726, techo, techo < o->distanciaTecho, rojo, negro));
      }
    }

    // A largest distance from exits or point objects to their nearest sign, or why there is none.
    const auto Distancia = [&](int32_t estado, double distancia, double objetivo, int sinObjetos,
                               int sinVision) {
      switch (estado) {
      case GestorSennalizacion::MEDIDA_ROTULOS_OK:
        return Medida(1728, distancia, distancia > objetivo, rojo, negro);
      case GestorSennalizacion::MEDIDA_ROTULOS_SIN_OBJETIVOS: return std::string(TextoCadena(sinObjetos));
      case GestorSennalizacion::MEDIDA_ROTULOS_SIN_ROTULOS: return std::string(TextoCadena(1535));
      case GestorSennalizacion::MEDIDA_ROTULOS_NINGUNO_VISTO: return std::string(TextoCadena(sinVision));
      default: return std::string("--");
      }
    };
    if (c == 0 && FijadoRTF(o->distanciaSalidaRotulo)) {
      t.Vacia(false);
      double d = -1.0;
      const int32_t estado = g.CalculaDistanciaSalidasRotulos(plano, &d);
      Fila(TextoCadena(1666), Objetivo(1728, o->distanciaSalidaRotulo),
           Distancia(estado, d, o->distanciaSalidaRotulo, 1537, 1538));
    }
    if (c == 1 && FijadoRTF(o->distanciaPuntoSeguridadRotulo)) {
      t.Vacia(false);
      double d = -1.0;
      const int32_t estado = g.CalculaDistanciaPuntosRotulos(plano, &d);
      Fila(TextoCadena(1667), Objetivo(1728, o->distanciaPuntoSeguridadRotulo, "%s = %.2lf"),
           Distancia(estado, d, o->distanciaPuntoSeguridadRotulo, 382, 1539));
    }

    if (FijadoRTF(o->iluminanciaRotuloExterno)) {
      t.Vacia(false);
      const double objetivo = o->iluminanciaRotuloExterno;
      double minimo = -1.0, maximo = -1.0;
      const int32_t estado = g.CalculaLuxMinimoRotulos(plano, categoria, &minimo, &maximo);
      const std::string etiqueta = TextoCadena(1668), requisito = Objetivo(1725, objetivo, "%s = %.2lf");
      if (estado == GestorSennalizacion::MEDIDA_ROTULOS_SIN_LUZ) {
        Fila(etiqueta.c_str(), requisito, TextoCadena(1540));
      } else if (estado != GestorSennalizacion::MEDIDA_ROTULOS_OK || minimo < 0.0) {
        // A sign whose illuminance is not calculated yet: no figure and no verdict.
        Fila(etiqueta.c_str(), requisito, "--");
      } else {
        Fila(etiqueta.c_str(), requisito, Medida(1725, minimo, minimo < objetivo, rojo, negro));
        t.Fila(false, {"", "", "", Medida(1727, maximo, maximo < objetivo, rojo, negro)});
      }
    }
  }
  t.Termina();
  return r;
}
