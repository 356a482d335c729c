// orbel-catalogo: a stand-in for the maker's separate catalogue program, speaking the catalogue
// protocol on the message bus.
//   orbel-catalogo REGISTRO  writes the catalogue's INI section, its name into CATALOGOS and
//                            ULTIMO_CATALOGO_EJECUTADO, copies its photometric files and pictograms
//                            into the user folder, and exits.
//   orbel-catalogo QORVE     shows the catalogue's window (minimised when ORBEL_MINIMIZADO=1),
//                            where the user finds products and adds them to the open project
//                            (written into the exchange database, then "ReleeCatalogo"
//                            broadcast), registers its windows and answers requests until it is
//                            asked to close or its window is closed. A data sheet asked to be
//                            seen shows the product in the window; data sheets and the budget
//                            asked to be printed or exported are made as documentos_catalogo.h
//                            says (where they go). Asked for every reference while the
//                            exchange database holds none of its products, it rewrites the
//                            database and answers "Orbel_BaseActualizada": the project is to
//                            change to this catalogue.
// ORBEL_CATALOGO_NOMBRE (default "EUR_710") and ORBEL_CATALOGO_VERSION (default "7.03") let a test
// install more than one catalogue or an older program, ORBEL_CATALOGO_PRECIOS ("SI" or "NO",
// default "SI") and ORBEL_CATALOGO_DECIMALES (default "2") a catalogue with other prices.
// ORBEL_CATALOGO_DIARIO names a file where every request received is noted, one line each.
// ORBEL_CATALOGO_GUARDAR answers the save dialog of a budget exported on its own with that file
// (the dialog is not shown; what it would have proposed is noted in the log as "Guardar|<path>");
// a budget refused or not written is noted there as "Aviso|<the message shown>".
// ORBEL_CATALOGO_RESPUESTA_HECHO (a whole number, default 1) is the answer to a data-sheet or
// printed-budget request whose document was made: a test plays a catalogue program that answers
// otherwise, as the protocol leaves it free to.
// ORBEL_CATALOGO_PAUSA names a pipe (a FIFO) where every document waits in its middle (its first
// page made, nothing of it under its name yet) until a byte can be read from it, or its writer
// closes it: a test knows the catalogue is at work there when its opening for writing succeeds,
// and stops it, ends it, or keeps it busy as long as it likes. ORBEL_CATALOGO_PAUSA_VENTANA names
// such a pipe where the program waits as it starts, before its windows are on the bus: a test
// plays a catalogue program slow to show its window, or stops it before it shows it.
// ORBEL_CATALOGO_PAUSA_FIN names such a pipe where the program waits once its window is closed and
// its windows are off the bus, before it ends: a test plays a catalogue program that runs on
// without a window after it had one.
// ORBEL_CATALOGO_SIN_ENLACES=1 writes the documents as on a file system without hard links or
// unnamed files (a FAT stick).
// ORBEL_CATALOGO_PRODUCTOS names a products file (the layout of
// DATOS/CATALOGO/productos-muestra.tsv) that replaces the sample products; it is read again for
// every request, so that the catalogue's data can change while it runs, as a catalogue updated by
// its maker does.
//
// A reference written into the exchange database keeps its row: the row of its code, else a
// code-less row of its name (which takes the code), is rewritten in place, so that the placed
// products and runs tied to the row stay tied; a new row is added only for a new product. The RTF
// budget asked for the project's RTF report is written as PRESUPUESTO.RTF into the work folder and
// answered "Orbel_PresupuestoRTF_OK", or "Orbel_PresupuestoRTF_ERROR" when it cannot be written.
// A budget exported on its own goes where the user says in the save dialog, which proposes the
// project's folder. Every document asked for is answered 1 when it is whole and in its place;
// otherwise "Orbel_DocumentoNoCreado" first names the file and the reason, and the answer is 0.
// Every budget (FIEBDC, plain text, RTF) lists
// the products the exchange database counts as used (Utilizados) with their units, unit price and
// amount, the generic sign labels of the request and the total, the same figures in each.
#include "core/carpetas_configuracion.h"
#include "core/ficheros_dir_trabajo.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/textos.h"
#include "core/utilidades_ficheros.h"
#include "database/mensajes_catalogo.h"
#include "platform/atomo_global.h"
#include "platform/bus_mensajes.h"
#include "platform/carpetas_sistema.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/caja_mensaje.h"
#include "platform/disco_duradero.h"
#include "platform/fichero_seguro.h"
#include "platform/mayusculas.h"
#include "documentos_catalogo.h"
#include "platform/procesos.h"
#include "platform/traduccion_qt.h"
#include "intercambio_catalogo.h"
#include "presupuesto_catalogo.h"
#include "productos_muestra.h"
#include "ventana_catalogo.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Variable(const char *nombre, const char *defecto) {
  const char *v = std::getenv(nombre);
  return v && *v ? v : defecto;
}

