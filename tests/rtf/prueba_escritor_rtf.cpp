// Byte-exact output of the RTF writer: the document start, fonts and colours, page set-up,
// headers and footers, paragraphs, frames, tab stops, footnotes, tables and pictures.
#include "rtf/rtf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/imagen_jpeg.h"
#include "rtf_pruebas.h"

namespace {
// A colour's number is its place in this table. The lone semicolon after \colortbl is entry 0, the
// automatic colour, so black is 1, white 2, red 3, and the two greys 6 and 7.
const std::string kColores =
    "{\\colortbl;\n\\red0\\green0\\blue0;\n\\red255\\green255\\blue255;\n\\red255\\green0\\blue0;\n"
    "\\red0\\green255\\blue0;\n\\red0\\green0\\blue255;\n\\red175\\green175\\blue175;\n"
    "\\red192\\green192\\blue192;\n\n}\n";

// The page of the report with 1.5 cm side margins (text width 10206 twips).
void PaginaA4(RTF &r, double margenLateral = 3.0) {
  r.DefinePagina(21, 29.7, margenLateral, margenLateral, 2.5, 2.5, 1, 1, false, false, 1, false, false, false,
                 false, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Fixes what the header tests share: left and right texts set in 1 cm from the margins, and a left
// picture box of 2 × 1 cm. Callers vary the texts, the page number and the picture file.
int Cabecera(RTF &r, const char *izq, const char *centro, const char *der, bool numero, const char *posicion,
             const char *imagenIzq = nullptr) {
  return r.DefineCabeceraPagina(izq, centro, der, 1, 1, imagenIzq, 2, 1, nullptr, 0, 0, nullptr, 0, 0, numero,
                                posicion, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0);
}
} // namespace

TEST(EscritorRTF, InicioDeDocumentoConLasFuentesDelInforme) {
  // EscribeConRTF hands over a writer that already holds the four report fonts, and returns what
  // the lambda wrote.
  const std::string rtf = EscribeConRTF([](RTF &r) {
    EXPECT_EQ(r.IniciaDocumento(1.0, "ANSI"), 0);
    EXPECT_EQ(r.PonTabuladorDefecto(1.0), 0);
  });
  // The character set name goes out as given, after a backslash. Fonts are numbered in the order
  // they were added, and the 1 cm default tab becomes 567 twips.
  EXPECT_EQ(rtf, "{\\rtf1\\ANSI\\deff0\n{\\fonttbl\n{\\f0\\froman\\fcharset0\\fprq0 Tms Rmn;}\n"
                 "{\\f1\\fswiss\\fcharset0\\fprq0 Helv;}\n{\\f2\\fdecor\\fcharset0\\fprq0 Symbol;}\n"
                 "{\\f3\\fswiss\\fcharset0\\fprq0 Arial;}\n}\n" +
                     kColores + "\\deftab567");
}

TEST(EscritorRTF, InicioSinFuentesNoEscribeTablaDeFuentes) {
  const auto ruta = CarpetaPrueba() / "sin_fuentes.rtf";
  {
    // Built by hand because the helper's writer comes with fonts. Without them both \deff0 and the
    // \fonttbl group are left out.
    RTF r(ruta);
    r.IniciaDocumento(1.0, "ANSI");
    r.CierraGrupo();
    EXPECT_EQ(r.ObtenEstado(), 0);
  }
  EXPECT_EQ(LeeFicheroPrueba(ruta), "{\\rtf1\\ANSI" + kColores + "\n}\n");
}

TEST(EscritorRTF, FicheroQueNoSeAbreDaEstadoUno) {
  // The folder does not exist, so opening fails. The constructor reports it through state 1 and
  // throws nothing; a later write returns non-zero and leaves that state as it was.
  RTF r(CarpetaPrueba() / "no_existe" / "x.rtf");
  EXPECT_EQ(r.ObtenEstado(), 1);
  EXPECT_NE(r.EscribeParrafo("x", 0, 0, 0, 0, "Izquierda"), 0);
  EXPECT_EQ(r.ObtenEstado(), 1);
}

// A folder its user may write but not read (mode 0333) cannot be opened for its flush: a document
// written whole there closes as written, never as a write error. Run as an unprivileged user,
// whom the folder's mode binds.
TEST(EscritorRTF, CierreEnUnaCarpetaQueNoSePuedeLeer) {
  AbreCarpetaPruebaAlHijo();
  const auto carpeta = CarpetaPrueba() / "solo escritura";
  PreparaCarpetaDelHijo(carpeta, 0333);
  // The value of Cierra is taken inside the lambda, while the writer is alive, and travels back as
  // text. An empty optional means that no result came back, which the assertion tells apart from a
  // failed close.
  const std::optional<std::string> cierre = EjecutaSinPrivilegios([&] {
    RTF r(carpeta / "informe.rtf");
    r.IniciaDocumento(1.0, "ANSI");
    r.CierraGrupo();
    return std::to_string(r.Cierra());
  });
  // Reading rights come back before the assertion, which may leave the test early, and before the
  // file is read below.
  std::filesystem::permissions(carpeta, std::filesystem::perms(0755));
  ASSERT_TRUE(cierre);
  EXPECT_EQ(*cierre, "0");
  EXPECT_EQ(LeeFicheroPrueba(carpeta / "informe.rtf"), "{\\rtf1\\ANSI" + kColores + "\n}\n");
}

TEST(EscritorRTF, FuenteActualYSuFormato) {
  EscribeConRTF([](RTF &r) {
    // Until a font is selected the pointer is null and the format string empty, so text written
    // then carries no font codes.
    EXPECT_EQ(r.ObtenFuenteActual(), nullptr);
    EXPECT_EQ(r.ObtenFormatoFuente(), "");
    EXPECT_FALSE(r.SeleccionaFuente("Courier"));
    // Font names match whatever their case: "ARIAL" finds the font added as "Arial", index 3.
    ASSERT_TRUE(r.SeleccionaFuente("ARIAL"));
    FuenteRTF *f = r.ObtenFuenteActual();
    EXPECT_EQ(f->ObtenIndice(), 3);
    // \fs counts half-points, so the default 12 points give \fs24, and 8 points give \fs16 below.
    EXPECT_EQ(r.ObtenFormatoFuente(), "\\f3 \\fs24 \\cf1 ");
    f->PonTamanno(8);
    f->PonNegrita(true);
    f->PonSubrayado(true);
    EXPECT_EQ(r.ObtenFormatoFuente(), "\\f3 \\fs16 \\cf1 \\ul \\b ");
    f->PonSubrayadoPalabras(true);
    f->PonCursiva(true);
    f->PonColor(r.ObtenIndiceColor(255, 0, 0));
    EXPECT_EQ(r.ObtenFormatoFuente(), "\\f3 \\fs16 \\cf3 \\ulw \\b \\i ");
    f->PonSubrayado(false);
    EXPECT_EQ(r.ObtenFormatoFuente(), "\\f3 \\fs16 \\cf3 \\b \\i ");
    EXPECT_FALSE(r.SeleccionaFuente("Courier")); // an unknown name keeps the current font
    EXPECT_EQ(r.ObtenFuenteActual(), f);
    ASSERT_TRUE(r.SeleccionaFuente("Helv")); // selecting resets size, colour and styles
    EXPECT_EQ(r.ObtenFormatoFuente(), "\\f1 \\fs24 \\cf1 ");
  });
}

TEST(EscritorRTF, ColoresYMedidasPorDefecto) {
  EscribeConRTF([](RTF &r) {
    EXPECT_EQ(r.ObtenIndiceColor(0, 0, 0), 1);
    EXPECT_EQ(r.ObtenIndiceColor(255, 255, 255), 2);
    EXPECT_EQ(r.ObtenIndiceColor(192, 192, 192), 7);
    // Yellow is not in the table, so the answer is 0, the automatic colour, and not the nearest
    // match.
    EXPECT_EQ(r.ObtenIndiceColor(255, 255, 0), 0);
    EXPECT_DOUBLE_EQ(r.ObtenAnchoPagina(), 21.0);
    // Heights are kept in whole twips: 29.7 cm × 567 = 16839.9, rounded to 16840, reads back as
    // 29.7002 cm.
    EXPECT_NEAR(r.ObtenAltoPagina(), 29.7002, 1e-4);
    EXPECT_DOUBLE_EQ(r.ObtenMargenIzquierdo(), 3.0);
    EXPECT_DOUBLE_EQ(r.ObtenMargenDerecho(), 3.0);
    EXPECT_DOUBLE_EQ(r.ObtenMargenSuperior(), 2.5);
    EXPECT_DOUBLE_EQ(r.ObtenMargenInferior(), 2.5);
    r.SeleccionaFuente("Arial");
    // 12 points are 240 twips, or 0.423 cm; a fixed 0.1 cm is added for the line, which gives
    // about 0.523.
    EXPECT_NEAR(r.ObtenFuenteActual()->ObtenAltoLinea(), 240.0 / 567.0 + 0.1, 1e-12);
  });
}

TEST(EscritorRTF, DefinicionDePagina) {
  // The cases vary one thing at a time from a portrait page that starts at 1: swapped sides add
  // \landscape, a first page other than 1 adds the two \pgn codes, and the bottom border adds the
  // \pgbrdr block.
  struct Caso {
    double ancho, alto;
    int primera;
    bool bordeInf, conCabecera;
    const char *esperado;
  } casos[] = {
      {21, 29.7, 1, false, false,
       "\\paperw11907\\paperh16840\n\\margl1134\\margr1134\\margt1134\\margb1134\n"
       "\\headery567\\footery567\\ftnbj\\ftnrstpg\n"},
      {29.7, 21, 1, false, false,
       "\\paperw16840\\paperh11907\\landscape\n\\margl1134\\margr1134\\margt1134\\margb1134\n"
       "\\headery567\\footery567\\ftnbj\\ftnrstpg\n"},
      {21, 29.7, 3, false, false,
       "\\paperw11907\\paperh16840\n\\margl1134\\margr1134\\margt1134\\margb1134\n"
       "\\headery567\\footery567\\ftnbj\\ftnrstpg\\pgnrestart\\pgnstarts3\n"},
      {21, 29.7, 1, true, false,
       "\\paperw11907\\paperh16840\n\\margl1134\\margr1134\\margt1134\\margb1134\n"
       "\\headery567\\footery567\\ftnbj\\ftnrstpg\n\\pgbrdrfoot "
       "\\pgbrdrb\\brdrs\\brdrw20\\brdrcf3\\brdrt\\brdrnone\\pard\n"},
  };
  for (const Caso &c : casos) {
    double margen = 0;
    const std::string rtf = EscribeConRTF([&](RTF &r) {
      // Border widths and colours run in parallel with the flags, the second of each being the
      // bottom edge; hence \brdrw20 and \brdrcf3 in the last case. With no border flag set they
      // leave no trace in the output.
      EXPECT_EQ(r.DefinePagina(c.ancho, c.alto, 2, 2, 2, 2, 1, 1, c.conCabecera, true, c.primera, false,
                               c.bordeInf, false, false, 10, 20, 30, 40, 2, 3, 4, 5),
                0);
      margen = r.ObtenMargenIzquierdo();
    });
    EXPECT_EQ(rtf, c.esperado);
    EXPECT_DOUBLE_EQ(margen, 2.0);
  }
}

TEST(EscritorRTF, CabeceraConTresColumnasYNumeroDePagina) {
  const std::string pagina = "{\\field {\\*\\fldinst {PAGE}}{\\fldrslt}}";
  std::string cuerpo;
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    // Margins of 1.5 cm leave 18 cm, 10206 twips. Set in by 567 at both sides, the right stop
    // falls at 9639 and the centre one at (10206 − 567 − 567) / 2 = 4536.
    PaginaA4(r, 1.5);
    r.SeleccionaFuente("Arial");
    // A null centre text still gets its \tab, or "B" would land on the centre stop.
    EXPECT_EQ(Cabecera(r, "A", nullptr, "B", false, nullptr), 0);
    EXPECT_EQ(Cabecera(r, "L1\nL2", "C", nullptr, true, "Derecha"), 0);
    EXPECT_EQ(r.DefinePiePagina(nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0,
                                true, "Centro", false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0),
              0);
  });
  // PaginaA4 writes the page codes first; the comparison starts at the first header.
  const size_t inicio = rtf.find("\n{\\header");
  ASSERT_NE(inicio, std::string::npos);
  cuerpo = rtf.substr(inicio);
  EXPECT_EQ(cuerpo,
            "\n{\\header \\pard\\plain\\tx567\\tqc\\tx4536\\tqr\\tx9639 \\f3 \\fs24 \\cf1 "
            "\\tab A \\tab \\tab B \\par\n}\n"
            // Two lines of the left text; the PAGE field only on the first line, at the right.
            "\n{\\header \\pard\\plain\\tx567\\tqc\\tx4536\\tqr\\tx9639 \\f3 \\fs24 \\cf1 "
            "\\tab L1 \\tab C \\tab " +
                pagina +
                "\\tab L2 \\tab \\tab \\par\n}\n"
                // A footer without texts writes no PAGE field; tabIzq 0 puts the left stop at 1.
                "\n{\\footer \\pard\\plain\\tx1\\tqc\\tx5103\\tqr\\tx10206 \\f3 \\fs24 \\cf1 \\par\n}\n");
}

