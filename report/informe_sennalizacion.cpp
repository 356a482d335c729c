// The signage installation page of one plan and one sign category: the signs' heights, their
// clearance below the ceiling, the distances from exits or point objects to the nearest visible
// sign and the illuminance on externally lit signs, each against the plan's signage objective,
// in a three-column table in the right half of a landscape page. Results that meet the objective
// in black, the others in red.
#include "report/informe.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/medidas_recinto.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/puntos_plano.h"
#include "core/salidas_plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "report/informe_dibujos.h"
#include "rtf/gestion_dibujos.h"
#include "rtf/rotulos_externos_informe.h"
#include "rtf/leyendas_informe.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

bool FijadoSennal(double valor) { return !EsIgual(valor, -1.0); }

} // namespace

void Informe::ImprimeInstalacionSennalizacion(const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (c < 0) return; // no page for an unknown category
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  TipoFuente mensaje("Arial", 30, 0);
  const int32_t k = c == 2 ? 50 * u : 65 * u;
  CambiaOrientacion('H');
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  const int32_t numero = NumeroApartado(TextoCadena(1720 + c));
  AbrePaginaPlano(titulo, TextoCadena(1800 + c), 90, numero);
  const Plano *plano = ObtenPlanoActual();
  const int32_t L = CuerpoIzquierda(), R = CuerpoDerecha(), B = CuerpoAbajo();

  const int32_t medio = (L + R) / 2;
  const int32_t izq = medio + 5 * u, der = R - 5 * u, abajo = B + 20 * u;
  const int32_t y0 = abajo + k;
  const int32_t W = (der - izq) / u;
  const int32_t etiquetas[2] = {izq, izq + (W - 60) * u};
  const int32_t objetivos[2] = {izq + (W - 55) * u, izq + (W - 30) * u};
  const int32_t resultados[2] = {izq + (W - 25) * u, izq + W * u};
  f->PonPeso(700);
  (void)EscribeTextoAlineado(dc, objetivos[0], y0, TextoCadena(364), objetivos[1], 0); // short heading
  (void)EscribeTextoAlineado(dc, resultados[0], y0, TextoCadena(365), resultados[1], 0);
  dc.MueveA(izq, y0 - 3 * u);
  dc.LineaA(der, y0 - 3 * u);
  f->PonPeso(400);
  int32_t y = y0 - 9 * u;

  const ObjetivoSennalizacion *o = plano ? plano->objetivoSennalizacion : nullptr;
  if (o) {
    const GestorSennalizacion &g = ObtenGestorSennalizacion();
    const int32_t h = ObtenAltoTexto(dc);
    // Every piece of the text from `x0`, one line lower each; the number of lines.
    const auto Escribe = [&](const std::string &texto, int32_t x0, int32_t x1, int32_t yy) {
      int n = 0;
      for (const char *resto = texto.c_str(); resto && *resto; ++n)
        resto = EscribeTextoAlineado(dc, x0, yy - n * h, resto, x1, 0);
      return std::max(n, 1);
    };
    // A value line: the word, then the value in its verdict colour (none: no verdict).
    const auto Valor = [&](int palabra, double valor, int verdicto, int32_t yy) {
      (void)EscribeTextoAlineado(dc, resultados[0], yy, FormateaC("%s = ", TextoCadena(palabra)).c_str(),
                                 resultados[1], 0); // the word fits
      const COLORREF anterior = verdicto < 0 ? 0 : dc.PonColorTexto(verdicto ? kNegroInforme : kRojoInforme);
      (void)EscribeTextoAlineado(dc, ObtenXCursorTexto(), yy, FormateaC("%.2lf", valor).c_str(),
                                 resultados[1],
                                 0); // a number fits
      if (verdicto >= 0) dc.PonColorTexto(anterior);
    };
    const auto Mensaje = [&](const char *texto) {
      mensaje.Selecciona(&dc);
      const int n = Escribe(texto, resultados[0], resultados[1], y);
      mensaje.Restaura();
      return n;
    };
    const auto Fila = [&](int etiqueta, int lineasObjetivo, int lineasResultado) {
      const int n = std::max(
          {Escribe(TextoCadena(etiqueta), etiquetas[0], etiquetas[1], y), lineasObjetivo, lineasResultado});
      if (n > 1) y -= h * (n - 1);
      y -= 10 * u;
    };
    const auto Objetivo = [&](const std::string &texto, int linea) {
      (void)EscribeTextoAlineado(dc, objetivos[0], y - linea * 5 * u, texto.c_str(), objetivos[1],
                                 0); // one line
    };

    if (FijadoSennal(o->alturaMinimaRotulo) || FijadoSennal(o->alturaMaximaRotulo)) {
      int lo = 0, lr = 0;
      if (FijadoSennal(o->alturaMinimaRotulo))
        Objetivo(FormateaC("%s = %.2lf ", TextoCadena(1726), o->alturaMinimaRotulo), lo++);
      if (FijadoSennal(o->alturaMaximaRotulo))
        Objetivo(FormateaC("%s = %.2lf ", TextoCadena(1728), o->alturaMaximaRotulo), lo++);
      double minima = -1.0, maxima = -1.0;
      (void)g.CalculaAlturasRotulos(plano, categoria, &minima, &maxima); // -1.0 outputs tell a failure
      if (FijadoSennal(o->alturaMinimaRotulo) && minima != -1.0)
        Valor(1726, minima, minima >= o->alturaMinimaRotulo ? 1 : 0, y - 5 * u * lr++);
      if (FijadoSennal(o->alturaMaximaRotulo) && maxima != -1.0)
        Valor(1728, maxima, maxima <= o->alturaMaximaRotulo ? 1 : 0, y - 5 * u * lr++);
      Fila(1663, lo, lr);
    }
    if (FijadoSennal(o->distanciaTecho)) {
      Objetivo(FormateaC("%s = %.2lf ", TextoCadena(1726), o->distanciaTecho), 0);
      double minima = -1.0;
      (void)g.CalculaDistanciaTechoRotulos(plano, categoria, &minima); // -1.0 tells a failure
      int lr = 0;
      if (minima != -1.0) {
        Valor(1726, minima, minima >= o->distanciaTecho ? 1 : 0, y);
        lr = 1;
      }
      Fila(1664, 1, lr);
    }
    const auto Distancia = [&](int etiqueta, double objetivo, int32_t estado, double distancia,
                               int sinObjetos, int sinVision) {
      Objetivo(FormateaC("%s = %.2lf ", TextoCadena(1728), objetivo), 0);
      int lr = 0;
      switch (estado) {
      case GestorSennalizacion::MEDIDA_ROTULOS_OK:
        Valor(1728, distancia, distancia <= objetivo ? 1 : 0, y);
        lr = 1;
        break;
      case GestorSennalizacion::MEDIDA_ROTULOS_SIN_OBJETIVOS: lr = Mensaje(TextoCadena(sinObjetos)); break;
      case GestorSennalizacion::MEDIDA_ROTULOS_SIN_ROTULOS: lr = Mensaje(TextoCadena(1535)); break;
      case GestorSennalizacion::MEDIDA_ROTULOS_NINGUNO_VISTO: lr = Mensaje(TextoCadena(sinVision)); break;
      default: break;
      }
      Fila(etiqueta, 1, lr);
    };
    if (c == 0 && FijadoSennal(o->distanciaSalidaRotulo)) {
      double d = -1.0;
      const int32_t estado = g.CalculaDistanciaSalidasRotulos(plano, &d);
      Distancia(1666, o->distanciaSalidaRotulo, estado, d, 1537, 1538);
    }
    if (c == 1 && FijadoSennal(o->distanciaPuntoSeguridadRotulo)) {
      double d = -1.0;
      const int32_t estado = g.CalculaDistanciaPuntosRotulos(plano, &d);
      Distancia(1667, o->distanciaPuntoSeguridadRotulo, estado, d, 382, 1539);
    }
    if (FijadoSennal(o->iluminanciaRotuloExterno)) {
      const double objetivo = o->iluminanciaRotuloExterno;
      Objetivo(FormateaC("%s = %.2lf", TextoCadena(1725), objetivo), 0);
      double minimo = -1.0, maximo = -1.0;
      const int32_t estado = g.CalculaLuxMinimoRotulos(plano, categoria, &minimo, &maximo);
      int lr = 1;
      if (estado == GestorSennalizacion::MEDIDA_ROTULOS_SIN_LUZ) {
        lr = Mensaje(TextoCadena(1540));
      } else if (estado != GestorSennalizacion::MEDIDA_ROTULOS_OK || minimo < 0) {
        // Not calculated (any negative value): no figure and no verdict.
        (void)EscribeTextoAlineado(dc, resultados[0], y, "--", resultados[1], 0); // short
      } else {
        Valor(1725, minimo, minimo >= objetivo ? 1 : 0, y);
        if (maximo >= 0)
          Valor(1727, maximo, maximo >= objetivo ? 1 : 0, y - 5 * u);
        else
          (void)EscribeTextoAlineado(dc, resultados[0], y - 5 * u, "--", resultados[1], 0); // short
        lr = 2;
      }
      Fila(1668, 1, lr);
    }
  }
  AcabaPagina();
}

