// The report options dialog's boxes: what each mode offers, the enabling tree, the catalogue rules
// for the itemised list, the observations memo and what Aceptar writes.
#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/opciones_informe.h"
#include "core/tabla_cadenas.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/proyecto.h"
#include "database/enlace_catalogo.h"
#include "planeditor/form_trabajo.h"
#include "platform/caja_mensaje.h"
#include "interfaz/barra_pestanas.h"
#include "report/form_config_informe_2.h"
#include "shell/form_principal.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string LeeBytes(const fs::path &fichero) {
  std::ifstream f(fichero, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The word i of INFORME.CFG read straight from its bytes (little-endian signed 32 bits).
int32_t PalabraFichero(const std::string &bytes, int i) {
  uint32_t v = 0;
  for (int b = 0; b < 4; ++b)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(static_cast<size_t>(i * 4 + b))))
         << (8 * b);
  return static_cast<int32_t>(v);
}

class DialogoOpcionesInforme : public ::testing::Test {
protected:
  void SetUp() override {
    (void)CreaCarpetaUsuario(); // INFORME.CFG lives there; a failure shows in the reads below
    RestableceOpcionesInforme();
    ASSERT_TRUE(GuardaOpcionesInforme(OpcionesInformePorDefecto()));
    fs::create_directories(ObtenDirTrabajo());
    fs::remove(fs::path(ObtenDirTrabajo()) / "OBSERVACIONES.TXT");
    PonInformeRTF(0);
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
  }
  void TearDown() override { PonInformeRTF(0); }

  static fs::path FicheroOpciones() { return fs::path(ObtenCarpetaUsuario()) / "INFORME.CFG"; }
};

TEST_F(DialogoOpcionesInforme, ElInformeDelPlanOcultaLosCapitulosDelProyecto) {
  TFormConfigInforme_2 proyecto(0, nullptr);
  TFormConfigInforme_2 plano(1, nullptr);
  for (QCheckBox *TFormConfigInforme_2::*c :
       {&TFormConfigInforme_2::chbListadoResultados, &TFormConfigInforme_2::chbPresupuestoProy,
        &TFormConfigInforme_2::chbPresupuestoProyDesglosado, &TFormConfigInforme_2::chbFichasTecnicas,
        &TFormConfigInforme_2::chbListadoPlanos}) {
    EXPECT_FALSE((proyecto.*c)->isHidden()) << (proyecto.*c)->objectName().toStdString();
    EXPECT_TRUE((plano.*c)->isHidden()) << (plano.*c)->objectName().toStdString();
  }
  EXPECT_TRUE(plano.gbPresupuesto->isHidden());
  EXPECT_TRUE(plano.gbListadoResultados->isHidden());
  EXPECT_TRUE(plano.chbListadoPlanos->isChecked()); // hidden, yet the plan's sections are printed
}

// "Fichas Técnicas" is offered checked every time, whatever the file says; it can be chosen while
// the catalogue program, which prints them, is available, and is greyed (still checked) when not.
TEST_F(DialogoOpcionesInforme, FichasTecnicasSiempreMarcadaYTiempoDePistas) {
  OpcionesInforme o = OpcionesInformePorDefecto();
  o.opcion[12] = 0;
  o.opcion[4] = 0;
  ASSERT_TRUE(GuardaOpcionesInforme(o));
  // An installed catalogue, linked as the working one.
  CalculaCarpetaCompartida();
  CreaInisPrograma();
  ASSERT_NE(ObtenIniUsuario(), nullptr);
  for (GestorFichConfig *ini : {ObtenIniUsuario(), ObtenIniCatalogos()}) {
    ASSERT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", "EUR_710"));
    ASSERT_TRUE(ini->EscribeValor("QORVE_EUR_710", "PROGCATALOGO", "/bin/true"));
  }
  InfoCatalogo *info = CreaInfoCatalogo("EUR_710", "Europa", "EUR", 2, 1, 0);
  IniciaEnlaceCatalogo(info, "/bin/true", nullptr, nullptr, 7.10);
  LiberaInfoCatalogo(info);
  PonTiempoPistas(5000);
  for (const bool disponible : {true, false}) {
    SCOPED_TRACE(disponible ? "catalogue available" : "catalogue not available");
    if (!disponible) {
      ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "CATALOGOS", ""));
    }
    {
      TFormConfigInforme_2 d(0, nullptr);
      EXPECT_EQ(ObtenTiempoPistas(), 10000);
      EXPECT_TRUE(d.chbFichasTecnicas->isChecked());
      EXPECT_EQ(d.chbFichasTecnicas->isEnabled(), disponible);
      EXPECT_EQ(d.Opciones().opcion[12], 1);
      EXPECT_FALSE(d.chb_Ilum_Isolux->isChecked()); // the other boxes follow the file
      EXPECT_TRUE(d.chb_Ilum_Tramas->isChecked());
      d.bitbtAceptar->click();
    }
    EXPECT_EQ(ObtenTiempoPistas(), 5000);
    OpcionesInforme guardadas{};
    ObtenOpcionesInforme(&guardadas);
    EXPECT_EQ(guardadas.opcion[12], 1);
  }
  FinalizaEnlaceCatalogo();
}

