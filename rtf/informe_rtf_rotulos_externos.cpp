// The externally lit signs chapter of one plan and sign category: a landscape page with the plan
// and the category's externally lit and photoluminescent signs numbered, then, in two text
// columns, the illuminance the signage objective requires on them and the list of the signs in
// the plan's numbering with the illuminance computed on each.
#include "rtf/dibujos_plano_informe_rtf.h"
#include "rtf/imagen_wmf.h"
#include "rtf/informe_rtf.h"
#include "rtf/metarchivo_rtf.h"
#include "rtf/rotulos_externos_informe.h"

#include <memory>
#include <string>
#include <vector>

#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"

namespace {

constexpr double kGrados = 57.2957795131;

// Where a table's cells go: (vertical alignment, text alignment, width in cm) of each column.
struct ColumnaRotulos {
  const char *vertical, *texto;
  double ancho;
};

} // namespace

int InformeRTF::EscribePlanoRotulosExternos(Plano *plano, const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (c < 0 || !HayRotulosExternos(plano, categoria)) return 0;
  const PaginaCapitulo pagina = AbrePaginaPlano(plano, TextoCadena(1720 + c), TextoCadena(1803 + c), 9.0, 1);
  int r = pagina.resultado;
  const double W = pagina.ancho, H = pagina.alto;
  const double caja[4] = {0.5, W - 0.5, 1.5, H - 2.0};
  CreaBitmapPlano crea;
  if (const auto &numerados = ObtenBitmapsPlanoInformeRTF().creaBitmapRotulosNumerados)
    crea = [&numerados, categoria](int32_t w, int32_t h) { return numerados(w, h, categoria); };
  if (const int e = EscribeImagenPlanoJPEG(caja, crea); e != RTF_OK) r = e;
  if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  (void)EscribeIluminacionRotulos(plano, categoria); // its failures show in the writer's status
  return r;
}

