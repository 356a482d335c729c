// The placement palette in the work area over a project database: the run editor (quantity
// rounded down, notes written and removed on every selected run, another catalogue's reference in
// red without data sheet), the units edit and the FIN button on the runs, the palette's edit
// controls on the selected products, the products window's menus reaching the palette, and the
// whole way from the products list window to a placed luminaire and a run of 5 marker lights
// counted in the products grid.

#include "lista_productos_prueba.h"
#include <gtest/gtest.h>

#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/ventana_productos_prueba.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/perfil_privado.h"
#include "products_ui/edicion_seleccion.h"
#include "products_ui/form_ed_tramo.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/form_prod_presel.h"
#include "products_ui/frame_prod_presel.h"
#include "products_ui/ref_ubicacion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plano_editor_prueba;

// Runs `accion` on the modal dialog of type T once it is up.
template <class T>
void CuandoAparezca(std::function<void(T *)> accion, int intentos = 200) {
  QTimer::singleShot(10, [accion, intentos] {
    T *d = qobject_cast<T *>(QApplication::activeModalWidget());
    if (d && d->isVisible()) {
      accion(d);
      return;
    }
    if (intentos > 0) CuandoAparezca<T>(accion, intentos - 1);
  });
}

QStringList ReferenciasLista(TFormProdPresel *lista) {
  QStringList l;
  QAbstractItemModel *m = lista->FrameProdPresel1->dbgProductos->model();
  for (int i = 0; i < m->rowCount(); ++i) l << m->index(i, COL_REFERENCIA).data().toString();
  return l;
}

class PaletaTramos : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    Plan()->cargado = 1;
    Plan()->alturaTecho = 2.5;
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos(
        "('LUZ', 'K1', 0, 0), ('CENTRAL', 'K5', 5, 0), ('BALIZA', 'K4', 4, 0), ('OTRA', 'K6', 4, 0)"));
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET CATALOGO = 'EUR_710'", {});
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(
        "UPDATE PRODUCTOS SET CATALOGO = 'EUR_999' WHERE REFERENCIA = 'OTRA'", {});
    ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
    EnlazaCatalogoPrueba();
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 8, 8);
    AbreVentanaProductos(1000, 700);
    paleta = ObtenPaletaProductos();
    ASSERT_NE(paleta, nullptr);
    v->ActualizaVista();
    PonFuncionesEdicionSeleccion({[this] { ++refrescos; }});
  }
  void TearDown() override {
    PonFuncionesEdicionSeleccion({});
    CierraVentanaProductos();
    FinalizaEnlaceCatalogo();
    if (inis) {
      DestruyeInisPrograma();
      unsetenv("ORBEL_DIR_PROGRAMA");
      PonNombreFicheroPrograma(nullptr);
    }
    VentanaProductosPrueba::TearDown();
  }

  // The working catalogue's program installed, as the catalogue program registers itself.
  void InstalaProgramaCatalogo() {
    PonNombreFicheroPrograma("orbel");
    const std::filesystem::path carpeta = CarpetaPrueba() / "programa";
    std::filesystem::create_directories(carpeta / "DATOS");
    setenv("ORBEL_DIR_PROGRAMA", carpeta.c_str(), 1);
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CreaInisPrograma();
    inis = true;
    const auto programa = EscribeFicheroPrueba(CarpetaPrueba() / "catalogo" / "catalogo.bin", "programa");
    GestorFichConfig *ini = ObtenIniUsuario();
    ASSERT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", "EUR_710"));
    ASSERT_TRUE(ini->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", programa.c_str()));
  }

  // A run of the plan with its vertices, straight into the database.
  static std::string Tramo(std::initializer_list<Punto> vertices, int32_t unidades,
                           const char *nombre = "BALIZA", const char *codigo = "K4") {
    char t[kTamCodigoTramoProducto] = {};
    EXPECT_EQ(
        CreaTramoProducto(t, ObtenPlanoActual()->identificador, codigo, nombre, 4, unidades, nullptr, 0.0),
        0);
    for (const Punto &p : vertices) EXPECT_EQ(ModuloDatosOLEDB->InsertaVerticeTramo(t, -1, p.x, p.y), 0);
    return t;
  }
  // The run selected and made the current reference, as a click on it does.
  static void SeleccionaTramo(const std::string &t) {
    ASSERT_EQ(AlternaSeleccionTramoProducto(t.c_str()), 1);
    RefUbicacion::PonDesdeTramo(t.c_str());
  }
  static std::string Texto(const char *sql, const std::string &codigo) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.AnnadeParametro(codigo);
    q.Abre();
    return q.EsFin() || q.CampoEn(0).EsNulo() ? std::string("<null>") : q.CampoEn(0).ComoTexto();
  }
  static std::vector<std::string> TramosPlano() {
    std::vector<std::string> t;
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) t.push_back(q.CampoEn(0).ComoTexto());
    return t;
  }
  // A product placed through the window at a plan point and added to the selection, the palette
  // brought up to date.
  ProductoColocado *Coloca(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado *p = ColocaSeleccionado(nombre, codigo, x, y);
    paleta->Actualiza();
    return p;
  }
  void Clic(double x, double y) {
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(x), Py(y)));
  }

  TFormPaletaProductos *paleta = nullptr;
  int refrescos = 0;
  bool inis = false;
};

