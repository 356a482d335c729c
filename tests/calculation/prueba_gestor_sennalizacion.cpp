// The signage manager: viewing-distance rules and their tables, rule names and category colours,
// the signage switch, pictogram search and fall-backs, and the checks of a plan's signage against
// its objective on small plans built in code.
#include "luminarias_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "core/idioma.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_productos.h"
#include "core/ini_programa.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"
#include "platform/carpetas_sistema.h"
#include "platform/contexto_dispositivo.h"
#include "platform/modulo_idioma.h"
#include "rtf/imagen_wmf.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

// Fixture shared by the tests below: an empty sheet list, a default signage objective and one
// luminaire reference, on top of what LuminariasPrueba sets up. Each test adds sheets, signs,
// exits and points through the helpers and then asks the manager, which finds them through the
// plan and the sheet list.
class Sennalizacion : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    // The sheets hang from a free function's list and not from the plan, so the list is emptied
    // here; otherwise a code such as 1 could find a sheet left by an earlier test.
    VaciaFichasRotulo();
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    ASSERT_NE(Plan()->objetivoSennalizacion, nullptr);
    // The ceiling clearances expected further down rest on this height: a sign at 2.6 m leaves 3.0
    // - 2.6 = 0.4 m.
    Plan()->alturaTecho = 3.0;
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
  }
  ObjetivoSennalizacion *ObjetivoSen() { return Plan()->objetivoSennalizacion; }
  // Heights and widths are in millimetres. A null text leaves the field as the constructor made
  // it, which is how a sheet without lighting type or without pictogram is built.
  static FichaRotulo *Ficha(int32_t codigo, const char *ambito, const char *tipo, double alto, double ancho,
                            const char *pictograma = nullptr) {
    auto *f = new FichaRotulo();
    f->CodRotulo = codigo;
    if (ambito) f->Ambito = ambito;
    if (tipo) f->TipoIluminacion = tipo;
    f->AlturaTecnica = alto;
    f->AnchuraTecnica = ancho;
    if (pictograma) f->Pictograma = pictograma;
    // The manager is given codes, not sheets, so a sheet has to be in this list before any call
    // that names its code.
    ListaAnnade(ObtenListaFichasRotulo(), f);
    return f;
  }
  // A luminaire carrying the sign on face `cara`, facing -y (towards lower y).
  ProductoColocado *ColocaRotulo(double x, double y, double z, int32_t codigo, int cara = 0) {
    // Luminaire and sign share x and y. The face index counts from 0 here, while
    // CargaPictogramaRotulo counts faces from 1.
    ProductoColocado *p = Coloca("ISO", x, y, z);
    p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[cara].codigoRotulo = codigo;
    // The mask has one bit per face, so face 4 sets 1 << 4 = 16. The cast is needed because the OR
    // is computed as int.
    p->carasConRotulo = static_cast<uint16_t>(p->carasConRotulo | (1u << cara));
    CaraRotulo &c = p->tablaRotulos->caras[cara];
    // The normal decides which side of the sign can receive light: with -y, a luminaire at a
    // smaller y than the sign stands in front of it.
    c.normal[1] = -1.0;
    c.centro[0] = x;
    c.centro[1] = y;
    return p;
  }
  Salida *AnnadeSalida(double x, double y, int16_t tipo = SALIDA_HABITUAL) {
    // The list of exits is created with the first exit, so a plan without exits may have no list
    // at all, a state the distance test also goes through.
    if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
    Salida *s = CreaSalida(tipo, x, y);
    ListaAnnade(Plan()->salidas, s);
    return s;
  }
  PuntoSeguridad *AnnadePunto(double x, double y, int16_t tipo = PUNTO_SEGURIDAD) {
    // Points stand 1 m above the floor with an upward normal; the coverage tests vary just x, y
    // and the type.
    const double n[3] = {0, 0, 1};
    PuntoSeguridad *p = CreaPuntoSeguridad(tipo, x, y, 1.0, n);
    ListaAnnade(Plan()->puntosSeguridad, p);
    return p;
  }
  GestorSennalizacion &Gestor() { return ObtenGestorSennalizacion(); }
};

// --- Viewing distances ---

TEST_F(Sennalizacion, DistanciasDeVisibilidadPorNorma) {
  // Each row is one sign under one rule. In EN 1838 the distance is the height times 200 for a
  // sign lit from inside and times 100 otherwise: 150 mm gives 0.150 × 200 = 30 m or 15 m.
  // Portugal uses the area: sqrt(0.21 × 0.42 × 2000) = 13.28 m. In the CTE rows the tables are
  // interpolated, and the last row goes past the end: 300 mm is 90 above 210 → 30, and the slope
  // of 10 m per 62 mm gives 44.5 m.
  const struct {
    uint32_t regla;
    const char *ambito, *tipo;
    double alto, ancho, distancia, tolerancia;
  } casos[] = {
      {REGLA_EN1838, "EVAC", "INT", 150, 150, 30.0, 1e-9},
      {REGLA_EN1838, "EVAC", "EXT", 150, 150, 15.0, 1e-9},
      {REGLA_EN1838, "EVAC", "fot", 150, 150, 15.0, 1e-9},
      {REGLA_EN1838, "EVAC", "EXTPROPIA", 150, 150, 15.0, 1e-9},
      {REGLA_BS5266, "EVAC", "EXT", 150, 300, 15.0, 1e-9},
      {REGLA_FRANCIA, "EVAC", "INT", 150, 300, 30.0, 1e-9},
      {REGLA_PORTUGAL, "EVAC", "INT", 210, 420, std::sqrt(0.21 * 0.42 * 2000), 1e-9},
      {REGLA_PORTUGAL, "EVAC", "INT", 210, 420, 13.28, 0.005},
      {REGLA_FIJA, "EVAC", "INT", 150, 150, 12.5, 0.0},
      // CTE: square FIRE signs on the FIRE 1.0 table against the 0.5 table.
      {REGLA_CTE, "FIRE", "INT", 420, 420, 20.0, 1e-9},
      {REGLA_CTE, "FIRE", "INT", 200, 200, 200.0 / 210.0 * 10.0, 1e-9},
      {REGLA_CTE, "FIRE", "INT", 200, 200, 9.52, 0.005},
      {REGLA_CTE, "FIRE", "INT", 840, 840, 44.14, 0.005},
      // Another category: 297 → 10 and 320 → 10 of the 0.5 table and 224 → 10 are the nearest.
      {REGLA_CTE, "EVAC", "INT", 300, 300, 10.0, 1e-9},
      {REGLA_CTE, "fire", "EXT", 420, 420, 20.0, 1e-9},
      // Narrower than 0.35: the 0.35 table against its copy at factor 0 and distance 0.
      {REGLA_CTE, "EVAC", "INT", 420, 100, 100.0 / 420.0 / 0.35 * 20.0, 1e-9},
      // Wider than 2.83: that table alone, by height (below its first entry towards 0 at 0).
      {REGLA_CTE, "EVAC", "INT", 100, 400, 100.0 / 105.0 * 10.0, 1e-9},
      {REGLA_CTE, "EVAC", "INT", 120, 480, 10.0 + 15.0 / 43.0 * 10.0, 1e-9},
      {REGLA_CTE, "EVAC", "INT", 300, 900, 30.0 + 90.0 / 62.0 * 10.0, 1e-9},
  };
  // The sheets pile up in the list during the loop, so each row needs a new code to make sure that
  // its own sheet is the one found.
  int32_t codigo = 1;
  for (const auto &c : casos) {
    Ficha(codigo, c.ambito, c.tipo, c.alto, c.ancho);
    ObjetivoSen()->regla = c.regla;
    // The fixed distance is set for all the rows, yet 12.5 is expected for REGLA_FIJA alone, so
    // the other rows also show that their rules ignore it.
    ObjetivoSen()->distanciaVisionFija = 12.5;
    // Some signs appear twice, once with the formula at 1e-9 and once with its rounded value at
    // 0.005, so that a mistake in the written formula shows too. A tolerance of 0.0 asks for the
    // exact value.
    EXPECT_NEAR(Gestor().CalculaDistanciaVisibilidad(Plan(), codigo), c.distancia, c.tolerancia)
        << "rule " << c.regla << " " << c.ambito << " " << c.tipo << " " << c.alto << " x " << c.ancho;
    ++codigo;
  }
}

