/*
 * Drives the DXF reader with drawings built in memory and checks what it reports. A drawing is a
 * list of (group code, value) pairs. Seccion and Une assemble it, Texto turns it into lines, and
 * Lee writes it to a file, runs Procesa once and hands back the result with the recording reader.
 * The tests then compare the recorded order of callbacks, the records and the final state: 0 for a
 * whole file, -1 for damage after a section was opened, -2 for no usable DXF, -3 for a file that
 * could not be opened. Two tests build their reader directly: one for the base class's trace, one
 * for entities it only names.
 */
#include "dxf/parser_dxf.h"

#include "comun/entorno_pruebas.h"
#include "lector_registro_dxf.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pares = std::vector<std::pair<std::string, std::string>>;

// DXF text from pairs; the code is written as given (so a test can pad or spoil it).
std::string Texto(const Pares &pares, const std::string &fin_linea = "\n") {
  std::string t;
  for (const auto &[codigo, valor] : pares) t += codigo + fin_linea + valor + fin_linea;
  return t;
}

// Adds three pairs around the body: the SECTION opening, its name under code 2, and the closing
// ENDSEC. An empty body is still a complete section. Count these three when working out a line
// number.
Pares Seccion(const std::string &nombre, const Pares &cuerpo) {
  Pares p = {{"0", "SECTION"}, {"2", nombre}};
  p.insert(p.end(), cuerpo.begin(), cuerpo.end());
  p.push_back({"0", "ENDSEC"});
  return p;
}

Pares Une(std::initializer_list<Pares> partes) {
  Pares r;
  for (const Pares &p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Kept out of Seccion and Dibujo's sections so that a test can leave it off: a text without this
// pair counts as cut short, even when its last section is closed.
const Pares kFin = {{"0", "EOF"}};

// A small drawing with one of each thing the reader takes.
Pares Dibujo() {
  // The LWPOLYLINE stands last on purpose of the tests below: it has no closing pair of its own,
  // so only the ENDSEC after it tells the reader that it is over. The negative values (colour -3,
  // YFin -4.25) check that signs survive. Changing a value or the order here also means changing
  // kEventosDibujo, the record checks and the expected trace.
  return Une({
      Seccion("HEADER", {{"9", "$ACADVER"},
                         {"1", "AC1009"},
                         {"9", "$EXTMIN"},
                         {"10", "1.5"},
                         {"20", "2.5"},
                         {"30", "0.0"},
                         {"9", "$DWGCODEPAGE"},
                         {"3", "ANSI_1252"}}),
      Seccion("TABLES",
              {{"0", "TABLE"},   {"2", "LTYPE"}, {"70", "1"},    {"0", "LTYPE"},      {"2", "CONTINUOUS"},
               {"0", "ENDTAB"},  {"0", "TABLE"}, {"2", "LAYER"}, {"70", "2"},         {"0", "LAYER"},
               {"2", "MUROS"},   {"70", "0"},    {"62", "7"},    {"6", "CONTINUOUS"}, {"0", "LAYER"},
               {"2", "PUERTAS"}, {"70", "4"},    {"62", "-3"},   {"6", "DASHED"},     {"0", "ENDTAB"}}),
      Seccion("BLOCKS", {{"0", "BLOCK"},
                         {"8", "0"},
                         {"2", "B"},
                         {"0", "LINE"},
                         {"8", "BLOQUE"},
                         {"10", "9"},
                         {"0", "CIRCLE"},
                         {"8", "BLOQUE"},
                         {"40", "1"},
                         {"0", "ENDBLK"}}),
      Seccion("ENTITIES",
              {{"0", "LINE"},   {"8", "MUROS"},      {"10", "1.0"},    {"20", "2.0"},     {"30", "0"},
               {"11", "3.5"},   {"21", "-4.25"},     {"31", "0"},      {"0", "TEXT"},     {"8", "MUROS"},
               {"1", "hola"},   {"0", "ARC"},        {"8", "MUROS"},   {"10", "5"},       {"20", "6"},
               {"40", "2"},     {"50", "0"},         {"51", "90"},     {"0", "CIRCLE"},   {"8", "PUERTAS"},
               {"10", "7"},     {"20", "8"},         {"40", "0.5"},    {"0", "POINT"},    {"8", "PUERTAS"},
               {"10", "1"},     {"20", "1"},         {"50", "45"},     {"0", "POLYLINE"}, {"8", "MUROS"},
               {"66", "1"},     {"70", "1"},         {"0", "VERTEX"},  {"8", "MUROS"},    {"10", "0"},
               {"20", "0"},     {"0", "VERTEX"},     {"8", "MUROS"},   {"10", "4"},       {"20", "0"},
               {"0", "VERTEX"}, {"8", "MUROS"},      {"10", "4"},      {"20", "3"},       {"0", "SEQEND"},
               {"8", "MUROS"},  {"0", "LWPOLYLINE"}, {"8", "PUERTAS"}, {"90", "2"},       {"70", "0"},
               {"10", "0"},     {"20", "1"},         {"10", "2"},      {"20", "3"}}),
      kFin,
  });
}

// What is missing matters as much as what is listed. The LTYPE table yields one "Omitida" event
// and no records, the LINE and CIRCLE inside the block give nothing between InicioBlocks and
// FinBlocks, and the TEXT between the line and the arc leaves no event. VERTEX and SEQEND show up
// only as parts of their polyline.
const std::vector<std::string> kEventosDibujo = {
    "InicioHeader",  "Variable $ACADVER", "Variable $EXTMIN", "Variable $DWGCODEPAGE",
    "FinHeader",     "InicioTables",      "Omitida LTYPE",    "InicioLayer 2",
    "Capa MUROS",    "Capa PUERTAS",      "FinLayer 2",       "FinTables",
    "InicioBlocks",  "FinBlocks",         "InicioEntities",   "Linea MUROS",
    "Arco MUROS",    "Circulo PUERTAS",   "Punto PUERTAS",    "InicioPolilinea",
    "Vertice MUROS", "Vertice MUROS",     "Vertice MUROS",    "FinPolilinea MUROS 3",
    "InicioLW",      "PuntoLW",           "PuntoLW",          "FinLW PUERTAS 2",
    "FinEntities",
};

// Result of one run. It owns the reader, so the recorded events and records stay available after
// Lee has returned.
struct Lectura {
  int procesa;
  int estado;
  std::unique_ptr<LectorRegistroDXF> lector;
};

Lectura Lee(const std::string &contenido) {
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "prueba.dxf", contenido);
  auto lector = std::make_unique<LectorRegistroDXF>(ruta);
  // Checked before Procesa because 0 also means success afterwards: a state of 0 says something
  // about the contents only once the file has been read.
  EXPECT_EQ(lector->ObtenEstado(), 0); // open and not yet read
  const int procesa = lector->Procesa();
  // Members in a braced list are initialised from left to right, so ObtenEstado runs before the
  // pointer is moved out. Putting lector first in Lectura would make that call go through an empty
  // pointer.
  return {procesa, lector->ObtenEstado(), std::move(lector)};
}

} // namespace

