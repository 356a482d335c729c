// The hidden message window driven by the stand-in catalogue program: a request goes over the bus
// to the real `orbel-catalogo`, which writes into the exchange database (or the work folder) and
// answers by sending its message back to the hidden window; the handler runs in this process while
// the request waits. The project is a real one: data module on the exchange database, a current
// plan read from its file in the working folder, the project manager's real database services.
#include "calculation/rejilla_calculo.h"
#include "comun/catalogo_suplente_prueba.h"
#include "comun/conversion_documentos.h"
#include "comun/herramientas_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/fichero_plano.h"
#include "core/gestor_productos.h"
#include "core/lista.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "core/uuid.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/estructura_base_datos.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/presupuesto.h"
#include "database/servicios_reales_gestor_proyectos.h"
#include "database/ventana_mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/carpetas_sistema.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/dialogos_fichero.h"
#include "platform/procesos.h"
#include "products_ui/frame_prod_presel.h"
#include "report/impresora_usuario.h"
#include "rtf/acciones_informe_rtf.h"
#include "rtf/informe_rtf.h"

#include <QComboBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the catalogue EUR_710 holds now: C0001 renamed and of another type, a code for LUM-N100,
// the marker light C0101 renamed, BAL-LED-B with its code and its marker-light type.
const char *const kCatalogo710 = "0\tLUM-N60\tC0001\tLuminaria 60 lm\tLAMBERT.NRL\t\t\t38.50\n"
                                 "0\tLUM-N100\tC0002\tLuminaria 100 lm\t\t\t\t44.90\n"
                                 "4\tBAL-LED-A\tC0101\tBaliza ámbar\t\t\t\t12.40\n"
                                 "4\tBAL-LED-B\tC0102\tBaliza blanca\t\t\t\t12.40\n";
// Another catalogue with other names for the same codes.
const char *const kCatalogo720 = "0\tLUM-720-60\tC0001\tLuminaria 60 lm\tLAMBERT.NRL\t\t\t40.00\n"
                                 "4\tBAL-720-A\tC0101\tBaliza ámbar\t\t\t\t13.00\n";

class RespuestasCatalogo : public GestorProyectosPrueba {
protected:
  int grids = 0;
  int vistas = 0;
  int trasCambio = 0;
  int descatalogadas = 0;