// The negative results tell the causes apart: -1 for a code that is not positive, -2 for a sheet
// that is missing or unusable, -3 when there is no rule to apply.
TEST_F(Sennalizacion, DistanciaVisibilidadCodigosDeError) {
  Ficha(1, "EVAC", "INT", 150, 150);
  Ficha(2, "EVAC", nullptr, 150, 150);
  Ficha(3, "EVAC", "INT", 0, 150);
  Ficha(4, "EVAC", "INT", 150, -1);
  Ficha(5, "EVAC", "LED", 150, 150);
  ObjetivoSen()->regla = REGLA_EN1838;
  EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(Plan(), 0), -1.0);
  EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(Plan(), -7), -1.0);
  // In order: no lighting type, height 0, negative width, an unknown lighting type and a code
  // without sheet. The negative width is refused although the EN 1838 distance depends on the
  // height alone.
  for (int32_t codigo : {2, 3, 4, 5, 99})
    EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(Plan(), codigo), -2.0) << codigo;
  // 0 is the value for no rule and 7 is the first one past the last rule; both are treated like
  // the far-off 1000.
  for (uint32_t regla : {0u, 7u, 1000u}) {
    ObjetivoSen()->regla = regla;
    EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(Plan(), 1), -3.0) << regla;
  }
  // The plan keeps a raw pointer, so it has to be set to null right after the release; null is
  // what the manager reads as having no objective.
  LiberaObjetivoSennalizacion(Plan()->objetivoSennalizacion);
  Plan()->objetivoSennalizacion = nullptr;
  EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(Plan(), 1), -3.0);
  EXPECT_EQ(Gestor().CalculaDistanciaVisibilidad(nullptr, 1), -3.0);

  // Each rule on its own refuses a bad sign.
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadEN1838("EVAC", -1, 100, "INT"), -2.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadEN1838("EVAC", 100, -1, "INT"), -2.0);
  // The French rule does not look at the width, so -1 passes and the height alone gives 0.100 ×
  // 200 = 20 m. The other rules called here refuse a bad width.
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadFrancia("EVAC", 100, -1, "INT"), 20.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadFrancia("EVAC", 100, 100, "OTRA"), -2.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadPortugal("EVAC", 100, -1, "INT"), -2.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadCTE("EVAC", 0, 100, "INT"), -2.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadCTE("EVAC", 100, 0, "INT"), -2.0);
  EXPECT_EQ(GestorSennalizacion::DistanciaVisibilidadCTE("EVAC", 100, 100, nullptr), -2.0);
}

TEST_F(Sennalizacion, TablasEntradasYOrden) {
  // The caller owns the table it gets, so it is wrapped with ListaDestruye as deleter and freed
  // even when an assertion leaves the test early.
  auto tabla = [](const char *categoria, double factor) {
    return std::unique_ptr<Lista, void (*)(Lista *)>(
        GestorSennalizacion::CreaTablaVisibilidad(categoria, factor), ListaDestruye);
  };
  // A factor without a table of its own gives no entries. Factors are compared with a tolerance:
  // 5e-6 away from 0.5 still finds the table and its four entries, 2e-5 away finds none.
  EXPECT_EQ(ListaObtenNumElementos(tabla("EVAC", 1.5).get()), 0);
  EXPECT_EQ(ListaObtenNumElementos(tabla("EVAC", 0.5 + 2e-5).get()), 0);
  EXPECT_EQ(ListaObtenNumElementos(tabla("EVAC", 0.5 + 5e-6).get()), 4);
  // The category picks between two sets of tables, ignoring case. A null category is accepted and
  // falls into the set for signs that are not FIRE, whose first height is 224 instead of 210.
  auto fire = tabla("Fire", 1.0), otra = tabla(nullptr, 1.0);
  EXPECT_EQ(static_cast<EntradaTablaVisibilidad *>(ListaObtenPrimero(fire.get()))->altura, 210.0);
  EXPECT_EQ(static_cast<EntradaTablaVisibilidad *>(ListaObtenPrimero(otra.get()))->altura, 224.0);

  // Bracketing: an exact height is the upper entry; below the first, (factor, 0, 0) is the lower.
  EntradaTablaVisibilidad inf, sup, q{1.0, 420.0, -1.0};
  // This has to be an ASSERT, because inf and sup start without values and are read next. The
  // fields of q are factor, height and distance, the last being what a lookup has yet to find.
  ASSERT_EQ(GestorSennalizacion::BuscaEntradasTabla(fire.get(), &q, &inf, &sup),
            GestorSennalizacion::BUSCA_ENTRADAS_OK);
  EXPECT_EQ(inf.altura, 210.0);
  EXPECT_EQ(sup.altura, 420.0);
  q.altura = 100.0;
  ASSERT_EQ(GestorSennalizacion::BuscaEntradasTabla(fire.get(), &q, &inf, &sup),
            GestorSennalizacion::BUSCA_ENTRADAS_OK);
  EXPECT_EQ(inf.altura, 0.0);
  EXPECT_EQ(inf.distancia, 0.0);
  EXPECT_EQ(sup.altura, 210.0);
  // An empty table has its own result code, so a caller can tell that there is nothing to
  // interpolate from without looking at inf and sup.
  auto vacia = tabla("EVAC", 3.0);
  EXPECT_EQ(GestorSennalizacion::BuscaEntradasTabla(vacia.get(), &q, &inf, &sup),
            GestorSennalizacion::BUSCA_ENTRADAS_SIN_TABLA);

  // Among equal distances the later entry comes first.
  const EntradaTablaVisibilidad e[4] = {{0, 10, 1}, {0, -10, 2}, {0, 5, 3}, {0, 20, 4}};
  // Seen from (0, 0) the entries lie 10, 10, 5 and 20 away, and their last field serves as a tag.
  // The nearest, 3, comes first, then the tie between 1 and 2 puts 2 ahead, and 4 ends the list.
  EntradaTablaVisibilidad o[4];
  GestorSennalizacion::OrdenaPorDistancia(EntradaTablaVisibilidad{0, 0, 0}, 4, e, o);
  EXPECT_EQ(o[0].distancia, 3);
  EXPECT_EQ(o[1].distancia, 2);
  EXPECT_EQ(o[2].distancia, 1);
  EXPECT_EQ(o[3].distancia, 4);

  // A vertical plane gives the first entry's distance.
  const EntradaTablaVisibilidad linea[3] = {{0, 0, 7}, {1, 1, 8}, {2, 2, 9}};
  // The three entries lie on one straight line in factor and height, so they do not fix a plane
  // and solving for the distance would divide by zero. The -1 shows that the result was really
  // written.
  EntradaTablaVisibilidad c{5, 1, -1};
  GestorSennalizacion::InterpolaPlano(linea, &c);
  EXPECT_EQ(c.distancia, 7);
}

