#include "report/imprime_informe.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/carpetas_configuracion.h"
#include "core/conf_impresora.h"
#include "core/comprobar_valores.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/opciones_informe.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/recuentos_productos.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/version_programa.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogo_impresion.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/trabajo_impresion.h"
#include "report/impresora_usuario.h"
#include "report/informe.h"
#include "report/informe_indice_pagina.h"
#include "report/informe_kemro.h"
#include "rtf/pasos_informe_proyecto.h"
#include "report/form_config_informe_2.h"
#include "planeditor/form_herramientas.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/servicios_interfaz.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

HVentana Propietario(TFormTrabajo *trabajo) { return trabajo; }

void Mensaje(TFormTrabajo *trabajo, int texto, int titulo, uint32_t tipo) {
  (void)MuestraCajaMensaje(Propietario(trabajo), TextoCadena(texto), TextoCadena(titulo), tipo); // OK only
}

// String 108 with the program's version as the caption: the document was not made.
void MensajeDocumentoNoGenerado(TFormTrabajo *trabajo) {
  (void)MuestraCajaMensaje(Propietario(trabajo), TextoCadena(108),
                           FormateaC(TextoCadena(103), VersionPrograma),
                           MB_ICONEXCLAMATION); // OK only
}

bool Palabra(const OpcionesInforme &o, int n) { return o.opcion[n] != 0; }

// Fits the current plan's view into the active plan window and refreshes the plan's pixels.
void AjustaVista(TFormTrabajo *trabajo) {
  if (trabajo && trabajo->ObtenVentanaActiva()) trabajo->ObtenVentanaActiva()->AjustaVistaCliente();
  ActualizaPixelesPlano(ObtenPlanoActual());
}

void ActivaModo(TFormTrabajo *trabajo, int32_t modo) {
  if (!trabajo) return;
  switch (modo) {
  case 1: trabajo->ActivaModoPlano(); break;
  case 2: trabajo->ActivaModoProductos(); break;
  default: trabajo->ActivaModoResultados(); break;
  }
  AjustaVista(trabajo);
}

void RefrescaVista(TFormTrabajo *trabajo) {
  if (trabajo && trabajo->ObtenVentanaActiva()) trabajo->ObtenVentanaActiva()->ActualizaVista();
}

// The print dialog from the printer kept in the user INI; the choice accepted is kept again and
// set on the job. False after a cancel or a failure (331 when the kept printer is gone, which is
// then forgotten).
bool EligeImpresora(TFormTrabajo *trabajo, uint32_t indicadores, TrabajoImpresion &impresion) {
  EleccionImpresora eleccion;
  ConfImpresora guardada;
  if (LeeImpresoraUsuario(guardada)) {
    const ModoDispositivo *modo = guardada.ObtenDevMode();
    const NombresDispositivo *nombres = guardada.ObtenDevNames();
    if (modo && nombres) {
      eleccion.impresora = nombres->dispositivo;
      eleccion.fichero = nombres->salida;
      if (modo->anchoPapel > 0 && modo->largoPapel > 0) {
        eleccion.anchoPapel = modo->anchoPapel;
        eleccion.altoPapel = modo->largoPapel;
      }
      eleccion.apaisado = modo->orientacion == 2;
      eleccion.copias = std::max<int32_t>(modo->copias, 1);
    }
  }
  if (!MuestraDialogoImpresion(Propietario(trabajo), indicadores, eleccion)) {
    if (ObtenErrorDialogoImpresion() == PDERR_PRINTERNOTFOUND) {
      Mensaje(trabajo, 331, 21, MB_ICONEXCLAMATION);
      OlvidaImpresoraUsuario();
    }
    return false;
  }
  GuardaImpresoraUsuario(eleccion); // printing goes on when the choice cannot be kept
  // A file at the chosen name was confirmed replaced in the dialog: the catalogue program's
  // documents named after it may replace theirs too (else they take free names).
  std::error_code ec;
  if (const GestorFichConfig *ini = ObtenIniUsuario())
    (void)ini->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeSustituidoCatalogo,
                            !eleccion.fichero.empty() && std::filesystem::exists(eleccion.fichero, ec)
                                ? eleccion.fichero.c_str()
                                : "");
  impresion.PonPapel(eleccion.anchoPapel, eleccion.altoPapel, eleccion.apaisado);
  if (!eleccion.fichero.empty())
    impresion.PonFicheroSalida(eleccion.fichero);
  else
    impresion.PonImpresora(eleccion.impresora);
  return true;
}

