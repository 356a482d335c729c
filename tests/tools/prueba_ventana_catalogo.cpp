// The stand-in catalogue's window as a user works it: search, then a product chosen by Enter, a
// double click or the add button goes into the project's exchange database and, through the reload
// broadcast that reaches this program's hidden message window, into the products grid at once.
// The program's side is real: data module on the exchange database, hidden window, products grid.
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos_prueba.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "database/ventana_mensajes_catalogo.h"
#include "platform/carpetas_sistema.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "products_ui/frame_prod_presel.h"
#include "tools/catalogue/intercambio_catalogo.h"
#include "tools/catalogue/productos_muestra.h"
#include "tools/catalogue/ventana_catalogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kDatos = fs::path(ORBEL_DIR_FUENTES) / "data";

class VentanaCatalogoPrueba : public GestorProyectosPrueba {
protected:
  void SetUp() override {
    PonNombreFicheroPrograma("orbel");
    GestorProyectosPrueba::SetUp();
    RegistraMensajesCatalogo();
    // Where the program tells the catalogue to find the exchange database.
    base_ = Temporal() / "proyecto.mdb";
    fs::remove(base_);
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(base_));
    ASSERT_EQ(ModuloDatosOLEDB->CargaReferencias(), 0);
    EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", base_.c_str()));
    PonInfoCatalogoProyecto(ObtenProyecto(), "EUR_710", "Catálogo de muestra EUR_710", "EUR", 2, 1, 1);

    // The hidden window refreshes every products grid, as the main window has it do.
    PonAtiendeMensajesCatalogo(1);
    AccionesVentanaMensajes a;
    a.actualizaGrids = [this] {
      ++refrescos_;
      TFrameProdPresel::ActualizaTodas();
    };
    PonAccionesVentanaMensajes(std::move(a));
    ASSERT_TRUE(VentanaMensajesCatalogo());

    grid_ = std::make_unique<TFrameProdPresel>(nullptr);
    grid_->RellenaGrid();
    ventana_ = std::make_unique<VentanaCatalogo>("EUR_710", false, std::vector<fs::path>{kDatos / "FOTO"},
                                                 std::vector<fs::path>{kDatos / "PICTOGRAMAS"});
    ventana_->PonProductos(LeeProductosMuestra(kDatos / "CATALOGO" / "productos-muestra.tsv"));
    ventana_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
  }

  void TearDown() override {
    ventana_.reset();
    grid_.reset();
    DestruyeVentanaMensajesCatalogo();
    PonAccionesVentanaMensajes({});
    GestorProyectosPrueba::TearDown();
  }

  void Busca(const char *texto) {
    ventana_->edBuscar->clear();
    QTest::keyClicks(ventana_->edBuscar, texto);
  }

  // The references of the exchange database's products (with their catalogue and code), sorted.
  std::vector<std::string> ReferenciasBase() {
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    ConsultaBaseDatos q(bd);
    q.PonSQL("SELECT Referencia || '/' || Catalogo || '/' || Codigos FROM PRODUCTOS ORDER BY Referencia");
    std::vector<std::string> v;
    for (q.Abre(); !q.EsFin(); q.Siguiente()) v.push_back(q.CampoEn(0).ComoTexto());
    return v;
  }

  std::vector<std::string> FilasGrid() {
    std::vector<std::string> v;
    QAbstractItemModel *m = grid_->dbgProductos->model();
    for (int i = 0; i < m->rowCount(); ++i) v.push_back(m->index(i, COL_REFERENCIA).data().toString().toStdString());
    return v;
  }

  fs::path base_;
  int refrescos_ = 0;
  std::unique_ptr<TFrameProdPresel> grid_;
  std::unique_ptr<VentanaCatalogo> ventana_;
};

} // namespace