TEST_F(Sennalizacion, NombresDeNormaYColores) {
  // The position is the rule's number. Rule 7 does not exist and gets the same name as rule 0.
  const char *nombres[] = {"Ninguna", "FIJA", "EN 1838", "CTE", "FRANCIA", "PORTUGAL", "BS-5266", "Ninguna"};
  ObjetivoSennalizacion o;
  for (uint32_t regla = 0; regla < 8; ++regla) {
    o.regla = regla;
    EXPECT_EQ(GestorSennalizacion::ObtenNombreNorma(&o), nombres[regla]) << regla;
  }
  // A null objective reads as having no rule, and the name comes from string 1400 of the text
  // table, so it changes with the language loaded.
  EXPECT_EQ(GestorSennalizacion::ObtenNombreNorma(nullptr), TextoCadena(1400));
  EXPECT_STREQ(TextoCadena(1400), "Ninguna");
  // In English the names that are words follow the language; the others are the same.
  const auto ingles = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_NE(ingles, nullptr);
  // This replaces the text table that the static name function reads, so the same calls now answer
  // in English without any change to the objective.
  CargarTablaCadenas(ingles.get());
  const char *nombresIngles[] = {"None", "FIXED", "EN 1838", "CTE", "FRANCE", "PORTUGAL", "BS-5266", "None"};
  for (uint32_t regla = 0; regla < 8; ++regla) {
    o.regla = regla;
    EXPECT_EQ(GestorSennalizacion::ObtenNombreNorma(&o), nombresIngles[regla]) << regla;
  }
  // The text table is shared by the whole process, so it is put back before the test ends;
  // otherwise later tests that expect Spanish names would fail.
  RestableceTablasTexto();

  // Categories are compared without regard to case. An unknown category takes the colour of
  // CUSTOM, while a null one has a value of its own.
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria("EVAC"), 0x020A460Au);
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria("fire"), 0x020A0A64u);
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria("Infor"), 0x02A61B1Bu);
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria("CUSTOM"), 0x023C3C3Cu);
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria("OTRA"), 0x023C3C3Cu);
  EXPECT_EQ(GestorSennalizacion::ObtenColorCategoria(nullptr), 0x02000000u);
}

// Signage counts as present when the project has an active indicator and a catalogue whose tables
// value is not 0. The first row has all of this and each later row lacks some part of it.
TEST_F(Sennalizacion, InterruptorYRevision) {
  GestorSennalizacion &g = IniciaGestorSennalizacion(1);
  EXPECT_EQ(g.ObtenSennalizacionDefecto(), 1);
  EXPECT_EQ(g.ObtenNombreDirPictogramas(), "PICTOGRAMAS");
  Proyecto *p = ObtenProyecto();
  const struct {
    bool indicador;
    uint16_t activo;
    bool catalogo;
    uint16_t tablas;
    bool hay;
  } casos[] = {{true, 1, true, 1, true},
               {true, 0, true, 1, false},
               {true, 1, true, 0, false},
               {false, 0, true, 1, false},
               {true, 1, false, 0, false}};
  for (const auto &c : casos) {
    // The project owns the indicator and the catalogue through raw pointers, so the previous row's
    // objects are released before the new ones take their place.
    delete p->sennalizacion;
    p->sennalizacion = c.indicador ? new IndicadorSennalizacion{4, c.activo} : nullptr;
    LiberaInfoCatalogo(p->catalogo);
    p->catalogo = c.catalogo ? CreaInfoCatalogo("CAT", "", "EUR", 2, 1, c.tablas) : nullptr;
    // The flag goes back to 1 for each row, so a 0 afterwards can only come from the adjustment.
    // That call clears the flag when there is no signage and leaves it alone when there is.
    p->sennalizacionRevisada = 1;
    EXPECT_EQ(g.HaySennalizacion(), c.hay);
    g.AjustaRevisionSennalizacion(p);
    EXPECT_EQ(p->sennalizacionRevisada, c.hay ? 1 : 0);
  }
  // A null project has to be accepted without effect; the test passes if the call returns.
  g.AjustaRevisionSennalizacion(nullptr);
}

// --- Pictograms ---

class Pictogramas : public Sennalizacion {
protected:
  // The environment variable moves the program folder inside the test's own folder, so pictures
  // and INI files are written there. It has to be set before CreaInisPrograma, which depends on
  // that folder.
  void SetUp() override {
    Sennalizacion::SetUp();
    setenv("ORBEL_DIR_PROGRAMA", (CarpetaPrueba() / "programa").c_str(), 1);
    trabajo_ = std::filesystem::path(*LeeVariableEntorno("TEMP")) / "PROYTMP";
    CreaInisPrograma();
  }
  // The variable belongs to the process, so it is removed here to keep it from reaching tests that
  // use other fixtures.
  void TearDown() override {
    unsetenv("ORBEL_DIR_PROGRAMA");
    Sennalizacion::TearDown();
  }
  // The current project with signage on and a catalogue of its own ("CAT").
  static Proyecto *ProyectoConSennalizacion() {
    // Replaces just the two parts HaySennalizacion looks at. The final 1 in each call matters: the
    // first switches the indicator on and the second says that the catalogue has signage tables.
    Proyecto *p = ObtenProyecto();
    delete p->sennalizacion;
    p->sennalizacion = new IndicadorSennalizacion{4, 1};
    LiberaInfoCatalogo(p->catalogo);
    p->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    return p;
  }
  // Working folder of the test. Its PICTOGRAMAS subfolder is the first place searched, ahead of
  // the catalogue's folder and DATOS.
  std::filesystem::path trabajo_;
};

// The bytes of a small Windows metafile recorded here: a line to (fin, fin).
std::string MetarchivoMuestra(int32_t fin = 100) {
  // A different end point gives different bytes, which is how the tests tell one picture from
  // another. If the image cannot be created the result is empty, and the callers assert on that or
  // on the bytes differing.
  ImagenWMF *imagen = CreaImagenWMF(0, nullptr, nullptr, nullptr);
  if (!imagen) return {};
  if (ContextoDispositivo *dc = ObtenDCImagenWMF(imagen)) {
    dc->MueveA(0, 0);
    dc->LineaA(fin, fin);
  }
  // Recording has to be closed before the bytes are taken, since a metafile is complete only after
  // its end record. The string is a copy, so the image can be released afterwards.
  CierraImagenWMF(imagen);
  std::string bytes = ObtenFicheroImagenWMF(imagen);
  LiberaImagenWMF(imagen);
  return bytes;
}

