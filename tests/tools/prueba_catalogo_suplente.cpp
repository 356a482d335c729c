// The catalogue link's code against the stand-in catalogue program, two real processes talking on
// the message bus.
#include "comun/catalogo_suplente_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "comun/conversion_documentos.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/estructura_base_datos.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/bus_mensajes.h"
#include "platform/carpetas_sistema.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/dialogo_impresion.h"
#include "platform/dialogos_fichero.h"
#include "platform/procesos.h"
#include "tools/catalogue/documentos_catalogo.h"
#include "platform/caja_mensaje.h"
#include "tools/catalogue/presupuesto_catalogo.h"
#include "report/impresora_usuario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Respuesta {
  std::string nombre;
  std::optional<std::string> texto;
};

class CatalogoSuplente : public ::testing::Test {
protected:
  void SetUp() override {
    // The hidden window notes every answer of the catalogue program.
    ASSERT_NO_FATAL_FAILURE(suplente_.Prepara(CarpetaPrueba(), [this](uint32_t n, const MensajeBus &m) {
      const int i = BuscaMensajeCatalogo(n);
      respuestas_.push_back({i >= 0 ? NombresMensajesCatalogo[i] : m.nombre, m.texto});
      if (alResponder_) alResponder_(respuestas_.back().nombre);
    }));
    programa_ = suplente_.programa;
    diario_ = suplente_.diario;
    // A budget exported on its own goes where its save dialog says: here, this file.
    setenv("ORBEL_CATALOGO_GUARDAR", Exportado().c_str(), 1);
  }

  // The file the save dialog of a budget exported on its own answers.
  static fs::path Exportado() { return CarpetaPrueba() / "guardado" / "presupuesto exportado"; }

  void TearDown() override {
    // Every stand-in still running is asked to close, then ended.
    suplente_.Cierra();
    unsetenv("ORBEL_CATALOGO_NOMBRE");
    unsetenv("ORBEL_CATALOGO_GUARDAR");
  }

  // The machine lists the stand-in; reading the installed catalogues runs its set-up.
  DatosCatalogo *InstalaYLee(const char *nombre = "EUR_710") {
    EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS", nombre));
    EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor((std::string("QORVE_") + nombre).c_str(), "PROGCATALOGO",
                                                  programa_.c_str()));
    Lista *lista = ObtenListaCatalogos();
    DatosCatalogo *d = BuscaCatalogoEnLista(lista, nombre);
    if (d) ListaBorraElemento(lista, d);
    ListaDestruye(lista);
    return d;
  }

  void IniciaEnlace(DatosCatalogo *d, std::optional<double> version = std::nullopt) {
    IniciaEnlaceCatalogo(d->catalogo, d->programa.c_str(), d->dirFotometrias.c_str(),
                         d->dirPictogramas.c_str(), version.value_or(d->versionPrograma));
  }

  // The exchange database with the catalogue tables, where the stand-in is told to find it.
  fs::path CreaBaseIntercambio() {
    const fs::path fichero = CarpetaPrueba() / "tmp" / "proyecto.mdb";
    ConexionBaseDatos::CreaBaseDatosVacia(fichero);
    TModuloDatosOLEDB modulo;
    EXPECT_TRUE(modulo.PonBaseDatos(fichero.c_str()));
    for (const char *t : {"PRODUCTOS", "CAT_ELEMENTOS", "CAT_FICHA_ROTULOS"})
      EXPECT_EQ(modulo.CreaTabla(t, BuscaEstructuraTabla(t)), 0) << t;
    modulo.DesconectaMDB();
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", fichero.c_str()));
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "DIRTEMP", (CarpetaPrueba() / "tmp").c_str()));
    fs::create_directories(Exportado().parent_path());
    return fichero;
  }

  // The catalogue installed and linked, its exchange database holding the given PRODUCTOS rows of
  // (CodProd, Referencia, Codigos, Utilizados, Precio).
  void EnlazaConProductos(const std::string &filas) {
    DatosCatalogo *d = InstalaYLee();
    ASSERT_NE(d, nullptr);
    const fs::path base = CreaBaseIntercambio();
    IniciaEnlace(d);
    LiberaDatosCatalogo(d);
    ConexionBaseDatos bd;
    bd.PonFichero(base);
    bd.Abre();
    bd.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Utilizados, Precio) VALUES " + filas);
  }

  // Linked with one product, the data sheets' RTF document asked for beside "informe.rtf": the
  // requests of the tests of a catalogue program slow to show its window.
  void EnlazaParaFichasLentas() {
    ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-N60', 'C0001', 2, 38.5)"));
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo,
                                                (CarpetaPrueba() / "informe.rtf").c_str()));
  }
  // EUR_710 linked as the project's catalogue but its program gone (the user's INI names one that
  // is not there), EUR_720 installed beside it; the hidden window switches the project to the
  // catalogue whose program runs on "Orbel_BaseActualizada", as the program's own does. EUR_710's
  // description and the exchange database.
  void EnlazaSinProgramaConOtroInstalado(std::string *descripcion710, fs::path *base) {
    DatosCatalogo *d = InstalaYLee("EUR_710");
    ASSERT_NE(d, nullptr);
    *descripcion710 = d->catalogo->descripcion;
    *base = CreaBaseIntercambio();
    IniciaEnlace(d);
    LiberaDatosCatalogo(d);
    setenv("ORBEL_CATALOGO_NOMBRE", "EUR_720", 1);
    DatosCatalogo *d720 = InstalaYLee("EUR_720");
    ASSERT_NE(d720, nullptr);
    LiberaDatosCatalogo(d720);
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO",
                                                (CarpetaPrueba() / "no-existe").c_str()));
    alResponder_ = [](const std::string &nombre) {
      if (nombre != "Orbel_BaseActualizada") return;
      const std::optional<std::string> titulo = ObtenTituloVentanaCatalogo();
      ASSERT_TRUE(titulo);
      Lista *lista = ObtenListaCatalogos();
      if (const DatosCatalogo *c = BuscaCatalogoEnLista(lista, titulo->c_str())) {
        EXPECT_EQ(CambiaCatalogoProyecto(c->catalogo, c->programa.c_str(), c->dirFotometrias.c_str(),
                                         c->dirPictogramas.c_str(), c->versionPrograma),
                  CAMBIA_CATALOGO_OK);
      }
      ListaDestruye(lista);
    };
  }

  static constexpr const char *kTextoCatalogoLento =
      "El programa del catálogo no abrió su ventana a tiempo: se volverá a buscar cuando se le vuelva a pedir.";

  static int64_t Cuenta(const fs::path &fichero, const std::string &sql, const std::string &valor) {
    ConexionBaseDatos bd;
    bd.PonFichero(fichero);
    ConsultaBaseDatos c(bd);
    c.PonSQL(sql);
    c.AnnadeParametro(valor);
    c.Abre();
    return c.CampoEn(0).ComoEntero();
  }

  CatalogoSuplentePrueba suplente_;
  fs::path programa_;
  fs::path diario_;
  std::vector<Respuesta> respuestas_;
  // What the hidden window does beyond noting the answer.
  std::function<void(const std::string &)> alResponder_;
};

} // namespace

TEST_F(CatalogoSuplente, RegistroInstalaElCatalogo) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->programa, programa_.string());
  EXPECT_DOUBLE_EQ(d->versionPrograma, 7.03);
  EXPECT_EQ(d->catalogo->usaTablasSennalizacion, 1);
  EXPECT_EQ(d->catalogo->decimales, 2);
  EXPECT_TRUE(fs::is_directory(d->dirFotometrias));
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "CATALOGOS", 1024), "EUR_710");
  EXPECT_EQ(ObtenIniUsuario()->LeeValor("QORVE", "ULTIMO_CATALOGO_EJECUTADO", 1024), "EUR_710");
  EXPECT_FALSE(EsCatalogoDescartado("EUR_710"));
  LiberaDatosCatalogo(d);
}