  void SetUp() override {
    // The stand-in and this program share the user INI of the brand.
    PonNombreFicheroPrograma("orbel");
    GestorProyectosPrueba::SetUp();
    programa_ = ProgramaCatalogoSuplente();
    ASSERT_TRUE(fs::exists(programa_)) << programa_;
    fs::create_directories(ObtenCarpetaCompartida());
    RegistraMensajesCatalogo();
    TiemposEnlaceCatalogo t;
    t.msTrasVentana = 0;
    t.msCorto = 5000;
    PonTiemposEnlaceCatalogo(t);
    diario_ = CarpetaPrueba() / "diario.txt";
    setenv("ORBEL_CATALOGO_DIARIO", diario_.c_str(), 1);
    // A budget exported on its own is saved where the catalogue's save dialog would be answered.
    setenv("ORBEL_CATALOGO_GUARDAR", (CarpetaPrueba() / "presupuesto exportado").c_str(), 1);
    ProductosCatalogo(kCatalogo710);

    // Where start-up tells the catalogue program to find the exchange database and the work folder.
    base_ = Temporal() / "proyecto.mdb";
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", base_.c_str()));
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "DIRTEMP", Temporal().c_str()));

    fs::remove(base_);
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(base_));
    Ejecuta(
        "INSERT INTO PRODUCTOS (Catalogo, Codigos, Referencia, TipoDpOrbel, NumRotulos, Utilizados) VALUES "
        "('EUR_710', 'C0001', 'LUM-VIEJA', 3, 0, 0), ('EUR_710', NULL, 'LUM-N100', 0, 0, 0), "
        "('EUR_710', 'C0101', 'BAL-VIEJA', 4, 0, 0), ('EUR_710', NULL, 'BAL-LED-B', 0, 0, 0), "
        "('EUR_710', 'C0999', 'RETIRADA', 1, 0, 0)");
    ASSERT_EQ(m().CargaReferencias(), 0);
    // The project as saved: its working copy is the same database.
    m().DesconectaMDB();
    fs::copy_file(base_, Trabajo() / "proyecto.mdb", fs::copy_options::overwrite_existing);
    PonServiciosRealesGestorProyectos();
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.preparaCalculoPlano = [] {};
    PonServiciosGestorProyectos(s);
    ASSERT_EQ(IniciaRejillasCalculo(), 0);

    // Project-level products, the current plan with three luminaires and two runs, all saved.
    Proyecto *p = ObtenProyecto();
    p->nombre = "Hospital";
    p->precioRotuloGenerico = 12.5;
    if (!p->productos) p->productos = CreaListaProductosColocados();
    ListaAnnade(p->productos, Producto("LUM-VIEJA", "C0001", 3, 0));
    ListaAnnade(p->productos, Producto("LUM-N100", nullptr, 0, 0));
    idPlano_ = EscribePlano("PLN000001", "Planta baja");
    ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
    Lista *nuevas = CreaListaProductosColocados();
    // Three generic sign labels: luminaires with a label whose product defines no signs.
    for (int i = 0; i < 3; ++i) ListaAnnade(nuevas, Producto("LUM-VIEJA", "C0001", 3, 1));
    ListaAnnade(nuevas, Producto("LUM-N100", nullptr, 0, 0));
    ASSERT_EQ(m().CopiaLuminariasAPlanoActual(nuevas, 0, 0), 0);
    ListaDestruye(nuevas);
    tramoCodigo_ = Tramo("C0101", "BAL-VIEJA", 4);
    tramoNombre_ = Tramo(nullptr, "BAL-LED-B", 0);
    ASSERT_EQ(GuardaPlanoActual(), 0);
    p->modificado = 0;

    // The stand-in is installed as EUR_710 and is the project's catalogue.
    DatosCatalogo *d = Instala("EUR_710");
    ASSERT_NE(d, nullptr);
    PonInfoCatalogoProyecto(p, "EUR_710", "Catálogo del proyecto", "EUR", 2, 1, 1);
    IniciaEnlaceCatalogo(d->catalogo, d->programa.c_str(), d->dirFotometrias.c_str(),
                         d->dirPictogramas.c_str(), d->versionPrograma);
    LiberaDatosCatalogo(d);

    PonAtiendeMensajesCatalogo(1);
    AccionesVentanaMensajes a;
    a.actualizaGrids = [this] { ++grids; };
    a.refrescaVistaProductos = [this] { ++vistas; };
    a.actualizaTrasCambioCatalogo = [this] { ++trasCambio; };
    a.muestraRefDescatalogadas = [this] { ++descatalogadas; };
    PonEscritoresInformeRTF({.escribePresupuesto = nullptr, .escribeContraPortada = [](const std::string &f) {
                               EscribeFicheroPrueba(f, "{\\rtf1 Contraportada}");
                               return 0;
                             }});
    PonAccionesVentanaMensajes(std::move(a));
    ASSERT_TRUE(VentanaMensajesCatalogo());
    LimpiaCajasMostradas();
  }

  void TearDown() override {
    for (const VentanaBus &v : ListaVentanasBus())
      if (v.pid != getpid()) {
        PideCierreVentanaBus(v);
        kill(static_cast<pid_t>(v.pid), SIGKILL);
        waitpid(static_cast<pid_t>(v.pid), nullptr, 0);
      }
    for (const char *v : {"ORBEL_CATALOGO_DIARIO", "ORBEL_CATALOGO_GUARDAR", "ORBEL_CATALOGO_PRODUCTOS",
                          "ORBEL_CATALOGO_NOMBRE", "ORBEL_CATALOGO_PRECIOS", "ORBEL_CATALOGO_DECIMALES"})
      unsetenv(v);
    GestorProyectosPrueba::TearDown();
  }

  TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  void Ejecuta(const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
    m().ConexionMDB.Ejecuta(sql, p);
  }

  // The catalogue's products from now on (the stand-in reads them for every request).
  void ProductosCatalogo(const char *contenido) {
    const fs::path f = EscribeFicheroPrueba(CarpetaPrueba() / "productos-catalogo.tsv", contenido);
    setenv("ORBEL_CATALOGO_PRODUCTOS", f.c_str(), 1);
  }

  // The machine lists the stand-in under the name; reading the installed catalogues runs its set-up.
  DatosCatalogo *Instala(const char *nombre) {
    setenv("ORBEL_CATALOGO_NOMBRE", nombre, 1);
    const std::string lista = ObtenIniCatalogos()->LeeValor("QORVE", "CATALOGOS", 1024);
    EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS",
                                                  (lista.empty() ? nombre : lista + "," + nombre).c_str()));
    EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor((std::string("QORVE_") + nombre).c_str(), "PROGCATALOGO",
                                                  programa_.c_str()));
    Lista *l = ObtenListaCatalogos();
    DatosCatalogo *d = BuscaCatalogoEnLista(l, nombre);
    if (d) ListaBorraElemento(l, d);
    ListaDestruye(l);
    return d;
  }

  static ProductoColocado *Producto(const char *ref, const char *cod, uint16_t tipo, int16_t rotulos) {
    ProductoColocado *l = CreaProductoColocado();
    l->referencia = ref;
    if (cod) l->codigoReferencia = cod;
    l->tipo = tipo;
    l->numRotulos = rotulos;
    l->x = 1;
    l->y = 2;
    GeneraUuid(l->idColocado);
    return l;
  }

  std::string Tramo(const char *codRef, const char *nombreRef, int32_t tipo) {
    char codigo[kTamIdentificador];
    GeneraUuid(codigo);
    EXPECT_EQ(m().InsertaTramo(codigo, idPlano_.c_str(), codRef, nombreRef, tipo, 2, nullptr, 2.5), 0);
    return codigo;
  }

  // "a|b|…" of the first row of a query on a database file (the exchange database by default).
  static std::string Fila(const std::string &sql, const std::vector<ValorBaseDatos> &p = {},
                          const fs::path &fichero = {}) {
    ConexionBaseDatos bd;
    bd.PonFichero(fichero.empty() ? Temporal() / "proyecto.mdb" : fichero);
    return FilaConsultaPrueba(bd, sql, p);
  }

  // "name/code/type" of each product of a list, sorted.
  static std::string Productos(Lista *l) {
    std::vector<std::string> v;
    for (int32_t i = 1; l && i <= ListaObtenNumElementos(l); ++i) {
      auto *p = static_cast<ProductoColocado *>(ListaObtenElemento(l, i));
      v.push_back(p->referencia.value_or("-") + "/" + p->codigoReferencia.value_or("-") + "/" +
                  std::to_string(p->tipo));
    }
    std::sort(v.begin(), v.end());
    std::string t;
    for (const std::string &e : v) t += (t.empty() ? "" : " ") + e;
    return t;
  }

  std::string ProductosEnFichero() {
    Plano p;
    EXPECT_EQ(CargaPlanoDirTrabajo(&p, "PLN000001"), 0);
    const std::string t = Productos(p.productos) + " " + p.nombre;
    LiberaContenidoPlano(&p);
    return t;
  }

  std::string Tramos() {
    return Fila("SELECT nombreRef, TDpOrbel FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?",
                {tramoCodigo_}) +
           " " +
           Fila("SELECT codRef, nombreRef, TDpOrbel FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?",
                {tramoNombre_});
  }

  std::vector<std::string> Cajas() const {
    std::vector<std::string> t;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) t.push_back(c.titulo + ": " + c.texto);
    return t;
  }

  static void ValidaRejillas() {
    ObtenRejillaCalculo(1)->valida = 1;
    ObtenRejillaCalculo(2)->valida = 1;
  }

  fs::path programa_;
  fs::path diario_;
  fs::path base_;
  std::string idPlano_;
  std::string tramoCodigo_, tramoNombre_;
};