TEST_F(VentanaCatalogoPrueba, ElegirAnadeLaReferenciaUnaSolaVezYLaRejillaLaMuestra) {
  ASSERT_TRUE(FilasGrid().empty());

  // Enter: the search finds it, Enter goes to the results, Enter adds the current one.
  Busca("lum-n60");
  ASSERT_EQ(ventana_->tabla->model()->rowCount(), 1);
  QTest::keyClick(ventana_->edBuscar, Qt::Key_Return);
  QTest::keyClick(ventana_->tabla, Qt::Key_Return);
  EXPECT_EQ(ReferenciasBase(), std::vector<std::string>{"LUM-N60/EUR_710/C0001"});
  EXPECT_EQ(FilasGrid(), std::vector<std::string>{"LUM-N60"});
  EXPECT_EQ(refrescos_, 1);
  EXPECT_NE(ventana_->lbEstado->text().indexOf("LUM-N60"), -1) << ventana_->lbEstado->text().toStdString();
  {
    ConexionBaseDatos bd;
    bd.PonFichero(base_);
    // The data the program calculates and prices with.
    EXPECT_EQ(FilaConsultaPrueba(bd, "SELECT TipoDpOrbel, FichNarel, Lumenemerg, LT, Price, Utilizados, NoUbicados "
                                     "FROM PRODUCTOS"),
              "0|LAMBERT.NRL|60|60|38.5|0|0");
  }

  // The same product again, by a double click on its row: the database keeps one row of it.
  const QRect fila = ventana_->tabla->visualRect(ventana_->tabla->model()->index(0, 1));
  ASSERT_TRUE(ventana_->tabla->viewport()->rect().contains(fila.center())) << fila.x() << "," << fila.y();
  // The first click of the pair, then the second as the double click.
  QTest::mouseClick(ventana_->tabla->viewport(), Qt::LeftButton, {}, fila.center());
  QTest::mouseDClick(ventana_->tabla->viewport(), Qt::LeftButton, {}, fila.center());
  EXPECT_EQ(refrescos_, 2);
  EXPECT_EQ(ReferenciasBase(), std::vector<std::string>{"LUM-N60/EUR_710/C0001"});
  EXPECT_EQ(FilasGrid(), std::vector<std::string>{"LUM-N60"});
  EXPECT_NE(ventana_->lbEstado->text().indexOf("Ya estaba"), -1) << ventana_->lbEstado->text().toStdString();

  // The add button: a sign luminaire, with its sign element and data sheet.
  Busca("LUM-SALIDA");
  QTest::mouseClick(ventana_->btAnadir, Qt::LeftButton);
  EXPECT_EQ(ReferenciasBase(), (std::vector<std::string>{"LUM-N60/EUR_710/C0001", "LUM-SALIDA/EUR_710/C0211"}));
  std::vector<std::string> grid = FilasGrid();
  std::sort(grid.begin(), grid.end());
  EXPECT_EQ(grid, (std::vector<std::string>{"LUM-N60", "LUM-SALIDA"}));
  ConexionBaseDatos bd;
  bd.PonFichero(base_);
  EXPECT_EQ(FilaConsultaPrueba(bd, "SELECT NumRotulos FROM PRODUCTOS WHERE Codigos = 'C0211'"), "1");
  EXPECT_EQ(FilaConsultaPrueba(bd, "SELECT TipoElto, CodElto FROM CAT_ELEMENTOS WHERE CodConjunto = 'C0211'"),
            "ELTO_ROTULO|211");
  EXPECT_EQ(FilaConsultaPrueba(bd, "SELECT Ambito, Pictograma, TipoIluminacion FROM CAT_FICHA_ROTULOS "
                                   "WHERE CodRotulo = 211"),
            "EVAC|SALIDA.WMF|INT");
}

// Without the program's exchange database nothing is written nor broadcast, and the user is told.
TEST_F(VentanaCatalogoPrueba, SinBaseDeIntercambioNoAnadeNadaYLoDice) {
  EXPECT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "FICHEROEXPORT", (CarpetaPrueba() / "no-existe.mdb").c_str()));
  Busca("LUM-N100");
  QTest::mouseClick(ventana_->btAnadir, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "no-existe.mdb"));
  EXPECT_EQ(refrescos_, 0);
  EXPECT_TRUE(ReferenciasBase().empty());
  EXPECT_NE(ventana_->lbEstado->text().indexOf("no-existe.mdb"), -1) << ventana_->lbEstado->text().toStdString();
}