TEST(EscritorRTF, CabeceraConBordesYConImagenQueFalta) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    // A header picture that cannot be found is left out and the text still written, with result
    // and state 0. Shapes made from a missing file return 7 instead.
    EXPECT_EQ(Cabecera(r, "T", nullptr, nullptr, false, nullptr, (CarpetaPrueba() / "no_hay.wmf").c_str()),
              0);
    // The second flag, width and colour belong to the bottom edge (15, 6). The border codes go
    // between \pard\plain and the tab stops.
    EXPECT_EQ(r.DefineCabeceraPagina("T", nullptr, nullptr, 1, 1, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0,
                                     false, nullptr, false, true, false, false, 0, 15, 0, 0, 0, 6, 0, 0),
              0);
    EXPECT_EQ(r.ObtenEstado(), 0);
  });
  EXPECT_EQ(rtf, "\n{\\header \\pard\\plain\\tx567\\tqc\\tx3686\\tqr\\tx7938 \\tab T \\tab \\tab \\par"
                 "\n}\n"
                 "\n{\\header \\pard\\plain\\brdrb\\brdrs\\brdrw15\\brdrcf6\n"
                 "\\tx567\\tqc\\tx3686\\tqr\\tx7938 \\tab T \\tab \\tab \\par\n}\n");
}