const char *const kAntes = "LUM-N100/-/0 LUM-VIEJA/C0001/3 LUM-VIEJA/C0001/3 LUM-VIEJA/C0001/3";
const char *const kTramosAntes = "BAL-VIEJA|4 null|BAL-LED-B|0";

} // namespace

TEST_F(RespuestasCatalogo, ReferenciaActualizadaLlevaNombresCodigosYTiposAlProyecto) {
  ValidaRejillas();
  // Every reference: the catalogue writes them and answers while the request waits.
  ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_710"), 0);
  EXPECT_NE(LeeFicheroPrueba(diario_).find("Orbel_ActualizaReferencia|0|-"), std::string::npos);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});

  // Project-level products, runs, the current plan's luminaires and their rows.
  EXPECT_EQ(Productos(ObtenProyecto()->productos), "LUM-N100/C0002/0 LUM-N60/C0001/0");
  EXPECT_EQ(Tramos(), "BAL-LED-A|4 null|BAL-LED-B|4");
  const char *const despues = "LUM-N100/C0002/0 LUM-N60/C0001/0 LUM-N60/C0001/0 LUM-N60/C0001/0";
  EXPECT_EQ(Productos(ObtenPlanoActual()->productos), despues);
  EXPECT_EQ(Fila("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE Ref = 'LUM-N60' AND TDpOrbel = 0"), "3");
  EXPECT_EQ(Fila("SELECT CodRef FROM PRODUCTOSUTILIZADOS WHERE Ref = 'LUM-N100'"), "C0002");
  // The plan is saved: its file, and the database copied into the working folder.
  EXPECT_EQ(ProductosEnFichero(), despues + std::string(" Planta baja"));
  EXPECT_EQ(Fila("SELECT Referencia FROM PRODUCTOS WHERE Codigos = 'C0001'", {}, Trabajo() / "proyecto.mdb"),
            "LUM-N60");
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  // The catalogue files reach the work folder; grids invalidated; lists and view refreshed.
  EXPECT_TRUE(fs::exists(Trabajo() / "DISTLUM" / "LAMBERT.NRL"));
  EXPECT_EQ(ObtenRejillaCalculo(1)->valida, 0);
  EXPECT_EQ(ObtenRejillaCalculo(2)->valida, 0);
  EXPECT_EQ(grids, 1);
  EXPECT_EQ(vistas, 1);
  ASSERT_NE(ObtenListaReferencias(), nullptr);
  std::optional<std::string> codigo = "C0002", nombre;
  EXPECT_NE(BuscaReferencia(codigo, nombre), nullptr);
}

TEST_F(RespuestasCatalogo, UnaActualizacionFallidaVuelveAlPlanoYALaBaseGuardados) {
  // A change in memory that was never saved, and a step that cannot be done.
  ObtenPlanoActual()->nombre = "Cambiado en memoria";
  struct Caso {
    const char *rompe;
    const char *caja;
  } casos[] = {
      {"DROP TABLE TRAMOSPRODUCTOS1",
       "ERROR: Error actualizando las referencias de los productos ubicados en Tramos"},
      {"DROP TABLE PRODUCTOSUTILIZADOS", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.rompe);
    ObtenPlanoActual()->nombre = "Cambiado en memoria";
    LimpiaCajasMostradas();
    Ejecuta(c.rompe);
    ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_710"), 0);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    if (*c.caja)
      EXPECT_EQ(Cajas()[0], c.caja);
    else
      EXPECT_EQ(Cajas()[0].rfind("ERROR: No se pudo modificar la Base de Datos:\n\n", 0), 0u) << Cajas()[0];
    // The plan comes back from its file, and the exchange database from the working copy: the
    // catalogue's new names are gone from both, and the broken table is whole again.
    EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta baja");
    EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
    EXPECT_EQ(Productos(ObtenPlanoActual()->productos), kAntes);
    EXPECT_EQ(Tramos(), kTramosAntes);
    EXPECT_EQ(Fila("SELECT Referencia FROM PRODUCTOS WHERE Codigos = 'C0001'"), "LUM-VIEJA");
    EXPECT_EQ(ProductosEnFichero(), std::string(kAntes) + " Planta baja");
  }
}

