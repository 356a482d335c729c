// The opening page of a plan's chapter: its title, a block of the plan's data anchored on the
// bottom line at the left (observations, description, maintenance factor, calculation resolution)
// and, at the right, the plan's name in large grey letters above the numbered list of the sections
// that follow, the last rule on the bottom line.
#include "report/informe.h"

#include "calculation/rejilla_calculo.h"
#include "core/comprobar_valores.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"

#include <optional>
#include <string>

namespace {
constexpr COLORREF kGris = 0x02C0C0C0;
} // namespace

void Informe::ImprimeInformacionPlano() {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  ContextoDispositivo &dc = Dc();
  const int32_t u = UnidadesMm();
  TipoFuente titulo("Arial", -5 * u, 0);
  TipoFuente numeros("Arial", 70, 0);
  numeros.PonPeso(700);
  TipoFuente titulos("Arial", 40, 0);
  titulos.PonPeso(700);

  CambiaOrientacion('H');
  FuentePequenna()->Selecciona(&dc);
  AbrePaginaPlano(titulo, TextoCadena(1710), 45, -1);
  const int32_t izquierda = CuerpoIzquierda(), derecha = CuerpoDerecha(), abajo = CuerpoAbajo();

  // ---- Left block, anchored on its bottom line.
  const int32_t L = izquierda + 10 * u, Rt = L + 130 * u, B = abajo + 15 * u;
  FuentePequenna()->PonPeso(700);
  const std::optional<std::string> observaciones =
      ModuloDatosOLEDB ? ModuloDatosOLEDB->ObtenObservacionesPlano(plano->identificador) : std::nullopt;
  const bool hayDescripcion = !plano->descripcion.empty();
  const ObjetivoIluminacion *objetivo = ObtenObjetivoPlanoActual();
  const bool hayFactor = objetivo && !EsIgual(objetivo->factorMantenimiento, -1.0);
  int lineas = 1 + (hayFactor ? 1 : 0);
  if (observaciones)
    lineas +=
        CuentaLineasTexto(dc, L, FormateaC("%s %s", TextoCadena(1711), observaciones->c_str()).c_str(), Rt);
  if (hayDescripcion)
    lineas += CuentaLineasTexto(dc, L,
                                FormateaC("%s %s", TextoCadena(804), plano->descripcion.c_str()).c_str(), Rt);
  int32_t x = L, y = B + (lineas - 1) * 5 * u;
  // A bold label, then its value on from the text cursor, continuation lines from L.
  const auto campo = [&](const std::string &etiqueta, const std::string &valor) {
    x = L;
    FuentePequenna()->PonPeso(700);
    for (const char *resto = etiqueta.c_str(); resto && *resto;) {
      resto = EscribeTextoAlineado(dc, x, y, resto, Rt, 0);
      x = ObtenXCursorTexto();
      y = ObtenYCursorTexto();
    }
    FuentePequenna()->PonPeso(400);
    for (const char *resto = valor.c_str(); resto && *resto;) {
      resto = EscribeTextoAlineado(dc, x, y, resto, Rt, 0);
      y -= 5 * u;
      x = L;
    }
  };
  if (observaciones) campo(FormateaC("%s: ", TextoCadena(1711)), *observaciones);
  if (hayDescripcion) campo(FormateaC("%s ", TextoCadena(804)), plano->descripcion);
  if (hayFactor)
    campo(FormateaC("%s: ", TextoCadena(1712)), FormateaC("%.3lf", objetivo->factorMantenimiento));
  const RejillaCalculo *rejilla = ObtenRejillaCalculo(1);
  campo(FormateaC("%s: ", TextoCadena(1713)), FormateaC("%.2lf m.", rejilla ? rejilla->tamCelda : 0.0));

  // ---- Right block: the plan's name, then the sections, the last rule on B2.
  const int32_t L2 = Rt + 5 * u, R2 = derecha - 5 * u, B2 = abajo + 15 * u;
  const std::vector<InformeApartadosPlano::Apartado> &apartados = Apartados().Apartados();
  const auto n = static_cast<int32_t>(apartados.size());
  const int32_t y0 = B2 + 23 * u + (n - 1) * 10 * u;
  FuenteGrande()->Selecciona(&dc);
  const COLORREF colorTexto = dc.PonColorTexto(kGris);
  const int k = CuentaLineasTexto(dc, L2, plano->nombre.c_str(), R2);
  const int32_t h = ObtenAltoTexto(dc);
  int escritas = 0;
  for (const char *resto = plano->nombre.c_str(); escritas == 0 || (resto && *resto); ++escritas)
    resto = EscribeTextoAlineado(dc, L2, y0 + (k - 1) * h - escritas * h, resto, R2, 2);
  y = y0 + (k - 1) * h - (escritas - 1) * h;
  dc.PonColorTexto(colorTexto);
  FuentePequenna()->Selecciona(&dc);
  y -= 20 * u;
  for (const InformeApartadosPlano::Apartado &a : apartados) {
    numeros.Selecciona(&dc);
    const COLORREF previo = dc.PonColorTexto(kGris);
    (void)EscribeTextoAlineado(dc, L2, y, FormateaC("%d", a.numero).c_str(), R2, 2); // a short number
    dc.PonColorTexto(previo);
    titulos.Selecciona(&dc);
    (void)EscribeTextoAlineado(dc, L2, y, a.titulo.c_str(), R2 - 10 * u, 2); // titles fit the block
    titulos.Restaura();
    numeros.Restaura();
    y -= 3 * u;
    const Pluma pluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, kGris));
    dc.MueveA(R2, y);
    dc.LineaA(R2 - 90 * u, y);
    dc.SeleccionaPluma(pluma);
    y -= 7 * u;
  }
  AcabaPagina();
  FuentePequenna()->Selecciona(&dc);
  FuentePequenna()->PonPeso(400);
}
