// The products window's commands over a project of two plan files and its database: the export of
// products to another plan and to the same plan through the plan list, the substitution of a
// reference in one plan, in every plan (each plan file and the database, the progress, the plan
// the user had), for a reference that gives no light, the coverage ellipses against the closed
// form of the sample isotropic photometry, point objects moved and oriented, and the extents.
#include "core/gestor_proyectos_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/rejilla_calculo.h"
#include "comun/dialogo_modal_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/productos_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/elipse_cobertura.h"
#include "core/objetivo_iluminacion.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recinto_formas.h"
#include "core/referencias_producto.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "database/exportador_prod.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/progreso_operacion.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_sustituir_ref.h"
#include "products_ui/ref_ubicacion.h"
#include "shell/funciones_interfaz.h"
#include "planeditor/frame_lst_planos.h"
#include "tools/fotometria/fotometrias_muestra.h"

#include <QApplication>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kGrados = 3.14159265358979323846 / 180.0;

class ComandosVentana : public GestorProyectosPrueba {
protected:
  void SetUp() override {
    GestorProyectosPrueba::SetUp();
    // The exchange database is the real one here: it is never rebuilt from the working copy.
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.regeneraBaseIntercambio = [] { return 0; };
    PonServiciosGestorProyectos(std::move(s));
    std::filesystem::remove(Temporal() / "proyecto.mdb");
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(Temporal() / "proyecto.mdb"));
    ASSERT_NO_FATAL_FAILURE(
        InsertaProductosPrueba("('LUZ', 'K1', 0, 0), ('LUZ2', 'K5', 0, 0), ('SINCOD', NULL, 0, 0), "
                               "('SOLO', 'K2', 1, 0), ('SOLO2', 'K6', 1, 0), ('BALIZA', 'K4', 4, 0)"));
    id2_ = PlanoConArea("PLN000002", "Planta 1");
    id1_ = PlanoConArea("PLN000001", "Planta baja");
    ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    panel_ = std::make_unique<QWidget>();
    panel_->resize(800, 600);
    trabajo_ = new TFormTrabajo(panel_.get());
    panel_->show();
    ConectaAreaTrabajo();
    trabajo_->ActivaModoProductos();
    v = trabajo_->ObtenVentanaProductos();
    Vista();
  }
  void TearDown() override {
    panel_.reset();
    delete ExportadorActual;
    (void)VaciaSeleccionPuntos();
    PonServiciosEditorPlano({});
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
    LiberaRejillasCalculo();
    GestorProyectosPrueba::TearDown();
  }

  // A plan file with the calculation area (0, 0)-(8, 8) and its PLANOS row; its identifier.
  std::string PlanoConArea(const std::string &fichero, const std::string &nombre) {
    const std::string id = EscribePlano(fichero, nombre);
    Plano p;
    EXPECT_EQ(CargaPlanoDirTrabajo(&p, fichero.c_str()), 0);
    ListaAnnade(p.recintos, CreaRecintoPorPuntos(RECINTO_AREA, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, true));
    EXPECT_EQ(GuardaPlano(&p, Trabajo() / fichero), 0);
    LiberaContenidoPlano(&p);
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "INSERT INTO PLANOS (IdPlano, NombrePlano, NombreFichPlano) VALUES (?, ?, ?)", {id, nombre, fichero});
    ReconstruyeListaPlanosProyecto();
    return id;
  }
  // The view {0, 10, 10, 0} on the window: 1 m is some 50 pixels.
  void Vista() {
    Plano *plano = ObtenPlanoActual();
    plano->vistaIzquierda = 0;
    plano->vistaArriba = 10;
    plano->vistaDerecha = 10;
    plano->vistaAbajo = 0;
    v->ActualizaVista();
    v->PintaSiPendiente();
  }
  static int32_t Px(double x) { return PasaXPlanoAPantalla(ObtenPlanoActual(), x); }
  static int32_t Py(double y) { return PasaYPlanoAPantalla(ObtenPlanoActual(), y); }
  // The plan point a click at the pixel of (x, y) stands for.
  static Punto Clicado(double x, double y) {
    return Punto{PasaXPantallaAPlano(ObtenPlanoActual(), Px(x)),
                 PasaYPantallaAPlano(ObtenPlanoActual(), Py(y))};
  }
  // A product of the reference on the current plan, with its row.
  static ProductoColocado *Coloca(const char *nombre, const char *codigo, double x, double y) {
    Plano *plano = ObtenPlanoActual();
    ProductoColocado *p = AnnadeProductoPrueba(plano, nombre, codigo);
    p->tipo = static_cast<uint16_t>(std::max(0, ObtenTipoReferencia(codigo, nombre)));
    p->x = x;
    p->y = y;
    p->z = 2.5;
    plano->numProductos = static_cast<uint16_t>(ListaObtenNumElementos(plano->productos));
    RegistraProductoPrueba(p, plano);
    return p;
  }
  // A run of the reference on the current plan from (0, 0) to (1, 0); its code.
  static std::string Tramo(const char *codigo, const char *nombre) {
    char c[kTamCodigoTramoProducto] = {};
    EXPECT_EQ(CreaTramoProducto(c, ObtenPlanoActual()->identificador, codigo, nombre, 4, 2, nullptr, 0.5), 0);
    EXPECT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(c, -1, 0, 0), 0);
    EXPECT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(c, -1, 1, 0), 0);
    return c;
  }
  // "Ref/CodRef" of every product in a plan file, in the file's order.
  static std::vector<std::string> ReferenciasFichero(const char *fichero) {
    Plano p;
    EXPECT_EQ(CargaPlanoDirTrabajo(&p, fichero), 0);
    std::vector<std::string> r;
    for (const ProductoColocado *c : Elementos<const ProductoColocado>(p.productos))
      r.push_back(c->referencia.value_or("-") + "/" + c->codigoReferencia.value_or("-"));
    LiberaContenidoPlano(&p);
    return r;
  }
  static std::vector<std::string> Textos(const std::string &sql, const std::string &parametro = "") {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    if (!parametro.empty()) q.AnnadeParametro(parametro);
    std::vector<std::string> r;
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r.push_back(q.CampoEn(0).EsNulo() ? "-" : q.CampoEn(0).ComoTexto());
    return r;
  }
  static int32_t Entero(const std::string &sql) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.Abre();
    return q.EsFin() ? -999 : q.CampoEn(0).ComoEntero();
  }
  void Raton(QEvent::Type tipo, double x, double y, Qt::MouseButton boton, Qt::MouseButtons botones,
             Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    const QPointF p(Px(x), Py(y));
    QMouseEvent e(tipo, p, v->mapToGlobal(p), boton, botones, teclas);
    QApplication::sendEvent(v, &e);
  }
  void Clic(double x, double y) {
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(x), Py(y)));
  }
  // Runs `f` on the pick-a-plan dialog once it is up; cancelled if still open afterwards.
  static void AlAbrirListaPlanos(std::function<void(TFormLstPlanos &)> f) {
    AlAbrirDialogo<TFormLstPlanos>(std::move(f));
  }
  static void EligePlano(TFormLstPlanos &d, const std::string &nombre) {
    for (int i = 0; i < d.FrameLstPlanos1->NumFilas(); ++i)
      if (d.FrameLstPlanos1->Fila(i)->nombrePlano == nombre) d.FrameLstPlanos1->PonFilaActual(i);
    d.bitbtAceptarClick();
  }

  std::string id1_, id2_;
  std::unique_ptr<QWidget> panel_;
  TFormTrabajo *trabajo_ = nullptr;
  TFormVenProductos *v = nullptr;
};