TEST_F(RespuestasCatalogo, BaseActualizadaCambiaElCatalogoDelProyecto) {
  ProductosCatalogo(kCatalogo720);
  DatosCatalogo *d = Instala("EUR_720");
  ASSERT_NE(d, nullptr);
  const std::string descripcion = d->catalogo->descripcion;
  LiberaDatosCatalogo(d);

  // Asked for every reference, the other catalogue's program rewrites the exchange database.
  ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_720"), 0);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  ASSERT_NE(ObtenProyecto()->catalogo, nullptr);
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_720");
  EXPECT_EQ(ObtenProyecto()->catalogo->descripcion, descripcion);
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_720");
  EXPECT_EQ(ObtenEnlaceCatalogo().tituloVentana, "EUR_720");
  EXPECT_EQ(ObtenEnlaceCatalogo().programa, programa_.string());
  EXPECT_TRUE(EsCatalogoDisponible());
  EXPECT_EQ(Productos(ObtenProyecto()->productos), "LUM-720-60/C0001/0 LUM-N100/-/0");
  const char *const despues = "LUM-720-60/C0001/0 LUM-720-60/C0001/0 LUM-720-60/C0001/0 LUM-N100/-/0";
  EXPECT_EQ(Productos(ObtenPlanoActual()->productos), despues);
  EXPECT_EQ(Fila("SELECT nombreRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramoCodigo_}),
            "BAL-720-A");
  EXPECT_EQ(ProductosEnFichero(), despues + std::string(" Planta baja"));
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  EXPECT_EQ(trasCambio, 1);
  EXPECT_TRUE(fs::exists(Trabajo() / "DISTLUM" / "LAMBERT.NRL"));
}

TEST_F(RespuestasCatalogo, BaseActualizadaFallidaVuelveAlCatalogoAnterior) {
  ProductosCatalogo(kCatalogo720);
  DatosCatalogo *d = Instala("EUR_720");
  ASSERT_NE(d, nullptr);
  LiberaDatosCatalogo(d);
  ObtenPlanoActual()->nombre = "Cambiado en memoria";
  Ejecuta("DROP TABLE TRAMOSPRODUCTOS1");

  ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_720"), 0);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(Cajas()[0], "ERROR: Error actualizando las referencias de los productos ubicados en Tramos");
  // The project's own catalogue record comes back as it was, not as the INI would make it.
  ASSERT_NE(ObtenProyecto()->catalogo, nullptr);
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_710");
  EXPECT_EQ(ObtenProyecto()->catalogo->descripcion, "Catálogo del proyecto");
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_710");
  EXPECT_EQ(ObtenEnlaceCatalogo().programa, programa_.string());
  // The plan and the exchange database are those last saved.
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Planta baja");
  EXPECT_EQ(Productos(ObtenPlanoActual()->productos), kAntes);
  EXPECT_EQ(Tramos(), kTramosAntes);
  EXPECT_EQ(Fila("SELECT COUNT(*) FROM PRODUCTOS WHERE Catalogo = 'EUR_720'"), "0");
  EXPECT_EQ(trasCambio, 0);
}

TEST_F(RespuestasCatalogo, RespuestasDeReferenciaOBaseNoActualizada) {
  // A code the catalogue no longer has: reported with the name this program knows it by.
  ASSERT_EQ(EnviaActualizaReferencia("C0999", "RETIRADA", "EUR_710"), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(Cajas()[0],
            "Módulo del Catálogo: El catálogo no ha podido actualizar la referencia:\n\n\" RETIRADA "
            "\"\n\no alguno de sus acabados.");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST));
  // The catalogue cannot write the exchange database at all.
  LimpiaCajasMostradas();
  Ejecuta("DROP TABLE PRODUCTOS");
  ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_710"), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(Cajas()[0],
            "Módulo del Catálogo: El catálogo:\n\n\" Catálogo de muestra EUR_710 \" \n\nno ha podido "
            "actualizar la Base de Productos.\n\n");
  EXPECT_EQ(grids, 2);
}

TEST_F(RespuestasCatalogo, ReleeCatalogoSoloCopiaCuandoCambianLasReferencias) {
  // The program's own broadcast reaches its hidden window.
  EnviaReleeCatalogo();
  EXPECT_EQ(grids, 1);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  EXPECT_FALSE(fs::exists(Trabajo() / "DISTLUM" / "LAMBERT.NRL"));

  Ejecuta("INSERT INTO PRODUCTOS (Catalogo, Codigos, Referencia, TipoDpOrbel, FichNarel) VALUES "
          "('EUR_710', 'C0007', 'NUEVA', 0, 'LAMBERT.NRL')");
  fs::remove(Temporal() / "PLANO.TMP");
  EnviaReleeCatalogo();
  EXPECT_EQ(grids, 2);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_TRUE(fs::exists(Temporal() / "PLANO.TMP"));
  EXPECT_TRUE(fs::exists(Trabajo() / "DISTLUM" / "LAMBERT.NRL"));
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
}

TEST_F(RespuestasCatalogo, PresupuestoRTFDelCatalogoCompletaElInforme) {
  const fs::path informe =
      EscribeFicheroPrueba(CarpetaPrueba() / "informes" / "informe.rtf", "{\\rtf1 Informe}");
  PonRutaDocumentoRTF(informe.string());
  // The RTF report asks for the budget; the catalogue writes it into the work folder and answers.
  ASSERT_EQ(EnviaExportaPresupuesto(2, 1), 0);
  // The report, then the catalogue's budget with its lines and total, then the back cover.
  const std::string leido = LeeFicheroPrueba(informe);
  const std::string antes = "{\\rtf1 Informe{\\sect}\\sectd \\rtf1";
  const std::string despues = "{\\sect}\\sectd \\rtf1 Contraportada}";
  ASSERT_GT(leido.size(), antes.size() + despues.size()) << leido;
  EXPECT_EQ(leido.substr(0, antes.size()), antes) << leido;
  EXPECT_EQ(leido.substr(leido.size() - despues.size()), despues) << leido;
  size_t desde = antes.size();
  for (const char *pieza : {"Hospital\\par", "BAL-LED-B\\cell", "LUM-VIEJA\\cell", "12.50\\cell",
                            "\\b Total\\cell", "\\b 37.50\\cell"}) {
    SCOPED_TRACE(pieza);
    const size_t en = leido.find(pieza, desde);
    ASSERT_NE(en, std::string::npos) << leido;
    desde = en;
  }
  EXPECT_FALSE(fs::exists(Trabajo() / "PRESUPUESTO.RTF"));
  EXPECT_FALSE(fs::exists(Trabajo() / "Orbel_ContraPortada.rtf"));
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(Cajas()[0], "Exportador de Datos: El documento:\n\n\" " + informe.string() +
                            " \"\n\nse ha creado correctamente");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_TOPMOST));

  // No destination document: nothing to complete, and the box says so.
  PonRutaDocumentoRTF("");
  LimpiaCajasMostradas();
  ASSERT_EQ(EnviaExportaPresupuesto(2, 1), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(Cajas()[0], "ERROR: El documento:\n\n\"  \" \n\nNO se ha generado correctamente.");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, static_cast<uint32_t>(MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST));
  EXPECT_FALSE(fs::exists(Trabajo() / "PRESUPUESTO.RTF"));

  // The catalogue cannot write the budget file.
  fs::create_directories(Trabajo() / "PRESUPUESTO.RTF");
  PonRutaDocumentoRTF(informe.string());
  LimpiaCajasMostradas();
  ASSERT_EQ(EnviaExportaPresupuesto(2, 1), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(Cajas()[0],
            "ERROR: El Catálogo:\n\n \" Catálogo de muestra EUR_710 \"\n\nNO ha podido exportar el "
            "presupuesto a formato RTF");
}