TEST(EscritorRTF, CabeceraConImagenMetarchivo) {
  // The first 22 bytes are the placeable header. RTF wants the bare metafile, so the expected hex
  // starts after them.
  const std::string wmf = CreaWMFColocable(1000, 500, 0x0000FF);
  const auto fichero = EscribeFicheroPrueba(CarpetaPrueba() / "logo.wmf", wmf);
  // Half the box height is 283.5 twips, rounded to \posy-284. \picw and \pich count 100 units per
  // cm, so 2 × 1 cm gives 200 × 100.
  const std::string rtf = EscribeConRTF(
      [&](RTF &r) { EXPECT_EQ(Cabecera(r, "T", nullptr, nullptr, false, nullptr, fichero.c_str()), 0); });
  // Left picture 2 × 1 cm, centred on the header line: box (0, 2, -0.5, 0.5) cm, fitted 200 × 100.
  EXPECT_EQ(rtf, "\n{\\header \\pard\\plain\\tx567\\tqc\\tx3686\\tqr\\tx7938 \\tab T \\tab \\tab \\par"
                 "{\\pard\\plain\\posx0\\posy-284\\absw1134\\absh567{\\pict\\picw200\\pich100"
                 "\\picwgoal1134\\pichgoal567\\wmetafile2\n" +
                     HexImagen(wmf.substr(22)) + "}\\par}\n}\n");
}

