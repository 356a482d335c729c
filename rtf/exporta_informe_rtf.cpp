#include "rtf/exporta_informe_rtf.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/resultados.h"
#include "core/carpetas_configuracion.h"
#include "core/comprobar_valores.h"
#include "core/gestor_fich_config.h"
#include "core/gestor_proyectos.h"
#include "core/informe_apartados_plano.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/opciones_informe.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/recuentos_productos.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "core/version_programa.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/presupuesto.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/ventanas.h"
#include "rtf/informe_rtf.h"
#include "rtf/pasos_informe_proyecto.h"

namespace {

FuncionesExportaInformeRTF &Tabla() {
  static FuncionesExportaInformeRTF tabla;
  return tabla;
}

bool Palabra(const OpcionesInforme &o, int n) { return o.opcion[n] != 0; }

HVentana Propietario() { return Tabla().ventanaTrabajo ? Tabla().ventanaTrabajo() : nullptr; }

// A box with the OK button only: its answer is always OK.
void Mensaje(const std::string &texto, int titulo, uint32_t tipo) {
  (void)MuestraCajaMensaje(Propietario(), texto, TextoCadena(titulo), tipo);
}

void ActivaModo(int32_t modo) {
  if (Tabla().activaModo) Tabla().activaModo(modo);
}

int32_t ObtenModo() { return Tabla().obtenModo ? Tabla().obtenModo() : 1; }

// The text of a string with the path enclosed as `" path "`: in place of its %s, or of its " … ".
std::string ConRuta(int cadena, const std::string &ruta) {
  std::string texto = TextoCadena(cadena);
  const std::string encerrada = "\" " + ruta + " \"";
  for (const char *marca : {"\" %s \"", " … ", "…"}) {
    const size_t en = texto.find(marca);
    if (en != std::string::npos) return texto.replace(en, std::string(marca).size(), encerrada);
  }
  return texto + encerrada;
}

// The save dialog in the folder of the last RTF document, with the default name; the chosen
// path becomes the last document and its folder the stored RTF folder. Empty: cancelled.
std::string EligeFichero(const std::string &nombre) {
  std::error_code ec;
  const std::filesystem::path carpetaTrabajo = std::filesystem::current_path(ec);
  const std::string carpeta = CarpetaDeRutaRTF(RutaDocumentoRTF());
  const std::string propuesto = nombre + ".rtf";
  DLGFichero dialogo;
  const char *elegido = dialogo.Guardar(carpeta.empty() ? nullptr : carpeta.c_str(), TextoCadena(435),
                                        propuesto.c_str(), TextoCadena(443));
  const std::string ruta = elegido ? elegido : "";
  if (!ec) std::filesystem::current_path(carpetaTrabajo, ec);
  if (ruta.empty()) return ruta;
  PonRutaDocumentoRTF(ruta);
  (void)PonDirectorioRTF(CarpetaDeRutaRTF(ruta).c_str()); // returns the stored copy
  // The catalogue program writes the data sheets beside it (without the key, where it can).
  // A file at that name was confirmed replaced in the dialog: the data sheets named after it may
  // replace theirs too (else they take a free name).
  std::error_code existe;
  if (const GestorFichConfig *ini = ObtenIniUsuario()) {
    (void)ini->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo, ruta.c_str());
    (void)ini->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeSustituidoCatalogo,
                            std::filesystem::exists(ruta, existe) ? ruta.c_str() : "");
  }
  return ruta;
}

// The brand's report on the file; null after message 439 when the file could not be created.
std::unique_ptr<InformeRTF> CreaInforme(const std::string &ruta) {
  std::unique_ptr<InformeRTF> informe = CreaInformeRTF(ruta);
  if (informe->ObtenEstado() == RTF_OK) return informe;
  Mensaje(ConRuta(439, ruta), 335, MB_ICONEXCLAMATION);
  return nullptr;
}

// String 108 with the program's version as the caption: the document was not made.
void MensajeDocumentoNoGenerado() {
  (void)MuestraCajaMensaje(Propietario(), TextoCadena(108), FormateaC(TextoCadena(103), VersionPrograma),
                           MB_ICONEXCLAMATION);
}

// A failure while the document is written (the project database, above all): the report is
// closed and its unfinished file removed, the results list emptied and the user told (108).
template <typename F>
int ProtegeExporta(F &&exporta) {
  try {
    return exporta();
  } catch (const std::exception &) {
    DestruyeListaResultados();
    MensajeDocumentoNoGenerado();
    return EXPORTA_RTF_ERROR;
  }
}

