// The catalogue selector above the products grid: what it lists (the installed new-style
// catalogues, last installed first, the working one marked when it is not available) and what a
// choice in it does (the question, the plan saved, the request sent to the chosen catalogue, the
// two error messages).

#include "lista_productos_prueba.h"

#include "comun/cajas_mostradas_prueba.h"
#include "comun/carpetas_programa_prueba.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"
#include "products_ui/frame_prod_presel.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SelectorCatalogos : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    PreparaProyectoSinBaseIntercambio();
    InsertaProductosPrueba("('LUZ', 'K1', 0, 3)");
    Ejecuta("UPDATE PRODUCTOS SET CATALOGO = 'EUR_710'");
    // The working catalogue as the user INI describes it, whether it is installed or not.
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "DESCRIPCION", "Catálogo de prueba"));
    EnlazaCatalogoPrueba("EUR_710");
    PonCatalogoDisponible(1);
  }

  static std::vector<std::string> Elementos(const QComboBox *cb) {
    std::vector<std::string> v;
    for (int i = 0; i < cb->count(); ++i) v.push_back(cb->itemText(i).toStdString());
    return v;
  }
  // The user picks the item of the open drop-down list.
  static void Elige(TFrameProdPresel &f, int i) {
    f.cbCatalogos->setCurrentIndex(i);
    Q_EMIT f.cbCatalogos->activated(i);
  }
  // Every box is answered with `respuesta` and recorded.
  static void Responde(int respuesta) {
    LimpiaCajasMostradas();
    PonGanchoCajaMensaje([respuesta](const CajaMensajeMostrada &) { return respuesta; });
  }
};

TEST_F(SelectorCatalogos, ListaInvertidaConElDeTrabajoNoDisponible) {
  const std::string noDisponible = std::string("Catálogo de prueba (") + TextoCadena(352) + ")";
  struct Caso {
    const char *nombre;
    std::vector<std::pair<std::string, std::string>> instalados;
    std::vector<std::string> elementos;
    int elegido;
    bool disponible;
  } casos[] = {
      {"the working catalogue installed",
       {{"EUR_720", "Catálogo Veinte"}, {"ESP_000", "Antiguo"}, {"EUR_710", ""}, {"EUR_730", "Catálogo Treinta"}},
       {"Catálogo Treinta", "Catálogo de prueba", "Catálogo Veinte"},
       1,
       true},
      {"the working catalogue not installed: appended, so first",
       {{"EUR_720", "Catálogo Veinte"}, {"EUR_730", ""}},
       {noDisponible, TextoCadena(342), "Catálogo Veinte"},
       0,
       false},
      {"only legacy catalogues installed", {{"ESP_000", "Antiguo"}, {"EUR_000", "Antiguo 2"}}, {noDisponible}, 0, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    InstalaCatalogosPrueba(c.instalados);
    // The working catalogue's own section keeps its description.
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "DESCRIPCION", "Catálogo de prueba"));
    PonCatalogoDisponible(1);
    TFrameProdPresel f(nullptr);
    f.RellenaGrid();
    EXPECT_EQ(EsCatalogoDisponible(), c.disponible);
    EXPECT_EQ(Elementos(f.cbCatalogos), c.elementos);
    EXPECT_EQ(f.cbCatalogos->currentIndex(), c.elegido);

    // Choosing the working catalogue's own item, available or not, does nothing.
    Responde(IDYES);
    Elige(f, c.elegido);
    EXPECT_TRUE(TextosCajasMostradas().empty());
  }
}

// The list is read again each time it drops down: a catalogue installed since shows up, and the
// working one, installed now, loses its mark.
TEST_F(SelectorCatalogos, AlDesplegarseVuelveALeerLosCatalogos) {
  InstalaCatalogosPrueba({{"EUR_720", "Catálogo Veinte"}});
  TFrameProdPresel f(nullptr);
  f.resize(900, 400);
  f.show();
  f.RellenaGrid();
  ASSERT_EQ(Elementos(f.cbCatalogos),
            (std::vector<std::string>{std::string("Catálogo de prueba (") + TextoCadena(352) + ")",
                                      "Catálogo Veinte"}));
  InstalaCatalogosPrueba({{"EUR_720", "Catálogo Veinte"}, {"EUR_710", ""}, {"EUR_730", "Catálogo Treinta"}});
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "DESCRIPCION", "Catálogo de prueba"));
  f.cbCatalogos->showPopup();
  EXPECT_EQ(Elementos(f.cbCatalogos),
            (std::vector<std::string>{"Catálogo Treinta", "Catálogo de prueba", "Catálogo Veinte"}));
  EXPECT_EQ(f.cbCatalogos->currentIndex(), 1);
  EXPECT_TRUE(EsCatalogoDisponible());
  f.cbCatalogos->hidePopup();
}

