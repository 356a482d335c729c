// The commands of the products window besides its tools: the plan's extents with its products and
// runs, the substitution of one catalogue reference by another (in the current plan, in every plan
// of the project with its progress, and for a reference that gives no light), the start of an
// export of products and runs, the connected flag of a centrally supplied luminaire, the coverage
// display's reaction to the palette, and the orientation and measuring plane of point objects.
//
// A substitution in every plan loads each plan that uses the reference in turn and ends on the
// plan the user had: a plan that was never written to a file is kept aside in memory meanwhile,
// since there is no file to read it back from. Metres, radians.
#include "planeditor/form_ven_productos.h"

#include "calculation/contribucion_luminaria.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/caras_rotulo.h"
#include "core/textos.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/primitivas_plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recuentos_productos.h"
#include "core/redondeo.h"
#include "core/referencias_producto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/enlace_catalogo.h"
#include "database/exportador_prod.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "database/operaciones_otra_base.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/progreso_operacion.h"
#include "platform/texto_sin_caso.h"
#include "products_ui/ref_ubicacion.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

bool TieneTexto(const char *t) { return t && t[0]; }

// Whether the product carries the reference: by code when one is given; without a code, a product
// without code whose name is the given one. Letter case ignored.
bool LlevaReferencia(const ProductoColocado *p, const char *codigo, const char *nombre) {
  if (TieneTexto(codigo)) return p->codigoReferencia && ComparaSinCaso(*p->codigoReferencia, codigo) == 0;
  if (p->codigoReferencia && !p->codigoReferencia->empty()) return false;
  return nombre && p->referencia && ComparaSinCaso(*p->referencia, nombre) == 0;
}

// Merges the extents b into a ({left, top, right, bottom}, y up).
void Une(double a[4], const double b[4]) {
  a[0] = std::min(a[0], b[0]);
  a[1] = std::max(a[1], b[1]);
  a[2] = std::max(a[2], b[2]);
  a[3] = std::min(a[3], b[3]);
}

// The file of the project's plan with that identifier; empty when the project has none.
std::string FicheroPlanoProyecto(const char *identificador) {
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto || !identificador) return std::string();
  const int32_t n = ListaObtenNumElementos(proyecto->planos);
  for (int32_t i = 1; i <= n; ++i) {
    void *e = ListaObtenElemento(proyecto->planos, i);
    if (!e || ComparaSinCaso(IdentificadorEntradaPlano(e), identificador) != 0) continue;
    return EsCabeceraPlano(e) ? static_cast<CabeceraPlano *>(e)->nombreFichero
                              : static_cast<Plano *>(e)->nombreFichero;
  }
  return std::string();
}

} // namespace

// ---------------------------------------------------------------- extents

void TFormVenProductos::ObtenLimitesPlano(double rectangulo[4]) {
  TFormVenEdicion::ObtenLimitesPlano(rectangulo);
  const Plano *plano = ObtenPlanoActual();
  if (ListaObtenNumElementos(plano->productos) > 0) {
    double productos[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    CalculaLimitesProductosPlano(productos);
    Une(rectangulo, productos);
  }
  if (CuentaTramosProductoPlano(plano->identificador) > 0) {
    double tramos[4] = {rectangulo[0], rectangulo[1], rectangulo[2], rectangulo[3]};
    ObtenLimitesTramosProductoPlano(plano->identificador, tramos);
    Une(rectangulo, tramos);
  }
}

// ---------------------------------------------------------------- reference substitution

int32_t TFormVenProductos::SustituyeReferenciaPlano(const char *codViejo, const char *nomViejo,
                                                    const char *nomNuevo, const char *codNuevo) {
  Plano *plano = ObtenPlanoActual();
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    (void)MuestraCajaMensaje(this, TextoFalloGuardaPlanoActual(), TextoCadena(8),
                             MB_OK | MB_ICONEXCLAMATION); // OK only
    return SUSTITUYE_FALLO;
  }
  plano->modificado = 0;
  ObtenProyecto()->modificado = 1;
  EnviaCierraBaseExportacion();
  int32_t resultado = SUSTITUYE_OK;
  for (ProductoColocado *p : Elementos<ProductoColocado>(plano->productos)) {
    if (!LlevaReferencia(p, codViejo, nomViejo)) continue;
    // A refused product shows its own message; the others are still changed.
    if (CambiaReferenciaProducto(p, codNuevo, nomNuevo) != CAMBIA_REFERENCIA_OK) resultado = SUSTITUYE_FALLO;
  }
  Lista *tramos = ObtenTramosProductoPlanoReferencia(plano->identificador, codViejo, nomViejo);
  if (!tramos) resultado = SUSTITUYE_FALLO;
  if (resultado == SUSTITUYE_OK && ListaObtenNumElementos(tramos) > 0 &&
      (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaReferenciaTramos(tramos, codNuevo, nomNuevo, -1) != 0))
    resultado = SUSTITUYE_FALLO;
  if (resultado == SUSTITUYE_OK) {
    if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
      (void)MuestraCajaMensaje(this, TextoFalloGuardaPlanoActual(), TextoCadena(8),
                               MB_OK | MB_ICONEXCLAMATION); // OK only
      // The products in memory are about to be replaced by the file's.
      VaciaSeleccion();
      (void)RecargaPlanoActual(); // a failed read leaves the plan as it is; the failure is reported
      resultado = SUSTITUYE_FALLO;
    } else {
      plano->modificado = 0;
      ObtenProyecto()->modificado = 1;
    }
  }
  EnviaReleeCatalogo();
  ListaDestruye(tramos);
  Invalida();
  return resultado;
}

