#include "core/idioma.h"

#include "comun/textos_informe_prueba.h"
#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Idiomas : public ::testing::Test {
protected:
  void SetUp() override {
    IniciaTablaMonedas();
    PonNombreFicheroPrograma("orbel");
    programa_ = CarpetaPrueba() / "programa";
    fs::create_directories(programa_ / "DATOS");
    setenv("ORBEL_DIR_PROGRAMA", programa_.c_str(), 1);
    ASSERT_EQ(CreaCarpetaUsuario(), 0);
    CreaInisPrograma();
  }
  void TearDown() override { unsetenv("ORBEL_DIR_PROGRAMA"); }
  void InstalaIngles() {
    fs::copy_file(CarpetaFuentes() / "languages" / "orbel_en.lng", programa_ / "orbel_en.lng",
                  fs::copy_options::overwrite_existing);
  }
  std::string IdiomaGuardado() { return ObtenIniUsuario()->LeeValor("QORVE", "IDIOMA", 256); }
  void PonIdiomaGuardado(const char *codigo) {
    ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "IDIOMA", codigo));
  }

  fs::path programa_;
};

// The printf conversions of a text, in order.
std::vector<std::string> Conversiones(const std::string &texto) {
  static const std::regex patron(R"(%[-+ #0]*[0-9*]*(\.[0-9*]+)?(hh|h|ll|l|L)?[diouxXeEfgGcsp%])");
  std::vector<std::string> r;
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), patron); it != std::sregex_iterator(); ++it)
    r.push_back(it->str());
  return r;
}

} // namespace

TEST_F(Idiomas, TablasAntesDeElegirIdioma) {
  EXPECT_EQ(ObtenIndiceIdioma(), -1);
  EXPECT_STREQ(TextoCadena(2), "Sin Nombre");
  EXPECT_STREQ(TextoCadena(21), "ERROR");
  for (int sin_texto : {0, -5, 1, 99999, 280, 286}) EXPECT_STREQ(TextoCadena(sin_texto), "") << sin_texto;
  EXPECT_STREQ(TextoRecurso("NO_EXISTE"), "NO_EXISTE");
  EXPECT_STREQ(TextoRecurso("NO_EXISTE", "por defecto"), "por defecto");
  EXPECT_STREQ(TextoRecurso("notatexto1"), "notatexto1"); // names compare exactly
  EXPECT_STREQ(TextoRecurso(nullptr), "");
  // Named texts hold their placeholders until a module is loaded.
  EXPECT_STREQ(TextoRecurso("NOTATEXTO2KEMRO"), "NotaTexto2");
  EXPECT_STREQ(TextoRecurso("NOTA_INFORME_MEDIDAS"), "NotaMedidas");

  const Idioma *tabla = ObtenTablaIdiomas();
  int filas = 0;
  while (tabla[filas].codigo) ++filas;
  EXPECT_EQ(filas, NUM_IDIOMAS);
  EXPECT_STREQ(tabla[1].fichero_modulo, "orbel_en.lng");
  EXPECT_STREQ(tabla[4].nombre, "Français");
  EXPECT_STREQ(tabla[22].fichero_ayuda, "orbel_tr.hlp");
}