int InformeRTF::EscribeIluminacionRotulos(Plano *plano, const char *categoria) {
  const int c = IndiceCategoriaSennalizacion(categoria);
  if (c < 0 || !plano) return 0;
  const std::vector<RotuloExterno> rotulos = RotulosExternos(plano, categoria);
  const PaginaCapitulo pagina = AbrePaginaPlano(plano, TextoCadena(1720 + c), TextoCadena(1803 + c), 9.0, 2);
  int r = pagina.resultado;
  const auto Escribe = [&r](int resultado) {
    if (resultado != RTF_OK) r = RTF_ERROR_ESCRITURA;
  };
  const double C = pagina.ancho * 0.5; // one text column
  const int blanco = ObtenIndiceColor(255, 255, 255);
  const int rojo = ObtenIndiceColor(255, 0, 0), negro = ObtenIndiceColor(0, 0, 0);

  // Every table is C − 0.5 wide, without visible rules.
  const auto Tabla = [&](std::initializer_list<ColumnaRotulos> columnas) {
    for (const ColumnaRotulos &col : columnas)
      Escribe(AnnadeColumnaTabla(col.vertical, col.texto, col.ancho));
    Escribe(IniciaTabla(blanco, "Izquierda"));
  };
  const auto Cierra = [this] {
    BorraColumnasTabla();
    TerminaTabla();
  };
  const auto Cabecera = [&](std::initializer_list<const char *> celdas) {
    int n = 0;
    for (const char *t : celdas) Escribe(EscribeCeldaCabecera(++n, t));
  };
  const auto Vacia = [&](int celdas, bool cabecera) {
    for (int n = 1; n <= celdas; ++n) Escribe(cabecera ? EscribeCeldaCabecera(n, "") : EscribeCelda(n, ""));
  };
  const auto Fuente = [this](const char *nombre, bool negrita, bool subrayado) {
    SeleccionaFuente(nombre);
    if (FuenteRTF *f = ObtenFuenteActual()) {
      f->PonTamanno(8);
      f->PonNegrita(negrita);
      f->PonSubrayadoPalabras(subrayado);
    }
  };

  // The illuminance the objective requires.
  Fuente("Arial", false, false);
  const double requerida = IluminanciaRequeridaRotulos(plano);
  const std::string requisito = TextoRequisitoRotulos(requerida);
  Tabla({{"Centro", "Derecha", 0.5}, {"Centro", "Derecha", C - 1.0}});
  Vacia(2, true);
  Cabecera({"", requisito.c_str()});
  Vacia(2, true);
  Cierra();

  // Column titles, then their units.
  Fuente("Arial", true, true);
  Tabla({{"Centro", "Derecha", 0.5},
         {"Centro", "Izquierda", C - 9.8},
         {"Centro", "Centro", 6.5},
         {"Centro", "Derecha", 2.3}});
  Cabecera({"", TextoCadena(1534), TextoCadena(139), TextoCadena(385)});
  Vacia(4, true);
  Cierra();
  Fuente("Arial", false, false);
  Tabla({{"Centro", "Izquierda", 0.5},
         {"Centro", "Izquierda", C - 9.8},
         {"Centro", "Centro", 3.9},
         {"Centro", "Centro", 3.9},
         {"Centro", "Centro", 1.0}});
  Cabecera({"", "", "m", "º", "lx"});
  Vacia(5, true);
  Cierra();

  // The list: margin, number, gap, pictogram, gap, then x, y, h, gamma, alfa, beta each with a
  // gap after it, and the illuminance.
  std::vector<ColumnaRotulos> lista = {{"Centro", "Izquierda", 0.5},
                                       {"Centro", "Centro", 1.0},
                                       {"Centro", "Centro", 0.3},
                                       {"Centro", "Centro", C - 11.4},
                                       {"Centro", "Centro", 0.3}};
  for (int k = 0; k < 6; ++k) {
    lista.push_back({"Centro", "Centro", 1.0});
    lista.push_back({"Centro", "Centro", 0.3});
  }
  lista.push_back({"Centro", "Centro", 1.0});
  for (const ColumnaRotulos &col : lista) Escribe(AnnadeColumnaTabla(col.vertical, col.texto, col.ancho));
  Escribe(IniciaTabla(blanco, "Izquierda"));
  Cabecera({"", "", "", "", "", "x", "", "y", "", "h", ""});
  // The symbol font shows g, a and b as the Greek gamma, alpha and beta.
  SeleccionaFuente("Symbol");
  if (FuenteRTF *f = ObtenFuenteActual()) f->PonTamanno(8);
  int n = 11;
  for (const char *t : {"g", "", "a", "", "b", ""}) Escribe(EscribeCeldaCabecera(++n, t));
  Fuente("Arial", false, false);
  Escribe(EscribeCeldaCabecera(18, ""));
  Vacia(18, true);

  int numero = 0;
  for (const RotuloExterno &rotulo : rotulos) {
    ProductoColocado *p = rotulo.producto;
    const auto Celda = [&](int columna, const std::string &texto) {
      Escribe(EscribeCelda(columna, texto.c_str()));
    };
    Celda(1, "");
    Celda(2, FormateaC("%d", ++numero));
    Celda(3, "");
    ImagenWMF *pictograma = ObtenGestorSennalizacion().CargaPictogramaRotulo(ObtenBitCara(rotulo.cara), p);
    if (pictograma) {
      const MetarchivoRTF m = ObtenMetarchivoRTF(*pictograma);
      Escribe(EscribeCeldaImagen(4, &m, 2.0, 0.5));
      LiberaImagenWMF(pictograma);
    } else {
      Celda(4, "");
    }
    Celda(5, "");
    Celda(6, FormateaC("%.2lf", p->x));
    Celda(7, "");
    Celda(8, FormateaC("%.2lf", p->y));
    Celda(9, "");
    Celda(10, FormateaC("%.2lf", p->z));
    const bool luminaria = EsReferenciaLuminaria(p->codigoReferencia ? p->codigoReferencia->c_str() : nullptr,
                                                 p->referencia ? p->referencia->c_str() : nullptr);
    const double angulos[3] = {p->gamma, p->alfa, p->beta};
    for (int k = 0; k < 3; ++k) {
      Celda(11 + 2 * k, "");
      Celda(12 + 2 * k, luminaria ? FormateaC("%3.0lf", angulos[k] * kGrados) : std::string());
    }
    Celda(17, "");
    Celda(18, CeldaIluminanciaRotulo(CalculaIluminanciaRotuloExterno(rotulo), requerida, rojo, negro));
  }
  Cierra();
  return r;
}
