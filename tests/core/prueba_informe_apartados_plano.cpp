/*
 * Checks which sections a plan's report lists, and under what numbers, for given report options
 * and plan content. Each case describes the content in a Contenido, Prepara turns it into state on
 * the current project, plan and database, and ConstruyeApartados builds the list that Titulos
 * turns back into string numbers. Options, project, plan and the TRAMOSPRODUCTOS1 rows are shared
 * program-wide, so the table test resets them before each case. They must all be in place before
 * the list is built.
 */
#include "core/informe_apartados_plano.h"

#include "core/medidas_recinto.h"
#include "core/objetivo_sennalizacion.h"
#include "core/opciones_informe.h"
#include "core/punto_seguridad.h"
#include "core/tabla_cadenas.h"
#include "database/configuracion_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "productos_prueba.h"

#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a plan holds for the section list.
struct Contenido {
  // Cases fill this struct by position, so the order of the fields matters: {false, false, true}
  // sets only tramo, and omitted fields keep the defaults given here. Inserting or moving a field
  // silently changes the meaning of the cases.
  bool luminaria = false; // a placed product of type 0
  bool baliza = false;    // a placed marker light (type 4)
  bool tramo = false;     // a marker-light run in the project database
  bool recorrido = false;
  bool punto = false;
  bool sennalizacion = true;        // the project's signage switch (with a catalogue that uses it)
  bool objetivo = true;             // the plan's signage objective
  const char *rotuloEvac = nullptr; // lighting kind of an "EVAC" sign on the luminaire, if any
  const char *rotuloFire = nullptr;
};

class ApartadosPlano : public ProductosPrueba {
protected:
  void SetUp() override {
    ProductosPrueba::SetUp();
    // A fatal failure inside a helper only returns from that helper; the wrapper makes SetUp stop
    // too, so nothing goes on without the project database.
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    RestableceOpcionesInforme();
    // These four records are the sign kinds the cases can ask for: EVAC with INT or EXT, FIRE with
    // FOT or INT. A case naming another pair needs its record added here, or CodigoRotulo fails.
    AnnadeFicha(1, "SALIDA", "EVAC", "INT");
    AnnadeFicha(2, "SALIDA EXT", "EVAC", "EXT");
    AnnadeFicha(3, "EXTINTOR", "FIRE", "FOT");
    AnnadeFicha(4, "EXTINTOR INT", "FIRE", "INT");
  }

  // The built-in options with the given words changed; made the program-wide record.
  static void Opciones(const std::vector<std::pair<int, int>> &cambios) {
    // Starting from the defaults each time keeps one case's changes from reaching the next.
    OpcionesInforme o = OpcionesInformePorDefecto();
    for (auto [palabra, valor] : cambios) o.opcion[palabra] = valor;
    (void)GuardaOpcionesInforme(o); // the record is taken even when the file is not written
  }

  // Looks the code up by scope and lighting kind instead of assuming the codes given in SetUp.
  // With no match it records a non-fatal failure and returns -1, so the test goes on but is
  // reported as failed.
  int32_t CodigoRotulo(const char *ambito, const char *iluminacion) {
    for (const FichaRotulo *f : Elementos<const FichaRotulo>(ObtenListaFichasRotulo()))
      if (*f->Ambito == ambito && *f->TipoIluminacion == iluminacion) return f->CodRotulo;
    ADD_FAILURE() << ambito << " " << iluminacion;
    return -1;
  }