TEST_F(Idiomas, EleccionAlArrancar) {
  struct Caso {
    const char *guardado;  // IDIOMA in the user INI (null: key absent)
    const char *instalado; // IDIOMA of DATOS/Orbel.ini (null: no file)
    bool con_ingles;       // orbel_en.lng beside the program
    int fila;
    const char *queda;  // IDIOMA afterwards
    const char *texto2; // TextoCadena(2)
  } casos[] = {
      {"EN", nullptr, true, 1, "EN", "Untitled"},
      {"en", nullptr, true, 0, "ES", "Sin Nombre"},  // codes compare with their case
      {"EN", nullptr, false, 0, "ES", "Sin Nombre"}, // module missing: Spanish, and it is stored
      {"FR", nullptr, true, 0, "ES", "Sin Nombre"},
      {"ES", nullptr, true, 0, "ES", "Sin Nombre"},
      {nullptr, "EN", true, 1, "EN", "Untitled"}, // the language installed with the program
      {nullptr, nullptr, true, 0, "ES", "Sin Nombre"},
      {"XX", nullptr, true, 0, "ES", "Sin Nombre"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.guardado ? c.guardado : "(none)") + " / " +
                 (c.instalado ? c.instalado : "(none)"));
    RestableceIdioma();
    RestableceTablasTexto();
    fs::remove(programa_ / "orbel_en.lng");
    fs::remove(programa_ / "DATOS" / "Orbel.ini");
    fs::remove(ObtenFicheroIniUsuario());
    if (c.con_ingles) InstalaIngles();
    if (c.guardado) PonIdiomaGuardado(c.guardado);
    if (c.instalado)
      EscribeFicheroPrueba(programa_ / "DATOS" / "Orbel.ini",
                           std::string("[GENERAL]\nIDIOMA=") + c.instalado + "\n");

    EXPECT_EQ(IniciaIdioma(), 0);
    EXPECT_EQ(ObtenIndiceIdioma(), c.fila);
    EXPECT_EQ(IdiomaGuardado(), c.queda);
    EXPECT_STREQ(TextoCadena(2), c.texto2);
    EXPECT_EQ(ObtenTablaIdiomas()[1].disponible, c.con_ingles ? 1u : 0u);
    EXPECT_EQ(ObtenTablaIdiomas()[4].disponible, 0u);
  }
}

// A user INI that cannot be written (its path is taken by a folder) does not throw the installed
// language away: it holds for this run.
TEST_F(Idiomas, ElIdiomaInstaladoValeAunqueElIniNoSePuedaEscribir) {
  RestableceIdioma();
  fs::remove(ObtenFicheroIniUsuario());
  fs::create_directories(ObtenFicheroIniUsuario());
  InstalaIngles();
  EscribeFicheroPrueba(programa_ / "DATOS" / "Orbel.ini", "[GENERAL]\nIDIOMA=EN\n");
  EXPECT_EQ(IniciaIdioma(), 0);
  EXPECT_EQ(ObtenIndiceIdioma(), 1);
  EXPECT_STREQ(TextoCadena(2), "Untitled");
  EXPECT_TRUE(fs::is_directory(ObtenFicheroIniUsuario()));
}

TEST_F(Idiomas, CambioDeIdiomaEnMarcha) {
  InstalaIngles();
  std::vector<std::string> llamadas;
  AccionesCambioIdioma acciones;
  acciones.marcaMenuIdiomas = [&](int a, int n) {
    llamadas.push_back("menu " + std::to_string(a) + "->" + std::to_string(n));
  };
  acciones.cierraAyuda = [&](const std::string &f) {
    llamadas.push_back("ayuda " + fs::path(f).filename().string());
  };
  acciones.repintaAreaTrabajo = [&] { llamadas.push_back("repinta"); };
  acciones.ponNombresPorDefecto = [&] { llamadas.push_back(std::string("nombres ") + TextoCadena(2)); };
  // The windows last, once the default names (an unnamed project's among them) are the new ones.
  acciones.traduceTextos = [&] { llamadas.push_back("ventanas"); };
  PonAccionesCambioIdioma(acciones);

  PonIdiomaGuardado("ES");
  IniciaIdioma();
  EXPECT_STREQ(TextoCadena(2), "Sin Nombre");
  EXPECT_EQ(std::string(TextoRecurso("TXT_DEF_BETA")).substr(0, 8), "Autogiro");
  llamadas.clear();

  EXPECT_EQ(CambiaIdioma(1), 0);
  EXPECT_EQ(ObtenIndiceIdioma(), 1);
  EXPECT_EQ(IdiomaGuardado(), "EN");
  EXPECT_STREQ(TextoCadena(2), "Untitled");
  EXPECT_STREQ(TextoCadena(21), "ERROR");
  EXPECT_STREQ(TextoCadena(16), "ThunderForm"); // not in the module: keeps the text it had
  EXPECT_STREQ(TextoRecurso("TXT_DEF_BETA"),
               "Rotation of the device about the axis normal to its mounting surface.");
  EXPECT_STREQ(ObtenFicheroAyudaIdioma(), "orbel_en.hlp");
  EXPECT_NE(ObtenModuloIdioma(), ModuloIdioma::Programa());
  EXPECT_EQ(llamadas, (std::vector<std::string>{"menu 0->1", "ayuda orbel_en.hlp", "repinta",
                                                "nombres Untitled", "ventanas"}));
  EXPECT_EQ(ObtenMoneda(2)->nombreLargo, "US dollars"); // the currency texts follow the language

  llamadas.clear();
  EXPECT_EQ(CambiaIdioma(1), 0); // the current row: nothing happens
  EXPECT_EQ(CambiaIdioma(4), 0); // no French module: nothing happens
  EXPECT_EQ(CambiaIdioma(99), 0);
  EXPECT_TRUE(llamadas.empty());
  EXPECT_EQ(IdiomaGuardado(), "EN");

  const ModuloIdioma *ingles = ObtenTablaIdiomas()[1].modulo;
  EXPECT_EQ(CambiaIdioma(0), 0);
  EXPECT_STREQ(TextoCadena(2), "Sin Nombre");
  EXPECT_EQ(std::string(TextoRecurso("TXT_DEF_BETA")).substr(0, 8), "Autogiro");
  EXPECT_EQ(IdiomaGuardado(), "ES");
  EXPECT_EQ(ObtenMoneda(2)->nombreLargo, "dólares USA");
  EXPECT_EQ(CambiaIdioma(1), 0);
  EXPECT_EQ(ObtenTablaIdiomas()[1].modulo, ingles); // a module loaded once is reused
  LiberaModulosIdioma();
  EXPECT_EQ(ObtenTablaIdiomas()[1].modulo, nullptr);
}