std::string Seccion(const std::string &nombre) { return "QORVE_" + nombre; }

// False when the list could not be written (the catalogue is then not installed).
bool AnnadeALista(const GestorFichConfig &ini, const std::string &nombre) {
  std::string lista = ini.LeeValor("QORVE", "CATALOGOS", 2048);
  const int n = CuentaCampos(lista.c_str(), ",");
  for (int i = 1; i <= n; i++)
    if (IgualSinMayusculas(QuitaBlancos(ObtenCampo(lista.c_str(), ",", i)->c_str()).value_or(""), nombre))
      return true;
  lista += (lista.empty() ? "" : ",") + nombre;
  return ini.EscribeValor("QORVE", "CATALOGOS", lista.c_str());
}

int Registra(const std::string &nombre) {
  const fs::path carpeta = fs::path(ObtenCarpetaUsuario()) / nombre;
  const fs::path fotos = carpeta / "DISTLUM";
  const fs::path pictogramas = carpeta / "PICTOGRAMAS";
  std::error_code ec;
  fs::create_directories(fotos, ec);
  fs::create_directories(pictogramas, ec);
  // Whatever sample files the installation holds go with the catalogue.
  const fs::path datos = ObtenCarpetaDatosPrograma();
  if (fs::is_directory(datos / "FOTO", ec)) CopiaFicherosDirectorio(datos / "FOTO", fotos);
  if (fs::is_directory(datos / "PICTOGRAMAS", ec))
    CopiaFicherosDirectorio(datos / "PICTOGRAMAS", pictogramas);

  fs::create_directories(ObtenCarpetaCompartida(), ec);
  const std::string seccion = Seccion(nombre);
  const std::string programa = ObtenRutaPrograma().string();
  for (GestorFichConfig *ini : {ObtenIniUsuario(), ObtenIniCatalogos()}) {
    bool ok = true;
    ok &= ini->EscribeValor(seccion.c_str(), "PROGCATALOGO", programa.c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "DESCRIPCION", ("Catálogo de muestra " + nombre).c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "MONEDA", nombre.substr(0, 3).c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "DECIMALES", Variable("ORBEL_CATALOGO_DECIMALES", "2").c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "PRECIOSENCATALOGO",
                            Variable("ORBEL_CATALOGO_PRECIOS", "SI").c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "DISTLUM", fotos.c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "FABRICANTE",
                            Variable("ORBEL_CATALOGO_FABRICANTE", "travenio").c_str());
    ok &=
        ini->EscribeValor(seccion.c_str(), "VERSION_EXE", Variable("ORBEL_CATALOGO_VERSION", "7.03").c_str());
    ok &= ini->EscribeValor(seccion.c_str(), "USATABLASSENNALIZACION", "SI");
    ok &= ini->EscribeValor(seccion.c_str(), "PICTOGRAMAS", pictogramas.c_str());
    if (!ok || !AnnadeALista(*ini, nombre)) return 1;
  }
  return ObtenIniUsuario()->EscribeValor("QORVE", "ULTIMO_CATALOGO_EJECUTADO", nombre.c_str()) ? 0 : 1;
}