TEST(EscritorRTF, SaltosYColumnas) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    EXPECT_EQ(r.EscribeSaltoPagina(), 0);
    EXPECT_EQ(r.EscribeSaltoSeccion(), 0);
    // Unlike EscribeSaltoSeccion, this adds \sectd, which puts the section's settings back to
    // their defaults.
    EXPECT_EQ(r.EscribeNuevaSeccion(), 0);
    EXPECT_EQ(r.EscribeSaltoColumna(), 0);
    EXPECT_EQ(r.DefineColumnas(2, 1), 0);
  });
  // After a section break the text starts plain and one point high.
  EXPECT_EQ(rtf, "{\\page}{\\sect}\\pard\\plain\\fs2 {\\sect}\\pard\\plain\\fs2 \\sectd "
                 "\\column \\cols2\\colsx567");
  // A section that ends with a table row ends with an empty one-point paragraph; one that ends
  // otherwise, with none.
  const std::string tabla = EscribeConRTF([](RTF &r) {
    EXPECT_EQ(r.AnnadeColumnaTabla("Centro", "Izquierda", 2.0), 0);
    // The one cell completes its row, so the break that follows comes straight after a \row.
    EXPECT_EQ(r.IniciaTabla(0, "Izquierda"), 0);
    EXPECT_EQ(r.EscribeCelda(1, "x"), 0);
    r.TerminaTabla();
    EXPECT_EQ(r.EscribeNuevaSeccion(), 0);
    // This break follows another break and not a row, so it adds no second empty paragraph; the
    // count of one "\par}" at the end checks it.
    EXPECT_EQ(r.EscribeSaltoSeccion(), 0);
  });
  EXPECT_NE(tabla.find("\\row}\n{\\pard\\plain\\fs2\\par}{\\sect}\\pard\\plain\\fs2 \\sectd {\\sect}\\pard"),
            std::string::npos)
      << tabla;
  EXPECT_EQ(Cuenta(tabla, "\\par}"), 1u);
}

TEST(EscritorRTF, Parrafos) {
  // The limit is measured from the left margin and becomes a right indent: 15 cm of text less 10
  // gives 5 cm, \ri2835, while 0 means no indent. Spacing of 0 writes no \sb or \sa. Alignment
  // ignores case, and a null or a vertical name such as "Arriba" falls back to left.
  struct Caso {
    double sangria, limite, antes, despues;
    const char *alineacion;
    const char *esperado;
  } casos[] = {
      {0, 0, 0, 0, "Centro", "{\\pard\\plain \\li0 \\ri0 \\f0 \\fs24 \\cf1 \\qc Hola\\par}\n"},
      {0, 10, 0, 0, "Izquierda", "{\\pard\\plain \\li0 \\ri2835 \\f0 \\fs24 \\cf1 \\ql Hola\\par}\n"},
      {1, 0, 0.2, 0.5, "Derecha",
       "{\\pard\\plain \\sb113 \\sa284 \\li567 \\ri0 \\f0 \\fs24 \\cf1 \\qr Hola\\par}\n"},
      {0, 0, 0, 0, "CENTRO", "{\\pard\\plain \\li0 \\ri0 \\f0 \\fs24 \\cf1 \\qc Hola\\par}\n"},
      {0, 0, 0, 0, "justificado", "{\\pard\\plain \\li0 \\ri0 \\f0 \\fs24 \\cf1 \\qj Hola\\par}\n"},
      {0, 0, 0, 0, "Arriba", "{\\pard\\plain \\li0 \\ri0 \\f0 \\fs24 \\cf1 \\ql Hola\\par}\n"},
      {0, 0, 0, 0, nullptr, "{\\pard\\plain \\li0 \\ri0 \\f0 \\fs24 \\cf1 \\ql Hola\\par}\n"},
  };
  for (const Caso &c : casos) {
    const std::string rtf = EscribeConRTF([&](RTF &r) {
      r.SeleccionaFuente("Tms Rmn");
      EXPECT_EQ(r.EscribeParrafo("Hola", c.sangria, c.limite, c.antes, c.despues, c.alineacion), 0);
    });
    // The null case needs this guard, because a null char pointer must not be streamed.
    EXPECT_EQ(rtf, c.esperado) << (c.alineacion ? c.alineacion : "(null)");
  }
  const std::string rtf = EscribeConRTF([](RTF &r) {
    // Here the first flag, width and colour are the bottom edge and the fourth the right one, so
    // the order differs from the page and header calls, where the bottom is second. Null text
    // still yields a paragraph.
    r.EscribeParrafoConBordes(nullptr, 0, 0, 0, 0, "Izquierda", true, false, false, true, 10, 20, 30, 40, 1,
                              2, 3, 4);
  });
  EXPECT_EQ(rtf, "{\\pard\\plain \\brdrb\\brdrs\\brdrw10\\brdrcf1\\brdrr\\brdrs\\brdrw40\\brdrcf4"
                 "\\li0 \\ri0 \\ql \\par}\n");
}