// A sign whose code gives no sign number (the products file's reader keeps it out of the window):
// nothing of the choice is written, and the add says so instead of failing on the code.
TEST_F(VentanaCatalogoPrueba, UnRotuloSinNumeroDeCodigoNoSeEscribe) {
  ProductoMuestra luminaria;
  luminaria.referencia = "LUM";
  luminaria.codigo = "C0001";
  luminaria.precio = 1.0;
  ProductoMuestra rotulo;
  rotulo.tipo = 1;
  rotulo.referencia = "ROT";
  rotulo.categoria = "EVAC";
  rotulo.precio = 2.0;
  for (const char *codigo : {"", "C", "CX1"}) {
    rotulo.codigo = codigo;
    EXPECT_FALSE(EscribeProductosIntercambio(base_, "EUR_710", {&luminaria, &rotulo})) << codigo;
    EXPECT_TRUE(ReferenciasBase().empty()) << codigo;
  }
  rotulo.codigo = "C0201";
  EXPECT_TRUE(EscribeProductosIntercambio(base_, "EUR_710", {&luminaria, &rotulo}));
  EXPECT_EQ(ReferenciasBase(), (std::vector<std::string>{"LUM/EUR_710/C0001", "ROT/EUR_710/C0201"}));
}

// The search filters on every column, keeps the product chosen while it shows it, and a data sheet
// asked for brings back a product the search hid.
TEST_F(VentanaCatalogoPrueba, LaBusquedaFiltraYLaFichaMuestraElProducto) {
  const int todos = ventana_->tabla->model()->rowCount();
  Busca("baliza");
  EXPECT_EQ(ventana_->tabla->model()->rowCount(), 2);
  Busca("Incendios");
  EXPECT_EQ(ventana_->tabla->model()->rowCount(), 2); // the lit and the externally lit fire sign
  Busca("LUM-P");
  ASSERT_EQ(ventana_->tabla->model()->rowCount(), 2);
  ASSERT_EQ(ventana_->Elegidos().size(), 1u);
  EXPECT_EQ(ventana_->Elegidos()[0]->referencia, "LUM-P100");
  EXPECT_NE(ventana_->lbFicha->text().indexOf("LUM-P100"), -1);

  ASSERT_TRUE(ventana_->MuestraFicha("C0203", true));
  EXPECT_EQ(ventana_->tabla->model()->rowCount(), todos);
  ASSERT_EQ(ventana_->Elegidos().size(), 1u);
  EXPECT_EQ(ventana_->Elegidos()[0]->referencia, "ROT-PUNTO-REUNION");
  EXPECT_NE(ventana_->lbFicha->text().indexOf("REUNION.WMF"), -1);
  EXPECT_FALSE(ventana_->lbImagen->pixmap().isNull());
  EXPECT_FALSE(ventana_->MuestraFicha("NO-EXISTE", false));
}

