// The plans of the open project from the main window: the plan list (sort, filter, open, delete),
// the plan record dialog (create, modify, duplicate, and what stays when its database work fails)
// and the pick-a-plan dialog, over the real project database and real plan files.
#include "shell/proyectos_principal_prueba.h"

#include "core/fichero_plano.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/escalera.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "platform/consulta_base_datos.h"
#include "platform/dialogos_fichero.h"
#include "platform/formato.h"
#include "planeditor/form_info_plano.h"
#include "shell/form_lst_proys.h"
#include "planeditor/frame_lst_planos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <QScrollBar>

namespace fs = std::filesystem;

namespace {

class PlanosPrincipal : public ProyectosPrincipalPrueba {
protected:
  // Creates a plan through the list's "Nuevo" and the dialog; an empty file name lets OK propose one.
  void CreaPlano(const std::string &nombre, const std::string &fichero = "",
                 const std::string &descripcion = "") {
    AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Creando plano nuevo");
      d.edNombre->setText(QString::fromStdString(nombre));
      d.edDescripcion->setText(QString::fromStdString(descripcion));
      d.edFichero->setText(QString::fromStdString(fichero));
      d.bitbtAceptarClick();
    });
    v().frameLstPlanos1->bitbtNuevo->click();
  }
  // Selects the row of the PROYECTO tab's list with that name; false when none has it.
  bool SeleccionaFila(const std::string &nombre) {
    TFrameLstPlanos *f = v().frameLstPlanos1;
    for (int i = 0; i < f->NumFilas(); ++i) {
      if (f->Fila(i)->nombrePlano == nombre) {
        f->PonFilaActual(i);
        return true;
      }
    }
    return false;
  }
  static std::vector<std::string> Nombres(const TFrameLstPlanos &f) {
    std::vector<std::string> r;
    for (int i = 0; i < f.NumFilas(); ++i) r.push_back(f.Fila(i)->nombrePlano);
    return r;
  }
  static fs::path Trabajo() { return ObtenDirTrabajo(); }
  static int32_t Filas(const std::string &sql, const std::string &valor) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.AnnadeParametro(valor);
    q.Abre();
    return q.Campo("n").ComoEntero();
  }
  static int32_t FilasConNombre(const std::string &nombre) {
    return Filas("SELECT COUNT(*) AS n FROM PLANOS WHERE NombrePlano = ?", nombre);
  }
  static std::string FicheroDeFila(const std::string &id) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT NombreFichPlano FROM PLANOS WHERE IdPlano = ?");
    q.AnnadeParametro(id);
    q.Abre();
    return q.EsFin() ? "?" : q.Campo("NombreFichPlano").ComoTexto();
  }
  // A trigger that makes every statement of that kind on PLANOS fail, in the exchange database
  // only: the copy in the working folder does not have it.
  static void HazFallarPlanos(const char *operacion) {
    ModuloDatosOLEDB->ConexionMDB.Ejecuta(std::string("CREATE TRIGGER falla AFTER ") + operacion +
                                          " ON PLANOS BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
  }
  // A calculation area added to a plan file of the working folder.
  static void AnnadeArea(const std::string &fichero) {
    Plano p;
    ASSERT_EQ(CargaPlano(&p, Trabajo() / fichero), CARGA_PLANO_OK);
    Recinto *r = CreaRecinto(RECINTO_AREA);
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{5.0, 0.0}, std::pair{5.0, 4.0}}) {
      ASSERT_EQ(ListaAnnade(r->puntos, CreaPuntoEscalera(x, y)), LISTA_OK);
    }
    r->numPuntos = 3;
    r->cerrado = 1;
    ASSERT_EQ(ListaAnnade(p.recintos, r), LISTA_OK);
    ASSERT_EQ(GuardaPlano(&p, Trabajo() / fichero), GUARDA_PLANO_OK);
    LiberaContenidoPlano(&p);
  }
};

} // namespace