// ---------------------------------------------------------------- export

// The selected luminaire copied by the reference point and the insertion point, to another plan
// (shown for the insertion) and to the plan itself: the copy lands displaced by insertion - origin,
// with its row under the target plan, and the tool ends idle with no pending export.
TEST_F(ComandosVentana, ExportaAOtroPlanoYAlMismoPlano) {
  struct Caso {
    const char *plano;
    bool mismo;
    double x0;
  };
  for (const Caso c : {Caso{"Planta 1", false, 2}, Caso{"Planta baja", true, 3}}) {
    SCOPED_TRACE(c.plano);
    ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
    Vista();
    const std::string destino = c.mismo ? id1_ : id2_;
    const int32_t filasAntes = static_cast<int32_t>(
        Textos("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", destino).size());
    ProductoColocado *p = Coloca("LUZ", "K1", c.x0, 2);
    // The original is told from the copy by its identifier: showing another plan frees it, and
    // the copy may then be given its address.
    const std::string idOriginal = p->idColocado;
    ASSERT_EQ(GuardaPlanoActual(), 0);
    Clic(c.x0, 2);
    ASSERT_EQ(v->ObtenProductoActual(), p);
    v->IniciaExportacionProductos();
    ASSERT_NE(ExportadorActual, nullptr);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::ExportacionReferencia);
    EXPECT_EQ(trabajo_->ObtenTextoBarraEstado(5), TextoCadena(1225));
    bool elegido = false;
    AlAbrirListaPlanos([&](TFormLstPlanos &d) {
      elegido = true;
      // What showing a plan does to the work area: back to idle, any pending export dropped.
      trabajo_->ActivaModoProductos();
      EligePlano(d, c.plano);
    });
    Clic(1, 1);
    ASSERT_TRUE(elegido);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::ExportacionInsercion);
    ASSERT_NE(ExportadorActual, nullptr) << "the pending export survives showing the target plan";
    EXPECT_STREQ(ObtenPlanoActual()->identificador, destino.c_str());
    Vista();
    Clic(5, 4);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
    EXPECT_EQ(ExportadorActual, nullptr);
    const Punto o = Clicado(1, 1), i = Clicado(5, 4);
    const ProductoColocado *copia =
        static_cast<ProductoColocado *>(ListaObtenUltimo(ObtenPlanoActual()->productos));
    ASSERT_NE(copia, nullptr);
    EXPECT_NE(std::string(copia->idColocado), idOriginal);
    EXPECT_NEAR(copia->x, c.x0 + i.x - o.x, 1e-9);
    EXPECT_NEAR(copia->y, 2 + i.y - o.y, 1e-9);
    EXPECT_EQ(copia->referencia.value_or(""), "LUZ");
    EXPECT_EQ(static_cast<int32_t>(
                  Textos("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", destino).size()),
              filasAntes + (c.mismo ? 2 : 1));
    EXPECT_TRUE(ObtenCajasMostradas().empty());
  }
}

