#include "dxf/importa_plano_dxf.h"

#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/fichero_plano.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/vista_plano.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/qorve_dxf.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
std::string g_carpetaUltimaImportacion;

const char *TextoSinElementos() {
  return TextoNombrado(
      "DXF_SIN_ELEMENTOS",
      "El fichero DXF no contiene líneas, arcos, círculos ni polilíneas en el espacio modelo "
      "(fuera de bloques y de las presentaciones de papel).\n\nNo se ha importado nada.");
}

std::string TextoFueraDeLimite() {
  return FormateaC(TextoNombrado("DXF_FUERA_DE_LIMITE",
                                 "El dibujo llega más allá de %g m del origen, la mayor medida que guarda un "
                                 "plano.\n\nNo se ha importado nada."),
                   kMedidaPlanoMaxima);
}

std::string TextoPolilineasCortadas(int32_t cortadas) {
  return FormateaC(TextoNombrado("DXF_POLILINEAS_CORTADAS",
                                 "%d polilínea(s) del dibujo tienen más de 32767 puntos: de cada una se han "
                                 "importado sus primeros 32767 puntos."),
                   cortadas);
}

// The name of a kind of entity left out, singular (one) or plural.
const char *NombreNoImportada(int tipo, bool una) {
  switch (tipo) {
  case NO_IMPORTADA_BLOQUE:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_BLOQUE", "referencia de bloque")
               : TextoNombrado("DXF_NO_IMPORTADAS_BLOQUE", "referencias de bloque");
  case NO_IMPORTADA_ELIPSE:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_ELIPSE", "elipse")
               : TextoNombrado("DXF_NO_IMPORTADAS_ELIPSE", "elipses");
  case NO_IMPORTADA_SPLINE:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_SPLINE", "curva spline")
               : TextoNombrado("DXF_NO_IMPORTADAS_SPLINE", "curvas spline");
  case NO_IMPORTADA_TEXTO:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_TEXTO", "texto")
               : TextoNombrado("DXF_NO_IMPORTADAS_TEXTO", "textos");
  case NO_IMPORTADA_SOMBREADO:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_SOMBREADO", "sombreado")
               : TextoNombrado("DXF_NO_IMPORTADAS_SOMBREADO", "sombreados");
  case NO_IMPORTADA_COTA:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_COTA", "cota")
               : TextoNombrado("DXF_NO_IMPORTADAS_COTA", "cotas");
  case NO_IMPORTADA_DIRECTRIZ:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_DIRECTRIZ", "directriz")
               : TextoNombrado("DXF_NO_IMPORTADAS_DIRECTRIZ", "directrices");
  case NO_IMPORTADA_PUNTO:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_PUNTO", "punto")
               : TextoNombrado("DXF_NO_IMPORTADAS_PUNTO", "puntos");
  case NO_IMPORTADA_IMAGEN:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_IMAGEN", "imagen")
               : TextoNombrado("DXF_NO_IMPORTADAS_IMAGEN", "imágenes");
  case NO_IMPORTADA_SOLIDO:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_SOLIDO", "relleno sólido")
               : TextoNombrado("DXF_NO_IMPORTADAS_SOLIDO", "rellenos sólidos");
  case NO_IMPORTADA_AUXILIAR:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_AUXILIAR", "línea auxiliar")
               : TextoNombrado("DXF_NO_IMPORTADAS_AUXILIAR", "líneas auxiliares");
  case NO_IMPORTADA_OTRA:
    return una ? TextoNombrado("DXF_NO_IMPORTADA_OTRA", "otra entidad")
               : TextoNombrado("DXF_NO_IMPORTADAS_OTRA", "otras entidades");
  default: return "";
  }
}