// The switch to another catalogue: refused, then accepted with the plan failing to save, then
// accepted and sent to the chosen catalogue's window, then sent to a catalogue whose program went
// away meanwhile.
TEST_F(SelectorCatalogos, CambioDelCatalogoDeTrabajo) {
  InstalaCatalogosPrueba({{"EUR_720", "Catálogo Veinte"}, {"EUR_710", ""}, {"EUR_730", "Catálogo Treinta"}});
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_710", "DESCRIPCION", "Catálogo de prueba"));
  ObtenPlanoActual()->cargado = 1;
  RegistraMensajesCatalogo();
  std::vector<uint32_t> recibidos;
  ExtremoBus veinte(TextoCadena(343), "EUR_720", [&recibidos](uint32_t n, const MensajeBus &) {
    recibidos.push_back(n);
    return int64_t{0};
  });
  ASSERT_TRUE(veinte.EstaRegistrado());

  TFrameProdPresel f(nullptr);
  f.RellenaGrid();
  ASSERT_EQ(Elementos(f.cbCatalogos),
            (std::vector<std::string>{"Catálogo Treinta", "Catálogo de prueba", "Catálogo Veinte"}));
  const std::string pregunta = "| " + std::string(TextoCadena(76));

  // Not confirmed: the selector goes back to the working catalogue; nothing is sent.
  Responde(IDNO);
  Elige(f, 2);
  ASSERT_EQ(TextosCajasMostradas().size(), 1u) << "the project uses a calculated luminaire: asked";
  EXPECT_NE(TextosCajasMostradas()[0].find(pregunta), std::string::npos) << TextosCajasMostradas()[0];
  EXPECT_EQ(f.cbCatalogos->currentIndex(), 1);
  EXPECT_EQ(f.cbCatalogos->count(), 3);
  EXPECT_TRUE(recibidos.empty());

  // Confirmed, but the plan cannot be saved: message 87, and the catalogue is not asked.
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  const auto copia = s.copiaBaseDatosDesdeDirTrabajo;
  s.copiaBaseDatosDesdeDirTrabajo = [] { return 1; };
  PonServiciosGestorProyectos(s);
  Responde(IDYES);
  Elige(f, 2);
  ASSERT_EQ(TextosCajasMostradas().size(), 2u);
  EXPECT_EQ(TextosCajasMostradas()[1], TextoCaja(87, 21));
  EXPECT_EQ(ObtenCajasMostradas()[1].tipo, uint32_t{MB_OK | MB_ICONEXCLAMATION});
  EXPECT_TRUE(recibidos.empty());

  // Confirmed and saved: the request to bring the project into the chosen catalogue (item 2 is the
  // first installed one) goes to its window.
  s.copiaBaseDatosDesdeDirTrabajo = copia;
  PonServiciosGestorProyectos(s);
  Responde(IDYES);
  Elige(f, 2);
  EXPECT_EQ(TextosCajasMostradas().size(), 1u);
  EXPECT_EQ(recibidos, (std::vector<uint32_t>{MensajesCatalogo[MC_ACTUALIZA_REFERENCIA]}));

  // The other catalogue, whose program was removed since the list was filled, cannot be opened.
  fs::remove(CarpetaPrueba() / "prog-EUR_730");
  Responde(IDYES);
  Elige(f, 0);
  ASSERT_EQ(TextosCajasMostradas().size(), 2u);
  EXPECT_EQ(TextosCajasMostradas()[1], TextoCaja(349, 21));
  EXPECT_EQ(std::count(recibidos.begin(), recibidos.end(), MensajesCatalogo[MC_ACTUALIZA_REFERENCIA]), 1);
}

} // namespace