// Cancelling the plan list goes back to idle and drops the pending export; a second export
// started before the first ends replaces it.
TEST_F(ComandosVentana, CancelarLaListaDePlanosOEmpezarOtraDescartaLaExportacion) {
  Coloca("LUZ", "K1", 2, 2);
  Clic(2, 2);
  v->IniciaExportacionProductos();
  // The first export is told apart by an origin of its own (its address may be handed to the
  // second once the first is freed): the second starts with none picked.
  ASSERT_NE(ExportadorActual, nullptr);
  ExportadorActual->PonPuntoOrigen({123.0, 45.0});
  v->IniciaExportacionProductos();
  ASSERT_NE(ExportadorActual, nullptr);
  EXPECT_EQ(ExportadorActual->ObtenPuntoOrigen().x, 0.0);
  EXPECT_EQ(ExportadorActual->ObtenPuntoOrigen().y, 0.0);
  AlAbrirListaPlanos([](TFormLstPlanos &d) { d.done(2); });
  Clic(1, 1);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_EQ(ExportadorActual, nullptr);
  EXPECT_STREQ(ObtenPlanoActual()->identificador, id1_.c_str());
  // An insertion click that finds the export gone only returns to idle.
  const int32_t productos = ListaObtenNumElementos(ObtenPlanoActual()->productos);
  v->IniciaExportacionProductos();
  v->PonEstado(EstadoVenProductos::ExportacionInsercion);
  delete ExportadorActual;
  Clic(4, 4);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->productos), productos);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  // Esc in the insertion state, too.
  v->IniciaExportacionProductos();
  v->PonEstado(EstadoVenProductos::ExportacionInsercion);
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_EQ(ExportadorActual, nullptr);
}

// ---------------------------------------------------------------- reference substitution

// In the current plan: the products of the old reference (by code; by name only among products
// without code when the old reference has none) and its runs take the new one, in memory, in the
// plan file and in the database; the others keep theirs.
TEST_F(ComandosVentana, SustituyeEnElPlanoProductosYTramosDeLaReferencia) {
  struct Caso {
    const char *codViejo, *nomViejo, *nomNuevo, *codNuevo;
    std::vector<std::string> esperadas;
    std::string tramo;
  };
  const Caso casos[] = {
      {"K1", "LUZ", "LUZ2", "K5", {"LUZ2/K5", "SINCOD/-", "LUZ2/K5", "LUZ2/K5"}, "K5"},
      {nullptr, "SINCOD", "LUZ2", "K5", {"LUZ/K1", "LUZ2/K5", "SINCOD/K1", "LUZ/K1"}, "K1"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nomViejo);
    ASSERT_EQ(CambiaPlanoActual(nullptr), 0);
    ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
    ListaDestruye(ObtenPlanoActual()->productos);
    ObtenPlanoActual()->productos = CreaListaProductosColocados();
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS", {});
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1", {});
    Coloca("LUZ", "K1", 1, 1);
    Coloca("SINCOD", nullptr, 2, 2);
    // Named like the code-less reference but with the old code: the code decides.
    Coloca("SINCOD", "K1", 3, 3);
    Coloca("LUZ", "K1", 4, 4);
    const std::string tramo = Tramo("K1", "LUZ");
    ASSERT_EQ(GuardaPlanoActual(), 0);
    EXPECT_EQ(v->SustituyeReferenciaPlano(c.codViejo, c.nomViejo, c.nomNuevo, c.codNuevo),
              TFormVenProductos::SUSTITUYE_OK);
    std::vector<std::string> memoria;
    for (const ProductoColocado *p : Elementos<const ProductoColocado>(ObtenPlanoActual()->productos))
      memoria.push_back(p->referencia.value_or("-") + "/" + p->codigoReferencia.value_or("-"));
    EXPECT_EQ(memoria, c.esperadas);
    EXPECT_EQ(ReferenciasFichero("PLN000001"), c.esperadas);
    std::vector<std::string> filas;
    for (const ProductoColocado *p : Elementos<const ProductoColocado>(ObtenPlanoActual()->productos)) {
      const auto r = Textos("SELECT Ref || '/' || COALESCE(CodRef, '-') FROM PRODUCTOSUTILIZADOS WHERE "
                            "IdColocado = ?",
                            p->idColocado);
      filas.push_back(r.empty() ? "?" : r[0]);
    }
    EXPECT_EQ(filas, c.esperadas);
    EXPECT_EQ(Textos("SELECT codRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", tramo),
              std::vector<std::string>{c.tramo});
    EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
    EXPECT_EQ(ObtenProyecto()->modificado, 1);
  }
}