class CatalogoSuplente {
public:
  CatalogoSuplente(QApplication &app, std::string nombre)
      : app_(app), nombre_(std::move(nombre)),
        // Found on the bus before the window is built, which takes a while: the requests wait for
        // the window's event loop, the program no longer for the catalogue to come up.
        principal_(std::make_unique<ExtremoBus>(TextoCadena(343), nombre_, Manejador())),
        entrada_(std::make_unique<ExtremoBus>("TEntradaQorve", "Qorve", Manejador())),
        ventana_(
            nombre_, IgualSinMayusculas(LeeIniOrbel("IDIOMA"), "EN"),
            {fs::path(ObtenCarpetaUsuario()) / nombre_ / "DISTLUM", ObtenCarpetaDatosPrograma() / "FOTO"},
            {fs::path(ObtenCarpetaUsuario()) / nombre_ / "PICTOGRAMAS",
             ObtenCarpetaDatosPrograma() / "PICTOGRAMAS"}) {
    LeeProductos();
  }
  bool EstaRegistrado() const { return principal_->EstaRegistrado() && entrada_->EstaRegistrado(); }
  QWidget &Ventana() { return ventana_; }

private:
  ManejadorBus Manejador() {
    return [this](uint32_t n, const MensajeBus &m) { return Atiende(n, m); };
  }

  void LeeProductos() {
    const std::string propio = Variable("ORBEL_CATALOGO_PRODUCTOS", "");
    std::vector<std::string> rechazadas;
    productos_ = LeeProductosMuestra(propio.empty()
                                         ? ObtenCarpetaDatosPrograma() / "CATALOGO" / "productos-muestra.tsv"
                                         : fs::path(propio),
                                     &rechazadas);
    for (const std::string &r : rechazadas) std::fprintf(stderr, "orbel-catalogo: %s\n", r.c_str());
    ventana_.PonProductos(productos_);
  }

  void Anota(const std::string &linea) {
    const std::string diario = Variable("ORBEL_CATALOGO_DIARIO", "");
    if (diario.empty()) return;
    std::ofstream f(diario, std::ios::app | std::ios::binary);
    f << linea << '\n';
  }

  static std::string LeeIniOrbel(const char *clave) {
    return ObtenIniUsuario()->LeeValor("QORVE", clave, 1024);
  }

  fs::path CarpetaTrabajo() const { return CarpetaTrabajoCatalogo(); }
  fs::path BaseIntercambio() const { return BaseIntercambioCatalogo(); }

  bool EscribeProductos(const std::vector<const ProductoMuestra *> &productos) {
    return EscribeProductosIntercambio(BaseIntercambio(), nombre_, productos).has_value();
  }

  void Responde(int mensaje, const std::optional<std::string> &texto) {
    std::optional<VentanaBus> v = BuscaVentanaBus("VentanaQorve", "VentanaMensajes");
    if (!v) return;
    const uint16_t atomo = texto ? AnnadeAtomoGlobal(*texto) : 0;
    EnviaMensajeBusTiempo(*v, MensajesCatalogo[mensaje], atomo, 0, atomo ? texto : std::nullopt,
                          PlazoEspera(10000));
    BorraAtomoGlobal(atomo);
  }

  // The exchange database holds no product of this catalogue: it was made for another one (or
  // for none yet). A database that cannot be read counts as another catalogue's.
  bool EsBaseDeOtroCatalogo() {
    try {
      ConexionBaseDatos bd;
      bd.PonFichero(BaseIntercambio());
      bd.Abre();
      ConsultaBaseDatos c(bd);
      c.PonSQL("SELECT COUNT(*) FROM PRODUCTOS WHERE UPPER(Catalogo) = UPPER(?)");
      c.AnnadeParametro(nombre_);
      c.Abre();
      return c.EsFin() || c.CampoEn(0).ComoEntero() == 0;
    } catch (const ErrorBaseDatos &) {
      return true;
    }
  }

