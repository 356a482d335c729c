// The project data page: one unnumbered landscape page opening the report, with the frame and the
// project header, a title block naming the kind of project and a right-aligned column of the
// project's and the designer's details standing on the frame's bottom line and growing upwards.
#include "report/informe.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/escritor_texto.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/contexto_dispositivo.h"

#include <string>
#include <utility>
#include <vector>

namespace {
// The kind of project: with signage and at least one sign on the placed luminaires, lighting and
// signage; otherwise emergency lighting.
int TituloDatosProyecto() {
  if (!ObtenGestorSennalizacion().HaySennalizacion()) return 1690;
  return ModuloDatosOLEDB && ModuloDatosOLEDB->SumaRotulos() > 0 ? 1691 : 1690;
}
} // namespace

void Informe::ImprimeDatosProyecto() {
  ContextoDispositivo &dc = Dc();
  const Proyecto *proyecto = ObtenProyecto();
  const std::string nombre = proyecto ? proyecto->nombre : std::string();
  const Pluma plumaAnterior = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, 0x02000000));
  TipoFuente detalle("Arial", 33, 0);
  TipoFuente titulo("Arial", -50, 0);
  CambiaOrientacion('H');
  detalle.Selecciona(&dc);
  EmpiezaPagina();
  const int32_t R = CuerpoDerecha(), B = CuerpoAbajo();
  ImprimeCabeceraProyecto(nombre.c_str());

  const std::string textoTitulo = TextoCadena(TituloDatosProyecto());
  ImprimeBloqueTitulo(titulo, textoTitulo.c_str(), 80, -1); // the detail font again after it

  const Proyectista vacio;
  const Proyectista &p = proyecto && proyecto->proyectista ? *proyecto->proyectista : vacio;
  const std::pair<int, std::string> campos[] = {
      {924, p.correo},      {128, p.fax},
      {127, p.telefono},    {126, p.poblacion},
      {125, p.direccion},   {124, p.empresa},
      {123, p.proyectista}, {122, proyecto ? proyecto->descripcion : std::string()},
      {121, nombre},
  };
  const int32_t izquierda = R - 800, derecha = R - 50;
  const int32_t h = ObtenAltoTexto(dc);
  int32_t y = B + 50;
  bool hayCampo = false;
  for (const auto &[etiqueta, valor] : campos) {
    if (valor.empty()) continue;
    const int n = CuentaLineasTexto(dc, izquierda, valor.c_str(), derecha);
    y += 20 + n * h;
    if (hayCampo) y += 40 + h;
    hayCampo = true;
    detalle.PonPeso(700);
    (void)EscribeTextoAlineado(dc, izquierda, y, TextoCadena(etiqueta), derecha, 2); // labels are short
    dc.MueveA(derecha, y - 10);
    dc.LineaA(izquierda, y - 10);
    detalle.PonPeso(400);
    int32_t yValor = y - 20 - h;
    for (const char *resto = valor.c_str(); resto && *resto; yValor -= h)
      resto = EscribeTextoAlineado(dc, izquierda, yValor, resto, derecha, 2);
  }
  dc.SeleccionaPluma(plumaAnterior);
  detalle.Restaura();
  FuentePequenna()->Selecciona(&dc);
  AcabaPagina();
}