TEST_F(Pictogramas, RutaEnOrdenDeBusqueda) {
  GestorSennalizacion &g = Gestor();
  const auto datos = ObtenCarpetaDatosPrograma() / "PICTOGRAMAS";
  // Without a name there is nothing to search for, and the result is an empty path, unlike a name
  // that is not found, which still leads to DATOS.
  EXPECT_EQ(ObtenRutaPictograma(g, nullptr), std::filesystem::path());
  EXPECT_EQ(ObtenRutaPictograma(g, ""), std::filesystem::path());
  // Nowhere, DATOS/PICTOGRAMAS missing: the folder path itself.
  EXPECT_EQ(ObtenRutaPictograma(g, "salida.wmf"), datos);

  EscribeFicheroPrueba(datos / "SALIDA.WMF", "d");
  // The name is matched without regard to case and the path comes back as spelled on disk, so it
  // can be opened on a file system that tells upper from lower case.
  EXPECT_EQ(ObtenRutaPictograma(g, "salida.wmf"), datos / "SALIDA.WMF");
  // Now that the folder exists, a file that is not found gives the folder plus the requested name;
  // before, with no folder, the answer was the folder alone.
  EXPECT_EQ(ObtenRutaPictograma(g, "falta.wmf"), datos / "falta.wmf");

  // The catalogue program's folder comes before DATOS.
  const auto catalogo = CarpetaPrueba() / "catalogo" / "picto";
  EscribeFicheroPrueba(catalogo / "salida.wmf", "c");
  // The link has to be started first, because the INI section written next is named after the
  // working catalogue.
  IniciaEnlaceCatalogo(ObtenProyecto()->catalogo, "", "", "", 7.0);
  const std::string seccion = std::string("QORVE_") + ObtenNombreCatalogoTrabajo();
  ASSERT_TRUE(ObtenIniCatalogos()->EscribeValor(seccion.c_str(), "PICTOGRAMAS", catalogo.c_str()));
  EXPECT_EQ(ObtenRutaPictograma(g, "salida.wmf"), catalogo / "salida.wmf");

  // The working folder's PICTOGRAMAS comes first.
  EscribeFicheroPrueba(trabajo_ / "PICTOGRAMAS" / "Salida.wmf", "t");
  // The request is in capitals and the file is not. The catalogue folder and DATOS hold the same
  // name at this point, so the result shows the order of the search and not just that the file
  // exists.
  EXPECT_EQ(ObtenRutaPictograma(g, "SALIDA.WMF"), trabajo_ / "PICTOGRAMAS" / "Salida.wmf");
  // A name from data never leaves the folders searched.
  EXPECT_EQ(ObtenRutaPictograma(g, "../../PICTOGRAMAS/Salida.wmf"), trabajo_ / "PICTOGRAMAS" / "Salida.wmf");
}

TEST_F(Pictogramas, CargaYRecursosDeReserva) {
  const std::string bytes = MetarchivoMuestra();
  ASSERT_FALSE(bytes.empty());
  EscribeFicheroPrueba(ObtenCarpetaDatosPrograma() / "PICTOGRAMAS" / "SALIDA.WMF", bytes);
  EscribeFicheroPrueba(ObtenCarpetaDatosPrograma() / "PICTOGRAMAS" / "ROTO.WMF", "no es un metarchivo");
  // One sheet for each outcome: a picture that loads, a file that exists but is no metafile, and a
  // name without file. The names are in lower case and the files in capitals.
  Ficha(1, "EVAC", "INT", 150, 300, "salida.wmf");
  Ficha(2, "EVAC", "INT", 150, 300, "roto.wmf");
  Ficha(3, "EVAC", "INT", 150, 300, "falta.wmf");
  Proyecto *p = ProyectoConSennalizacion();

  GestorSennalizacion &g = Gestor();
  ProductoColocado *sin = Coloca("ISO", 0, 0, 2);
  EXPECT_EQ(g.CargaPictogramaRotulo(1, sin), nullptr) << "a face without sign has no picture";
  // The sign goes on index 1, which is the second face, so it is asked for as face 2; face 1 of
  // the same luminaire has no sign and gives null.
  ProductoColocado *bueno = ColocaRotulo(1, 1, 2, 1, 1);
  EXPECT_EQ(g.CargaPictogramaRotulo(1, bueno), nullptr);
  // The image belongs to the caller, so it is held with LiberaImagenWMF as deleter.
  std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> img(g.CargaPictogramaRotulo(2, bueno), LiberaImagenWMF);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->datos, bytes);

  // The fall-backs are the current language module's pictures: a missing file, a broken file,
  // an unknown sheet give "not found"; signage switched off gives the generic picture.
  const std::string noEncontrado = MetarchivoMuestra(10), generico = MetarchivoMuestra(20);
  // If both fall-backs had the same bytes, the checks below could not tell which one was returned.
  ASSERT_NE(noEncontrado, generico);
  EscribeFicheroPrueba(CarpetaPrueba() / "idioma" / "no.wmf", noEncontrado);
  EscribeFicheroPrueba(CarpetaPrueba() / "idioma" / "gen.wmf", generico);
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "idioma" / "orbel_xx.lng",
                                         "[imagenes]\nPICTOGRAMA_ROT_NO_ENCONTRADO\tno.wmf\n"
                                         "PICTOGRAMA_ROT_GENERICO\tgen.wmf\n");
  // IniciaIdioma keeps the address of this module, as the next assertion shows, so the module has
  // to live until the language is changed back at the end of the test.
  std::unique_ptr<ModuloIdioma> modulo = ModuloIdioma::CargaFichero(ruta);
  ASSERT_TRUE(modulo);
  IniciaIdioma(modulo.get());
  ASSERT_EQ(ObtenModuloIdioma(), modulo.get());
  // Takes ownership of the image, so each check frees what it loaded. A null image counts as
  // different.
  auto mismaImagen = [](ImagenWMF *a, const std::string &b) {
    std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> guarda(a, LiberaImagenWMF);
    return a && a->datos == b;
  };
  // 2 is the broken file, 3 the missing one and 77 has no sheet; the three end in the same
  // picture.
  for (int32_t codigo : {2, 3, 77}) {
    ProductoColocado *r = ColocaRotulo(2, 2, 2, codigo);
    EXPECT_TRUE(mismaImagen(g.CargaPictogramaRotulo(1, r), noEncontrado)) << codigo;
  }
  delete p->sennalizacion;
  p->sennalizacion = new IndicadorSennalizacion{4, 0};
  EXPECT_TRUE(mismaImagen(g.CargaPictogramaRotulo(2, bueno), generico));
  ProductoColocado *sinFicha = ColocaRotulo(3, 3, 2, 77);
  EXPECT_TRUE(mismaImagen(g.CargaPictogramaRotulo(1, sinFicha), noEncontrado))
      << "an unknown sheet is not found even with signage off";
  // Goes back to the default language while modulo still exists; when the test returns the module
  // is destroyed, and the current language must not point at it by then.
  IniciaIdioma();
}