// ---------------------------------------------------------------- the run editor

// The quantity of two selected runs: 12.9 is stored and shown as 12, 0 is accepted; a negative,
// non-numeric or absurd (above 99999) quantity is refused with 1118 and the dialog stays open with
// the runs unchanged.
TEST_F(PaletaTramos, EditorDeTramoRedondeaLaCantidadHaciaAbajo) {
  const std::string a = Tramo({{1, 1}, {5, 1}}, 3), b = Tramo({{1, 3}, {5, 3}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(a));
  ASSERT_EQ(AlternaSeleccionTramoProducto(b.c_str()), 1);
  ASSERT_EQ(paleta->edTramoUnidades->text(), "3") << "the selected run's units in the palette";
  const struct {
    const char *texto;
    bool aceptado;
    int32_t unidades;
    const char *mostrado;
  } casos[] = {
      {"12.9", true, 12, "12"},           {"0", true, 0, "0"},
      {"-1", false, 0, "-1"},             {"doce", false, 0, "doce"},
      {"2000000000", false, 0, "2000000000"}, {"100000", false, 0, "100000"},
      {"99999", true, 99999, "99999"}};
  for (const auto &c : casos) {
    LimpiaCajasMostradas();
    TFormEdTramo d(nullptr);
    d.CargaTramo();
    d.edCantidad->setText(c.texto);
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), c.aceptado ? 1 : 0) << c.texto;
    EXPECT_EQ(d.edCantidad->text(), c.mostrado) << c.texto;
    for (const std::string &t : {a, b})
      EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(t.c_str()), c.unidades) << c.texto;
    if (c.aceptado) {
      EXPECT_TRUE(ObtenCajasMostradas().empty()) << c.texto;
    } else {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << c.texto;
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1118));
    }
  }
}