TEST_F(CatalogoSuplente, LanzaYActualizaReferenciaRespondidaDuranteElEnvio) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  const fs::path base = CreaBaseIntercambio();
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  EXPECT_FALSE(ExisteVentanaCatalogo("EUR_710"));
  ASSERT_TRUE(LanzaCatalogo("EUR_710"));
  EXPECT_TRUE(ExisteVentanaCatalogo("eur_710"));
  EXPECT_EQ(ObtenTituloVentanaCatalogo(), "EUR_710");
  EXPECT_FALSE(ExisteVentanaCatalogoAntiguo());

  // The answer reaches the hidden window before the request returns.
  EXPECT_EQ(EnviaActualizaReferencia("C0201", "ROT-SALIDA", "EUR_710"), 0);
  ASSERT_EQ(respuestas_.size(), 1u);
  EXPECT_EQ(respuestas_[0].nombre, "Orbel_ReferenciaActualizada");
  EXPECT_EQ(Cuenta(base, "SELECT COUNT(*) FROM PRODUCTOS WHERE Codigos = ?", "C0201"), 1);
  EXPECT_EQ(Cuenta(base, "SELECT COUNT(*) FROM CAT_ELEMENTOS WHERE CodConjunto = ?", "C0201"), 1);
  EXPECT_EQ(Cuenta(base, "SELECT COUNT(*) FROM CAT_FICHA_ROTULOS WHERE Pictograma = ?", "SALIDA.WMF"), 1);
  // The sheet's face in millimetres, as the program reads it (half sizes = mm x 0.0005 m).
  EXPECT_EQ(
      Cuenta(base,
             "SELECT COUNT(*) FROM CAT_FICHA_ROTULOS WHERE Pictograma = ? AND Altura = 148 AND Anchura = 297 "
             "AND AlturaTecnica = 148 AND AnchuraTecnica = 297",
             "SALIDA.WMF"),
      1);
  EXPECT_EQ(ObtenEnlaceCatalogo().atomoReferencia != 0, true);

  // A code the catalogue lacks is reported with the code; a second request replaces the atom.
  EXPECT_EQ(EnviaActualizaReferencia("C9999", "NO-EXISTE", "EUR_710"), 0);
  ASSERT_EQ(respuestas_.size(), 2u);
  EXPECT_EQ(respuestas_[1].nombre, "Orbel_ReferenciaNoActualizada_Codigo");
  EXPECT_EQ(respuestas_[1].texto, "C9999");

  // No name: every reference.
  EXPECT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_710"), 0);
  ASSERT_EQ(respuestas_.size(), 3u);
  EXPECT_EQ(respuestas_[2].nombre, "Orbel_ReferenciaActualizada");
  EXPECT_EQ(Cuenta(base, "SELECT COUNT(*) FROM PRODUCTOS WHERE Catalogo = ?", "EUR_710"), 15);

  EXPECT_TRUE(ActivaVentanaCatalogo());
  EXPECT_EQ(AbreCatalogoTrabajo(), 0);
}

TEST_F(CatalogoSuplente, MensajesPorCodigoSoloDesdeLaVersion702) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  CreaBaseIntercambio();
  struct Caso {
    double version;
    const char *esperado;
  } casos[] = {{7.01, "Orbel_ActualizaReferencia|"},
               {7.02, "Orbel_ActualizaReferencia_Codigo|"},
               {-1.0, "Orbel_ActualizaReferencia|"},
               {7.03, "Orbel_ActualizaReferencia_Codigo|"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.version);
    FinalizaEnlaceCatalogo();
    IniciaEnlace(d, c.version);
    fs::remove(diario_);
    ASSERT_EQ(EnviaActualizaReferencia("C0001", "LUM-N60", "EUR_710"), 0);
    const std::string diario = LeeFicheroPrueba(diario_);
    EXPECT_EQ(diario.rfind(c.esperado, 0), 0u) << diario;
  }
  // Data sheets follow the same rule.
  fs::remove(diario_);
  EnviaVerFicha("C0002", "LUM-N100");
  FinalizaEnlaceCatalogo();
  IniciaEnlace(d, 7.0);
  EnviaVerFicha("C0002", "LUM-N100");
  EXPECT_EQ(LeeFicheroPrueba(diario_),
            "Orbel_VerFicha_Codigo|49152|C0002\nVerFichaCatalogo|49152|LUM-N100\n");
  LiberaDatosCatalogo(d);
}

TEST_F(CatalogoSuplente, PresupuestoYTextosDemasiadoLargos) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  CreaBaseIntercambio();
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  EXPECT_EQ(TextoExportaPresupuesto(0, 0, 12.5, 3, "Hospital"), "PP=1FE=0PL=12.50NR=3PR=Hospital");
  EXPECT_EQ(TextoImprimePresupuesto(5, 12.5, 3, "Hospital"), "NP=5PL=12.50NR=3PR=Hospital");

  const std::string largo(250, 'p');
  EXPECT_EQ(EnviaImprimePresupuesto(5, 12.5, 3, largo.c_str()), -1);
  EXPECT_EQ(EnviaExportaPresupuesto(2, 1, 12.5, 3, largo.c_str()), -2);
  EXPECT_TRUE(respuestas_.empty());

  EXPECT_EQ(EnviaExportaPresupuesto(2, 1, 12.5, 3, "Hospital {norte}"), 0);
  ASSERT_EQ(respuestas_.size(), 1u);
  EXPECT_EQ(respuestas_[0].nombre, "Orbel_PresupuestoRTF_OK");
  const std::string rtf = LeeFicheroPrueba(CarpetaPrueba() / "tmp" / "PROYTMP" / "PRESUPUESTO.RTF");
  EXPECT_NE(rtf.find("Hospital \\{norte\\}"), std::string::npos) << rtf;
  // Printed into a PDF file (the program's last print choice): made, and answered so.
  EleccionImpresora e;
  e.fichero = CarpetaPrueba() / "informe.pdf";
  GuardaImpresoraUsuario(e);
  EXPECT_EQ(EnviaImprimePresupuesto(5, 12.5, 3, "Hospital"), 0);
  EXPECT_TRUE(fs::exists(CarpetaPrueba() / "informe - Presupuesto.pdf"));
}

TEST_F(CatalogoSuplente, DifusionAVentanaDeProcesoMuerto) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
  std::optional<VentanaBus> v = ObtenVentanaCatalogo();
  ASSERT_TRUE(v);
  ASSERT_EQ(kill(static_cast<pid_t>(v->pid), SIGKILL), 0);
  // A dead process's windows are not listed, reaped or not: only this program's own window
  // answers the broadcast.
  EXPECT_EQ(DifundeMensajeBus(MensajesCatalogo[MC_RELEE_CATALOGO], 0, 0, std::nullopt, 60000), 1);
  ASSERT_EQ(respuestas_.size(), 1u);
  EXPECT_EQ(respuestas_[0].nombre, "ReleeCatalogo");
  EXPECT_FALSE(PideActivarVentanaBus(*v));
}