// Removes the file of a document left unfinished by a failure.
void BorraInacabado(std::unique_ptr<InformeRTF> &informe, const std::string &ruta) {
  if (!informe) return; // closed already: finished, and handed on to the catalogue program
  informe.reset();
  std::error_code ec;
  std::filesystem::remove(ruta, ec);
}

void MensajeResultado(int estado, const std::string &ruta) {
  Mensaje(MensajeResultadoRTF(estado, ruta), estado == RTF_OK ? 335 : 21,
          MB_TOPMOST | (estado == RTF_OK ? 0u : static_cast<uint32_t>(MB_ICONEXCLAMATION)));
}

// The work area as the project command found it: the display mode and measuring plane from the
// work area's table.
EstadoAreaTrabajo GuardaEstado() {
  EstadoAreaTrabajo e = LeeEstadoAreaTrabajo(ObtenModo());
  if (e.modo == 3) {
    e.modoResultados = Tabla().obtenModoResultados ? Tabla().obtenModoResultados() : 0;
    e.alturaResultados = Tabla().obtenAlturaResultados ? Tabla().obtenAlturaResultados() : 1;
  }
  return e;
}

void RestauraEstado(const EstadoAreaTrabajo &e) {
  if (CambiaPlanoActual(e.fichero.empty() ? nullptr : e.fichero.c_str()) != 0) {
    (void)CambiaPlanoActual(nullptr); // an empty new plan in memory: cannot fail on a file
    ActivaModo(1);
    return;
  }
  ActivaModo(e.modo);
  if (e.modo != 3) return;
  if (Tabla().ponAlturaResultados) Tabla().ponAlturaResultados(e.alturaResultados);
  RestauraCeldaRejillas(e);
  if (e.rejillasValidas) CalculaPlanoInforme();
  PonModoDesdePaletaResultados(e.modoResultados);
  if (Tabla().actualizaPaleta) Tabla().actualizaPaleta();
}

} // namespace

void PonFuncionesExportaInformeRTF(FuncionesExportaInformeRTF funciones) { Tabla() = std::move(funciones); }
const FuncionesExportaInformeRTF &ObtenFuncionesExportaInformeRTF() { return Tabla(); }

std::string CarpetaDeRutaRTF(const std::string &ruta) {
  const size_t barra = ruta.find_last_of("\\/");
  return barra == std::string::npos ? std::string() : ruta.substr(0, barra);
}

std::string MensajeResultadoRTF(int estado, const std::string &ruta) {
  switch (estado) {
  case RTF_OK: return ConRuta(436, ruta);
  case RTF_SIN_MEMORIA: return ConRuta(437, ruta);
  case RTF_ERROR_LECTURA_IMAGEN: return ConRuta(438, ruta);
  default: return ConRuta(442, ruta);
  }
}

bool HayDocumentoProyectoRTF(const OpcionesInforme &o) {
  return Palabra(o, 0) ||
         (Palabra(o, 1) && (Palabra(o, 38) || Palabra(o, 39) || Palabra(o, 22) || Palabra(o, 23))) ||
         Palabra(o, 2) || (Palabra(o, 40) && (Palabra(o, 41) || Palabra(o, 42))) || Palabra(o, 11);
}