// A note ticked and written goes to every selected run and comes back when the editor opens again;
// unticked and accepted, every selected run loses it.
TEST_F(PaletaTramos, EditorDeTramoEscribeYQuitaLaNota) {
  const std::string a = Tramo({{1, 1}, {5, 1}}, 3), b = Tramo({{1, 3}, {5, 3}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(a));
  ASSERT_EQ(AlternaSeleccionTramoProducto(b.c_str()), 1);
  const char *sql = "SELECT Etiqueta FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?";
  {
    TFormEdTramo d(nullptr);
    d.CargaTramo();
    EXPECT_FALSE(d.chbNota->isChecked());
    EXPECT_FALSE(d.edNota->isEnabled());
    d.chbNota->click();
    EXPECT_TRUE(d.edNota->isEnabled());
    d.edNota->setText(QString::fromUtf8("Pasillo de la escalera norte"));
    d.bitbtAceptarClick();
    ASSERT_EQ(d.result(), 1);
  }
  for (const std::string &t : {a, b}) EXPECT_EQ(Texto(sql, t), "Pasillo de la escalera norte");
  {
    TFormEdTramo d(nullptr);
    d.CargaTramo();
    EXPECT_TRUE(d.chbNota->isChecked());
    EXPECT_EQ(d.edNota->text(), QString::fromUtf8("Pasillo de la escalera norte"));
    d.chbNota->click();
    EXPECT_FALSE(d.edNota->isEnabled());
    d.bitbtAceptarClick();
    ASSERT_EQ(d.result(), 1);
  }
  for (const std::string &t : {a, b}) EXPECT_EQ(Texto(sql, t), "<null>");
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// With the working catalogue installed: the run of a reference of the working catalogue shows it
// black with its data sheet; one of another catalogue red, hinted "Descatalogada", without it.
TEST_F(PaletaTramos, EditorDeTramoOtroCatalogoEnRojoSinFicha) {
  ASSERT_NO_FATAL_FAILURE(InstalaProgramaCatalogo());
  const struct {
    const char *nombre, *codigo;
    bool rojo;
  } casos[] = {{"BALIZA", "K4", false}, {"OTRA", "K6", true}};
  for (const auto &c : casos) {
    VaciaSeleccionTramosProducto();
    ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(Tramo({{1, 1}, {5, 1}}, 2, c.nombre, c.codigo)));
    TFormEdTramo d(nullptr);
    d.CargaTramo();
    ASSERT_TRUE(EsCatalogoDisponible()) << c.nombre;
    EXPECT_EQ(d.lbRef->text(), c.nombre);
    EXPECT_EQ(d.lbRef->palette().color(QPalette::WindowText), c.rojo ? QColor(255, 0, 0) : QColor(Qt::black))
        << c.nombre;
    EXPECT_EQ(d.lbRef->toolTip(), c.rojo ? QString::fromUtf8(TextoCadena(1109)) : QString()) << c.nombre;
    EXPECT_EQ(d.bitbtFicha->isEnabled(), !c.rojo) << c.nombre;
    EXPECT_EQ(d.edCantidad->text(), "2");
  }
}

// Another reference chosen in the editor's list (marker lights only) and then cancelled: the run
// keeps its reference; chosen and accepted, the run takes it.
TEST_F(PaletaTramos, EditorDeTramoSustituyeLaReferenciaSoloAlAceptar) {
  const std::string a = Tramo({{1, 1}, {5, 1}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(a));
  const char *sql = "SELECT NombreRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?";
  for (const bool acepta : {false, true}) {
    TFormEdTramo d(nullptr);
    d.CargaTramo();
    QStringList ofrecidas;
    CuandoAparezca<TFormProdPresel>([&ofrecidas](TFormProdPresel *lista) {
      ofrecidas = ReferenciasLista(lista);
      EligeEnListaProductos(lista, "OTRA");
    });
    d.bitbtCambiarClick();
    EXPECT_EQ(ofrecidas.join(' '), "BALIZA OTRA") << "marker lights only";
    EXPECT_EQ(d.lbRef->text(), "OTRA");
    EXPECT_STREQ(d.ObtenCodRef(), "K6");
    EXPECT_EQ(Texto(sql, a), "BALIZA") << "nothing written before Aceptar";
    if (acepta)
      d.bitbtAceptarClick();
    else
      d.bitbtCancelarClick();
    EXPECT_EQ(d.result(), acepta ? 1 : 2);
    EXPECT_EQ(Texto(sql, a), acepta ? "OTRA" : "BALIZA");
  }
}

// The palette opens the editor from the products window's run menu; accepted, the first selected
// run becomes the reference, the units edit takes the quantity and the plan is modified.
TEST_F(PaletaTramos, ElMenuDelTramoAbreElEditorDesdeLaPaleta) {
  const std::string a = Tramo({{1, 1}, {5, 1}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(a));
  RefUbicacion::ObtenProducto()->x = 9.0; // moved off the run's first vertex
  paleta->PonTextoUnidadesTramo("1");
  Plan()->modificado = 0;
  bool abierto = false;
  CuandoAparezca<TFormEdTramo>([&abierto](TFormEdTramo *d) {
    abierto = true;
    d->edCantidad->setText("7.5");
    d->bitbtAceptarClick();
  });
  ASSERT_NE(v->menuTramoEditarDatos, nullptr);
  v->menuTramoEditarDatos->trigger();
  EXPECT_TRUE(abierto);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(a.c_str()), 7);
  EXPECT_EQ(paleta->edTramoUnidades->text(), "7");
  ASSERT_NE(RefUbicacion::ObtenProducto(), nullptr);
  EXPECT_EQ(RefUbicacion::ObtenProducto()->referencia, "BALIZA");
  EXPECT_EQ(RefUbicacion::ObtenProducto()->x, 1.0) << "the run's first vertex again";
  EXPECT_EQ(Plan()->modificado, 1);
}

// ---------------------------------------------------------------- units and FIN

// Enter in the units edit gives every selected run the new units, rounded down; without a run
// selected only the text changes.
TEST_F(PaletaTramos, LasUnidadesConEnterVanALosTramosSeleccionados) {
  const std::string a = Tramo({{1, 1}, {5, 1}}, 3), b = Tramo({{1, 3}, {5, 3}}, 3),
                    c = Tramo({{1, 5}, {5, 5}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(a));
  ASSERT_EQ(AlternaSeleccionTramoProducto(b.c_str()), 1);
  paleta->edTramoUnidades->setText("4.9");
  QTest::keyClick(paleta->edTramoUnidades, Qt::Key_Return);
  EXPECT_EQ(paleta->edTramoUnidades->text(), "4");
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(a.c_str()), 4);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(b.c_str()), 4);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(c.c_str()), 3) << "not selected";
  VaciaSeleccionTramosProducto();
  paleta->edTramoUnidades->setText("6");
  QTest::keyClick(paleta->edTramoUnidades, Qt::Key_Return);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(a.c_str()), 4);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// While a run is drawn the palette shows FIN; FIN ends the run (kept with its two vertices and