// The name of a drawing unit of $INSUNITS, 1 to 24 (in the plural: "measures in ...").
const char *NombreUnidadDXF(int32_t unidad) {
  switch (unidad) {
  case 1: return TextoNombrado("DXF_UNIDAD_1", "pulgadas");
  case 2: return TextoNombrado("DXF_UNIDAD_2", "pies");
  case 3: return TextoNombrado("DXF_UNIDAD_3", "millas");
  case 4: return TextoNombrado("DXF_UNIDAD_4", "milímetros");
  case 5: return TextoNombrado("DXF_UNIDAD_5", "centímetros");
  case 6: return TextoNombrado("DXF_UNIDAD_6", "metros");
  case 7: return TextoNombrado("DXF_UNIDAD_7", "kilómetros");
  case 8: return TextoNombrado("DXF_UNIDAD_8", "micropulgadas");
  case 9: return TextoNombrado("DXF_UNIDAD_9", "milésimas de pulgada");
  case 10: return TextoNombrado("DXF_UNIDAD_10", "yardas");
  case 11: return TextoNombrado("DXF_UNIDAD_11", "ángstroms");
  case 12: return TextoNombrado("DXF_UNIDAD_12", "nanómetros");
  case 13: return TextoNombrado("DXF_UNIDAD_13", "micras");
  case 14: return TextoNombrado("DXF_UNIDAD_14", "decímetros");
  case 15: return TextoNombrado("DXF_UNIDAD_15", "decámetros");
  case 16: return TextoNombrado("DXF_UNIDAD_16", "hectómetros");
  case 17: return TextoNombrado("DXF_UNIDAD_17", "gigámetros");
  case 18: return TextoNombrado("DXF_UNIDAD_18", "unidades astronómicas");
  case 19: return TextoNombrado("DXF_UNIDAD_19", "años luz");
  case 20: return TextoNombrado("DXF_UNIDAD_20", "pársecs");
  case 21: return TextoNombrado("DXF_UNIDAD_21", "pies topográficos de EE. UU.");
  case 22: return TextoNombrado("DXF_UNIDAD_22", "pulgadas topográficas de EE. UU.");
  case 23: return TextoNombrado("DXF_UNIDAD_23", "yardas topográficas de EE. UU.");
  case 24: return TextoNombrado("DXF_UNIDAD_24", "millas topográficas de EE. UU.");
  default: return "";
  }
}

// "Sin importar: 589 referencias de bloque, 2 elipses." for the model-space entities the import
// left out, the most numerous kind first and the others last; empty when it left none. Of a file
// whose reading stopped at an error (`hastaElError`), the count is said to be of what was read.
std::string TextoNoImportadas(const std::array<int32_t, NUM_TIPOS_NO_IMPORTADOS> &cuantas,
                              bool hastaElError) {
  std::vector<int> tipos;
  for (int t = 0; t < NUM_TIPOS_NO_IMPORTADOS; ++t)
    if (cuantas[static_cast<size_t>(t)] > 0) tipos.push_back(t);
  if (tipos.empty()) return {};
  std::stable_sort(tipos.begin(), tipos.end(), [&cuantas](int a, int b) {
    if ((a == NO_IMPORTADA_OTRA) != (b == NO_IMPORTADA_OTRA)) return b == NO_IMPORTADA_OTRA;
    return cuantas[static_cast<size_t>(a)] > cuantas[static_cast<size_t>(b)];
  });
  std::string lista;
  for (int t : tipos) {
    const int32_t n = cuantas[static_cast<size_t>(t)];
    if (!lista.empty()) lista += ", ";
    lista += std::to_string(n) + " " + NombreNoImportada(t, n == 1);
  }
  if (hastaElError)
    return FormateaC(
        TextoNombrado("DXF_NO_IMPORTADAS_HASTA_ERROR", "De lo leído hasta el error, sin importar: %s."),
        lista.c_str());
  return FormateaC(TextoNombrado("DXF_NO_IMPORTADAS", "Sin importar: %s."), lista.c_str());
}