// A product the database refuses keeps its reference (with its message) while the others are
// changed; the result is a failure and the runs keep the old reference. A plan that cannot be
// saved first changes nothing.
TEST_F(ComandosVentana, SustituirSigueTrasUnProductoRechazadoYFallaSinGuardarElPlano) {
  ProductoColocado *a = Coloca("LUZ", "K1", 1, 1);
  ProductoColocado *b = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *c = Coloca("LUZ", "K1", 3, 3);
  const std::string tramo = Tramo("K1", "LUZ");
  ASSERT_EQ(GuardaPlanoActual(), 0);
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("CREATE TRIGGER falla BEFORE UPDATE ON PRODUCTOSUTILIZADOS WHEN "
                                        "OLD.IdColocado = '" +
                                            std::string(b->idColocado) +
                                            "' BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END",
                                        {});
  EXPECT_EQ(v->SustituyeReferenciaPlano("K1", "LUZ", "LUZ2", "K5"), TFormVenProductos::SUSTITUYE_FALLO);
  EXPECT_EQ(a->referencia.value_or(""), "LUZ2");
  EXPECT_EQ(b->referencia.value_or(""), "LUZ");
  EXPECT_EQ(c->referencia.value_or(""), "LUZ2");
  EXPECT_EQ(Textos("SELECT codRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", tramo),
            std::vector<std::string>{"K1"});
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(49));
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DROP TRIGGER falla", {});

  LimpiaCajasMostradas();
  f.guardaFila = 1;
  EXPECT_EQ(v->SustituyeReferenciaPlano("K1", "LUZ", "LUZ2", "K5"), TFormVenProductos::SUSTITUYE_FALLO);
  EXPECT_EQ(b->referencia.value_or(""), "LUZ");
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(79));
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(8));
  EXPECT_EQ(v->SustituyeReferenciaTodosPlanos("K1", "LUZ", "LUZ2", "K5"), TFormVenProductos::SUSTITUYE_FALLO);
  EXPECT_EQ(b->referencia.value_or(""), "LUZ") << "nothing loaded or changed";
}

// In every plan: each plan that uses the reference is loaded with its name in the progress, its
// file and rows take the new reference, and the plan the user had is current again.
TEST_F(ComandosVentana, SustituyeEnTodosLosPlanosConProgresoYVuelveAlPlanoDelUsuario) {
  ASSERT_EQ(CambiaPlanoActual("PLN000002"), 0);
  Coloca("LUZ", "K1", 1, 1);
  Coloca("SOLO", "K2", 2, 1);
  ASSERT_EQ(GuardaPlanoActual(), 0);
  ASSERT_EQ(CambiaPlanoActual("PLN000001"), 0);
  Coloca("LUZ", "K1", 3, 3);
  Coloca("LUZ", "K1", 4, 3);
  ASSERT_EQ(GuardaPlanoActual(), 0);
  ASSERT_EQ(v->SustituyeReferenciaTodosPlanos("K1", "LUZ", "LUZ2", "K5"), TFormVenProductos::SUSTITUYE_OK);
  EXPECT_EQ(ReferenciasFichero("PLN000001"), (std::vector<std::string>{"LUZ2/K5", "LUZ2/K5"}));
  EXPECT_EQ(ReferenciasFichero("PLN000002"), (std::vector<std::string>{"LUZ2/K5", "SOLO/K2"}));
  EXPECT_TRUE(Textos("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE CodRef = 'K1'").empty());
  EXPECT_EQ(Textos("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE CodRef = 'K5'").size(), 3u);
  EXPECT_STREQ(ObtenPlanoActual()->identificador, id1_.c_str());
  EXPECT_EQ(ObtenPlanoActual()->nombreFichero, "PLN000001");
  const RegistroProgresoOperacion &progreso = ObtenRegistroProgresoOperacion();
  std::vector<std::string> textos = progreso.textos;
  std::sort(textos.begin(), textos.end());
  EXPECT_EQ(textos, (std::vector<std::string>{FormateaC(TextoCadena(1261), "Planta 1"),
                                              FormateaC(TextoCadena(1261), "Planta baja")}));
  EXPECT_EQ(progreso.maximo, 2);
  EXPECT_EQ(progreso.posicion, 2);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// A current plan that was never written to a file stays the user's plan, changed, instead of
// giving way to a new empty plan; the other plans are changed too.
TEST_F(ComandosVentana, SustituirEnTodosLosPlanosNoCambiaElPlanSinFicheroPorUnoNuevo) {
  ASSERT_EQ(CambiaPlanoActual("PLN000002"), 0);
  Coloca("LUZ", "K1", 1, 1);
  ASSERT_EQ(GuardaPlanoActual(), 0);
  ASSERT_EQ(CambiaPlanoActual(nullptr), 0);
  ASSERT_TRUE(ObtenPlanoActual()->nombreFichero.empty());
  const std::string idNuevo = ObtenPlanoActual()->identificador;
  ObtenPlanoActual()->nombre = "Sin guardar";
  Coloca("LUZ", "K1", 6, 6);
  ASSERT_EQ(v->SustituyeReferenciaTodosPlanos("K1", "LUZ", "LUZ2", "K5"), TFormVenProductos::SUSTITUYE_OK);
  EXPECT_EQ(ObtenPlanoActual()->identificador, idNuevo);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "Sin guardar");
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->productos), 1);
  const auto *p = static_cast<ProductoColocado *>(ListaObtenPrimero(ObtenPlanoActual()->productos));
  EXPECT_EQ(p->referencia.value_or(""), "LUZ2");
  EXPECT_NEAR(p->x, 6.0, 1e-9);
  EXPECT_EQ(ReferenciasFichero("PLN000002"), std::vector<std::string>{"LUZ2/K5"});
  EXPECT_TRUE(Textos("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE CodRef = 'K1'").empty());
}