// A catalogue program that ended (killed, or crashed) without closing its windows is started
// again by the next request that needs it: "Abrir catálogo", the data sheets of a report's annex,
// a budget. The ended program is reaped on the way: no zombie stays.
TEST_F(CatalogoSuplente, CatalogoTerminadoSeArrancaDeNuevo) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  (void)CreaBaseIntercambio();
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  PonAccionesEnlaceCatalogo({[] { ADD_FAILURE() << "catalogue not available"; },
                             [](const std::string &) {
                               ADD_FAILURE() << "chooser shown";
                               return std::optional<std::string>();
                             }});
  const struct {
    const char *peticion;
    std::function<int()> envia;
    const char *recibida; // what the catalogue program receives (nothing: it is only started)
    int resultado;
  } casos[] = {
      {"Abrir catálogo", [] { return AbreCatalogoTrabajo(); }, nullptr, 0},
      // The project uses no product: the new catalogue program gets the request and says that it
      // made no document.
      {"annex", [] { return EnviaExportaFichasRTF(); }, "Orbel_ExportaFichaRTF|",
       ENVIO_CATALOGO_DOCUMENTO_NO_CREADO},
      {"budget", [] { return EnviaExportaPresupuesto(1, 0, 12.5, 3, "Hospital"); },
       "Orbel_ExportaPresupuesto|", 0},
  };
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
  for (const auto &c : casos) {
    SCOPED_TRACE(c.peticion);
    std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    const pid_t muerto = static_cast<pid_t>(v->pid);
    ASSERT_EQ(kill(muerto, SIGKILL), 0);
    // Ended, and not reaped here: the program's own child, as when it crashes.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(muerto), &info, WEXITED | WNOWAIT), 0);
    fs::remove(diario_);
    EXPECT_EQ(c.envia(), c.resultado);
    std::optional<VentanaBus> nueva = ObtenVentanaCatalogo();
    ASSERT_TRUE(nueva);
    EXPECT_NE(nueva->pid, muerto);
    EXPECT_TRUE(EsCatalogoDisponible());
    if (c.recibida) {
      EXPECT_NE(LeeFicheroPrueba(diario_).find(c.recibida), std::string::npos);
    }
    // The link reaped it.
    errno = 0;
    EXPECT_EQ(waitpid(muerto, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
  PonAccionesEnlaceCatalogo({});
}


// A catalogue program that stops answering (stopped: it never takes the request) is given up when
// the hung time passes, whatever that time: the document is said not made because the catalogue
// program did not answer in time. One this run started is ended and reaped, and the next request
// starts it again and is served; one it did not start is left running, and the user is told to
// close it. One that took the request and is still at it when the time-out passes (blocked
// writing its log) is left at it.
TEST_F(CatalogoSuplente, CatalogoQueNoRespondeSeDiceYElSiguienteLoArrancaDeNuevo) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-N60', 'C0001', 2, 38.5)"));
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo,
                                              (CarpetaPrueba() / "informe.rtf").c_str()));
  const std::string cerrado = "El programa del catálogo no respondió a tiempo y se ha cerrado: se pondrá en "
                              "marcha de nuevo cuando se le vuelva a pedir.";
  AjustesBus colgado;
  colgado.msColgado = 200; // the stopped program never takes the request: any hung time will do
  const struct {
    const char *peticion;
    std::function<int()> envia;
    fs::path documento;
  } casos[] = {
      {"annex", [] { return EnviaExportaFichasRTF(); }, CarpetaPrueba() / "informe - Fichas Técnicas.rtf"},
      {"budget", [] { return EnviaExportaPresupuesto(1, 0, 12.5, 3, "Hospital"); }, Exportado()},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.peticion);
    fs::remove(c.documento);
    ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
    std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    const pid_t detenido = static_cast<pid_t>(v->pid);
    ASSERT_NO_FATAL_FAILURE(CatalogoSuplentePrueba::Detiene(detenido));
    PonAjustesBus(colgado);
    EXPECT_EQ(c.envia(), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    PonAjustesBus(AjustesBus{});
    EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(), cerrado);
    EXPECT_FALSE(fs::exists(c.documento));
    // Ended and reaped by the link.
    errno = 0;
    EXPECT_EQ(waitpid(detenido, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // The next request starts it again and is served.
    EXPECT_EQ(c.envia(), ENVIO_CATALOGO_OK);
    EXPECT_TRUE(fs::exists(c.documento)) << LeeFicheroPrueba(diario_);
    std::optional<VentanaBus> nueva = ObtenVentanaCatalogo();
    ASSERT_TRUE(nueva);
    EXPECT_NE(nueva->pid, detenido);
    EXPECT_TRUE(EsCatalogoDisponible());
    CatalogoSuplentePrueba::CierraProgramas();
  }

  // A catalogue program the user started: left to the user, told what to do.
  {
    SCOPED_TRACE("started by the user");
    std::optional<ProcesoHijo> ajeno = IniciaProceso({programa_.string(), "QORVE"}, true);
    ASSERT_TRUE(ajeno);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(30000));
    while (!ObtenVentanaCatalogo() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ObtenVentanaCatalogo());
    ASSERT_NO_FATAL_FAILURE(CatalogoSuplentePrueba::Detiene(ajeno->pid));
    PonAjustesBus(colgado);
    EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    PonAjustesBus(AjustesBus{});
    EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(),
              "El programa del catálogo no respondió a tiempo. Ciérrelo y vuelva a pedir el documento.");
    EXPECT_TRUE(ProcesoDetenido(ajeno->pid));
    TerminaProceso(*ajeno);
  }

  // A catalogue program at work on the request when its time-out passes (blocked writing its log,
  // a pipe nobody reads): not hung, so left at it.
  {
    SCOPED_TRACE("still at it");
    const fs::path tubo = CarpetaPrueba() / "diario.fifo";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    setenv("ORBEL_CATALOGO_DIARIO", tubo.c_str(), 1);
    ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
    setenv("ORBEL_CATALOGO_DIARIO", diario_.c_str(), 1);
    std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    TiemposEnlaceCatalogo t = ObtenTiemposEnlaceCatalogo();
    const TiemposEnlaceCatalogo antes = t;
    t.msLargo = 300; // shorter than the hung time: never taken for hung
    PonTiemposEnlaceCatalogo(t);
    EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    PonTiemposEnlaceCatalogo(antes);
    EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(),
              "El programa del catálogo no acabó el documento a tiempo: puede que aún lo esté haciendo.");
    EXPECT_TRUE(ProcesoEnMarcha(v->pid));
    EXPECT_TRUE(ObtenVentanaCatalogo());
    ::kill(static_cast<pid_t>(v->pid), SIGKILL); // still blocked: it would not take the close
    ::waitpid(static_cast<pid_t>(v->pid), nullptr, 0);
  }
}

namespace {

// While it lives, the link's actions for a catalogue given up or a choice of catalogue fail the
// test: the catalogue must stay available.
struct CatalogoSiempreDisponible {
  CatalogoSiempreDisponible() {
    PonAccionesEnlaceCatalogo({[] { ADD_FAILURE() << "catalogue not available"; },
                               [](const std::string &) {
                                 ADD_FAILURE() << "chooser shown";
                                 return std::optional<std::string>();
                               }});
  }
  ~CatalogoSiempreDisponible() { PonAccionesEnlaceCatalogo({}); }
};

} // namespace

// A catalogue program slower to show its window than the link waits for it (held as it starts)
// is not given up, and never doubled: the request that did not find it says it will be looked
// for again, a request meanwhile starts no second one, and, once it comes, the next request is
// served by it alone, wherever its window comes: before that request, right after the request
// looked for the window and found none, right after the start looked for it and found none (the
// program on its way is then collected), or while the start waits for it. One stopped meanwhile
// is ended (asked first) before another is started. "Abrir catálogo" that does not find its
// window in time says so in a box, and never that the catalogue is not installed: it stays
// available and listed. The window comes when the test lets the program go, at the moment the
// link's seam names; nothing hangs on how fast the machine is.
TEST_F(CatalogoSuplente, CatalogoLentoEnAbrirSuVentanaNoSeArrancaDosVeces) {
  ASSERT_NO_FATAL_FAILURE(EnlazaParaFichasLentas());
  const fs::path fichas = CarpetaPrueba() / "informe - Fichas Técnicas.rtf";
  const std::string lento = kTextoCatalogoLento;
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  TiemposEnlaceCatalogo cortos = normales;
  cortos.msEsperaVentana = 300; // passes while the program is held
  const CatalogoSiempreDisponible sinAcciones;
  // When the held program is let go for the last request: before it, or when the link, in it,
  // has looked for the window and found none (at the request's look, the start's, or the wait's).
  enum class Cuando { ANTES, PETICION, ARRANQUE, ESPERA };
  const struct {
    const char *caso;
    bool detenido;
    bool abre; // the first asking is "Abrir catálogo", not a request for a document
    Cuando cuando;
  } casos[] = {
      {"slow, its window while the start waits for it", false, false, Cuando::ESPERA},
      {"slow, its window just before the request", false, false, Cuando::ANTES},
      {"slow, its window right after the request's look", false, false, Cuando::PETICION},
      {"slow, its window right after the start's look", false, false, Cuando::ARRANQUE},
      {"stopped meanwhile", true, false, Cuando::ANTES},
      {"slow, for Abrir catálogo", false, true, Cuando::ESPERA},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    const bool detenido = c.detenido;
    CatalogoSuplentePrueba::CierraProgramas();
    fs::remove(fichas);
    PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
    PonTiemposEnlaceCatalogo(cortos);
    if (c.abre) {
      LimpiaCajasMostradas();
      EXPECT_EQ(AbreCatalogoTrabajo(), ABRE_CATALOGO_NINGUNO);
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, lento);
      Lista *lista = ObtenListaCatalogos();
      EXPECT_NE(BuscaCatalogoEnLista(lista, "EUR_710"), nullptr);
      ListaDestruye(lista);
    } else {
      EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_SIN_PROGRAMA);
      EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(), lento);
    }
    const int64_t retenido = pausa.Espera();
    ASSERT_GT(retenido, 0);
    // Programs started from now on are not held (a second one would show its window at once).
    unsetenv("ORBEL_CATALOGO_PAUSA_VENTANA");
    EXPECT_TRUE(EsCatalogoDisponible());
    if (detenido) {
      ASSERT_NO_FATAL_FAILURE(CatalogoSuplentePrueba::Detiene(retenido));
    } else {
      // Still held when the next request comes: it waits for it again, and starts no other.
      EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_SIN_PROGRAMA);
      EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(), lento);
      EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(), std::vector<int64_t>{retenido});
      EXPECT_TRUE(EsCatalogoDisponible());
    }
    PonTiemposEnlaceCatalogo(normales);
    // Let go, and its window on the bus (looked for there, not through the link).
    bool soltado = false;
    const auto Suelta = [&] {
      pausa.Suelta();
      soltado = true;
      if (detenido) return; // a stopped one takes the byte when it is continued, if ever
      const std::optional<VentanaBus> v = CatalogoSuplentePrueba::EsperaVentana("EUR_710");
      ASSERT_TRUE(v);
      EXPECT_EQ(v->pid, retenido);
    };
    if (c.cuando == Cuando::ANTES) {
      ASSERT_NO_FATAL_FAILURE(Suelta());
    } else {
      const MiradaVentanaCatalogo mirada = c.cuando == Cuando::PETICION   ? MiradaVentanaCatalogo::PETICION
                                           : c.cuando == Cuando::ARRANQUE ? MiradaVentanaCatalogo::ARRANQUE
                                                                          : MiradaVentanaCatalogo::ESPERA;
      PonGanchoSinVentanaCatalogo([&](MiradaVentanaCatalogo m) {
        if (m == mirada && !soltado) Suelta();
      });
    }
    EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_OK);
    PonGanchoSinVentanaCatalogo(nullptr);
    EXPECT_TRUE(soltado);
    EXPECT_TRUE(fs::exists(fichas)) << LeeFicheroPrueba(diario_);
    const std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(), std::vector<int64_t>{v->pid});
    EXPECT_TRUE(EsCatalogoDisponible());
    if (detenido) {
      // Ended and reaped before the one that served the request was started.
      EXPECT_NE(v->pid, retenido);
      errno = 0;
      EXPECT_EQ(waitpid(static_cast<pid_t>(retenido), nullptr, WNOHANG), -1);
      EXPECT_EQ(errno, ECHILD);
    } else {
      EXPECT_EQ(v->pid, retenido);
    }
  }
}