int32_t TFormVenProductos::SustituyeReferenciaTodosPlanos(const char *codViejo, const char *nomViejo,
                                                          const char *nomNuevo, const char *codNuevo) {
  // Plans are about to be read over the current one: nothing may stay borrowed from its lists.
  VuelveAReposo();
  Plano *plano = ObtenPlanoActual();
  if (GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
    (void)MuestraCajaMensaje(this, TextoFalloGuardaPlanoActual(), TextoCadena(8),
                             MB_OK | MB_ICONEXCLAMATION); // OK only
    return SUSTITUYE_FALLO;
  }
  plano->modificado = 0;
  ObtenProyecto()->modificado = 1;
  if (!EsReferenciaLuminosa(codViejo, nomViejo))
    return SustituyeReferenciaNoLuminosa(codViejo, nomViejo, nomNuevo, codNuevo);

  int32_t resultado = SUSTITUYE_OK;
  // A plan never written to a file cannot be read back: it is changed here and kept aside while
  // the other plans are loaded, then put back as it was.
  const bool sinFichero = !plano->cargado || plano->nombreFichero.empty();
  const std::string fichero = sinFichero ? std::string() : plano->nombreFichero;
  std::string idApartado;
  Plano apartado;
  bool hayApartado = false;
  if (sinFichero) {
    if (SustituyeReferenciaPlano(codViejo, nomViejo, nomNuevo, codNuevo) != SUSTITUYE_OK)
      resultado = SUSTITUYE_FALLO;
    idApartado = plano->identificador;
    apartado = *plano;
    *plano = Plano{};
    (void)IniciaPlano(ObtenProyecto(), plano); // always 0
    hayApartado = true;
  }
  Lista *planos = ModuloDatosOLEDB ? ModuloDatosOLEDB->ObtenPlanosConReferencia(codViejo, nomViejo) : nullptr;
  const int32_t n = ListaObtenNumElementos(planos);
  PonRecalculoAlCargarPlano(0);
  bool progresoMostrado = false;
  for (int32_t i = 1; i <= n; ++i) {
    void *e = ListaObtenElemento(planos, i);
    const char *id = e ? IdentificadorEntradaPlano(e) : nullptr;
    if (!id || (hayApartado && ComparaSinCaso(id, idApartado) == 0)) continue;
    const std::string ficheroPlano = FicheroPlanoProyecto(id);
    if (ficheroPlano.empty()) continue;
    if (CambiaPlanoActual(ficheroPlano.c_str()) != CAMBIA_PLANO_OK) {
      resultado = SUSTITUYE_FALLO;
      continue;
    }
    const std::string texto = FormateaC(TextoCadena(1261), ObtenPlanoActual()->nombre.c_str());
    if (!progresoMostrado) {
      MuestraProgresoOperacion(n, texto);
      progresoMostrado = true;
    } else {
      PonTextoProgresoOperacion(texto);
    }
    AvanzaProgresoOperacion();
    if (SustituyeReferenciaPlano(codViejo, nomViejo, nomNuevo, codNuevo) != SUSTITUYE_OK)
      resultado = SUSTITUYE_FALLO;
  }
  PonRecalculoAlCargarPlano(1);
  DesactivaAvisoFotometrias();
  if (hayApartado) {
    LiberaContenidoPlano(ObtenPlanoActual());
    *ObtenPlanoActual() = apartado;
    apartado = Plano{};
    if (const auto &prepara = ObtenServiciosGestorProyectos().preparaCalculoPlano) prepara();
  } else if (CambiaPlanoActual(fichero.c_str()) != CAMBIA_PLANO_OK) {
    (void)MuestraCajaMensaje(this, TextoCadena(86), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    resultado = SUSTITUYE_FALLO;
  }
  ActivaAvisoFotometrias();
  ListaDestruye(planos);
  CierraProgresoOperacion();
  ActualizaVista();
  Invalida();
  return resultado;
}

int32_t TFormVenProductos::SustituyeReferenciaNoLuminosa(const char *codViejo, const char *nomViejo,
                                                         const char *nomNuevo, const char *codNuevo) {
  const std::string base = (std::filesystem::path(ObtenDirTemporal()) / "proyecto.mdb").string();
  const int n = LeeUtilizadosReferenciaBase(base.c_str(), nomViejo, codViejo);
  int32_t resultado = SUSTITUYE_OK;
  // An unreadable count moves nothing: a negative one would move units the wrong way.
  if (n < 0 || !ModuloDatosOLEDB)
    resultado = SUSTITUYE_FALLO;
  else if (ModuloDatosOLEDB->ModificaNoUbicados(nomViejo, codViejo, -n) != NO_UBICADOS_OK)
    resultado = SUSTITUYE_FALLO;
  else if (ModuloDatosOLEDB->ModificaNoUbicados(nomNuevo, codNuevo, n) != NO_UBICADOS_OK)
    resultado = SUSTITUYE_FALLO;
  (void)DesconectaBaseDatos(); // always 0
  if (CopiaBaseDatosDesdeDirTrabajo() != 0) resultado = SUSTITUYE_FALLO;
  if (ConectaBaseDatosActual() != 0) resultado = SUSTITUYE_FALLO;
  EnviaReleeCatalogo();
  if (resultado != SUSTITUYE_OK) return resultado;

  Proyecto *proyecto = ObtenProyecto();
  const int32_t tipo = ObtenTipoReferencia(codNuevo, nomNuevo);
  int32_t cambiados = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(proyecto->productos)) {
    if (cambiados >= n) break;
    if (!LlevaReferencia(p, codViejo, nomViejo)) continue;
    p->codigoReferencia = codNuevo ? std::optional<std::string>(codNuevo) : std::nullopt;
    p->referencia = nomNuevo ? std::optional<std::string>(nomNuevo) : std::nullopt;
    if (tipo >= 0) p->tipo = static_cast<uint16_t>(tipo);
    ++cambiados;
  }
  proyecto->modificado = 1;
  return resultado;
}