TEST_F(Pictogramas, RecursosDelProgramaYMuestrasDeDatos) {
  // The program's own fall-back pictures and the sample pictograms installed in DATOS load.
  std::filesystem::create_directories(ObtenCarpetaDatosPrograma());
  // The recursive copy creates the PICTOGRAMAS folder itself but not its parents, which is why the
  // data folder is created first.
  std::filesystem::copy(CarpetaFuentes() / "data" / "PICTOGRAMAS",
                        ObtenCarpetaDatosPrograma() / "PICTOGRAMAS",
                        std::filesystem::copy_options::recursive);
  Ficha(1, "EVAC", "INT", 150, 300, "salida.wmf");
  Ficha(2, "FIRE", "INT", 150, 150, "falta.wmf");
  Proyecto *p = ProyectoConSennalizacion();
  // The expected pictures are loaded directly by resource name, so the comparison does not depend
  // on the manager's own choice between them.
  std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> noEncontrado(
      CargaImagenWMFRecurso(nullptr, "PICTOGRAMA_ROT_NO_ENCONTRADO"), LiberaImagenWMF);
  std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> generico(
      CargaImagenWMFRecurso(nullptr, "PICTOGRAMA_ROT_GENERICO"), LiberaImagenWMF);
  ASSERT_NE(noEncontrado, nullptr);
  ASSERT_NE(generico, nullptr);
  ASSERT_NE(noEncontrado->datos, generico->datos);
  // A failed load becomes an empty string, so it shows up as a mismatch in the comparison instead
  // of reading through a null pointer.
  auto carga = [&](ProductoColocado *r) {
    std::unique_ptr<ImagenWMF, void (*)(ImagenWMF *)> i(Gestor().CargaPictogramaRotulo(1, r),
                                                        LiberaImagenWMF);
    return i ? i->datos : std::string();
  };
  ProductoColocado *salida = ColocaRotulo(1, 1, 2, 1);
  ProductoColocado *falta = ColocaRotulo(2, 2, 2, 2);
  EXPECT_EQ(carga(salida), LeeFicheroPrueba(CarpetaFuentes() / "data" / "PICTOGRAMAS" / "SALIDA.WMF"));
  EXPECT_EQ(carga(falta), noEncontrado->datos);
  delete p->sennalizacion;
  // A project without any indicator behaves like one whose indicator is off: the picture file is
  // there, yet the generic one is returned.
  p->sennalizacion = nullptr;
  EXPECT_EQ(carga(salida), generico->datos);
}

// The pictograms of the project database's signs copied into and deleted from a folder.
class PictogramasBase : public Pictogramas {
protected:
  // Builds a small project database: sheets with their pictograms, sets that list signs, and
  // products that tie each set to a catalogue. The copy and delete calls follow this chain to work
  // out which files are meant.
  void SetUp() override {
    Pictogramas::SetUp();
    const auto f = CarpetaPrueba() / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(f));
    auto &c = ModuloDatosOLEDB->ConexionMDB;
    const struct {
      int codigo;
      const char *pictograma;
    } fichas[] = {{1, "SALIDA.WMF"}, {2, "EXTINTOR.WMF"}, {3, nullptr}, {4, "OTRO.WMF"}, {5, "FALTA.WMF"}};
    for (const auto &f : fichas) {
      // Sheet 3 leaves its pictogram NULL in the database, which is not the same as an empty name.
      // Sheet 5 names a file that is never written.
      if (f.pictograma)
        c.Ejecuta("INSERT INTO CAT_FICHA_ROTULOS (CodRotulo, Pictograma) VALUES (?, ?)",
                  {f.codigo, f.pictograma});
      else
        c.Ejecuta("INSERT INTO CAT_FICHA_ROTULOS (CodRotulo) VALUES (?)", {f.codigo});
    }
    const struct {
      const char *conjunto;
      int codigo;
      const char *tipo;
    } elementos[] = {{"C1", 1, "ELTO_ROTULO"},
                     {"C1", 3, "ELTO_ROTULO"},
                     {"C2", 2, "ELTO_ROTULO"},
                     {"C2", 1, "ELTO_ROTULO"},
                     {"C2", 4, "ELTO_LUZ"}};
    // Sign 1 belongs to both sets. Element 4 shares its code with a sheet whose picture does
    // exist, so if OTRO.WMF stays behind it is because of the element type and not for lack of a
    // file.
    for (const auto &e : elementos)
      c.Ejecuta("INSERT INTO CAT_ELEMENTOS (CodConjunto, CodElto, TipoElto) VALUES (?, ?, ?)",
                {e.conjunto, e.codigo, e.tipo});
    // Products are the link from catalogue to set: C1 is reached through CAT_A and C2 through
    // CAT_B. Deleting by catalogue depends on these rows.
    c.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Catalogo) VALUES ('R1', 'C1', 'CAT_A')", {});
    c.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Catalogo) VALUES ('R2', 'C2', 'CAT_B')", {});
    // Each file holds its own name, so a copy tells which source it came from.
    for (const char *nombre : {"salida.wmf", "EXTINTOR.WMF", "OTRO.WMF"})
      EscribeFicheroPrueba(ObtenCarpetaDatosPrograma() / "PICTOGRAMAS" / nombre, nombre);
  }
  static bool Existe(const std::filesystem::path &p) { return std::filesystem::exists(p); }
};