// A place-only reference changes no plan: its unplaced units move to the new reference and as many
// of the project-level products as it had units take the new reference and its type.
TEST_F(ComandosVentana, UnaReferenciaSinLuzMueveSusUnidadesSinTocarLosPlanos) {
  Coloca("SOLO", "K2", 1, 1);
  ASSERT_EQ(GuardaPlanoActual(), 0);
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "UPDATE PRODUCTOS SET Utilizados = 3, NoUbicados = 3 WHERE Referencia = 'SOLO'", {});
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0, NoUbicados = 0 WHERE "
                                        "Referencia = 'SOLO2'",
                                        {});
  Proyecto *proyecto = ObtenProyecto();
  if (!proyecto->productos) proyecto->productos = CreaListaProductosColocados();
  for (int i = 0; i < 4; ++i) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = "SOLO";
    p->codigoReferencia = "K2";
    p->tipo = 1;
    ListaAnnade(proyecto->productos, p);
  }
  ProductoColocado *otro = CreaProductoColocado();
  otro->referencia = "LUZ";
  otro->codigoReferencia = "K1";
  ListaAnnade(proyecto->productos, otro);
  const size_t textosAntes = ObtenRegistroProgresoOperacion().textos.size();
  ASSERT_EQ(v->SustituyeReferenciaTodosPlanos("K2", "SOLO", "SOLO2", "K6"), TFormVenProductos::SUSTITUYE_OK);
  EXPECT_EQ(Entero("SELECT NoUbicados FROM PRODUCTOS WHERE Referencia = 'SOLO'"), 0);
  EXPECT_EQ(Entero("SELECT NoUbicados FROM PRODUCTOS WHERE Referencia = 'SOLO2'"), 3);
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'SOLO2'"), 3);
  std::vector<std::string> proyectoRefs;
  for (const ProductoColocado *p : Elementos<const ProductoColocado>(proyecto->productos))
    proyectoRefs.push_back(p->referencia.value_or("-") + "/" + p->codigoReferencia.value_or("-") + "/" +
                           std::to_string(p->tipo));
  EXPECT_EQ(proyectoRefs,
            (std::vector<std::string>{"SOLO2/K6/1", "SOLO2/K6/1", "SOLO2/K6/1", "SOLO/K2/1", "LUZ/K1/0"}));
  // No plan was loaded or changed.
  EXPECT_EQ(ReferenciasFichero("PLN000001"), std::vector<std::string>{"SOLO/K2"});
  EXPECT_EQ(Textos("SELECT Ref FROM PRODUCTOSUTILIZADOS"), std::vector<std::string>{"SOLO"});
  EXPECT_EQ(ObtenRegistroProgresoOperacion().textos.size(), textosAntes);
  EXPECT_EQ(proyecto->modificado, 1);
}

// ---------------------------------------------------------------- coverage display

// The isotropic sample file's illuminance at horizontal distance d below the luminaire at height h,
// of 100 lm times the maintenance factor.
double EIsotropa(double d, double h, double factor) {
  return 0.001 * IntensidadMuestra(TipoFotometriaMuestra::Isotropa, 0, 0) * 100.0 * factor * h /
         std::pow(d * d + h * h, 1.5);
}