// Where the reading of a damaged file stopped: at the damaged line, with the rest of the file
// unread, or at the end of a file cut short.
std::string TextoLecturaDetenida(const QorveDXF &lector) {
  const auto linea = static_cast<long long>(lector.ObtenLineaError());
  if (lector.ObtenFicheroCortado())
    return FormateaC(
        TextoNombrado("DXF_FICHERO_CORTADO",
                      "La lectura se ha detenido al final del fichero (línea %lld) sin llegar a su "
                      "marca de fin: el fichero puede estar cortado."),
        linea);
  return FormateaC(
      TextoNombrado("DXF_LECTURA_DETENIDA",
                    "La lectura se ha detenido en el error, en la línea %lld: lo que sigue no se ha "
                    "leído."),
      linea);
}

// A measure for the user, with up to two decimals (four under 1), none that is 0.
std::string MedidaLegible(double v) {
  std::string t = FormateaDecimales(v, v >= 1 ? 2 : 4);
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  return t;
}

// What a drawing unit of $INSUNITS measures in metres, 1 to 24; 0 for none or an unknown code.
double MetrosDeUnidadDXF(int32_t unidad) {
  static constexpr double kMetros[] = {0,
                                       0.0254,
                                       0.3048,
                                       1609.344,
                                       0.001,
                                       0.01,
                                       1,
                                       1000,
                                       2.54e-8,
                                       2.54e-5,
                                       0.9144,
                                       1e-10,
                                       1e-9,
                                       1e-6,
                                       0.1,
                                       10,
                                       100,
                                       1e9,
                                       1.495978707e11,
                                       9.4607304725808e15,
                                       3.0856775814913673e16,
                                       1200.0 / 3937,
                                       100.0 / 3937,
                                       3600.0 / 3937,
                                       6336000.0 / 3937};
  return unidad >= 1 && unidad <= 24 ? kMetros[unidad] : 0;
}

// The drawing's unit when it is not metres, with the size it came in with (its coordinates taken
// as metres, `ancho` × `alto`), so that the user knows to scale it; empty for a drawing in metres.
std::string TextoUnidadDibujo(int32_t unidad, double ancho, double alto) {
  if (unidad == 6) return {};
  const double metros = MetrosDeUnidadDXF(unidad);
  if (metros > 0) {
    return FormateaC(
        TextoNombrado("DXF_UNIDAD_DIBUJO",
                      "El dibujo declara sus medidas en %s: han entrado como metros y mide %s × %s m "
                      "(a su tamaño, %s × %s m). Para llevarlo a su tamaño use \"Escalar\" en la "
                      "paleta del plano."),
        NombreUnidadDXF(unidad), MedidaLegible(ancho).c_str(), MedidaLegible(alto).c_str(),
        MedidaLegible(ancho * metros).c_str(), MedidaLegible(alto * metros).c_str());
  }
  return FormateaC(
      TextoNombrado("DXF_SIN_UNIDAD_DIBUJO",
                    "El dibujo no declara la unidad de sus medidas: han entrado como metros y mide "
                    "%s × %s m. Si no está en metros, use \"Escalar\" en la paleta del plano."),
      MedidaLegible(ancho).c_str(), MedidaLegible(alto).c_str());
}