TEST_F(PlanosPrincipal, CrearPlanoProponeElFicheroConElNumeroYEscribeFicheroYFila) {
  CreaPlano("Sotano", "01Sotano.pln");
  CreaPlano("Planta 1", "02Planta 1.pln");
  ASSERT_EQ(ObtenProyecto()->numPlanos, 2);
  // Leaving the name edit proposes the file; OK with the file edit empty proposes it too.
  std::string propuesto;
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    d.edNombre->setText("Planta baja");
    d.edNombreExit();
    propuesto = d.edFichero->text().toStdString();
    d.edFichero->clear();
    d.bitbtAceptarClick();
  });
  v().frameLstPlanos1->bitbtNuevo->click();
  EXPECT_EQ(propuesto, "03Planta baja.pln");
  EXPECT_TRUE(fs::exists(Trabajo() / "03Planta baja.pln"));
  EXPECT_EQ(FilasConNombre("Planta baja"), 1);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 3);
  EXPECT_EQ(ObtenProyecto()->modificado, 1);
  // The list is sorted by name and stays on the new plan.
  EXPECT_EQ(Nombres(*v().frameLstPlanos1), (std::vector<std::string>{"Planta 1", "Planta baja", "Sotano"}));
  EXPECT_EQ(v().frameLstPlanos1->Fila(v().frameLstPlanos1->FilaActual())->nombrePlano, "Planta baja");
  // The working folder's copy of the database holds the row too (saved with the project).
  EXPECT_TRUE(fs::exists(Trabajo() / "proyecto.mdb"));
}

TEST_F(PlanosPrincipal, NombresYFicherosRechazadosDejanElDialogoAbierto) {
  CreaPlano("Planta baja", "01Planta baja.pln");
  struct Caso {
    std::string nombre, fichero, mensaje;
  };
  const Caso casos[] = {
      {"Planta 'A'", "", "El nombre del plano contiene el carácter NO válido: '"},
      {"PLANTA BAJA", "x.pln", "Ya existe un plano con el mismo nombre"},
      {"A:B", "",
       "El nombre del fichero tiene algún carácter NO válido.\nComprueba que en el nombre del fichero no "
       "haya ninguno de los siguientes caracteres:\n\\ / : * ? ' \" < > |"},
      {"Otra", "01planta BAJA.pln",
       "El nombre del fichero está duplicado.\nYa existe algún plano con ese nombre de fichero."},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    LimpiaCajasMostradas();
    bool abierto = false;
    AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
      d.edNombre->setText(QString::fromStdString(c.nombre));
      d.edFichero->setText(QString::fromStdString(c.fichero));
      d.bitbtAceptarClick();
      abierto = d.isVisible();
    });
    v().frameLstPlanos1->bitbtNuevo->click();
    EXPECT_TRUE(abierto);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, c.mensaje);
  }
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);
}

TEST_F(PlanosPrincipal, DuplicarProponeCopiaDeYCreaOtroPlanoConSuFichero) {
  CreaPlano("Planta baja", "01Planta baja.pln", "Oficinas");
  ASSERT_TRUE(SeleccionaFila("Planta baja"));
  std::string nombre, fichero, descripcion;
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Duplicando plano");
    nombre = d.edNombre->text().toStdString();
    fichero = d.edFichero->text().toStdString();
    descripcion = d.edDescripcion->text().toStdString();
    d.bitbtAceptarClick();
  });
  v().frameLstPlanos1->bitbtDuplicar->click();
  EXPECT_EQ(nombre, "Copia de Planta baja");
  EXPECT_EQ(fichero, "Copia de 01Planta baja.pln");
  EXPECT_EQ(descripcion, "Copia de Oficinas");
  EXPECT_TRUE(fs::exists(Trabajo() / "Copia de 01Planta baja.pln"));
  EXPECT_TRUE(fs::exists(Trabajo() / "01Planta baja.pln"));
  EXPECT_EQ(FilasConNombre("Copia de Planta baja"), 1);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 2);
}