// The report completed with the catalogue's budget ends with the budget or, when the designer is
// the brand, with the brand's logos page after it: never with a page that holds only its number
// (a back cover with no logos page on it). The success box comes with the document whole.
TEST_F(RespuestasCatalogo, PresupuestoRTFSinPaginaFinalEnBlanco) {
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdfinfo");
  PonAccionesInformeRTF();
  const fs::path informe = CarpetaPrueba() / "informes" / "informe.rtf";
  Proyecto *p = ObtenProyecto();
  if (!p->proyectista) p->proyectista = CreaProyectista("", "", "", "", "", "", "");
  std::string alAvisar;
  PonGanchoCajaMensaje([&](const CajaMensajeMostrada &c) {
    if (c.texto.find("se ha creado correctamente") != std::string::npos) alAvisar = LeeFicheroPrueba(informe);
    return BotonPorDefectoCaja(c.tipo);
  });
  const struct {
    const char *empresa;
    int paginas;
    const char *ultima; // on the last page
  } casos[] = {{"Estudio Norte", 2, "Total"}, {"Travenio", 3, kWebTravenio}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.empresa);
    p->proyectista->empresa = c.empresa;
    EscribeFicheroPrueba(informe, "{\\rtf1\\ansi Informe\\par}");
    PonRutaDocumentoRTF(informe.string());
    LimpiaCajasMostradas();
    alAvisar.clear();
    ASSERT_EQ(EnviaExportaPresupuesto(2, 1), 0);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Exportador de Datos: El documento:\n\n\" " +
                                                informe.string() + " \"\n\nse ha creado correctamente"});
    EXPECT_EQ(alAvisar, LeeFicheroPrueba(informe));
    const fs::path pdf = ConvierteDocumentos({informe}, CarpetaPrueba() / c.empresa).front();
    const int paginas = std::stoi(EjecutaOrden("pdfinfo " + Comillas(pdf) + " | sed -n 's/^Pages: *//p'"));
    EXPECT_EQ(paginas, c.paginas);
    const std::string n = std::to_string(paginas);
    const std::string ultima = EjecutaOrden("pdftotext -f " + n + " -l " + n + " " + Comillas(pdf) + " -");
    EXPECT_NE(ultima.find(c.ultima), std::string::npos) << ultima;
  }
  PonGanchoCajaMensaje(nullptr);
  PonEscritoresInformeRTF({});
}

TEST_F(RespuestasCatalogo, TextosDelPresupuestoRecibidosPorElCatalogo) {
  struct Caso {
    const char *catalogo, *precios, *decimales;
    const char *exporta; // exported on its own in FIEBDC
    const char *imprime; // printed from page 5
  } casos[] = {
      {"EUR_710", "SI", "2", "PP=1FE=0PL=12.50NR=3PR=Hospital", "NP=5PL=12.50NR=3PR=Hospital"},
      {"EUR_730", "SI", "3", "PP=1FE=0PL=12.500NR=3PR=Hospital", "NP=5PL=12.500NR=3PR=Hospital"},
      // No prices in the catalogue: six decimals, whatever its DECIMALES.
      {"EUR_740", "NO", "2", "PP=1FE=0PL=12.500000NR=3PR=Hospital", "NP=5PL=12.500000NR=3PR=Hospital"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.catalogo);
    setenv("ORBEL_CATALOGO_PRECIOS", c.precios, 1);
    setenv("ORBEL_CATALOGO_DECIMALES", c.decimales, 1);
    DatosCatalogo *d = Instala(c.catalogo);
    ASSERT_NE(d, nullptr);
    FinalizaEnlaceCatalogo();
    IniciaEnlaceCatalogo(d->catalogo, d->programa.c_str(), d->dirFotometrias.c_str(),
                         d->dirPictogramas.c_str(), d->versionPrograma);
    LiberaDatosCatalogo(d);
    fs::remove(diario_);
    LimpiaCajasMostradas();
    // The printed budget kept as a PDF file, as after a report kept so.
    EleccionImpresora impresora;
    impresora.fichero = CarpetaPrueba() / (std::string(c.catalogo) + ".pdf");
    GuardaImpresoraUsuario(impresora);
    // The label price and name of the project, the generic labels of its database (three
    // luminaires with a label on products that define no signs).
    EXPECT_EQ(EnviaExportaPresupuesto(0, 0), 0);
    EXPECT_EQ(EnviaImprimePresupuesto(5, 12.5, 3, "Hospital"), 0);
    // The catalogue prints after it answers: the next case closes it only once its pages are there.
    const fs::path impreso = CarpetaPrueba() / (std::string(c.catalogo) + " - Presupuesto.pdf");
    for (int i = 0; i < 1200 && !fs::exists(impreso); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(impreso));
    EXPECT_EQ(Cajas(), std::vector<std::string>{});
    // What the catalogue received: the message, its atom and the atom's text.
    const std::string diario = LeeFicheroPrueba(diario_);
    const size_t exporta = diario.find("Orbel_ExportaPresupuesto|");
    const size_t imprime = diario.find("Orbel_ImprimePresupuesto|");
    ASSERT_NE(exporta, std::string::npos) << diario;
    ASSERT_NE(imprime, std::string::npos) << diario;
    // The text after the atom, to the end of its line.
    const auto Texto = [&](size_t desde) {
      const size_t inicio = diario.find('|', desde + 25) + 1;
      return diario.substr(inicio, diario.find('\n', inicio) - inicio);
    };
    EXPECT_EQ(Texto(exporta), c.exporta);
    EXPECT_EQ(Texto(imprime), c.imprime);
  }
}