TEST_F(Idiomas, LoQueUnModuloNoDefineConservaElIdiomaAnterior) {
  EscribeFicheroPrueba(programa_ / "orbel_en.lng", "2\tUntitled\n8\tProject Manager\n");
  const std::string largo(300, 'a');
  std::string acentos;
  for (int i = 0; i < 300; ++i) acentos += "ä";
  EscribeFicheroPrueba(programa_ / "orbel_de.lng", "2\tUnbenannt\n8\t\n11\t" + acentos + "\n");
  PonIdiomaGuardado("EN");
  IniciaIdioma();
  EXPECT_EQ(CambiaIdioma(3), 0);
  EXPECT_STREQ(TextoCadena(2), "Unbenannt");
  EXPECT_STREQ(TextoCadena(8), "Project Manager"); // empty in German: the English text stays
  EXPECT_STREQ(TextoCadena(15), "Módulo de Ejecución");
  std::string esperado;
  for (int i = 0; i < 255; ++i) esperado += "ä";
  EXPECT_EQ(TextoCadena(11), esperado); // texts hold at most 255 characters
}

TEST_F(Idiomas, ModuloInglesCoherenteConElEspannol) {
  auto en = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(en);
  const ModuloIdioma *es = ModuloIdioma::Programa();
  // Kept as they are in every language: the catalogue programs' window names and the DXF layer
  // names, which a drawing exported in one language must keep when it is read back in another.
  const std::set<uint32_t> sinTraducir{16, 17, 343, 426, 427, 428, 429, 430, 431, 432, 433, 479, 1160, 1161};
  int traducidas = 0;
  for (uint32_t n = 1; n < 4000; ++n) {
    const std::string ingles(en->BuscaCadena(n));
    const std::string espannol(es->BuscaCadena(n));
    if (sinTraducir.count(n)) {
      EXPECT_TRUE(ingles.empty()) << "string " << n << " must stay as the program has it";
      continue;
    }
    EXPECT_EQ(ingles.empty(), espannol.empty())
        << "string " << n << (ingles.empty() ? " untranslated" : " is not one of the program's");
    if (ingles.empty() || espannol.empty()) continue;
    ++traducidas;
    EXPECT_EQ(Conversiones(ingles), Conversiones(espannol)) << "string " << n;
    // Report headings are placed by their leading blanks; questions are English questions.
    EXPECT_EQ(ingles.front() == ' ', espannol.front() == ' ') << "string " << n;
    EXPECT_EQ(ingles.find("¿"), std::string::npos) << "string " << n;
  }
  EXPECT_GE(traducidas, 1100);
  for (const char *nombre : kTextosLargosInforme) {
    auto t = en->BuscaTexto(nombre);
    ASSERT_TRUE(t) << nombre;
    EXPECT_NE(*t, *es->BuscaTexto(nombre)) << nombre;
  }
  // The axes picture's labels are words: the module brings its own picture.
  const std::optional<std::string> ejes = en->LeeImagen("METAEJES");
  ASSERT_TRUE(ejes);
  EXPECT_NE(ejes->find("Longitudinal axis"), std::string::npos);
  EXPECT_NE(*ejes, es->LeeImagen("METAEJES").value_or(""));
}