  // A request for every reference rewrites the exchange database for this catalogue; when it was
  // another catalogue's, the answer says the database changed catalogue, so that the program
  // switches its project to this one. A single reference is answered as updated or not.
  void ActualizaReferencia(const MensajeBus &m, bool porCodigo) {
    LeeProductos();
    std::vector<const ProductoMuestra *> elegidos;
    const bool todas = m.wParam == 0 || !m.texto;
    if (todas) {
      const bool cambiaCatalogo = EsBaseDeOtroCatalogo();
      for (const ProductoMuestra &p : productos_) elegidos.push_back(&p);
      const bool escrita = EscribeProductos(elegidos);
      if (cambiaCatalogo)
        Responde(escrita ? MC_BASE_ACTUALIZADA : MC_BASE_NO_ACTUALIZADA, std::nullopt);
      else
        Responde(escrita ? MC_REFERENCIA_ACTUALIZADA : MC_REFERENCIA_NO_ACTUALIZADA, std::nullopt);
      return;
    }
    if (const ProductoMuestra *p = BuscaProductoMuestra(productos_, *m.texto, porCodigo))
      elegidos.push_back(p);
    if (!elegidos.empty() && EscribeProductos(elegidos))
      Responde(MC_REFERENCIA_ACTUALIZADA, std::nullopt);
    else
      Responde(porCodigo ? MC_REFERENCIA_NO_ACTUALIZADA_CODIGO : MC_REFERENCIA_NO_ACTUALIZADA, m.texto);
  }

  // The program's language as it is now: each document is made in the language the program has
  // when it asks, whatever it had when this catalogue started.
  static bool IdiomaInglesPrograma() { return IgualSinMayusculas(LeeIniOrbel("IDIOMA"), "EN"); }

  CatalogoDocumento Documento() const {
    std::string descripcion = ObtenIniUsuario()->LeeValor(Seccion(nombre_).c_str(), "DESCRIPCION", 1024);
    if (descripcion.empty()) descripcion = "Catálogo de muestra " + nombre_;
    return {nombre_, descripcion, IdiomaInglesPrograma()};
  }

  FichaDocumento Ficha(const ProductoMuestra &p) const {
    return {p, ventana_.FicheroFotometria(p), ventana_.FicheroPictograma(p)};
  }

  // The catalogue's own product of a project's line: by its code, else by its reference; null when
  // the catalogue no longer has it.
  const ProductoMuestra *ProductoDe(const std::string &codigo, const std::string &referencia) const {
    const ProductoMuestra *p = codigo.empty() ? nullptr : BuscaProductoMuestra(productos_, codigo, true);
    return p ? p : BuscaProductoMuestra(productos_, referencia, false);
  }

  // The sheets of the products the project uses, in reference order: the catalogue's own data of
  // each; a product it no longer has, with what the project holds of it.
  std::vector<FichaDocumento> FichasUtilizadas() {
    std::vector<FichaDocumento> fichas;
    for (const ProductoUtilizado &u :
         LeeProductosUtilizados(BaseIntercambio()).value_or(std::vector<ProductoUtilizado>())) {
      const ProductoMuestra *p = ProductoDe(u.codigo, u.referencia);
      if (p) {
        fichas.push_back(Ficha(*p));
        continue;
      }
      ProductoMuestra propio;
      propio.tipo = u.tipo;
      propio.referencia = u.referencia;
      propio.codigo = u.codigo;
      propio.fotometria = u.fotometria;
      propio.precio = u.precio;
      propio.lumenes = u.lumenes;
      fichas.push_back(Ficha(propio));
    }
    return fichas;
  }

  // What became of a document the program asked for, in the window's status line (and, when it
  // failed, on the standard error), and the answer to the program's request: made whole and in
  // place, or not, after telling the program which file and why (MC_DOCUMENTO_NO_CREADO).
  int64_t Informa(const ResultadoDocumento &r, const char *es, const char *en) {
    const bool ingles = ventana_.Ingles();
    if (r.hecho) {
      ventana_.MuestraEstado(QString::fromUtf8(ingles ? en : es) + ": " + QString::fromStdString(r.destino),
                             false);
      return std::strtoll(Variable("ORBEL_CATALOGO_RESPUESTA_HECHO", "1").c_str(), nullptr, 10);
    }
    RespondeNoCreado(r);
    std::fprintf(stderr, "orbel-catalogo: %s: %s\n", en, r.error.c_str());
    ventana_.MuestraEstado(QString::fromUtf8(ingles ? "Not made" : "No se ha hecho") + " (" +
                               QString::fromUtf8(ingles ? en : es) + "): " + QString::fromStdString(Causa(r, ingles)),
                           true);
    return 0;
  }

