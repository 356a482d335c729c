/*
 * Checks the main window's logic through free functions called with plain values, so no window is
 * created and no state passes from one test to the next. Most tests walk a table of inputs and
 * expected results, and stream the input into the failure message so that a failing row can be
 * identified.
 */
#include "shell/logica_principal.h"

#include "core/idioma.h"

#include <gtest/gtest.h>

TEST(LogicaPrincipal, TituloConLaVersion) { EXPECT_EQ(TituloVentanaPrincipal(), "Orbel v8.04"); }

TEST(LogicaPrincipal, ElementosDelMenuDeIdiomas) {
  // The row of null pointers ends the table: no count is passed, yet three elements come back. The
  // fifth field drives availability, so EN with 0 is listed but not available.
  const Idioma tabla[] = {
      {"ES", "Español", "orbel_es.lng", "orbel_es.hlp", 1, nullptr},
      {"EN", "English", "orbel_en.lng", "orbel_en.hlp", 0, nullptr},
      {"FR", "Français", "orbel_fr.lng", "orbel_fr.hlp", 1, nullptr},
      {nullptr, nullptr, nullptr, nullptr, 0, nullptr},
  };
  // The second argument is the index of the row to check, so 2 marks only "Français".
  const auto elementos = ElementosMenuIdiomas(tabla, 2);
  ASSERT_EQ(elementos.size(), 3u);
  EXPECT_EQ(elementos[0].nombre, "idioma0");
  EXPECT_EQ(elementos[2].nombre, "idioma2");
  EXPECT_EQ(elementos[2].texto, "Français");
  EXPECT_EQ((std::vector<bool>{elementos[0].marcado, elementos[1].marcado, elementos[2].marcado}),
            (std::vector<bool>{false, false, true}));
  EXPECT_EQ((std::vector<bool>{elementos[0].disponible, elementos[1].disponible, elementos[2].disponible}),
            (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(ElementosMenuIdiomas(nullptr, 0).empty());
  // Before a language is chosen no row is checked.
  for (const auto &e : ElementosMenuIdiomas(tabla, -1)) EXPECT_FALSE(e.marcado) << e.nombre;
}

TEST(LogicaPrincipal, FilaDelNombreDeUnElemento) {
  struct Caso {
    const char *nombre;
    // An empty optional means no row could be read, which keeps it distinct from -1, a value that
    // "idioma-1" really yields. The prefix is case-sensitive, text after the digits is ignored
    // ("idioma4x" gives 4), and an eight-digit number is rejected.
    std::optional<int> fila;
  } casos[] = {
      {"idioma0", 0},  {"idioma22", 22},   {"idioma4x", 4}, {"idioma-1", -1}, {"idioma", {}},
      {"idiomax", {}}, {"mnuIdiomas", {}}, {"", {}},        {"Idioma3", {}},  {"idioma99999999", {}},
  };
  for (const Caso &c : casos) EXPECT_EQ(LeeFilaMenuIdioma(c.nombre), c.fila) << c.nombre;
}

TEST(LogicaPrincipal, IdiomaDelTutorial) {
  struct Caso {
    const char *idioma, *codigo;
  } casos[] = {{"ES", "ES"}, {"es", "ES"}, {"EN", "EN"}, {"FR", "FR"}, {"fr", "FR"}, {"IT", "IT"},
               {"PT", "ES"}, {"pt", "ES"}, {"DE", "EN"}, {"EU", "EN"}, {"", "EN"},   {"ESP", "EN"}};
  for (const Caso &c : casos) {
    EXPECT_EQ(CodigoIdiomaTutorial(c.idioma), c.codigo) << c.idioma;
    // The address carries the mapped code, not the language asked for: "PT" ends in idioma=ES.
    EXPECT_EQ(DireccionTutorial(c.idioma),
              std::string(kServidorRedireccion) +
                  "/comun/programas/redireccion.asp?zona=ORBELTUTORIAL&idioma=" + c.codigo)
        << c.idioma;
  }
}

TEST(LogicaPrincipal, PanelDeBusquedaAbiertoDesdeSuAnchoMaximo) {
  EXPECT_FALSE(EsPanelBusquedaAbierto(kAnchoMinimoBusqueda));
  EXPECT_FALSE(EsPanelBusquedaAbierto(kAnchoMaximoBusqueda - 1));
  EXPECT_TRUE(EsPanelBusquedaAbierto(kAnchoMaximoBusqueda));
  EXPECT_TRUE(EsPanelBusquedaAbierto(kAnchoMaximoBusqueda + 40));
}

TEST(LogicaPrincipal, OpcionesYFormatoDelPresupuesto) {
  const OpcionesFormatoPresupuesto sin = PreparaOpcionesPresupuesto(false);
  EXPECT_FALSE(sin.fiebdcActivo);
  EXPECT_FALSE(sin.textoActivo);
  EXPECT_EQ(sin.marcado, kFormatoRTF);
  const OpcionesFormatoPresupuesto con = PreparaOpcionesPresupuesto(true);
  EXPECT_TRUE(con.fiebdcActivo);
  EXPECT_TRUE(con.textoActivo);
  EXPECT_EQ(con.marcado, kFormatoFIEBDC);

  struct Caso {
    bool fiebdc, fiebdcTexto, texto;
    int8_t formato;
  } casos[] = {
      {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 1}, {false, false, false, 2}};
  for (const Caso &c : casos)
    EXPECT_EQ(FormatoPresupuestoElegido(c.fiebdc, c.fiebdcTexto, c.texto), c.formato)
        << c.fiebdc << c.fiebdcTexto << c.texto;
}