TEST_F(RespuestasCatalogo, PresupuestoDemasiadoLargoParaElCatalogo) {
  // 255 characters fit the request; one more does not, and nothing is sent.
  const std::string exporta = "PP=1FE=0PL=12.50NR=3PR=";
  const std::string imprime = "NP=5PL=12.50NR=3PR=";
  ObtenProyecto()->nombre = std::string(255 - exporta.size(), 'p');
  ExportaPresupuestoCatalogo(0, 0);
  // The printed budget goes into a file (a printer the machine may lack would refuse it).
  EleccionImpresora impresora;
  impresora.fichero = CarpetaPrueba() / "informe.pdf";
  GuardaImpresoraUsuario(impresora);
  EXPECT_EQ(EnviaImprimePresupuesto(5, 12.5, 3, std::string(255 - imprime.size(), 'q').c_str()), 0);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  const std::string diario = LeeFicheroPrueba(diario_);
  EXPECT_NE(diario.find("|" + exporta + ObtenProyecto()->nombre + "\n"), std::string::npos) << diario;
  EXPECT_NE(diario.find("|" + imprime + std::string(255 - imprime.size(), 'q') + "\n"), std::string::npos)
      << diario;

  fs::remove(diario_);
  ObtenProyecto()->nombre += "p";
  ExportaPresupuestoCatalogo(0, 0);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Exportador de Datos: No hay memoria suficiente"});
  EXPECT_EQ(EnviaImprimePresupuesto(5, 12.5, 3, std::string(256 - imprime.size(), 'q').c_str()), -1);
  EXPECT_FALSE(fs::exists(diario_)) << LeeFicheroPrueba(diario_);
}

TEST_F(RespuestasCatalogo, PresupuestoRTFConCatalogoRecienteLoHaceElCatalogo) {
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  ExportaPresupuestoRTF();
  EXPECT_TRUE(ObtenDialogosMostrados().empty());
  EXPECT_NE(LeeFicheroPrueba(diario_).find("|PP=1FE=2PL=12.50NR=3PR=Hospital\n"), std::string::npos);
  // Exported on its own: the catalogue keeps it; nothing is appended to any report.
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  EXPECT_TRUE(RutaDocumentoRTF().empty());
  PonGanchoDialogo(nullptr);
  LimpiaDialogosMostrados();
}

TEST_F(RespuestasCatalogo, PresupuestoConReferenciasDeOtroCatalogo) {
  // A used reference of a catalogue that is not the project's.
  Ejecuta("UPDATE PRODUCTOS SET Catalogo = 'EUR_600', Utilizados = 1 WHERE Codigos = 'C0999'");
  const std::string pregunta =
      "Módulo del Catálogo: El Presupuesto no será completo porque\nhay Referencias "
      "descatalogadas.\n\n¿Desea actualizar las Referencias con el Catálogo del Proyecto?";
  struct Caso {
    int boton;
    bool actualiza, exporta;
  } casos[] = {{IDYES, true, true}, {IDNO, false, true}, {IDCANCEL, false, false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.boton);
    PonGanchoCajaMensaje([&](const CajaMensajeMostrada &caja) {
      return caja.tipo == static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST) ? c.boton
                                                                                               : IDOK;
    });
    LimpiaCajasMostradas();
    fs::remove(diario_);
    ExportaPresupuestoCatalogo(1, 0);
    ASSERT_FALSE(ObtenCajasMostradas().empty());
    EXPECT_EQ(Cajas()[0], pregunta);
    EXPECT_EQ(ObtenCajasMostradas().size(), 1u) << Cajas().back();
    const std::string diario = LeeFicheroPrueba(diario_);
    EXPECT_EQ(diario.find("Orbel_ActualizaReferencia|0|-\n") != std::string::npos, c.actualiza) << diario;
    EXPECT_EQ(diario.find("|PP=1FE=1PL=12.50NR=3PR=Hospital\n") != std::string::npos, c.exporta) << diario;
  }
  // Yes, but the catalogue's program cannot be started: nothing is exported.
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &caja) {
    return caja.tipo == static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST) ? IDYES : IDOK;
  });
  for (const VentanaBus &v : ListaVentanasBus())
    if (v.pid != getpid()) {
      PideCierreVentanaBus(v);
      kill(static_cast<pid_t>(v.pid), SIGKILL);
      waitpid(static_cast<pid_t>(v.pid), nullptr, 0);
    }
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO",
                                                (CarpetaPrueba() / "no-existe").c_str()));
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "PROGCATALOGO",
                                              (CarpetaPrueba() / "no-existe").c_str()));
  LimpiaCajasMostradas();
  fs::remove(diario_);
  ExportaPresupuestoCatalogo(1, 0);
  EXPECT_EQ(Cajas(),
            (std::vector<std::string>{pregunta, "ERROR: No se ha podido abrir el Catálogo.\nDebe cambiar de "
                                                "catálogo o instalar el Catálogo de Trabajo."}));
  EXPECT_FALSE(fs::exists(diario_));
}