// A catalogue program slow to show its window is on its way only until its window comes: once
// it has come, whether the link saw it (a request it served, or a look for it, as the menus do
// before they open the catalogue) or not (it came and went with nothing looking), it is a running
// catalogue program like any other. When it then runs on without its window, the next request is
// not left waiting for it (nor said as a catalogue program that did not open its window in time),
// nor is "Abrir catálogo" told that the catalogue is not installed: a new one is started and serves
// it, the catalogue stays available and listed, and the windowless one is left to itself.
TEST_F(CatalogoSuplente, CatalogoSinVentanaTrasAbrirlaNoSeEsperaComoEnCamino) {
  ASSERT_NO_FATAL_FAILURE(EnlazaParaFichasLentas());
  const fs::path fichas = CarpetaPrueba() / "informe - Fichas Técnicas.rtf";
  const std::string lento = kTextoCatalogoLento;
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  TiemposEnlaceCatalogo cortos = normales;
  cortos.msEsperaVentana = 300; // passes while the program is held
  const CatalogoSiempreDisponible sinAcciones;
  enum class Visto { SERVIDO, MIRADO, NADIE };
  const struct {
    const char *caso;
    Visto visto;
    bool abre; // "Abrir catálogo" before the next request
  } casos[] = {
      {"seen by a request it served", Visto::SERVIDO, false},
      {"seen by a look for it", Visto::MIRADO, false},
      {"came and went with nothing looking", Visto::NADIE, false},
      {"came and went with nothing looking, then Abrir catálogo", Visto::NADIE, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    CatalogoSuplentePrueba::CierraProgramas();
    fs::remove(fichas);
    PausaCatalogoPrueba fin(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_FIN");
    int64_t primero = 0;
    {
      PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
      PonTiemposEnlaceCatalogo(cortos);
      EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_SIN_PROGRAMA);
      PonTiemposEnlaceCatalogo(normales);
      EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(), lento);
      primero = pausa.Espera();
      ASSERT_GT(primero, 0);
      pausa.Suelta();
    }
    // Its window comes.
    const std::optional<VentanaBus> v = CatalogoSuplentePrueba::EsperaVentana("EUR_710");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->pid, primero);
    if (c.visto == Visto::SERVIDO) {
      EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_OK);
      EXPECT_TRUE(fs::exists(fichas)) << LeeFicheroPrueba(diario_);
      fs::remove(fichas);
    } else if (c.visto == Visto::MIRADO) {
      EXPECT_TRUE(ExisteVentanaCatalogo("EUR_710"));
    }
    // Its window is closed, and it runs on without one.
    ASSERT_TRUE(PideCierreVentanaBus(*v));
    ASSERT_EQ(fin.Espera(), primero);
    EXPECT_FALSE(BuscaVentanaBus(TextoCadena(343), nullptr));
    ASSERT_TRUE(ProcesoEnMarcha(primero));

    if (c.abre) {
      EXPECT_EQ(AbreCatalogoTrabajo(), ABRE_CATALOGO_OK);
      const std::optional<VentanaBus> abierta = ObtenVentanaCatalogo();
      ASSERT_TRUE(abierta);
      EXPECT_NE(abierta->pid, primero);
    }
    EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_OK);
    EXPECT_NE(TextoDocumentoNoCreadoCatalogo(), lento);
    EXPECT_TRUE(fs::exists(fichas)) << LeeFicheroPrueba(diario_);
    EXPECT_TRUE(RTFCompleto(fichas));
    // Still available, and still in the list of catalogues.
    EXPECT_TRUE(EsCatalogoDisponible());
    Lista *lista = ObtenListaCatalogos();
    EXPECT_NE(BuscaCatalogoEnLista(lista, "EUR_710"), nullptr);
    ListaDestruye(lista);
    const std::optional<VentanaBus> nueva = ObtenVentanaCatalogo();
    ASSERT_TRUE(nueva);
    EXPECT_NE(nueva->pid, primero);
    // The windowless one was not ended: whatever it was finishing is its own.
    EXPECT_TRUE(ProcesoEnMarcha(primero));
    EXPECT_FALSE(ProcesoDetenido(primero));
    EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(),
              (std::vector<int64_t>{std::min(primero, nueva->pid), std::max(primero, nueva->pid)}));
  }
}

// A catalogue program still at work on a document when the long wait passes is left to finish it,
// and the next request, which it does not take, never ends it unasked: the user is asked. Told no,
// the request is said not served yet because the program is busy, and that it may still be: the
// document it was making comes out whole, and then, the request having stayed with it (a program
// that takes its requests in turn), the one asked. Told yes, it is ended and a new one serves the
// request.
TEST_F(CatalogoSuplente, CatalogoOcupadoNoSeCierraSinPreguntar) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-N60', 'C0001', 2, 38.5)"));
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor(kSeccionInformeRTFCatalogo, kClaveInformeRTFCatalogo,
                                              (CarpetaPrueba() / "informe.rtf").c_str()));
  const fs::path fichas = CarpetaPrueba() / "informe - Fichas Técnicas.rtf";
  const std::string pregunta = "El programa del catálogo está ocupado con otro trabajo y no atiende esta "
                               "petición.\n\n¿Desea cerrarlo y ponerlo en marcha de nuevo? Lo que está haciendo "
                               "no se terminará.";
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  TiemposEnlaceCatalogo cortos = normales;
  cortos.msLargo = 300; // passes while the document is held
  AjustesBus colgado;
  colgado.msColgado = 200;
  PausaCatalogoPrueba pausa(CarpetaPrueba());
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
  const std::optional<VentanaBus> v = ObtenVentanaCatalogo();
  ASSERT_TRUE(v);
  // The sheets held in their middle past the long wait: left to finish.
  const auto PideFichasRetenidas = [&] {
    int64_t retenido = 0;
    std::thread espera([&] { retenido = pausa.Espera(); });
    PonTiemposEnlaceCatalogo(cortos);
    EXPECT_EQ(EnviaExportaFichasRTF(), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    PonTiemposEnlaceCatalogo(normales);
    espera.join();
    EXPECT_EQ(retenido, v->pid);
    EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(),
              "El programa del catálogo no acabó el documento a tiempo: puede que aún lo esté haciendo.");
  };
  const auto Preguntas = [&pregunta] {
    int n = 0;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) n += c.texto == pregunta;
    return n;
  };

  {
    SCOPED_TRACE("the user says no");
    ASSERT_NO_FATAL_FAILURE(PideFichasRetenidas());
    LimpiaCajasMostradas();
    PonAjustesBus(colgado);
    EXPECT_EQ(EnviaExportaPresupuesto(1, 0, 12.5, 3, "Hospital"), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    PonAjustesBus(AjustesBus{});
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_EQ(TextoDocumentoNoCreadoCatalogo(),
              "El programa del catálogo está ocupado con otro trabajo y todavía no ha atendido la petición: "
              "puede que haga el documento cuando termine. Compruebe si lo ha hecho antes de volver a pedirlo.");
    EXPECT_TRUE(ProcesoEnMarcha(v->pid));
    EXPECT_FALSE(ProcesoDetenido(v->pid));
    EXPECT_FALSE(fs::exists(Exportado()));
    // Let go, it finishes the sheets: whole, in their place; then it takes the budget's request,
    // as the box said it might.
    pausa.Suelta();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlazoEspera(60000));
    while (!(fs::exists(fichas) && fs::exists(Exportado())) && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(fichas)) << LeeFicheroPrueba(diario_);
    EXPECT_TRUE(RTFCompleto(fichas));
    EXPECT_NE(LeeFicheroPrueba(fichas).find("LUM-N60"), std::string::npos);
    EXPECT_TRUE(fs::exists(Exportado())) << LeeFicheroPrueba(diario_);
    EXPECT_EQ(ObtenVentanaCatalogo()->pid, v->pid);
  }

  {
    SCOPED_TRACE("the user says yes");
    fs::remove(fichas);
    ASSERT_NO_FATAL_FAILURE(PideFichasRetenidas());
    fs::remove(Exportado());
    unsetenv("ORBEL_CATALOGO_PAUSA"); // the new one is not held
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([&pregunta](const CajaMensajeMostrada &c) -> int {
      if (c.texto != pregunta) return BotonPorDefectoCaja(c.tipo);
      // The short hung time served to see it busy; the new one starts as for a user.
      PonAjustesBus(AjustesBus{});
      return IDYES;
    });
    PonAjustesBus(colgado);
    EXPECT_EQ(EnviaExportaPresupuesto(1, 0, 12.5, 3, "Hospital"), ENVIO_CATALOGO_OK);
    PonAjustesBus(AjustesBus{});
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_TRUE(fs::exists(Exportado())) << LeeFicheroPrueba(diario_);
    errno = 0;
    EXPECT_EQ(waitpid(static_cast<pid_t>(v->pid), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    const std::optional<VentanaBus> nueva = ObtenVentanaCatalogo();
    ASSERT_TRUE(nueva);
    EXPECT_NE(nueva->pid, v->pid);
  }
}

// Another catalogue program asked to close may still be there, its window listed, when the
// working one starts (a busy machine): the start waits for the window of the program it started,
// and the request goes to it.
TEST_F(CatalogoSuplente, OtroCatalogoQueTardaEnCerrar) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  int cierres = 0;
  ExtremoBus otro(TextoCadena(343), "EUR_730", [&cierres](uint32_t n, const MensajeBus &) {
    cierres += BuscaMensajeCatalogo(n) == MC_CIERRA_CATALOGO;
    return int64_t{1}; // answers, and stays a while
  });
  ASSERT_TRUE(otro.EstaRegistrado());
  EXPECT_EQ(EnviaExportaPresupuesto(1, 0, 12.5, 3, "Hospital"), 0);
  EXPECT_EQ(cierres, 1);
  EXPECT_TRUE(EsCatalogoDisponible());
  EXPECT_NE(LeeFicheroPrueba(diario_).find("Orbel_ExportaPresupuesto|"), std::string::npos);
}