// Both ellipses of the reference under the plan's objective against the closed form of the
// isotropic photometry: the last 0.1 m sample that reaches each requirement on each axis. The
// open-area requirement goes to the anti-panic ellipse, the routes' minimum to the route one.
TEST_F(ComandosVentana, ElipsesDeCoberturaSegunLaFotometriaDeMuestra) {
  ASSERT_NO_FATAL_FAILURE(PonFotometriaIsotropaPrueba("LUZ"));
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  ASSERT_NE(o, nullptr);
  struct Caso {
    double altura, planoMedida, factor, antipanico, recorrido; // semi-axes wanted (m)
    double x;                                                  // where a luminaire is placed
  };
  const Caso casos[] = {
      {2.5, 0.0, -1.0, 3.0, 1.5, 2},
      {3.0, 1.0, 0.8, 2.0, 4.1, 6},
  };
  bool visible = true;
  TFormVenProductos::AccionesPaletaProductos acciones;
  acciones.coberturaVisible = [&visible] { return visible; };
  v->PonAccionesPaleta(acciones);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.altura);
    const double h = c.altura - c.planoMedida, f = c.factor < 0 ? 1.0 : c.factor;
    o->alturaPlano = c.planoMedida;
    o->factorMantenimiento = c.factor;
    o->uniformidadPlano = -1.0;
    o->uniformidadRecorridos = -1.0;
    // Each requirement half way between two samples, so that the walk's answer is unambiguous.
    o->iluminanciaPlano = EIsotropa(c.antipanico + 0.05, h, f);
    o->minimoRecorridos = EIsotropa(c.recorrido + 0.05, h, f);
    ProductoColocado plantilla;
    plantilla.referencia = "LUZ";
    plantilla.codigoReferencia = "K1";
    plantilla.tipo = 0;
    plantilla.z = c.altura;
    RefUbicacion::PonDesdeProducto(&plantilla);
    v->PonElipsesCobertura(nullptr, nullptr);
    v->ActualizaDistanciasCobertura(true);
    const ElipseCobertura *a = v->ObtenElipseAntipanico(), *r = v->ObtenElipseRecorrido();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(r, nullptr);
    for (double s : {a->ObtenSemiejeXPositivo(), a->ObtenSemiejeXNegativo(), a->ObtenSemiejeYPositivo(),
                     a->ObtenSemiejeYNegativo()})
      EXPECT_NEAR(s, c.antipanico, 1e-6);
    for (double s : {r->ObtenSemiejeXPositivo(), r->ObtenSemiejeXNegativo(), r->ObtenSemiejeYPositivo(),
                     r->ObtenSemiejeYNegativo()})
      EXPECT_NEAR(s, c.recorrido, 1e-6);
    // Selecting a placed luminaire computes them for it, and only while the display is shown.
    ProductoColocado *p = Coloca("LUZ", "K1", c.x, 4);
    p->z = c.altura;
    for (bool mostrada : {false, true}) {
      visible = mostrada;
      v->PonElipsesCobertura(nullptr, nullptr);
      v->VaciaSeleccion();
      Clic(c.x, 4);
      ASSERT_EQ(v->ObtenProductoActual(), p);
      ASSERT_EQ(v->ObtenElipseAntipanico() != nullptr, mostrada);
      if (mostrada) {
        EXPECT_NEAR(v->ObtenElipseAntipanico()->ObtenSemiejeXPositivo(), c.antipanico, 1e-6);
      }
    }
    visible = true;
    Clic(c.x, 4); // deselected again
  }
  // Turned off, the box leaves the ellipses as they were.
  v->PonElipsesCobertura(nullptr, nullptr);
  v->ActualizaDistanciasCobertura(false);
  EXPECT_EQ(v->ObtenElipseAntipanico(), nullptr);
}

// The window's picture, row by row.
std::vector<uint8_t> Imagen(const MapaBits &m) {
  std::vector<uint8_t> v;
  for (int32_t y = 0; y < m.Alto(); ++y)
    v.insert(v.end(), m.Fila(y), m.Fila(y) + static_cast<size_t>(m.Ancho()) * 4);
  return v;
}

// While a luminaire is placed, moved and turned, its coverage ellipses follow the pointer: what the
// window shows after the moves is what a whole repaint draws at the last place (the former
// ellipses erased), and it differs from the same picture without the coverage display.
TEST_F(ComandosVentana, LasElipsesSiguenAlPunteroAlColocarMoverYOrientar) {
  ASSERT_NO_FATAL_FAILURE(PonFotometriaIsotropaPrueba("LUZ"));
  ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  ASSERT_NE(o, nullptr);
  o->alturaPlano = 0;
  o->factorMantenimiento = -1;
  o->uniformidadPlano = -1;
  o->uniformidadRecorridos = -1;
  o->iluminanciaPlano = EIsotropa(1.05, 2.5, 1.0);
  o->minimoRecorridos = EIsotropa(0.55, 2.5, 1.0);
  bool visible = false;
  TFormVenProductos::AccionesPaletaProductos acciones = v->ObtenAccionesPaleta();
  acciones.coberturaVisible = [&visible] { return visible; };
  v->PonAccionesPaleta(acciones);
  ProductoColocado plantilla;
  plantilla.referencia = "LUZ";
  plantilla.codigoReferencia = "K1";
  plantilla.tipo = 0;
  plantilla.z = 2.5;
  // The picture after the tool's moves, the same repainted whole, and the one without ellipses.
  struct Imagenes {
    std::vector<uint8_t> movida, repintada;
  };
  auto mira = [&](const std::function<void()> &herramienta) {
    Imagenes r;
    herramienta();
    r.movida = Imagen(v->ObtenBufer());
    v->Invalida();
    v->PintaSiPendiente();
    r.repintada = Imagen(v->ObtenBufer());
    return r;
  };
  auto coloca = [&] {
    RefUbicacion::PonDesdeProducto(&plantilla);
    v->IniciaColocacionIndependiente();
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::Colocando);
    v->PintaSiPendiente();
    Raton(QEvent::MouseMove, 6, 6, Qt::NoButton, Qt::NoButton);
    Raton(QEvent::MouseMove, 3, 3, Qt::NoButton, Qt::NoButton);
  };
  const Imagenes sin = mira(coloca);
  v->VuelveAReposo();
  visible = true;
  const Imagenes con = mira(coloca);
  EXPECT_TRUE(con.movida == con.repintada) << "placing: the ellipses left where the pointer was";
  EXPECT_FALSE(con.movida == sin.movida) << "placing: no ellipses around the pointer";
  v->VuelveAReposo();

  // Moving and turning a placed luminaire, the button held. The product's own drag image may differ
  // from a repaint by a few pixels; the ellipses, some thousands of pixels, must not add to that.
  ProductoColocado *p = Coloca("LUZ", "K1", 2, 2);
  auto difieren = [](const Imagenes &i) {
    size_t n = 0;
    for (size_t k = 0; k < i.movida.size() && k < i.repintada.size(); ++k) n += i.movida[k] != i.repintada[k];
    return n;
  };
  auto mueve = [&] {
    p->x = 2;
    p->y = 2;
    p->gamma = 0;
    v->Invalida();
    v->PintaSiPendiente();
    Raton(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton, Qt::LeftButton);
    Raton(QEvent::MouseMove, 2.5, 2.5, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::MoviendoProductos);
    v->PintaSiPendiente();
    Raton(QEvent::MouseMove, 5, 5, Qt::NoButton, Qt::LeftButton);
    Raton(QEvent::MouseMove, 4, 3, Qt::NoButton, Qt::LeftButton);
  };
  auto orienta = [&] {
    p->x = 4;
    p->y = 3;
    p->gamma = 0;
    v->Invalida();
    v->PintaSiPendiente();
    Clic(4, 3);
    ASSERT_EQ(v->ObtenProductoActual(), p);
    v->IniciaOrientacion();
    Raton(QEvent::MouseButtonPress, 4, 3, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::Orientando);
    v->PintaSiPendiente();
    Raton(QEvent::MouseMove, 6, 3, Qt::NoButton, Qt::LeftButton);
    Raton(QEvent::MouseMove, 4, 6, Qt::NoButton, Qt::LeftButton);
  };
  const struct {
    const char *que;
    std::function<void()> herramienta;
    double x, y; // where the release comes
  } herramientas[] = {{"moving", mueve, 4, 3}, {"turning", orienta, 4, 6}};
  for (const auto &h : herramientas) {
    SCOPED_TRACE(h.que);
    Imagenes r[2];
    for (bool mostrada : {false, true}) {
      visible = mostrada;
      r[mostrada] = mira(h.herramienta);
      Raton(QEvent::MouseButtonRelease, h.x, h.y, Qt::LeftButton, Qt::NoButton);
      v->VuelveAReposo();
    }
    EXPECT_FALSE(r[1].repintada == r[0].repintada) << "no ellipses around the product";
    EXPECT_LE(difieren(r[1]), difieren(r[0]) + 16) << "the ellipses left behind";
  }
}