// Yes to the update of the references before a budget, the catalogue's program slower to show
// its window than the link waits for it (held as it starts), or stopped before it showed it: the
// budget stops, and the box says why (it did not open its window in time, or it did not answer
// and was closed), never that the catalogue cannot be opened; the catalogue stays available and
// in the list. The next budget updates the references and is exported: by the slow program once
// its window has come, or by a new one for the stopped one (ended and reaped by then).
TEST_F(RespuestasCatalogo, PresupuestoConReferenciasDeOtroCatalogoYSuProgramaLento) {
  Ejecuta("UPDATE PRODUCTOS SET Catalogo = 'EUR_600', Utilizados = 1 WHERE Codigos = 'C0999'");
  const std::string pregunta =
      "Módulo del Catálogo: El Presupuesto no será completo porque\nhay Referencias "
      "descatalogadas.\n\n¿Desea actualizar las Referencias con el Catálogo del Proyecto?";
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &caja) {
    return caja.tipo == static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST) ? IDYES : IDOK;
  });
  struct Cierra {
    ~Cierra() {
      PonGanchoSinVentanaCatalogo(nullptr);
      PonAjustesBus(AjustesBus{});
      CatalogoSuplentePrueba::CierraProgramas();
    }
  } cierra;
  const TiemposEnlaceCatalogo normales = ObtenTiemposEnlaceCatalogo();
  const struct {
    const char *caso;
    bool detenido;
    const char *motivo;
  } casos[] = {
      {"slow", false,
       "El programa del catálogo no abrió su ventana a tiempo: se volverá a buscar cuando se le vuelva a "
       "pedir."},
      {"stopped", true,
       "El programa del catálogo no respondió a tiempo y se ha cerrado: se pondrá en marcha de nuevo cuando se "
       "le vuelva a pedir."},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    CatalogoSuplentePrueba::CierraProgramas();
    int64_t retenido = 0;
    {
      PausaCatalogoPrueba pausa(CarpetaPrueba(), "ORBEL_CATALOGO_PAUSA_VENTANA");
      TiemposEnlaceCatalogo t = normales;
      if (c.detenido) {
        // Stopped while the start waits for its window: given up once the bus's hung time passes
        // (any will do), well before the wait for the window would.
        AjustesBus colgado;
        colgado.msColgado = 200;
        PonAjustesBus(colgado);
        PonGanchoSinVentanaCatalogo([&](MiradaVentanaCatalogo m) {
          if (m != MiradaVentanaCatalogo::ESPERA || retenido) return;
          retenido = pausa.Espera();
          ASSERT_GT(retenido, 0);
          ASSERT_NO_FATAL_FAILURE(CatalogoSuplentePrueba::Detiene(retenido));
        });
      } else {
        t.msEsperaVentana = 300; // passes while the program is held
      }
      PonTiemposEnlaceCatalogo(t);
      LimpiaCajasMostradas();
      fs::remove(diario_);
      ExportaPresupuestoCatalogo(1, 0);
      PonTiemposEnlaceCatalogo(normales);
      PonGanchoSinVentanaCatalogo(nullptr);
      PonAjustesBus(AjustesBus{});
      EXPECT_EQ(Cajas(), (std::vector<std::string>{pregunta, std::string("Módulo del Catálogo: ") + c.motivo}));
      if (!c.detenido) retenido = pausa.Espera();
      ASSERT_GT(retenido, 0);
      unsetenv("ORBEL_CATALOGO_PAUSA_VENTANA"); // the programs started from now on are not held
      // Nothing asked of it, nothing exported, and the catalogue is not given up.
      EXPECT_EQ(LeeFicheroPrueba(diario_).find("Orbel_"), std::string::npos) << LeeFicheroPrueba(diario_);
      EXPECT_TRUE(EsCatalogoDisponible());
      Lista *lista = ObtenListaCatalogos();
      EXPECT_NE(BuscaCatalogoEnLista(lista, "EUR_710"), nullptr);
      ListaDestruye(lista);
      if (c.detenido) {
        // Ended and reaped.
        errno = 0;
        EXPECT_EQ(waitpid(static_cast<pid_t>(retenido), nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
      } else {
        // Let go: its window comes (looked for on the bus itself, not through the link).
        pausa.Suelta();
        const std::optional<VentanaBus> v = CatalogoSuplentePrueba::EsperaVentana("EUR_710");
        ASSERT_TRUE(v);
        ASSERT_EQ(v->pid, retenido);
      }
    }
    LimpiaCajasMostradas();
    ExportaPresupuestoCatalogo(1, 0);
    EXPECT_EQ(Cajas(), std::vector<std::string>{pregunta});
    const std::string diario = LeeFicheroPrueba(diario_);
    EXPECT_NE(diario.find("Orbel_ActualizaReferencia|0|-\n"), std::string::npos) << diario;
    EXPECT_NE(diario.find("|PP=1FE=1PL=12.50NR=3PR=Hospital\n"), std::string::npos) << diario;
    const std::optional<VentanaBus> v = ObtenVentanaCatalogo();
    ASSERT_TRUE(v);
    if (c.detenido)
      EXPECT_NE(v->pid, retenido);
    else
      EXPECT_EQ(v->pid, retenido);
    EXPECT_EQ(CatalogoSuplentePrueba::ProcesosHijos(), std::vector<int64_t>{v->pid});
  }
}

TEST_F(RespuestasCatalogo, ReleeCatalogoAvisaDePreciosMezcladosSinCatalogo) {
  // Priced and unpriced references side by side.
  Ejecuta("UPDATE PRODUCTOS SET Price = 10 WHERE Codigos = 'C0001'");
  struct Caso {
    bool conCatalogo, otrosMarcados;
    int avisos;
  } casos[] = {{true, false, 0}, {false, true, 0}, {false, false, 1}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(c.conCatalogo) + std::to_string(c.otrosMarcados));
    descatalogadas = 0;
    if (!c.conCatalogo) {
      LiberaInfoCatalogo(ObtenProyecto()->catalogo);
      ObtenProyecto()->catalogo = nullptr;
    }
    if (c.otrosMarcados)
      MarcaReferenciasOtrosCatalogos();
    else
      DesmarcaReferenciasOtrosCatalogos();
    EnviaReleeCatalogo();
    EXPECT_EQ(descatalogadas, c.avisos);
  }
}