// The same drawing with LF, CR LF, padded group codes and a UTF-8 byte-order mark before its first
// pair gives the same callbacks and records.
TEST(ParserDXF, LeeElDibujoConCualquierFinDeLinea) {
  for (const std::string fin_linea : {"\n", "\r\n"}) {
    // Form 0 is the plain text, 1 pads the codes and 2 adds the byte-order mark. Padding and mark
    // are tried one at a time, never together, which gives six runs with the two line ends.
    for (const int forma : {0, 1, 2}) {
      const bool codigos_alineados = forma == 1, marca = forma == 2;
      SCOPED_TRACE(testing::Message() << (fin_linea == "\n" ? "LF" : "CRLF")
                                      << " alineados=" << codigos_alineados << " marca=" << marca);
      Pares pares = Dibujo();
      // Right-aligns the code to three columns: "0" gets 3 - 1 = 2 spaces and "62" gets 3 - 2 = 1.
      // The remainder keeps the unsigned subtraction from wrapping round for longer codes, as it
      // is never above 3.
      if (codigos_alineados)
        for (auto &p : pares) p.first = std::string(3 - p.first.size() % 4, ' ') + p.first;
      Lectura l = Lee((marca ? "\xEF\xBB\xBF" : "") + Texto(pares, fin_linea));
      EXPECT_EQ(l.procesa, 0);
      EXPECT_EQ(l.estado, 0);
      EXPECT_EQ(l.lector->eventos, kEventosDibujo);

      const auto &v = l.lector->variables;
      ASSERT_EQ(v.size(), 3u);
      EXPECT_EQ(v[1], (std::pair<std::string, std::string>{"$EXTMIN", "1.5"})); // first value of a point
      const auto &c = l.lector->capas;
      ASSERT_EQ(c.size(), 2u);
      EXPECT_EQ(c[1].Nombre, "PUERTAS");
      EXPECT_EQ(c[1].Flags, 4);
      EXPECT_EQ(c[1].Color, -3);
      EXPECT_EQ(c[1].TipoLinea, "DASHED");
      // The at(0) calls throw on an empty list, so a missing record fails the test instead of
      // reading outside the vector.
      const DatosLineaDXF &ln = l.lector->lineas.at(0);
      EXPECT_EQ(ln.XInicio, 1.0);
      EXPECT_EQ(ln.YInicio, 2.0);
      EXPECT_EQ(ln.XFin, 3.5);
      EXPECT_EQ(ln.YFin, -4.25);
      EXPECT_EQ(ln.HayExtrusion, 0);
      const DatosArcoDXF &a = l.lector->arcos.at(0);
      EXPECT_EQ(a.Radio, 2.0);
      EXPECT_EQ(a.AnguloFin, 90.0);
      EXPECT_EQ(l.lector->circulos.at(0).Radio, 0.5);
      EXPECT_EQ(l.lector->puntos.at(0).AnguloEjeX, 45.0);
      EXPECT_EQ(l.lector->polilineas.at(0).first.Flags, 1);
      EXPECT_EQ(l.lector->vertices.at(2).Y, 3.0);
      ASSERT_EQ(l.lector->puntos_lw.size(), 2u);
      EXPECT_EQ(l.lector->puntos_lw[1].X, 2.0);
      EXPECT_EQ(l.lector->puntos_lw[1].Y, 3.0);
      // The drawing gives no extrusion for this entity, so 1.0 is the reader's default. The vertex
      // count on the next line is the one declared by group 90, not a count of the points read.
      EXPECT_EQ(l.lector->lwpolylines.at(0).first.ExtrusionZ, 1.0);
      EXPECT_EQ(l.lector->lwpolylines.at(0).first.NumVertices, 2);
    }
  }
}