TEST(EscritorRTF, Marcos) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    r.SeleccionaFuente("Arial");
    // Takes two corners as x, y, x, y, unlike the picture calls, which take left, right, top,
    // bottom.
    r.EscribeMarco(1, 2, 5, 3, "Derecha", "Pie");
    // The position is the first corner as given, (5, 3), but the sizes are absolute differences:
    // |1 − 5| = 4 cm and |2 − 3| = 1 cm. Null text leaves the frame without text or \par.
    r.EscribeMarco(5, 3, 1, 2, "Centro", nullptr);
  });
  EXPECT_EQ(rtf, "{\\pard\\plain \\phmrg\\pvmrg\\posx567\\posy1134\\absw2268\\absh567 \\qr "
                 "\\f3 \\fs24 \\cf1  Pie\\par}\n"
                 "{\\pard\\plain \\phmrg\\pvmrg\\posx2835\\posy1701\\absw2268\\absh567 \\qc "
                 "\\f3 \\fs24 \\cf1 }\n");
}

TEST(EscritorRTF, ParrafoTabuladoYSaltoDeLinea) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    r.SeleccionaFuente("Arial");
    r.AnnadeTabulador(2, "Izquierda");
    r.AnnadeTabulador(10, "Derecha");
    // 12.5 cm is 7087.5 twips, rounded to 7088. A left stop has no kind code, since that is the
    // RTF default; right and centre ones are preceded by \tqr and \tqc.
    r.AnnadeTabulador(12.5, "Centro");
    EXPECT_EQ(r.EscribeParrafoTabulado("a\\tab b", 0.2, 0), 0);
    r.BorraTabuladores();
    // Without tab stops the call returns 5 and stores it, yet the paragraph is written. The stored
    // 5 does not stop the line break after it, which returns 0.
    EXPECT_EQ(r.EscribeParrafoTabulado("c", 0, 0), 5);
    EXPECT_EQ(r.ObtenEstado(), 5);
    EXPECT_EQ(r.EscribeSaltoLinea(), 0);
  });
  EXPECT_EQ(rtf, "\\pard\\plain\\sb113 \\tx1134\\tqr\\tx5670\\tqc\\tx7088\\f3 \\fs24 \\cf1 a\\tab b\\par"
                 "\\pard\\plain\\f3 \\fs24 \\cf1 c\\par"
                 "\\pard\\f3 \\fs24 \\cf1 \\par");
}

TEST(EscritorRTF, NotasAlPie) {
  EscribeConRTF([](RTF &r) {
    // With no font selected the note falls back to a bare \fs20, 10 points. Once one is selected
    // its own codes take that place, and the \fs20 below comes from PonTamanno(10).
    EXPECT_EQ(r.FormateaNotaPie("Nota"), "\\chftn {\\footnote\\pard\\plain{\\chftn}\\fs20 Nota}");
    EXPECT_EQ(r.FormateaNotaAsterisco("Nota"), "\\super * {\\footnote\\pard\\plain{\\super *}\\fs20 Nota}");
    r.SeleccionaFuente("Arial");
    r.ObtenFuenteActual()->PonTamanno(10);
    EXPECT_EQ(r.FormateaNotaPie("Nota"),
              "\\chftn {\\footnote\\pard\\plain{\\chftn} \\f3 \\fs20 \\cf1  Nota}");
    EXPECT_EQ(r.FormateaNotaAsterisco("Nota"),
              "\\super * {\\footnote\\pard\\plain{\\super *} \\f3 \\fs20 \\cf1  Nota}");
    // No fixed buffer: a long note is kept whole.
    const std::string larga(6000, 'n');
    const std::string nota = r.FormateaNotaPie(larga.c_str());
    EXPECT_EQ(nota.size(), larga.size() + std::string("\\chftn {\\footnote\\pard\\plain{\\chftn} "
                                                      "\\f3 \\fs20 \\cf1  }")
                                              .size());
  });
}

TEST(EscritorRTF, TablaConFilaDeCabecera) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    // The first name is the vertical alignment (\clvertalt, \clvertalc) and the second the
    // horizontal one (\qc, \ql). Each \cellx is a running right edge: 3 cm is 1701, and 3 + 4 cm
    // is 3969.
    r.AnnadeColumnaTabla("Arriba", "Centro", 3);
    r.AnnadeColumnaTabla("Centro", "Izquierda", 4);
    ASSERT_EQ(r.IniciaTabla(1, "Centro"), 0);
    r.SeleccionaFuente("Helv");
    r.ObtenFuenteActual()->PonTamanno(9);
    // One heading row was announced, so the first row gets \trhdr and the second does not. Either
    // cell method can fill a column of that row.
    EXPECT_EQ(r.EscribeCeldaCabecera(1, "T"), 0);
    EXPECT_EQ(r.EscribeCelda(2, "x"), 0);
    // A cell with null text or a null picture is a bare \cell and returns 0. It must still be
    // written, because the row needs both cells to close.
    EXPECT_EQ(r.EscribeCelda(1, nullptr), 0);
    EXPECT_EQ(r.EscribeCeldaImagen(2, nullptr, 2, 2), 0);
    r.BorraColumnasTabla();
    r.TerminaTabla();
  });
  const std::string bordesFila = "\\trbrdrt\\brdrs\\brdrw15\\brdrcf1\n\\trbrdrb\\brdrs\\brdrw15\\brdrcf1\n"
                                 "\\trbrdrl\\brdrs\\brdrw15\\brdrcf1\n\\trbrdrr\\brdrs\\brdrw15\\brdrcf1\n"
                                 "\\trbrdrv\\brdrs\\brdrw15\\brdrcf1\n\\trbrdrh\\brdrs\\brdrw15\\brdrcf1\n";
  const std::string bordesCelda = "\\clbrdrt\\brdrs\\brdrw15\\brdrcf1\n\\clbrdrb\\brdrs\\brdrw15\\brdrcf1\n"
                                  "\\clbrdrl\\brdrs\\brdrw15\\brdrcf1\n\\clbrdrr\\brdrs\\brdrw15\\brdrcf1\n";
  const std::string celdas =
      bordesCelda + "\\clvertalt\\cellx1701\n" + bordesCelda + "\\clvertalc\\cellx3969\n\\intbl\\cgrid ";
  EXPECT_EQ(rtf, "{\\pard\\plain\\trowd\\trgaph70 \\trhdr\n\\trqc" + bordesFila + celdas +
                     "\\plain\\qc \\f1 \\fs18 \\cf1 T\\cell \\plain\\ql \\f1 \\fs18 \\cf1 x\\cell \\row}\n"
                     "{\\pard\\plain\\trowd\\trgaph70 \\trqc" +
                     bordesFila + celdas + "\\cell \\cell \\row}\n");
}