// The coverage page of one category: the header, the title block, the plan's picture with the
// visibility areas of the category's signs, the legend of exits or point objects under it and the
// coverage table to the legend's right.
void Informe::ImprimeCoberturaSennalizacion(const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (c < 0) return; // no page for an unknown category
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  const int32_t numero = NumeroApartado(TextoCadena(1720 + c));
  AbrePaginaPlano(titulo, TextoCadena(1797 + c), 90, numero);
  const Plano *plano = ObtenPlanoActual();
  const int32_t T = CuerpoArriba(), R = CuerpoDerecha(), B = CuerpoAbajo();
  // The plan with the visibility areas of the category's signs, turned when that fits the frame
  // better; the legend of exits or point objects under it.
  const RECT F{CuerpoIzquierda() + 3 * u, T - 5 * u, R - 3 * u, B + 45 * u};
  DibujaImagenPlano(
      plano, F, [&](int32_t ancho, int32_t alto) { return CreaBitmapSennalizacion(ancho, alto, categoria); });
  DibujaLeyendaSalidas(dc, RECT{F.left, F.bottom, F.left + 80 * u, F.bottom - 5 * u}, plano, categoria);
  ImprimeTablaCoberturaSennalizacion(categoria, R - 5 * u - 130 * u, F.bottom, R - 5 * u, B + 5 * u);
  AcabaPagina();
}