  // Why a document was not made, for the user: in the program's language, the technical text
  // only where there is no sentence for its cause.
  static std::string Causa(const ResultadoDocumento &r, bool ingles) {
    const std::string texto = TextoCausaDocumento(r.causa, ingles);
    return texto.empty() ? r.error : texto;
  }

  // The file of a document not made and why, to the program's hidden window: the file's path when
  // it fits a message's text, else its name, shortened in its middle when even that does not fit
  // (its start and its end, which tells which document it is, cut at characters' starts).
  void RespondeNoCreado(const ResultadoDocumento &r) {
    std::optional<VentanaBus> v = BuscaVentanaBus("VentanaQorve", "VentanaMensajes");
    if (!v) return;
    std::string texto = r.destino;
    if (texto.size() > MAXIMO_TEXTO_BUS) texto = fs::path(r.destino).filename().string();
    if (texto.size() > MAXIMO_TEXTO_BUS) {
      const auto Inicio = [&texto](size_t i) {
        while (i > 0 && i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) --i;
        return i;
      };
      const std::string puntos = "…";
      const size_t fin = Inicio(texto.size() - 64);
      const size_t principio = Inicio(MAXIMO_TEXTO_BUS - puntos.size() - (texto.size() - fin));
      texto = texto.substr(0, principio) + puntos + texto.substr(fin);
    }
    EnviaMensajeBusTiempo(*v, MensajesCatalogo[MC_DOCUMENTO_NO_CREADO], 0, r.causa,
                          texto.empty() ? std::nullopt : std::optional<std::string>(texto), PlazoEspera(10000));
  }

  // Data sheets printed: the one asked for by reference or code, or (with no argument) those of
  // every product the project uses, for the printed report's annex. They go where the program's
  // last print went; the annex, when that was a PDF file, into a file of its own beside it.
  int64_t ImprimeFichas(const MensajeBus &m, bool porCodigo) {
    LeeProductos();
    DestinoImpresionCatalogo destino = LeeDestinoImpresionPrograma();
    std::vector<FichaDocumento> fichas;
    if (!m.texto) {
      if (m.wParam != 0) return 0; // an argument that did not arrive
      fichas = FichasUtilizadas();
      if (!destino.fichero.empty()) {
        destino.reemplaza = InformeSustituidoPrograma(destino.fichero);
        destino.fichero = RutaJuntoA(destino.fichero, NombreFichasTecnicas(IdiomaInglesPrograma()), ".pdf");
      }
    } else if (const ProductoMuestra *p = BuscaProductoMuestra(productos_, *m.texto, porCodigo)) {
      fichas.push_back(Ficha(*p));
    }
    return Informa(::ImprimeFichas(Documento(), fichas, destino), "Fichas técnicas impresas",
                   "Data sheets printed");
  }

  // The data sheets of every product the project uses as one RTF document beside the program's
  // RTF report and named after it (in the user's documents folder when it names none).
  int64_t ExportaFichasRTF() {
    LeeProductos();
    const std::string nombre = NombreFichasTecnicas(IdiomaInglesPrograma());
    const fs::path informe = LeeInformeRTFPrograma();
    std::error_code ec;
    fs::path fichero;
    bool reemplaza = false;
    if (!informe.empty() && fs::is_directory(informe.parent_path(), ec)) {
      fichero = RutaJuntoA(informe, nombre, ".rtf");
      reemplaza = InformeSustituidoPrograma(informe);
    } else {
      QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      if (documentos.isEmpty()) documentos = QDir::homePath();
      fichero = fs::path(documentos.toStdString()) / (nombre + ".rtf");
    }
    return Informa(::ExportaFichasRTF(Documento(), FichasUtilizadas(), fichero, reemplaza),
                   "Fichas técnicas en RTF", "Data sheets in RTF");
  }