// StartDoc with the process's current folder kept; 108 when it fails.
bool AbreDocumento(TFormTrabajo *trabajo, TrabajoImpresion &impresion, const std::string &nombre) {
  std::error_code ec;
  const std::filesystem::path carpeta = std::filesystem::current_path(ec);
  const bool abierto = impresion.IniciaDocumento(nombre);
  if (!ec) std::filesystem::current_path(carpeta, ec);
  if (!abierto) MensajeDocumentoNoGenerado(trabajo);
  return abierto;
}

bool CatalogoActualDisponible() {
  return EsCatalogoNuevo(ObtenNombreCatalogoTrabajo()) && EsCatalogoDisponible();
}

// The state the project report gives back at its end: the display mode and measuring plane from
// the results window.
EstadoAreaTrabajo GuardaEstadoAreaTrabajo(const TFormTrabajo *trabajo) {
  EstadoAreaTrabajo estado = LeeEstadoAreaTrabajo(trabajo ? trabajo->ObtenModo() : 1);
  if (estado.modo != 3) return estado;
  estado.modoResultados = ObtenModoResultados();
  estado.alturaResultados = static_cast<int32_t>(ObtenAlturaResultados());
  return estado;
}

void RestauraAreaTrabajo(TFormTrabajo *trabajo, const EstadoAreaTrabajo &estado) {
  if (CambiaPlanoActual(estado.fichero.empty() ? nullptr : estado.fichero.c_str()) == 0) {
    ActivaModo(trabajo, estado.modo);
    if (estado.modo == 3) {
      PonAlturaResultados(static_cast<uint32_t>(estado.alturaResultados));
      RestauraCeldaRejillas(estado);
      // The calculation shows its own messages; the user's view is back either way.
      if (estado.rejillasValidas && !SonRejillasValidas()) CalculaPlanoInforme();
      PonModoDesdePaletaResultados(estado.modoResultados);
    }
    if (trabajo && trabajo->ObtenPaletaActiva()) trabajo->ObtenPaletaActiva()->Actualiza();
  } else {
    // An empty new plan: the user's plan could not be read back.
    (void)CambiaPlanoActual(nullptr); // a new plan in memory needs no file
    ActivaModo(trabajo, 1);
  }
}

} // namespace

std::string NombreDocumentoInforme(const char *nombre) {
  std::string r = std::string(TextoCadena(91)) + (nombre ? nombre : "");
  if (r.size() > 31) {
    r.resize(31);
    // Not a character cut in two at the end: the last one's lead byte tells its length.
    size_t inicio = r.size();
    while (inicio > 0 && (static_cast<unsigned char>(r[inicio - 1]) & 0xC0) == 0x80) --inicio;
    if (inicio > 0) {
      const unsigned char lead = static_cast<unsigned char>(r[inicio - 1]);
      const size_t largo = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (r.size() - (inicio - 1) < largo) r.resize(inicio - 1);
    }
  }
  return r;
}

void ImprimeCortes(Informe &) { EmiteAviso(); }
void ImprimeApartadoReservado(Informe &) { EmiteAviso(); }

int ImprimePresupuestoCatalogo(Informe &informe) {
  const int32_t rotulos = ModuloDatosOLEDB ? ModuloDatosOLEDB->CuentaRotulosGenericos() : 0;
  const Proyecto *proyecto = ObtenProyecto();
  const int32_t pagina = informe.ObtenNumPagina();
  informe.AvanzaNumPagina();
  const int r = EnviaImprimePresupuesto(pagina, proyecto ? proyecto->precioRotuloGenerico : 0.0, rotulos,
                                        proyecto ? proyecto->nombre.c_str() : "");
  return r == 0 || r == ENVIO_CATALOGO_DOCUMENTO_NO_CREADO ? r : -1;
}