void Informe::ImprimeTablaCoberturaSennalizacion(const char *categoria, int32_t izquierda, int32_t arriba,
                                                 int32_t derecha, int32_t /*abajo*/) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  Plano *plano = ObtenPlanoActual();
  const ObjetivoSennalizacion *o = plano ? plano->objetivoSennalizacion : nullptr;
  if (!o || c < 0) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  const auto X = [&](int mm) { return izquierda + mm * u; };
  TipoFuente *f = FuentePequenna();
  f->Selecciona(&dc);
  f->PonPeso(700);
  const int32_t h = ObtenAltoTexto(dc);
  int32_t y = arriba - 5 * u;
  (void)EscribeTextoAlineado(dc, X(45), y, TextoCadena(364), X(65), 0); // short heading
  (void)EscribeTextoAlineado(dc, X(70), y, TextoCadena(365), X(130), 0);
  y -= 3 * u;
  dc.MueveA(izquierda, y);
  dc.LineaA(derecha, y);
  y -= 5 * u;
  f->PonPeso(400);
  (void)EscribeTextoAlineado(dc, X(0), y, TextoCadena(1518), X(40), 0); // the rest is cut by design
  std::string norma = GestorSennalizacion::ObtenNombreNorma(o);
  if (o->regla == 1)
    norma += o->distanciaVisionFija == -1.0 ? FormateaC(" %s", "(--)")
                                            : FormateaC(" (%.2lf m.)", o->distanciaVisionFija);
  (void)EscribeTextoAlineado(dc, X(45), y, norma.c_str(), X(65), 0); // the rest is cut by design

  // Writes every piece from x0 on the line y, the further pieces from the column's left edge one
  // line lower each; y ends on the last line.
  const auto Escribe = [&](const std::string &texto, int32_t x0) {
    int32_t x = x0;
    for (const char *resto = texto.c_str(); resto && *resto;) {
      resto = EscribeTextoAlineado(dc, x, y, resto, X(130), 0);
      if (resto && *resto) {
        x = X(70);
        y -= h;
      }
    }
  };
  // A coverage row: its label, then "c de n (p %) cumplido", red below 100 %. The covered count
  // is kept within 0..total, so that the percentage never passes 100.
  const auto Fila = [&](int etiqueta, int32_t cubiertos, int32_t total, bool resultadoDebajo) {
    Escribe(FormateaC("%s: ", TextoCadena(etiqueta)), X(70));
    cubiertos = std::clamp<int32_t>(cubiertos, 0, total);
    const double p = 100.0 * cubiertos / total;
    const std::string t =
        FormateaC("%d %s %d (%.0lf %%) %s", cubiertos, TextoCadena(389), total, p, TextoCadena(1724));
    const COLORREF anterior = dc.PonColorTexto(p >= 100.0 ? kNegroInforme : kRojoInforme);
    if (resultadoDebajo) {
      y -= h;
      Escribe(t, X(70));
    } else {
      Escribe(t, ObtenXCursorTexto());
    }
    dc.PonColorTexto(anterior);
    y -= 5 * u;
  };
  GestorSennalizacion &g = ObtenGestorSennalizacion();
  if (c == 0) {
    const int32_t recorridos = CuentaRecintosTipo(plano->recintos, 3);
    if (recorridos > 0 || CuentaSalidas(plano) > 0) {
      y -= 5 * u;
      (void)EscribeTextoAlineado(dc, X(0), y, TextoCadena(1738), X(40), 0); // the rest is cut by design
    }
    if (recorridos > 0) {
      TrazadorSennalizacion *trazador = g.ObtenTrazador();
      if (!trazador) trazador = g.CreaTrazador(plano);
      int32_t cubiertos = 0;
      if (trazador) {
        trazador->ProyectaRecintos();
        cubiertos = trazador->CuentaRecorridosCubiertos();
      }
      Fila(1520, cubiertos, recorridos, false);
      ActualizaPixelesPlano(plano);
    }
    if (o->distanciaSalidaRotulo != -1.0) {
      const std::pair<int16_t, int> salidas[] = {{1, 1739}, {0, 1740}, {2, 1741}};
      for (const auto &[tipo, etiqueta] : salidas)
        if (const int32_t total = CuentaSalidasTipo(plano, tipo); total > 0)
          Fila(etiqueta, g.CuentaSalidasCubiertas(tipo, true), total, false);
    }
  } else if (c == 1) {
    // Test points are not point objects to signal: the same count as the results summary.
    const int32_t puntos = CuentaPuntosSinTest(plano->puntosSeguridad);
    if (puntos > 0) {
      y -= 5 * u;
      (void)EscribeTextoAlineado(dc, X(0), y, TextoCadena(1738), X(40), 0); // the rest is cut by design
    }
    if (puntos > 0 && o->distanciaPuntoSeguridadRotulo != -1.0)
      Fila(1524, g.CuentaPuntosCubiertos(true), puntos, true);
  }
}