TEST(EscritorRTF, ErroresDeTabla) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    EXPECT_EQ(r.EscribeCelda(1, "x"), 4);
    EXPECT_EQ(r.ObtenEstado(), 4);
    // Errors stay stored until cleared, so the state is set back to 0 before the next check.
    r.PonEstado(0);
    EXPECT_EQ(r.IniciaTabla(1, "Izquierda"), 3); // no columns: not stored
    EXPECT_EQ(r.ObtenEstado(), 0);
    r.AnnadeColumnaTabla("Arriba", "Izquierda", 3);
    r.AnnadeColumnaTabla("Arriba", "Izquierda", 3);
    ASSERT_EQ(r.IniciaTabla(1, "Izquierda"), 0);
    // Columns count from 1: with two defined, 0, 3 and −1 are out of range. The state is cleared
    // each time round, so every failure has to store its own 3.
    for (int columna : {0, 3, -1}) {
      r.PonEstado(0);
      EXPECT_EQ(r.EscribeCelda(columna, "x"), 3) << columna;
      EXPECT_EQ(r.ObtenEstado(), 3);
    }
    r.TerminaTabla();
    EXPECT_EQ(r.EscribeCelda(1, "x"), 4);
  });
  EXPECT_EQ(rtf, ""); // nothing written by any failing cell
}

TEST(EscritorRTF, CeldasConMetarchivos) {
  MetarchivoRTF wmf;
  wmf.bits = "ABCDEFGHIJKLMNOPQRS"; // 19 bytes: 17 on the first line, 2 on the next
  // Only the right and bottom limits are set, so this metafile is 2000 × 1000, twice as wide as
  // high; the other one has the opposite shape.
  wmf.tieneLimites = true;
  wmf.limites[2] = 2000;
  wmf.limites[3] = 1000;
  MetarchivoRTF emf;
  emf.tipo = MetarchivoRTF::Tipo::EMF;
  emf.bits = "xy";
  emf.tieneLimites = true;
  emf.limites[2] = 1000;
  emf.limites[3] = 2000;
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    r.AnnadeColumnaTabla("Centro", "Centro", 4);
    r.AnnadeColumnaTabla("Centro", "Centro", 4);
    ASSERT_EQ(r.IniciaTabla(1, "Derecha"), 0);
    // Fitted to a 4 cm square the picture is 4 × 2 cm, hence \picw400\pich200 and goals of 2268 ×
    // 1134 twips. The frame around it keeps the full square.
    r.EscribeCeldaImagen(1, &wmf, 4, 4);
    // This frame shrinks with its picture, to 2 × 4 cm, and \emfblip carries no \picw or \pich. It
    // is the last column, so \row follows.
    r.EscribeCeldaImagen(2, &emf, 4, 4);
  });
  EXPECT_NE(rtf.find("\\trqr"), std::string::npos);
  EXPECT_NE(
      rtf.find(
          "\\intbl\\cgrid {\\pard\\plain\\absw2268\\absh2268\\qc{\\pict\\picw400\\pich200"
          "\\picwgoal2268\\pichgoal1134\\wmetafile2\n4142434445464748494A4B4C4D4E4F5051\n5253}\\par}\\cell "),
      std::string::npos)
      << rtf;
  // The enhanced metafile is half as wide as high: a 4 cm high frame 2 cm wide.
  EXPECT_NE(rtf.find("\\cell {\\pard\\plain\\phmrg\\pvmrg\\absw1134\\absh2268\\qc{\\pict\\emfblip"
                     "\\picwgoal1134\\pichgoal2268\n7879}\\par}\\cell \\row}\n"),
            std::string::npos)
      << rtf;
}

TEST(EscritorRTF, ImagenesEnMarcos) {
  MetarchivoRTF wmf;
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  wmf.bits = std::string("\x01\x00\x09\x00", 4);
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    // Without limits there is no shape to preserve, so the picture fills the whole box, 8 × 6 cm:
    // 800 × 600 units.
    EXPECT_EQ(r.EscribeImagenWMF(&wmf, 1, 9, 2, 8), 0);
    // A null picture returns 8, stores it and writes nothing, where a table cell accepts null as
    // empty.
    EXPECT_EQ(r.EscribeImagenEMF(nullptr, 1, 9, 2, 8), 8);
    EXPECT_EQ(r.ObtenEstado(), 8);
    r.PonEstado(0);
    EXPECT_EQ(r.EscribeImagenWMF(nullptr, 1, 9, 2, 8), 8);
  });
  EXPECT_EQ(rtf, "{\\pard\\plain\\phmrg\\pvmrg\\posx567\\posy1134\\absw4536\\absh3402"
                 "{\\pict\\picw800\\pich600\\picwgoal4536\\pichgoal3402\\picscalex100\\picscaley100\\wmetafil"
                 "e2\n01000900}\\par}");
}