TEST_F(PictogramasBase, CopiaYBorraLosDeLosRotulos) {
  GestorSennalizacion &g = Gestor();
  const auto destino = CarpetaPrueba() / "trabajo" / "PICTOGRAMAS";
  // The conjunto C2 names signs 1 and 2; the light element 4 is no sign.
  EXPECT_EQ(g.CopiaPictogramasADir("C2", destino), GestorSennalizacion::PICTOGRAMAS_OK);
  // The copy takes the name stored in the database, SALIDA.WMF, while the content comes from
  // salida.wmf, found without regard to case.
  EXPECT_EQ(LeeFicheroPrueba(destino / "SALIDA.WMF"), "salida.wmf");
  EXPECT_EQ(LeeFicheroPrueba(destino / "EXTINTOR.WMF"), "EXTINTOR.WMF");
  EXPECT_FALSE(Existe(destino / "OTRO.WMF"));
  // Every sign: the missing FALTA.WMF fails, the others are copied all the same.
  const auto todos = CarpetaPrueba() / "todos";
  // Until now no set listed sign 5, so FALTA.WMF was not asked for. Adding it to C1 puts a picture
  // that cannot be found among those to copy.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO CAT_ELEMENTOS (CodConjunto, CodElto, TipoElto) VALUES ('C1', 5, 'ELTO_ROTULO')", {});
  EXPECT_EQ(g.CopiaPictogramasADir(nullptr, todos), GestorSennalizacion::PICTOGRAMAS_FALLO);
  EXPECT_TRUE(Existe(todos / "SALIDA.WMF"));
  EXPECT_TRUE(Existe(todos / "EXTINTOR.WMF"));
  // A set code is a value of the query, never SQL.
  const auto ninguno = CarpetaPrueba() / "ninguno";
  EXPECT_EQ(g.CopiaPictogramasADir("x' OR '1'='1", ninguno), GestorSennalizacion::PICTOGRAMAS_OK);
  // is_empty throws on a path that does not exist, so this also shows that the target folder is
  // created when no sign matches.
  EXPECT_TRUE(std::filesystem::is_empty(ninguno));

  // Deleting by catalogue: CAT_B's set C2 names SALIDA and EXTINTOR; C1's FALTA stays unnamed.
  EXPECT_EQ(g.BorraPictogramasDir(nullptr, "CAT_B", destino), GestorSennalizacion::PICTOGRAMAS_OK);
  EXPECT_FALSE(Existe(destino / "SALIDA.WMF"));
  EXPECT_FALSE(Existe(destino / "EXTINTOR.WMF"));
  // Set and catalogue are applied together, so a pair that matches no product deletes nothing and
  // is still a success.
  EXPECT_EQ(g.BorraPictogramasDir("C1", "CAT_B", todos), GestorSennalizacion::PICTOGRAMAS_OK);
  EXPECT_TRUE(Existe(todos / "SALIDA.WMF")) << "C1 is not a set of CAT_B";
  // C1 lists signs 1, 3 and 5. SALIDA.WMF is deleted, sign 3 has no pictogram and FALTA.WMF was
  // never copied; a file that is already absent is no failure when deleting, although it is one
  // when copying.
  EXPECT_EQ(g.BorraPictogramasDir("C1", nullptr, todos), GestorSennalizacion::PICTOGRAMAS_OK);
  EXPECT_FALSE(Existe(todos / "SALIDA.WMF"));
  EXPECT_TRUE(Existe(todos / "EXTINTOR.WMF"));
  EXPECT_EQ(g.BorraPictogramasDir(nullptr, nullptr, CarpetaPrueba() / "no-existe"),
            GestorSennalizacion::PICTOGRAMAS_FALLO);

  // The database is closed last, as the calls above need it. From here on both operations have no
  // list of signs to work from and report failure.
  DestruyeModuloDatos();
  EXPECT_EQ(g.CopiaPictogramasADir(nullptr, todos), GestorSennalizacion::PICTOGRAMAS_FALLO)
      << "no project database";
  EXPECT_EQ(g.BorraPictogramasDir(nullptr, nullptr, todos), GestorSennalizacion::PICTOGRAMAS_FALLO);
}

// --- Checks ---

// A 20 × 10 m room with a wall from (10, 0) to (10, 6): the right half is hidden from the left
// below y = 6.
class Comprobaciones : public Sennalizacion {
protected:
  void SetUp() override {
    Sennalizacion::SetUp();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
    AnnadeRecinto(RECINTO_PARED, {{10, 0}, {10, 6}});
    // The checks refer to these sheets by code: 1 is an exit sign with its own light, 2 an exit
    // sign that depends on outside light and 3 a FIRE sign, the category that covers points.
    Ficha(1, "EVAC", "INT", 150, 300);
    Ficha(2, "EVAC", "EXT", 150, 300);
    Ficha(3, "FIRE", "INT", 200, 200);
    Ficha(4, "INFOR", "FOT", 200, 200);
    Ficha(5, "FIRE", "EXT", 200, 200);
    // Exits and points have separate limits. Both start at 10 m, and the tests then change one of
    // them at a time.
    ObjetivoSen()->distanciaSalidaRotulo = 10.0;
    ObjetivoSen()->distanciaPuntoSeguridadRotulo = 10.0;
    // The sign illuminance needs a work area.
    SimulaAreaTrabajo();
  }
};

TEST_F(Comprobaciones, SalidasCubiertasPorDistanciaYVisibilidad) {
  // The sign hangs at 2.5 m, yet the exit right below it counts as 0 m away: distances are
  // measured in plan. The second argument of EsSalidaCubierta says whether the light on the sign
  // is also required; this sheet is lit from inside, so it makes no difference here.
  ColocaRotulo(2, 3, 2.5, 1);
  Salida *cerca = AnnadeSalida(2, 9);                      // 6 m
  Salida *enSitio = AnnadeSalida(2, 3);                    // 0 m
  // 8 m across and 6 m up make exactly 10 m, so this exit shows that the limit itself still counts
  // as covered.
  Salida *diez = AnnadeSalida(10, 9);                      // exactly 10 m, above the wall's end
  Salida *lejos = AnnadeSalida(12.5, 9.5);                 // 12.35 m, in sight over the wall
  Salida *oculta = AnnadeSalida(12, 3, SALIDA_EMERGENCIA); // 10 m, behind the wall
  EXPECT_TRUE(Gestor().EsSalidaCubierta(cerca, true));
  EXPECT_TRUE(Gestor().EsSalidaCubierta(enSitio, true));
  EXPECT_TRUE(Gestor().EsSalidaCubierta(diez, true));
  EXPECT_FALSE(Gestor().EsSalidaCubierta(lejos, true));
  EXPECT_FALSE(Gestor().EsSalidaCubierta(oculta, true));
  EXPECT_FALSE(Gestor().EsSalidaCubierta(nullptr, true));
  // The three are cerca, enSitio and diez. Exits are counted by type, so the hidden emergency exit
  // appears in its own count, with 0.
  EXPECT_EQ(Gestor().CuentaSalidasCubiertas(SALIDA_HABITUAL, true), 3);
  EXPECT_EQ(Gestor().CuentaSalidasCubiertas(SALIDA_EMERGENCIA, true), 0);
  EXPECT_EQ(Gestor().CuentaSalidasCubiertas(SALIDA_NO_ES_SALIDA, true), 0);
  EXPECT_EQ(Gestor().CuentaTodasSalidasCubiertas(false), 3);
  // Three of five exits are covered, and one left out is enough for the plan to fail.
  EXPECT_EQ(Gestor().CompruebaSalidasCubiertas(Plan()), VEREDICTO_NO_CUMPLE);

  ObjetivoSen()->distanciaSalidaRotulo = 9.99;
  EXPECT_FALSE(Gestor().EsSalidaCubierta(diez, true));
  ObjetivoSen()->distanciaSalidaRotulo = 1000.0;
  EXPECT_FALSE(Gestor().EsSalidaCubierta(oculta, true)) << "behind a wall at any distance";
  EXPECT_TRUE(Gestor().EsSalidaCubierta(lejos, true));
  ObjetivoSen()->distanciaSalidaRotulo = 0.0;
  EXPECT_TRUE(Gestor().EsSalidaCubierta(enSitio, true)) << "a limit of 0 still covers an exit at 0";
  EXPECT_FALSE(Gestor().EsSalidaCubierta(cerca, true));
  // A negative limit switches the requirement off: no exit counts as covered, even at 0 m, and the
  // verdict is that the check does not apply instead of a failure.
  ObjetivoSen()->distanciaSalidaRotulo = -1.0;
  EXPECT_FALSE(Gestor().EsSalidaCubierta(enSitio, true));
  EXPECT_EQ(Gestor().CuentaTodasSalidasCubiertas(true), 0);
  EXPECT_EQ(Gestor().CompruebaSalidasCubiertas(Plan()), VEREDICTO_NO_APLICA);

  // A second sign on the right sees the hidden exit; every exit is then covered.
  ObjetivoSen()->distanciaSalidaRotulo = 10.0;
  // This sign is 6.5 m from the hidden exit and 0.5 m from the far one, both on its side of the
  // wall. The first sign still covers the other three.
  ColocaRotulo(12, 9.5, 2.5, 1);
  EXPECT_TRUE(Gestor().EsSalidaCubierta(oculta, true));
  EXPECT_TRUE(Gestor().EsSalidaCubierta(lejos, true));
  EXPECT_EQ(Gestor().CompruebaSalidasCubiertas(Plan()), VEREDICTO_CUMPLE);
}