  // The printed report's broken-down budget: NP, PL, NR and PR in this order, PR to the end. Its
  // pages are numbered on from NP and go where the report went (beside its PDF file, as the
  // data sheets).
  int64_t ImprimePresupuesto(const std::string &texto) {
    LeeProductos();
    const PeticionPresupuesto peticion = LeePeticionPresupuesto(texto);
    DestinoImpresionCatalogo destino = LeeDestinoImpresionPrograma();
    if (!destino.fichero.empty()) {
      destino.reemplaza = InformeSustituidoPrograma(destino.fichero);
      destino.fichero = RutaJuntoA(destino.fichero, NombrePresupuesto(IdiomaInglesPrograma()), ".pdf");
    }
    FalloPresupuesto fallo = FalloPresupuesto::NINGUNO;
    const std::optional<PresupuestoCatalogo> presupuesto = CalculaPresupuesto(BaseIntercambio(), peticion, &fallo);
    if (!presupuesto) {
      ResultadoDocumento r;
      r.destino = destino.fichero.string();
      r.causa = fallo == FalloPresupuesto::INCONTABLE ? int64_t{CAUSA_DOCUMENTO_IMPORTES} : int64_t{EIO};
      r.error = fallo == FalloPresupuesto::INCONTABLE ? "a quantity, price or amount beyond what the budget counts"
                                                      : "cannot count the budget from " + BaseIntercambio().string();
      return Informa(r, "Presupuesto impreso", "Budget printed");
    }
    std::vector<std::string> descripciones;
    for (const PartidaPresupuesto &l : presupuesto->partidas) {
      const ProductoMuestra *p = ProductoDe(l.codigo, l.referencia);
      descripciones.push_back(p ? p->descripcion : std::string());
    }
    return Informa(::ImprimePresupuesto(Documento(), *presupuesto, descripciones, peticion.primeraPagina, destino),
                   "Presupuesto impreso", "Budget printed");
  }

  // A data sheet asked for by the program: the product current in the window, which comes to the
  // front restored.
  void Selecciona(const std::optional<std::string> &clave, bool porCodigo) {
    if (!clave) return;
    LeeProductos();
    if (ventana_.MuestraFicha(*clave, porCodigo)) Activa();
  }

  void Activa() {
    ventana_.showNormal();
    ventana_.raise();
    ventana_.activateWindow();
  }