int EscribeApartadosPlanoRTF(InformeRTF &informe, const std::string &ficheroPlano, const OpcionesInforme &o) {
  const Plano *actual = ObtenPlanoActual();
  if (!actual || !IgualSinMayusculas(actual->nombreFichero, ficheroPlano)) {
    if (CambiaPlanoActual(ficheroPlano.c_str()) != 0) {
      Mensaje(TextoCadena(86), 21, MB_ICONEXCLAMATION);
      return APARTADOS_RTF_SIN_PLANO;
    }
    // The grids follow the plan that became current (heights, extent, cell size); the point
    // objects' illuminance it also computes is the calculation's own business.
    (void)PreparaCalculoPlano();
  }
  Plano *plano = ObtenPlanoActual();
  ActivaModo(1);
  if (!plano || ObtenNumRecintosPlano() == 0 || !ModuloDatosOLEDB ||
      ModuloDatosOLEDB->CuentaUnidadesPlano(plano->identificador) == 0)
    return APARTADOS_RTF_HECHO;

  ActivaModo(3);
  PonModoDesdePaletaResultados(0);
  CalculaPlanoInforme();
  if (!SonRejillasValidas()) {
    Mensaje(TextoCadena(444), 335, MB_ICONEXCLAMATION);
    return APARTADOS_RTF_SIN_CALCULO;
  }
  if (!ObtenListaResultados()) CreaListaResultados();
  (void)AnadeResultadosPlano(plano); // a plan missing from the summaries does not stop the document
  if (!Palabra(o, 2)) return APARTADOS_RTF_HECHO;

  InformeApartadosPlano *apartados = informe.ObtenApartados();
  if (apartados) apartados->ConstruyeApartados(plano);
  const char *nombre = plano->nombre.c_str();
  InformeIndice *indice = informe.ObtenIndice();
  const auto EntradaIndice = [&](int cadena) {
    if (indice) (void)indice->AnnadeEntrada(nombre, TextoCadena(cadena), 33); // the index is never printed
  };
  // The chapters' statuses show in the writer's final status.
  if (apartados && apartados->ObtenNumApartados() > 0) (void)informe.EscribeInformacionPlano();
  if (Palabra(o, 17) && Palabra(o, 8)) {
    ActivaModo(2);
    (void)informe.EscribeTituloSituacionLuminarias();
    (void)informe.EscribeTablaLuminarias();
    (void)informe.EscribeTablaTramos();
    (void)informe.EscribeTablaBalizas();
  }
  const bool dosAlturas = ObtenNumAlturasCalculo() == 2;
  if (Palabra(o, 24) && Palabra(o, 18) && (Palabra(o, 3) || Palabra(o, 4))) {
    ActivaModo(3);
    PonModoDesdePaletaResultados(0);
    EntradaIndice(1503);
    (void)informe.EscribeAntipanico(ObtenRejillaCalculo(1), Palabra(o, 3), Palabra(o, 4));
    if (dosAlturas) (void)informe.EscribeAntipanico(ObtenRejillaCalculo(2), Palabra(o, 3), Palabra(o, 4));
  }
  if (Palabra(o, 24) && Palabra(o, 18) && Palabra(o, 15) && dosAlturas &&
      TieneObjetivoAntipanico(ObtenObjetivoPlanoActual())) {
    if (!Palabra(o, 3) && !Palabra(o, 4) && !EsConfiguracionKemro()) EntradaIndice(1503);
    (void)informe.EscribeVolumenAntipanico();
  }
  if (Palabra(o, 24) && Palabra(o, 19) && Palabra(o, 5) &&
      CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO) > 0) {
    ActivaModo(3);
    PonModoDesdePaletaResultados(3);
    (void)informe.EscribeRecorridos(ObtenRejillaCalculo(1));
  }
  if (Palabra(o, 24) && Palabra(o, 19) && Palabra(o, 16) &&
      ListaObtenNumElementos(plano->puntosSeguridad) > 0) {
    ActivaModo(3);
    PonModoDesdePaletaResultados(0);
    (void)informe.EscribePuntosSeguridad();
  }
  if (ObtenGestorSennalizacion().HaySennalizacion() && plano->objetivoSennalizacion && Palabra(o, 24)) {
    ActivaModo(3);
    PonModoDesdePaletaResultados(0);
    const struct {
      const char *ambito;
      int palabra;
    } categorias[] = {{"EVAC", 25}, {"FIRE", 29}, {"INFOR", 33}};
    for (const auto &c : categorias) {
      if (!InformaCategoriaSennalizacion(plano, o, c.palabra, c.ambito)) continue;
      if (Palabra(o, c.palabra + 1)) (void)informe.EscribeCoberturaSennalizacion(plano, c.ambito);
      if (Palabra(o, c.palabra + 2)) (void)informe.EscribeInstalacionSennalizacion(plano, c.ambito);
      if (Palabra(o, c.palabra + 3)) (void)informe.EscribePlanoRotulosExternos(plano, c.ambito);
    }
  }
  if (Palabra(o, 17) && Palabra(o, 7)) (void)informe.EscribeProductosPlano();
  if (apartados) apartados->Vacia();
  return APARTADOS_RTF_HECHO;
}