namespace {
// The catalogue program's document beside the PDF file the report was printed to (the print
// choice it reads too): the annex of data sheets or the budget; empty when it went to a printer.
std::filesystem::path DocumentoJuntoAlInforme(bool presupuesto) {
  ConfImpresora guardada;
  if (!LeeImpresoraUsuario(guardada)) return {};
  const NombresDispositivo *n = guardada.ObtenDevNames();
  return n && !n->salida.empty() ? RutaDocumentoCatalogo(n->salida, presupuesto, ".pdf") : std::filesystem::path();
}

// A document the catalogue program put under a free name beside the report: where it went.
void AvisaNombreLibre(TFormTrabajo *trabajo, const CarpetaDocumentoCatalogo &carpeta, bool presupuesto) {
  const std::string texto = TextoNombreLibreCatalogo(carpeta, presupuesto);
  if (!texto.empty())
    (void)MuestraCajaMensaje(Propietario(trabajo), texto, TextoCadena(110), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}
} // namespace

void ImprimeFichasTecnicas(TFormTrabajo *trabajo) {
  const CarpetaDocumentoCatalogo fichas(DocumentoJuntoAlInforme(false));
  const int resultado = EnviaImprimeFichasTecnicas();
  if (resultado == 0) {
    AvisaNombreLibre(trabajo, fichas, false);
    return;
  }
  // The sheets the catalogue program could not make whole: which file, and why.
  (void)MuestraCajaMensaje(Propietario(trabajo),
                           TextoFalloDocumentoCatalogo(TextoCadena(146), resultado, fichas.Documento()),
                           TextoCadena(110), MB_TOPMOST); // OK only
}

namespace {
int ImprimeApartadosPlanoCon(TFormTrabajo *trabajo, Informe &informe, const char *ficheroPlano,
                             const OpcionesInforme &o) {
  Plano *actual = ObtenPlanoActual();
  if (!ficheroPlano || !actual || !IgualSinMayusculas(actual->nombreFichero, ficheroPlano)) {
    if (CambiaPlanoActual(ficheroPlano) != 0) {
      Mensaje(trabajo, 86, 21, MB_ICONEXCLAMATION);
      return -1;
    }
    // The grids follow the plan that became current (heights, extent, cell size); the point
    // objects' illuminance it also computes is the calculation's own business.
    (void)PreparaCalculoPlano();
  }
  Plano *plano = ObtenPlanoActual();
  if (trabajo && trabajo->ObtenHerramientas()) trabajo->ObtenHerramientas()->SeleccionaPestanaPlano();
  AjustaVista(trabajo);
  if (ObtenNumRecintosPlano() == 0 || !ModuloDatosOLEDB ||
      ModuloDatosOLEDB->CuentaUnidadesPlano(plano->identificador) == 0)
    return 0;

  ActivaModo(trabajo, 3);
  // The calculation shows its own progress and messages; its outcome is read from the grids.
  CalculaPlanoInforme();
  if (!SonRejillasValidas()) return -1;
  AjustaVista(trabajo);

  if (!ObtenListaResultados()) CreaListaResultados();
  // A plan missing from the summaries is no reason to stop the document.
  (void)AnadeResultadosPlano(plano);
  if (!Palabra(o, 2)) return 0;

  const char *nombre = plano->nombre.c_str();
  InformeIndice &indice = informe.Indice();
  informe.Apartados().ConstruyeApartados(plano);
  if (informe.Apartados().ObtenNumApartados() > 0) informe.ImprimeInformacionPlano();
  if (Palabra(o, 17) && Palabra(o, 8)) {
    ActivaModo(trabajo, 2);
    informe.ImprimePlanoSituacion();
  }
  const bool dosAlturas = ObtenNumAlturasCalculo() == 2;
  if (Palabra(o, 24) && Palabra(o, 18) && (Palabra(o, 3) || Palabra(o, 4))) {
    ActivaModo(trabajo, 3);
    PonModoDesdePaletaResultados(0); // the results window with its shading
    (void)indice.AnnadeEntrada(nombre, TextoCadena(1503), informe.ObtenNumPagina()); // always 0
    informe.ImprimeTramasIsolux(1, Palabra(o, 3), Palabra(o, 4));
    if (dosAlturas) informe.ImprimeTramasIsolux(2, Palabra(o, 3), Palabra(o, 4));
  }
  const bool objetivoAntipanico = TieneObjetivoAntipanico(plano->objetivo);
  if (Palabra(o, 24) && Palabra(o, 18) && Palabra(o, 15) && dosAlturas && objetivoAntipanico) {
    if (!Palabra(o, 3) && !Palabra(o, 4) && !EsConfiguracionKemro())
      (void)indice.AnnadeEntrada(nombre, TextoCadena(1503), informe.ObtenNumPagina()); // always 0
    informe.ImprimeVolumenAntipanico();
  }
  if (Palabra(o, 24) && Palabra(o, 19) && Palabra(o, 5) &&
      CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) > 0) {
    ActivaModo(trabajo, 3);
    PonModoDesdePaletaResultados(3); // the results window with the routes
    (void)indice.AnnadeEntrada(nombre, TextoCadena(1782), informe.ObtenNumPagina()); // always 0
    informe.ImprimeRecorridos(1);
  }
  if (Palabra(o, 24) && Palabra(o, 18) && Palabra(o, 6)) {
    ActivaModo(trabajo, 3);
    ImprimeCortes(informe);
  }
  if (Palabra(o, 24) && Palabra(o, 18) && Palabra(o, 9)) ImprimeApartadoReservado(informe);
  if (Palabra(o, 24) && Palabra(o, 19) && Palabra(o, 16) &&
      ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    ActivaModo(trabajo, 3);
    PonModoDesdePaletaResultados(0); // the results window with its shading
    (void)indice.AnnadeEntrada(nombre, TextoCadena(1783), informe.ObtenNumPagina()); // always 0
    informe.ImprimePuntosSeguridad();
  }
  if (ObtenGestorSennalizacion().HaySennalizacion() && plano->objetivoSennalizacion && Palabra(o, 24)) {
    ActivaModo(trabajo, 3);
    const struct {
      const char *ambito;
      int palabra;
      int titulo;
    } categorias[] = {{"EVAC", 25, 1505}, {"FIRE", 29, 1506}, {"INFOR", 33, 1507}};
    for (const auto &c : categorias) {
      if (!InformaCategoriaSennalizacion(plano, o, c.palabra, c.ambito)) continue;
      (void)indice.AnnadeEntrada(nombre, TextoCadena(c.titulo), informe.ObtenNumPagina()); // always 0
      if (Palabra(o, c.palabra + 1)) informe.ImprimeCoberturaSennalizacion(c.ambito);
      if (Palabra(o, c.palabra + 2)) informe.ImprimeInstalacionSennalizacion(c.ambito);
      if (Palabra(o, c.palabra + 3)) informe.ImprimeRotulosIluminadosExternamente(c.ambito);
    }
  }
  if (Palabra(o, 17) && Palabra(o, 7)) {
    (void)indice.AnnadeEntrada(nombre, TextoCadena(130), informe.ObtenNumPagina()); // always 0
    informe.ImprimeProductosPlano();
  }
  informe.Apartados().Vacia();
  return 0;
}
} // namespace