// Unticking "Nota Adicional" greys its boxes and the memo and keeps their ticks, which are saved.
TEST_F(DialogoOpcionesInforme, NotaAdicionalApagaSinDesmarcar) {
  OpcionesInforme o = OpcionesInformePorDefecto();
  o.opcion[20] = 1; // observations on
  o.opcion[23] = 1;
  ASSERT_TRUE(GuardaOpcionesInforme(o));
  TFormConfigInforme_2 d(0, nullptr);
  QCheckBox *cinco[] = {d.chb_InfoAdicional_Catalogo, d.chb_InfoAdicional_ObjLuminicos, d.chbObservaciones,
                        d.chbDefAngulos, d.chbNotaTCA};
  for (QCheckBox *c : cinco) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_TRUE(d.memoObservaciones->isEnabled());

  d.chbNotaAdicional->click();
  EXPECT_FALSE(d.chbNotaAdicional->isChecked());
  for (QCheckBox *c : cinco) {
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
  }
  EXPECT_FALSE(d.memoObservaciones->isEnabled());

  d.bitbtAceptar->click();
  EXPECT_EQ(d.result(), mrOk);
  const std::string bytes = LeeBytes(FicheroOpciones());
  ASSERT_EQ(bytes.size(), 176u);
  EXPECT_EQ(PalabraFichero(bytes, 1), 0);
  for (int palabra : {38, 39, 20, 22, 23}) EXPECT_EQ(PalabraFichero(bytes, palabra), 1) << palabra;
}

TEST_F(DialogoOpcionesInforme, ArbolDeResultados) {
  TFormConfigInforme_2 d(0, nullptr);
  EXPECT_TRUE(d.chb_Ilum_Recorrido->isEnabled());
  d.chbResultados->click(); // off
  EXPECT_FALSE(d.pgCtrlResultados->isEnabled());
  for (QCheckBox *c : {d.chb_Ilum_Antipanico, d.chb_Ilum_Tramas, d.chb_Ilum_Evacuacion, d.chb_Ilum_Recorrido,
                       d.chb_Sennal_FIRE_Titulo, d.chb_Sennal_FIRE_Instalacion})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  d.chbResultados->click();       // on again
  d.chb_Ilum_Evacuacion->click(); // off: only its two boxes grey
  EXPECT_TRUE(d.chb_Ilum_Tramas->isEnabled());
  EXPECT_FALSE(d.chb_Ilum_Recorrido->isEnabled());
  EXPECT_FALSE(d.chb_Ilum_PuntosSeguridad->isEnabled());
  d.chbListadoPlanos->click(); // off: everything under the plans greys
  EXPECT_FALSE(d.chbDisenoAlumbrado->isEnabled());
  EXPECT_FALSE(d.chbPlanoSituacionProductos->isEnabled());
  EXPECT_FALSE(d.chb_Ilum_Antipanico->isEnabled());
  EXPECT_TRUE(d.chbDisenoAlumbrado->isChecked());
}

// The results pages show their tabs on the program's own tab strip, each caption whole.
TEST_F(DialogoOpcionesInforme, PestanasDeResultadosEnLaBarraDelPrograma) {
  TFormConfigInforme_2 d(0, nullptr);
  d.show();
  auto *barra = qobject_cast<TBarraPestanas *>(d.pgCtrlResultados->tabBar());
  ASSERT_NE(barra, nullptr);
  EXPECT_EQ(barra->tabText(0).toStdString(), TextoCadena(1552));
  EXPECT_EQ(barra->tabText(1).toStdString(), TextoCadena(1551));
  QFont negrita = barra->font();
  negrita.setBold(true);
  EXPECT_GE(barra->tabRect(0).width(), QFontMetrics(negrita).horizontalAdvance(barra->tabText(0)))
      << "the caption fits its tab";
}

TEST(PermiteDesglosado, VersionDelProgramaDelCatalogo) {
  const struct {
    double version;
    bool rtf;
    bool permite;
  } casos[] = {{-1.0, true, false},  {7.0, true, false}, {7.02, true, false}, {7.02, false, false},
               {7.03, false, false}, {7.03, true, true}, {7.04, false, true}, {8.1, false, true}};
  for (const auto &c : casos)
    EXPECT_EQ(PermiteDesglosado(c.version, c.rtf), c.permite) << c.version << " rtf " << c.rtf;
}