TEST(EscritorRTF, FormasYCuadrosDeTexto) {
  const std::string rtf = EscribeConRTF([](RTF &r) {
    r.SeleccionaFuente("Arial");
    // The corners are left, top, right, bottom. The two distances of 1 cm differ in the output:
    // the wrap distance passes through twips, 567 × 635 = 360045, while the text inset is 360000
    // exactly. With null text there is no \shptxt group.
    EXPECT_EQ(r.EscribeCuadroTexto(1, 2, 3, 4, 1, 0, 0, 0, 1, 0, 0, 0, false, nullptr, nullptr), 0);
    EXPECT_EQ(r.EscribeCuadroTexto(0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, true, "Derecha", "7"), 0);
  });
  EXPECT_EQ(rtf,
            "{\\shp{\\*\\shpinst\\shpleft567\\shptop1134\\shpright1701\\shpbottom2268"
            "\\shpbxmargin\\shpbymargin\\shpwr2\\shpwrk0"
            "{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 0}}{\\sp{\\sn dxWrapDistLeft}{\\sv 360045}}"
            "{\\sp{\\sn dxWrapDistRight}{\\sv 0}}{\\sp{\\sn dxWrapDistTop}{\\sv 0}}"
            "{\\sp {\\sn dxWrapDistBottom}{\\sv 0}}{\\sp{\\sn dxTextLeft}{\\sv 360000}}"
            "{\\sp{\\sn dxTextRight}{\\sv 0}}{\\sp {\\sn dyTextTop}{\\sv 0}}"
            "{\\sp{\\sn dyTextBottom}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}}}"
            "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright567\\shpbottom567"
            "\\shpbxmargin\\shpbymargin\\shpwr2\\shpwrk0"
            "{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 0}}{\\sp{\\sn dxWrapDistLeft}{\\sv 0}}"
            "{\\sp{\\sn dxWrapDistRight}{\\sv 0}}{\\sp{\\sn dxWrapDistTop}{\\sv 0}}"
            "{\\sp {\\sn dxWrapDistBottom}{\\sv 0}}{\\sp{\\sn dxTextLeft}{\\sv 0}}"
            "{\\sp{\\sn dxTextRight}{\\sv 0}}{\\sp {\\sn dyTextTop}{\\sv 0}}"
            "{\\sp{\\sn dyTextBottom}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 1}}"
            "{\\shptxt \\pard\\plain \\f3 \\fs24 \\cf1 \\qr 7\\par}}}");
  // Placed from the paragraph it hangs on or from the paper's top, while asked for (across from the
  // margin all the same), and without wrap from a paragraph or while asked for.
  const std::string desdeParrafo = EscribeConRTF([](RTF &r) {
    r.PonFormasDesdeParrafo(true);
    EXPECT_EQ(r.EscribeCuadroTexto(0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, false, nullptr, nullptr), 0);
    // These settings hold for the shapes that follow until switched off, so each is undone before
    // the next is tried.
    r.PonFormasDesdeParrafo(false);
    r.PonFormasSinAjuste(true);
    EXPECT_EQ(r.EscribeCuadroTexto(0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, false, nullptr, nullptr), 0);
    r.PonFormasSinAjuste(false);
    r.PonFormasDesdePagina(true);
    EXPECT_EQ(r.EscribeCuadroTexto(0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, false, nullptr, nullptr), 0);
    r.PonFormasDesdePagina(false);
  });
  EXPECT_EQ(Cuenta(desdeParrafo, "\\shpbxmargin\\shpbypara\\shpwr3\\shpwrk0{\\sp{\\sn posrelh}{\\sv 0}}"
                                 "{\\sp{\\sn posrelv}{\\sv 2}}"),
            1u);
  EXPECT_EQ(Cuenta(desdeParrafo, "\\shpbxmargin\\shpbymargin\\shpwr3\\shpwrk0"), 1u);
  EXPECT_EQ(Cuenta(desdeParrafo, "\\shpbxmargin\\shpbypage\\shpwr2\\shpwrk0{\\sp{\\sn posrelh}{\\sv 0}}"
                                 "{\\sp{\\sn posrelv}{\\sv 1}}"),
            1u);
}