// the palette's units) and hides again.
TEST_F(PaletaTramos, FinTerminaElTramoQueSeDibuja) {
  RefUbicacion::PonDesdeTramo(nullptr);
  ProductoColocado ref;
  ref.referencia = "BALIZA";
  ref.codigoReferencia = "K4";
  ref.tipo = 4;
  RefUbicacion::PonDesdeProducto(&ref);
  paleta->PonModoTramo(true);
  paleta->PonTextoUnidadesTramo("6");
  v->IniciaTramoProducto();
  EXPECT_TRUE(paleta->bitbtFin->isVisibleTo(paleta));
  EXPECT_EQ(paleta->PanelDibujo->toolTip(), " ") << "placing active, hint blanked";
  Clic(1, 1);
  Clic(6, 1);
  QTest::mouseClick(paleta->bitbtFin, Qt::LeftButton);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_FALSE(paleta->bitbtFin->isVisibleTo(paleta));
  const std::vector<std::string> t = TramosPlano();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(t[0].c_str()), 6);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// ---------------------------------------------------------------- editing the selection

// "3,5" typed into the height and Enter writes every selected product; another key does nothing;
// a word is refused with 576 and the focus stays in the edit.
TEST_F(PaletaTramos, AlturaTecleadaEnLaPaleta) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *b = Coloca("LUZ", "K1", 4, 4);
  paleta->EdAltura->setText("3,5");
  QTest::keyClick(paleta->EdAltura, Qt::Key_Tab);
  EXPECT_EQ(a->z, 2.5) << "leaving without Enter changes nothing";
  QTest::keyClick(paleta->EdAltura, Qt::Key_Return);
  EXPECT_EQ(a->z, 3.5);
  EXPECT_EQ(b->z, 3.5);
  EXPECT_EQ(RefUbicacion::ObtenProducto()->z, 3.5);
  EXPECT_EQ(paleta->EdAltura->text(), "3.50");
  EXPECT_EQ(refrescos, 1);
  paleta->EdAltura->setText("alto");
  QTest::keyClick(paleta->EdAltura, Qt::Key_Enter);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(576));
  EXPECT_EQ(a->z, 3.5);
  paleta->edX->setText("20");
  QTest::keyClick(paleta->edX, Qt::Key_Return);
  EXPECT_EQ(a->x, 20.0);
  ASSERT_EQ(ObtenCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[1].texto, "Referencias con Ubicación incorrecta:\n\nLUZ,LUZ");
}

// A height typed for the window's current product redraws its coverage only while the palette's
// coverage box is ticked.
TEST_F(PaletaTramos, LaAlturaRedibujaLaCoberturaSiSeVe) {
  ASSERT_NE(ObtenObjetivoPlanoActual(), nullptr);
  Coloca("LUZ", "K1", 2, 2);
  for (const bool visible : {false, true}) {
    v->VaciaSeleccion();
    Clic(2, 2);
    ASSERT_TRUE(v->HayProductoActual());
    paleta->Actualiza();
    ASSERT_TRUE(paleta->ChBCobertura->isEnabled()) << "a calculable luminaire";
    paleta->ChBCobertura->setChecked(visible);
    v->PonElipsesCobertura(nullptr, nullptr);
    paleta->EdAltura->setText(visible ? "3.1" : "2.9");
    QTest::keyClick(paleta->EdAltura, Qt::Key_Return);
    EXPECT_EQ(v->ObtenProductoActual()->z, visible ? 3.1 : 2.9);
    EXPECT_EQ(v->ObtenElipseAntipanico() != nullptr, visible);
    EXPECT_EQ(v->ObtenElipseRecorrido() != nullptr, visible);
  }
}