namespace {

int ExportaPlano(Plano *plano) {
  if (Tabla().muestraOpciones && !Tabla().muestraOpciones(1)) return EXPORTA_RTF_CANCELADO;
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  o.opcion[2] = 1; // the plan's sections, whatever the stored word

  // The plan's entry of the project's plan list, looked up before anything is written.
  std::string entrada;
  bool hayEntrada = false;
  if (plano)
    for (const std::string &fichero : FicherosPlanosProyecto())
      if (IgualSinMayusculas(fichero, plano->nombreFichero)) {
        entrada = fichero;
        hayEntrada = true;
        break;
      }
  if (!hayEntrada) {
    Mensaje(TextoCadena(86), 21, MB_ICONEXCLAMATION);
    return EXPORTA_RTF_ERROR;
  }

  const std::string ruta = EligeFichero(plano->nombre);
  if (ruta.empty()) return EXPORTA_RTF_CANCELADO;
  std::unique_ptr<InformeRTF> informe = CreaInforme(ruta);
  if (!informe) return EXPORTA_RTF_SIN_FICHERO;
  int resultado = EXPORTA_RTF_HECHO;
  try {
    (void)informe->IniciaDocumento(); // a write error shows in the final status
    if (Palabra(o, 0)) (void)informe->EscribePortadaSennalizacion();
    if (Palabra(o, 1)) (void)informe->EscribeInformacionAdicional();
    if (EscribeApartadosPlanoRTF(*informe, entrada, o) != APARTADOS_RTF_HECHO) {
      (void)informe->TerminaDocumento();
      resultado = EXPORTA_RTF_ERROR;
    } else {
      (void)informe->EscribePaginaLogos();
      (void)informe->TerminaDocumento();
      // Closed and on the disk before the user hears it is made.
      MensajeResultado(informe->Cierra(), ruta);
    }
  } catch (...) {
    BorraInacabado(informe, ruta);
    throw;
  }
  informe.reset();
  DestruyeListaResultados();
  return resultado;
}

int ExportaProyecto() {
  if (GuardaPlanoActual() != 0) {
    (void)MuestraCajaMensaje(ObtenVentanaConFoco(), TextoFalloGuardaPlanoActual(), TextoCadena(8),
                             MB_ICONEXCLAMATION);
    return EXPORTA_RTF_ERROR;
  }
  if (Plano *p = ObtenPlanoActual()) p->modificado = 0;
  if (Proyecto *p = ObtenProyecto()) p->modificado = 1;
  if (Tabla().muestraOpciones && !Tabla().muestraOpciones(0)) return EXPORTA_RTF_CANCELADO;
  OpcionesInforme o;
  ObtenOpcionesInforme(&o);
  const EstadoAreaTrabajo estado = GuardaEstado();

  const char *catalogo = ObtenNombreCatalogoTrabajo();
  if (HayReferenciasDeOtroCatalogo(catalogo) &&
      (Palabra(o, 11) || (Palabra(o, 2) && Palabra(o, 17) && Palabra(o, 7)))) {
    const int r = MuestraCajaMensaje(Propietario(), TextoCadena(447), TextoCadena(22), MB_YESNOCANCEL);
    if (r == IDCANCEL) return EXPORTA_RTF_CANCELADO;
    if (r == IDYES && !ActualizaReferenciasAntesDelDocumento(Propietario())) return EXPORTA_RTF_ERROR;
  }

  // Who writes the project's product list: the catalogue program as a broken-down budget when
  // asked for and able to, else the report itself.
  bool listaPropia = true;
  if (Palabra(o, 11) && Palabra(o, 43)) {
    RefrescaEnlaceCatalogo(ObtenIniUsuario());
    const std::string trabajo = ObtenNombreCatalogoTrabajo();
    listaPropia = !(EsCatalogoNuevo(trabajo.c_str()) && EsCatalogoDisponible() &&
                    MayorOIgual(ObtenVersionProgramaCatalogo(), 7.03));
    if (!listaPropia && !ExisteVentanaCatalogo(trabajo.c_str())) {
      // Minimised: the budget needs the program, not its window over the main one.
      if (!PonEnMarchaCatalogoTrabajo())
        listaPropia = true;
      else if ((Palabra(o, 0) || Palabra(o, 1) || Palabra(o, 2)) && Tabla().traeVentanaPrincipal)
        Tabla().traeVentanaPrincipal();
    }
  }

  bool cancelado = false;
  int resultado = EXPORTA_RTF_SIN_DOCUMENTO;
  if (HayDocumentoProyectoRTF(o)) {
    const Proyecto *proyecto = ObtenProyecto();
    const std::string ruta = EligeFichero(proyecto ? proyecto->nombre : std::string());
    if (ruta.empty()) return EXPORTA_RTF_CANCELADO;
    std::unique_ptr<InformeRTF> informe = CreaInforme(ruta);
    resultado = informe ? EXPORTA_RTF_HECHO : EXPORTA_RTF_SIN_FICHERO;
    if (informe) try {
      (void)informe->IniciaDocumento(); // a write error shows in the final status
      if (Palabra(o, 0)) (void)informe->EscribePortadaSennalizacion();
      if (Palabra(o, 1)) (void)informe->EscribeInformacionAdicional();
      if (Tabla().muestraPestanaPlanos) Tabla().muestraPestanaPlanos();
      if (Palabra(o, 2) || Palabra(o, 40)) {
        for (const std::string &fichero : FicherosPlanosProyecto())
          if (EscribeApartadosPlanoRTF(*informe, fichero, o) != APARTADOS_RTF_HECHO) {
            cancelado = true;
            resultado = EXPORTA_RTF_ERROR;
            break;
          }
        RestauraEstado(estado);
      }
      if (Palabra(o, 40) && ListaObtenNumElementos(ObtenListaResultados()) > 0) {
        if (Palabra(o, 41)) (void)informe->EscribeTituloResumen();
        if (Palabra(o, 42) && ObtenGestorSennalizacion().HaySennalizacion())
          (void)informe->EscribeTituloResumenSennalizacion();
      }
      bool muestraResultado = !cancelado;
      if (Palabra(o, 11) && !cancelado && listaPropia) {
        (void)informe->EscribeProductosProyecto();
        (void)informe->EscribePaginaLogos();
        (void)informe->TerminaDocumento();
      } else if (Palabra(o, 11) && !cancelado) {
        // The catalogue program writes the budget; its link appends it and the back cover.
        (void)informe->TerminaDocumento();
        if (informe->Cierra() == RTF_OK) {
          informe.reset(); // the file the catalogue link appends to is closed
          muestraResultado = false;
          if (const int presupuesto = EnviaExportaPresupuesto(2, 1); presupuesto != 0) {
            const char *descripcion = ObtenDescripcionCatalogo();
            Mensaje(TextoFalloDocumentoCatalogo(ConRuta(440, descripcion ? descripcion : ""), presupuesto), 21,
                    MB_ICONEXCLAMATION | MB_TOPMOST);
          }
        }
      } else {
        (void)informe->EscribePaginaLogos();
        (void)informe->TerminaDocumento();
      }
      // Closed and on the disk before the user hears it is made.
      if (muestraResultado && informe) MensajeResultado(informe->Cierra(), ruta);
    } catch (...) {
      BorraInacabado(informe, ruta);
      try {
        RestauraEstado(estado);
      } catch (const std::exception &) { // the user's plan could not be reopened: an empty one
        (void)CambiaPlanoActual(nullptr);
        ActivaModo(1);
      }
      throw;
    }
    DestruyeListaResultados();
  }
  // The data sheets of the products, which the catalogue program writes beside the document: when
  // they were not made, said so, with the file and the reason.
  if (Palabra(o, 12) && !cancelado) {
    // Without a report just chosen, nothing was confirmed replaced: the sheets take a free name.
    if (const GestorFichConfig *ini = ObtenIniUsuario(); ini && !HayDocumentoProyectoRTF(o))
      (void)ini->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeSustituidoCatalogo, "");
    // The sheets go beside the RTF report the catalogue program is told of: a free name taken
    // there is said.
    const GestorFichConfig *ini = ObtenIniUsuario();
    const CarpetaDocumentoCatalogo documento(RutaDocumentoCatalogo(
        ini ? std::filesystem::path(ini->LeeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo, 4096))
            : std::filesystem::path(),
        false, ".rtf"));
    const int fichas = EnviaExportaFichasRTF();
    if (fichas != 0)
      Mensaje(TextoFalloDocumentoCatalogo(TextoNombrado("CATALOGO_FICHAS_RTF_NO_EXPORTADAS",
                                                        "No se pudieron exportar las fichas técnicas a RTF"),
                                          fichas, documento.Documento()),
              110, MB_TOPMOST);
    else if (const std::string libre = TextoNombreLibreCatalogo(documento, false); !libre.empty())
      Mensaje(libre, 110, MB_ICONINFORMATION | MB_TOPMOST);
  }
  return resultado;
}

} // namespace

int ExportaInformePlanoRTF(Plano *plano) {
  return ProtegeExporta([plano] { return ExportaPlano(plano); });
}

int ExportaInformeProyectoRTF() {
  // The export saves the current plan before its options: a cancel leaves the marks as they were.
  const MarcasModificado marcas;
  const int r = ProtegeExporta([] { return ExportaProyecto(); });
  if (r == EXPORTA_RTF_CANCELADO) marcas.Restaura();
  return r;
}