// A file cut anywhere before its final pair is a failure, and the entity being read when the file
// ended is not reported.
TEST(ParserDXF, FicheroCortadoEsFallo) {
  const std::string completo = Texto(Dibujo());
  const size_t inicio_eof = completo.rfind("0\nEOF");
  const size_t inicio_entities = completo.find("ENTITIES");
  const size_t ultimo_endsec = completo.rfind("ENDSEC");
  // Steps of 3 bytes let the cut fall inside codes, inside values and at line ends. It starts at 1
  // because the empty file has its own case in RechazaLoQueNoEsDXF.
  for (size_t corte = 1; corte < inicio_eof; corte += 3) {
    SCOPED_TRACE(corte);
    Lectura l = Lee(completo.substr(0, corte));
    EXPECT_EQ(l.procesa, -1);
    // "HEADER" starts at byte 12, after "0\nSECTION\n2\n". Up to a cut of 12 no section has a name
    // yet, so the text is not taken as DXF (-2). From 13 on, even the single letter "H" serves as
    // a name, and the file counts as a damaged drawing (-1).
    EXPECT_EQ(l.estado, corte <= completo.find("HEADER") ? -2 : -1);
    const auto &e = l.lector->eventos;
    auto visto = [&e](const char *evento) { return std::find(e.begin(), e.end(), evento) != e.end(); };
    // Nothing that begins or ends a section or an entity is reported before its pairs are whole.
    if (corte < inicio_entities + 8) {
      EXPECT_FALSE(visto("InicioEntities"));
    }
    // The limit is the start of ENDSEC, not its end: once some of that value is there, a new group
    // 0 has been read, and this is enough to close the LWPOLYLINE. FinEntities needs the complete
    // word, hence the 6 added in the next check.
    if (corte <= ultimo_endsec) {
      EXPECT_FALSE(visto("FinLW PUERTAS 2"));
    }
    if (corte < ultimo_endsec + 6) {
      EXPECT_FALSE(visto("FinEntities"));
    }
  }
  // Cut inside the LWPOLYLINE: its open vertex and its end are not reported.
  const size_t en_lw = completo.find("20\n3\n", completo.find("LWPOLYLINE")) + 3;
  Lectura l = Lee(completo.substr(0, en_lw));
  EXPECT_EQ(l.estado, -1);
  EXPECT_EQ(l.lector->puntos_lw.size(), 1u);
  EXPECT_TRUE(l.lector->lwpolylines.empty());
  // Only the final line end missing: still whole.
  EXPECT_EQ(Lee(completo.substr(0, completo.size() - 1)).estado, 0);
}

// A value line longer than the buffer keeps its first 4095 bytes and the pairs stay in step.
TEST(ParserDXF, LineaDemasiadoLargaNoDesfasaLosPares) {
  for (const std::string fin_linea : {"\n", "\r\n"}) {
    // The long text is used as a layer name, as a 999 comment and as an entity's layer. A short
    // pair follows the name and the entity's layer (62 = 5 and 10 = 7). If the rest of a long line
    // were taken as the next line, codes and values would swap places and those numbers would be
    // lost.
    const std::string largo(10000, 'N');
    Pares pares =
        Une({Seccion("TABLES", {{"0", "TABLE"},
                                {"2", "LAYER"},
                                {"70", "1"},
                                {"0", "LAYER"},
                                {"2", largo},
                                {"62", "5"},
                                {"0", "ENDTAB"}}),
             Seccion("ENTITIES", {{"999", largo}, {"0", "LINE"}, {"8", largo}, {"10", "7"}}), kFin});
    Lectura l = Lee(Texto(pares, fin_linea));
    EXPECT_EQ(l.estado, 0);
    ASSERT_EQ(l.lector->capas.size(), 1u);
    EXPECT_EQ(l.lector->capas[0].Nombre, std::string(4095, 'N'));
    EXPECT_EQ(l.lector->capas[0].Color, 5);
    ASSERT_EQ(l.lector->lineas.size(), 1u);
    EXPECT_EQ(l.lector->lineas[0].XInicio, 7.0);
  }
}