  // A budget that cannot be counted exactly, or a file that could not be written, said in front of
  // the user (the budget exported on its own is the user's own request to this program), once the
  // request is answered: the program does not wait on the box. The log notes it too.
  void AvisaPresupuesto(const std::string &texto) {
    Anota("Aviso|" + texto);
    const std::string titulo = IdiomaInglesPrograma() ? "Budget" : "Presupuesto";
    QTimer::singleShot(0, &ventana_, [texto, titulo] {
      (void)MuestraCajaMensaje(nullptr, texto, titulo, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    });
  }

  // The budget asked for in the request's format. For the program's RTF report it is written into
  // the work folder as PRESUPUESTO.RTF and answered; exported on its own it goes where the user
  // says in the save dialog, the project's folder proposed. Its headings follow the program's
  // language. A budget that cannot be counted exactly is refused, never written wrong.
  int64_t ExportaPresupuesto(const std::string &texto) {
    const PeticionPresupuesto peticion = LeePeticionPresupuesto(texto);
    const bool ingles = IdiomaInglesPrograma();
    fs::path fichero;
    if (peticion.paraInforme) {
      std::error_code ec;
      fs::create_directories(CarpetaTrabajo(), ec);
      fichero = CarpetaTrabajo() / kFicheroPresupuestoRTF;
      // No stale one stays behind to be taken for this one.
      if (fs::is_regular_file(fichero, ec)) fs::remove(fichero, ec);
    }
    FalloPresupuesto fallo = FalloPresupuesto::NINGUNO;
    const std::optional<PresupuestoCatalogo> presupuesto = CalculaPresupuesto(BaseIntercambio(), peticion, &fallo);
    if (!presupuesto && !peticion.paraInforme) {
      AvisaPresupuesto(fallo == FalloPresupuesto::INCONTABLE
                           ? (ingles ? "The budget cannot be counted: a quantity, a price or an amount is "
                                       "beyond what it can count exactly. Nothing was written."
                                     : "El presupuesto no se puede contar: unas unidades, un precio o un "
                                       "importe pasan de lo que puede contar con exactitud. No se ha "
                                       "escrito nada.")
                           : (ingles ? "The project's products cannot be read: " : "No se pueden leer los productos del proyecto: ") +
                                 BaseIntercambio().string());
      return 0;
    }
    if (!peticion.paraInforme) {
      const fs::path propuesta =
          PropuestaFicheroPresupuesto(peticion.formato, peticion.proyecto, CarpetaProyectoPrograma(), ingles);
      // A test that runs this program as a process of its own answers the dialog through the
      // environment, and reads what it proposed in the log.
      const std::string respuesta = Variable("ORBEL_CATALOGO_GUARDAR", "");
      if (!respuesta.empty()) {
        Anota("Guardar|" + propuesta.string());
        fichero = respuesta;
      } else {
        // Qt's own labels of the dialog in the program's language too.
        const std::string idioma = LeeIniOrbel("IDIOMA");
        (void)PonIdiomaDialogosQt(idioma.empty() ? "ES" : idioma);
        fichero = EligeFicheroPresupuesto(peticion.formato, propuesta, ingles);
      }
      if (fichero.empty()) return 0; // the user cancelled
    }
    ResultadoDocumento r;
    if (presupuesto) {
      const std::string moneda = SimboloMoneda(nombre_.substr(0, 3));
      // PRESUPUESTO.RTF is the program's to replace; a file the user chose was confirmed in the
      // dialog.
      r = EscribeDocumentoEntero(fichero, true, [&](const fs::path &ruta) {
        if (peticion.formato == 2) return EscribePresupuestoRTF(ruta, *presupuesto, moneda, ingles) && RTFCompleto(ruta);
        const std::string contenido = peticion.formato == 1 ? PresupuestoTexto(*presupuesto)
                                                            : PresupuestoFIEBDC(*presupuesto, nombre_);
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const bool escrito = fd >= 0 && EscribeEnDisco(fd, contenido.data(), contenido.size());
        const int numero = errno;
        if (fd >= 0) ::close(fd);
        errno = numero;
        return escrito;
      });
    }
    if (peticion.paraInforme) {
      Responde(r.hecho ? MC_PRESUPUESTO_RTF_OK : MC_PRESUPUESTO_RTF_ERROR, std::nullopt);
    } else if (!r.hecho) {
      AvisaPresupuesto((ingles ? "The budget was not written:\n\n\"" : "No se ha escrito el presupuesto:\n\n\"") +
                       r.destino + "\"\n\n" + Causa(r, ingles));
    } else {
      ventana_.MuestraEstado(QString::fromUtf8(ingles ? "Budget exported: " : "Presupuesto exportado: ") +
                                 QString::fromStdString(r.destino),
                             false);
    }
    return r.hecho ? DOCUMENTO_CATALOGO_HECHO : 0;
  }

  // The open project's folder as the program names it when it asks for a budget (its user INI).
  static fs::path CarpetaProyectoPrograma() { return LeeIniOrbel(kClaveCarpetaProyectoCatalogo); }

  int64_t Atiende(uint32_t numero, const MensajeBus &m) {
    switch (m.tipo) {
    case TipoMensajeBus::CIERRA: app_.quit(); return 0;
    case TipoMensajeBus::MINIMIZA: ventana_.showMinimized(); return 0;
    case TipoMensajeBus::ACTIVA: Activa(); return 0;
    case TipoMensajeBus::MENSAJE: break;
    }
    Anota(m.nombre + "|" + std::to_string(m.wParam) + "|" + (m.texto ? *m.texto : std::string("-")));
    switch (BuscaMensajeCatalogo(numero)) {
    case MC_ACTUALIZA_REFERENCIA: ActualizaReferencia(m, false); break;
    case MC_ACTUALIZA_REFERENCIA_CODIGO: ActualizaReferencia(m, true); break;
    case MC_VER_FICHA_CATALOGO: Selecciona(m.texto, false); break;
    case MC_VER_FICHA_CODIGO: Selecciona(m.texto, true); break;
    // The documents: answered whether they are whole and in their place.
    case MC_IMPRIME_FICHA_CATALOGO: return ImprimeFichas(m, false);
    case MC_IMPRIME_FICHA_CODIGO: return ImprimeFichas(m, true);
    case MC_EXPORTA_FICHA_RTF: return ExportaFichasRTF();
    case MC_IMPRIME_PRESUPUESTO: return m.texto ? ImprimePresupuesto(*m.texto) : 0;
    case MC_EXPORTA_PRESUPUESTO: return m.texto ? ExportaPresupuesto(*m.texto) : 0;
    case MC_ABRE_VENTANA_QORVE: Activa(); break;
    case MC_RELEE_CATALOGO: break;
    case MC_CIERRA_CATALOGO:
    case MC_CIERRA_VENTANA_QORVE: app_.quit(); break;
    default: break;
    }
    return 1;
  }

  QApplication &app_;
  std::string nombre_;
  std::vector<ProductoMuestra> productos_;
  std::unique_ptr<ExtremoBus> principal_;
  std::unique_ptr<ExtremoBus> entrada_;
  VentanaCatalogo ventana_;
};

// Waits until a byte can be read from the pipe, or its writer closes it (a test's pause).
void EsperaTubo(const std::string &tubo) {
  const int fd = ::open(tubo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char byte = 0;
  while (::read(fd, &byte, 1) < 0 && errno == EINTR) {}
  ::close(fd);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const std::string orden = argc > 1 ? argv[1] : "";
  if (!IgualSinMayusculas(orden, "REGISTRO") && !IgualSinMayusculas(orden, "QORVE")) {
    std::fprintf(stderr, "uso: orbel-catalogo REGISTRO | QORVE\n");
    return 2;
  }
  // The catalogue works for this brand's program, whatever this executable's own name.
  PonNombreFicheroPrograma("orbel");
  if (CreaCarpetaUsuario() != 0) return 1;
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  const std::string nombre = Variable("ORBEL_CATALOGO_NOMBRE", "EUR_710");
  int resultado = 0;
  if (IgualSinMayusculas(orden, "REGISTRO")) {
    resultado = Registra(nombre);
  } else {
    RegistraMensajesCatalogo();
    if (const std::string pausa = Variable("ORBEL_CATALOGO_PAUSA", ""); !pausa.empty())
      PonPausaDocumentos([pausa] { EsperaTubo(pausa); });
    if (Variable("ORBEL_CATALOGO_SIN_ENLACES", "") == "1") PonCarenciasSistemaFicheros({true, true, true});
    if (const std::string pausa = Variable("ORBEL_CATALOGO_PAUSA_VENTANA", ""); !pausa.empty()) EsperaTubo(pausa);
    bool mostrada = false;
    {
      CatalogoSuplente catalogo(app, nombre);
      if (!catalogo.EstaRegistrado()) {
        resultado = 1;
      } else {
        if (Variable("ORBEL_MINIMIZADO", "") == "1")
          catalogo.Ventana().showMinimized();
        else
          catalogo.Ventana().show();
        mostrada = true;
        resultado = app.exec();
      }
    }
    if (const std::string pausa = Variable("ORBEL_CATALOGO_PAUSA_FIN", ""); mostrada && !pausa.empty())
      EsperaTubo(pausa);
  }
  DestruyeInisPrograma();
  return resultado;
}