// ---------------------------------------------------------------- point objects, supply, extents

// A point object dragged from its pixel moves by the drag, rounded to 0.01 m; armed with O and
// dragged, it turns in 5-degree steps, in 1-degree steps with Ctrl.
TEST_F(ComandosVentana, PuntoArrastradoYOrientado) {
  Plano *plano = ObtenPlanoActual();
  if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
  PuntoSeguridad *punto = CreaPuntoSeguridad(1, 3, 3, 1.0, nullptr);
  ListaAnnade(plano->puntosSeguridad, punto);
  v->PintaSiPendiente();
  Raton(QEvent::MouseButtonPress, 3, 3, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseMove, 3.5, 3.2, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::MoviendoPunto);
  EXPECT_EQ(trabajo_->ObtenTextoBarraEstado(5), TextoCadena(328));
  Raton(QEvent::MouseMove, 4.2, 5.1, Qt::NoButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 4.2, 5.1, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  const Punto a = Clicado(3, 3), b = Clicado(4.2, 5.1);
  EXPECT_NEAR(punto->x, std::round((3 + b.x - a.x) * 100) / 100, 1e-9);
  EXPECT_NEAR(punto->y, std::round((3 + b.y - a.y) * 100) / 100, 1e-9);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
  EXPECT_EQ(plano->modificado, 1);

  struct Caso {
    double direccion; // degrees, a whole number so that a pixel's rounding keeps its step
    Qt::KeyboardModifiers teclas;
    double grados;
  };
  const Caso casos[] = {{32, Qt::NoModifier, 30.0},
                        {32, Qt::ControlModifier, 32.0},
                        {153, Qt::NoModifier, 155.0},
                        {-91, Qt::ControlModifier, -91.0},
                        {-91, Qt::NoModifier, -90.0}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.grados);
    ASSERT_EQ(SeleccionaSoloPunto(punto), 1);
    v->IniciaOrientacionPunto();
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientacionPuntoEspera);
    const double px = punto->x, py = punto->y;
    Raton(QEvent::MouseButtonPress, px, py, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientandoPunto);
    // The pixel of the wanted direction, far enough for a whole degree.
    const double x = px + 3 * std::cos(c.direccion * kGrados), y = py + 3 * std::sin(c.direccion * kGrados);
    // A move to the pixel of the previous move is ignored: pass elsewhere first.
    Raton(QEvent::MouseMove, px + 1, py + 1, Qt::NoButton, Qt::LeftButton, c.teclas);
    Raton(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton, c.teclas);
    Raton(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, c.teclas);
    EXPECT_NEAR(punto->orientacion / kGrados, c.grados, 1e-6);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
    EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), punto) << "the oriented point stays selected";
  }
  // Without a single selected point nothing is armed.
  (void)VaciaSeleccionPuntos();
  v->IniciaOrientacionPunto();
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// The measuring-plane commands: "Vertical" on a vertical plane does nothing, on a horizontal one it
// makes it vertical and arms the orientation; "Horizontal" always marks the plan modified.
TEST_F(ComandosVentana, PlanosDeMedidaDeUnPunto) {
  Plano *plano = ObtenPlanoActual();
  if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
  PuntoSeguridad *punto = CreaPuntoSeguridad(1, 3, 3, 1.0, nullptr);
  ListaAnnade(plano->puntosSeguridad, punto);
  ASSERT_EQ(SeleccionaSoloPunto(punto), 1);
  ASSERT_FALSE(EsNormalPuntoVertical(punto));
  v->menuPtoSegVerticalClick();
  EXPECT_TRUE(EsNormalPuntoVertical(punto));
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientacionPuntoEspera);
  v->VuelveAReposo();
  ASSERT_EQ(SeleccionaSoloPunto(punto), 1);
  plano->modificado = 0;
  v->menuPtoSegVerticalClick();
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo) << "already vertical";
  EXPECT_EQ(plano->modificado, 0);
  v->menuPtoSegHorizontalClick();
  EXPECT_FALSE(EsNormalPuntoVertical(punto));
  (void)VaciaSeleccionPuntos();
  plano->modificado = 0;
  v->menuPtoSegHorizontalClick();
  EXPECT_EQ(plano->modificado, 1);
}