// A products file line: eight fields, then the flux and the sign's lighting kind when given.
TEST(ProductosMuestra, LineasDelFichero) {
  const fs::path f = EscribeFicheroPrueba(CarpetaPrueba() / "productos.tsv",
                                          "# comment\n"
                                          "0\tA\tC1\tLuminaria\tL.NRL\t\t\t10.5\n"
                                          "0\tB\tC2\tLuminaria\tL.NRL\t\t\t10.5\t90\n"
                                          "1\tC\tC3\tRótulo\t\tEVAC\tS.WMF\t2\t\tEXT\r\n"
                                          "0\tD\tC4\tFlujo malo\tL.NRL\t\t\t10.5\tmucho\n"
                                          "0\tE\tC5\tFlujo negativo\tL.NRL\t\t\t10.5\t-1\n"
                                          "6\tF\tC6\tTipo desconocido\t\t\t\t1\n"
                                          "0\tG\tC7\tSin precio\t\t\t\t\n"
                                          "0\tH\tC8\tDemasiados campos\t\t\t\t1\t1\tINT\tx\n"
                                          "1\tI\tC\tRótulo sin número\t\tFIRE\tS.WMF\t2\t\tEXT\n"
                                          "1\tJ\tC9\tCaja\t\t\t\t3.2\n"
                                          "1\tK\t\tRótulo sin código\t\tEVAC\tS.WMF\t2\n");
  std::vector<std::string> rechazadas;
  const std::vector<ProductoMuestra> p = LeeProductosMuestra(f, &rechazadas);
  EXPECT_EQ(rechazadas, (std::vector<std::string>{
                            "productos.tsv, línea 5: flujo no válido", "productos.tsv, línea 6: flujo no válido",
                            "productos.tsv, línea 7: tipo, referencia o precio no válidos",
                            "productos.tsv, línea 8: tipo, referencia o precio no válidos",
                            "productos.tsv, línea 9: no tiene de 8 a 10 campos",
                            "productos.tsv, línea 10: rótulo sin número en su código",
                            "productos.tsv, línea 12: rótulo sin número en su código"}));
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[3].referencia, "J"); // a product that is no sign needs no sign number
  EXPECT_EQ(p[0].referencia, "A");
  EXPECT_FALSE(p[0].lumenes);
  EXPECT_EQ(p[0].iluminacion, "INT");
  EXPECT_EQ(p[1].lumenes, 90.0);
  EXPECT_EQ(p[2].referencia, "C");
  EXPECT_EQ(p[2].categoria, "EVAC");
  EXPECT_EQ(p[2].iluminacion, "EXT");
  EXPECT_FALSE(p[2].lumenes);
}

// The sample range a designer works with: every kind, each luminaire with its flux and a
// photometric file that is installed, each sign with its installed pictogram, lit and externally
// lit signs of every category, no reference or code twice, and the references the program's
// scenarios choose.
TEST(ProductosMuestra, LaGamaDeMuestraEstaCompleta) {
  const std::vector<ProductoMuestra> productos = LeeProductosMuestra(kDatos / "CATALOGO" / "productos-muestra.tsv");
  std::set<int> tipos;
  std::set<std::string> referencias, codigos, fotometrias, categoriasIluminadas, categoriasExteriores;
  for (const ProductoMuestra &p : productos) {
    SCOPED_TRACE(p.referencia);
    tipos.insert(p.tipo);
    EXPECT_TRUE(referencias.insert(p.referencia).second);
    EXPECT_TRUE(codigos.insert(p.codigo).second);
    EXPECT_GT(p.precio, 0.0);
    const bool luminaria = p.tipo == 0 || p.tipo == 5;
    EXPECT_EQ(luminaria, p.lumenes.has_value());
    EXPECT_EQ(luminaria, !p.fotometria.empty());
    if (luminaria) {
      EXPECT_TRUE(fs::is_regular_file(kDatos / "FOTO" / p.fotometria));
      fotometrias.insert(p.fotometria);
    }
    if (!p.categoria.empty()) {
      EXPECT_TRUE(fs::is_regular_file(kDatos / "PICTOGRAMAS" / p.pictograma));
      (p.iluminacion == "INT" ? categoriasIluminadas : categoriasExteriores).insert(p.categoria);
    }
  }
  EXPECT_EQ(tipos, (std::set<int>{0, 1, 4, 5}));
  EXPECT_GE(fotometrias.size(), 3u);
  EXPECT_EQ(categoriasExteriores, (std::set<std::string>{"EVAC", "FIRE", "INFOR"}));
  EXPECT_EQ(categoriasIluminadas, (std::set<std::string>{"EVAC", "FIRE"}));
  for (const char *r : {"LUM-N60", "BAL-LED-A", "LUM-SALIDA", "CAJA-CONEXION"}) EXPECT_TRUE(referencias.contains(r)) << r;
}