// ---------------------------------------------------------------- export, supply, coverage

void TFormVenProductos::IniciaExportacionProductos() {
  // The check shows its own message; the export goes on whatever it finds.
  (void)CompruebaRotulosProductos(seleccion_);
  delete ExportadorActual;
  ExportadorActual = new ExportadorProd(ObtenPlanoActual(), seleccion_, ObtenSeleccionTramosProducto());
  estado_ = EstadoVenProductos::ExportacionReferencia;
  RefrescaPaleta();
  MuestraPrompt(ObtenTextoEstado());
}

void TFormVenProductos::CambiaCentralizadaProductoActual() {
  if (!actual_ || (actual_->tipo & 0xFF) != 5) return;
  actual_->centralizada = actual_->centralizada ? 0 : 1;
  if (!ModuloDatosOLEDB || ModuloDatosOLEDB->ActualizaLuminariaColocada(actual_, ObtenPlanoActual()) != 1) {
    actual_->centralizada = actual_->centralizada ? 0 : 1;
    MuestraErrorBaseDatos(TextoCadena(21), false);
    return;
  }
  copiaActual_.centralizada = actual_->centralizada;
  RefUbicacion::PonDesdeProducto(actual_);
  RefrescaIluminacion();
  ObtenPlanoActual()->modificado = 1;
  Invalida();
  repaint();
}

