// The plan information chapter: the first page of a plan's part of the report. The left column
// carries at its foot four short notes on the plan; the right column, at its foot, the plan's
// name in large grey letters over the numbered list of the report sections that follow.
#include <cmath>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "rtf/informe_rtf.h"
#include "rtf/texto_rtf.h"

namespace {

std::optional<std::string> ObservacionesPlano(const Plano &plano) {
  if (!ModuloDatosOLEDB) return std::nullopt;
  return ModuloDatosOLEDB->ObtenObservacionesPlano(plano.identificador);
}

} // namespace

int InformeRTF::EscribeInformacionPlano() {
  const Plano *plano = ObtenPlanoActual();
  if (!plano) return 0;
  const std::optional<std::string> observaciones = ObservacionesPlano(*plano);
  int r = 0;
  if (ObtenIndicador() == 0) {
    if (EscribeNuevaSeccion() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  } else {
    PonIndicador(0);
  }
  if (DefineSeccion('H', 1, true, 1, -1.0, true) != 0) r = RTF_ERROR_ESCRITURA;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c = EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", plano->nombre.c_str(),
                                         false, 1.8, 1.8, false);
      c != 0)
    r = c;
  if (EscribeTituloApartado(TextoCadena(1710), 6.0, 0.5, -1) != 0) r = RTF_ERROR_ESCRITURA;
  if (InformeIndice *indice = ObtenIndice()) indice->AnnadeEntrada(nullptr, TextoCadena(1710), 33);

  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  const double C = W * 0.5 - 1.0;
  FuenteRTF *f = ObtenFuenteActual();
  const auto Alto = [](int puntos) { return puntos * 20.0 / 567.0 + 0.1; };
  const auto Celda = [&](int columna, const std::string &texto) {
    if (EscribeCelda(columna, texto.c_str()) != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const auto Saltos = [&](double n) {
    for (int k = 0; k < n; ++k)
      if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const int blanco = ObtenIndiceColor(255, 255, 255);

  std::string notas[4];
  if (observaciones)
    notas[0] = FormateaC("\\b %s: \\b0 %s", TextoCadena(1711), EscapaTextoRTF(*observaciones).c_str());
  if (!plano->descripcion.empty())
    notas[1] = FormateaC("\\b %s \\b0 %s ", TextoCadena(804), EscapaTextoRTF(plano->descripcion).c_str());
  if (plano->objetivo && !EsIgual(plano->objetivo->factorMantenimiento, -1.0))
    notas[2] = FormateaC("\\b %s: \\b0 ", TextoCadena(1712)) +
               FormateaC("%.3lf", plano->objetivo->factorMantenimiento);
  const RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  notas[3] = FormateaC("\\b %s: \\b0 ", TextoCadena(1713)) +
             FormateaC("%.2lf m.", rejilla ? rejilla->tamCelda : 0.0);

  // The two halves of the page side by side in one borderless table at the page's foot, its
  // cells aligned to their bottom: the notes on the left, the plan's name over its sections on
  // the right. (Two text columns with a column break would do the same, but a reader may then
  // balance the columns of a page that is not the document's last and push the right half down.)
  const InformeApartadosPlano *apartados = ObtenApartados();
  const int n = apartados ? static_cast<int>(apartados->Apartados().size()) : 0;
  if (f) f->PonTamanno(20);
  Saltos(std::floor((B - ((n + 4) * Alto(20) + 3.0)) / Alto(20)));
  AnnadeColumnaTabla("Abajo", "Derecha", 0.5);
  AnnadeColumnaTabla("Abajo", "Izquierda", C);
  AnnadeColumnaTabla("Abajo", "Centro", 0.5);
  AnnadeColumnaTabla("Abajo", "Centro", 0.1);
  AnnadeColumnaTabla("Abajo", "Derecha", 0.5);
  AnnadeColumnaTabla("Abajo", "Derecha", C);
  AnnadeColumnaTabla("Abajo", "Centro", 0.4);
  if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  const int gris = ObtenIndiceColor(192, 192, 192), negro = ObtenIndiceColor(0, 0, 0);
  const auto Fuente = [&](int puntos, bool negrita, int color) {
    if ((f = ObtenFuenteActual())) {
      f->PonTamanno(puntos);
      f->PonNegrita(negrita);
      f->PonColor(color);
      f->PonSubrayadoPalabras(false);
    }
  };
  // The right half: the name in large grey letters, two empty rows, the numbered sections.
  std::vector<std::pair<std::string, bool>> derecha; // text, in the name's font
  derecha.emplace_back(EscapaTextoRTF(plano->nombre), true);
  derecha.emplace_back("", true);
  derecha.emplace_back("", true);
  Fuente(20, true, gris);
  const std::string formatoGris = ObtenFormatoFuente();
  if (apartados)
    for (const InformeApartadosPlano::Apartado &a : apartados->Apartados())
      derecha.emplace_back(FormateaC("%s %s %d", a.titulo.c_str(), formatoGris.c_str(), a.numero), false);
  const int izquierda = 4, filas = std::max(izquierda, static_cast<int>(derecha.size()));
  for (int fila = 0; fila < filas; ++fila) {
    const int nota = fila - (filas - izquierda), linea = fila - (filas - static_cast<int>(derecha.size()));
    Fuente(8, false, negro);
    Celda(1, "");
    Celda(2, nota >= 0 ? notas[nota] + "\\par " : std::string());
    Celda(3, "");
    Celda(4, "");
    if (linea >= 0 && derecha[linea].second)
      Fuente(20, true, gris);
    else
      Fuente(9, true, negro);
    Celda(5, "");
    Celda(6, linea >= 0 ? derecha[linea].first : std::string());
    Celda(7, "");
  }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}