// A module whose text takes other arguments than the program's text (the 8-byte "436<TAB>%s%s"
// would read a second string the program never passes): the text is refused, the built-in one
// stays and formats safely, the rest of the module loads, and the user is told once.
TEST_F(Idiomas, TextoConOtrasConversionesSeRechazaYSeAvisaUnaVez) {
  EscribeFicheroPrueba(programa_ / "orbel_en.lng", "436\t%s%s");
  EscribeFicheroPrueba(programa_ / "orbel_de.lng",
                       "2\tUnbenannt\n"
                       "436\tDas Dokument \"%s\" wurde erstellt\n" // same conversions: taken
                       "431\tISOLUX_%sm_%.2dcm\n"                  // another kind
                       "393\tAusgewählt: %ld von %d\n"             // one more
                       "258\t%n Elemente\n");                      // never safe
  const std::string espannol431 = TextoCadena(431), espannol393 = TextoCadena(393),
                    espannol258 = TextoCadena(258);
  LimpiaCajasMostradas();
  PonIdiomaGuardado("EN");
  IniciaIdioma();
  EXPECT_EQ(ObtenIndiceIdioma(), 1);
  EXPECT_EQ(FormateaC(TextoCadena(436), "informe.rtf"),
            "El documento:\n\n\" informe.rtf \"\n\nse ha creado correctamente");
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("orbel_en.lng"), std::string::npos);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("436"), std::string::npos);

  LimpiaCajasMostradas();
  EXPECT_EQ(CambiaIdioma(3), 0);
  EXPECT_STREQ(TextoCadena(2), "Unbenannt");
  EXPECT_STREQ(TextoCadena(436), "Das Dokument \"%s\" wurde erstellt");
  EXPECT_EQ(TextoCadena(431), espannol431);
  EXPECT_EQ(TextoCadena(393), espannol393);
  EXPECT_EQ(TextoCadena(258), espannol258);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  const std::string &aviso = ObtenCajasMostradas()[0].texto;
  EXPECT_NE(aviso.find("258, 393, 431"), std::string::npos) << aviso;
  EXPECT_EQ(aviso.find("436"), std::string::npos) << aviso;

  // Back to a module already read: no second report.
  LimpiaCajasMostradas();
  EXPECT_EQ(CambiaIdioma(1), 0);
  EXPECT_EQ(CambiaIdioma(3), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(TextoCadena(393), espannol393);
}