void TFormVenProductos::VerDistanciasCobertura() {
  if (HayProductoActual() && accionesPaleta_.distanciasCobertura) accionesPaleta_.distanciasCobertura();
}

bool TFormVenProductos::EsVisibleCobertura() const {
  return accionesPaleta_.coberturaVisible && accionesPaleta_.coberturaVisible();
}

void TFormVenProductos::MuestraCoberturaProducto(const ProductoColocado *p) {
  if (!p || !EsVisibleCobertura() ||
      !EsReferenciaCalculable(TextoONulo(p->codigoReferencia), TextoONulo(p->referencia)))
    return;
  MuestraDistanciasCobertura(TextoONulo(p->referencia), TextoONulo(p->codigoReferencia),
                             static_cast<uint8_t>(p->carasConRotulo & 0xFF), p->numRotulos, 0.0, p->beta,
                             p->alfa, p->z);
}

void TFormVenProductos::ActualizaDistanciasCobertura(bool activa) {
  ProductoColocado *plantilla = RefUbicacion::ObtenProducto();
  if (!plantilla) return;
  if (estado_ != EstadoVenProductos::Reposo && estado_ != EstadoVenProductos::Colocando &&
      estado_ != EstadoVenProductos::OrientacionEspera)
    return;
  if (activa &&
      EsReferenciaCalculable(TextoONulo(plantilla->codigoReferencia), TextoONulo(plantilla->referencia)))
    MuestraDistanciasCobertura(TextoONulo(plantilla->referencia), TextoONulo(plantilla->codigoReferencia),
                               static_cast<uint8_t>(plantilla->carasConRotulo & 0xFF), plantilla->numRotulos,
                               0.0, plantilla->beta, plantilla->alfa, plantilla->z);
  Invalida();
}

// ---------------------------------------------------------------- point objects

void TFormVenProductos::IniciaOrientacionPunto() {
  if (!ObtenPuntoSeleccionadoUnico()) return;
  estado_ = EstadoVenProductos::OrientacionPuntoEspera;
  MuestraPrompt(ObtenTextoEstado());
  PonCursorGiro(2);
  RefrescaPaleta();
  OcultaPista();
  delete ExportadorActual;
  Invalida();
}

void TFormVenProductos::OrientaPuntoSeleccionado(ContextoDispositivo &dc, int32_t x, bool fino, int32_t y) {
  PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico();
  if (!punto) return;
  const Plano *plano = ObtenPlanoActual();
  DibujaPuntoSeguridadValor(dc, punto, ColorOrientacion, ColorNegro, 0x02FFFF80, ColorRojo, R2_XORPEN);
  const double wx = PasaXPantallaAPlano(plano, x), wy = PasaYPantallaAPlano(plano, y);
  double angulo = 0.0;
  if (!(wx == punto->x && wy == punto->y)) angulo = std::atan2(wy - punto->y, wx - punto->x);
  const double grados = RedondeaMultiplo(angulo * 57.2957795131, fino ? 1.0 : 5.0);
  punto->orientacion = grados * 0.0174532925199379;
  (void)CalculaIluminanciaPunto(punto); // a point that cannot be calculated keeps -1
  DibujaPuntoSeguridadValor(dc, punto, ColorOrientacion, ColorNegro, 0x02FFFF80, ColorRojo, R2_XORPEN);
  MuestraPrompt(ObtenTextoEstado());
  OcultaPista();
  MuestraPista(ObtenTextoEstado());
}

void TFormVenProductos::menuPtoSegHorizontalClick() {
  if (CuentaPuntosSeleccionados() == 1) PonPlanoHorizontalPunto(ObtenPuntoSeleccionadoUnico());
  (void)MarcaPlanoModificado(); // the plan in memory is what counts
}

void TFormVenProductos::menuPtoSegVerticalClick() {
  PuntoSeguridad *punto = ObtenPuntoSeleccionadoUnico();
  if (CuentaPuntosSeleccionados() != 1 || !punto || EsNormalPuntoVertical(punto)) return;
  PonPlanoVerticalPunto(punto);
  IniciaOrientacionPunto();
}