TEST_F(CatalogoSuplente, CatalogoNoDisponibleSinOtroInstalado) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  // The program is gone: nothing is installed any more, and the chooser is never shown.
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO",
                                              (CarpetaPrueba() / "no-existe").c_str()));
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO",
                                                (CarpetaPrueba() / "no-existe").c_str()));
  int noDisponible = 0, elecciones = 0;
  PonAccionesEnlaceCatalogo({[&] { noDisponible++; },
                             [&](const std::string &) {
                               elecciones++;
                               return std::optional<std::string>();
                             }});
  EXPECT_EQ(AbreCatalogoTrabajo(), 1);
  EXPECT_EQ(noDisponible, 1);
  EXPECT_EQ(elecciones, 0);
  EXPECT_FALSE(EsCatalogoDisponible());
  EXPECT_EQ(EnviaActualizaReferencia(nullptr, "LUM-N60", "EUR_710"), 2);
  PonAccionesEnlaceCatalogo({});
}

TEST_F(CatalogoSuplente, PresupuestoConLosValoresDelProyectoYDeLaBase) {
  DatosCatalogo *d = InstalaYLee();
  ASSERT_NE(d, nullptr);
  const fs::path base = CreaBaseIntercambio();
  IniciaEnlace(d);
  LiberaDatosCatalogo(d);
  // Generic labels: placed products with a label whose product has no signs of its own (NumRotulos
  // null or 0); a label on a product with signs, or a product without a label, is not one.
  CreaModuloDatos();
  ASSERT_TRUE(ModuloDatosOLEDB->PonBaseDatos(base.c_str()));
  ASSERT_EQ(ModuloDatosOLEDB->CreaTabla("PRODUCTOSUTILIZADOS", BuscaEstructuraTabla("PRODUCTOSUTILIZADOS")),
            0);
  {
    ConexionBaseDatos bd;
    bd.PonFichero(base);
    bd.Abre();
    bd.Ejecuta(
        "INSERT INTO PRODUCTOS (CodProd, Referencia, NumRotulos) VALUES (1, 'SIN', NULL), (2, 'CERO', 0), "
        "(3, 'CON', 1)");
    const struct {
      const char *id;
      int codProd, rotulo;
    } colocados[] = {{"a", 1, 1}, {"b", 2, 1}, {"c", 2, 1}, {"d", 3, 1}, {"e", 1, 0}};
    for (const auto &c : colocados)
      bd.Ejecuta(
          "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, Rotulo) VALUES (?, 'P', ?, ?)",
          {std::string(c.id), static_cast<double>(c.codProd), static_cast<double>(c.rotulo)});
  }
  ReiniciaProyecto();
  ObtenProyecto()->nombre = "Hospital";
  ObtenProyecto()->precioRotuloGenerico = 12.5;

  fs::remove(diario_);
  EXPECT_EQ(EnviaExportaPresupuesto(0, 0), 0);
  EXPECT_EQ(EnviaExportaPresupuesto(2, 1), 0);
  const std::string diario = LeeFicheroPrueba(diario_);
  EXPECT_NE(diario.find("|PP=1FE=0PL=12.50NR=3PR=Hospital\n"), std::string::npos) << diario;
  EXPECT_NE(diario.find("|PP=0FE=2PL=12.50NR=3PR=Hospital\n"), std::string::npos) << diario;
  ASSERT_EQ(respuestas_.size(), 1u);
  EXPECT_EQ(respuestas_[0].nombre, "Orbel_PresupuestoRTF_OK");

  // A project name too long for the request is refused before anything is sent.
  ObtenProyecto()->nombre = std::string(250, 'p');
  EXPECT_EQ(EnviaExportaPresupuesto(0, 0), -2);
}

// The FIEBDC and text budgets list the products the exchange database counts as used, with their
// units, unit price and amount (a product used 0 times is left out), the request's generic labels
// and the total: 2 x 10.50 + 1 x 20.00 + 3 labels x 12.50 = 78.50.
TEST_F(CatalogoSuplente, PresupuestoConLosProductosUtilizados) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos(
      "(1, 'LUM-N60', 'C0001', 2, 10.5), (2, 'LUM-N100', 'C0002', 1, 20), (3, 'SEN-X', 'C0009', 0, 7)"));
  const struct {
    uint8_t formato;
    const char *fichero;
    std::vector<std::string> lineas;
  } casos[] = {
      {1,
       "PRESUPUESTO.TXT",
       {"Presupuesto\tHospital\n", "LUM-N100\tC0002\t1\t20.00\t20.00\n", "LUM-N60\tC0001\t2\t10.50\t21.00\n",
        "Rotulos genericos\t\t3\t12.50\t37.50\n", "Total\t\t\t\t78.50\n"}},
      {0,
       "PRESUPUESTO.BC3",
       {"~V|EUR_710|FIEBDC-3/2016|", "~C|PRESUPUESTO##||Hospital|78.50||0|\r\n",
        "~C|LUM-N60|u|LUM-N60|10.50||0|\r\n", "~C|ROTULOS_GENERICOS|u|Rotulos genericos|12.50||0|\r\n",
        "~D|PRESUPUESTO##|LUM-N100\\1\\1\\LUM-N60\\1\\2\\ROTULOS_GENERICOS\\1\\3\\|\r\n"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.fichero);
    ASSERT_EQ(EnviaExportaPresupuesto(c.formato, 0, 12.5, 3, "Hospital"), 0);
    const std::string texto = LeeFicheroPrueba(Exportado());
    for (const std::string &linea : c.lineas)
      EXPECT_NE(texto.find(linea), std::string::npos) << linea << texto;
    EXPECT_EQ(texto.find("SEN-X"), std::string::npos) << texto;
  }
}

// A data sheet printed by reference or by code goes where the program's last print went, read
// again for each request (the running catalogue follows a new choice): one page, its reference,
// its pictures. A reference the catalogue lacks prints nothing.
TEST_F(CatalogoSuplente, FichaImpresaDondeLaUltimaImpresion) {
  EXIGE_PROGRAMAS("pdftotext", "pdfimages");
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-SALIDA', 'C0211', 1, 58)"));
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_710"));
  const struct {
    const char *codigo;
    const char *referencia;
    const char *fichero;
    int imagenes; // 0: nothing printed
  } casos[] = {{"C0211", "LUM-SALIDA", "primera.pdf", 2},
               {nullptr, "ROT-SALIDA", "segunda.pdf", 1},
               {nullptr, "NO-EXISTE", "tercera.pdf", 0}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.referencia);
    EleccionImpresora e;
    e.fichero = CarpetaPrueba() / c.fichero;
    GuardaImpresoraUsuario(e);
    EnviaImprimeFicha(c.codigo, c.referencia);
    if (c.imagenes == 0) {
      EXPECT_FALSE(fs::exists(e.fichero));
      continue;
    }
    ASSERT_TRUE(fs::exists(e.fichero)) << LeeFicheroPrueba(diario_);
    const std::string texto = EjecutaOrden("pdftotext " + Comillas(e.fichero) + " -");
    EXPECT_NE(texto.find(c.referencia), std::string::npos) << texto;
    EXPECT_EQ(ImagenesPorPaginaPdf(e.fichero), std::vector<int>{c.imagenes});
  }
}