TEST_F(PlanosPrincipal, DuplicarElPlanoAbiertoQueFallaEnLaBaseDeDatosLoDejaComoEstaba) {
  CreaPlano("Planta baja", "01Planta baja.pln");
  ASSERT_EQ(CambiaPlanoActual("01Planta baja.pln"), CAMBIA_PLANO_OK);
  Plano *abierto = ObtenPlanoActual();
  const std::string id = abierto->identificador;
  ASSERT_TRUE(SeleccionaFila("Planta baja"));
  HazFallarPlanos("INSERT");
  LimpiaCajasMostradas();
  int resultado = 0;
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    d.bitbtAceptarClick();
    resultado = d.result();
  });
  v().frameLstPlanos1->bitbtDuplicar->click();
  EXPECT_EQ(resultado, 1);
  const std::string esperado =
      FormateaC("Error duplicando el plano.\n\nNo se pudo modificar la Base de Datos:\n\n%s\\%s",
                ObtenDirTemporal().c_str(), "proyecto.mdb");
  EXPECT_TRUE(HuboCaja(esperado)) << ::testing::PrintToString(TextosCajas());
  // The open plan keeps its identity, no copied file and no row remain.
  EXPECT_EQ(std::string(abierto->identificador), id);
  EXPECT_EQ(abierto->nombre, "Planta baja");
  EXPECT_EQ(abierto->nombreFichero, "01Planta baja.pln");
  EXPECT_FALSE(fs::exists(Trabajo() / "Copia de 01Planta baja.pln"));
  EXPECT_EQ(FilasConNombre("Copia de Planta baja"), 0);
  EXPECT_EQ(ObtenProyecto()->numPlanos, 1);
  // Once the database works again the same command succeeds.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DROP TRIGGER falla");
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) { d.bitbtAceptarClick(); });
  ASSERT_TRUE(SeleccionaFila("Planta baja"));
  v().frameLstPlanos1->bitbtDuplicar->click();
  EXPECT_EQ(FilasConNombre("Copia de Planta baja"), 1);
  // Duplicating the open plan made the open plan the copy.
  EXPECT_NE(std::string(abierto->identificador), id);
  EXPECT_EQ(abierto->nombre, "Copia de Planta baja");
}

TEST_F(PlanosPrincipal, ModificarQueFallaDevuelveElFicheroASuNombreYLaListaNoCambia) {
  CreaPlano("Planta baja", "01Planta baja.pln");
  ASSERT_TRUE(SeleccionaFila("Planta baja"));
  HazFallarPlanos("UPDATE");
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Modificando plano");
    d.edNombre->setText("Baja");
    d.edFichero->setText("Baja.pln");
    d.bitbtAceptarClick();
  });
  v().frameLstPlanos1->bitbtModificar->click();
  EXPECT_TRUE(fs::exists(Trabajo() / "01Planta baja.pln"));
  EXPECT_FALSE(fs::exists(Trabajo() / "Baja.pln"));
  EXPECT_EQ(FilasConNombre("Planta baja"), 1);
  auto *cabecera = static_cast<CabeceraPlano *>(ListaObtenElemento(ObtenProyecto()->planos, 1));
  ASSERT_NE(cabecera, nullptr);
  EXPECT_EQ(cabecera->nombreFichero, "01Planta baja.pln");
  EXPECT_EQ(Nombres(*v().frameLstPlanos1), (std::vector<std::string>{"Planta baja"}));
}

TEST_F(PlanosPrincipal, CambiarSoloMayusculasRenombraRegistroFilaYFichero) {
  CreaPlano("Planta baja", "01Planta baja.pln");
  ASSERT_TRUE(SeleccionaFila("Planta baja"));
  const std::string id = v().frameLstPlanos1->ObtenIdPlanoSeleccionado();
  AlAbrir<TFormInfoPlano>([&](TFormInfoPlano &d) {
    d.edNombre->setText("PLANTA BAJA");
    d.edFichero->setText("01PLANTA BAJA.pln");
    d.bitbtAceptarClick();
  });
  v().frameLstPlanos1->bitbtModificar->click();
  EXPECT_TRUE(fs::exists(Trabajo() / "01PLANTA BAJA.pln"));
  EXPECT_FALSE(fs::exists(Trabajo() / "01Planta baja.pln"));
  EXPECT_EQ(FicheroDeFila(id), "01PLANTA BAJA.pln");
  Plano p;
  ASSERT_EQ(CargaPlano(&p, Trabajo() / "01PLANTA BAJA.pln"), CARGA_PLANO_OK);
  EXPECT_EQ(p.nombre, "PLANTA BAJA");
  EXPECT_EQ(p.nombreFichero, "01PLANTA BAJA.pln");
  LiberaContenidoPlano(&p);
  EXPECT_EQ(Nombres(*v().frameLstPlanos1), (std::vector<std::string>{"PLANTA BAJA"}));
}

