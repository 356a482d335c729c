// The product-list chapters: one row per catalogue reference with units, its quantity and, when
// the working catalogue carries prices, the amount of the line; then the generic sign labels
// (never priced) and the total in the catalogue's currency. A price that is not available
// (none in the table, or a reference of another catalogue while a named catalogue is the working
// one) shows "N.D." with an asterisk; the first one carries the footnote that explains it.
#include <algorithm>
#include <string>

#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "rtf/informe_rtf.h"
#include "rtf/texto_rtf.h"

namespace {

// The price cells of one chapter: they share the count of prices not available.
class CeldasPrecio {
public:
  CeldasPrecio(const EscritorRTF &escritor, bool precios, int decimales)
      : escritor_(escritor), precios_(precios), decimales_(decimales) {}

  // The cell of `unidades` at `precio`; the line's amount goes into the total.
  std::string Celda(int32_t unidades, double precio) {
    total_ += unidades * precio;
    if (!precios_) return " ";
    if (precio == 0.0) return NoDisponible();
    return FormateaC("%3s", FormateaDecimales(unidades * precio, decimales_).c_str());
  }
  // "N.D.": the first one with the footnote, every later one with the asterisk alone.
  std::string NoDisponible() {
    if (noDisponibles_++ == 0) {
      std::string nota = escritor_.FormateaNotaAsterisco(TextoCadena(360));
      if (nota.empty()) nota = " \\super *";
      return FormateaC("%s ", TextoCadena(259)) + nota;
    }
    return FormateaC("%s \\super *", TextoCadena(259));
  }
  std::string Total() const {
    return FormateaDecimales(total_, decimales_) + " " + (noDisponibles_ ? "\\super *" : "");
  }

private:
  const EscritorRTF &escritor_;
  bool precios_;
  int decimales_;
  double total_ = 0.0;
  int noDisponibles_ = 0;
};

// The generic sign labels of the project; a database that cannot be read counts none.
int32_t RotulosGenericosProyecto() {
  if (!ModuloDatosOLEDB) return 0;
  try {
    return std::max<int32_t>(ModuloDatosOLEDB->CuentaRotulosGenericos(), 0);
  } catch (const ErrorBaseDatos &) {
    return 0;
  }
}

} // namespace

int InformeRTF::EscribeTablaProductos(Lista *referencias, int32_t rotulosGenericos, double H) {
  int r = 0;
  auto Fila = [&](bool cabecera, const std::string(&celdas)[4]) {
    for (int c = 0; c < 4; ++c) {
      const int e =
          cabecera ? EscribeCeldaCabecera(c + 1, celdas[c].c_str()) : EscribeCelda(c + 1, celdas[c].c_str());
      if (e != RTF_OK) r = RTF_ERROR_ESCRITURA;
    }
  };
  const bool precios = TienePreciosCatalogo();
  const int decimales = std::clamp<int>(ObtenDecimalesCatalogo(), 0, MAXIMO_DECIMALES_MONEDA);
  const char *moneda = ObtenMonedaCatalogo();
  const std::string simbolo = EscapaTextoRTF(SimboloMoneda(moneda ? moneda : ""));
  const char *catalogo = ObtenNombreCatalogoTrabajo();
  // Prices of a named working catalogue are only those of its own references.
  const bool soloPropias = EsCatalogoNuevo(catalogo);
  const int blanco = ObtenIndiceColor(255, 255, 255);
  FuenteRTF *f = ObtenFuenteActual();

  for (const auto &[texto, ancho] :
       {std::pair{"Izquierda", 0.5}, {"Izquierda", 2.1}, {"Izquierda", H - 5.1}, {"Derecha", 2.0}})
    AnnadeColumnaTabla("Centro", texto, ancho);
  if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  if (f) {
    f->PonTamanno(8);
    f->PonSubrayadoPalabras(false);
    f->PonNegrita(false);
  }
  const std::string vacias[4] = {"", "", "", ""};
  const std::string blancas[4] = {" ", " ", " ", " "};
  for (int i = 0; i < 3; ++i) Fila(true, vacias);
  if (f) {
    f->PonNegrita(true);
    f->PonSubrayado(true);
  }
  Fila(true, {"", TextoCadena(132), TextoCadena(133),
              precios ? FormateaC(TextoCadena(135), simbolo.c_str()) : std::string()});
  if (f) {
    f->PonSubrayadoPalabras(false);
    f->PonNegrita(false);
  }
  Fila(true, vacias);

  CeldasPrecio celdas(*this, precios, decimales);
  for (const ReferenciaCatalogo *ref : Elementos<const ReferenciaCatalogo>(referencias)) {
    if (!ref || ref->Utilizados == 0) continue;
    // The reference list is the program's: the price is judged here, never written back.
    double precio = ref->PrecioReferencia;
    if (soloPropias && !IgualSinMayusculas(ref->Catalogo, catalogo)) precio = 0.0;
    Fila(false, {"", FormateaC("%4d", ref->Utilizados), EscapaTextoRTF(ref->Referencia),
                 celdas.Celda(ref->Utilizados, precio)});
    Fila(false, blancas);
  }
  if (rotulosGenericos != 0) {
    Fila(false, {" ", FormateaC("%3d", rotulosGenericos), TextoCadena(rotulosGenericos == 1 ? 222 : 223),
                 precios ? celdas.NoDisponible() : std::string(" ")});
    Fila(false, blancas);
  }
  if (precios) {
    BorraColumnasTabla();
    TerminaTabla();
    for (const auto &[texto, ancho] :
         {std::pair{"Izquierda", 0.5}, {"Izquierda", 2.0}, {"Derecha", H - 5.0}, {"Derecha", 2.0}})
      AnnadeColumnaTabla("Centro", texto, ancho);
    if (IniciaTabla(blanco, "Izquierda") != RTF_OK) r = RTF_ERROR_ESCRITURA;
    Fila(false, {" ", " ", " ", "__________"});
    Fila(false, blancas);
    Fila(false, {" ", " ", FormateaC("%s", TextoCadena(138)), celdas.Total()});
  }
  BorraColumnasTabla();
  TerminaTabla();
  return r;
}

int InformeRTF::EscribeProductosProyecto() {
  Lista *referencias = ObtenListaReferencias();
  if (!referencias || ListaObtenNumElementos(referencias) == 0) return 0;
  int r = AbreSeccion('H', true, 2, 0.2);
  const double H = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c =
          EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, true, 1.8, 1.8, false);
      c != 0)
    r = c;
  if (EscribeTituloApartado(TextoCadena(1762), 5.5, 0.5, -1) != 0) r = RTF_ERROR_ESCRITURA;
  if (indice_) indice_->AnnadeEntrada(nullptr, TextoCadena(129), 33);
  if (EscribeTablaProductos(referencias, RotulosGenericosProyecto(), H) != 0) r = RTF_ERROR_ESCRITURA;
  return r;
}
