// One command at a time, through the main window's own controls: while an opening or a save shows
// a box in its middle, a click on the tool bar's buttons starts nothing. Each box here clicks
// Guardar and Nuevo on the main window before it is answered, as a user does who closes the box
// and clicks at once on a busy machine (the click waiting in the box's event loop). The project the
// user declined to save is never written, and what the main window shows is what is saved.
#include "shell/proyectos_principal_prueba.h"

#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/fichero_proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "shell/form_lst_proys.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <map>

namespace fs = std::filesystem;

namespace {

constexpr const char *kRechazado = "CAMBIO-RECHAZADO";
constexpr const char *kPreguntaGuardar = "¿ Desea grabarlo antes ?";

// Every file under a folder with a hash of its bytes.
std::map<std::string, size_t> Ficheros(const fs::path &carpeta) {
  std::map<std::string, size_t> r;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (it->is_regular_file()) r[fs::relative(it->path(), carpeta).string()] = std::hash<std::string>()(LeeFicheroPrueba(it->path()));
  return r;
}

// The files under a folder that hold the text.
std::vector<std::string> FicherosCon(const fs::path &carpeta, const std::string &texto) {
  std::vector<std::string> r;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (it->is_regular_file() && LeeFicheroPrueba(it->path()).find(texto) != std::string::npos)
      r.push_back(fs::relative(it->path(), carpeta).string());
  return r;
}

class ComandoUnicoPrincipal : public ProyectosPrincipalPrueba {
protected:
  void SetUp() override {
    ProyectosPrincipalPrueba::SetUp();
    for (QToolButton *b : {v().bitbtGuardarPro, v().bitbtNuevoPro, v().bitbtAbrirPro})
      QObject::connect(b, &QToolButton::clicked, [this] { ++comandosIniciados_; });
  }

  // Boxes answered as a user would (No to the save question, Yes to go on, OK), each after the
  // user has clicked Guardar and Nuevo on the main window.
  void CajasConClics() {
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) -> int {
      cajas_.push_back(c.texto);
      // A command that did start would show its own boxes here again: clicked from the first only.
      if (!enCaja_) {
        enCaja_ = true;
        QTest::mouseClick(v().bitbtGuardarPro, Qt::LeftButton);
        QTest::mouseClick(v().bitbtNuevoPro, Qt::LeftButton);
        enCaja_ = false;
      }
      if (c.texto.find(kPreguntaGuardar) != std::string::npos) return IDNO;
      const uint32_t botones = c.tipo & 0xF;
      return botones == MB_YESNO || botones == MB_YESNOCANCEL ? IDYES : IDOK;
    });
  }

  // Archivo > Abrir through the tool bar's button, the project of that name chosen in the list.
  void AbrePorLaBarra(const std::string &nombre) {
    AlAbrir<TFormLstProys>([nombre](TFormLstProys &d) {
      for (int i = 0; i < d.lbxProys->count(); ++i)
        if (d.lbxProys->item(i)->text().toStdString() == nombre) d.lbxProys->setCurrentRow(i);
      d.bitbtAceptarClick();
    });
    QTest::mouseClick(v().bitbtAbrirPro, Qt::LeftButton);
  }

  bool enCaja_ = false;
  int comandosIniciados_ = 0;
  std::vector<std::string> cajas_;
};

} // namespace