// Money and counts of a budget are read as stored: two runs of 2,000,000,000 units at 12.40 (the
// price column is single precision, the count beyond 32 bits) make 49,600,000,000.00.
TEST_F(CatalogoSuplente, PresupuestoDeCantidadesAbsurdasAlCentimo) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'BAL-LED-A', 'C0101', 4000000000, 12.4)"));
  ASSERT_EQ(EnviaExportaPresupuesto(1, 0, 0.0, 0, "Hospital"), 0);
  const std::string texto = LeeFicheroPrueba(Exportado());
  EXPECT_NE(texto.find("BAL-LED-A\tC0101\t4000000000\t12.40\t49600000000.00\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Total\t\t\t\t49600000000.00\n"), std::string::npos) << texto;
}

// The RTF budget that completes the RTF report lists the lines, the generic labels and the total
// of the text budget, figure for figure, as a word processor shows it, with its headings in the
// program's language. Money is exact whatever the quantities: 2^43 units (a count the single
// precision column keeps whole) at 12.34 beside 0.30, 0.07, 0.01 and a label at 0.05 make
// 108,543,787,894,047.15, which a sum in binary floating point makes .14.
TEST_F(CatalogoSuplente, PresupuestoRTFConLasCifrasDelDeTexto) {
  EXIGE_PROGRAMAS("soffice", "pdftotext");
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos(
      "(1, 'BAL-LED {A}', 'C0101', 8796093022208, 12.34), (2, 'LUM-N60', 'C0001', 3, 0.1), "
      "(3, 'LUZ-07', 'C0007', 1, 0.07), (4, 'PIL-01', 'C0011', 1, 0.01), (5, 'SEN-X', 'C0009', 0, 7)"));
  ASSERT_EQ(EnviaExportaPresupuesto(1, 0, 0.05, 1, "Hospital"), 0);
  const std::string texto = LeeFicheroPrueba(Exportado());
  // The text budget's rows as their non-empty fields, the labels and the total by themselves.
  std::vector<std::vector<std::string>> lineas;
  std::istringstream filas(texto);
  for (std::string fila; std::getline(filas, fila);) {
    std::vector<std::string> campos;
    std::istringstream c(fila);
    for (std::string campo; std::getline(c, campo, '\t');)
      if (!campo.empty()) campos.push_back(campo);
    if (campos.size() >= 2 && campos[0] != "Presupuesto" && campos[0] != "Referencia")
      lineas.push_back(campos);
  }
  ASSERT_EQ(lineas.size(), 6u) << texto;
  EXPECT_EQ(lineas[0], (std::vector<std::string>{"BAL-LED {A}", "C0101", "8796093022208", "12.34",
                                                 "108543787894046.72"}));
  EXPECT_EQ(lineas[4], (std::vector<std::string>{"Rotulos genericos", "1", "0.05", "0.05"}));
  EXPECT_EQ(lineas[5], (std::vector<std::string>{"Total", "108543787894047.15"}));

  const struct {
    const char *idioma, *titulo, *rotulos;
  } idiomas[] = {{"ES", "Presupuesto", "Rótulos genéricos"}, {"EN", "Budget", "Generic sign labels"}};
  for (const auto &i : idiomas) {
    SCOPED_TRACE(i.idioma);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", i.idioma));
    respuestas_.clear();
    ASSERT_EQ(EnviaExportaPresupuesto(2, 1, 0.05, 1, "Hospital"), 0);
    ASSERT_EQ(respuestas_.size(), 1u);
    EXPECT_EQ(respuestas_[0].nombre, "Orbel_PresupuestoRTF_OK");
    const fs::path carpeta = CarpetaPrueba() / i.idioma;
    fs::create_directories(carpeta);
    fs::copy_file(CarpetaPrueba() / "tmp" / "PROYTMP" / "PRESUPUESTO.RTF", carpeta / "presupuesto.rtf");
    const fs::path pdf = ConvierteDocumentos({carpeta / "presupuesto.rtf"}, carpeta).front();
    // The document's lines as read, their blanks made single.
    std::vector<std::string> leidas;
    std::istringstream pagina(EjecutaOrden("pdftotext -layout " + Comillas(pdf) + " -"));
    for (std::string l; std::getline(pagina, l);) {
      std::istringstream palabras(l);
      std::string u;
      for (std::string w; palabras >> w;) u += (u.empty() ? "" : " ") + w;
      if (!u.empty()) leidas.push_back(u);
    }
    ASSERT_GE(leidas.size(), 2u);
    EXPECT_EQ(leidas[0], i.titulo);
    EXPECT_EQ(leidas[1], "Hospital");
    // Every line of the text budget, in its order; the labels and the total under their words.
    size_t desde = 2;
    for (std::vector<std::string> campos : lineas) {
      if (campos[0] == "Rotulos genericos") campos[0] = i.rotulos;
      std::string esperada;
      for (const std::string &c : campos) esperada += (esperada.empty() ? "" : " ") + c;
      const auto en = std::find(leidas.begin() + static_cast<std::ptrdiff_t>(desde), leidas.end(), esperada);
      EXPECT_NE(en, leidas.end()) << esperada << "\n" << ::testing::PrintToString(leidas);
      if (en != leidas.end()) desde = static_cast<size_t>(en - leidas.begin()) + 1;
    }
    const std::string todo = ::testing::PrintToString(leidas);
    EXPECT_EQ(todo.find("SEN-X"), std::string::npos) << "a product not used";
  }
}

TEST_F(CatalogoSuplente, EleccionDeOtroCatalogoCambiaElDeTrabajo) {
  std::string descripcion710;
  fs::path base;
  ASSERT_NO_FATAL_FAILURE(EnlazaSinProgramaConOtroInstalado(&descripcion710, &base));
  std::vector<std::string> mensajes;
  int noDisponible = 0;
  PonAccionesEnlaceCatalogo({[&] { noDisponible++; },
                             [&](const std::string &mensaje) {
                               mensajes.push_back(mensaje);
                               return std::optional<std::string>("EUR_720");
                             }});
  EXPECT_EQ(AbreCatalogoTrabajo(), 0);
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_720");
  EXPECT_EQ(noDisponible, 0);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_NE(mensajes[0].find(descripcion710), std::string::npos) << mensajes[0];
  ASSERT_FALSE(respuestas_.empty());
  EXPECT_EQ(respuestas_.back().nombre, "Orbel_BaseActualizada");
  EXPECT_EQ(Cuenta(base, "SELECT COUNT(*) FROM PRODUCTOS WHERE Catalogo = ?", "EUR_720"), 15);
  EXPECT_TRUE(EsCatalogoDisponible());

  // Once the database is this catalogue's, a request for every reference is a plain update.
  alResponder_ = nullptr;
  respuestas_.clear();
  EXPECT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_720"), 0);
  ASSERT_EQ(respuestas_.size(), 1u);
  EXPECT_EQ(respuestas_[0].nombre, "Orbel_ReferenciaActualizada");
  PonAccionesEnlaceCatalogo({});
}

// The catalogue chosen in place of a project's catalogue that is not available, its program
// slower to show its window than the link waits for it (held as it starts): "Abrir catálogo" says
// that it did not open its window in time, never that the chosen catalogue is no longer
// available, and it stays in the list. Chosen again, that program is waited for again, no second
// one started: its window comes while the start waits for it, it is asked, and the project takes
// the chosen catalogue.
TEST_F(CatalogoSuplente, EleccionDeUnCatalogoLentoNoLoQuitaDeLaLista) {
  std::string descripcion710;
  fs::path base;
  ASSERT_NO_FATAL_FAILURE(EnlazaSinProgramaConOtroInstalado(&descripcion710, &base));
  int elecciones = 0, noDisponible = 0;
  PonAccionesEnlaceCatalogo({[&] { noDisponible++; },
                             [&](const std::string &) {
                               elecciones++;
                               return std::optional<std::string>("EUR_720");
                             }});
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  TiemposEnlaceCatalogo cortos = normales;
  cortos.msEsperaVentana = 300; // passes while the program is held
  PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
  PonTiemposEnlaceCatalogo(cortos);
  LimpiaCajasMostradas();
  EXPECT_EQ(AbreCatalogoTrabajo(), ABRE_CATALOGO_NINGUNO);
  PonTiemposEnlaceCatalogo(normales);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas().back().texto, kTextoCatalogoLento);
  EXPECT_EQ(elecciones, 1);
  EXPECT_EQ(noDisponible, 0);
  Lista *lista = ObtenListaCatalogos();
  EXPECT_NE(BuscaCatalogoEnLista(lista, "EUR_720"), nullptr);
  ListaDestruye(lista);
  const int64_t retenido = pausa.Espera();
  ASSERT_GT(retenido, 0);
  unsetenv("ORBEL_CATALOGO_PAUSA_VENTANA");

  // Let go while the next choice's start waits for it.
  bool soltado = false;
  PonGanchoSinVentanaCatalogo([&](MiradaVentanaCatalogo m) {
    if (m != MiradaVentanaCatalogo::ESPERA || soltado) return;
    soltado = true;
    pausa.Suelta();
  });
  EXPECT_EQ(AbreCatalogoTrabajo(), ABRE_CATALOGO_OK);
  PonGanchoSinVentanaCatalogo(nullptr);
  EXPECT_TRUE(soltado);
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_720");
  EXPECT_EQ(elecciones, 2);
  EXPECT_EQ(noDisponible, 0);
  EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(), std::vector<int64_t>{retenido});
  PonAccionesEnlaceCatalogo({});
}