TEST_F(PlanosPrincipal, OrdenPorTituloYFiltroConApostrofo) {
  CreaPlano("B planta", "b.pln", "sala d'estar");
  CreaPlano("A planta", "a.pln", "garaje");
  CreaPlano("C planta", "c.pln", "100% util");
  TFrameLstPlanos &f = *v().frameLstPlanos1;
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"A planta", "B planta", "C planta"}));
  f.dbgPlanosTitleClick(0);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"C planta", "B planta", "A planta"}));
  f.dbgPlanosTitleClick(0);
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"A planta", "B planta", "C planta"}));
  f.dbgPlanosTitleClick(3); // by file, ascending
  EXPECT_EQ(f.ObtenColumnaOrden(), "nombreFichPlano");
  EXPECT_TRUE(f.EsAscendente());
  // An apostrophe and a percent sign are matched as themselves.
  for (auto [texto, esperado] : {std::pair{"d'estar", std::vector<std::string>{"B planta"}},
                                 std::pair{"0%", std::vector<std::string>{"C planta"}},
                                 std::pair{"'", std::vector<std::string>{"B planta"}}}) {
    f.edBusqueda->setText(QString::fromUtf8(texto));
    f.edBusquedaKeyPress(Qt::Key_Return);
    EXPECT_TRUE(f.rbTexto->isChecked());
    EXPECT_EQ(Nombres(f), esperado) << texto;
  }
  f.rbTodosClick();
  EXPECT_EQ(f.NumFilas(), 3);
}

TEST_F(PlanosPrincipal, BorrarPreguntaYQuitaFilaYFichero) {
  CreaPlano("Planta baja", "01Planta baja.pln");
  CreaPlano("Planta 1", "02Planta 1.pln");
  ASSERT_TRUE(SeleccionaFila("Planta 1"));
  Responde({IDNO});
  v().frameLstPlanos1->bitbtEliminar->click();
  EXPECT_EQ(ObtenCajasMostradas().back().texto, "¿Quiere borrar el Plano:\n\n\"Planta 1\" ?");
  EXPECT_TRUE(fs::exists(Trabajo() / "02Planta 1.pln"));
  ASSERT_TRUE(SeleccionaFila("Planta 1"));
  Responde({IDYES});
  v().frameLstPlanos1->bitbtEliminar->click();
  EXPECT_FALSE(fs::exists(Trabajo() / "02Planta 1.pln"));
  EXPECT_EQ(FilasConNombre("Planta 1"), 0);
  EXPECT_EQ(Nombres(*v().frameLstPlanos1), (std::vector<std::string>{"Planta baja"}));
}

TEST_F(PlanosPrincipal, AbrirUnPlanoLoLlevaAlModoQueSusAreasPermiten) {
  CreaPlano("Con area", "01.pln");
  CreaPlano("Sin area", "02.pln");
  AnnadeArea("01.pln");
  TFormTrabajo *trabajo = v().ObtenAreaTrabajo();
  ASSERT_NE(trabajo, nullptr);
  struct Caso {
    const char *plano;
    int modoAntes, modoDespues;
  };
  for (const Caso &c : {Caso{"Con area", 2, 2}, Caso{"Sin area", 2, 1}, Caso{"Con area", 3, 2}}) {
    SCOPED_TRACE(c.plano);
    // Back to PROYECTO; the work area in the mode before.
    ASSERT_TRUE(v().CambiaPestana(0));
    if (c.modoAntes == 2) trabajo->ActivaModoProductos();
    if (c.modoAntes == 3) trabajo->ActivaModoResultados();
    ASSERT_TRUE(SeleccionaFila(c.plano));
    v().frameLstPlanos1->bitbtVisualizarClick();
    EXPECT_EQ(ObtenPlanoActual()->nombre, c.plano);
    EXPECT_EQ(trabajo->ObtenModo(), c.modoDespues);
    EXPECT_EQ(v().ObtenPestanaActiva(), 1);
  }
}

TEST_F(PlanosPrincipal, ElegirPlanoRechazaUnPlanoSinAreas) {
  CreaPlano("Con area", "01.pln");
  CreaPlano("Sin area", "02.pln");
  AnnadeArea("01.pln");
  for (auto [plano, resultado] : {std::pair{"Sin area", 0}, std::pair{"Con area", 1}}) {
    SCOPED_TRACE(plano);
    LimpiaCajasMostradas();
    TFormLstPlanos d(&v());
    d.show();
    EXPECT_EQ(FormLstPlanos, &d);
    TFrameLstPlanos &f = *d.FrameLstPlanos1;
    for (int i = 0; i < f.NumFilas(); ++i)
      if (f.Fila(i)->nombrePlano == plano) f.PonFilaActual(i);
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), resultado);
    if (resultado == 0) {
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
      EXPECT_EQ(ObtenCajasMostradas()[0].texto,
                "Plano no válido porque no tiene ningún Área de Cálculo definida.");
      EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
      EXPECT_TRUE(d.isVisible());
    } else {
      EXPECT_EQ(d.ObtenNombrePlano(), plano);
    }
  }
  EXPECT_EQ(FormLstPlanos, nullptr);
}