TEST_F(RespuestasCatalogo, BaseActualizadaDeUnCatalogoQueNoEstaInstalado) {
  ProductosCatalogo(kCatalogo720);
  DatosCatalogo *d = Instala("EUR_720");
  ASSERT_NE(d, nullptr);
  LiberaDatosCatalogo(d);
  ASSERT_TRUE(LanzaCatalogoMinimizado("EUR_720"));
  // Uninstalled while its program runs.
  QuitaCatalogoDeIni("EUR_720");
  EXPECT_TRUE(ObtenIniCatalogos()->EscribeValor("QORVE", "CATALOGOS", "EUR_710"));

  ASSERT_EQ(EnviaActualizaReferencia(nullptr, nullptr, "EUR_720"), 0);
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(Cajas()[0], "Módulo del Catálogo: No se pudo cambiar la versión de Catálogo");
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_710");
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_710");
  // The exchange database is rebuilt from the project: what the other catalogue wrote is gone.
  EXPECT_EQ(Fila("SELECT COUNT(*) FROM PRODUCTOS WHERE Catalogo = 'EUR_720'"), "0");
  EXPECT_EQ(Productos(ObtenProyecto()->productos), "LUM-N100/-/0 LUM-VIEJA/C0001/3");
  EXPECT_EQ(Productos(ObtenPlanoActual()->productos), kAntes);
  // The lists are refreshed by the handler and by the "ReleeCatalogo" that the rebuild broadcasts.
  EXPECT_EQ(grids, 2);
}

TEST_F(RespuestasCatalogo, ElInformeCompletadoLoLeeLibreOffice) {
  EXIGE_PROGRAMAS("soffice");
  const fs::path informe =
      EscribeFicheroPrueba(CarpetaPrueba() / "informe.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Informe del proyecto\\par }");
  PonRutaDocumentoRTF(informe.string());
  PonEscritoresInformeRTF({.escribePresupuesto = nullptr, .escribeContraPortada = [](const std::string &f) {
                             EscribeFicheroPrueba(
                                 f, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Contraportada\\par }");
                             return 0;
                           }});
  ASSERT_EQ(EnviaExportaPresupuesto(2, 1), 0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  ASSERT_EQ(Cajas()[0].rfind("Exportador de Datos: ", 0), 0u) << Cajas()[0];

  const fs::path salida = CarpetaPrueba() / "convertido";
  const std::string orden = "soffice -env:UserInstallation=file://" + (CarpetaPrueba() / "perfil").string() +
                            " --headless --convert-to txt:Text --outdir " + salida.string() + " " +
                            informe.string() + " >" + (CarpetaPrueba() / "soffice.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(orden.c_str()), 0) << LeeFicheroPrueba(CarpetaPrueba() / "soffice.txt");
  const std::string texto = LeeFicheroPrueba(salida / "informe.txt");
  // The report, then the catalogue's budget, then the back cover.
  const size_t a1 = texto.find("Informe del proyecto"), a2 = texto.find("Presupuesto"),
               a3 = texto.find("Hospital"), a4 = texto.find("Contraportada");
  ASSERT_NE(a1, std::string::npos) << texto;
  ASSERT_NE(a4, std::string::npos) << texto;
  EXPECT_LT(a1, a2) << texto;
  EXPECT_LT(a2, a3) << texto;
  EXPECT_LT(a3, a4) << texto;
}

TEST_F(RespuestasCatalogo, AbrirElCatalogoDeTrabajoEligiendoOtroCambiaElProyecto) {
  ProductosCatalogo(kCatalogo720);
  DatosCatalogo *d = Instala("EUR_720");
  ASSERT_NE(d, nullptr);
  LiberaDatosCatalogo(d);
  // The project's catalogue has lost its program; the user picks the other one.
  for (GestorFichConfig *ini : {ObtenIniUsuario(), ObtenIniCatalogos()})
    EXPECT_TRUE(ini->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", (CarpetaPrueba() / "no-existe").c_str()));
  std::vector<std::string> mensajes;
  PonAccionesEnlaceCatalogo({[] {},
                             [&](const std::string &mensaje) {
                               mensajes.push_back(mensaje);
                               return std::optional<std::string>("EUR_720");
                             }});

  EXPECT_EQ(AbreCatalogoTrabajo(), 0);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(Cajas(),
            (std::vector<std::string>{"Módulo del Catálogo: Cambiar el Catálogo de Trabajo,\npuede cambiar "
                                      "los resultados del proyecto.\n\n¿Desea continuar?"}));
  // The hidden window switched the project and the link while the chooser's request waited.
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_720");
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_720");
  EXPECT_TRUE(EsCatalogoDisponible());
  EXPECT_EQ(Productos(ObtenProyecto()->productos), "LUM-720-60/C0001/0 LUM-N100/-/0");
  EXPECT_EQ(trasCambio, 1);
}

namespace {

// The working catalogue switched from the products grid's selector: the question is answered
// Yes, the grid's request goes to the other catalogue's program, whose answer switches the
// project and the link; the grid filled again shows the other catalogue's names.
TEST_F(RespuestasCatalogo, ElSelectorDeLaRejillaCambiaElCatalogoDeTrabajo) {
  ProductosCatalogo(kCatalogo720);
  DatosCatalogo *d = Instala("EUR_720");
  ASSERT_NE(d, nullptr);
  const QString descripcion = QString::fromStdString(d->catalogo->descripcion);
  LiberaDatosCatalogo(d);
  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  const int indice = f.cbCatalogos->findText(descripcion);
  ASSERT_GE(indice, 0) << "the installed catalogue is offered";
  f.cbCatalogos->setCurrentIndex(indice);
  Q_EMIT f.cbCatalogos->activated(indice);
  EXPECT_EQ(ObtenProyecto()->catalogo->nombre, "EUR_720");
  EXPECT_STREQ(ObtenNombreCatalogoTrabajo(), "EUR_720");
  EXPECT_EQ(trasCambio, 1);
  f.RellenaGrid();
  QStringList filas;
  for (int i = 0; i < f.dbgProductos->model()->rowCount(); ++i)
    filas << f.dbgProductos->model()->index(i, COL_REFERENCIA).data().toString();
  EXPECT_TRUE(filas.contains("LUM-720-60")) << filas.join(' ').toStdString();
  EXPECT_FALSE(filas.contains("LUM-VIEJA")) << filas.join(' ').toStdString();
  EXPECT_EQ(f.cbCatalogos->currentText(), descripcion);
}

} // namespace