// The connected flag of a centrally supplied luminaire follows the menu and its row; a refused
// update puts it back.
TEST_F(ComandosVentana, CentralizadaSeGuardaOSeDevuelve) {
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Utilizados) "
      "VALUES ('CENTRAL', 'K7', 5, 0)",
      {});
  ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
  ProductoColocado *p = Coloca("CENTRAL", "K7", 3, 3);
  Clic(3, 3);
  ASSERT_EQ(v->ObtenProductoActual(), p);
  const std::string fila =
      "SELECT Centralizada FROM PRODUCTOSUTILIZADOS WHERE IdColocado = '" + std::string(p->idColocado) + "'";
  EXPECT_EQ(Entero(fila), 0);
  v->CambiaCentralizadaProductoActual();
  EXPECT_EQ(p->centralizada, 1);
  EXPECT_EQ(Entero(fila), -1) << "a true flag is stored as -1";
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("CREATE TRIGGER falla BEFORE UPDATE ON PRODUCTOSUTILIZADOS BEGIN "
                                        "SELECT RAISE(ABORT, 'fallo provocado'); END",
                                        {});
  v->CambiaCentralizadaProductoActual();
  EXPECT_EQ(p->centralizada, 1);
  EXPECT_EQ(Entero(fila), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
  // A luminaire of another type is not touched.
  ProductoColocado *luz = Coloca("LUZ", "K1", 5, 5);
  v->VaciaSeleccion();
  Clic(5, 5);
  ASSERT_EQ(v->ObtenProductoActual(), luz);
  v->CambiaCentralizadaProductoActual();
  EXPECT_EQ(luz->centralizada, 0);
}

// The extents hold the area, the products and the runs, each side the farthest of them.
TEST_F(ComandosVentana, LimitesConProductosYTramos) {
  double r[4];
  v->ObtenLimitesPlano(r);
  EXPECT_EQ((std::vector<double>{r[0], r[1], r[2], r[3]}), (std::vector<double>{0, 8, 8, 0}));
  Coloca("LUZ", "K1", 11, 9);
  char c[kTamCodigoTramoProducto] = {};
  ASSERT_EQ(CreaTramoProducto(c, ObtenPlanoActual()->identificador, "K4", "BALIZA", 4, 2, nullptr, 0.5), 0);
  ASSERT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(c, -1, -3, 2), 0);
  ASSERT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(c, -1, 1, -4), 0);
  v->ObtenLimitesPlano(r);
  EXPECT_EQ((std::vector<double>{r[0], r[1], r[2], r[3]}), (std::vector<double>{-3, 9, 11, -4}));
  v->ObtenLimitesVista(r);
  EXPECT_NEAR(r[0], -3 - 0.7, 1e-9);
  EXPECT_NEAR(r[1], 9 + 0.7, 1e-9);
  EXPECT_NEAR(r[2], 11 + 0.7, 1e-9);
  EXPECT_NEAR(r[3], -4 - 0.7, 1e-9);
}

} // namespace

// What the palette's buttons and the products grid's substitution reach: the export tool of this
// window, its coverage display, and the substitution in the current plan, as the program connects
// them at start-up.
TEST_F(ComandosVentana, LaPaletaYLaRejillaLleganALaVentana) {
  ProductoColocado *p = Coloca("LUZ", "K1", 2, 2);
  ASSERT_EQ(GuardaPlanoActual(), 0);
  Clic(2, 2);
  TFormPaletaProductos *paleta = ObtenPaletaProductos();
  ASSERT_NE(paleta, nullptr);
  paleta->Actualiza();
  ASSERT_TRUE(paleta->bitbtExportProd->isEnabled());
  paleta->bitbtExportProd->click();
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::ExportacionReferencia);
  EXPECT_NE(ExportadorActual, nullptr);
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);

  InstalaFuncionesInterfaz();
  ConectaAreaTrabajo();
  EXPECT_EQ(SustituyeReferencia(true, "K1", "LUZ", "K5", "LUZ2"), 0);
  EXPECT_EQ(p->referencia.value_or(""), "LUZ2");
  EXPECT_EQ(ReferenciasFichero("PLN000001"), std::vector<std::string>{"LUZ2/K5"});
}