TEST_F(Comprobaciones, LuzEnRotulosExternos) {
  ObjetivoSen()->iluminanciaRotuloExterno = 5.0;
  // The exit is 4 m away and in sight, so whatever changes in its coverage during this test comes
  // from the light on the sign.
  ProductoColocado *externo = ColocaRotulo(5, 5, 2.5, 2);
  Salida *s = AnnadeSalida(5, 1);
  // Only its own luminaire: no light on its face.
  EXPECT_FALSE(Gestor().EsSalidaCubierta(s, true));
  EXPECT_TRUE(Gestor().EsSalidaCubierta(s, false));
  EXPECT_EQ(Gestor().CompruebaSalidasCubiertas(Plan()), VEREDICTO_CUMPLE) << "verdicts ignore the light";
  EXPECT_EQ(Gestor().CompruebaLuxRotulos(Plan()), VEREDICTO_NO_CUMPLE);
  double minimo = 0, maximo = 0;
  // The call succeeds with 0 lux, since a dark sign is still a measured one. Having no sign of
  // that category to measure is another case, with result -2 and both values at -1.
  EXPECT_EQ(Gestor().CalculaLuxMinimoRotulos(Plan(), "EVAC", &minimo, &maximo), 0);
  EXPECT_EQ(minimo, 0.0);
  EXPECT_EQ(maximo, 0.0);
  EXPECT_EQ(Gestor().CalculaLuxMinimoRotulos(Plan(), "FIRE", &minimo, &maximo), -2);
  EXPECT_EQ(minimo, -1.0);
  EXPECT_EQ(maximo, -1.0);
  EXPECT_EQ(Gestor().CalculaLuxMinimoRotulos(nullptr, "FIRE", &minimo, &maximo), -1);

  // An internally lit sign needs no light.
  externo->tablaRotulos->caras[0].codigoRotulo = 1;
  EXPECT_TRUE(Gestor().EsSalidaCubierta(s, true));
  // With its sheet changed to an internally lit one, the plan has no sign left that needs outside
  // light, so there is nothing to judge.
  EXPECT_EQ(Gestor().CompruebaLuxRotulos(Plan()), VEREDICTO_NO_APLICA);
  externo->tablaRotulos->caras[0].codigoRotulo = 2;

  // A strong luminaire in front of the face lights it.
  Referencia("FUERTE", "ISOTROPA.NRL", 1000.0);
  // It stands at y = 4, on the side the face looks to, since the sign is at y = 5 with its normal
  // towards -y. Behind the face it would not light it.
  Coloca("FUERTE", 5, 4, 2.5);
  const double e = CalculaIluminanciaRotulo(&externo->tablaRotulos->caras[0], externo);
  // Makes sure that the arrangement really reaches the 5 lux asked for; otherwise the checks below
  // would fail for a reason that has nothing to do with the manager.
  ASSERT_GE(e, 5.0);
  EXPECT_TRUE(Gestor().EsSalidaCubierta(s, true));
  EXPECT_EQ(Gestor().CompruebaLuxRotulos(Plan()), VEREDICTO_CUMPLE);
  // The category is matched without regard to case. With a single external sign the minimum and
  // the maximum are the same value.
  EXPECT_EQ(Gestor().CalculaLuxMinimoRotulos(Plan(), "evac", &minimo, &maximo), 0);
  EXPECT_DOUBLE_EQ(minimo, e);
  EXPECT_DOUBLE_EQ(maximo, e);
  // As with the distances, a negative target means that the objective does not ask for this, even
  // though the sign is lit.
  ObjetivoSen()->iluminanciaRotuloExterno = -1.0;
  EXPECT_EQ(Gestor().CompruebaLuxRotulos(Plan()), VEREDICTO_NO_APLICA);
}

TEST_F(Comprobaciones, PuntosCubiertosPorRotulosFire) {
  AnnadePunto(2, 8);
  AnnadePunto(15, 3, PUNTO_EXTINTOR); // behind the wall
  // With points but no signs the requirement applies and fails; it is not skipped for lack of
  // signs.
  EXPECT_EQ(Gestor().CompruebaPuntosCubiertos(Plan()), VEREDICTO_NO_CUMPLE);
  ColocaRotulo(2, 3, 2.5, 1); // EVAC covers no point object
  EXPECT_EQ(Gestor().CuentaPuntosCubiertos(true), 0);
  // The FIRE sign is sqrt(1 + 25) = 5.1 m from the first point. The second is 12 m away and behind
  // the wall, so one of two is covered and the verdict does not change yet.
  ColocaRotulo(3, 3, 2.5, 3);
  EXPECT_EQ(Gestor().CuentaPuntosCubiertos(true), 1);
  EXPECT_EQ(Gestor().CompruebaPuntosCubiertos(Plan()), VEREDICTO_NO_CUMPLE);
  ColocaRotulo(15, 8, 2.5, 3, 4); // a FIRE sign on face 4 on the right side
  EXPECT_EQ(Gestor().CuentaPuntosCubiertos(true), 2);
  EXPECT_EQ(Gestor().CompruebaPuntosCubiertos(Plan()), VEREDICTO_CUMPLE);
  ObjetivoSen()->distanciaPuntoSeguridadRotulo = 0.0;
  EXPECT_EQ(Gestor().CuentaPuntosCubiertos(true), 0) << "a limit of 0 covers no point object";
  ObjetivoSen()->distanciaPuntoSeguridadRotulo = -1.0;
  EXPECT_EQ(Gestor().CompruebaPuntosCubiertos(Plan()), VEREDICTO_NO_APLICA);
  LiberaObjetivoSennalizacion(Plan()->objetivoSennalizacion);
  // Without an objective the counts are 0 and the verdicts do not apply, so callers need not check
  // for one first.
  Plan()->objetivoSennalizacion = nullptr;
  EXPECT_EQ(Gestor().CuentaPuntosCubiertos(true), 0);
  EXPECT_EQ(Gestor().CompruebaPuntosCubiertos(Plan()), VEREDICTO_NO_APLICA);
  EXPECT_EQ(Gestor().CompruebaAlturasRotulos(Plan()), VEREDICTO_NO_APLICA);
}