TEST(PropuestaFicheroPlano, NumeroDelPlanoSiguienteConDosCifrasAlMenos) {
  struct Caso {
    int32_t planos;
    const char *esperado;
  };
  for (const Caso &c :
       {Caso{0, "01Planta baja.pln"}, Caso{2, "03Planta baja.pln"}, Caso{8, "09Planta baja.pln"},
        Caso{9, "10Planta baja.pln"}, Caso{11, "12Planta baja.pln"}})
    EXPECT_EQ(PropuestaFicheroPlano(c.planos, "Planta baja"), c.esperado) << c.planos;
}

TEST_F(PlanosPrincipal, EnLaPestanaPLANOSLaFlechaAbreElPlanoSiguienteYLaMismaFilaPulsadaDosVecesUnaSola) {
  CreaPlano("A planta", "01A.pln");
  CreaPlano("B planta", "02B.pln");
  ASSERT_TRUE(v().CambiaPestana(1));
  TFrameLstPlanos &f = *v().frameLstPlanos2;
  for (int i = 0; i < f.NumFilas(); ++i)
    if (f.Fila(i)->nombrePlano == "A planta") f.PonFilaActual(i);
  f.dbgPlanos->setFocus();
  QTest::keyClick(f.dbgPlanos, Qt::Key_Down);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B planta");
  // The PROYECTO tab's list follows the plan opened.
  EXPECT_EQ(v().frameLstPlanos1->Fila(v().frameLstPlanos1->FilaActual())->nombrePlano, "B planta");
  QTest::keyClick(f.dbgPlanos, Qt::Key_Up);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "A planta");

  // A click on a row opens its plan; the same row clicked again does not open it again, even when
  // another plan was opened meanwhile by other means.
  int filaB = -1;
  for (int i = 0; i < f.NumFilas(); ++i)
    if (f.Fila(i)->nombrePlano == "B planta") filaB = i;
  ASSERT_GE(filaB, 0);
  const QPoint punto = f.dbgPlanos->visualRect(f.dbgPlanos->model()->index(filaB, 0)).center();
  QTest::mouseClick(f.dbgPlanos->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B planta");
  ASSERT_EQ(CambiaPlanoActual("01A.pln"), CAMBIA_PLANO_OK);
  QTest::mouseClick(f.dbgPlanos->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
  EXPECT_EQ(ObtenPlanoActual()->nombre, "A planta");
}

// The wheel over the PLANOS tab's plan list moves its row, a row a notch (up for a positive delta),
// and opens the plan it reaches; at the ends nothing moves. Over the PROYECTO tab's list the wheel
// only moves the row.
TEST_F(PlanosPrincipal, EnLaPestanaPLANOSLaRuedaMueveLaFilaYAbreElPlano) {
  CreaPlano("A planta", "01A.pln");
  CreaPlano("B planta", "02B.pln");
  CreaPlano("C planta", "03C.pln");
  ASSERT_TRUE(v().CambiaPestana(1));
  TFrameLstPlanos &f = *v().frameLstPlanos2;
  ASSERT_EQ(Nombres(f), (std::vector<std::string>{"A planta", "B planta", "C planta"}));
  f.PonFilaActual(0);
  ASSERT_EQ(CambiaPlanoActual("01A.pln"), CAMBIA_PLANO_OK);
  auto rueda = [](TFrameLstPlanos &lista, int delta) {
    QWidget *vista = lista.dbgPlanos->viewport();
    const QPointF p(10, 10);
    QWheelEvent e(p, vista->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &e);
    return lista.Fila(lista.FilaActual())->nombrePlano;
  };
  EXPECT_EQ(rueda(f, -120), "B planta");
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B planta");
  EXPECT_EQ(v().frameLstPlanos1->Fila(v().frameLstPlanos1->FilaActual())->nombrePlano, "B planta");
  EXPECT_EQ(rueda(f, -120), "C planta");
  EXPECT_EQ(ObtenPlanoActual()->nombre, "C planta");
  EXPECT_EQ(rueda(f, -120), "C planta") << "the last row stays";
  EXPECT_EQ(ObtenPlanoActual()->nombre, "C planta");
  EXPECT_EQ(rueda(f, 120), "B planta");
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B planta");
  EXPECT_EQ(f.dbgPlanos->verticalScrollBar()->value(), 0) << "the wheel does not scroll the list";

  ASSERT_TRUE(v().CambiaPestana(0));
  TFrameLstPlanos &g = *v().frameLstPlanos1;
  EXPECT_EQ(rueda(g, 120), "A planta");
  EXPECT_EQ(ObtenPlanoActual()->nombre, "B planta") << "the PROYECTO tab's list opens nothing";
}

// A plan file of a saved project that cannot be read, even an empty one, or that is missing (removed
// by hand), is named when the project is opened (667), and the plan's row, with what is placed on
// it, leaves the database only when the user chooses to go on without it.
TEST_F(PlanosPrincipal, UnPlanoVacioOQueFaltaSeNombraAlAbrirYSuFilaSoloSeVaSiSeSigue) {
  struct Caso {
    const char *nombre;
    bool quita;           // the file removed (else emptied)
    const char *nombrado; // how the question names it
  };
  const Caso casos[] = {
      {"emptied", false, "02Planta 1.pln"},
      {"removed", true, "02Planta 1.pln (Planta 1)"},
  };
  const auto filasPlanos = [](const fs::path &base) {
    ConexionBaseDatos c;
    c.PonFichero(base);
    ConsultaBaseDatos q(c);
    q.PonSQL("SELECT COUNT(*) AS n FROM PLANOS");
    q.Abre();
    return q.Campo("n").ComoEntero();
  };
  CreaPlano("Sotano", "01Sotano.pln");
  CreaPlano("Planta 1", "02Planta 1.pln");
  ObtenProyecto()->nombre = "Obra";
  const fs::path obra = proyectos_ / "obra";
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonGanchoDialogo([this](const DialogoMostrado &) {
      return RespuestaDialogo{true, proyectos_.string(), "obra"};
    });
    ASSERT_TRUE(v().GuardarcomoProClick());
    ASSERT_EQ(filasPlanos(obra / "proyecto.mdb"), 2);
    if (c.quita)
      fs::remove(obra / "02Planta 1.pln");
    else
      EscribeFicheroPrueba(obra / "02Planta 1.pln", ""); // what a power cut may leave of it
    const std::string pregunta = "Los ficheros están dañados:\n " + std::string(c.nombrado) +
                                 "\n\nSi tiene alguna copia de seguridad sustituya los archivos de los "
                                 "planos\ne intente abrir el proyecto.\nSi continúa puede perder "
                                 "información.\n¿Desea continuar?";
    for (const int respuesta : {IDNO, IDYES}) {
      SCOPED_TRACE(respuesta);
      Responde({IDNO}); // the open project is not saved first
      v().NuevoProClick();
      respuestas_.clear();
      ASSERT_NE(ObtenProyecto()->nombre, "Obra");
      LimpiaCajasMostradas();
      Responde({respuesta});
      AlAbrir<TFormLstProys>([](TFormLstProys &d) {
        for (int i = 0; i < d.lbxProys->count(); ++i)
          if (d.lbxProys->item(i)->text() == QStringLiteral("Obra")) d.lbxProys->setCurrentRow(i);
        d.bitbtAceptarClick();
      });
      v().AbrirProClick();
      ASSERT_FALSE(ObtenCajasMostradas().empty());
      EXPECT_EQ(ObtenCajasMostradas().front().texto, pregunta) << ::testing::PrintToString(TextosCajas());
      EXPECT_EQ(ObtenCajasMostradas().front().titulo, "Gestor de Proyectos");
      // The saved project is never touched by the question.
      EXPECT_EQ(filasPlanos(obra / "proyecto.mdb"), 2);
      // No: the project is not opened; yes: it is, without the plan that cannot be read.
      EXPECT_EQ(ObtenProyecto()->nombre == "Obra", respuesta == IDYES);
    }
    // Gone on without a removed plan: the working copy of the database has lost its row.
    if (c.quita) {
      EXPECT_EQ(filasPlanos(ObtenDirTrabajo() / fs::path("proyecto.mdb")), 1);
    }
    // The next case starts again from both plans.
    Responde({IDNO});
    v().NuevoProClick();
    respuestas_.clear();
    fs::remove_all(obra);
    CreaPlano("Sotano", "01Sotano.pln");
    CreaPlano("Planta 1", "02Planta 1.pln");
    ObtenProyecto()->nombre = "Obra";
  }
}