// What is no DXF text is refused with -2 and gives no callback; an unopened file gives -3.
TEST(ParserDXF, RechazaLoQueNoEsDXF) {
  // All of these fail before a section has been opened, which is what separates -2 from -1.
  // Well-formed pairs with an EOF are not enough ("pares sin secciones"), nor is a SECTION whose
  // next pair is not a name. The huge code does not fit in 32 bits. The binary case passes an
  // explicit length because a string built from the bare literal would stop at its first NUL.
  const struct {
    const char *nombre;
    std::string contenido;
  } casos[] = {
      {"vacío", ""},
      {"texto", "Esto no es un dibujo.\nNi una línea de código.\n"},
      {"DXF binario", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02HEADER\0", 38)},
      {"pares sin secciones", "1\nuno\n2\ndos\n0\nEOF\n"},
      {"código enorme", "99999999999\nSECTION\n"},
      {"sección sin nombre", "0\nSECTION\n0\nENDSEC\n0\nEOF\n"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    Lectura l = Lee(c.contenido);
    EXPECT_EQ(l.procesa, -1);
    EXPECT_EQ(l.estado, -2);
    EXPECT_TRUE(l.lector->eventos.empty());
  }
  EXPECT_EQ(Lee(LeeFicheroPrueba(CarpetaFixtures() / "dxf" / "mozman__ezdxf__bin_dxf_r12.dxf")).estado, -2);

  LectorRegistroDXF ausente(CarpetaPrueba() / "no_existe.dxf");
  // The constructor already sets -3, and Procesa returns that same value instead of the -1 it
  // gives for bad contents. Calling it does not change the state.
  EXPECT_EQ(ausente.ObtenEstado(), -3);
  EXPECT_EQ(ausente.Procesa(), -3);
  EXPECT_EQ(ausente.ObtenEstado(), -3);
  EXPECT_TRUE(ausente.eventos.empty());
}

// Damage after the first section: what was read stays reported, the state says -1, and the reader
// names the line where it stopped: the damaged pair's code (whatever the line ends), or the last
// line of a file cut short.
TEST(ParserDXF, DannoTrasLaPrimeraSeccion) {
  // 14 lines.
  const Pares entidades = Seccion("ENTITIES", {{"0", "LINE"}, {"8", "A"}, {"0", "CIRCLE"}, {"8", "B"}});
  const struct {
    const char *nombre;
    Pares pares;
    std::vector<std::string> eventos;
    int64_t linea;
    // True only when the file ended too soon. A bad or misplaced pair leaves it false, which lets
    // a caller tell a short copy from a spoilt one.
    bool cortado;
  } casos[] = {
      {"código no numérico",
       Une({entidades, {{"O", "EOF"}}}),
       {"InicioEntities", "Linea A", "Circulo B", "FinEntities"},
       15,
       false},
      {"código con basura",
       Une({Seccion("ENTITIES", {{"0", "LINE"}, {"8 x", "A"}, {"0", "ENDSEC"}}), kFin}),
       {"InicioEntities"},
       7,
       false},
      {"par fuera de sitio",
       Une({entidades, {{"0", "LINE"}}, kFin}),
       {"InicioEntities", "Linea A", "Circulo B", "FinEntities"},
       15,
       false},
      {"par fuera de sitio y otra sección",
       Une({entidades, {{"5", "x"}}, entidades, kFin}),
       {"InicioEntities", "Linea A", "Circulo B", "FinEntities", "InicioEntities", "Linea A", "Circulo B",
        "FinEntities"},
       15,
       false},
      {"sección sin nombre",
       Une({entidades, {{"0", "SECTION"}, {"9", "x"}}, kFin}),
       {"InicioEntities", "Linea A", "Circulo B", "FinEntities"},
       17,
       false},
      {"sin EOF", entidades, {"InicioEntities", "Linea A", "Circulo B", "FinEntities"}, 14, true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    // The expected line is the same for both line ends, so CR LF has to count as one line.
    for (const std::string fin_linea : {"\n", "\r\n"}) {
      Lectura l = Lee(Texto(c.pares, fin_linea));
      EXPECT_EQ(l.procesa, -1);
      EXPECT_EQ(l.estado, -1);
      EXPECT_EQ(l.lector->eventos, c.eventos);
      EXPECT_EQ(l.lector->ObtenLineaError(), c.linea);
      EXPECT_EQ(l.lector->ObtenFicheroCortado(), c.cortado);
    }
  }
  // Cut after a code, before its value; a byte-order mark is no line.
  Lectura l = Lee("\xEF\xBB\xBF" + Texto(entidades) + "0\n");
  EXPECT_EQ(l.lector->ObtenLineaError(), 15);
  EXPECT_TRUE(l.lector->ObtenFicheroCortado());
  // A whole file: no error line.
  l = Lee(Texto(Une({entidades, kFin})));
  EXPECT_EQ(l.estado, 0);
  EXPECT_EQ(l.lector->ObtenLineaError(), 0);
  EXPECT_FALSE(l.lector->ObtenFicheroCortado());
}

// A text is read up to a NUL byte it holds (no DXF text does); other control characters stay.
TEST(ParserDXF, TextoHastaElNulo) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL inside the string; without it the literal would be cut there before
  // reaching the reader. A leading NUL gives an empty layer name, and a trailing one gives the
  // plain "MUROS". The LAYER table also has no group 70 here, and its two layers are read all the
  // same.
  Lectura l = Lee(Texto(Une(
      {Seccion("HEADER", {{"9", "$PROJECTNAME"}, {"1", "Casa\0vieja"s}}),
       Seccion("TABLES", {{"0", "TABLE"},
                          {"2", "LAYER"},
                          {"0", "LAYER"},
                          {"2", "MUROS\0VIEJOS"s},
                          {"6", "CONT\0X"s},
                          {"0", "LAYER"},
                          {"2", "A\x07\tB"},
                          {"0", "ENDTAB"}}),
       Seccion("ENTITIES", {{"0", "LINE"}, {"8", "\0MUROS"s}, {"0", "LINE"}, {"8", "MUROS\0"s}}), kFin})));
  EXPECT_EQ(l.estado, 0);
  ASSERT_EQ(l.lector->variables.size(), 1u);
  EXPECT_EQ(l.lector->variables[0].second, "Casa");
  ASSERT_EQ(l.lector->capas.size(), 2u);
  EXPECT_EQ(l.lector->capas[0].Nombre, "MUROS");
  EXPECT_EQ(l.lector->capas[0].TipoLinea, "CONT");
  EXPECT_EQ(l.lector->capas[1].Nombre, "A\x07\tB");
  ASSERT_EQ(l.lector->lineas.size(), 2u);
  EXPECT_EQ(l.lector->lineas[0].Capa, "");
  EXPECT_EQ(l.lector->lineas[1].Capa, "MUROS");
}

// Numbers: integers take their leading integer; a value that is no number, or is out of range,
// infinite or not a number, leaves the field as it was.
TEST(ParserDXF, NumerosMalos) {
  // The same value goes to a real and to an integer field, with different results. "  -2.5e1" is
  // -25 as a real, but its leading integer is -2. "1e999" overflows a real, so 5 stays, yet gives
  // the integer 1. "99999999999" fits a real but not 32 bits, so the colour stays 3. "12abc" gives
  // 12 in both.
  const struct {
    const char *valor;
    double x;      // group 10 of a LINE, after a first 10 of 5
    int32_t color; // group 62, after a first 62 of 3
  } casos[] = {
      {"0.5", 0.5, 0},
      {"  -2.5e1", -25, -2},
      {"+7", 7, 7},
      {"abc", 5, 3},
      {"", 5, 3},
      {"1e999", 5, 1},
      {"nan", 5, 3},
      {"inf", 5, 3},
      {"99999999999", 99999999999.0, 3},
      {"12abc", 12, 12},
      {"-", 5, 3},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.valor);
    Lectura l = Lee(Texto(
        Une({Seccion("ENTITIES", {{"0", "LINE"}, {"10", "5"}, {"62", "3"}, {"10", c.valor}, {"62", c.valor}}),
             kFin})));
    EXPECT_EQ(l.estado, 0);
    ASSERT_EQ(l.lector->lineas.size(), 1u);
    EXPECT_EQ(l.lector->lineas[0].XInicio, c.x);
    EXPECT_EQ(l.lector->lineas[0].Color, c.color);
  }
}

TEST(ParserDXF, CasosDeEstructura) {
  // The expected events fix some less obvious rules. The 999 comment holding "0" is dropped as a
  // pair, so its value is not taken for a code. A LAYER table without layers gives no event, while
  // an empty VPORT is still named as omitted, and the unknown table RARA is passed over in
  // silence. A LINE inside the unknown section ACDSDATA is not reported.
  const struct {
    const char *nombre;
    Pares pares;
    // Two counts and one layer need care here. The end of a polyline carries the layer of its
    // SEQEND (B), not that of the POLYLINE (A). The number in FinLW counts the vertices read: B
    // declares 3 in group 90 but gives none, so it ends with 0. A header variable followed
    // directly by another name, or by the end of the section, gives no event.
    std::vector<std::string> eventos;
  } casos[] = {
      {"comentarios arriba y dentro",
       Une({{{"999", "escrito a mano"}},
            Seccion("ENTITIES", {{"0", "LINE"}, {"999", "0"}, {"8", "A"}}),
            {{"999", "fin"}},
            kFin}),
       {"InicioEntities", "Linea A", "FinEntities"}},
      {"tabla LAYER vacía",
       Une({Seccion("TABLES", {{"0", "TABLE"}, {"2", "LAYER"}, {"70", "0"}, {"0", "ENDTAB"}}), kFin}),
       {"InicioTables", "FinTables"}},
      {"tabla desconocida y otras omitidas",
       Une({Seccion("TABLES", {{"0", "TABLE"},
                               {"2", "RARA"},
                               {"0", "RARA"},
                               {"2", "x"},
                               {"0", "ENDTAB"},
                               {"0", "TABLE"},
                               {"2", "VPORT"},
                               {"0", "ENDTAB"},
                               {"0", "TABLE"},
                               {"2", "APPID"},
                               {"0", "APPID"},
                               {"2", "ACAD"},
                               {"0", "ENDTAB"}}),
            kFin}),
       {"InicioTables", "Omitida VPORT", "Omitida APPID", "FinTables"}},
      {"secciones que no se conocen se saltan",
       Une({Seccion("ACDSDATA", {{"0", "ACDSRECORD"}, {"0", "LINE"}}), Seccion("CLASSES", {{"0", "CLASS"}}),
            Seccion("OBJECTS", {{"0", "DICTIONARY"}}), Seccion("ENTITIES", {{"0", "POINT"}, {"8", "P"}}),
            kFin}),
       {"InicioEntities", "Punto P", "FinEntities"}},
      {"SEQEND con otra capa",
       Une({Seccion("ENTITIES", {{"0", "POLYLINE"},
                                 {"8", "A"},
                                 {"0", "VERTEX"},
                                 {"8", "A"},
                                 {"0", "SEQEND"},
                                 {"8", "B"},
                                 {"0", "LINE"},
                                 {"8", "C"}}),
            kFin}),
       {"InicioEntities", "InicioPolilinea", "Vertice A", "FinPolilinea B 1", "Linea C", "FinEntities"}},
      {"LWPOLYLINE de un vértice y sin vértices",
       Une({Seccion("ENTITIES", {{"0", "LWPOLYLINE"},
                                 {"8", "A"},
                                 {"10", "1"},
                                 {"20", "2"},
                                 {"0", "LWPOLYLINE"},
                                 {"8", "B"},
                                 {"90", "3"}}),
            kFin}),
       {"InicioEntities", "InicioLW", "PuntoLW", "FinLW A 1", "InicioLW", "FinLW B 0", "FinEntities"}},
      {"variable de cabecera sin valor",
       Une({Seccion("HEADER", {{"9", "$VACIA"}, {"9", "$ACADVER"}, {"1", "AC1015"}, {"9", "$ULTIMA"}}),
            kFin}),
       {"InicioHeader", "Variable $ACADVER", "FinHeader"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    Lectura l = Lee(Texto(c.pares));
    EXPECT_EQ(l.procesa, 0);
    EXPECT_EQ(l.estado, 0);
    EXPECT_EQ(l.lector->eventos, c.eventos);
  }
}

// Writers leave out a vertex's bulge and widths when they are 0: a value a vertex does not give
// is 0, not the previous vertex's (else a straight segment would turn into an arc).
TEST(ParserDXF, VerticesDeLWPolylineSinValoresSonCero) {
  // Group 10 opens a new vertex, so the three of them here make three points. The second has no
  // group 20 and its Y must be 0, not the 2 of the first.
  Lectura l = Lee(Texto(Une({Seccion("ENTITIES", {{"0", "LWPOLYLINE"},
                                                  {"8", "A"},
                                                  {"70", "1"},
                                                  {"43", "2"},
                                                  {"10", "1"},
                                                  {"20", "2"},
                                                  {"42", "0.5"},
                                                  {"40", "0.25"},
                                                  {"10", "3"},
                                                  {"10", "5"},
                                                  {"20", "6"},
                                                  {"41", "1.5"}}),
                             kFin})));
  ASSERT_EQ(l.lector->puntos_lw.size(), 3u);
  const auto &p = l.lector->puntos_lw;
  EXPECT_EQ(p[0].X, 1);
  EXPECT_EQ(p[0].Y, 2);
  EXPECT_EQ(p[0].Comba, 0.5);
  EXPECT_EQ(p[0].AnchoInicial, 0.25);
  EXPECT_EQ(p[1].X, 3);
  EXPECT_EQ(p[1].Y, 0);
  EXPECT_EQ(p[1].Comba, 0);
  EXPECT_EQ(p[1].AnchoInicial, 0);
  EXPECT_EQ(p[2].Y, 6);
  EXPECT_EQ(p[2].AnchoFinal, 1.5);
  // Group 43 comes before the vertices and belongs to the whole polyline, so clearing the
  // per-vertex values must leave it alone: the last point still carries 2.
  EXPECT_EQ(p[2].AnchoConstante, 2);
  EXPECT_EQ(l.lector->lwpolylines.at(0).first.Flags, 1);
}

// Texts reach the callbacks in UTF-8 from the file's code page, or as UTF-8 from AC1021 on.
TEST(ParserDXF, TextosEnUtf8) {
  // A null pagina means that the file names no code page; byte 0x80 then still reads as the euro
  // sign, as in ANSI_1252. The literals are split after \xf1 and \xa4 because the "a" that follows
  // would be taken as another hex digit. In the dos932 case "}" is the second byte of the first
  // character, so bytes cannot be judged one by one. From AC1021 on, text that is not valid UTF-8
  // falls back to the declared page.
  const struct {
    const char *nombre;
    const char *version;
    const char *pagina;
    std::string capa;
    const char *esperado;
  } casos[] = {
      {"R12 sin página", "AC1009", nullptr,
       "Se\xf1"
       "al \x80",
       "Señal €"},
      {"R2000 ANSI_1252", "AC1015", "ANSI_1252",
       "Se\xf1"
       "al",
       "Señal"},
      {"R12 dos850", "AC1009", "dos850",
       "Se\xa4"
       "al",
       "Señal"},
      {"R13 dos932", "AC1012", "dos932", "\x90}\x96\xca", "図面"},
      {"R12 ANSI_1253", "AC1009", "ANSI_1253", "\xc1\xc2", "ΑΒ"},
      {"escapes y bytes de la página", "AC1009", nullptr, "\\U+039B\\U+0391\xc4", "ΛΑÄ"},
      {"escape incompleto", "AC1009", nullptr, "a\\U+03", "a\\U+03"},
      {"escape nulo", "AC1009", nullptr, "a\\U+0000", "a\xEF\xBF\xBD"},
      {"R2010 UTF-8", "AC1024", "ANSI_1252", "Señal 図", "Señal 図"},
      {"R2010 con escape", "AC1024", "ANSI_1252", "\\U+00D1", "Ñ"},
      {"R2010 con bytes no UTF-8", "AC1024", "ANSI_1252",
       "Se\xf1"
       "al",
       "Señal"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    Pares cabecera = {{"9", "$ACADVER"}, {"1", c.version}};
    // The comma joins both insertions under the one condition, so a case without a page has
    // neither the variable nor its value in the header.
    if (c.pagina) cabecera.push_back({"9", "$DWGCODEPAGE"}), cabecera.push_back({"3", c.pagina});
    Lectura l = Lee(Texto(Une(
        {Seccion("HEADER", cabecera),
         Seccion("TABLES", {{"0", "TABLE"}, {"2", "LAYER"}, {"0", "LAYER"}, {"2", c.capa}, {"0", "ENDTAB"}}),
         Seccion("ENTITIES", {{"0", "LINE"}, {"8", c.capa}}), kFin})));
    // The same text is checked as a layer name in TABLES and as an entity's layer in ENTITIES, so
    // both paths have to convert it.
    EXPECT_EQ(l.estado, 0);
    ASSERT_EQ(l.lector->capas.size(), 1u);
    EXPECT_EQ(l.lector->capas[0].Nombre, c.esperado);
    ASSERT_EQ(l.lector->lineas.size(), 1u);
    EXPECT_EQ(l.lector->lineas[0].Capa, c.esperado);
  }
}

// The base class alone traces the file on the standard output.
TEST(ParserDXF, TrazaDeLaClaseBase) {
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "traza.dxf", Texto(Dibujo(), "\r\n"));
  ParserDXF lector(ruta);
  // Capture begins before Procesa, since the trace is printed during the reading, and ends before
  // the checks, so that their failure messages are not swallowed.
  testing::internal::CaptureStdout();
  const int r = lector.Procesa();
  const std::string traza = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0);
  // The file has CR LF line ends, so a carriage return left in a value would show up here. The
  // layer count line appears twice, once when the table opens and once when it closes. The TEXT
  // and the block's contents leave no trace.
  EXPECT_EQ(traza, "\nInicio de Sección HEADER\n"
                   "$ACADVER=AC1009\n"
                   "$EXTMIN=1.5\n"
                   "$DWGCODEPAGE=ANSI_1252\n"
                   "Fin de Sección HEADER\n"
                   "\nInicio de Sección TABLES\n"
                   "Tabla LTYPE\n"
                   "Tabla LAYER con 2 capas\n"
                   "Capa \"MUROS\":\t(0:7:0, \"CONTINUOUS\")\n"
                   "Capa \"PUERTAS\":\t(4:-3:0, \"DASHED\")\n"
                   "Tabla LAYER con 2 capas\n"
                   "Fin de Sección TABLES\n"
                   "\nInicio de Sección BLOCKS\n"
                   "Fin de Sección BLOCKS\n"
                   "\nInicio de Sección ENTITIES\n"
                   "Línea (MUROS): (1.00,2.00,0.00) (3.50,-4.25,0.00)\n"
                   "Arco (MUROS): Centro=(5.00,6.00,0.00) (r=2.00,a1=0.00,a2=90.00)\n"
                   "Círculo (PUERTAS): R=0.50 (7.00,8.00,0.00)\n"
                   "Point (PUERTAS): (1.00,1.00,0.00) ang:45.00\n"
                   "Comenzamos a crear Polilínea\n"
                   "Vértice (MUROS): (0.00,0.00,0.00)\n"
                   "Vértice (MUROS): (4.00,0.00,0.00)\n"
                   "Vértice (MUROS): (4.00,3.00,0.00)\n"
                   "Fin de Polilínea (en capa MUROS) de 3 puntos\n"
                   "Comenzamos a crear LWPolyline\n"
                   "Punto de la LWPOLYLINE : (0.00,1.00)\n"
                   "Punto de la LWPOLYLINE : (2.00,3.00)\n"
                   "Fin de LwPolyline (en capa PUERTAS) de 2 puntos\n"
                   "Fin de Sección ENTITIES\n");
}

namespace {
// The recording reader that also notes the entities it does not read.
class LectorConNoLeidas : public LectorRegistroDXF {
public:
  using LectorRegistroDXF::LectorRegistroDXF;
  std::vector<std::string> noLeidas;

protected:
  int EntidadNoLeida(const std::string &tipo, const DatosEntidadDXF &d) override {
    // An entity without a layer keeps the separating space, which is why the test expects "ELLIPSE
    // " with a blank at the end. Group 67 adds the " papel" mark.
    noLeidas.push_back(tipo + " " + d.Capa + (d.EspacioPapel ? " papel" : ""));
    return 0;
  }
};
} // namespace

// Every entity of ENTITIES the reader does not read is reported by its type, layer and paper-space
// group, the parts of another one (ATTRIB, SEQEND) as they come; those inside BLOCKS are not. The
// entities it reads around them are reported as ever.
TEST(ParserDXF, EntidadesNoLeidasSeNombran) {
  // The HATCH gives group 67 before its layer, so the order of the groups must not matter. The
  // ELLIPSE after it has no groups at all and must come out with an empty layer and no paper mark,
  // which shows that nothing is carried over from the entity before. The SEQEND here closes an
  // INSERT's attributes, so it is named as an entity and not used to end a polyline.
  const std::string texto = Texto(Une({
      Seccion("BLOCKS", {{"0", "BLOCK"}, {"2", "B"}, {"0", "TEXT"}, {"8", "BLOQUE"}, {"0", "ENDBLK"}}),
      Seccion("ENTITIES", {{"0", "TEXT"},
                           {"8", "TEXTOS"},
                           {"1", "hola"},
                           {"0", "INSERT"},
                           {"8", "PUERTAS"},
                           {"66", "1"},
                           {"2", "B"},
                           {"0", "ATTRIB"},
                           {"8", "PUERTAS"},
                           {"0", "SEQEND"},
                           {"8", "PUERTAS"},
                           {"0", "LINE"},
                           {"8", "MUROS"},
                           {"11", "1"},
                           {"0", "HATCH"},
                           {"67", "1"},
                           {"8", "HOJA"},
                           {"10", "0"},
                           {"0", "ELLIPSE"}}),
      kFin,
  }));
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "no_leidas.dxf", texto);
  LectorConNoLeidas lector(ruta);
  EXPECT_EQ(lector.Procesa(), 0);
  EXPECT_EQ(lector.noLeidas, (std::vector<std::string>{"TEXT TEXTOS", "INSERT PUERTAS", "ATTRIB PUERTAS",
                                                       "SEQEND PUERTAS", "HATCH HOJA papel", "ELLIPSE "}));
  EXPECT_EQ(lector.eventos, (std::vector<std::string>{"InicioBlocks", "FinBlocks", "InicioEntities",
                                                      "Linea MUROS", "FinEntities"}));
}