// The open project changed (its description and its plan) and not saved; Abrir, No to the save
// question, another project whose opening shows a box. Every box of the way has the user click
// Guardar and Nuevo: neither runs. The old project's folder stays byte for byte as it was saved, no
// folder holds the declined change, and a Guardar afterwards saves what the window shows.
TEST_F(ComandoUnicoPrincipal, UnaCajaEnMedioDeLaAperturaNoDejaEmpezarOtroComando) {
  struct Caso {
    const char *nombre;
    std::function<void(const fs::path &otra)> prepara;
    const char *caja; // the start of the opening's own box
  };
  const Caso casos[] = {
      {"ficheros .pln de otro programa",
       [](const fs::path &otra) {
         EscribeFicheroPrueba(otra / "calendario.pln", std::string("PLN2\0\x01 otro programa", 19));
       },
       "Estos ficheros de la carpeta del proyecto no son planos de Orbel"},
      {"un plano dañado", [](const fs::path &otra) { EscribeFicheroPrueba(otra / "03Planta 2.pln", ""); },
       "Los ficheros están dañados:"},
      {"un plano con un nombre que el programa reserva",
       [](const fs::path &otra) { fs::rename(otra / "01Cubierta.pln", otra / ".01Cubierta.pln"); },
       "Estos ficheros de planos tenían un nombre que Orbel reserva"},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    v().InicializaPestanaProyecto();
    NuevoPlano("Cubierta", "01Cubierta.pln");
    ObtenProyecto()->nombre = "Otra";
    EligeEnCarpetas(proyectos_, "otra");
    ASSERT_TRUE(v().GuardarcomoProClick());
    const fs::path otra = proyectos_ / "otra";
    caso.prepara(otra);
    ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
    const fs::path obra = ObraConDosPlanos();
    ASSERT_FALSE(HasFailure());
    v().InicializaPestanaProyecto();
    const auto guardada = Ficheros(obra);

    // The change the user will decline: the project's description and the current plan's name.
    ObtenProyecto()->descripcion = kRechazado;
    ObtenProyecto()->modificado = 1;
    ObtenPlanoActual()->nombre = kRechazado;
    ASSERT_EQ(MarcaPlanoModificado(), 0);

    comandosIniciados_ = 0;
    cajas_.clear();
    CajasConClics();
    AbrePorLaBarra("Otra");
    EXPECT_EQ(comandosIniciados_, 1) << "only Abrir";
    ASSERT_GE(cajas_.size(), 2u) << ::testing::PrintToString(cajas_);
    EXPECT_NE(cajas_[0].find(kPreguntaGuardar), std::string::npos) << cajas_[0];
    EXPECT_EQ(cajas_[1].rfind(caso.caja, 0), 0u) << cajas_[1];
    EXPECT_EQ(ObtenProyecto()->nombre, "Otra");
    EXPECT_EQ(v().pnlIdentifProyedNombre->text().toStdString(), "Otra");
    EXPECT_EQ(Ficheros(obra), guardada);
    EXPECT_EQ(FicherosCon(proyectos_, kRechazado), std::vector<std::string>{});
    EXPECT_EQ(FicherosCon(ObtenDirTrabajo(), kRechazado), std::vector<std::string>{});

    // Guardar once the opening is over saves the project on screen, into its own folder.
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
    ObtenProyecto()->modificado = 1;
    QTest::mouseClick(v().bitbtGuardarPro, Qt::LeftButton);
    EXPECT_EQ(comandosIniciados_, 2);
    EXPECT_EQ(FicherosCon(proyectos_, kRechazado), std::vector<std::string>{});
    EXPECT_EQ(Ficheros(obra), guardada);
    EXPECT_EQ(ObtenProyecto()->modificado, 0);
    Proyecto leido;
    ASSERT_EQ(CargaProyecto(otra / "PROY.DAT", &leido), CARGA_PROYECTO_OK);
    EXPECT_EQ(leido.nombre, v().pnlIdentifProyedNombre->text().toStdString());
    LiberaContenidoProyecto(&leido);
    fs::remove_all(obra);
    fs::remove_all(otra);
  }
}

// A save through the tool bar (a project never saved: Save as) into a folder of papers that holds a
// PROY.DAT of the user's: the question whether to save there and the one whether to keep the
// user's file under another name come up in the save's middle; the clicks on Guardar and Nuevo there start nothing, and the save
// ends whole.
TEST_F(ComandoUnicoPrincipal, UnaCajaEnMedioDelGuardadoNoDejaEmpezarOtroComando) {
  const fs::path papeles = proyectos_ / "Papeles";
  EscribeFicheroPrueba(papeles / "PROY.DAT", "lista de la compra");
  NuevoPlano("Sotano", "01Sotano.pln");
  ObtenProyecto()->nombre = "Obra";
  EligeEnCarpetas(proyectos_, "Papeles");
  comandosIniciados_ = 0;
  CajasConClics();
  QTest::mouseClick(v().bitbtGuardarPro, Qt::LeftButton);
  EXPECT_EQ(comandosIniciados_, 1) << "only Guardar: " << ::testing::PrintToString(cajas_);
  ASSERT_EQ(cajas_.size(), 2u) << ::testing::PrintToString(cajas_);
  EXPECT_EQ(cajas_[0].rfind("Ya existe el directorio:", 0), 0u) << cajas_[0];
  EXPECT_EQ(cajas_[1].rfind("En la carpeta del proyecto:", 0), 0u) << cajas_[1];
  EXPECT_EQ(ObtenProyecto()->carpeta, "Papeles");
  EXPECT_EQ(ObtenProyecto()->modificado, 0);
  Proyecto leido;
  ASSERT_EQ(CargaProyecto(papeles / "PROY.DAT", &leido), CARGA_PROYECTO_OK);
  EXPECT_EQ(leido.nombre, "Obra");
  LiberaContenidoProyecto(&leido);
}
