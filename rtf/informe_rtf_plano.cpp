// The plan information chapter: the first page of a plan's part of the report. The left column
// carries at its foot four short notes on the plan; the right column, at its foot, the plan's
// name in large grey letters over the numbered list of the report sections that follow.
#include <cmath>
#include <optional>
#include <string>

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
  if (DefineSeccion('H', 1, true, 2, 0.2) != 0) r = RTF_ERROR_ESCRITURA;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c =
          EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, false, 1.8, 1.8, false);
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

  if (f) f->PonTamanno(4);
  Saltos(std::floor((B - (9 * Alto(4) - 3.0)) / Alto(4)));
  AnnadeColumnaTabla("Abajo", "Derecha", 0.5);
  AnnadeColumnaTabla("Abajo", "Izquierda", C);
  AnnadeColumnaTabla("Abajo", "Centro", 0.5);
  if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (f) {
    f->PonTamanno(8);
    f->PonSubrayadoPalabras(false);
    f->PonNegrita(false);
  }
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
  for (const std::string &nota : notas) {
    Celda(1, "");
    Celda(2, nota + "\\par ");
    Celda(3, "");
  }
  BorraColumnasTabla();
  TerminaTabla();

  if (EscribeSaltoColumna() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (f) f->PonTamanno(20);
  const InformeApartadosPlano *apartados = ObtenApartados();
  const int n = apartados ? static_cast<int>(apartados->Apartados().size()) : 0;
  Saltos(std::floor((B - ((n + 4) * Alto(20) + 3.0)) / Alto(20)));
  AnnadeColumnaTabla("Abajo", "Derecha", 0.5);
  AnnadeColumnaTabla("Abajo", "Derecha", C);
  AnnadeColumnaTabla("Abajo", "Centro", 0.5);
  if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if ((f = ObtenFuenteActual())) {
    f->PonTamanno(20);
    f->PonNegrita(true);
    f->PonColor(ObtenIndiceColor(192, 192, 192));
    f->PonSubrayadoPalabras(false);
  }
  Celda(1, "");
  Celda(2, EscapaTextoRTF(plano->nombre));
  Celda(3, "");
  for (int k = 0; k < 2; ++k)
    for (int c = 1; c <= 3; ++c) Celda(c, "");
  const std::string gris = ObtenFormatoFuente();
  if (f) {
    f->PonTamanno(9);
    f->PonColor(ObtenIndiceColor(0, 0, 0));
  }
  if (apartados)
    for (const InformeApartadosPlano::Apartado &a : apartados->Apartados()) {
      Celda(1, "");
      Celda(2, FormateaC("%s %s %d", a.titulo.c_str(), gris.c_str(), a.numero));
      Celda(3, "");
    }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}