TEST_F(Comprobaciones, AlturasYDistanciaAlTecho) {
  double minima = 0, maxima = 0;
  // A plan without signs is no error here: the result is 0 and both heights stay at -1, so the
  // caller has to look at the values and not just at the result.
  EXPECT_EQ(Gestor().CalculaAlturasRotulos(Plan(), "EVAC", &minima, &maxima), 0);
  EXPECT_EQ(minima, -1.0);
  EXPECT_EQ(maxima, -1.0);
  EXPECT_EQ(Gestor().CompruebaAlturasRotulos(Plan()), VEREDICTO_NO_APLICA);
  Coloca("ISO", 1, 1, 2.9); // no sign: never counted
  ColocaRotulo(2, 3, 2.2, 1);
  ProductoColocado *doble = ColocaRotulo(4, 3, 2.6, 1);
  doble->tablaRotulos->caras[1].codigoRotulo = 1; // two EVAC faces: one height
  // A FIRE sign lower than the EVAC ones. It stays out of the EVAC heights, 2.2 to 2.6, but it
  // lowers the minimum for the verdicts, which look at the signs of the whole plan.
  ColocaRotulo(6, 3, 1.8, 3);
  EXPECT_EQ(Gestor().CalculaAlturasRotulos(Plan(), "evac", &minima, &maxima), 0);
  EXPECT_DOUBLE_EQ(minima, 2.2);
  EXPECT_DOUBLE_EQ(maxima, 2.6);
  EXPECT_EQ(Gestor().CalculaAlturasRotulos(Plan(), "INFOR", &minima, &maxima), 0);
  EXPECT_EQ(minima, -1.0);
  EXPECT_EQ(Gestor().CalculaAlturasRotulos(nullptr, "EVAC", &minima, &maxima), -1);
  EXPECT_EQ(maxima, -1.0);
  // A null category does not mean all categories; it is refused like a null plan.
  EXPECT_EQ(Gestor().CalculaAlturasRotulos(Plan(), nullptr, &minima, &maxima), -1);

  double techo = 0;
  EXPECT_EQ(Gestor().CalculaDistanciaTechoRotulos(Plan(), "EVAC", &techo), 0);
  // The clearance is taken from the highest sign, 3.0 - 2.6. The comparison allows a tolerance
  // because that difference is not exactly 0.4 in binary.
  EXPECT_NEAR(techo, 0.4, 1e-12);
  EXPECT_EQ(Gestor().CalculaDistanciaTechoRotulos(Plan(), "INFOR", &techo), 0);
  EXPECT_EQ(techo, -1.0);
  EXPECT_EQ(Gestor().CalculaDistanciaTechoRotulos(nullptr, "EVAC", &techo), -1);
  double entre = 0;
  EXPECT_EQ(Gestor().CalculaDistanciaEntreRotulos(Plan(), "EVAC", &entre), 0);
  EXPECT_EQ(entre, -1.0);
  EXPECT_EQ(Gestor().CalculaDistanciaEntreRotulos(Plan(), nullptr, &entre), -1);

  // A limit of -1 switches off just its own check. The signs span 1.8 to 2.6 m with 0.4 m of
  // clearance, so 1.9 as minimum, 2.5 as maximum and 0.41 as clearance each fail. Limits equal to
  // the measured values pass, which for 0.4 needs some tolerance, as 3.0 - 2.6 comes out slightly
  // below it.
  const struct {
    double minima, maxima, holgura;
    int32_t alturas, techo;
  } casos[] = {
      {-1, -1, -1, VEREDICTO_NO_APLICA, VEREDICTO_NO_APLICA},
      {1.8, 2.6, 0.4, VEREDICTO_CUMPLE, VEREDICTO_CUMPLE},
      {1.9, -1, 0.41, VEREDICTO_NO_CUMPLE, VEREDICTO_NO_CUMPLE},
      {-1, 2.5, 0.0, VEREDICTO_NO_CUMPLE, VEREDICTO_CUMPLE},
      {-1, 2.6, 0.4 - 1e-6, VEREDICTO_CUMPLE, VEREDICTO_CUMPLE},
  };
  for (const auto &c : casos) {
    ObjetivoSen()->alturaMinimaRotulo = c.minima;
    ObjetivoSen()->alturaMaximaRotulo = c.maxima;
    ObjetivoSen()->distanciaTecho = c.holgura;
    EXPECT_EQ(Gestor().CompruebaAlturasRotulos(Plan()), c.alturas) << c.minima << " " << c.maxima;
    EXPECT_EQ(Gestor().CompruebaDistanciaTechoRotulos(Plan()), c.techo) << c.holgura;
  }
}

TEST_F(Comprobaciones, DistanciasDeSalidasYPuntosASusRotulos) {
  double d = 0;
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(nullptr, &d), -1);
  // The results separate the reasons for having no distance: -2 without exits, -3 without an EVAC
  // sign, -4 when no exit sees one. In these cases the distance is -1.
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), -2);
  EXPECT_EQ(d, -1.0);
  AnnadeSalida(2, 9);
  AnnadeSalida(15, 2);
  ColocaRotulo(6, 3, 2.5, 3); // FIRE only
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), -3) << "no EVAC sign";
  EXPECT_EQ(d, -1.0);
  ColocaRotulo(30, 30, 2.5, 1); // outside the room: no exit sees it
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), -4);
  EXPECT_EQ(d, -1.0);
  ColocaRotulo(2, 3, 2.5, 1); // sees (2, 9) at 6 m; (15, 2) is behind the wall
  // The exit that sees no sign is left out and does not turn the result into an error, so a 0 here
  // does not mean that each exit has a sign in sight.
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), 0);
  EXPECT_DOUBLE_EQ(d, 6.0);
  ColocaRotulo(15, 9, 2.5, 2); // 7 m from (15, 2), seen; nearer signs win per exit
  // The result is the worst case: the nearest visible sign is taken for each exit, 6 m and 7 m,
  // and the larger one is returned. The new sign needs outside light, which is not checked here.
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), 0);
  EXPECT_DOUBLE_EQ(d, 7.0);
  ObjetivoSen()->distanciaSalidaRotulo = 1.0; // no limit of the objective applies here
  EXPECT_EQ(Gestor().CalculaDistanciaSalidasRotulos(Plan(), &d), 0);
  EXPECT_DOUBLE_EQ(d, 7.0);

  EXPECT_EQ(Gestor().CalculaDistanciaPuntosRotulos(Plan(), &d), -2);
  // The point is measured to the FIRE sign placed earlier at (6, 3), which gives 8 - 3 = 5 m.
  // Before it was added, the plan had no points and the result was -2.
  AnnadePunto(6, 8);
  EXPECT_EQ(Gestor().CalculaDistanciaPuntosRotulos(Plan(), &d), 0);
  EXPECT_DOUBLE_EQ(d, 5.0);
}

} // namespace