int ImprimeApartadosPlano(TFormTrabajo *trabajo, Informe &informe, const char *ficheroPlano) {
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  return ImprimeApartadosPlanoCon(trabajo, informe, ficheroPlano, o);
}

namespace {
// The closing entries of the data sheets the catalogue program prints apart: the annex, without
// plan and without page.
void AnnadeEntradasFichas(Informe &informe) {
  (void)informe.Indice().AnnadeEntrada(nullptr, TextoCadena(1508), -1); // always 0
  (void)informe.Indice().AnnadeEntrada(nullptr, TextoCadena(1509), -1);
}

// Index (word 37) and last page, then EndDoc; false when the document could not be delivered.
bool CierraDocumento(Informe &informe, const OpcionesInforme &o) {
  if (Palabra(o, 37)) ImprimeIndice(informe);
  informe.ImprimeUltimaPagina();
  return informe.Trabajo().TerminaDocumento();
}
} // namespace

namespace {
int ImprimeInformeProyectoSinProteger(TFormTrabajo *trabajo) {
  // 1. The current plan saved.
  if (GuardaPlanoActual() != 0) {
    (void)MuestraCajaMensaje(Propietario(trabajo), TextoFalloGuardaPlanoActual(), TextoCadena(8),
                             MB_ICONEXCLAMATION); // OK only
    return INFORME_ERROR;
  }
  if (Plano *p = ObtenPlanoActual()) p->modificado = 0;
  if (Proyecto *p = ObtenProyecto()) p->modificado = 1;

  // 2. The options.
  PonInformeRTF(0);
  {
    TFormConfigInforme_2 dialogo(0, trabajo);
    dialogo.MuestraOpciones();
    if (dialogo.Ejecuta() == mrCancel) return INFORME_CANCELADO;
  }
  OpcionesInforme o;
  CargaOpcionesInforme(&o);
  // The data sheets the user asked for (offered when the catalogue was available): asked of the
  // catalogue program whatever becomes of it meanwhile, so that a failure is said.
  const bool fichasPedidas = Palabra(o, 12) && EsCatalogoDisponible();

  // 3. The printer and the report.
  TrabajoImpresion impresion;
  if (!EligeImpresora(trabajo, PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION, impresion)) {
    RefrescaVista(trabajo);
    return INFORME_CANCELADO;
  }
  const Proyecto *proyecto = ObtenProyecto();
  const std::string nombreDocumento = NombreDocumentoInforme(proyecto ? proyecto->nombre.c_str() : "");
  std::unique_ptr<Informe> informe = CreaInforme(impresion);

  // 4, 5. The catalogue link, and whether the report itself makes a document.
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  const bool catalogoPresupuesto = CatalogoActualDisponible() && ObtenVersionProgramaCatalogo() > 7.03;
  const bool presupuestoCatalogo = Palabra(o, 11) && Palabra(o, 43) && catalogoPresupuesto;
  bool documento =
      Palabra(o, 0) ||
      (Palabra(o, 1) && (Palabra(o, 38) || Palabra(o, 39) || Palabra(o, 22) || Palabra(o, 23))) ||
      Palabra(o, 2) || (Palabra(o, 40) && (Palabra(o, 41) || Palabra(o, 42))) || Palabra(o, 37) ||
      (Palabra(o, 11) && !presupuestoCatalogo);
  bool presupuestoPreparado = presupuestoCatalogo;
  // Minimised: the budget needs the program, not its window over the report.
  if (presupuestoCatalogo && !PonEnMarchaCatalogoTrabajo()) {
    documento = true;
    presupuestoPreparado = false;
  }

  // 6. The state to restore.
  const EstadoAreaTrabajo estado = GuardaEstadoAreaTrabajo(trabajo);

  // 7. References of other catalogues.
  if (HayReferenciasDeOtroCatalogo(ObtenNombreCatalogoTrabajo()) &&
      (Palabra(o, 11) || (Palabra(o, 2) && Palabra(o, 17) && Palabra(o, 7)))) {
    const int r = MuestraCajaMensaje(Propietario(trabajo), TextoCadena(447), TextoCadena(22), MB_YESNOCANCEL);
    if (r == IDCANCEL) return INFORME_CANCELADO;
    if (r == IDYES && !ActualizaReferenciasAntesDelDocumento(Propietario(trabajo))) return INFORME_ERROR;
  }

  // 8. The document.
  if (documento && !AbreDocumento(trabajo, impresion, nombreDocumento)) {
    RefrescaVista(trabajo);
    return INFORME_ERROR;
  }
  if (documento) MuestraPaginaPlanosPrincipal();

  bool error = false;
  bool fallo = false; // a failure of the document itself: 108
  try {
    if (documento && Palabra(o, 0)) informe->ImprimeDatosProyecto();
    if (documento && Palabra(o, 1)) informe->ImprimeInformacionAdicional();
    if (Palabra(o, 2) || Palabra(o, 40)) {
      for (const std::string &fichero : FicherosPlanosProyecto())
        if (ImprimeApartadosPlano(trabajo, *informe, fichero.c_str()) != 0) {
          error = true;
          break;
        }
    }
    if (!error && documento && Palabra(o, 40) && ListaObtenNumElementos(ObtenListaResultados()) > 0) {
      if (Palabra(o, 41)) informe->ImprimeResumenIluminacion();
      if (Palabra(o, 42) && ObtenGestorSennalizacion().HaySennalizacion())
        informe->ImprimeResumenSennalizacion();
    }
    // The closing pages: the project's product list (or the index entry of the budget the
    // catalogue program prints after the document), then the annex of data sheets it prints apart.
    if (!error && documento) {
      if (Palabra(o, 11)) {
        if (presupuestoPreparado)
          (void)informe->Indice().AnnadeEntrada(nullptr, TextoCadena(129),
                                                informe->ObtenNumPagina()); // always 0
        else
          informe->ImprimeProductosProyecto();
      }
      if (Palabra(o, 12) && CatalogoActualDisponible()) AnnadeEntradasFichas(*informe);
      if (!CierraDocumento(*informe, o)) fallo = true;
    }
  } catch (const std::exception &) {
    fallo = true;
  }
  if (documento && (error || fallo)) impresion.AbortaDocumento();
  RestauraAreaTrabajo(trabajo, estado);
  if (fallo) MensajeDocumentoNoGenerado(trabajo);

  if (Palabra(o, 11) && presupuestoPreparado) {
    const CarpetaDocumentoCatalogo documentoPresupuesto(DocumentoJuntoAlInforme(true));
    const int presupuesto = ImprimePresupuestoCatalogo(*informe);
    if (presupuesto == 0) AvisaNombreLibre(trabajo, documentoPresupuesto, true);
    if (presupuesto != 0)
      (void)MuestraCajaMensaje(Propietario(trabajo),
                               TextoFalloDocumentoCatalogo(FormateaC(TextoCadena(387), ObtenDescripcionCatalogo()),
                                                           presupuesto, documentoPresupuesto.Documento()),
                               TextoCadena(110), MB_TOPMOST);
  }
  if (!error && !fallo && fichasPedidas) ImprimeFichasTecnicas(trabajo);

  DestruyeListaResultados();
  informe.reset();
  RefrescaVista(trabajo);
  return error || fallo ? INFORME_ERROR : INFORME_HECHO;
}

int ImprimeInformePlanoSinProteger(TFormTrabajo *trabajo, Plano *plano) {
  PonInformeRTF(0);
  {
    TFormConfigInforme_2 dialogo(1, trabajo);
    dialogo.MuestraOpciones();
    if (dialogo.Ejecuta() == mrCancel) return INFORME_CANCELADO;
  }
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  o.opcion[2] = 1;

  TrabajoImpresion impresion;
  if (!EligeImpresora(trabajo, PD_RETURNDC | PD_NOPAGENUMS, impresion)) {
    RefrescaVista(trabajo);
    return INFORME_CANCELADO;
  }
  const std::string nombreDocumento = NombreDocumentoInforme(plano ? plano->nombre.c_str() : "");
  std::unique_ptr<Informe> informe = CreaInforme(impresion);
  if (!AbreDocumento(trabajo, impresion, nombreDocumento)) {
    RefrescaVista(trabajo);
    return INFORME_ERROR;
  }
  bool error = false, fallo = false;
  try {
    if (Palabra(o, 0)) informe->ImprimeDatosProyecto();
    if (Palabra(o, 1)) informe->ImprimeInformacionAdicional();
    if (plano) {
      for (const std::string &fichero : FicherosPlanosProyecto()) {
        if (!IgualSinMayusculas(fichero, plano->nombreFichero)) continue;
        // Word 2 is on for this report only; the stored options stay as they are.
        error = ImprimeApartadosPlanoCon(trabajo, *informe, fichero.c_str(), o) != 0;
        break;
      }
    }
    if (!error && !CierraDocumento(*informe, o)) fallo = true;
  } catch (const std::exception &) {
    fallo = true;
  }
  if (error || fallo) impresion.AbortaDocumento();
  if (fallo) MensajeDocumentoNoGenerado(trabajo);
  DestruyeListaResultados();
  informe.reset();
  RefrescaVista(trabajo);
  return error || fallo ? INFORME_ERROR : INFORME_HECHO;
}

// A failure outside the pages (the catalogue link, the project database, the options file): the
// print job's end aborts a document still open, the report is gone; the user is told.
template <typename F>
int ProtegeInforme(TFormTrabajo *trabajo, F &&imprime) {
  try {
    return imprime();
  } catch (const std::exception &) {
    MensajeDocumentoNoGenerado(trabajo);
    DestruyeListaResultados();
    RefrescaVista(trabajo);
    return INFORME_ERROR;
  }
}
} // namespace

int ImprimeInformeProyecto(TFormTrabajo *trabajo) {
  // The report saves the current plan before its options: a cancel leaves the marks as they were.
  const MarcasModificado marcas;
  const int r = ProtegeInforme(trabajo, [trabajo] { return ImprimeInformeProyectoSinProteger(trabajo); });
  if (r == INFORME_CANCELADO) marcas.Restaura();
  return r;
}

int ImprimeInformePlano(TFormTrabajo *trabajo, Plano *plano) {
  return ProtegeInforme(trabajo, [trabajo, plano] { return ImprimeInformePlanoSinProteger(trabajo, plano); });
}