namespace {
// The exchange database's products replaced by the given PRODUCTOS rows of (CodProd, Referencia,
// Codigos, Utilizados, Precio).
void CambiaProductos(const std::string &filas) {
  ConexionBaseDatos bd;
  bd.PonFichero(CarpetaPrueba() / "tmp" / "proyecto.mdb");
  bd.Abre();
  bd.Ejecuta("DELETE FROM PRODUCTOS");
  bd.Ejecuta("INSERT INTO PRODUCTOS (CodProd, Referencia, Codigos, Utilizados, Precio) VALUES " + filas);
}

// A FIEBDC file's records, each without its leading '~' and its line end, as fields.
std::vector<std::vector<std::string>> RegistrosFIEBDC(const std::string &bc3) {
  std::vector<std::vector<std::string>> registros;
  std::istringstream lineas(bc3);
  for (std::string l; std::getline(lineas, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    EXPECT_TRUE(!l.empty() && l[0] == '~') << l;
    std::vector<std::string> campos;
    std::istringstream c(l.substr(std::min<size_t>(1, l.size())));
    for (std::string campo; std::getline(c, campo, '|');) campos.push_back(campo);
    registros.push_back(campos);
  }
  return registros;
}

// The fields of a breakdown ("code\factor\units\…").
std::vector<std::string> PartesDesglose(const std::string &desglose) {
  std::vector<std::string> partes;
  std::istringstream d(desglose);
  for (std::string p; std::getline(d, p, '\\');) partes.push_back(p);
  return partes;
}
} // namespace

// Units and prices are counted exactly as stored, whatever the single precision columns would
// round them to: 16,777,217 units (one more than a float holds whole) at 12.40 make 208,037,490.80.
// A count, a price, a label price or an amount beyond 64 bits of cents is refused, never printed
// wrapped: nothing is written, the user is told, and the printed budget names the reason to the
// program.
TEST_F(CatalogoSuplente, PresupuestoExactoOLoQueNoSeCuentaRechazado) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'BAL-LED-A', 'C0101', 1, 1)"));
  const struct Caso {
    const char *filas;
    double precioRotulo;
    int32_t rotulos;
    const char *linea; // null: refused
  } casos[] = {
      {"(1, 'BAL-LED-A', 'C0101', 16777217, 12.4)", 0.0, 0, "BAL-LED-A\tC0101\t16777217\t12.40\t208037490.80\n"},
      {"(1, 'BAL-LED-A', 'C0101', 16777217, 12.4)", 0.05, 16777217, "Total\t\t\t\t208876351.65\n"},
      {"(1, 'BAL-LED-A', 'C0101', 1e19, 12.4)", 0.0, 0, nullptr},       // units beyond 64 bits
      {"(1, 'LUM-N60', 'C0001', 1, 1e17)", 0.0, 0, nullptr},            // a price beyond 64 bits of cents
      {"(1, 'BAL-LED-A', 'C0101', 1e15, 100000)", 0.0, 0, nullptr},     // an amount beyond them
      {"(1, 'LUM-N60', 'C0001', 1, 1)", 1e17, 1, nullptr},              // the labels' price
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.filas + std::string(" ") + std::to_string(c.precioRotulo));
    CambiaProductos(c.filas);
    fs::remove(Exportado());
    fs::remove(diario_);
    ASSERT_EQ(EnviaExportaPresupuesto(1, 0, c.precioRotulo, c.rotulos, "Hospital"), 0);
    if (c.linea) {
      const std::string texto = LeeFicheroPrueba(Exportado());
      EXPECT_NE(texto.find(c.linea), std::string::npos) << texto;
      continue;
    }
    EXPECT_FALSE(fs::exists(Exportado()));
    EXPECT_NE(LeeFicheroPrueba(diario_).find("Aviso|El presupuesto no se puede contar"), std::string::npos)
        << LeeFicheroPrueba(diario_);
    // The printed budget is refused too, and the program is told why.
    EXPECT_EQ(EnviaImprimePresupuesto(1, c.precioRotulo, c.rotulos, "Hospital"),
              ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
    EXPECT_NE(TextoDocumentoNoCreadoCatalogo().find("no se pueden contar en el presupuesto"), std::string::npos)
        << TextoDocumentoNoCreadoCatalogo();
  }
}

// The FIEBDC budget as a FIEBDC reader takes it: its root concept's breakdown (the products and the
// generic sign labels, each by its code with its units) adds up to the root's price, and no code
// holds a character that means something to the reader (the separators, the chapter and root mark
// '#', the percentage mark '%'), the references staying whole in the summaries; codes stay unique.
// Its texts are in the character set its header declares.
TEST_F(CatalogoSuplente, FiebdcQueSumaYCodigosSeguros) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos(
      "(1, 'A#1', 'C1', 2, 10.5), (2, 'A_1', 'C2', 1, 20), (3, 'B|2', 'C3', 3, 1.25), (4, 'C\\3', 'C4', 1, 4), "
      "(5, 'D~4', 'C5', 1, 0.5), (6, 'E%5', 'C6', 7, 3)"));
  ASSERT_EQ(EnviaExportaPresupuesto(0, 0, 12.5, 3, "Hospital #1 Ñ"), 0);
  const std::string bc3 = LeeFicheroPrueba(Exportado());
  const std::vector<std::vector<std::string>> registros = RegistrosFIEBDC(bc3);
  const auto Centimos = [](const std::string &t) {
    const size_t punto = t.find('.');
    return std::stoll(t.substr(0, punto)) * 100 + std::stoll(t.substr(punto + 1));
  };
  std::map<std::string, int64_t> precios;
  std::map<std::string, std::string> resumenes;
  int64_t raiz = -1;
  std::string desglose;
  for (const auto &r : registros) {
    if (r[0] == "C") {
      if (r[1] == "PRESUPUESTO##") {
        raiz = Centimos(r[4]);
        EXPECT_EQ(r[3], "Hospital #1 \xD1"); // the ANSI (Windows-1252) the header declares
        continue;
      }
      EXPECT_EQ(r[1].find_first_of("#%\\~"), std::string::npos) << r[1];
      EXPECT_TRUE(precios.emplace(r[1], Centimos(r[4])).second) << "code twice: " << r[1];
      resumenes[r[1]] = r[3];
    } else if (r[0] == "D") {
      ASSERT_EQ(r[1], "PRESUPUESTO##");
      desglose = r[2];
    }
  }
  // 2 x 10.50 + 20 + 3 x 1.25 + 4 + 0.50 + 7 x 3 + 3 labels x 12.50 = 107.75
  EXPECT_EQ(raiz, 10775);
  const std::vector<std::string> partes = PartesDesglose(desglose);
  ASSERT_EQ(partes.size() % 3, 0u) << desglose;
  int64_t suma = 0;
  for (size_t i = 0; i < partes.size(); i += 3) {
    ASSERT_TRUE(precios.count(partes[i])) << partes[i];
    suma += precios[partes[i]] * std::stoll(partes[i + 1]) * std::stoll(partes[i + 2]);
  }
  EXPECT_EQ(suma, raiz) << bc3;
  EXPECT_EQ(partes.size() / 3, 7u); // six products and the labels
  EXPECT_EQ(resumenes["A_1"], "A#1");
  EXPECT_EQ(resumenes["A_1_2"], "A_1");
  EXPECT_EQ(resumenes["E_5"], "E%5");
}