  // Builds the described state on the current plan and project and returns that plan. The signage
  // switch and catalogue are replaced, the old ones being released first, but plan content is only
  // added: a false field removes nothing left by an earlier call.
  Plano *Prepara(const Contenido &c) {
    Plano *p = ObtenPlanoActual();
    Proyecto *proyecto = ObtenProyecto();
    delete proyecto->sennalizacion;
    // The cast is required: the conditional yields an int, and narrowing it inside braces would
    // not compile.
    proyecto->sennalizacion = new IndicadorSennalizacion{4, static_cast<uint16_t>(c.sennalizacion ? 1 : 0)};
    LiberaInfoCatalogo(proyecto->catalogo);
    proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    if (c.objetivo) p->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    if (c.luminaria) {
      ProductoColocado *l = Coloca("LUZ");
      int cara = 0;
      // Signs take consecutive faces from 0, and cara advances only for a sign that is present.
      // With only rotuloFire set, the FIRE sign goes on face 0. Without a luminaire both sign
      // fields are ignored.
      for (auto [ambito, iluminacion] : {std::pair{"EVAC", c.rotuloEvac}, std::pair{"FIRE", c.rotuloFire}}) {
        if (!iluminacion) continue;
        if (!l->tablaRotulos) l->tablaRotulos = CreaTablaCarasRotulo();
        l->tablaRotulos->caras[cara++].codigoRotulo = CodigoRotulo(ambito, iluminacion);
      }
    }
    if (c.baliza) Coloca("BALIZA")->tipo = 4;
    // The run exists only as a database row tied to the plan by its identifier; nothing is placed
    // on the plan. That is how a case can have runs without any placed product.
    if (c.tramo)
      (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta( // one row
          "INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef, TDpOrbel, Unidades) "
          "VALUES ('T1', ?, 'KB', 'BALIZA', 4, 3)",
          {std::string(p->identificador)});
    if (c.recorrido) {
      if (!p->recintos) p->recintos = CreaListaRecintos();
      ListaAnnade(p->recintos, CreaRecinto(RECINTO_RECORRIDO));
    }
    if (c.punto) {
      if (!p->puntosSeguridad) p->puntosSeguridad = CreaListaPuntosSeguridad();
      const double normal[3] = {0, 0, 1};
      ListaAnnade(p->puntosSeguridad, CreaPuntoSeguridad(0, 1.0, 1.0, 1.5, normal));
    }
    return p;
  }

  // The string numbers of the list's titles, in order; and each number checked to be its
  // position.
  static std::vector<int> Titulos(const InformeApartadosPlano &a) {
    std::vector<int> r;
    for (const InformeApartadosPlano::Apartado &ap : a.Apartados()) {
      // A title matching none of the known strings stays -1, so an unexpected section shows up in
      // the comparison instead of being dropped.
      int id = -1;
      for (int n = APARTADO_PLANO_SITUACION; n <= APARTADO_LISTA_PRODUCTOS; ++n)
        if (ap.titulo == TextoCadena(n)) id = n;
      r.push_back(id);
      // The size is taken after the push, so numbering is expected to start at 1 and have no gaps.
      EXPECT_EQ(ap.numero, static_cast<int32_t>(r.size())) << ap.titulo;
    }
    return r;
  }
};

struct Caso {
  const char *nombre;
  Contenido contenido;
  std::vector<std::pair<int, int>> opciones;
  std::vector<int> esperado;
};

TEST_F(ApartadosPlano, SeccionesSegunOpcionesYContenido) {
  // Everything present, with an interior EVAC sign and a photoluminescent-coded FOT FIRE sign;
  // most cases then switch off options one by one to see which sections go.
  const Contenido lleno{true, true, true, true, true, true, true, "INT", "FOT"};
  const Caso casos[] = {
      {"todo con opciones de fábrica", lleno, {}, {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1723}},
      {"solo tramos: situación y balizamiento, sin luminarias", {false, false, true}, {}, {1714, 1716, 1723}},
      {"baliza colocada sin tramos", {false, true}, {}, {1714, 1715, 1716, 1717, 1723}},
      {"luminaria sin baliza", {true}, {}, {1714, 1715, 1717, 1723}},
      {"plano vacío", {}, {}, {1723}},
      {"sin DISEÑO DE ALUMBRADO", lleno, {{17, 0}}, {1717, 1718, 1719, 1720, 1721}},
      {"sin Situación de Productos", lleno, {{8, 0}}, {1717, 1718, 1719, 1720, 1721, 1723}},
      {"sin Listado de Productos", lleno, {{7, 0}}, {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721}},
      {"sin RESULTADOS no hay resultados ni señalización", lleno, {{24, 0}}, {1714, 1715, 1716, 1723}},
      {"sin ALUMBRADO ANTIPÁNICO aunque Tramas e Isolux",
       lleno,
       {{18, 0}, {3, 1}, {4, 1}},
       {1714, 1715, 1716, 1718, 1719, 1720, 1721, 1723}},
      {"antipánico solo con el volumétrico",
       lleno,
       {{3, 0}, {4, 0}, {15, 1}},
       {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1723}},
      {"antipánico sin ninguna de sus páginas",
       lleno,
       {{3, 0}, {4, 0}, {15, 0}},
       {1714, 1715, 1716, 1718, 1719, 1720, 1721, 1723}},
      {"sin ALUMBRADO DE EVACUACIÓN", lleno, {{19, 0}}, {1714, 1715, 1716, 1717, 1720, 1721, 1723}},
      {"sin Recorridos", lleno, {{5, 0}}, {1714, 1715, 1716, 1717, 1719, 1720, 1721, 1723}},
      {"sin Puntos de Seguridad", lleno, {{16, 0}}, {1714, 1715, 1716, 1717, 1718, 1720, 1721, 1723}},
      {"señalización apagada en el proyecto",
       {true, true, true, true, true, false, true, "INT", "FOT"},
       {},
       {1714, 1715, 1716, 1717, 1718, 1719, 1723}},
      {"plano sin objetivo de señalización",
       {true, true, true, true, true, true, false, "INT", "FOT"},
       {},
       {1714, 1715, 1716, 1717, 1718, 1719, 1723}},
      {"categoría sin ninguna de sus tres páginas",
       lleno,
       {{26, 0}, {27, 0}, {28, 0}},
       {1714, 1715, 1716, 1717, 1718, 1719, 1721, 1723}},
      {"categoría apagada", lleno, {{29, 0}}, {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1723}},
      {"solo iluminación externa con rótulo interior: fuera",
       lleno,
       {{26, 0}, {27, 0}},
       {1714, 1715, 1716, 1717, 1718, 1719, 1721, 1723}},
      {"solo iluminación externa con rótulo EXT: dentro",
       {true, true, true, true, true, true, true, "EXT", "INT"},
       {{26, 0}, {27, 0}, {30, 0}, {31, 0}},
       {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1723}},
      {"solo iluminación externa con rótulo FOT: dentro",
       lleno,
       {{30, 0}, {31, 0}},
       {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1723}},
      {"INFORMACIÓN sin rótulos de su categoría",
       lleno,
       {},
       {1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1723}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1"); // rows removed
    // Must precede ConstruyeApartados, since the options decide the sections while the list is
    // being built.
    Opciones(c.opciones);
    InformeApartadosPlano a;
    a.ConstruyeApartados(Prepara(c.contenido));
    EXPECT_EQ(Titulos(a), c.esperado);
  }
}

TEST_F(ApartadosPlano, ReconstruirDaLaMismaNumeracionYBuscaSinMayusculas) {
  // A luminaire, a run and a route, but no safety point and no signs, hence no 1719, 1720 or 1721
  // below.
  Plano *p = Prepara({true, false, true, true});
  InformeApartadosPlano a;
  a.ConstruyeApartados(p);
  const std::vector<int> primera = Titulos(a);
  a.ConstruyeApartados(p);
  EXPECT_EQ(Titulos(a), primera);
  ASSERT_EQ(primera, (std::vector<int>{1714, 1715, 1716, 1717, 1718, 1723}));

  std::string minusculas = TextoCadena(APARTADO_RECORRIDOS);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented bytes can be where char is signed.
  for (char &ch : minusculas) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The route title is fifth in the list checked above: 1714, 1715, 1716, 1717, 1718.
  EXPECT_EQ(a.BuscaNumero(minusculas.c_str()), 5);
  EXPECT_EQ(a.BuscaNumero(TextoCadena(APARTADO_PUNTOS_SEGURIDAD)), -1); // not listed: no number
  EXPECT_EQ(a.BuscaNumero(nullptr), -1);

  // A null plan must also discard the sections of the previous build, not just add none.
  a.ConstruyeApartados(nullptr);
  EXPECT_EQ(a.ObtenNumApartados(), 0);
  a.AnnadeApartado("Uno");
  a.Vacia();
  EXPECT_EQ(a.BuscaNumero("Uno"), -1);
}

TEST_F(ApartadosPlano, TramosIlegiblesNoCuentan) {
  Plano *p = Prepara({false, false, true});
  // Destroyed only after Prepara, which needs the module to insert the run. The run was the plan's
  // sole content, so when it can't be read the result is the same as for an empty plan: just 1723.
  DestruyeModuloDatos();
  InformeApartadosPlano a;
  a.ConstruyeApartados(p);
  EXPECT_EQ(Titulos(a), std::vector<int>{1723});
}

} // namespace