// A window text with no string number: the module of the current language words it under a name
// of its [textos] section; a name it lacks, and Spanish, show the program's own wording.
TEST_F(Idiomas, TextosSinNumeroSiguenAlIdioma) {
  RestableceIdioma();
  EscribeFicheroPrueba(programa_ / "orbel_en.lng", "[textos]\nESC_TITULO\tEditing Stair\n"
                                                   "ESC_GIRO\tAngle: %.0lf\n"
                                                   "ESC_SERA\tRise: %s\n");
  PonIdiomaGuardado("ES");
  IniciaIdioma();
  EXPECT_STREQ(TextoNombrado("ESC_TITULO", "Editando Escalera"), "Editando Escalera");
  EXPECT_EQ(CambiaIdioma(1), 0);
  EXPECT_STREQ(TextoNombrado("ESC_TITULO", "Editando Escalera"), "Editing Stair");
  EXPECT_STREQ(TextoNombrado("ESC_OTRO", "Otro"), "Otro");
  EXPECT_STREQ(TextoNombrado(nullptr, "Otro"), "Otro");
  EXPECT_STREQ(TextoNombrado("ESC_OTRO", nullptr), "");
  // Formatted texts: the same arguments are taken; other ones would read what is never passed.
  EXPECT_STREQ(TextoNombrado("ESC_GIRO", "Giro: %.0lf"), "Angle: %.0lf");
  EXPECT_STREQ(TextoNombrado("ESC_SERA", "Desnivel: %.3lf"), "Desnivel: %.3lf");
  EXPECT_EQ(CambiaIdioma(0), 0);
  EXPECT_STREQ(TextoNombrado("ESC_TITULO", "Editando Escalera"), "Editando Escalera");
}

namespace {

// The named texts the program's sources use: each name with its Spanish wording, as written in a
// TextoNombrado (or the stair editor's QN) call whose arguments are literals, the wording perhaps
// split into several adjacent literals. C escapes are kept as written, as the module keeps them.
std::map<std::string, std::string> TextosNombradosDeLasFuentes() {
  std::map<std::string, std::string> textos;
  for (const char *carpeta : {"core", "database", "calculation", "rtf", "dxf", "planeditor", "shell",
                              "products_ui", "objectives_ui", "report", "platform"}) {
    for (const auto &e : fs::recursive_directory_iterator(CarpetaFuentes() / carpeta)) {
      if (e.path().extension() != ".cpp") continue;
      const std::string s = LeeFicheroPrueba(e.path());
      auto blancos = [&s](size_t i) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        return i;
      };
      // The literal starting at i (a double quote): its text without the quotes; i moves past it.
      auto literal = [&s](size_t &i) -> std::optional<std::string> {
        if (i >= s.size() || s[i] != '"') return std::nullopt;
        std::string t;
        for (++i; i < s.size() && s[i] != '"'; ++i) {
          if (s[i] == '\\' && i + 1 < s.size()) t += s[i++];
          t += s[i];
        }
        if (i >= s.size()) return std::nullopt;
        ++i;
        return t;
      };
      for (const std::string llamada : {"TextoNombrado(", "QN("}) {
        for (size_t p = s.find(llamada); p != std::string::npos; p = s.find(llamada, p + 1)) {
          size_t i = blancos(p + llamada.size());
          const auto nombre = literal(i);
          if (!nombre) continue;
          i = blancos(i);
          if (i >= s.size() || s[i] != ',') continue;
          i = blancos(i + 1);
          std::string espannol;
          bool hay = false;
          while (auto trozo = literal(i)) {
            espannol += *trozo;
            hay = true;
            i = blancos(i);
          }
          if (hay && i < s.size() && s[i] == ')') textos[*nombre] = espannol;
        }
      }
    }
  }
  return textos;
}

} // namespace

// Every named text of the program has its English in the module, taking the same printf arguments
// as its Spanish wording (otherwise the Spanish would show in English) and without Spanish letters.
TEST(IdiomaIngles, CadaTextoNombradoTieneSuIngles) {
  auto en = ModuloIdioma::CargaFichero(CarpetaFuentes() / "languages" / "orbel_en.lng");
  ASSERT_TRUE(en);
  const auto textos = TextosNombradosDeLasFuentes();
  EXPECT_GE(textos.size(), 60u); // the sources were read
  for (const auto &[nombre, espannol] : textos) {
    SCOPED_TRACE(nombre);
    const auto ingles = en->BuscaTexto(nombre);
    ASSERT_TRUE(ingles) << "no English for \"" << espannol << "\"";
    EXPECT_FALSE(ingles->empty());
    EXPECT_EQ(FirmaFormatoC(*ingles), FirmaFormatoC(espannol)) << *ingles;
    for (const char *letra : {"á", "é", "í", "ó", "ú", "ñ", "¿", "¡"})
      EXPECT_EQ(ingles->find(letra), std::string_view::npos) << *ingles;
  }
}