TEST_F(DialogoOpcionesInforme, DesglosadoApagadoSinCatalogoOConVersionAntigua) {
  for (double version : {7.02, 7.03}) {
    SCOPED_TRACE(version);
    IniciaEnlaceCatalogo(nullptr, nullptr, nullptr, nullptr, version);
    TFormConfigInforme_2 d(0, nullptr); // a printed report
    EXPECT_FALSE(d.chbPresupuestoProyDesglosado->isEnabled());
    d.chbPresupuestoProy->click();
    d.chbPresupuestoProy->click();
    EXPECT_FALSE(d.chbPresupuestoProyDesglosado->isEnabled());
    FinalizaEnlaceCatalogo();
  }
}

// Observations: a memo of blank lines writes an empty file, any text writes the whole text.
TEST_F(DialogoOpcionesInforme, ObservacionesDelMemo) {
  const fs::path fichero = fs::path(ObtenDirTrabajo()) / "OBSERVACIONES.TXT";
  const struct {
    const char *memo;
    std::string fichero;
  } casos[] = {{"\n\n\n", ""}, {"", ""}, {"Primera\n\nTercera", "Primera\n\nTercera"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.memo);
    {
      std::ofstream previo(fichero, std::ios::binary);
      previo << "antes";
    }
    TFormConfigInforme_2 d(0, nullptr);
    EXPECT_EQ(d.memoObservaciones->toPlainText().toStdString(), "antes");
    d.memoObservaciones->setPlainText(QString::fromUtf8(c.memo));
    d.bitbtAceptar->click();
    ASSERT_TRUE(fs::exists(fichero));
    EXPECT_EQ(LeeBytes(fichero), c.fichero);
  }
}

// Aceptar writes every box, the fixed words and, in plan mode, keeps the project-only words.
TEST_F(DialogoOpcionesInforme, AceptarEscribeElFichero) {
  const struct {
    int modo;
    int esperada11;
  } casos[] = {{0, 0}, {1, 1}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.modo);
    OpcionesInforme o = OpcionesInformePorDefecto();
    o.opcion[6] = o.opcion[9] = o.opcion[10] = 1;
    o.opcion[21] = 7;
    ASSERT_TRUE(GuardaOpcionesInforme(o));
    TFormConfigInforme_2 d(c.modo, nullptr);
    d.chbPlanoSituacionProductos->click();   // off
    d.chbPresupuestoProy->setChecked(false); // hidden in plan mode: word 11 kept there
    d.chb_Sennal_EVAC_Instalacion->click();  // off
    PonGanchoConfigInforme([](TFormConfigInforme_2 &dialogo) {
      dialogo.bitbtAceptar->click();
      return true;
    });
    EXPECT_EQ(d.Ejecuta(), mrOk);
    PonGanchoConfigInforme(nullptr);
    const std::string bytes = LeeBytes(FicheroOpciones());
    ASSERT_EQ(bytes.size(), 176u);
    for (int palabra : {6, 9, 10, 8, 13, 14, 27}) EXPECT_EQ(PalabraFichero(bytes, palabra), 0) << palabra;
    EXPECT_EQ(PalabraFichero(bytes, 21), 7);
    EXPECT_EQ(PalabraFichero(bytes, 11), c.esperada11);
    EXPECT_EQ(PalabraFichero(bytes, 2), 1);
    EXPECT_EQ(PalabraFichero(bytes, 28), 1);
  }
}

TEST_F(DialogoOpcionesInforme, GuardadoFallidoSeAvisa) {
  TFormConfigInforme_2 d(0, nullptr);
  fs::remove(FicheroOpciones());
  fs::create_directory(FicheroOpciones()); // the file cannot be written
  LimpiaCajasMostradas();
  d.chbCabecera->click();
  d.bitbtAceptar->click();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "ERROR");
  OpcionesInforme vigente{};
  ObtenOpcionesInforme(&vigente);
  EXPECT_EQ(vigente.opcion[0], 0); // the report is still made with what was chosen
  fs::remove(FicheroOpciones());
}

TEST_F(DialogoOpcionesInforme, IndiceSoloEnElInformeImpreso) {
  for (uint8_t rtf : {uint8_t{0}, uint8_t{1}}) {
    PonInformeRTF(rtf);
    TFormConfigInforme_2 d(0, nullptr);
    EXPECT_EQ(d.chbIndice->isHidden(), rtf == 1);
  }
}

} // namespace