// A 400 × 200 picture in a 6 cm square becomes 6 × 3 cm. Centring shares out the 3 cm left over,
// so the top moves from 1 cm to 2.5 cm, 1417.5 twips rounded to 1418; otherwise it stays at the
// top of the box.
TEST(EscritorRTF, FormaJPEGAjustadaYCentrada) {
  std::vector<uint32_t> pixeles(400 * 200, 0xFF00FF00);
  ImagenJPEG jpeg;
  ASSERT_TRUE(CodificaPixelesEnJPEG(pixeles.data(), 400, 200, jpeg));
  const auto fichero = EscribeFicheroPrueba(CarpetaPrueba() / "verde.jpg", jpeg.datos);
  struct Caso {
    bool centrar;
    const char *rectangulo;
  } casos[] = {{true, "\\shpleft567\\shptop1418\\shpright3969\\shpbottom3119"},
               {false, "\\shpleft567\\shptop567\\shpright3969\\shpbottom2268"}};
  for (const Caso &c : casos) {
    const std::string rtf = EscribeConRTF([&](RTF &r) {
      EXPECT_EQ(r.EscribeFormaFicheroJPEG(fichero.c_str(), 1, 7, 1, 7, 0, 0, 0, 0, false, c.centrar), 0);
    });
    // rfind with position 0 tests for a prefix: the shape must open the output.
    EXPECT_EQ(rtf.rfind("{\\shp{\\*\\shpinst" + std::string(c.rectangulo) + "\\shpbxmargin", 0), 0u)
        << rtf.substr(0, 120);
    const std::string pib = "{\\sp{\\sn pib}{\\sv {\\pict \\picw400\\pich200\\jpegblip\n";
    const size_t p = rtf.find(pib);
    ASSERT_NE(p, std::string::npos);
    // The JPEG file's bytes go in unchanged as hex. Five braces then close \pict, \sv, \sp,
    // \shpinst and \shp.
    EXPECT_EQ(rtf.substr(p + pib.size()), HexImagen(jpeg.datos) + "}}}}}");
  }
}

TEST(EscritorRTF, FormasDeFicheroQueFaltanOFallan) {
  const auto noImagen = EscribeFicheroPrueba(CarpetaPrueba() / "texto.wmf", "no es una imagen");
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    const auto falta = (CarpetaPrueba() / "falta.wmf").string();
    // 7 means that there is no file to read, a null path included; 6 means that the file exists
    // but is not a usable picture. Both come before any output, so no half-open group is left
    // behind.
    EXPECT_EQ(r.EscribeFormaFicheroWMF(falta.c_str(), 0, 1, 0, 1, 0, 0, 0, 0, false, true), 7);
    EXPECT_EQ(r.ObtenEstado(), 7);
    EXPECT_EQ(r.EscribeFormaFicheroWMF(noImagen.c_str(), 0, 1, 0, 1, 0, 0, 0, 0, false, true), 6);
    EXPECT_EQ(r.EscribeFormaFicheroJPEG(nullptr, 0, 1, 0, 1, 0, 0, 0, 0, false, true), 7);
    EXPECT_EQ(r.EscribeFormaFicheroJPEG(noImagen.c_str(), 0, 1, 0, 1, 0, 0, 0, 0, false, true), 6);
    EXPECT_EQ(r.EscribeFormaFicheroBMP(noImagen.c_str(), 0, 1, 0, 1, 0, 0, 0, 0, false, true), 6);
    EXPECT_EQ(r.ObtenEstado(), 6);
  });
  EXPECT_EQ(rtf, "");
}

TEST(EscritorRTF, FormaDeFicheroEMF) {
  const std::string emf = CreaEMF(200, 100, 0xFF0000);
  const auto fichero = EscribeFicheroPrueba(CarpetaPrueba() / "plano.emf", emf);
  const std::string rtf = EscribeConRTF([&](RTF &r) {
    // The WMF call takes an enhanced metafile too and writes it as \emfblip. The file goes out
    // whole, with no header removed. The first true draws the outline (fLine 1) and the second
    // centres the picture.
    EXPECT_EQ(r.EscribeFormaFicheroWMF(fichero.c_str(), 0, 4, 0, 4, 0, 0, 0, 0, true, true), 0);
  });
  // Twice as wide as high, centred in a 4 cm square: 4 × 2 cm from 1 cm down.
  EXPECT_EQ(rtf.rfind("{\\shp{\\*\\shpinst\\shpleft0\\shptop567\\shpright2268\\shpbottom1701", 0), 0u);
  const std::string pib = "{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn pib}{\\sv {\\pict\\emfblip"
                          "\\picwgoal2268\\pichgoal1134\n";
  const size_t p = rtf.find(pib);
  ASSERT_NE(p, std::string::npos) << rtf.substr(0, 600);
  EXPECT_EQ(rtf.substr(p + pib.size()), HexImagen(emf) + "}}}}}");
}

TEST(EscritorRTF, TextoEnWindows1252YUnicode) {
  const std::string rtf =
      EscribeConRTF([](RTF &r) { r.EscribeParrafo("Señalización 12,50 € Ω 😀", 0, 0, 0, 0, nullptr); });
  EXPECT_EQ(rtf, "{\\pard\\plain \\li0 \\ri0 \\ql Se\xF1"
                 "alizaci\xF3n 12,50 \x80 \\u937? "
                 "\\u-10179?\\u-8704?\\par}\n");
}

TEST(EscritorRTF, EscrituraFallidaDejaEstadoDos) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // This device opens normally and fails on writing, so the state starts at 0.
  RTF r("/dev/full");
  ASSERT_EQ(r.ObtenEstado(), 0);
  MetarchivoRTF grande;
  // 200000 bytes make 400000 hex digits, more than a usual stream buffer holds, so the failure
  // shows within this call and not at closing.
  grande.bits.assign(200000, 'x');
  EXPECT_EQ(r.EscribeImagenWMF(&grande, 0, 1, 0, 1), 2);
  EXPECT_EQ(r.ObtenEstado(), 2);
  r.PonTabuladorDefecto(1);
  EXPECT_EQ(r.ObtenEstado(), 2); // sticky
}