// Width and height of the elements an import brought (those not in `previos`).
std::pair<double, double> TamannoImportado(const Plano *plano, const std::unordered_set<Recinto *> &previos) {
  bool hay = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (Recinto *e : Elementos<Recinto>(plano->recintos)) {
    if (previos.contains(e)) continue;
    for (const Punto p : PuntosDe(e)) {
      if (!hay) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        hay = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return {x1 - x0, y1 - y0};
}

// The plan as it was before the import: the elements and layers it brought taken out again, each
// the very record the import made (whatever its name holds).
void DeshazImportacion(Plano *plano, const std::unordered_set<Recinto *> &previos,
                       const std::unordered_set<CapaDXF *> &capasPrevias) {
  std::vector<Recinto *> nuevos;
  for (Recinto *r : Elementos<Recinto>(plano->recintos))
    if (!previos.contains(r)) nuevos.push_back(r);
  for (Recinto *r : nuevos) {
    if (!ListaBorraElemento(plano->recintos, r)) continue;
    LiberaContenidoRecinto(r);
    LiberaRecinto(r);
  }
  // The layers in one walk (a drawing may bring tens of thousands): after an unlink the cursor
  // already stands on the layer that took the removed one's place.
  Lista *capas = plano->capas;
  void *e = ListaRebobina(capas);
  while (e) {
    if (!capasPrevias.contains(static_cast<CapaDXF *>(e))) {
      const bool eraUltima = ListaObtenPosicion(capas) == ListaObtenNumElementos(capas);
      LiberaCapaDXF(ListaBorraActual(capas));
      e = eraUltima ? nullptr : ListaObtenActual(capas);
    } else {
      e = ListaObtenSiguiente(capas);
    }
  }
}

const char *TextoNadaImportado() { return TextoNombrado("DXF_NADA_IMPORTADO", "No se ha importado nada."); }
} // namespace

const std::string &ObtenCarpetaUltimaImportacionDXF() { return g_carpetaUltimaImportacion; }
void PonCarpetaUltimaImportacionDXF(const std::string &carpeta) { g_carpetaUltimaImportacion = carpeta; }

int32_t ImportaPlanoDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  const std::string inicial =
      g_carpetaUltimaImportacion.empty() ? ObtenCarpetaDocumentos().string() : g_carpetaUltimaImportacion;
  DLGFichero dialogo;
  const char *elegido = dialogo.AbrirConOpciones(inicial.c_str(), TextoCadena(206), TextoCadena(207),
                                                 OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
  if (!elegido) return IMPORTA_DXF_CANCELADA;
  const std::filesystem::path fichero = elegido;
  g_carpetaUltimaImportacion = fichero.parent_path().string();

  Plano *plano = ObtenPlanoActual();
  // The layers and elements the plan had, so that an import refused or bringing nothing leaves the
  // plan as it was.
  std::unordered_set<CapaDXF *> capasPrevias;
  for (CapaDXF *capa : Elementos<CapaDXF>(plano->capas)) capasPrevias.insert(capa);
  std::unordered_set<Recinto *> previos;
  for (Recinto *r : Elementos<Recinto>(plano->recintos)) previos.insert(r);
  int32_t resultado = IMPORTA_DXF_OK;
  {
    QorveDXF lector(fichero, plano);
    if (lector.ObtenEstado() == PARSER_DXF_OK) {
      if (ui.ponCursorEspera) ui.ponCursorEspera(true);
      (void)lector.Procesa(); // the reader's state, asked below, tells how far it got
      if (ui.ponCursorEspera) ui.ponCursorEspera(false);
    }
    const char *titulo = TextoCadena(205);
    // A drawing reaching beyond what a plan file holds would give a plan that cannot be saved and
    // opened again once fitted to it (hidden layers too: they may be shown): it is refused whole.
    if ((lector.ObtenEstado() == PARSER_DXF_OK || lector.ObtenEstado() == PARSER_DXF_FALLO) &&
        !EscalaPlanoLegible(*plano, 1.0)) {
      DeshazImportacion(plano, previos, capasPrevias);
      MuestraCajaMensaje(nullptr, TextoFueraDeLimite(), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_FUERA_DE_LIMITE;
    }
    // What the user is told besides the outcome: where the reading of a damaged file stopped,
    // polylines cut, entities left out (of what was read) and the drawing's unit when it is not
    // metres.
    std::string detalles;
    const auto annade = [&detalles](const std::string &linea) {
      if (!linea.empty()) detalles += "\n\n" + linea;
    };
    const bool dannado = lector.ObtenEstado() == PARSER_DXF_FALLO;
    if (dannado) annade(TextoLecturaDetenida(lector));
    if (lector.ObtenPolilineasCortadas() > 0)
      annade(TextoPolilineasCortadas(lector.ObtenPolilineasCortadas()));
    annade(TextoNoImportadas(lector.ObtenNoImportadas(), dannado));
    if (lector.ObtenElementosImportados() > 0) {
      const auto [ancho, alto] = TamannoImportado(plano, previos);
      annade(TextoUnidadDibujo(lector.ObtenUnidadesDibujo(), ancho, alto));
    }
    switch (lector.ObtenEstado()) {
    case PARSER_DXF_SIN_FICHERO:
      MuestraCajaMensaje(nullptr, TextoCadena(262), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_SIN_FICHERO;
    case PARSER_DXF_NO_ES_DXF:
      MuestraCajaMensaje(nullptr, TextoCadena(208), titulo, MB_OK | MB_ICONEXCLAMATION);
      return IMPORTA_DXF_NO_ES_DXF;
    case PARSER_DXF_FALLO:
      // Damaged before any element: the layers its table made go too, as for a drawing that
      // gives nothing, and the plan stays as it was.
      if (lector.ObtenElementosImportados() == 0) {
        DeshazImportacion(plano, previos, capasPrevias);
        MuestraCajaMensaje(nullptr, std::string(TextoCadena(209)) + "\n\n" + TextoNadaImportado() + detalles,
                           titulo, MB_OK | MB_ICONEXCLAMATION);
        return IMPORTA_DXF_DANNADO;
      }
      MuestraCajaMensaje(nullptr, TextoCadena(209) + detalles, titulo, MB_OK | MB_ICONEXCLAMATION);
      resultado = IMPORTA_DXF_DANNADO;
      break;
    default:
      // A drawing whose geometry all lies in blocks or on paper space gives the plan nothing: what
      // its model space holds (block references, dimensions …) tells the user why.
      if (lector.ObtenElementosImportados() == 0) {
        MuestraCajaMensaje(nullptr, TextoSinElementos() + detalles, titulo, MB_OK | MB_ICONEXCLAMATION);
        DeshazImportacion(plano, previos, capasPrevias);
        return IMPORTA_DXF_SIN_ELEMENTOS;
      }
      MuestraCajaMensaje(nullptr, TextoCadena(210) + detalles, titulo, MB_OK);
      break;
    }
  } // the reader closes the file and drops a polyline it was still building

  if (ui.ponVerPlantillaDXF) ui.ponVerPlantillaDXF(true);
  const int32_t modo = ui.obtenModo ? ui.obtenModo() : 0;
  if (modo == 1) {
    if (ui.activaControlesDXF) ui.activaControlesDXF();
    if (ui.marcaPlantillaDXF) ui.marcaPlantillaDXF();
  } else if (modo == 2) {
    if (ui.activaPlantillaDXFProductos) ui.activaPlantillaDXFProductos();
  }
  if (plano->capas && BuscaCapaDXF(plano->capas, "ORBEL")) ConvierteCapaEnObstaculos(plano, "ORBEL");
  ActualizaPixelesPlano(plano);

  // The plan's content with a margin of 5 % of its width on every side.
  double r[4];
  CalculaExtensionPlano(plano, r);
  const double m = (r[2] - r[0]) * 0.05;
  const double ventana[4] = {r[0] - m, r[1] + m, r[2] + m, r[3] - m};
  if (ui.ajustaVentanaPlano) ui.ajustaVentanaPlano(ventana);
  if (ui.ponVerReticula) ui.ponVerReticula(false);
  return resultado;
}

void MuestraCapasDXF() {
  const FuncionesInterfazDXF &ui = ObtenFuncionesInterfazDXF();
  Plano *plano = ObtenPlanoActual();
  if (ui.muestraDialogoCapasDXF) ui.muestraDialogoCapasDXF(plano);
  if (ListaObtenNumElementos(plano->capas) <= 0 && ui.obtenModo && ui.obtenModo() == 1 &&
      ui.desactivaControlesDXF)
    ui.desactivaControlesDXF();
}