// Pared and Techo clicked in the palette mount every selected luminaire; the central supply box
// is usable only for a type-5 reference and reaches only type-5 products.
TEST_F(PaletaTramos, MontajeYCentralizadaDesdeLaPaleta) {
  ProductoColocado *luz = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *central = Coloca("CENTRAL", "K5", 4, 4);
  ASSERT_TRUE(paleta->gbOrientacion->isEnabled());
  QTest::mouseClick(paleta->rbPared, Qt::LeftButton);
  EXPECT_EQ(luz->alfa, AlfaPared);
  EXPECT_EQ(central->alfa, AlfaPared);
  QTest::mouseClick(paleta->rbTecho, Qt::LeftButton);
  EXPECT_EQ(luz->alfa, 0.0);
  EXPECT_EQ(central->alfa, 0.0);
  ASSERT_TRUE(paleta->chbCentralizada->isEnabled()) << "the reference is of type 5";
  QTest::mouseClick(paleta->chbCentralizada, Qt::LeftButton);
  EXPECT_EQ(central->centralizada, 1);
  EXPECT_EQ(luz->centralizada, 0);
  EXPECT_TRUE(paleta->chbCentralizada->isChecked());
  Coloca("LUZ", "K1", 6, 6);
  EXPECT_FALSE(paleta->chbCentralizada->isEnabled()) << "a reference of type 0";
}

// Cambiar with a product selected offers luminaires and marker lights, asks 1122 and, answered
// Yes, the product takes the chosen reference; with a run selected only marker lights are offered.
TEST_F(PaletaTramos, CambiarReferenciaDesdeLaPaleta) {
  ProductoColocado *p = Coloca("LUZ", "K1", 2, 2);
  ASSERT_TRUE(paleta->btCambiarRef->isEnabled());
  QStringList ofrecidas;
  CuandoAparezca<TFormProdPresel>([&ofrecidas](TFormProdPresel *lista) {
    ofrecidas = ReferenciasLista(lista);
    EXPECT_TRUE(lista->FrameProdPresel1->bitbtSustituir->isHidden());
    EligeEnListaProductos(lista, "CENTRAL");
  });
  respuesta = IDYES;
  QTest::mouseClick(paleta->btCambiarRef, Qt::LeftButton);
  EXPECT_TRUE(ofrecidas.contains("LUZ"));
  EXPECT_TRUE(ofrecidas.contains("BALIZA"));
  ASSERT_FALSE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1122));
  EXPECT_EQ(p->referencia, "CENTRAL");

  v->VaciaSeleccion();
  const std::string t = Tramo({{1, 1}, {5, 1}}, 3);
  ASSERT_NO_FATAL_FAILURE(SeleccionaTramo(t));
  CuandoAparezca<TFormProdPresel>([&ofrecidas](TFormProdPresel *lista) {
    ofrecidas = ReferenciasLista(lista);
    lista->bitbtCerrarClick();
  });
  paleta->btCambiarRefClick();
  EXPECT_EQ(ofrecidas.join(' '), "BALIZA OTRA");
}

// ---------------------------------------------------------------- end to end

// A luminaire chosen in the products list window is placed from the palette on the plan; a marker
// light chosen the same way is laid as a run of 5 drawn on the plan and ended with FIN; the
// products grid of the plan counts one luminaire and five marker lights.
TEST_F(PaletaTramos, DeLaListaAlPlanoYLaRejillaLoCuenta) {
  CuandoAparezca<TFormProdPresel>([](TFormProdPresel *lista) { EligeEnListaProductos(lista, "LUZ"); });
  paleta->BtMasClick();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::Colocando) << "placing starts at once";
  Clic(3, 3);
  ASSERT_EQ(ListaObtenNumElementos(Plan()->productos), 1);

  v->VuelveAReposo();
  CuandoAparezca<TFormProdPresel>([](TFormProdPresel *lista) { EligeEnListaProductos(lista, "BALIZA"); });
  CuandoAparezca<TFormModoUbic>([](TFormModoUbic *modo) {
    modo->rbTramo->click();
    modo->edCantidad->setText("5");
    modo->bitbtAceptarClick();
  });
  paleta->BtMasClick();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::TramoPrimerVertice);
  EXPECT_TRUE(paleta->EsModoTramo());
  EXPECT_EQ(paleta->edTramoUnidades->text(), "5");
  Clic(1, 6);
  Clic(7, 6);
  QTest::mouseClick(paleta->bitbtFin, Qt::LeftButton);
  const std::vector<std::string> t = TramosPlano();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(t[0].c_str()), 5);

  TFrameProdPresel f(nullptr);
  f.Configura(false, false, false, false, Plan()->identificador, false);
  f.RellenaGrid();
  QAbstractItemModel *m = f.dbgProductos->model();
  auto utilizados = [m](const QString &ref) {
    for (int i = 0; i < m->rowCount(); ++i)
      if (m->index(i, COL_REFERENCIA).data().toString() == ref)
        return m->index(i, COL_UTILIZADOS).data().toString();
    return QStringLiteral("<no row>");
  };
  EXPECT_EQ(utilizados("LUZ"), "1");
  EXPECT_EQ(utilizados("BALIZA"), "5");
  EXPECT_EQ(utilizados("CENTRAL"), "0");
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

} // namespace