// References that differ only in letters Windows-1252 lacks ("Ł1" and "Ś1" are both "?1" in it)
// keep codes of their own in the file, so that a reader takes them for different products: each
// code once, with its own price, and its own units in the breakdown.
TEST_F(CatalogoSuplente, FiebdcCodigosDistintosFueraDeWindows1252) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos(
      "(1, 'Ł1', 'C1', 2, 10), (2, 'Ś1', 'C2', 3, 20), (3, 'Ж1', 'C3', 1, 5), (4, 'Ω1', 'C4', 4, 1)"));
  ASSERT_EQ(EnviaExportaPresupuesto(0, 0, 0.0, 0, "Hospital"), 0);
  const std::string bc3 = LeeFicheroPrueba(Exportado());
  std::map<std::string, std::string> precios; // by code
  std::vector<std::string> partes;
  for (const auto &r : RegistrosFIEBDC(bc3)) {
    ASSERT_GE(r.size(), 3u);
    if (r[0] == "C" && r[1] != "PRESUPUESTO##") {
      ASSERT_GE(r.size(), 5u);
      EXPECT_TRUE(precios.emplace(r[1], r[4]).second) << "code twice: " << r[1];
    } else if (r[0] == "D") {
      partes = PartesDesglose(r[2]);
    }
  }
  EXPECT_EQ(precios.size(), 4u) << bc3;
  ASSERT_EQ(partes.size(), 12u) << bc3;
  std::multiset<std::pair<std::string, std::string>> lineas; // price and units of each line
  std::set<std::string> codigos;
  for (size_t i = 0; i < partes.size(); i += 3) {
    EXPECT_TRUE(codigos.insert(partes[i]).second) << "code twice in the breakdown: " << partes[i];
    ASSERT_TRUE(precios.count(partes[i])) << partes[i];
    lineas.insert({precios[partes[i]], partes[i + 2]});
  }
  EXPECT_EQ(lineas, (std::multiset<std::pair<std::string, std::string>>{
                        {"10.00", "2"}, {"20.00", "3"}, {"5.00", "1"}, {"1.00", "4"}}));
}

// A budget exported on its own onto a full disk (a small one filled to its last byte, where this
// process may mount one; else a folder the user may not write): the box says the budget was not
// written, which file and why, every word in the program's language; the file at the name stays
// as it was.
TEST_F(CatalogoSuplente, PresupuestoQueNoCabeSeDiceEnElIdiomaDelPrograma) {
  const fs::path carpeta = CarpetaPrueba() / "disco lleno";
  fs::create_directories(carpeta);
  const bool montado = ::mount("tmpfs", carpeta.c_str(), "tmpfs", 0, "size=65536") == 0;
  const std::unique_ptr<const fs::path, void (*)(const fs::path *)> desmonta(
      montado ? &carpeta : nullptr, [](const fs::path *c) { ::umount2(c->c_str(), MNT_DETACH); });
  if (!montado && ::geteuid() == 0) GTEST_SKIP() << "the superuser may not mount here and writes anywhere";
  const fs::path fichero = carpeta / "Presupuesto Hospital.bc3";
  EscribeFicheroPrueba(fichero, "el anterior");
  if (montado) {
    // Filled to its last byte.
    const int fd = ::open((carpeta / "relleno").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string bloque(4096, 'x');
    while (fd >= 0 && ::write(fd, bloque.data(), bloque.size()) > 0) {
    }
    while (fd >= 0 && ::write(fd, bloque.data(), 1) > 0) {
    }
    if (fd >= 0) ::close(fd);
  } else {
    fs::permissions(carpeta, fs::perms(0555));
  }
  // The catalogue program, started by the first request, saves where this says.
  setenv("ORBEL_CATALOGO_GUARDAR", fichero.c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-N60', 'C0001', 2, 10.5)"));
  const struct Caso {
    const char *idioma;
    std::string caja;
  } casos[] = {
      {"ES", "No se ha escrito el presupuesto:\n\n\"" + fichero.string() + "\"\n\n" +
                 (montado ? "No queda espacio libre en el disco."
                          : "No hay permiso para leer o escribir en el fichero o la carpeta.")},
      {"EN", "The budget was not written:\n\n\"" + fichero.string() + "\"\n\n" +
                 (montado ? "There is no free space left on the disk."
                          : "There is no permission to read or write the file or the folder.")},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", c.idioma));
    fs::remove(diario_);
    ASSERT_EQ(EnviaExportaPresupuesto(0, 0, 0.0, 0, "Hospital"), 0);
    const std::string diario = LeeFicheroPrueba(diario_);
    EXPECT_NE(diario.find("Aviso|" + c.caja + "\n"), std::string::npos) << diario;
    EXPECT_EQ(LeeFicheroPrueba(fichero), "el anterior");
  }
  suplente_.CierraProgramas();
  fs::permissions(carpeta, fs::perms(0755));
}

// A budget exported on its own goes where the user says in the catalogue's save dialog, which
// proposes the open project's folder (the program's CARPETAPROYECTO) and "Presupuesto <project>"
// with the format's extension; without that folder, the user's documents.
TEST_F(CatalogoSuplente, PresupuestoExportadoDondeDiceElDialogo) {
  ASSERT_NO_FATAL_FAILURE(EnlazaConProductos("(1, 'LUM-N60', 'C0001', 2, 10.5)"));
  const fs::path proyecto = CarpetaPrueba() / "Proyectos" / "Hospital";
  fs::create_directories(proyecto);
  const struct Caso {
    uint8_t formato;
    fs::path carpeta;
    fs::path propuesta;
    const char *contenido;
  } casos[] = {
      {1, proyecto, proyecto / "Presupuesto Hospital.txt", "LUM-N60\tC0001\t2\t10.50\t21.00\n"},
      {0, proyecto, proyecto / "Presupuesto Hospital.bc3", "~C|LUM-N60|u|LUM-N60|10.50||0|"},
      // No project folder: the user's documents folder, wherever the desktop keeps it.
      {1, fs::path(), fs::path("Presupuesto Hospital.txt"), "Total\t\t\t\t21.00\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.propuesta);
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", kClaveCarpetaProyectoCatalogo, c.carpeta.c_str()));
    fs::remove(Exportado());
    fs::remove(diario_);
    ASSERT_EQ(EnviaExportaPresupuesto(c.formato, 0, 0.0, 0, "Hospital"), 0);
    const std::string diario = LeeFicheroPrueba(diario_);
    if (c.propuesta.is_absolute())
      EXPECT_NE(diario.find("Guardar|" + c.propuesta.string() + "\n"), std::string::npos) << diario;
    else
      EXPECT_NE(diario.find("/" + c.propuesta.string() + "\n"), std::string::npos) << diario;
    EXPECT_NE(LeeFicheroPrueba(Exportado()).find(c.contenido), std::string::npos);
    // Nothing in the hidden work folder: it is not where the user looks.
    EXPECT_FALSE(fs::exists(CarpetaPrueba() / "tmp" / "PROYTMP" / "PRESUPUESTO.TXT"));
    EXPECT_FALSE(fs::exists(CarpetaPrueba() / "tmp" / "PROYTMP" / "PRESUPUESTO.BC3"));
  }
}

// The save dialog itself, as the user sees it: its title, the folder and the name proposed, the
// format's filter; the file chosen is where the budget goes, and Cancel chooses none.
TEST(DialogoPresupuestoCatalogo, ProponeLaCarpetaDelProyecto) {
  struct Gancho {
    Gancho() {
      PonGanchoDialogo([this](const DialogoMostrado &) { return respuesta; });
    }
    ~Gancho() {
      PonGanchoDialogo({});
      LimpiaDialogosMostrados();
    }
    RespuestaDialogo respuesta;
  } gancho;
  const fs::path carpeta = CarpetaPrueba() / "Obra";
  fs::create_directories(carpeta);
  const fs::path propuesta = PropuestaFicheroPresupuesto(1, "Obra norte", carpeta, true);
  EXPECT_EQ(propuesta, carpeta / "Budget Obra norte.txt");
  gancho.respuesta = {true, (carpeta / "elegido.txt").string(), ""};
  EXPECT_EQ(EligeFicheroPresupuesto(1, propuesta, true), carpeta / "elegido.txt");
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  const DialogoMostrado &d = ObtenDialogosMostrados()[0];
  EXPECT_EQ(d.tipo, TipoDialogo::GuardarFichero);
  EXPECT_EQ(d.titulo, "Export the budget");
  EXPECT_EQ(d.carpetaInicial, carpeta.string());
  EXPECT_EQ(d.nombrePorDefecto, "Budget Obra norte.txt");
  ASSERT_FALSE(d.filtros.empty());
  EXPECT_EQ(d.filtros[0].patron, "*.txt");
  EXPECT_NE(d.opciones & OFN_OVERWRITEPROMPT, 0u); // replacing a file is confirmed
  gancho.respuesta = {};
  EXPECT_EQ(EligeFicheroPresupuesto(0, PropuestaFicheroPresupuesto(0, "Obra", carpeta, false), false), fs::path());
  EXPECT_EQ(ObtenDialogosMostrados().back().nombrePorDefecto, "Presupuesto Obra.bc3");
}
